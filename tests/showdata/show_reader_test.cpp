/*
 * Drives ReadData over show files built by the package writer, recording each progress name and
 * each step callback in one log, so the step order can be asserted. A full read goes through the
 * mark check, the extra data, settings, controls, images with the window colour, background and
 * music; a settings-only read stops after the controls. Every stored file is then copied out
 * through the offset helpers and compared with its source bytes, including in a file larger than 2
 * GiB. A table of damaged packages checks that each failure shows one error box and asks to
 * terminate before any settings are loaded. Failures thrown by callbacks show a box whose caption
 * is the application title at that moment.
 */
#include "showdata/show_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>

#include "os/file.h"
#include "showdata/extract_entry.h"
#include "support/fake_platform.h"
#include "support/show_fixture.h"

namespace {

using ::testing::ElementsAre;

// Records the step names and the order in which the reader calls its other steps.
struct StepRecorder {
  std::vector<std::string> Log;
  // Optional hooks run inside the matching step, so a test can make that step throw.
  std::function<void()> OnSettings, OnControls, OnBackground;

  // Each callback appends a bracketed marker, so markers and Trace names interleave in the exact
  // order of the calls.
  ReadDataSteps Steps() {
    ReadDataSteps steps;
    steps.Trace = [this](std::string_view name) { Log.emplace_back(name); };
    steps.LoadSettings = [this](const ShowPackage&) {
      Log.push_back("<settings>");
      if (OnSettings) OnSettings();
    };
    steps.FillControls = [this](const ShowPackage&) {
      Log.push_back("<controls>");
      if (OnControls) OnControls();
    };
    steps.SetWindowColor = [this](std::int32_t color) {
      Log.push_back("<color " + std::to_string(color) + ">");
    };
    steps.BuildBackground = [this](const ShowPackage&) {
      Log.push_back("<background>");
      if (OnBackground) OnBackground();
    };
    return steps;
  }
};

class ShowReaderTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::string path = folder.File("show");
  // The fake is held through a pointer, so ResetFake can swap in one with an empty call log and
  // zeroed counters between table cases.
  std::unique_ptr<FakePlatform> fresh = std::make_unique<FakePlatform>();
  FakePlatform* platformPtr = fresh.get();
  StepRecorder recorder;
  ShowPackage package;

  FakePlatform& Fake() { return *platformPtr; }
  void ResetFake() {
    fresh = std::make_unique<FakePlatform>();
    platformPtr = fresh.get();
  }
  bool Read(bool settingsOnly) {
    // Steps are rebuilt on each call from the current recorder, so reassigning the recorder
    // between cases takes effect.
    return ReadData(path, settingsOnly, package, Fake(), recorder.Steps());
  }
  std::string Extracted(std::int64_t offset, std::int64_t size) {
    // A single copy file is reused; each extraction replaces its content before it is read back.
    const std::string copy = folder.File("copy");
    ExtractEntry(path, copy, offset, size);
    return ReadWholeFile(copy);
  }
  // Every stored file, copied out from the position the position rules give, holds the bytes
  // it was packed from.
  void ExpectEveryStoredFileComesBack(const ShowSource& show) {
    ASSERT_EQ(package.Images.size(), show.Images.size());
    ASSERT_EQ(package.Melodies.size(), show.Melodies.size());
    for (std::size_t i = 0; i < show.Images.size(); ++i) {
      const PackageEntry& e = package.Images[i];
      EXPECT_EQ(ExtensionText(e.Extension), show.Images[i].Extension);
      EXPECT_EQ(Extracted(ImageFileOffset(package, e), e.Size), show.Images[i].Bytes);
    }
    for (std::size_t i = 0; i < show.Melodies.size(); ++i) {
      const PackageEntry& e = package.Melodies[i];
      EXPECT_EQ(Extracted(MelodyFileOffset(package, e), e.Size), show.Melodies[i].Bytes);
    }
    EXPECT_EQ(Extracted(PreviewFileOffset(package), package.Trailer.PreviewSize),
              show.Preview->Bytes);
    EXPECT_EQ(Extracted(BackgroundFileOffset(package), package.Trailer.BackgroundSize),
              show.Background->Bytes);
  }
};

