#pragma once
// Embedding our window into another program's window (the preview in a host's dialog), and
// noticing when the host takes its window away: X destroys our window with its parent and
// tells nobody, so a native event filter watches for the destruction of our own window.

#include <QAbstractNativeEventFilter>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>

class ForeignParent : public QAbstractNativeEventFilter {
 public:
  ForeignParent() = default;
  ~ForeignParent() override;

  // Wraps the foreign window; false when it does not exist. Must be called before the window
  // to embed is created, and the object must outlive that window.
  bool Attach(std::uint64_t parent);
  bool Attached() const { return wrapper_ != nullptr; }
  // The foreign window's size; false when nothing is attached or the window is gone.
  bool Size(int& width, int& height) const;
  // Makes `window` (a native top-level) a child of the foreign window at (0, 0), taking no
  // input, and starts watching for its destruction, after which `ended` runs.
  void Embed(QWindow* window, std::function<void()> ended);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::unique_ptr<QWindow> wrapper_;
  std::uint64_t parent_ = 0;
  std::uint64_t child_ = 0;
  std::function<void()> ended_;
};
