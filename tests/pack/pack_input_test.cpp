// slidesaver-pack and what it is given: content the saver cannot play where it is given is
// refused unless forced, an output that is one of the inputs is refused, effects by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "pack/command_runner.h"
#include "pack/sample_files.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using PackInputTest = PackFolderTest;

// A 4 x 4 picture of one colour, its bytes as Qt writes them, under an arbitrary name.
std::string Png() {
  return SolidPicture(Qt::red, "PNG", 4, 4);
}

// Each case is first refused with nothing written. It is then packed with --force, with the same
// message given as a warning and the bytes stored at their full size.
TEST_F(PackInputTest, ContentTheSaverCannotPlayIsRefusedNamingWhatItIsUnlessForced) {
  const std::string picture = Write("ok.bmp", SolidPicture(Qt::blue, "BMP"));
  const struct {
    std::string option;  // empty: a picture or video of the show
    std::string name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"", "notes.jpg", "a shopping list\n", "notes.jpg is text, not a picture the saver can show"},
      {"", "photo.jpg", Png(),
       "photo.jpg is a PNG picture named \".jpg\"; the saver picks the decoder by the name "
       "(rename it to .png)"},
      {"", "scan.tiff", std::string("II*\0", 4) + PatternBytes(40, 1),
       "scan.tiff is a TIFF picture, not a picture the saver can show"},
      {"", "phone.jpeg",
       std::string("\0\0\0\x18"
                   "ftypheic",
                   12) +
           PatternBytes(40, 2),
       "phone.jpeg is a HEIF or AVIF picture, not a picture"},
      {"", "clip.avi", "not a video at all\n", "clip.avi is text, not a video the saver can play"},
      {"", "clip.mpg", Png(), "clip.mpg is a PNG picture, not a video"},
      {"--melody", "tune.wav", Png(), "tune.wav is a PNG picture, not a melody the saver can play"},
      {"--melody", "tune.mid",
       std::string("\x7F"
                   "ELF",
                   4) +
           PatternBytes(30, 3),
       "tune.mid is a program, not a melody"},
      {"--background", "tiles.bmp", "%PDF-1.4\n", "tiles.bmp is a PDF document, not a picture"},
      // The right kind, but nothing the decoder can read: without its background the show
      // cannot start at all.
      {"--background", "broken.bmp", "BM" + PatternBytes(40, 4),
       "the show cannot start without its background"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.bytes);
    std::vector<std::string> args = {"-o", Out()};
    // A show's own picture or video goes in as the only file. An optional file goes after its
    // option, followed by a good picture so the forced show still has an image for the checks
    // below.
    if (c.option.empty()) {
      args.push_back(path);
    } else {
      args.insert(args.end(), {c.option, path, picture});
    }
    const CommandResult refused = Pack(args);
    EXPECT_EQ(refused.Status, 1);
    EXPECT_THAT(refused.Err, StartsWith("slidesaver-pack: "));
    EXPECT_THAT(refused.Err, HasSubstr(c.message));
    EXPECT_THAT(refused.Err, EndsWith(" (--force packs it anyway)\n"));
    EXPECT_FALSE(std::filesystem::exists(Out()));

    // The same arguments with --force added, so only that flag differs between the refusal and the
    // packing.
    args.push_back("--force");
    const CommandResult forced = Pack(args);
    ASSERT_EQ(forced.Status, 0) << forced.Err;
    EXPECT_THAT(forced.Err, StartsWith("slidesaver-pack: warning: "));
    EXPECT_THAT(forced.Err, HasSubstr(c.message));
    const ShowPackage show = ReadShow(Out());
    const bool melody = c.option == "--melody", background = c.option == "--background";
    // Only a background case may fill the background. It must then hold every input byte, and
    // every other case leaves it at zero.
    EXPECT_EQ(show.Trailer.BackgroundSize, background ? std::int32_t(c.bytes.size()) : 0);
    ASSERT_EQ(show.Melodies.size(), melody ? 1u : 0u);
    ASSERT_FALSE(show.Images.empty());
    // Picks the entry this case filled: the melody, the background or the first image. Its size
    // must equal the input's size.
    EXPECT_EQ(melody       ? show.Melodies[0].Size
              : background ? show.Trailer.BackgroundSize
                           : show.Images[0].Size,
              std::int32_t(c.bytes.size()));
    // Removed so that the next case's refusal can check again that nothing was written.
    std::filesystem::remove(Out());
  }
}

