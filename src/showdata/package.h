#pragma once
// The show package: the block appended behind the program file. All integers are
// little-endian; the package's own offsets count from its start P, and every file position is
// computed in 64 bits.
//
// Byte layout, for a program file of S bytes and a package of PackageSize bytes:
//
//   P = S − PackageSize          package start
//   P                            preview bitmap                    PreviewSize bytes
//   P + PreviewSize              image table: ImageCount entries   16 bytes each
//                                then the image data               ImagesSize bytes in all
//   … + ImagesSize               background picture                BackgroundSize bytes
//   M = … + BackgroundSize       melody table: MelodyCount entries 16 bytes each
//                                then the melody data              MusicSize bytes in all
//   M + MusicSize                texts: 12 × (uint16 length, bytes) TextsSize bytes
//   S − 114                      trailer                           104 bytes
//   S − 10                       marker "MOSAICDATA"               10 bytes
//
// An image entry's Offset counts from P, a melody entry's from M. The regions follow one
// another without gaps.
//
// Trailer, by offset: 0 PackageSize, 4 FileSizeSlot, 8 ImageCount, 12 MelodyCount, 16 Seconds,
// 20 DisplayOrder, 24 ImagesSize, 28 BackgroundSize, 32 PreviewSize, 36 MusicSize,
// 40 TextsSize, 44 BackColor1, 48 BackColor2, 52 GradientStyle, 56 Stretch, 60 Loop (byte),
// 61 Mute, 62 ShuffleMelody, 63 DesktopStart, 64 EffectSpeed, 68 BackgroundExt (5 bytes),
// 73 reserved (31 bytes).
// Entry, by offset: 0 Offset, 4 Size, 8 Extension (5 bytes), 13 reserved (3 bytes).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "the package layout is read and written as little-endian memory");

inline constexpr std::string_view PackageMarker = "MOSAICDATA";
inline constexpr std::size_t PackageMarkerSize = 10;
inline constexpr std::size_t PackageTrailerSize = 104;
inline constexpr std::size_t PackageEntrySize = 16;
// Trailer and marker together, counted back from the end of the file.
inline constexpr std::size_t PackageTailSize = PackageTrailerSize + PackageMarkerSize;
inline constexpr std::size_t ExtensionSize = 5;

#pragma pack(push, 1)
struct PackageTrailer {
  std::int32_t PackageSize = 0;  // bytes from the package start to the end of the file
  // Stored as 0; the reader puts the file's size here when it fits in 32 bits, else 0.
  // Positions are computed from ShowPackage::FileSize, never from this slot.
  std::int32_t FileSizeSlot = 0;
  std::int32_t ImageCount = 0;
  std::int32_t MelodyCount = 0;
  std::int32_t Seconds = 0;
  std::int32_t DisplayOrder = 0;
  std::int32_t ImagesSize = 0;      // image table and image data
  std::int32_t BackgroundSize = 0;  // 0: no background picture, the background is a gradient
  std::int32_t PreviewSize = 0;
  std::int32_t MusicSize = 0;  // melody table and melody data
  std::int32_t TextsSize = 0;
  std::int32_t BackColor1 = 0;  // 0x00BBGGRR
  std::int32_t BackColor2 = 0;
  std::int32_t GradientStyle = 0;
  std::int32_t Stretch = 0;
  std::uint8_t Loop = 0;
  std::uint8_t Mute = 0;
  std::uint8_t ShuffleMelody = 0;
  std::uint8_t DesktopStart = 0;
  std::int32_t EffectSpeed = 0;
  std::array<char, ExtensionSize> BackgroundExt{};
  std::array<std::uint8_t, 31> Reserved{};
};

struct PackageEntry {
  std::int32_t Offset = 0;  // images: from the package start; melodies: from the melody table
  std::int32_t Size = 0;
  std::array<char, ExtensionSize> Extension{};
  std::array<std::uint8_t, 3> Reserved{};
};
#pragma pack(pop)

static_assert(sizeof(PackageTrailer) == PackageTrailerSize);
static_assert(sizeof(PackageEntry) == PackageEntrySize);
static_assert(offsetof(PackageTrailer, ImageCount) == 8);
static_assert(offsetof(PackageTrailer, ImagesSize) == 24);
static_assert(offsetof(PackageTrailer, TextsSize) == 40);
static_assert(offsetof(PackageTrailer, Stretch) == 56);
static_assert(offsetof(PackageTrailer, Loop) == 60);
static_assert(offsetof(PackageTrailer, EffectSpeed) == 64);
static_assert(offsetof(PackageTrailer, BackgroundExt) == 68);
static_assert(offsetof(PackageEntry, Extension) == 8);

// A stored extension, dot included: up to the first NUL within the five bytes, or all five.
std::string ExtensionText(const std::array<char, ExtensionSize>& stored);
// The stored form of an extension; false when it does not fit in five bytes.
bool StoreExtension(std::string_view extension, std::array<char, ExtensionSize>& stored);

// The twelve texts, 8-bit (Windows-1252) byte strings, in their stored order.
struct ShowTexts {
  static constexpr int Count = 12;
  std::array<std::string, Count> Items;

  std::string& ShowTitle() { return Items[0]; }
  std::string& AboutText() { return Items[1]; }
  std::string& WebsiteLink() { return Items[2]; }
  std::string& HelpKeyLink() { return Items[9]; }
  std::string& ExitLink() { return Items[10]; }
  std::string& Effect() { return Items[11]; }  // the default EffectSet
  const std::string& ShowTitle() const { return Items[0]; }
  const std::string& AboutText() const { return Items[1]; }
  const std::string& WebsiteLink() const { return Items[2]; }
  const std::string& HelpKeyLink() const { return Items[9]; }
  const std::string& ExitLink() const { return Items[10]; }
  const std::string& Effect() const { return Items[11]; }
};

// Everything the reader keeps of a package for the life of the program. Payloads stay in the
// program file; they are copied out one at a time when needed.
struct ShowPackage {
  PackageTrailer Trailer;
  // The program file's size. The package sits at the file's end and counts its own offsets
  // from its start, so a file of any size is read at 64-bit positions.
  std::int64_t FileSize = 0;
  ShowTexts Texts;
  std::vector<PackageEntry> Images;
  std::vector<PackageEntry> Melodies;
};

// Where things are in the program file, from its 64-bit size and the trailer. All results are
// 64-bit so that neither a file beyond 2 GiB nor a sum of stored values can overflow.
std::int64_t PackageStart(const ShowPackage& p);      // FileSize − PackageSize
std::int64_t MelodyTableStart(const ShowPackage& p);  // M
std::int64_t TextsStart(const ShowPackage& p);
std::int64_t ImageFileOffset(const ShowPackage& p, const PackageEntry& e);
std::int64_t MelodyFileOffset(const ShowPackage& p, const PackageEntry& e);
std::int64_t PreviewFileOffset(const ShowPackage& p);
std::int64_t BackgroundFileOffset(const ShowPackage& p);

// An entry's extension decides whether it is a video played by the media player.
bool IsVideoExtension(std::string_view extension);
