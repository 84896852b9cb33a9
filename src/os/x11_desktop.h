#pragma once
// The few X11 requests the platform layer makes itself: finding another program's top-level
// window by its title, asking the window manager to activate a window, keeping a window out of
// the task bar, and suspending the X server's own screen saver. Every function does nothing
// (or returns 0/false) when the application does not run on X11.

#include <cstdint>
#include <string>

namespace x11 {

bool Available();
// The first top-level client window whose title (_NET_WM_NAME, else WM_NAME) equals `title`.
std::uint64_t FindTopLevel(const std::string& title);
// Whether `window` exists on the display.
bool WindowExists(std::uint64_t window);
// The screen's root window; 0 without X11.
std::uint64_t ScreenRoot();
// The width and height of `window`; false when it does not exist.
bool WindowSize(std::uint64_t window, int& width, int& height);
std::uint64_t ActiveWindow();
void Activate(std::uint64_t window);
// Marks `window` (before it is mapped) as kept out of task bars and pagers.
void SkipTaskbar(std::uint64_t window);
// Makes `window` transient for `owner` (a dialog of it), or for nothing with owner 0.
void SetTransientFor(std::uint64_t window, std::uint64_t owner);
void SuspendScreenSaver(bool suspend);
// Sends every key, and every pointer event outside the application's own windows, to `window`
// (a window of this application that is mapped): what a dialog over a full-screen window that
// gave up its grabs needs to be the only thing the user can type into. False when the server
// refused (another client holds a grab, or the window is not viewable yet).
bool GrabInput(std::uint64_t window);
void UngrabInput();

}  // namespace x11