TEST_F(PackInputTest, ContentOfTheRightKindPassesTheContentCheck) {
  const std::vector<std::string> args = {
      "-o",
      Out(),
      Write("a.JPEG", SolidPicture(Qt::red, "JPG")),
      Write("b.png", Png()),
      Write("c.webp", SolidPicture(Qt::green, "WEBP")),
      Write("d.gif", TinyGif(9)),
      Write("e.ico", SolidPicture(Qt::blue, "ICO", 16, 16)),
      Write("f.avi", AviBytes(60, 1)),
      Write("g.mpeg", MpegBytes(60, 2)),
      // The player looks at a melody's content, whatever its name.
      "--melody",
      Write("h.mp3", "ID3" + PatternBytes(60, 3)),
      "--melody",
      Write("i.wav", "OggS" + PatternBytes(60, 4)),
      "--melody",
      Write("j.m4a", std::string("\0\0\0\x18"
                                 "ftypM4A ",
                                 12) +
                         PatternBytes(60, 5)),
      "--melody",
      Write("k.mid", MidiBytes(60, 6)),
      "--background",
      Write("l.png", Png()),
  };
  const CommandResult r = Pack(args);
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The content check says nothing; only the media player, which tries each melody and video,
  // warns about the made-up bytes behind their heads.
  std::vector<std::string> media;
  // Melodies come first in the order given, then the videos. MediaWarnings keeps any other stderr
  // line as it is, so equality also proves the pictures raised no warning at all.
  for (const char* name : {"h.mp3", "i.wav", "j.m4a", "k.mid", "f.avi", "g.mpeg"})
    media.push_back(dir.File(name));
  EXPECT_EQ(MediaWarnings(r.Err), media) << r.Err;
  // Five pictures and two videos are counted as images; the background is not.
  EXPECT_EQ(ReadShow(Out()).Images.size(), 7u);
}

TEST_F(PackInputTest, APictureTheDecoderTurnsDownIsPackedWithAWarning) {
  // A bitmap whose header claims 20000 pixels across: the saver refuses it before allocating,
  // so the show skips it.
  std::string huge = SolidPicture(Qt::red, "BMP");
  // Bytes 18 to 21 of a BMP hold its width, little-endian. 0x4E20 is the 20000 the comment gives.
  huge.replace(18, 4, std::string("\x20\x4E\0\0", 4));
  const std::string path = Write("huge.bmp", huge);
  const std::string fine = Write("fine.bmp", SolidPicture(Qt::blue, "BMP"));
  const CommandResult r = Pack({"-o", Out(), path, fine});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The whole of stderr is this one warning; the fine picture adds nothing.
  EXPECT_EQ(r.Err, "slidesaver-pack: warning: Cannot load the picture \"" + path +
                       "\" (BMP): the picture is wider or taller than 16384 pixels; the show will "
                       "skip it\n");
  // The picture is still packed: both images are in the show.
  EXPECT_EQ(ReadShow(Out()).Images.size(), 2u);
}

