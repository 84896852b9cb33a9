// slidesaver-pack writing shows: every option into the package, the defaults, the preview,
// the effect lists, and the inputs it refuses without leaving anything behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <sstream>

#include "pack/command_runner.h"
#include "pack/sample_files.h"
#include "showdata/extract_entry.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string AllEffects() {
  std::string all;
  for (int e = 1; e <= 102; ++e) all += static_cast<char>(e);
  return all;
}

std::string BmpOf(const QImage& image) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return buffer.data().toStdString();
}

std::string SolidBmp(QColor colour) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(colour);
  return BmpOf(image);
}

// A tenth of a second of silence as a WAV file.
std::string SilentWav() {
  const std::uint32_t samples = 4410, data = samples * 2;
  std::string wav = "RIFF";
  auto put = [&wav](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(36 + data, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(44100, 4);
  put(88200, 4);
  put(2, 2);
  put(16, 2);
  wav += "data";
  put(data, 4);
  wav.append(data, '\0');
  return wav;
}

class PackTest : public PackFolderTest {
 protected:
  // The bytes an entry of `show` stored, copied out the way the saver copies them.
  std::string Extracted(std::int64_t offset, std::int64_t size) {
    ExtractEntry(Out(), dir.File("extracted"), offset, size);
    return ReadWholeFile(dir.File("extracted"));
  }
};

TEST_F(PackTest, EveryOptionReachesThePackageAndEveryEntryComesBackWhole) {
  const std::string base = Write("base", PatternBytes(3000, 1));
  const std::vector<std::pair<std::string, std::string>> pictures = {
      {Write("a.jpg", SolidPicture(QColor(200, 10, 10), "JPG")), ".jpg"},
      {Write("b.GIF", TinyGif(3)), ".GIF"},
      {Write("c.mpeg", MpegBytes(700, 4)), ".mpeg"}};
  const std::string background = Write("bg.bmp", SolidPicture(QColor(5, 5, 5), "BMP"));
  const std::string melody1 = Write("m1.wav", WavBytes(400, 6));
  const std::string melody2 = Write("m2.mid", MidiBytes(200, 7));
  const std::string preview = Write("p.bmp", "BM" + PatternBytes(100, 8));

  const CommandResult r = Pack({"-o",
                                Out(),
                                "--base",
                                base,
                                "--title",
                                "Caf\u00e9 \u20ac",
                                "--about",
                                "About\nthis show",
                                "--website",
                                "https://example.org/",
                                "--help-link",
                                "https://example.org/help",
                                "--exit-link",
                                "mailto:someone@example.org",
                                "--seconds",
                                "7",
                                "--order",
                                "mixed",
                                "--resize",
                                "stretch",
                                "--speed",
                                "3",
                                "--effects",
                                "9,1-3,102,2",
                                "--no-loop",
                                "--mute",
                                "--shuffle",
                                "--desktop-start",
                                "--background",
                                background,
                                "--colors=FF8000,0000FF",
                                "--gradient",
                                "4",
                                "--melody",
                                melody1,
                                "--melody",
                                melody2,
                                "--preview",
                                preview,
                                pictures[0].first,
                                pictures[1].first,
                                pictures[2].first});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The melodies and the video are made-up bytes: each is named in a warning, and packed.
  EXPECT_EQ(MediaWarnings(r.Err), (std::vector<std::string>{melody1, melody2, pictures[2].first}));

  const std::string written = ReadWholeFile(Out());
  const ShowPackage show = ReadShow(Out());
  const PackageTrailer& t = show.Trailer;
  EXPECT_EQ(written.substr(0, 3000), PatternBytes(3000, 1));
  EXPECT_EQ(written.size(), 3000u + static_cast<std::size_t>(t.PackageSize));
  EXPECT_EQ(std::filesystem::status(Out()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0755));

  EXPECT_EQ(show.Texts.ShowTitle(), "Caf\xE9 \x80");
  EXPECT_EQ(show.Texts.AboutText(), "About\nthis show");
  EXPECT_EQ(show.Texts.WebsiteLink(), "https://example.org/");
  EXPECT_EQ(show.Texts.HelpKeyLink(), "https://example.org/help");
  EXPECT_EQ(show.Texts.ExitLink(), "mailto:someone@example.org");
  for (int reserved = 3; reserved <= 8; ++reserved) EXPECT_EQ(show.Texts.Items[reserved], "");
  EXPECT_EQ(show.Texts.Effect(), std::string("\x01\x02\x03\x09\x66"));

  EXPECT_EQ(t.Seconds, 7);
  EXPECT_EQ(t.DisplayOrder, 2);
  EXPECT_EQ(t.Stretch, 1);
  EXPECT_EQ(t.EffectSpeed, 3);
  EXPECT_EQ(t.Loop, 0);
  EXPECT_EQ(t.Mute, 1);
  EXPECT_EQ(t.ShuffleMelody, 1);
  EXPECT_EQ(t.DesktopStart, 1);
  EXPECT_EQ(t.BackColor1, 0x000080FF);  // red in the lowest byte
  EXPECT_EQ(t.BackColor2, 0x00FF0000);
  EXPECT_EQ(t.GradientStyle, 4);
  EXPECT_EQ(ExtensionText(t.BackgroundExt), ".bmp");

  EXPECT_EQ(t.PreviewSize, 102);
  EXPECT_EQ(Extracted(PreviewFileOffset(show), t.PreviewSize), ReadWholeFile(preview));
  ASSERT_EQ(show.Images.size(), 3u);
  std::int64_t expectedOffset = t.PreviewSize + 3 * 16;  // behind the preview and the table
  for (std::size_t i = 0; i < 3; ++i) {
    const PackageEntry& e = show.Images[i];
    EXPECT_EQ(e.Offset, expectedOffset);
    EXPECT_EQ(ExtensionText(e.Extension), pictures[i].second);
    EXPECT_EQ(Extracted(ImageFileOffset(show, e), e.Size), ReadWholeFile(pictures[i].first));
    expectedOffset += e.Size;
  }
  EXPECT_EQ(Extracted(BackgroundFileOffset(show), t.BackgroundSize), ReadWholeFile(background));
  ASSERT_EQ(show.Melodies.size(), 2u);
  EXPECT_EQ(show.Melodies[0].Offset, 2 * 16);  // counted from the melody table
  EXPECT_EQ(ExtensionText(show.Melodies[1].Extension), ".mid");
  EXPECT_EQ(Extracted(MelodyFileOffset(show, show.Melodies[0]), show.Melodies[0].Size),
            ReadWholeFile(melody1));
  EXPECT_EQ(Extracted(MelodyFileOffset(show, show.Melodies[1]), show.Melodies[1].Size),
            ReadWholeFile(melody2));
}

TEST_F(PackTest, AbsentOptionsTakeTheDefaultsAndTheSaverBesideTheCommand) {
  const std::string picture = Write("red.bmp", SolidBmp(QColor(255, 0, 0)));
  const CommandResult r = Pack({"-o", Out(), picture});
  ASSERT_EQ(r.Status, 0) << r.Err;

  const std::string saver = ReadWholeFile(SaverProgram);
  EXPECT_EQ(ReadWholeFile(Out()).substr(0, saver.size()), saver);
  const ShowPackage show = ReadShow(Out());
  const PackageTrailer& t = show.Trailer;
  EXPECT_EQ(PackageStart(show), static_cast<std::int64_t>(saver.size()));
  EXPECT_EQ(show.Texts.ShowTitle(), "Slideshow");
  for (int i = 1; i < 11; ++i) EXPECT_EQ(show.Texts.Items[i], "") << "text " << i + 1;
  EXPECT_EQ(show.Texts.Effect(), AllEffects());
  EXPECT_EQ(t.Seconds, 10);
  EXPECT_EQ(t.DisplayOrder, 0);
  EXPECT_EQ(t.Stretch, 2);
  EXPECT_EQ(t.EffectSpeed, 5);
  EXPECT_EQ(t.Loop, 1);
  EXPECT_EQ(t.Mute, 0);
  EXPECT_EQ(t.ShuffleMelody, 0);
  EXPECT_EQ(t.DesktopStart, 0);
  EXPECT_EQ(t.BackColor1, 0x00000000);
  EXPECT_EQ(t.BackColor2, 0x005F3A1E);
  EXPECT_EQ(t.GradientStyle, 1);
  EXPECT_EQ(t.BackgroundSize, 0);
  EXPECT_EQ(ExtensionText(t.BackgroundExt), "");
  EXPECT_EQ(t.MelodyCount, 0);
  EXPECT_EQ(t.MusicSize, 0);

  // The preview: the picture scaled to 152 x 112, stored as a 24-bit BMP.
  const std::string preview = Extracted(PreviewFileOffset(show), t.PreviewSize);
  ASSERT_GE(preview.size(), 30u);
  EXPECT_EQ(preview.substr(0, 2), "BM");
  EXPECT_EQ(preview[28], 24);
  const QImage decoded = QImage::fromData(QByteArray(preview.data(), preview.size()), "BMP");
  EXPECT_EQ(decoded.size(), QSize(152, 112));
  EXPECT_EQ(decoded.pixel(76, 56), qRgb(255, 0, 0));
  EXPECT_EQ(decoded.pixel(151, 111), qRgb(255, 0, 0));
}

TEST_F(PackTest, PreviewComesFromTheFirstReadablePictureElseTheFirstColour) {
  const std::string broken = Write("broken.bmp", "BM" + PatternBytes(50, 9));
  const std::string video = Write("clip.avi", AviBytes(50, 10));
  const std::string blue = Write("blue.bmp", SolidBmp(QColor(0, 0, 255)));
  auto previewPixel = [this] {
    const ShowPackage show = ReadShow(Out());
    const std::string bmp = Extracted(PreviewFileOffset(show), show.Trailer.PreviewSize);
    return QImage::fromData(QByteArray(bmp.data(), bmp.size()), "BMP").pixel(10, 10);
  };

  CommandResult r = Pack({"-o", Out(), "--colors", "102030,FFFFFF", broken, video, blue});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // A bitmap the saver's decoder turns down is packed, and skipped by the show; the video that
  // nothing here can play is packed with a warning too.
  EXPECT_THAT(r.Err, StartsWith("slidesaver-pack: warning: Cannot load the picture \"" + broken));
  EXPECT_THAT(r.Err, HasSubstr("the show will skip it\n"));
  const std::vector<std::string> warnings = MediaWarnings(r.Err);
  ASSERT_EQ(warnings.size(), 2u) << r.Err;
  EXPECT_EQ(warnings[1], video);
  EXPECT_EQ(previewPixel(), qRgb(0, 0, 255));

  r = Pack({"-o", Out(), "--colors", "102030,FFFFFF", broken, video});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_THAT(r.Err, HasSubstr("warning: no picture could be read for the preview"));
  EXPECT_EQ(previewPixel(), qRgb(0x10, 0x20, 0x30));

  // No pictures at all: a show of the desktop, allowed with a warning.
  r = Pack({"-o", Out()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_THAT(r.Err, HasSubstr("warning: the show has no pictures or videos"));
  EXPECT_EQ(ReadShow(Out()).Trailer.ImageCount, 0);
}

TEST_F(PackTest, AnAddressTheSaverWouldNotOpenIsPackedWithAWarning) {
  const std::string blue = Write("blue.bmp", SolidBmp(QColor(0, 0, 255)));
  CommandResult r = Pack({"-o", Out(), "--website", "www.example.org", "--help-link",
                          "example.org/help", "--exit-link", "mailto:someone@example.org", blue});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "") << "host names open as web addresses";

  r = Pack(
      {"-o", Out(), "--website", "file:///etc/passwd", "--exit-link", "javascript:alert(1)", blue});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_THAT(r.Err, HasSubstr("warning: --website \"file:///etc/passwd\" will not open"));
  EXPECT_THAT(r.Err, HasSubstr("warning: --exit-link \"javascript:alert(1)\" will not open"));
  EXPECT_THAT(r.Err, Not(HasSubstr("--help-link")));
  EXPECT_EQ(ReadShow(Out()).Texts.ExitLink(), "javascript:alert(1)") << "kept as given";
}

TEST_F(PackTest, EffectListsBecomeAscendingSetsWithoutRepetition) {
  const std::string picture = Write("p.jpg", SolidPicture(Qt::red, "JPG"));
  const struct {
    std::string list;
    std::string set;
  } accepted[] = {
      {"all", AllEffects()},
      {"ALL", AllEffects()},
      {"none", ""},
      {"1-22,69,101",
       [] {
         std::string s;
         for (int e = 1; e <= 22; ++e) s += static_cast<char>(e);
         return s + "\x45\x65";
       }()},
      {"5,3,5,1-3,2-2", "\x01\x02\x03\x05"},
      {" 7 , 9-10 ", "\x07\x09\x0A"},
      {"102,1", "\x01\x66"},
  };
  for (const auto& c : accepted) {
    const CommandResult r = Pack({"-o", Out(), "--effects", c.list, picture});
    ASSERT_EQ(r.Status, 0) << c.list << ": " << r.Err;
    EXPECT_EQ(ReadShow(Out()).Texts.Effect(), c.set) << c.list;
  }

  std::filesystem::remove(Out());
  for (const std::string list :
       {"0", "103", "1-103", "0-5", "5-3", "", "1,,2", "3,", "x", "1-", "-5", "1-2-3", "all,5"}) {
    const CommandResult r = Pack({"-o", Out(), "--effects", list, picture});
    EXPECT_EQ(r.Status, 1) << list;
    EXPECT_THAT(r.Err, StartsWith("slidesaver-pack: --effects \"" + list + "\": ")) << list;
    EXPECT_FALSE(std::filesystem::exists(Out())) << list;
  }
}

TEST_F(PackTest, RefusedInputLeavesNoOutputAndAnExistingOneUntouched) {
  const std::string picture = Write("p.jpg", SolidPicture(Qt::red, "JPG"));
  Write("empty.jpg", "");
  Write("noextension", PatternBytes(10, 2));
  Write("long.tiff2", PatternBytes(10, 3));
  Write("notbmp.bmp", PatternBytes(10, 4));
  std::filesystem::create_directory(dir.File("folder.jpg"));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{dir.File("long.tiff2")}, "extension \".tiff2\" is longer than the 5 bytes"},
      {{dir.File("noextension")}, "has no extension"},
      {{dir.File("missing.jpg")}, "missing.jpg: no such file"},
      {{dir.File("folder.jpg")}, "is not a regular file"},
      {{dir.File("empty.jpg")}, "empty.jpg is empty"},
      {{"--melody", dir.File("missing.wav"), picture}, "missing.wav: no such file"},
      {{"--background", dir.File("long.tiff2"), picture}, "longer than the 5 bytes"},
      {{"--preview", dir.File("notbmp.bmp"), picture}, "is not a BMP file"},
      {{"--seconds", "0", picture}, "--seconds: 0 is outside 1 to 60"},
      {{"--seconds", "61", picture}, "--seconds: 61 is outside 1 to 60"},
      {{"--seconds", "ten", picture}, "--seconds: \"ten\" is not a whole number"},
      {{"--speed", "11", picture}, "--speed: 11 is outside 1 to 10"},
      {{"--gradient", "9", picture}, "--gradient: 9 is outside 1 to 8"},
      {{"--order", "backwards", picture}, "--order: \"backwards\" is not one of"},
      {{"--resize", "zoom", picture}, "--resize: \"zoom\" is not one of"},
      {{"--colors", "12345G,000000", picture}, "--colors: \"12345G\" is not a colour"},
      {{"--colors", "FF0000", picture}, "is not two colours"},
      {{"--title", "\u65e5\u672c", picture}, "has no place in Windows-1252"},
      {{"--about", "\xff\xfe", picture}, "--about: the text is not valid UTF-8"},
      {{"--about", std::string(65536, 'a'), picture}, "at most 65,535"},
      {{"--base", dir.File("nobase"), picture}, "nobase does not exist"},
  };
  const std::vector<std::string> before = FolderNames(dir.Path());
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-o", Out()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult r = Pack(args);
    EXPECT_EQ(r.Status, 1) << c.message;
    EXPECT_THAT(r.Err, StartsWith("slidesaver-pack: ")) << c.message;
    EXPECT_THAT(r.Err, HasSubstr(c.message));
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_EQ(FolderNames(dir.Path()), before) << c.message;  // no output, no temporary file
  }

  Write("out", "an older show");
  EXPECT_EQ(Pack({"-o", Out(), "--seconds", "0", picture}).Status, 1);
  EXPECT_EQ(ReadWholeFile(Out()), "an older show");
}

