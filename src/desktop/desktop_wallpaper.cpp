/*
 * Reads the wallpaper value and style from the desktop key and passes them to the desktop's Show.
 */
#include "desktop/desktop_wallpaper.h"

#include "os/registry.h"

bool SetDeskWallpaper(Registry& registry, DesktopWallpaper& desktop) {
  std::optional<RegistryKey> key = registry.OpenKey(DesktopKeyPath, false);
  if (!key || !key->ValueExists("Wallpaper")) return false;
  const std::string file = key->ReadString("Wallpaper");
  std::string style;
  if (key->ValueExists("WallpaperStyle")) {
    try {
      style = key->ReadString("WallpaperStyle");
    } catch (const RegistryError&) {
      // A style stored as a number is read again as one and turned into text, so 2 still
      // stretches.
      style = std::to_string(key->ReadInteger("WallpaperStyle"));
    }
  }
  key->Close();
  return desktop.Show(file, style == "2" ? WallpaperStyle::Stretched : WallpaperStyle::Centered);
}
