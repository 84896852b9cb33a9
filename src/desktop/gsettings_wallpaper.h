#pragma once
// The wallpaper of the desktops that keep it in GSettings: GNOME and its kin (Unity, Budgie,
// Pantheon) under org.gnome.desktop.background, Cinnamon and MATE under their own schemas.

#include <string>

#include "desktop/wallpaper_file.h"

enum class GSettingsDesktop { Gnome, Cinnamon, Mate };

// Writes the picture (a URI, or a file name where the schema wants one; the dark-style picture
// too where the schema has one) and "stretched" or "centered" in one change, and waits until
// the backend has it. False when the desktop's schema is not installed; throws
// std::runtime_error when a key cannot be written.
bool ShowGSettingsWallpaper(GSettingsDesktop desktop, const std::string& file,
                            WallpaperStyle style);
