/*
 * Wraps a foreign X window as a QWindow and reparents our window into it. It then watches raw XCB
 * events for our window's DestroyNotify and runs a callback once when it arrives. Embed does
 * nothing until Attach has succeeded, and the filter stays installed until this object is
 * destroyed.
 */
#include "os/foreign_parent.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include "os/x11_desktop.h"

ForeignParent::~ForeignParent() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ForeignParent::Attach(std::uint64_t parent) {
  // A wrong id is not reported by X: the window would just appear on its own.
  if (!x11::WindowExists(parent)) return false;
  wrapper_.reset(QWindow::fromWinId(static_cast<WId>(parent)));
  return wrapper_ != nullptr;
}

void ForeignParent::Embed(QWindow* window, std::function<void()> ended) {
  if (!wrapper_ || window == nullptr) return;
  window->setFlag(Qt::WindowTransparentForInput, true);
  window->setParent(wrapper_.get());
  window->setPosition(0, 0);
  child_ = window->winId();
  ended_ = std::move(ended);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

bool ForeignParent::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || child_ == 0) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit of response_type marks an event sent by another client; masking it lets such a
  // DestroyNotify count too.
  if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY) {
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->window == child_ && ended_) {
      // Cleared before the callback, so a repeated event or a reentrant one cannot run it twice.
      child_ = 0;
      ended_();
    }
  }
  return false;
}
