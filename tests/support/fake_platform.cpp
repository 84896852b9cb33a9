/*
 * Implements FakePlatform's recording calls. Each one appends a line to Calls, and calls that
 * change state also store the new value in the matching public field for tests to read. FindWindow
 * and GetForegroundWindow only read fields and log nothing. LoadModule logs the path, then really
 * loads the module through LoadSharedModule.
 */
#include "support/fake_platform.h"

#include "os/linux_platform.h"

void FakePlatform::MessageBox(const std::string& text, const std::string& caption,
                              MessageBoxIcon icon) {
  MessageBoxes.push_back({text, caption, icon});
  Calls.push_back("MessageBox");
}

void FakePlatform::SetApplicationTitle(const std::string& title) {
  Title = title;
  Calls.push_back("SetApplicationTitle " + title);
}

void FakePlatform::Terminate() {
  ++TerminateRequests;
  Calls.push_back("Terminate");
}

void FakePlatform::HideApplicationWindow() {
  Calls.push_back("HideApplicationWindow");
}

WindowId FakePlatform::FindWindow(const std::string& caption) {
  const auto found = Windows.find(caption);
  // An unknown caption gives window id 0.
  return found == Windows.end() ? 0 : found->second;
}

void FakePlatform::EnableWindow(WindowId window, bool enable) {
  Calls.push_back(std::string(enable ? "EnableWindow " : "DisableWindow ") +
                  std::to_string(window));
}

void FakePlatform::SetForegroundWindow(WindowId window) {
  Foreground = window;
  Calls.push_back("SetForegroundWindow " + std::to_string(window));
}

WindowId FakePlatform::GetForegroundWindow() {
  return Foreground;
}

void FakePlatform::SetScreenSaverRunning(bool running) {
  ScreenSaverRunning = running;
  Calls.push_back(std::string("SetScreenSaverRunning ") + (running ? "1" : "0"));
}

void FakePlatform::LendInput(bool lend) {
  InputLent = lend;
  Calls.push_back(std::string("LendInput ") + (lend ? "1" : "0"));
}

void FakePlatform::SuppressSystemScreenSaver(bool suppress) {
  Calls.push_back(std::string("SuppressSystemScreenSaver ") + (suppress ? "1" : "0"));
}

int FakePlatform::ShowCursor(bool show) {
  // This acts as a display counter, not a flag: starting at 0, one hide gives −1, and a later show
  // brings it back to 0.
  CursorCount += show ? 1 : -1;
  Calls.push_back(std::string("ShowCursor ") + (show ? "1" : "0"));
  return CursorCount;
}

bool FakePlatform::OpenUrl(const std::string& address) {
  OpenedUrls.push_back(address);
  Calls.push_back("OpenUrl " + address);
  // Every address is recorded, and success is always reported.
  return true;
}

std::unique_ptr<PlatformModule> FakePlatform::LoadModule(const std::string& path) {
  Calls.push_back("LoadModule " + path);
  return LoadSharedModule(path);
}
