/*
 * Copies a stored file out of the program file into a file of its own in buffer-sized chunks, and
 * builds the names those temporary copies get. ExtractPreview reads only the trailer, closes the
 * program file, then hands the preview's range to ExtractEntry.
 */
#include "showdata/extract_entry.h"

#include <algorithm>
#include <memory>

#include "os/file.h"
#include "showdata/show_reader.h"

void ExtractEntry(const std::string& sourcePath, const std::string& destinationPath,
                  std::int64_t offset, std::int64_t size) {
  File source = File::OpenRead(sourcePath);
  // Checked before the destination is created, so a bad range leaves no file. Comparing size with
  // Size − offset avoids the overflow that offset + size could reach.
  if (offset < 0 || size < 0 || offset > source.Size() || size > source.Size() - offset)
    throw FileError("the stored file lies outside " + sourcePath);
  File destination = File::CreateWrite(destinationPath);
  const auto buffer = std::make_unique_for_overwrite<char[]>(ExtractBufferSize);
  while (size > 0) {
    // Full buffers until the remainder: 0x90000 bytes copy as 0x80000, then 0x10000.
    const auto chunk = static_cast<std::size_t>(
        std::min<std::int64_t>(size, static_cast<std::int64_t>(ExtractBufferSize)));
    source.ReadExactAt(offset, buffer.get(), chunk);
    destination.WriteAll(buffer.get(), chunk);
    offset += static_cast<std::int64_t>(chunk);
    size -= static_cast<std::int64_t>(chunk);
  }
  destination.Close();
}

std::string TempFileName(const std::string& tempFolder, std::string_view prefix,
                         std::string_view extension) {
  // The extension comes from the package, which is untrusted: it names a file in the folder,
  // never a path elsewhere.
  if (extension.find('/') != std::string_view::npos ||
      extension.find('\0') != std::string_view::npos)
    throw FileError("a stored extension holds a path separator");
  // Nothing is inserted between the parts, so tempFolder must already end in a separator.
  std::string name = tempFolder;
  name += prefix;
  name += extension;
  return name;
}

std::string ExtractPreview(const std::string& programPath, const std::string& tempFolder) {
  ShowPackage package;
  {
    File file = File::OpenRead(programPath);
    if (!ReadTrailer(file, package) || package.Trailer.PreviewSize <= 0) return {};
  }
  const std::string destination = tempFolder + std::string(PreviewFileName);
  ExtractEntry(programPath, destination, PreviewFileOffset(package), package.Trailer.PreviewSize);
  return destination;
}
