#pragma once
// The wallpaper without a desktop (a plain window manager, or none): the X root window's
// background, as standalone setters leave it. The picture is drawn on a pixmap of the screen's
// size (centred on black at its own size, or stretched over it), the pixmap becomes the root
// window's background and is named by the root properties _XROOTPMAP_ID and ESETROOT_PMAP_ID,
// which compositors and terminals read. It is kept by the server after this program ends; the
// pixmap a previous setter kept that way is freed.

#include <QImage>

#include <string>

#include "desktop/wallpaper_file.h"

// The screen-sized picture the root window shows: `picture` centred at its own size on black
// (cut where it is larger), or stretched over the whole screen.
QImage RootWindowPicture(const QImage& picture, int screenWidth, int screenHeight,
                         WallpaperStyle style);

// Shows the picture file (any format the picture loader reads) on the root window of $DISPLAY's
// default screen. False when there is no X display; throws std::runtime_error when the picture
// cannot be read or the server refuses (a screen whose pixels are not 24-bit true colour).
bool ShowRootWindowWallpaper(const std::string& file, WallpaperStyle style);
