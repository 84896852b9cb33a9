/*
 * Converts the fixed five-byte extensions to and from strings, and turns the trailer's sizes into
 * 64-bit file positions. Each region's start is built from the one before it.
 */
#include "showdata/package.h"

#include <algorithm>
#include <cstring>

std::string ExtensionText(const std::array<char, ExtensionSize>& stored) {
  const auto end = std::find(stored.begin(), stored.end(), '\0');
  return std::string(stored.begin(), end);
}

bool StoreExtension(std::string_view extension, std::array<char, ExtensionSize>& stored) {
  // An extension of exactly five bytes still fits, stored with no terminating NUL.
  if (extension.size() > ExtensionSize || extension.find('\0') != std::string_view::npos)
    return false;
  stored.fill('\0');
  std::copy(extension.begin(), extension.end(), stored.begin());
  return true;
}

std::int64_t PackageStart(const ShowPackage& p) {
  return p.FileSize - p.Trailer.PackageSize;
}

std::int64_t MelodyTableStart(const ShowPackage& p) {
  // For a 10000-byte file with PackageSize 3000, PreviewSize 500, ImagesSize 1000 and
  // BackgroundSize 200: P = 7000, the background starts at 8500 and M at 8700.
  return BackgroundFileOffset(p) + p.Trailer.BackgroundSize;
}

std::int64_t TextsStart(const ShowPackage& p) {
  return MelodyTableStart(p) + p.Trailer.MusicSize;
}

std::int64_t ImageFileOffset(const ShowPackage& p, const PackageEntry& e) {
  return PackageStart(p) + e.Offset;
}

std::int64_t MelodyFileOffset(const ShowPackage& p, const PackageEntry& e) {
  return MelodyTableStart(p) + e.Offset;
}

std::int64_t PreviewFileOffset(const ShowPackage& p) {
  return PackageStart(p);
}

std::int64_t BackgroundFileOffset(const ShowPackage& p) {
  return PackageStart(p) + p.Trailer.PreviewSize + p.Trailer.ImagesSize;
}

bool IsVideoExtension(std::string_view extension) {
  std::string upper(extension);
  // Only ASCII letters are folded, so ".avi" and ".Mpg" match too.
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper == ".AVI" || upper == ".MPEG" || upper == ".MPG";
}