TEST_F(ShowReaderTest, FullReadTakesTrailerTextsAndTablesAndCallsEveryStepInOrder) {
  const ShowSource show = SampleShow();
  const std::string bytes = BuildPackage(show);
  WriteShowFile(path, bytes);
  const auto fileSize = static_cast<std::int32_t>(std::strlen(StandInProgram) + bytes.size());

  // A good read returns true with no message box and no terminate request. The trailer's 32-bit
  // size slot and the package's FileSize both equal the program bytes plus the package bytes.
  ASSERT_TRUE(Read(false));
  EXPECT_THAT(recorder.Log,
              ElementsAre("Checking mark", "Success", "Loading Extradata", "Success",
                          "Reading registry data", "<settings>", "Success",
                          "Changing controls to defualt values", "<controls>", "Success",
                          "Reading images", "<color 1122867>", "Success", "Reading background",
                          "<background>", "Success", "Reading music", "Success"));
  EXPECT_TRUE(Fake().MessageBoxes.empty());
  EXPECT_EQ(Fake().TerminateRequests, 0);

  const PackageTrailer& t = package.Trailer;
  EXPECT_EQ(t.FileSizeSlot, fileSize);
  EXPECT_EQ(package.FileSize, fileSize);
  EXPECT_EQ(t.PackageSize, static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(t.Seconds, 7);
  EXPECT_EQ(t.EffectSpeed, 4);
  EXPECT_EQ(ExtensionText(t.BackgroundExt), ".gif");
  EXPECT_EQ(package.Texts.Items, show.Texts.Items);

  ExpectEveryStoredFileComesBack(show);
}

TEST_F(ShowReaderTest, AProgramFileBeyond2GiBIsReadAtItsRealPositions) {
  // 3 GiB: a hole, then the package. A size clamped to 32 bits would read the trailer's
  // neighbourhood as texts and tables.
  constexpr std::int64_t FileSize = std::int64_t{3} << 30;
  const ShowSource show = SampleShow();
  const std::string bytes = BuildPackage(show);
  // The package ends the file, so it starts at 3 GiB minus its own length.
  WriteSparseShowFile(path, FileSize - static_cast<std::int64_t>(bytes.size()), bytes);

  ASSERT_TRUE(Read(false));
  EXPECT_TRUE(Fake().MessageBoxes.empty());
  EXPECT_EQ(package.FileSize, FileSize);
  EXPECT_EQ(package.Trailer.FileSizeSlot, 0) << "the 32-bit slot cannot hold the size";
  // The start is derived from the 64-bit file size, which the slot of 0 could not provide.
  EXPECT_EQ(PackageStart(package), FileSize - static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(package.Texts.Items, show.Texts.Items);
  ExpectEveryStoredFileComesBack(show);
  EXPECT_EQ(ReadWholeFile(ExtractPreview(path, folder.Path())), show.Preview->Bytes);
}

// With the settings-only flag, the log ends at the controls step and the image and melody tables
// stay empty.
TEST_F(ShowReaderTest, SettingsOnlyStopsAfterTheControls) {
  WriteShowFile(path, BuildPackage(SampleShow()));
  ASSERT_TRUE(Read(true));
  EXPECT_THAT(recorder.Log,
              ElementsAre("Checking mark", "Success", "Loading Extradata", "Success",
                          "Reading registry data", "<settings>", "Success",
                          "Changing controls to defualt values", "<controls>", "Success"));
  EXPECT_TRUE(package.Images.empty());
  EXPECT_TRUE(package.Melodies.empty());
}

// An empty show gives empty tables, a background size of 0 and every text empty.
TEST_F(ShowReaderTest, EmptyShowReadsEmptyTablesAndEmptyTexts) {
  ShowSource show;
  WriteShowFile(path, BuildPackage(show));
  ASSERT_TRUE(Read(false));
  EXPECT_TRUE(package.Images.empty());
  EXPECT_TRUE(package.Melodies.empty());
  EXPECT_EQ(package.Trailer.BackgroundSize, 0);
  for (const std::string& text : package.Texts.Items) EXPECT_EQ(text, "");
}

// Each damaged package fails with the one message, caption "Screen Saver", and asks the program
// to end; none crashes, none reads past the end, none allocates from an absurd count.
struct Damage {
  const char* Name;
  std::function<void(std::string& file)> Apply;
};

// Copies the trailer out of the start of the last PackageTailSize bytes, applies the change and
// copies it back, so every other byte stays valid.
std::function<void(std::string&)> SetField(std::function<void(PackageTrailer&)> change) {
  return [change](std::string& file) {
    PackageTrailer t;
    std::memcpy(&t, file.data() + file.size() - PackageTailSize, sizeof t);
    change(t);
    std::memcpy(file.data() + file.size() - PackageTailSize, &t, sizeof t);
  };
}

const Damage Damages[] = {
    {"no package", [](std::string& f) { f = StandInProgram; }},
    {"empty file", [](std::string& f) { f.clear(); }},
    {"shorter than the trailer", [](std::string& f) { f = f.substr(f.size() - 60); }},
    {"wrong marker", [](std::string& f) { f.back() = 'B'; }},
    {"truncated in front", [](std::string& f) { f = f.substr(f.size() - 200); }},
    {"package larger than file", SetField([](PackageTrailer& t) { t.PackageSize += 100000; })},
    {"negative package size", SetField([](PackageTrailer& t) { t.PackageSize = -5; })},
    {"package smaller than its tail", SetField([](PackageTrailer& t) { t.PackageSize = 50; })},
    {"negative preview size", SetField([](PackageTrailer& t) { t.PreviewSize = -1; })},
    {"negative images size", SetField([](PackageTrailer& t) { t.ImagesSize = -16; })},
    {"negative background size", SetField([](PackageTrailer& t) { t.BackgroundSize = -64; })},
    {"negative music size", SetField([](PackageTrailer& t) { t.MusicSize = INT32_MIN; })},
    {"negative image count", SetField([](PackageTrailer& t) { t.ImageCount = -1; })},
    {"negative melody count", SetField([](PackageTrailer& t) { t.MelodyCount = -3; })},
    {"image table beyond its region",
     SetField([](PackageTrailer& t) { t.ImageCount = INT32_MAX; })},
    {"melody table beyond its region", SetField([](PackageTrailer& t) { t.MelodyCount = 1000; })},
    {"sizes overflow 32 bits", SetField([](PackageTrailer& t) {
       // Each size alone fits in 32 bits, but the four together add up to more than 32 bits can
       // hold.
       t.PreviewSize = t.ImagesSize = t.BackgroundSize = t.MusicSize = 0x60000000;
     })},
    {"regions beyond the package", SetField([](PackageTrailer& t) { t.BackgroundSize += 5000; })},
    {"texts run into the trailer",
     [](std::string& f) {
       // The last text (the EffectSet) claims more bytes than lie before the trailer.
       const std::size_t lengthAt = f.size() - PackageTailSize - 3 - 2;
       // The effect set is three bytes with a two-byte length before it; setting the length's low
       // byte to 0x40 claims 64 bytes, which reach past the start of the trailer.
       f[lengthAt] = '\x40';
     }},
};

// Each case starts from the same valid file with a new fake, a new recorder and an empty package,
// so nothing carries over from the previous damage.
TEST_F(ShowReaderTest, DamagedPackagesFailWithTheOneMessage) {
  const std::string good = std::string(StandInProgram) + BuildPackage(SampleShow());
  for (const Damage& damage : Damages) {
    SCOPED_TRACE(damage.Name);
    std::string file = good;
    damage.Apply(file);
    WriteWholeFile(path, file);
    ResetFake();
    recorder = StepRecorder();
    package = ShowPackage();

    EXPECT_FALSE(Read(false));
    ASSERT_EQ(Fake().MessageBoxes.size(), 1u);
    EXPECT_EQ(Fake().MessageBoxes[0].Text, ReadDataFailureText);
    EXPECT_EQ(Fake().MessageBoxes[0].Caption, "Screen Saver");
    EXPECT_EQ(Fake().MessageBoxes[0].Icon, MessageBoxIcon::Error);
    EXPECT_EQ(Fake().Calls.back(), "Terminate");
    EXPECT_EQ(Fake().TerminateRequests, 1);
    // The settings were never reached: nothing of a damaged show is taken for real.
    EXPECT_EQ(std::count(recorder.Log.begin(), recorder.Log.end(), "<settings>"), 0);
  }
}

// A throw from a step callback fails the read with one box and one terminate request. In the
// background case the controls hook renames the application, so the box is captioned with the
// show's title.
TEST_F(ShowReaderTest, ErrorsOfTheOtherStepsFailTheReadWithTheTitleOfTheMoment) {
  WriteShowFile(path, BuildPackage(SampleShow()));
  struct Case {
    const char* Name;
    std::function<void(StepRecorder&)> Arm;
    std::string Caption;
  };
  const std::string showTitle = SampleShow().Texts.ShowTitle();
  const Case cases[] = {
      {"settings", [](StepRecorder& r) { r.OnSettings = [] { throw std::runtime_error("type"); }; },
       "Screen Saver"},
      {"controls", [](StepRecorder& r) { r.OnControls = [] { throw std::out_of_range("index"); }; },
       "Screen Saver"},
      // Step 5 has named the application after the show by the time the background fails.
      {"background", [](StepRecorder& r) { r.OnBackground = [] { throw std::bad_alloc(); }; },
       showTitle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetFake();
    recorder = StepRecorder();
    c.Arm(recorder);
    // The renaming hook is added after Arm, and only for the background case, so it never replaces
    // a hook that throws.
    if (c.Caption != "Screen Saver") {
      recorder.OnControls = [this, t = c.Caption] { Fake().SetApplicationTitle(t); };
    }
    EXPECT_FALSE(Read(false));
    ASSERT_EQ(Fake().MessageBoxes.size(), 1u);
    EXPECT_EQ(Fake().MessageBoxes[0].Caption, c.Caption);
    EXPECT_EQ(Fake().TerminateRequests, 1);
  }
}

// With no file at the path, FileError propagates out of ReadData, and no box or terminate request
// is made.
TEST_F(ShowReaderTest, AProgramFileThatCannotBeOpenedIsNotADamagedShow) {
  EXPECT_THROW(Read(false), FileError);
  EXPECT_TRUE(Fake().MessageBoxes.empty());
  EXPECT_EQ(Fake().TerminateRequests, 0);
}

// Extensions of up to five characters are stored without a terminator, and a six-character one is
// refused. Video detection accepts .avi, .mpeg and .mpg in any case, requires the leading dot, and
// rejects .mp4 and .mpe.
TEST(PackageTest, ExtensionsAndVideoDetection) {
  std::array<char, ExtensionSize> stored{};
  EXPECT_TRUE(StoreExtension(".jpeg", stored));
  EXPECT_EQ(ExtensionText(stored), ".jpeg");  // five bytes, no terminator
  EXPECT_TRUE(StoreExtension(".jpg", stored));
  EXPECT_EQ(ExtensionText(stored), ".jpg");
  EXPECT_FALSE(StoreExtension(".tiff2", stored));

  for (const char* video : {".AVI", ".avi", ".MpEg", ".mpg"})
    EXPECT_TRUE(IsVideoExtension(video)) << video;
  for (const char* picture : {".jpg", ".mp4", "", ".mpe", "AVI"})
    EXPECT_FALSE(IsVideoExtension(picture)) << picture;
}

}  // namespace
