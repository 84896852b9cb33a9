#pragma once
// The wallpaper on whatever desktop the user runs, told through that desktop's own service,
// with the X root window as the fallback for a desktop that is not there or refuses.

#include <string>
#include <string_view>

#include "desktop/desktop_wallpaper.h"

enum class DesktopKind { Gnome, Cinnamon, Mate, Plasma, Xfce, Other };

// The desktop named by XDG_CURRENT_DESKTOP (a colon-separated list, the first known name
// deciding, any case): GNOME, Unity, Budgie and Pantheon keep GNOME's background; Cinnamon
// (X-Cinnamon), MATE, KDE and XFCE their own; anything else, or nothing, is Other.
DesktopKind DesktopKindOf(std::string_view currentDesktop);

class LinuxDesktopWallpaper final : public DesktopWallpaper {
 public:
  // Tells the desktop of XDG_CURRENT_DESKTOP (GSettings, or D-Bus on the session bus); when it
  // is not there or fails, shows the picture on the root window. Failures are written to
  // standard error, never thrown. True when one of them showed it.
  bool Show(const std::string& file, WallpaperStyle style) override;
};
