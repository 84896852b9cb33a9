// Listing the show a program file carries, through the program's own reader: for people, or
// every stored field as it is (--raw).
#include <QString>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <utility>

#include "base/text_encoding.h"
#include "os/file.h"
#include "pack/pack_actions.h"
#include "pack/pack_effects.h"
#include "pack/pack_text.h"
#include "showdata/show_reader.h"

namespace {

// One label per ShowTexts item, in the order RawListing walks package.Texts.Items.
constexpr const char* TextNames[ShowTexts::Count] = {
    "ShowTitle", "AboutText", "WebsiteLink", "Reserved4",   "Reserved5", "Reserved6",
    "Reserved7", "Reserved8", "Reserved9",   "HelpKeyLink", "ExitLink",  "Effect"};

void Line(std::string& out, const char* name, std::int64_t value) {
  out += name;
  out += ": " + std::to_string(value) + "\n";
}

// Colours are stored as 0x00BBGGRR, so the low byte is red. For example, stored 0x005F3A1E prints
// as "0x005F3A1E (RRGGBB 1E3A5F)".
void ColourLine(std::string& out, const char* name, std::int32_t stored) {
  const auto c = static_cast<std::uint32_t>(stored);
  char text[64];
  std::snprintf(text, sizeof text,
                "%s: 0x%08" PRIX32 " (RRGGBB %02" PRIX32 "%02" PRIX32 "%02" PRIX32 ")\n", name, c,
                c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  out += text;
}

// Rows are numbered from 0 here, as stored. EntryRows numbers them from 1.
void Table(std::string& out, const char* name, const std::vector<PackageEntry>& entries) {
  out += name;
  out += ":\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PackageEntry& e = entries[i];
    out += "  " + std::to_string(i) + " offset " + std::to_string(e.Offset) + " size " +
           std::to_string(e.Size) + " extension " + QuoteBytes(ExtensionText(e.Extension)) + "\n";
  }
}

// The words a person reads for a stored choice; the number itself when it has none.
std::string Named(std::int32_t value, std::initializer_list<const char*> names) {
  // Any index outside the list, negative or too large, falls back to the number itself. For
  // example, DisplayOrder 3 against three names gives "unknown (3)".
  if (value >= 0 && static_cast<std::size_t>(value) < names.size()) return names.begin()[value];
  return "unknown (" + std::to_string(value) + ")";
}

std::string YesNo(std::int32_t value) {
  return value != 0 ? "yes" : "no";
}

// Same byte order as ColourLine, without the raw value: stored 0x005F3A1E gives "1E3A5F". The
// buffer holds the six hex digits and the terminating NUL.
std::string Rgb(std::int32_t stored) {
  const auto c = static_cast<std::uint32_t>(stored);
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(c & 0xFF),
                static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
  return text;
}

// A show text as the terminal shows it: UTF-8, each line break as one.
std::string Readable(std::string_view windows1252) {
  // FromWindows1252 yields a QString, so the CRLF pairs are replaced before the text is turned
  // back into std::string.
  return FromWindows1252(windows1252)
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .toStdString();
}

void Setting(std::string& out, const char* name, const std::string& value) {
  char padded[24];
  // The name and its colon are left-aligned in 15 columns, so every value starts in the same
  // column. "Desktop start:" (14 characters) is the longest name passed in.
  std::snprintf(padded, sizeof padded, "%-15s", (std::string(name) + ":").c_str());
  out += padded + value + "\n";
}

// "    1  picture         12345  \".jpg\"": one row per entry, numbered from 1.
void EntryRows(std::string& out, const std::vector<PackageEntry>& entries, bool melodies) {
  // Each call counts from 1, so the pictures and the melodies are numbered separately. Melody rows
  // are always "melody"; an image row is "video" or "picture" by its extension.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PackageEntry& e = entries[i];
    const std::string extension = ExtensionText(e.Extension);
    const char* kind = melodies ? "melody" : IsVideoExtension(extension) ? "video" : "picture";
    char row[96];
    std::snprintf(row, sizeof row, "%5zu  %-8s %12" PRId64 "  ", i + 1, kind,
                  static_cast<std::int64_t>(e.Size));
    out += row + QuoteBytes(extension) + "\n";
  }
}

