// Listing the show a program file carries, through the program's own reader.
#include <cinttypes>
#include <cstdio>
#include <exception>

#include "pack/pack_actions.h"
#include "pack/pack_effects.h"
#include "pack/pack_text.h"
#include "os/file.h"
#include "showdata/show_reader.h"

namespace {

constexpr const char* TextNames[ShowTexts::Count] = {
    "ShowTitle", "AboutText", "WebsiteLink", "Reserved4",   "Reserved5", "Reserved6",
    "Reserved7", "Reserved8", "Reserved9",   "HelpKeyLink", "ExitLink",  "Effect"};

void Line(std::string& out, const char* name, std::int64_t value) {
  out += name;
  out += ": " + std::to_string(value) + "\n";
}

void ColourLine(std::string& out, const char* name, std::int32_t stored) {
  const auto c = static_cast<std::uint32_t>(stored);
  char text[64];
  std::snprintf(text, sizeof text,
                "%s: 0x%08" PRIX32 " (RRGGBB %02" PRIX32 "%02" PRIX32 "%02" PRIX32 ")\n", name, c,
                c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  out += text;
}

void Table(std::string& out, const char* name, const std::vector<PackageEntry>& entries) {
  out += name;
  out += ":\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PackageEntry& e = entries[i];
    out += "  " + std::to_string(i) + " offset " + std::to_string(e.Offset) + " size " +
           std::to_string(e.Size) + " extension " + QuoteBytes(ExtensionText(e.Extension)) + "\n";
  }
}

}  // namespace

int RunList(const std::string& path) {
  ShowPackage package;
  try {
    const File file = File::OpenRead(path);
    ReadPackage(file, /*settingsOnly=*/false, package, {});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slidesaver-pack: %s: %s\n", path.c_str(), e.what());
    return 1;
  }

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
  for (int i = 0; i < ShowTexts::Count; ++i)
    out += std::string(TextNames[i]) + ": " + QuoteBytes(package.Texts.Items[i]) + "\n";
  out += "Effects: " + FormatEffectList(package.Texts.Effect()) + "\n";
  Table(out, "images", package.Images);
  Table(out, "melodies", package.Melodies);

  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "slidesaver-pack: cannot write the listing\n");
    return 1;
  }
  return 0;
}
