#pragma once
// Copies one stored file out of the program file into a file of its own, through one buffer
// of 512 KiB, and names the temporary files the program writes.

#include <cstdint>
#include <string>
#include <string_view>

#include "showdata/package.h"

inline constexpr std::size_t ExtractBufferSize = 0x80000;

// Copies `size` bytes at `offset` of `sourcePath` into `destinationPath` (created, or emptied).
// A range outside the source file, a short read or a failed write throws FileError; an
// interrupted copy leaves a partial destination.
void ExtractEntry(const std::string& sourcePath, const std::string& destinationPath,
                  std::int64_t offset, std::int64_t size);

// Temporary file names: the folder, a fixed prefix and the stored extension, nothing between.
inline constexpr std::string_view ImagePrefix = "SSIMG";
inline constexpr std::string_view BackgroundPrefix = "SSBG";
inline constexpr std::string_view MelodyPrefix = "SSSND";
inline constexpr std::string_view WallpaperPrefix = "SSWIMG";
inline constexpr std::string_view PreviewFileName = "SSIMG.BMP";
inline constexpr std::string_view LeftoverDataFileName = "SSDATA.DAT";

std::string TempFileName(const std::string& tempFolder, std::string_view prefix,
                         std::string_view extension);

// Copies the preview bitmap of the program file to TempFolder + "SSIMG.BMP" and returns its
// path. Returns an empty string, writing nothing, when the file carries no package or the
// package has no preview. Reading and copying errors go to the caller.
std::string ExtractPreview(const std::string& programPath, const std::string& tempFolder);
