/*
 * Lays out a show package in a fixed order: preview, image table, image bytes, background, melody
 * table, melody bytes, texts, trailer and marker. ComputeTrailer sizes every region first, and
 * WritePackage streams the regions in the same order so that the trailer and entry offsets match
 * what follows. A payload backed by a file is stat'ed again on each Size() call, and WritePayload
 * checks the size once more, so a file that changes during packing raises PackError. Every size
 * and offset must fit in a signed 32-bit field.
 */
#include "pack/package_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <sys/stat.h>

#include "os/file.h"

namespace {

constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Rejects negative values and anything above 2,147,483,647.
std::int32_t Checked(std::int64_t value, const char* what) {
  if (value < 0 || value > Int32Max)
    throw PackError(std::string(what) + " does not fit in a show package (more than 2 GiB)");
  return static_cast<std::int32_t>(value);
}

template <typename T>
std::string Bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

PackageEntry MakeEntry(std::int64_t offset, const PackagePayload& payload) {
  PackageEntry entry;
  entry.Offset = Checked(offset, "an entry's position");
  entry.Size = Checked(payload.Size(), "an entry");
  if (!StoreExtension(payload.Extension, entry.Extension))
    throw PackError("the extension \"" + payload.Extension +
                    "\" is longer than the five bytes a show package holds");
  return entry;
}

void WritePayload(const PackagePayload& payload, const PackageSink& sink) {
  if (payload.Path.empty()) {
    sink(payload.Bytes.data(), payload.Bytes.size());
    return;
  }
  File in = File::OpenRead(payload.Path);
  const std::int64_t size = in.Size();
  // Guards against a file whose size changed since the offsets and trailer were computed.
  if (size != payload.Size()) throw PackError(payload.Path + " changed while it was packed");
  std::vector<char> buffer(1 << 20);
  for (std::int64_t done = 0; done < size;) {
    const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(buffer.size(), size - done));
    in.ReadExactAt(done, buffer.data(), chunk);
    sink(buffer.data(), chunk);
    done += static_cast<std::int64_t>(chunk);
  }
}

std::int64_t TableAndData(const std::vector<PackagePayload>& entries) {
  // One table entry per payload plus all the payload bytes; for example, 2 images of 10 and 20
  // bytes take 2 × PackageEntrySize + 30.
  std::int64_t total = static_cast<std::int64_t>(entries.size()) * PackageEntrySize;
  for (const auto& e : entries) total += e.Size();
  return total;
}

}  // namespace

PackagePayload PackagePayload::FromFile(std::string path, std::string extension) {
  PackagePayload p;
  p.Path = std::move(path);
  p.Extension = std::move(extension);
  return p;
}

PackagePayload PackagePayload::FromBytes(std::string bytes, std::string extension) {
  PackagePayload p;
  p.Bytes = std::move(bytes);
  p.Extension = std::move(extension);
  return p;
}

// A file-backed size is stat'ed again on every call, not cached.
std::int64_t PackagePayload::Size() const {
  if (Path.empty()) return static_cast<std::int64_t>(Bytes.size());
  struct stat st {};
  if (::stat(Path.c_str(), &st) != 0) throw PackError("cannot read " + Path);
  if (!S_ISREG(st.st_mode)) throw PackError(Path + " is not a regular file");
  return st.st_size;
}

std::string EncodeTexts(const ShowTexts& texts) {
  std::string out;
  for (const std::string& text : texts.Items) {
    // Each text is written as a 16-bit length and then its bytes; "Hi" takes 4 bytes.
    if (text.size() > 0xffff)
      throw PackError("a show text is longer than the 65,535 bytes a show package holds");
    const auto length = static_cast<std::uint16_t>(text.size());
    out += Bytes(length);
    out += text;
  }
  return out;
}

std::string EncodeTrailer(const PackageTrailer& trailer) {
  return Bytes(trailer);
}
std::string EncodeEntry(const PackageEntry& entry) {
  return Bytes(entry);
}

PackageTrailer ComputeTrailer(const ShowSource& show) {
  PackageTrailer t = show.Defaults;
  // FileSizeSlot is always written as 0 here.
  t.FileSizeSlot = 0;
  t.PreviewSize = show.Preview ? Checked(show.Preview->Size(), "the preview") : 0;
  t.ImageCount = Checked(static_cast<std::int64_t>(show.Images.size()), "the image count");
  t.ImagesSize = Checked(TableAndData(show.Images), "the pictures and videos");
  t.BackgroundSize = show.Background ? Checked(show.Background->Size(), "the background") : 0;
  // Cleared so that no bytes from Defaults remain when there is no background.
  t.BackgroundExt.fill('\0');
  if (show.Background && !StoreExtension(show.Background->Extension, t.BackgroundExt))
    throw PackError("the background's extension is longer than five bytes");
  t.MelodyCount = Checked(static_cast<std::int64_t>(show.Melodies.size()), "the melody count");
  t.MusicSize = Checked(TableAndData(show.Melodies), "the melodies");
  t.TextsSize = Checked(static_cast<std::int64_t>(EncodeTexts(show.Texts).size()), "the texts");
  // Summed in 64 bits so that Checked, not a wrapped int32, catches a show over 2 GiB.
  const std::int64_t total = std::int64_t{t.PreviewSize} + t.ImagesSize + t.BackgroundSize +
                             t.MusicSize + t.TextsSize + static_cast<std::int64_t>(PackageTailSize);
  t.PackageSize = Checked(total, "the show");
  return t;
}

PackageTrailer WritePackage(const ShowSource& show, const PackageSink& sink) {
  const PackageTrailer t = ComputeTrailer(show);
  if (show.Preview) WritePayload(*show.Preview, sink);

  // Image offsets count from the package start, melody offsets from the melody table.
  std::int64_t offset = std::int64_t{t.PreviewSize} + t.ImageCount * std::int64_t{PackageEntrySize};
  for (const auto& image : show.Images) {
    const std::string entry = EncodeEntry(MakeEntry(offset, image));
    sink(entry.data(), entry.size());
    offset += image.Size();
  }
  for (const auto& image : show.Images) WritePayload(image, sink);
  if (show.Background) WritePayload(*show.Background, sink);

  // Melody offsets start at the table's own size; for 2 melodies the first is at 2 ×
  // PackageEntrySize.
  offset = t.MelodyCount * std::int64_t{PackageEntrySize};
  for (const auto& melody : show.Melodies) {
    const std::string entry = EncodeEntry(MakeEntry(offset, melody));
    sink(entry.data(), entry.size());
    offset += melody.Size();
  }
  for (const auto& melody : show.Melodies) WritePayload(melody, sink);

  const std::string texts = EncodeTexts(show.Texts);
  sink(texts.data(), texts.size());
  const std::string trailer = EncodeTrailer(t);
  sink(trailer.data(), trailer.size());
  sink(PackageMarker.data(), PackageMarker.size());
  return t;
}

std::string BuildPackage(const ShowSource& show) {
  std::string out;
  // Collects the stream into memory through the same WritePackage path used for files.
  WritePackage(show, [&out](const char* data, std::size_t size) { out.append(data, size); });
  return out;
}
