#include "showdata/package.h"

#include <algorithm>
#include <cstring>

std::string ExtensionText(const std::array<char, ExtensionSize>& stored) {
  const auto end = std::find(stored.begin(), stored.end(), '\0');
  return std::string(stored.begin(), end);
}

bool StoreExtension(std::string_view extension, std::array<char, ExtensionSize>& stored) {
  if (extension.size() > ExtensionSize || extension.find('\0') != std::string_view::npos)
    return false;
  stored.fill('\0');
  std::copy(extension.begin(), extension.end(), stored.begin());
  return true;
}

std::int64_t PackageStart(const PackageTrailer& t) {
  return std::int64_t{t.FileSizeSlot} - t.PackageSize;
}

std::int64_t MelodyTableStart(const PackageTrailer& t) {
  return PackageStart(t) + t.PreviewSize + std::int64_t{t.ImagesSize} + t.BackgroundSize;
}

std::int64_t TextsStart(const PackageTrailer& t) {
  return MelodyTableStart(t) + t.MusicSize;
}

std::int64_t ImageFileOffset(const PackageTrailer& t, const PackageEntry& e) {
  return PackageStart(t) + e.Offset;
}

std::int64_t MelodyFileOffset(const PackageTrailer& t, const PackageEntry& e) {
  return MelodyTableStart(t) + e.Offset;
}

std::int64_t PreviewFileOffset(const PackageTrailer& t) {
  return PackageStart(t);
}

bool IsVideoExtension(std::string_view extension) {
  std::string upper(extension);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper == ".AVI" || upper == ".MPEG" || upper == ".MPG";
}
