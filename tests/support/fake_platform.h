/*
 * RecordedMessageBox keeps the arguments of one message box. FakePlatform's getters return public
 * fields that the test sets beforehand, and its other calls are logged to Calls. The default
 * constructor points Calls at the fake's own OwnLog. The other constructor points it at a caller's
 * vector, which must outlive the fake.
 */
#pragma once
// A platform that records every call in order, for tests. Calls land in a log that a fake form
// may share, so that the order across both can be checked.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "os/platform.h"

struct RecordedMessageBox {
  std::string Text;
  std::string Caption;
  MessageBoxIcon Icon;
};

class FakePlatform : public Platform {
 public:
  // OwnLog is declared before Calls, so it already exists when Calls binds to it.
  FakePlatform() : Calls(OwnLog) {}
  explicit FakePlatform(std::vector<std::string>& sharedLog) : Calls(sharedLog) {}
  FakePlatform& operator=(const FakePlatform&) = delete;
  // A copy would keep a reference to the original's log, so copying is not allowed.
  FakePlatform(const FakePlatform&) = delete;

  void MessageBox(const std::string& text, const std::string& caption,
                  MessageBoxIcon icon) override;
  std::string ApplicationTitle() const override { return Title; }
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
  Point CursorPos() override { return Cursor; }
  bool OpenUrl(const std::string& address) override;
  std::string SystemDirectory() override { return ModuleDirectory; }
  std::unique_ptr<PlatformModule> LoadModule(const std::string& path) override;
  Point ScreenSize() override { return Screen; }
  QImage GrabScreen() override { return Desktop; }

  // What the fake reports.
  std::string Title = InitialApplicationTitle;
  // FindWindow returns 0 for any caption not in this map.
  std::map<std::string, WindowId> Windows;  // top-level windows by caption
  WindowId Foreground = 0;
  Point Cursor;
  // The default screen is 1024×768. GrabScreen returns Desktop, which is a null image until a test
  // sets it.
  Point Screen{1024, 768};
  QImage Desktop;
  // This folder does not exist, so by default SystemDirectory points nowhere.
  std::string ModuleDirectory = "/nonexistent-module-folder";

  // What happened.
  std::vector<RecordedMessageBox> MessageBoxes;
  std::vector<std::string> OpenedUrls;
  int TerminateRequests = 0;
  // Changed by ShowCursor: +1 for each show and −1 for each hide.
  int CursorCount = 0;
  bool ScreenSaverRunning = false;
  bool InputLent = false;
  std::vector<std::string> OwnLog;
  std::vector<std::string>& Calls;
};
