#include "app/about_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "app/window_designs.h"
#include "base/text_encoding.h"
#include "os/platform.h"
#include "showdata/package.h"
#include "ui_aboutwindow.h"

TAboutWindow::TAboutWindow(Platform& platform, const ShowTexts* texts, QWidget* parent)
    : QDialog(parent),
      platform_(platform),
      texts_(texts),
      ui_(std::make_unique<Ui::TAboutWindowDesign>()) {
  ui_->setupUi(this);
  ApplyFontStandIns(*this);
  setFixedSize(size());
  // Title and Link size themselves to their captions, Link no wider than its maximum.
  ui_->Title->adjustSize();
  ui_->Link->adjustSize();
  ui_->Link->installEventFilter(this);
  connect(ui_->btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(ui_->btnClose); });
}

TAboutWindow::~TAboutWindow() = default;

void TAboutWindow::FormShow(QObject*) {
  static const ShowTexts noTexts;
  const ShowTexts& texts = texts_ != nullptr ? *texts_ : noTexts;
  if (!texts.ShowTitle().empty()) {
    ui_->Title->setText(FromWindows1252(texts.ShowTitle()));
    ui_->Title->adjustSize();
  }
  if (!texts.AboutText().empty()) ui_->Text->setText(FromWindows1252(texts.AboutText()));
  if (!texts.WebsiteLink().empty()) {
    ui_->Link->setText(FromWindows1252(texts.WebsiteLink()));
    ui_->Link->adjustSize();
    ui_->Link->setVisible(true);
  } else {
    ui_->Link->setVisible(false);
  }
}

void TAboutWindow::LinkClick(QObject*) {
  if (texts_ == nullptr || texts_->WebsiteLink().empty()) return;
  platform_.OpenUrl(texts_->WebsiteLink());
}

void TAboutWindow::btnCloseClick(QObject*) {
  close();
}

void TAboutWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window coming back from being minimised is not being shown anew.
  if (event->spontaneous()) return;
  CenterOnScreen();
  FormShow(this);
}

bool TAboutWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click is a left button released over the link after being pressed on it.
  if (watched == ui_->Link && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        ui_->Link->rect().contains(mouse->position().toPoint())) {
      LinkClick(ui_->Link);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutWindow::CenterOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // move() places the frame, so the frame is what is centred.
  QRect frame = frameGeometry();
  frame.moveCenter(screen->geometry().center());
  move(frame.topLeft());
}
