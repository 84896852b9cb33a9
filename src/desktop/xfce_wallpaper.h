#pragma once
// The wallpaper of Xfce: xfconf's channel "xfce4-desktop" over D-Bus (org.xfce.Xfconf
// /org/xfce/Xfconf), the picture and its style of every backdrop (every screen, monitor and
// workspace).

#include <QDBusConnection>

#include <string>
#include <vector>

#include "desktop/wallpaper_file.h"

// Sets "last-image" and "image-style" (3 stretched, 1 centred) of every backdrop that has a
// "last-image"; with none yet, of workspace 0 of each of `monitors` (output names, as Xfce
// names its backdrops "monitor" + output). False when xfconf is not on `bus`; throws
// std::runtime_error when it refuses.
bool ShowXfceWallpaper(const QDBusConnection& bus, const std::string& file, WallpaperStyle style,
                       const std::vector<std::string>& monitors);
