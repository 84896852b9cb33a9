// Writes the seed corpora of the fuzz targets into the folder named on the command line, one
// subfolder per target: small valid inputs made here, by the project's own writers and Qt's
// encoders, so the fuzzer starts past the first checks of each format.
#include <gif_lib.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/registry.h"
#include "pack/package_writer.h"

namespace fs = std::filesystem;

namespace {

// Output folder, set once in main before any seed or temporary file is written; every helper
// builds its paths from it.
fs::path root;

// Creates the target's subfolder on demand and writes the bytes as they are; an empty string gives
// an empty file, which is what Encode and Gif return when they fail.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(root / target);
  std::ofstream(root / target / name, std::ios::binary) << bytes;
}

// A 7×5 ARGB32 picture with a uniform fill, translucent (alpha 100) when alpha is set, and an
// opaque yellow 3×2 block at (1,1), so every seed holds two colours.
QImage Sample(bool alpha) {
  QImage image(7, 5, QImage::Format_ARGB32);
  image.fill(alpha ? qRgba(200, 30, 30, 100) : qRgb(20, 120, 220));
  QPainter painter(&image);
  painter.fillRect(1, 1, 3, 2, Qt::yellow);
  return image;
}

// Encodes through Qt's image writers into memory; a format this Qt build cannot write is reported
// and yields an empty seed rather than ending the run.
std::string Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) {
    std::fprintf(stderr, "make_seeds: Qt cannot write %s here\n", format);
    return {};
  }
  return bytes.toStdString();
}

// A 4×3 GIF89a through giflib: a two-colour global table, one image or two, optionally with a
// transparent index.
std::string Gif(bool transparent, bool twoFrames) {
  // giflib writes to a file here, so the GIF goes through a temporary file under root that is read
  // back and removed.
  const fs::path file = root / "written.gif";
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  if (gif == nullptr) return {};
  EGifSetGifVersion(gif, true);
  const GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colors);
  EGifPutScreenDesc(gif, 4, 3, 1, 0, map);
  // The screen descriptor keeps its own copy of the map, so the local one is freed at once.
  GifFreeMapObject(map);
  // The control extension is written before each image when transparent, so both frames of the
  // two-frame seed carry it.
  for (int frame = 0; frame < (twoFrames ? 2 : 1); ++frame) {
    if (transparent) {
      const GifByteType control[4] = {0x01, 10, 0, 1};
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    EGifPutImageDesc(gif, 0, 0, 4, 3, false, nullptr);
    for (int y = 0; y < 3; ++y) {
      // The third pixel alternates with row and frame, so the frames differ: row 0 is 0,1,0,1 in
      // frame 0 and 0,1,1,1 in frame 1.
      GifPixelType line[4] = {0, 1, GifPixelType((y + frame) % 2), 1};
      EGifPutLine(gif, line, 4);
    }
  }
  // Only after closing is the file complete enough to read back.
  EGifCloseFile(gif, &error);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(file);
  return bytes;
}

// Builds a show in memory: pictures alternate opaque and translucent samples (odd i gives alpha),
// and extras add a preview, a GIF background and two melodies whose payloads are only a few bytes
// under .wav and .mid names.
ShowSource Show(int pictures, bool extras) {
  ShowSource show;
  show.Texts.ShowTitle() = "Seed Show";
  show.Texts.AboutText() = "About";
  show.Texts.WebsiteLink() = "https://example.org/";
  show.Texts.Effect() = std::string("\x01\x05\x66", 3);
  show.Defaults.Seconds = 5;
  show.Defaults.EffectSpeed = 5;
  show.Defaults.BackColor1 = 0x00102030;
  for (int i = 0; i < pictures; ++i)
    show.Images.push_back(PackagePayload::FromBytes(Encode(Sample(i % 2 != 0), "BMP"), ".bmp"));
  if (extras) {
    show.Preview = PackagePayload::FromBytes(Encode(Sample(false), "BMP"), ".bmp");
    show.Background = PackagePayload::FromBytes(Gif(false, false), ".gif");
    show.Melodies.push_back(PackagePayload::FromBytes("RIFF....WAVE", ".wav"));
    show.Melodies.push_back(PackagePayload::FromBytes("MThd", ".mid"));
  }
  return show;
}

// Written through the project's own Registry so the seed has that class's real file layout; the
// file is removed first so nothing from an earlier run merges in, and the inner scope ends the
// Registry's life before the file is read back.
std::string RegistryFile(bool manyKeys) {
  const fs::path file = root / "registry-written.json";
  fs::remove(file);
  {
    Registry registry(file.string());
    auto key = registry.OpenKey("\\Software\\Lumivale\\My Show", true);
    key->WriteInteger("Seconds", 12);
    key->WriteString("Effect", std::string("\x01\x02\x03", 3));
    key->WriteString("Title", "\xe9t\xe9");
    key->Close();
    if (manyKeys) {
      // This key is opened without the leading backslash, so the seed holds both spellings of a
      // path.
      auto other = registry.OpenKey("Software\\Other\\Deep\\Key", true);
      other->WriteInteger("Loop", -1);
      other->Close();
    }
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(file);
  return bytes;
}

}  // namespace

// Exit status 2 on wrong usage; otherwise 0, even when some Qt encoders were missing and left
// empty seeds.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  // The application object lets Qt load its image format plugins, which Encode needs.
  QCoreApplication app(argc, argv);
  root = argv[1];
  fs::create_directories(root);

  // 64 fixed bytes placed in front of a package for the pack seeds, the same bytes pack_fuzz
  // writes as its base program.
  const std::string program = std::string(
                                  "\x7f"
                                  "ELF",
                                  4) +
                              std::string(60, '\x02');
  // Three package sizes: no pictures, one, and three with every extra. package_reader gets the
  // package alone because its fuzzer prepends its own program bytes, while pack gets it behind
  // program.
  for (const auto& [name, show] :
       {std::pair{"empty", Show(0, false)}, std::pair{"one", Show(1, false)},
        std::pair{"full", Show(3, true)}}) {
    const std::string package = BuildPackage(show);
    Seed("package_reader", name, package);
    Seed("pack", name, program + package);
  }

  Seed("registry", "one-key", RegistryFile(false));
  Seed("registry", "two-keys", RegistryFile(true));
  Seed("registry", "empty-object", "{}");

  // Covers several byte values, a single effect, and a repeated byte out of order, which the
  // effect-set fuzzer's round-trip check sorts and deduplicates.
  Seed("effect_set", "all-ranges", std::string("\x01\x02\x30\x65\x66", 5));
  Seed("effect_set", "one", "\x07");
  Seed("effect_set", "repeated", std::string("\x03\x03\x01", 3));

  // Each raster format gets an opaque and a translucent sample, named by the tag.
  for (const bool alpha : {false, true}) {
    const std::string tag = alpha ? "alpha" : "opaque";
    Seed("picture_jpg", tag, Encode(Sample(alpha), "JPEG"));
    Seed("picture_bmp", tag, Encode(Sample(alpha), "BMP"));
    Seed("picture_ico", tag, Encode(Sample(alpha), "ICO"));
    Seed("picture_png", tag, Encode(Sample(alpha), "PNG"));
    Seed("picture_webp", tag, Encode(Sample(alpha), "WEBP"));
    Seed("picture_gif", tag, Gif(alpha, false));
  }
  Seed("picture_gif", "two-frames", Gif(true, true));
  return 0;
}
