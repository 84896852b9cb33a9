#pragma once
// The real platform: Qt widgets on X11.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>

#include "os/platform.h"

class LinuxPlatform : public QObject, public Platform {
 public:
  LinuxPlatform();
  ~LinuxPlatform() override;

  // The program's main window: what the grabs, the task-bar hint and the transient hints
  // apply to. Set before it is first shown.
  void SetMainWindow(QWidget* window);

  void MessageBox(const std::string& text, const std::string& caption,
                  MessageBoxIcon icon) override;
  std::string ApplicationTitle() const override { return title_; }
  void SetApplicationTitle(const std::string& title) override;
  void Terminate() override;
  void HideApplicationWindow() override;
  WindowId FindWindow(const std::string& caption) override;
  void EnableWindow(WindowId window, bool enable) override;
  void SetForegroundWindow(WindowId window) override;
  WindowId GetForegroundWindow() override;
  void SetScreenSaverRunning(bool running) override;
  void LendInput(bool lend) override;
  void SuppressSystemScreenSaver(bool suppress) override;
  int ShowCursor(bool show) override;
  Point CursorPos() override;
  bool OpenUrl(const std::string& address) override;
  std::string SystemDirectory() override;
  std::unique_ptr<PlatformModule> LoadModule(const std::string& path) override;
  Point ScreenSize() override;
  QImage GrabScreen() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyToMainWindow();

  std::string title_ = InitialApplicationTitle;
  QPointer<QWidget> main_;
  bool skipTaskbar_ = false;
  bool grab_ = false;
  bool lent_ = false;           // a password dialog has the grabs
  WindowId disabledOwner_ = 0;  // the window ours stands modal over while it is "disabled"
  int cursorCount_ = 0;
  bool cursorHidden_ = false;
};

// Loads a shared object with dlopen; nullptr when it cannot be loaded.
std::unique_ptr<PlatformModule> LoadSharedModule(const std::string& path);

// Whether an address may be opened: http and https with a host, mailto with nothing but a
// subject and a body, and an address without a scheme that starts with a host name
// ("www.example.org", "example.org/help"), which opens as http. Returns the address
// re-encoded, or an empty string.
std::string SafeUrl(const std::string& address);

// The first of these folders that exists: $SLIDESAVER_MODULE_DIR, "../lib/slidesaver" beside
// the folder of `programPath` (the build tree and an installed tree alike), `installed`.
std::string ModuleFolder(const std::string& programPath, const std::string& installed);
