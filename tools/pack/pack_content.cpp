#include "pack/pack_content.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "codec/picture_loader.h"
#include "os/file.h"

namespace {

// How many bytes of a file its kind is told from.
constexpr std::size_t HeadSize = 4096;

bool At(std::string_view head, std::size_t offset, std::string_view magic) {
  return head.size() >= offset + magic.size() && head.substr(offset, magic.size()) == magic;
}

// A RIFF file of the given form ("WAVE", "AVI ", "WEBP").
bool Riff(std::string_view head, std::string_view form) {
  return At(head, 0, "RIFF") && At(head, 8, form);
}

// An ISO media file (MP4, QuickTime, HEIF) whose brand is, or is not, one of the still-picture
// brands.
bool IsoMedia(std::string_view head, bool still) {
  if (!At(head, 4, "ftyp")) return false;
  const bool stillBrand = At(head, 8, "heic") || At(head, 8, "heix") || At(head, 8, "mif1") ||
                          At(head, 8, "avif") || At(head, 8, "msf1");
  return stillBrand == still;
}

// An MPEG audio frame header: eleven set sync bits, a layer, a bit rate that is not "bad".
bool MpegAudioFrame(std::string_view head) {
  if (head.size() < 3) return false;
  const auto b1 = static_cast<unsigned char>(head[1]), b2 = static_cast<unsigned char>(head[2]);
  return static_cast<unsigned char>(head[0]) == 0xFF && (b1 & 0xE0) == 0xE0 && (b1 & 0x06) != 0 &&
         (b2 & 0xF0) != 0xF0;
}

// Text: no control characters but white space, and the rest valid UTF-8 (a sequence cut by
// the end of the head counts).
bool LooksLikeText(std::string_view head) {
  for (std::size_t i = 0; i < head.size();) {
    const auto c = static_cast<unsigned char>(head[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') return false;
      if (c == 0x7F) return false;
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || (c >= 0xF5)) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= head.size()) return true;
      if ((static_cast<unsigned char>(head[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return !head.empty();
}

// The kinds by what the saver can do with them.
constexpr ContentKind PictureKind(std::string_view name, std::string_view extensions = {}) {
  ContentKind kind;
  kind.Name = name;
  kind.PictureExtensions = extensions;
  return kind;
}
constexpr ContentKind SoundKind(std::string_view name) {
  ContentKind kind;
  kind.Name = name;
  kind.Sound = true;
  return kind;
}
// A container that may hold sound, pictures or both: a melody or a video.
constexpr ContentKind MediaKind(std::string_view name) {
  ContentKind kind = SoundKind(name);
  kind.Video = true;
  return kind;
}
constexpr ContentKind OtherKind(std::string_view name) {
  return PictureKind(name);
}

struct KindRow {
  ContentKind Kind;
  bool (*Matches)(std::string_view head);
};

using H = std::string_view;

// First match wins: the RIFF and ISO forms before anything looser, text last.
constexpr KindRow kKinds[] = {
    {PictureKind("a JPEG picture", "jpg|jpeg"), [](H h) { return At(h, 0, "\xFF\xD8\xFF"); }},
    {PictureKind("a PNG picture", "png"), [](H h) { return At(h, 0, "\x89PNG\r\n\x1A\n"); }},
    {PictureKind("a GIF picture", "gif"),
     [](H h) { return At(h, 0, "GIF87a") || At(h, 0, "GIF89a"); }},
    {PictureKind("a WebP picture", "webp"), [](H h) { return Riff(h, "WEBP"); }},
    {PictureKind("a BMP picture", "bmp"), [](H h) { return At(h, 0, "BM") && h.size() >= 26; }},
    {PictureKind("an icon", "ico"), [](H h) { return At(h, 0, std::string_view("\0\0\1\0", 4)); }},
    {PictureKind("a TIFF picture"),
     [](H h) {
       return At(h, 0, std::string_view("II*\0", 4)) || At(h, 0, std::string_view("MM\0*", 4));
     }},
    {PictureKind("a HEIF or AVIF picture"), [](H h) { return IsoMedia(h, true); }},
    {SoundKind("a WAV sound"), [](H h) { return Riff(h, "WAVE"); }},
    {SoundKind("a MIDI melody"), [](H h) { return At(h, 0, "MThd") || Riff(h, "RMID"); }},
    {SoundKind("an AIFF sound"), [](H h) { return At(h, 0, "FORM") && At(h, 8, "AIF"); }},
    {SoundKind("a FLAC sound"), [](H h) { return At(h, 0, "fLaC"); }},
    {SoundKind("an MP3 sound"), [](H h) { return At(h, 0, "ID3") || MpegAudioFrame(h); }},
    {MediaKind("an Ogg stream"), [](H h) { return At(h, 0, "OggS"); }},
    {MediaKind("an AVI video"), [](H h) { return Riff(h, "AVI "); }},
    {MediaKind("an MPEG video"),
     [](H h) {
       return At(h, 0, std::string_view("\0\0\1\xBA", 4)) ||
              At(h, 0, std::string_view("\0\0\1\xB3", 4));
     }},
    {MediaKind("an MP4 or QuickTime file"), [](H h) { return IsoMedia(h, false); }},
    {MediaKind("a Matroska or WebM video"), [](H h) { return At(h, 0, "\x1A\x45\xDF\xA3"); }},
    {MediaKind("a Windows Media file"),
     [](H h) { return At(h, 0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11"); }},
    {OtherKind("a PDF document"), [](H h) { return At(h, 0, "%PDF"); }},
    {OtherKind("a ZIP archive"), [](H h) { return At(h, 0, "PK\x03\x04"); }},
    {OtherKind("a gzip archive"), [](H h) { return At(h, 0, "\x1F\x8B"); }},
    {OtherKind("a program"),
     [](H h) {
       return At(h, 0,
                 "\x7F"
                 "ELF");
     }},
    {OtherKind("text"), LooksLikeText},
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// True when `extension` (without its dot) is one of the "|"-separated `extensions`.
bool OneOf(std::string_view extensions, const std::string& extension) {
  while (!extensions.empty()) {
    const auto bar = extensions.find('|');
    if (extensions.substr(0, bar) == extension) return true;
    extensions = bar == std::string_view::npos ? std::string_view{} : extensions.substr(bar + 1);
  }
  return false;
}

std::string FirstOf(std::string_view extensions) {
  return std::string(extensions.substr(0, extensions.find('|')));
}

}  // namespace

ContentKind SniffContent(const std::string& path) {
  const File file = File::OpenRead(path);
  std::string head(static_cast<std::size_t>(std::min<std::int64_t>(file.Size(), HeadSize)), '\0');
  file.ReadExactAt(0, head.data(), head.size());
  for (const KindRow& row : kKinds)
    if (row.Matches(head)) return row.Kind;
  return OtherKind("data of an unknown kind");
}

std::string PayloadProblem(const std::string& path, PayloadRole role, bool& refuse) {
  refuse = true;
  const ContentKind kind = SniffContent(path);
  const std::string is = path + " is " + std::string(kind.Name);
  switch (role) {
    case PayloadRole::Melody:
      return kind.Sound ? "" : is + ", not a melody the saver can play";
    case PayloadRole::Video:
      return kind.Video ? "" : is + ", not a video the saver can play";
    case PayloadRole::Picture:
    case PayloadRole::Background:
      break;
  }
  if (kind.PictureExtensions.empty())
    return is + ", not a picture the saver can show (JPEG, PNG, WebP, GIF, BMP or ICO)";
  std::string extension = Lower(std::filesystem::path(path).extension().string());
  if (!extension.empty()) extension.erase(0, 1);  // the dot
  if (!OneOf(kind.PictureExtensions, extension))
    return is + " named \"." + extension +
           "\"; the saver picks the decoder by the name (rename it to ." +
           FirstOf(kind.PictureExtensions) + ")";
  try {
    const Picture picture = LoadPicture(path);
    refuse = false;
    if (picture.Warnings > 0) return path + " is damaged; the saver shows its missing part grey";
    return {};
  } catch (const PictureError& e) {
    // The right kind under the right name, but the decoder turns it down: a picture the show
    // skips, or a background without which it cannot start.
    refuse = role == PayloadRole::Background;
    return std::string(e.what()) +
           (refuse ? "; the show cannot start without its background" : "; the show will skip it");
  }
}
