#include "platform/linux_platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include "platform/text_encoding.h"

void LinuxPlatform::MessageBox(const std::string& text, const std::string& caption,
                               MessageBoxIcon icon) {
  QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
  switch (icon) {
    case MessageBoxIcon::None: qtIcon = QMessageBox::NoIcon; break;
    case MessageBoxIcon::Error: qtIcon = QMessageBox::Critical; break;
    case MessageBoxIcon::Warning: qtIcon = QMessageBox::Warning; break;
    case MessageBoxIcon::Information: qtIcon = QMessageBox::Information; break;
    case MessageBoxIcon::Question: qtIcon = QMessageBox::Question; break;
  }
  QString body = FromWindows1252(text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(qtIcon, FromWindows1252(caption), body, QMessageBox::Ok);
  box.exec();
}

void LinuxPlatform::SetApplicationTitle(const std::string& title) {
  title_ = title;
  QGuiApplication::setApplicationDisplayName(FromWindows1252(title));
}

void LinuxPlatform::Terminate() {
  // Queued behind the messages already pending, as a quit request is. exit() rather than
  // quit(): quit() is refused while a foreign window is embedded.
  QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}