// The title line is always written. The other texts get a line only when they are non-empty.
std::string PeopleListing(const ShowPackage& package) {
  const PackageTrailer& t = package.Trailer;
  const ShowTexts& texts = package.Texts;
  std::string out;
  Setting(out, "Title", Readable(texts.ShowTitle()));
  const std::pair<const char*, std::string_view> optional[] = {{"About", texts.AboutText()},
                                                               {"Website", texts.WebsiteLink()},
                                                               {"Help link", texts.HelpKeyLink()},
                                                               {"Exit link", texts.ExitLink()}};
  for (const auto& [name, text] : optional)
    if (!text.empty()) Setting(out, name, Readable(text));
  Setting(out, "Seconds", std::to_string(t.Seconds));
  Setting(out, "Order", Named(t.DisplayOrder, {"sequential", "random", "mixed"}));
  Setting(out, "Fit", Named(t.Stretch, {"no resize", "stretch to fit", "resize to fit"}));
  Setting(out, "Speed", std::to_string(t.EffectSpeed));
  // The search resumes two places after each comma, which skips the space just inserted. For
  // example, "1-22,69,101" becomes "1-22, 69, 101".
  std::string effects = FormatEffectList(texts.Effect());
  for (std::size_t at = effects.find(','); at != std::string::npos; at = effects.find(',', at + 2))
    effects.replace(at, 1, ", ");
  Setting(out, "Effects", effects);
  Setting(out, "Desktop start", YesNo(t.DesktopStart));
  // A non-zero BackgroundSize means a tiled picture. Otherwise the gradient's style and its two
  // colours are described.
  Setting(out, "Background",
          t.BackgroundSize != 0 ? "a picture (" + QuoteBytes(ExtensionText(t.BackgroundExt)) +
                                      ", " + std::to_string(t.BackgroundSize) + " bytes), tiled"
                                : "gradient " + std::to_string(t.GradientStyle) + " from " +
                                      Rgb(t.BackColor1) + " to " + Rgb(t.BackColor2));
  Setting(out, "Melodies",
          std::string(t.Mute != 0 ? "muted" : "played") + ", " +
              (t.ShuffleMelody != 0 ? "shuffled" : "in order") + ", " +
              (t.Loop != 0 ? "repeated" : "once"));
  out += "\n    #  kind            bytes  extension\n";
  EntryRows(out, package.Images, false);
  EntryRows(out, package.Melodies, true);
  // Printed only when the show has neither images nor melodies.
  if (package.Images.empty() && package.Melodies.empty()) out += "  (no entries)\n";
  return out;
}

// Prints each trailer field as its bare number, then every text quoted byte for byte, then the two
// entry tables.
std::string RawListing(const ShowPackage& package) {
  const PackageTrailer& t = package.Trailer;
  std::string out;
  Line(out, "PackageSize", t.PackageSize);
  // The size the reader computes with, also where the 32-bit slot cannot hold it.
  Line(out, "FileSizeSlot", package.FileSize);
  Line(out, "PackageStart", PackageStart(package));
  Line(out, "ImageCount", t.ImageCount);
  Line(out, "MelodyCount", t.MelodyCount);
  Line(out, "Seconds", t.Seconds);
  Line(out, "DisplayOrder", t.DisplayOrder);
  Line(out, "ImagesSize", t.ImagesSize);
  Line(out, "BackgroundSize", t.BackgroundSize);
  Line(out, "PreviewSize", t.PreviewSize);
  Line(out, "MusicSize", t.MusicSize);
  Line(out, "TextsSize", t.TextsSize);
  ColourLine(out, "BackColor1", t.BackColor1);
  ColourLine(out, "BackColor2", t.BackColor2);
  Line(out, "GradientStyle", t.GradientStyle);
  Line(out, "Stretch", t.Stretch);
  Line(out, "Loop", t.Loop);
  Line(out, "Mute", t.Mute);
  Line(out, "ShuffleMelody", t.ShuffleMelody);
  Line(out, "DesktopStart", t.DesktopStart);
  Line(out, "EffectSpeed", t.EffectSpeed);
  out += "BackgroundExt: " + QuoteBytes(ExtensionText(t.BackgroundExt)) + "\n";
  // The Effect text is included here as raw bytes; the line after it adds the decoded effect set.
  for (int i = 0; i < ShowTexts::Count; ++i)
    out += std::string(TextNames[i]) + ": " + QuoteBytes(package.Texts.Items[i]) + "\n";
  out += "Effects: " + FormatEffectList(package.Texts.Effect()) + "\n";
  Table(out, "images", package.Images);
  Table(out, "melodies", package.Melodies);
  return out;
}

}  // namespace

// Unlike RunHostDescriptor, this reads with settingsOnly false, so the entry tables that both
// listings print are filled in.
int RunList(const std::string& path, bool raw) {
  ShowPackage package;
  try {
    const File file = File::OpenRead(path);
    ReadPackage(file, /*settingsOnly=*/false, package, {});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slidesaver-pack: %s: %s\n", path.c_str(), e.what());
    return 1;
  }
  const std::string out = raw ? RawListing(package) : PeopleListing(package);
  // A short write and a failed flush (for example, a closed pipe or a full disk) are both reported
  // as failure.
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "slidesaver-pack: cannot write the listing\n");
    return 1;
  }
  return 0;
}
