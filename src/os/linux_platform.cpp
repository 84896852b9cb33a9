#include "os/linux_platform.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <dlfcn.h>

#include "base/text_encoding.h"
#include "os/file.h"
#include "os/x11_desktop.h"

namespace {

class DlModule final : public PlatformModule {
 public:
  explicit DlModule(void* handle) : handle_(handle) {}
  ~DlModule() override { dlclose(handle_); }
  void* Symbol(const char* name) override { return dlsym(handle_, name); }

 private:
  void* handle_;
};

}  // namespace

std::unique_ptr<PlatformModule> LoadSharedModule(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  return std::make_unique<DlModule>(handle);
}

namespace {

std::string CheckedUrl(const QUrl& url) {
  if (!url.isValid()) return {};
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https") {
    if (url.host().isEmpty() || !url.userInfo().isEmpty()) return {};
  } else if (scheme == "mailto") {
    // A mail address may carry a subject and a body; anything else (an attachment, further
    // recipients given as headers) could make a mail program send local files.
    for (const auto& [key, value] : QUrlQuery(url).queryItems()) {
      Q_UNUSED(value);
      const QString k = key.toLower();
      if (k != "subject" && k != "body") return {};
    }
  } else {
    return {};
  }
  return url.toString(QUrl::FullyEncoded).toStdString();
}

// An address without a scheme that starts with a dotted host name, as a shell opens it: the
// web address http:// + the text. Anything with a scheme of its own ("javascript:a.b") does not
// read as host[:port] and is refused.
std::string HostAddress(const QString& text) {
  if (text.contains(QLatin1String("://")) || text.startsWith(QLatin1String("//"))) return {};
  const QUrl url(QStringLiteral("http://") + text, QUrl::StrictMode);
  const QString host = url.host();
  if (!url.isValid() || !host.contains(QLatin1Char('.')) || host.startsWith(QLatin1Char('.')) ||
      host.endsWith(QLatin1Char('.')) || host.contains(QLatin1String("..")))
    return {};
  return CheckedUrl(url);
}

}  // namespace

std::string SafeUrl(const std::string& address) {
  const QString text = FromWindows1252(address).trimmed();
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return CheckedUrl(url);
  return HostAddress(text);
}

std::string ModuleFolder(const std::string& programPath, const std::string& installed) {
  if (const char* dir = std::getenv("SLIDESAVER_MODULE_DIR"); dir != nullptr && *dir != '\0')
    return dir;
  std::error_code error;
  const auto beside =
      std::filesystem::path(programPath).parent_path() / ".." / "lib" / "slidesaver";
  if (!programPath.empty() && std::filesystem::is_directory(beside, error))
    return beside.lexically_normal().string();
  return installed;
}

LinuxPlatform::LinuxPlatform() = default;

LinuxPlatform::~LinuxPlatform() {
  if (cursorHidden_ && QGuiApplication::instance() != nullptr)
    QGuiApplication::restoreOverrideCursor();
}

void LinuxPlatform::SetMainWindow(QWidget* window) {
  if (main_) main_->removeEventFilter(this);
  main_ = window;
  if (main_) main_->installEventFilter(this);
  ApplyToMainWindow();
}

bool LinuxPlatform::eventFilter(QObject* watched, QEvent* event) {
  if (watched == main_ && event->type() == QEvent::Show) ApplyToMainWindow();
  return QObject::eventFilter(watched, event);
}

void LinuxPlatform::ApplyToMainWindow() {
  if (!main_) return;
  if (skipTaskbar_ && main_->testAttribute(Qt::WA_WState_Created)) x11::SkipTaskbar(main_->winId());
  if (main_->isVisible()) {
    if (grab_ && !lent_) {
      main_->grabKeyboard();
      main_->grabMouse();
    }
  }
}

