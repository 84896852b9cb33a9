#pragma once
// The services of the window system and desktop that the program calls. The program holds one
// Platform by reference; LinuxPlatform is the real one, tests substitute a recorder.

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

#include "base/rect.h"

enum class MessageBoxIcon { None, Error, Warning, Information, Question };

// A native top-level window of any program (an X window id); 0 is none.
using WindowId = std::uint64_t;

// A loaded module of native code (a password module).
class PlatformModule {
 public:
  virtual ~PlatformModule() = default;
  // The address of an exported function, or nullptr.
  virtual void* Symbol(const char* name) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // A modal message box with an OK button. Texts are 8-bit show texts (Windows-1252).
  virtual void MessageBox(const std::string& text, const std::string& caption,
                          MessageBoxIcon icon) = 0;

  // The application's title: "Screen Saver" at start, the show's title once it is read.
  virtual std::string ApplicationTitle() const = 0;
  virtual void SetApplicationTitle(const std::string& title) = 0;

  // Asks the application to end once the messages already pending have been handled.
  virtual void Terminate() = 0;

  // Keeps the application out of the task bar and window lists (the application's own
  // top-level window is hidden and made a tool window).
  virtual void HideApplicationWindow() = 0;

  // Other programs' top-level windows, by exact caption (0 when there is none).
  virtual WindowId FindWindow(const std::string& caption) = 0;
  virtual void EnableWindow(WindowId window, bool enable) = 0;
  virtual void SetForegroundWindow(WindowId window) = 0;
  virtual WindowId GetForegroundWindow() = 0;

  // While a full-screen saver runs, the system's own key combinations (task switching and the
  // like) are blocked: keyboard and pointer are grabbed by the saver's window.
  virtual void SetScreenSaverRunning(bool running) = 0;
  // While a password dialog runs over the full-screen saver, the saver's window lends it the
  // keyboard and pointer (the window stays where it is, covering the screen); false takes them
  // back. Does nothing when the saver holds no grabs.
  virtual void LendInput(bool lend) = 0;
  // While the saver's window is hooked, the system does not start a screen saver of its own.
  virtual void SuppressSystemScreenSaver(bool suppress) = 0;

  // The cursor's display counter: the cursor shows while it is at least 0. Returns the new
  // count.
  virtual int ShowCursor(bool show) = 0;
  virtual Point CursorPos() = 0;

  // Opens an address with the desktop's default handler; only http and https addresses with a
  // host, and mailto addresses, are opened (show texts are untrusted). Returns whether it was.
  virtual bool OpenUrl(const std::string& address) = 0;

  // The folder the password modules are loaded from, ending without a separator.
  virtual std::string SystemDirectory() = 0;
  // Loads a module; nullptr when it cannot be loaded.
  virtual std::unique_ptr<PlatformModule> LoadModule(const std::string& path) = 0;

  // The size of the screen, and what it shows (the desktop screenshot).
  virtual Point ScreenSize() = 0;
  virtual QImage GrabScreen() = 0;
};

inline constexpr const char* InitialApplicationTitle = "Screen Saver";
