#pragma once
// Telling the running desktop that the wallpaper changed: it takes the file and the style from
// the desktop settings just written ("Wallpaper", "WallpaperStyle" under "Control
// Panel\Desktop"), as the system does when it is told of a new wallpaper.

#include <string>

#include "desktop/wallpaper_file.h"

class Registry;

// One way of showing a wallpaper on a desktop.
class DesktopWallpaper {
 public:
  virtual ~DesktopWallpaper() = default;
  // Shows `file` (an absolute path) as the wallpaper. False when this desktop's service is not
  // there; throws std::runtime_error when it is there but refused.
  virtual bool Show(const std::string& file, WallpaperStyle style) = 0;
};

// Reads the wallpaper file and style from the settings store and shows them through `desktop`.
// A missing "Wallpaper" value does nothing; returns what Show returned.
bool SetDeskWallpaper(Registry& registry, DesktopWallpaper& desktop);
