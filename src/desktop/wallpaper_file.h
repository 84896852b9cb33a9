#pragma once
// The wallpaper the show makes of the picture on screen: a BMP file in the user's data folder,
// and the desktop settings in the settings store that name it, centred or stretched.
//
// Invariants: the wallpaper file is replaced in one rename (a reader sees the old file or the
// new one, never a part); it is overwritten by every use and never deleted. The temporary copy
// taken out of the show is deleted whether the wallpaper could be made or not.

#include <cstdint>
#include <string>
#include <string_view>

class Registry;

// Where a picture is stored in the program file, and its stored extension (dot included).
struct WallpaperSource {
  std::string ProgramPath;
  std::int64_t Offset = 0;
  std::int64_t Size = 0;
  std::string Extension;
};

inline constexpr std::string_view WallpaperFileName = "Screen Saver Wallpaper.bmp";
inline constexpr std::string_view DesktopKeyPath = "Control Panel\\Desktop";

// How the desktop shows the wallpaper: "WallpaperStyle" "2" stretches it over the desktop,
// anything else centres it at its own size.
enum class WallpaperStyle { Centered, Stretched };

// UserDataFolder() + "/Screen Saver Wallpaper.bmp". Throws std::runtime_error when there is no
// home folder.
std::string WallpaperFilePath();

// Copies the picture out of the program file into the temporary folder ("SSWIMG" + its
// extension), then makes the wallpaper file of it: a ".bmp" (any case) is copied byte for byte,
// anything else is decoded and saved as a 24-bit BMP of the picture's own size (transparent
// pixels white). Then writes "Wallpaper", "TileWallpaper", "WallpaperStyle", "WallpaperOriginX"
// and "WallpaperOriginY" under "Control Panel\Desktop", as strings, in that order, in one save;
// "WallpaperStyle" is "2" when `stretch` is 1, else "0". The data folder is created (0700) when
// missing. Throws (FileError, PictureError, RegistryError, std::runtime_error) at the first step
// that fails; the steps before it stay done.
void SaveWallpaper(const WallpaperSource& source, std::int32_t stretch, Registry& registry);

// Writes `bytes` to `path` through a temporary file in the same folder and one rename.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
