#pragma once
// The wallpaper of KDE Plasma: a script the Plasma shell runs over D-Bus
// (org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript), setting the picture
// and its fill mode on every desktop (every monitor and activity).

#include <QDBusConnection>

#include <string>

#include "desktop/wallpaper_file.h"

// The script: every desktop gets the image wallpaper plugin, the picture as a file URI and the
// fill mode (0 stretched over the desktop, 6 centred at its own size).
std::string PlasmaWallpaperScript(const std::string& file, WallpaperStyle style);

// False when no Plasma shell answers on `bus`; throws std::runtime_error when it refuses.
bool ShowPlasmaWallpaper(const QDBusConnection& bus, const std::string& file, WallpaperStyle style);