TEST_F(PackTest, MalformedCommandLinesAreUsageErrors) {
  const std::string picture = Write("p.jpg", PatternBytes(10, 1));
  const std::vector<std::string> cases[] = {
      {},
      {"--bogus", "-o", Out(), picture},
      {picture},
      {"-o", Out(), "--seconds"},
      {"-o", Out(), "--mute=1", picture},
      {"--list", picture, "-o", Out()},
      {"--list", picture, "--title", "x"},
      {"--adopt", picture},
      {"--adopt", picture, "-o", Out(), "--seconds", "5"},
      {"--list", picture, "--adopt", picture, "-o", Out()},
  };
  for (const auto& args : cases) {
    const CommandResult r = Pack(args);
    EXPECT_EQ(r.Status, 2) << ::testing::PrintToString(args);
    EXPECT_THAT(r.Err, HasSubstr("usage: slidesaver-pack -o OUT")) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(Out()));
  }
  const CommandResult help = Pack({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_THAT(help.Out, HasSubstr("usage: slidesaver-pack -o OUT"));
  EXPECT_EQ(help.Err, "");
}

// The usage and the parser are made from one table of options: every name the usage lists is
// read, taking a value exactly when the usage shows one.
TEST_F(PackTest, EveryOptionTheUsageListsIsReadAsListed) {
  const CommandResult help = Pack({"--help"});
  ASSERT_EQ(help.Status, 0);
  std::vector<std::string> names;
  std::istringstream lines(help.Out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  -")) continue;
    // "  -o, --output OUT      the program file ...": names, then the value's name if any.
    const std::string left = line.substr(2, line.find("  ", 2) - 2);
    const auto lastComma = left.rfind(", ");
    const auto space = left.find(' ', lastComma == std::string::npos ? 0 : lastComma + 2);
    const bool takesValue = space != std::string::npos;
    std::istringstream split(left.substr(0, space));
    for (std::string name; std::getline(split >> std::ws, name, ',');) {
      names.push_back(name);
      const CommandResult r = takesValue ? Pack({name}) : Pack({name, "--bogus"});
      EXPECT_EQ(r.Status, 2) << line;
      EXPECT_THAT(r.Err, StartsWith(takesValue ? "slidesaver-pack: " + name + " needs a value\n"
                                               : "slidesaver-pack: unknown option --bogus\n"))
          << line;
    }
  }
  // Both names of the lines that list two.
  for (const std::string name : {"-o", "--output", "--loop", "--no-loop"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // The short name that the usage leaves out.
  EXPECT_EQ(Pack({"-h"}).Out, help.Out);
}

TEST_F(PackTest, ABaseCarryingAShowIsStrippedSoShowsNeverStack) {
  const std::string base = Write("base", PatternBytes(2000, 1));
  const std::string a = Write("a.jpg", SolidPicture(Qt::green, "JPG"));
  const std::string b = Write("b.gif", TinyGif(200));
  ASSERT_EQ(Pack({"-o", dir.File("first"), "--base", base, a}).Status, 0);
  ASSERT_EQ(Pack({"-o", dir.File("plain"), "--base", base, "--title", "B", b}).Status, 0);

  const CommandResult r = Pack({"-o", Out(), "--base", dir.File("first"), "--title", "B", b});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadWholeFile(Out()), ReadWholeFile(dir.File("plain")));

  // Packing again over its own base, in place, gives the same file.
  ASSERT_EQ(Pack({"-o", Out(), "--base", Out(), "--title", "B", b}).Status, 0);
  EXPECT_EQ(ReadWholeFile(Out()), ReadWholeFile(dir.File("plain")));
}

TEST_F(PackTest, MediaNothingInstalledCanPlayIsPackedWithAWarning) {
  const std::string good = Write("good.wav", SilentWav());
  const std::string noise =
      Write("noise.mp3", "ID3" + PatternBytes(2000, 11));  // an MP3 by its head alone
  const std::string picture = Write("red.bmp", SolidBmp(QColor(255, 0, 0)));
  const CommandResult r = Pack({"-o", Out(), "--melody", good, "--melody", noise, picture});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(MediaWarnings(r.Err), std::vector<std::string>{noise});
  EXPECT_EQ(ReadShow(Out()).Trailer.MelodyCount, 2);
}

}  // namespace