void LinuxPlatform::MessageBox(const std::string& text, const std::string& caption,
                               MessageBoxIcon icon) {
  QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
  switch (icon) {
    case MessageBoxIcon::None:
      qtIcon = QMessageBox::NoIcon;
      break;
    case MessageBoxIcon::Error:
      qtIcon = QMessageBox::Critical;
      break;
    case MessageBoxIcon::Warning:
      qtIcon = QMessageBox::Warning;
      break;
    case MessageBoxIcon::Information:
      qtIcon = QMessageBox::Information;
      break;
    case MessageBoxIcon::Question:
      qtIcon = QMessageBox::Question;
      break;
  }
  QString body = FromWindows1252(text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // An error also goes to standard error, for whoever started the program from a terminal or a
  // script, where a box may go unseen.
  if (icon == MessageBoxIcon::Error) {
    std::fprintf(stderr, "%s: %s\n", FromWindows1252(caption).toLocal8Bit().constData(),
                 body.toLocal8Bit().constData());
    std::fflush(stderr);
  }
  QMessageBox box(qtIcon, FromWindows1252(caption), body, QMessageBox::Ok);
  // A grab of the saver's window would keep the box from getting any input.
  if (main_ && grab_) {
    main_->releaseKeyboard();
    main_->releaseMouse();
  }
  box.exec();
  ApplyToMainWindow();
}

void LinuxPlatform::SetApplicationTitle(const std::string& title) {
  // Kept here only: as Qt's display name it would be appended to every window's title.
  title_ = title;
}

void LinuxPlatform::Terminate() {
  // Queued behind the messages already pending, as a quit request is. exit() rather than
  // quit(): quit() is refused while a foreign window is embedded.
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void LinuxPlatform::HideApplicationWindow() {
  skipTaskbar_ = true;
  ApplyToMainWindow();
}

WindowId LinuxPlatform::FindWindow(const std::string& caption) {
  return x11::FindTopLevel(FromWindows1252(caption).toStdString());
}

void LinuxPlatform::EnableWindow(WindowId window, bool enable) {
  // X has no disabled state for another program's window: ours stands over it as its dialog
  // while it is "disabled".
  if (window == 0 || !main_) return;
  disabledOwner_ = enable ? 0 : window;
  x11::SetTransientFor(main_->winId(), disabledOwner_);
}

void LinuxPlatform::SetForegroundWindow(WindowId window) {
  x11::Activate(window);
}

WindowId LinuxPlatform::GetForegroundWindow() {
  return x11::ActiveWindow();
}

void LinuxPlatform::SetScreenSaverRunning(bool running) {
  grab_ = running;
  if (!main_) return;
  if (running) {
    ApplyToMainWindow();
  } else {
    main_->releaseKeyboard();
    main_->releaseMouse();
  }
}

void LinuxPlatform::LendInput(bool lend) {
  lent_ = lend;
  if (!main_ || !grab_) return;
  if (lend) {
    main_->releaseKeyboard();
    main_->releaseMouse();
  } else {
    ApplyToMainWindow();
  }
}

void LinuxPlatform::SuppressSystemScreenSaver(bool suppress) {
  x11::SuspendScreenSaver(suppress);
}

int LinuxPlatform::ShowCursor(bool show) {
  cursorCount_ += show ? 1 : -1;
  const bool hide = cursorCount_ < 0;
  if (hide != cursorHidden_ && QGuiApplication::instance() != nullptr) {
    if (hide)
      QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else
      QGuiApplication::restoreOverrideCursor();
    cursorHidden_ = hide;
  }
  return cursorCount_;
}

Point LinuxPlatform::CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

bool LinuxPlatform::OpenUrl(const std::string& address) {
  const std::string safe = SafeUrl(address);
  if (safe.empty()) return false;
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(safe), QUrl::StrictMode));
}

std::string LinuxPlatform::SystemDirectory() {
  std::string program;
  try {
    program = ProgramFilePath();
  } catch (const std::exception&) {
    // Without our own path only the installed folder is left.
  }
  return ModuleFolder(program, SLIDESAVER_MODULE_DIR_DEFAULT);
}

std::unique_ptr<PlatformModule> LinuxPlatform::LoadModule(const std::string& path) {
  return LoadSharedModule(path);
}

Point LinuxPlatform::ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  return {screen->geometry().width(), screen->geometry().height()};
}

QImage LinuxPlatform::GrabScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  return screen->grabWindow(0).toImage();
}