TEST_F(PackInputTest, AnOutputThatIsOneOfTheInputsIsRefusedAndTheInputKept) {
  const std::string photo = Write("photo.jpg", SolidPicture(Qt::red, "JPG"));
  const std::string other = Write("other.bmp", SolidPicture(Qt::blue, "BMP"));
  const std::string tune = Write("tune.wav", WavBytes(40, 1));
  // sub must exist for sub/../photo.jpg to resolve to photo.jpg. The refusal is thus checked
  // against the file reached, not the spelling of the path.
  std::filesystem::create_directory(dir.File("sub"));
  const std::string before = ReadWholeFile(photo);
  const std::vector<std::vector<std::string>> cases = {
      {"-o", photo, photo},
      {"-o", dir.File("sub/../photo.jpg"), other, photo},
      {"-o", tune, "--melody", tune, other},
      {"-o", photo, "--background", photo, other},
      {"-o", photo, "--preview", photo, other},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const CommandResult r = Pack(args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_THAT(r.Err, HasSubstr("one of the files to pack; the show would replace it"));
  }
  // The refusal came before any write, so both inputs keep their bytes.
  EXPECT_EQ(ReadWholeFile(photo), before);
  EXPECT_EQ(ReadWholeFile(tune), WavBytes(40, 1));
}

TEST_F(PackInputTest, EffectsByNameAndTheListOfNames) {
  const std::string picture = Write("p.png", Png());
  auto set = [](std::initializer_list<int> effects) {
    std::string s;
    // Each effect number becomes one byte, in the order given. The expected sets are listed in
    // ascending order, and the two unsorted lists show that the packer sorts them.
    for (const int e : effects) s += static_cast<char>(e);
    return s;
  };
  // Names ignore case and surrounding spaces. For example, " box in , 1" gives {1, 70} and "SWEEP
  // FROM OUTSIDE IN,101" gives {101, 102}.
  const struct {
    std::string list;
    std::string set;
  } accepted[] = {
      {"Slide From Left,69-76", set({5, 69, 70, 71, 72, 73, 74, 75, 76})},
      {" box in , 1", set({1, 70})},
      // Two names hold a dash: a name is read before a range.
      {"Clock Counter-Clockwise,Propeller Counter-Clockwise", set({82, 84})},
      {"SWEEP FROM OUTSIDE IN,101", set({101, 102})},
  };
  for (const auto& c : accepted) {
    const CommandResult r = Pack({"-o", Out(), "--effects", c.list, picture});
    ASSERT_EQ(r.Status, 0) << c.list << ": " << r.Err;
    EXPECT_EQ(ReadShow(Out()).Texts.Effect(), c.set) << c.list;
  }
  // An unknown name is refused, as is a dash between two names read as a range, and an empty item
  // after a comma.
  for (const std::string list : {"Slide From Nowhere", "Box In-Box Out", "Slide From Left,"}) {
    const CommandResult r = Pack({"-o", Out(), "--effects", list, picture});
    EXPECT_EQ(r.Status, 1) << list;
    EXPECT_THAT(r.Err, StartsWith("slidesaver-pack: --effects \"" + list + "\": ")) << list;
  }

  const CommandResult listing = Pack({"--list-effects"});
  ASSERT_EQ(listing.Status, 0);
  std::vector<std::string> lines;
  std::istringstream in(listing.Out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // One line for each effect from 1 to 108. The number is right-aligned in three columns, so
  // lines[4] is effect 5. Effects 103 to 108 have no name.
  ASSERT_EQ(lines.size(), 108u);
  EXPECT_EQ(lines[0], "  1  Slide From Up Left");
  EXPECT_EQ(lines[4], "  5  Slide From Left");
  EXPECT_EQ(lines[101], "102  Sweep From Outside In");
  EXPECT_THAT(lines[102], StartsWith("103  (no name"));
  EXPECT_THAT(lines[107], StartsWith("108  (no name"));
}

TEST_F(PackInputTest, TheListingSpeaksToPeopleAndTheRawOneKeepsEveryField) {
  const std::string picture = Write("a.png", Png());
  const std::string video = Write("b.avi", AviBytes(100, 1));
  const std::string melody = Write("c.mid", MidiBytes(50, 2));
  ASSERT_EQ(Pack({"-o",
                  Out(),
                  "--title",
                  "Caf\u00e9",
                  "--website",
                  "https://example.org/",
                  "--seconds",
                  "8",
                  "--order",
                  "mixed",
                  "--resize",
                  "fit",
                  "--effects",
                  "1-22,69-102",
                  "--shuffle",
                  "--colors",
                  "102030,FFFFFF",
                  "--melody",
                  melody,
                  picture,
                  video})
                .Status,
            0);
  const CommandResult r = Pack({"--list", Out()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The picture's size is right-aligned in a 12-column field, so the expected line depends on the
  // PNG's actual byte count.
  const std::string pngSize = std::to_string(Png().size());
  // The plain listing numbers pictures and videos together from 1 and melodies apart, also from 1.
  // "mixed" reads back as the order and "fit" as "resize to fit".
  EXPECT_EQ(r.Out,
            "Title:         Caf\u00e9\n"
            "Website:       https://example.org/\n"
            "Seconds:       8\n"
            "Order:         mixed\n"
            "Fit:           resize to fit\n"
            "Speed:         5\n"
            "Effects:       1-22, 69-102\n"
            "Desktop start: no\n"
            "Background:    gradient 1 from 102030 to FFFFFF\n"
            "Melodies:      played, shuffled, repeated\n"
            "\n"
            "    #  kind            bytes  extension\n"
            "    1  picture  " +
                std::string(12 - pngSize.size(), ' ') + pngSize +
                "  \".png\"\n"
                "    2  video             112  \".avi\"\n"
                "    1  melody             54  \".mid\"\n");
  const CommandResult raw = Pack({"--list", Out(), "--raw"});
  ASSERT_EQ(raw.Status, 0);
  // The raw listing keeps the stored numbers: the mixed order is 2.
  EXPECT_THAT(raw.Out, HasSubstr("DisplayOrder: 2\n"));
  EXPECT_THAT(raw.Out, HasSubstr("ShowTitle: \"Caf\\xE9\"\n"));
  // The raw table counts from 0, so the video is entry 1 there, while the plain listing calls it
  // 2.
  EXPECT_THAT(raw.Out, HasSubstr("  1 offset "));
  // --raw without --list ends with status 2, apart from the refusals' 1.
  EXPECT_EQ(Pack({"--raw", Out()}).Status, 2);
}

}  // namespace
