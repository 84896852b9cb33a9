/*
 * Turns a picture stored inside the program file into the wallpaper BMP and records it in the
 * settings store. SaveWallpaper extracts the picture's bytes to a temporary file, then
 * WriteWallpaperFile either copies a BMP as it is or decodes another format and re-encodes it.
 * Either way the result goes through WriteFileAtomically. Only after the file is written are the
 * desktop values saved under one key.
 */
#include "desktop/wallpaper_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "codec/picture_loader.h"
#include "gfx/bitmap.h"
#include "gfx/picture_draw.h"
#include "os/file.h"
#include "os/registry.h"
#include "os/temp_folder.h"
#include "os/user_folders.h"
#include "showdata/extract_entry.h"

namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Reads Size() bytes from offset 0; an empty file gives an empty string.
std::string ReadWholeFile(const std::string& path) {
  File file = File::OpenRead(path);
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  file.ReadExactAt(0, bytes.data(), bytes.size());
  return bytes;
}

// The picture drawn on a white bitmap of its own size, as a Windows BMP file.
QByteArray EncodeAsBmp(const std::string& path) {
  // The new Bitmap starts white, so transparent parts of the picture come out white; a side above
  // 32767 throws from Bitmap.
  const Picture picture = LoadPicture(path);
  Bitmap bitmap(picture.Width(), picture.Height());
  DrawPicture(bitmap.Surface(), {0, 0, picture.Width(), picture.Height()}, picture.Image,
              picture.HasTransparency);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  if (!writer.write(bitmap.Image()))
    throw std::runtime_error("cannot encode the wallpaper: " + writer.errorString().toStdString());
  return bytes;
}

// Makes the wallpaper file of the extracted picture.
void WriteWallpaperFile(const std::string& picturePath, const std::string& extension,
                        const std::string& wallpaperPath) {
  // Lower-casing lets ".BMP" and ".Bmp" take the copy path too.
  if (Lower(extension) == ".bmp") {
    WriteFileAtomically(wallpaperPath, ReadWholeFile(picturePath));
  } else {
    const QByteArray bmp = EncodeAsBmp(picturePath);
    WriteFileAtomically(wallpaperPath,
                        std::string_view(bmp.constData(), static_cast<std::size_t>(bmp.size())));
  }
}

}  // namespace

std::string WallpaperFilePath() {
  return UserDataFolder() + "/" + std::string(WallpaperFileName);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // QSaveFile writes to a temporary and renames only on commit; a failed open, a short write or a
  // failed commit leaves the old file untouched.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.commit())
    throw FileError("cannot write " + path + ": " + file.errorString().toStdString());
}

void SaveWallpaper(const WallpaperSource& source, std::int32_t stretch, Registry& registry) {
  const std::string wallpaper = WallpaperFilePath();
  const std::string temporary = TempFileName(TempFolder(), WallpaperPrefix, source.Extension);
  try {
    ExtractEntry(source.ProgramPath, temporary, source.Offset, source.Size);
    EnsureUserFolder(UserDataFolder());
    WriteWallpaperFile(temporary, source.Extension, wallpaper);
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
  }
  std::remove(temporary.c_str());

  // Opened with creation allowed, and used without a check.
  std::optional<RegistryKey> key = registry.OpenKey(DesktopKeyPath, true);
  key->WriteString("Wallpaper", wallpaper);
  key->WriteString("TileWallpaper", "0");
  // Only 1 stretches; 0, 2 or any other value gives "0", centred.
  key->WriteString("WallpaperStyle", stretch == 1 ? "2" : "0");
  key->WriteString("WallpaperOriginX", "0");
  key->WriteString("WallpaperOriginY", "0");
  // Close saves the values written above.
  key->Close();
}
