/*
 * Reads and validates the package at the end of the program file in a fixed order. First come the
 * trailer and marker, then a consistency check of the trailer's sizes, then the twelve texts and
 * the caller's steps. Unless only settings are wanted, the image and melody tables follow.
 * ReadPackage throws on the first problem; ReadData wraps it so that any exception becomes one
 * message box and a request to end.
 */
#include "showdata/show_reader.h"

#include <cstring>
#include <limits>
#include <new>

#include "os/file.h"
#include "os/platform.h"

namespace {

constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

void Require(bool condition, const char* what) {
  if (!condition) throw PackageError(what);
}

void Trace(const ReadDataSteps& steps, std::string_view name) {
  if (steps.Trace) steps.Trace(name);
}

// Entries are read straight into the packed structs. The count must already be non-negative, which
// CheckTrailer ensures before this is called.
std::vector<PackageEntry> ReadTable(const File& file, std::int64_t position, std::int32_t count) {
  std::vector<PackageEntry> table(static_cast<std::size_t>(count));
  if (count > 0) file.ReadExactAt(position, table.data(), table.size() * PackageEntrySize);
  return table;
}

}  // namespace

bool ReadTrailer(const File& file, ShowPackage& package) {
  const std::int64_t size = file.Size();
  if (size < static_cast<std::int64_t>(PackageTailSize)) return false;
  char tail[PackageTailSize];
  // The last 114 bytes of the file hold the trailer followed by the marker.
  file.ReadExactAt(size - static_cast<std::int64_t>(PackageTailSize), tail, sizeof tail);
  // The trailer and FileSize are filled in even when the marker then proves wrong.
  std::memcpy(&package.Trailer, tail, PackageTrailerSize);
  package.FileSize = size;
  package.Trailer.FileSizeSlot = size <= Int32Max ? static_cast<std::int32_t>(size) : 0;
  return std::string_view(tail + PackageTrailerSize, PackageMarkerSize) == PackageMarker;
}

void CheckTrailer(const ShowPackage& package) {
  const PackageTrailer& t = package.Trailer;
  // Keeping PackageSize between 114 and the file size keeps PackageStart at zero or above.
  Require(t.PackageSize >= static_cast<std::int32_t>(PackageTailSize) &&
              t.PackageSize <= package.FileSize,
          "the package is larger than the program file");
  Require(t.PreviewSize >= 0 && t.ImagesSize >= 0 && t.BackgroundSize >= 0 && t.MusicSize >= 0,
          "a region of the package has a negative size");
  Require(t.ImageCount >= 0 && t.MelodyCount >= 0, "a table has a negative count");
  Require(std::int64_t{t.ImageCount} * std::int64_t{PackageEntrySize} <= t.ImagesSize,
          "the image table does not fit in its region");
  Require(std::int64_t{t.MelodyCount} * std::int64_t{PackageEntrySize} <= t.MusicSize,
          "the melody table does not fit in its region");
  // Summed in 64 bits so that four large sizes cannot wrap before the comparisons.
  const std::int64_t regions =
      std::int64_t{t.PreviewSize} + t.ImagesSize + t.BackgroundSize + t.MusicSize;
  Require(regions <= Int32Max, "the package's regions overflow 32 bits");
  // This bounds TextsStart by FileSize − 114: with PackageSize 1000 and regions of 800, at most 86
  // bytes remain for the texts. TextsSize itself is not consulted; the text loop keeps to that
  // space instead.
  Require(regions + static_cast<std::int64_t>(PackageTailSize) <= t.PackageSize,
          "the package's regions do not fit in the package");
}

void ReadPackage(const File& file, bool settingsOnly, ShowPackage& package,
                 const ReadDataSteps& steps) {
  PackageTrailer& t = package.Trailer;

  Trace(steps, "Checking mark");
  Require(ReadTrailer(file, package), "the program file carries no show");
  CheckTrailer(package);
  Trace(steps, "Success");

  Trace(steps, "Loading Extradata");
  // The texts lie between the melody data and the trailer; none may reach into the trailer.
  const std::int64_t textsEnd = package.FileSize - static_cast<std::int64_t>(PackageTailSize);
  // Each text is a 2-byte length followed by that many bytes; for a length of 5 at position p, the
  // next text starts at p + 7.
  std::int64_t position = TextsStart(package);
  for (std::string& text : package.Texts.Items) {
    std::uint16_t length = 0;
    Require(position + 2 <= textsEnd, "the show's texts run into the trailer");
    file.ReadExactAt(position, &length, sizeof length);
    position += 2;
    Require(position + length <= textsEnd, "the show's texts run into the trailer");
    text.assign(length, '\0');
    if (length > 0) file.ReadExactAt(position, text.data(), length);
    position += length;
  }
  Trace(steps, "Success");

  Trace(steps, "Reading registry data");
  // The steps run after the texts are read, so the package they receive already holds the title
  // and the default effect.
  if (steps.LoadSettings) steps.LoadSettings(package);
  Trace(steps, "Success");

  Trace(steps, "Changing controls to defualt values");
  if (steps.FillControls) steps.FillControls(package);
  Trace(steps, "Success");

  // A settings-only read stops before the tables, leaving Images and Melodies as they were.
  if (settingsOnly) return;

  Trace(steps, "Reading images");
  if (steps.SetWindowColor) steps.SetWindowColor(t.BackColor1);
  package.Images = ReadTable(file, PackageStart(package) + t.PreviewSize, t.ImageCount);
  Trace(steps, "Success");

  Trace(steps, "Reading background");
  if (steps.BuildBackground) steps.BuildBackground(package);
  Trace(steps, "Success");

  Trace(steps, "Reading music");
  package.Melodies = ReadTable(file, MelodyTableStart(package), t.MelodyCount);
  Trace(steps, "Success");
}

bool ReadData(const std::string& programPath, bool settingsOnly, ShowPackage& package,
              Platform& platform, const ReadDataSteps& steps) {
  // Opening the program file is outside the guarded steps: its failure is not a damaged show
  // and reaches the caller.
  File file = File::OpenRead(programPath);
  // Only std::exception is caught here; PackageError and any error from the steps all end in this
  // handler.
  try {
    ReadPackage(file, settingsOnly, package, steps);
    return true;
  } catch (const std::exception&) {
    file.Close();
    platform.MessageBox(std::string(ReadDataFailureText), platform.ApplicationTitle(),
                        MessageBoxIcon::Error);
    platform.Terminate();
    return false;
  }
}
