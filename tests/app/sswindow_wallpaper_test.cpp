// F2 during the full-screen show: the picture on screen becomes the wallpaper file, the desktop
// settings name it, and the desktop is told.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/picture_box.h"
#include "app/sswindow.h"
#include "codec/picture_loader.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop/wallpaper_file.h"
#include "os/registry.h"
#include "os/temp_folder.h"
#include "os/user_folders.h"
#include "support/fake_platform.h"
#include "support/show_fixture.h"
#include "trans/transition.h"

namespace {

namespace fs = std::filesystem;

// Quality 90 matters only to lossy formats such as the JPEG below.
std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 90);
  return bytes.toStdString();
}

// A picture no two pixels of which need be alike: a misplaced row or column shows.
QImage Gradient(int w, int h) {
  // Red rises with x, green with y and blue with x + y, so neighbouring pixels differ: in 64 x 48,
  // (1, 0) is (3, 0, 1) and (0, 1) is (0, 5, 1).
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 256));
  return image;
}

// Two BMPs of different sizes and colours, so a copied file shows which picture it came from.
const std::string RedBmp = Encoded(
    [] {
      QImage i(40, 30, QImage::Format_RGB32);
      i.fill(Qt::red);
      return i;
    }(),
    "BMP");
const std::string BlueBmp = Encoded(
    [] {
      QImage i(30, 20, QImage::Format_RGB32);
      i.fill(Qt::blue);
      return i;
    }(),
    "BMP");
// The gradient is saved as a lossy JPEG, so the checks take its expected pixels from decoding it
// and not from Gradient.
const std::string PhotoJpg = Encoded(Gradient(64, 48), "JPG");

// Records each request to show a wallpaper as the file name followed by "stretched" or "centered",
// and reports success every time.
class RecordingDesktop final : public DesktopWallpaper {
 public:
  bool Show(const std::string& file, WallpaperStyle style) override {
    Shown.push_back(file + (style == WallpaperStyle::Stretched ? " stretched" : " centered"));
    return true;
  }
  std::vector<std::string> Shown;
};

// A player whose videos play (and never end), so that a video can be on screen.
class PlayingPlayer final : public MediaPlayer {
 public:
  void SetDisplay(QWidget*) override {}
  void Close() override {}
  void SetFileName(const std::string& path) override { file_ = path; }
  std::string FileName() const override { return file_; }
  void Open() override {}
  // The fixed 320 x 240 size gives the window a rectangle to lay the video out in; no call ever
  // reports an end.
  Rect DisplayRect() const override { return {0, 0, 320, 240}; }
  void SetDisplayRect(const Rect&) override {}
  void Play() override {}

 private:
  std::string file_;
};

class WallpaperTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
  std::string program = folder.File("show");
  Registry registry{folder.File("registry.json")};
  FakePlatform platform;
  RecordingDesktop desktop;
  std::unique_ptr<TSSWindow> window;

  // TransitionAbort is global, so each test starts with it cleared.
  void SetUp() override { TransitionAbort = false; }

  // Writes a fresh package from the (bytes, extension) pairs and destroys any earlier window
  // before building the next, so two windows never exist at once.
  void Start(const std::vector<std::pair<std::string, std::string>>& pictures, std::int32_t stretch,
             bool desktopStart = false) {
    ShowSource show;
    show.Texts.ShowTitle() = "Wallpaper show";
    show.Defaults.Seconds = 3;
    show.Defaults.Stretch = stretch;
    show.Defaults.DesktopStart = desktopStart ? 1 : 0;
    show.Defaults.GradientStyle = 1;
    for (const auto& [bytes, extension] : pictures)
      show.Images.push_back(PackagePayload::FromBytes(bytes, extension));
    WriteShowFile(program, BuildPackage(show));
    window.reset();
    window = std::make_unique<TSSWindow>(TSSWindow::Environment{
        platform, registry, {"/s"}, program, nullptr, &desktop, std::make_unique<PlayingPlayer>()});
    window->Create();
    window->ShowMainForm();
  }

  // Only the key-down is sent, because the release of F2 would end the show.
  void PressF2() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    window->DeactivateScrSaver(window->windowHandle(), &press);
  }

  // Reads the five desktop values as strings; a missing key gives an empty map, which the cases
  // that set no wallpaper expect.
  std::map<std::string, std::string> DesktopValues() {
    std::map<std::string, std::string> values;
    auto key = registry.OpenKey(DesktopKeyPath, false);
    if (!key) return values;
    for (const char* name :
         {"Wallpaper", "TileWallpaper", "WallpaperStyle", "WallpaperOriginX", "WallpaperOriginY"})
      if (key->ValueExists(name)) values[name] = key->ReadString(name);
    return values;
  }

  // The names in `dir` that start with `prefix`.
  static std::vector<std::string> FilesIn(const std::string& dir, const std::string& prefix = "") {
    std::vector<std::string> names;
    if (fs::exists(dir))
      for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix))
          names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(WallpaperTest, F2MakesThePictureOnScreenTheWallpaper) {
  struct Case {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Pictures;
    std::int32_t Stretch;
    bool DesktopStart;
    const char* Style;                          // nullptr: no wallpaper is set
    std::function<std::string()> ExpectedFile;  // the BMP bytes, when they are fixed
    const std::string* Decoded;                 // the source whose decoded pixels the BMP must hold
  };
  // The first three cases have nothing to save: the first picture failed to decode, the desktop
  // screenshot is shown, or a video plays. Style "2" comes only with the stretched JPEG; the BMPs
  // in modes 0 and 2 are centred, style "0".
  const Case cases[] = {
      {"before the first slide (it could not be decoded)",
       {{"damaged", ".jpg"}, {RedBmp, ".bmp"}},
       1,
       false,
       nullptr,
       nullptr,
       nullptr},
      {"on the desktop screenshot",
       {{RedBmp, ".bmp"}, {BlueBmp, ".bmp"}},
       1,
       true,
       nullptr,
       nullptr,
       nullptr},
      {"during a video", {{"RIFF video bytes", ".avi"}}, 1, false, nullptr, nullptr, nullptr},
      {"a JPEG in stretch mode: a BMP of the picture's own size",
       {{PhotoJpg, ".jpg"}},
       1,
       false,
       "2",
       nullptr,
       &PhotoJpg},
      {"a BMP in no-resize mode: copied byte for byte",
       {{RedBmp, ".bmp"}},
       0,
       false,
       "0",
       [] { return RedBmp; },
       nullptr},
      {"an upper-case BMP extension is copied too",
       {{BlueBmp, ".BMP"}},
       2,
       false,
       "0",
       [] { return BlueBmp; },
       nullptr},
  };
  // Every run writes this one path, so a later wallpaper replaces the earlier one instead of
  // adding a file.
  const std::string wallpaper = WallpaperFilePath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clearing the data folder and the registry file gives each case an empty start, so nothing
    // left by an earlier case can satisfy its checks.
    fs::remove_all(UserDataFolder());
    std::remove(registry.FilePath().c_str());
    desktop.Shown.clear();
    // A fresh 1024 x 768 desktop image for the DesktopStart case to show first.
    platform.Desktop = QImage(1024, 768, QImage::Format_RGB32);
    Start(c.Pictures, c.Stretch, c.DesktopStart);
    PressF2();
    EXPECT_EQ(platform.TerminateRequests, 0) << "the key-down of F2 does not end the show";
    if (c.Style == nullptr) {
      EXPECT_FALSE(fs::exists(wallpaper));
      EXPECT_TRUE(DesktopValues().empty());
      EXPECT_TRUE(desktop.Shown.empty());
      continue;
    }
    ASSERT_TRUE(fs::exists(wallpaper));
    const std::string written = ReadWholeFile(wallpaper);
    if (c.ExpectedFile) {
      EXPECT_TRUE(written == c.ExpectedFile()) << "the BMP was not copied unchanged";
    }
    if (c.Decoded != nullptr) {
      // Decoding the JPEG with the show's own loader gives the exact pixels the BMP must hold.
      const std::string source = folder.File("source.jpg");
      WriteWholeFile(source, *c.Decoded);
      const QImage expected = LoadPicture(source).Image.convertToFormat(QImage::Format_RGB32);
      const QImage bmp = QImage::fromData(QByteArray::fromStdString(written), "BMP")
                             .convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(bmp.size(), expected.size());
      EXPECT_TRUE(bmp == expected) << "the BMP does not hold the decoded picture's pixels";
      // Every BMP file begins with "BM", so the JPEG was converted to BMP, not copied.
      EXPECT_EQ(written.substr(0, 2), "BM");
    }
    EXPECT_EQ(DesktopValues(), (std::map<std::string, std::string>{{"Wallpaper", wallpaper},
                                                                   {"TileWallpaper", "0"},
                                                                   {"WallpaperStyle", c.Style},
                                                                   {"WallpaperOriginX", "0"},
                                                                   {"WallpaperOriginY", "0"}}));
    EXPECT_THAT(desktop.Shown,
                ::testing::ElementsAre(wallpaper +
                                       (std::string(c.Style) == "2" ? " stretched" : " centered")));
    EXPECT_EQ(window->Image->GetBitmap()->Pixel(100, 200), 0xFFFFFFu)
        << "the notice's box is drawn at (100, 200)";
    EXPECT_THAT(FilesIn(TempFolder(), "SSWIMG"), ::testing::IsEmpty())
        << "the SSWIMG copy is deleted";
    // Only the wallpaper file remains in the data folder.
    EXPECT_THAT(FilesIn(UserDataFolder()), ::testing::ElementsAre("Screen Saver Wallpaper.bmp"));
  }
}

// The second run writes the blue BMP over the same file, leaving one file that holds the second
// picture's bytes.
TEST_F(WallpaperTest, TwoRunsLeaveOnlyTheSecondPicture) {
  fs::remove_all(UserDataFolder());
  Start({{RedBmp, ".bmp"}}, 0);
  PressF2();
  window->close();
  Start({{BlueBmp, ".bmp"}}, 0);
  PressF2();
  EXPECT_TRUE(ReadWholeFile(WallpaperFilePath()) == BlueBmp);
  EXPECT_THAT(FilesIn(UserDataFolder()), ::testing::ElementsAre("Screen Saver Wallpaper.bmp"));
}

TEST_F(WallpaperTest, APictureThatCannotBeMadeAWallpaperLeavesNothingBehindAndTheShowGoesOn) {
  fs::remove_all(UserDataFolder());
  Start({{RedBmp, ".bmp"}, {BlueBmp, ".bmp"}}, 1);
  // The data folder cannot be made: a file stands where it would go.
  fs::create_directories(fs::path(UserDataFolder()).parent_path());
  WriteWholeFile(UserDataFolder(), "in the way");
  PressF2();
  // After the failure nothing is recorded in the settings or on the desktop, and the show neither
  // ends nor stops advancing.
  EXPECT_TRUE(DesktopValues().empty());
  EXPECT_TRUE(desktop.Shown.empty());
  EXPECT_THAT(FilesIn(TempFolder(), "SSWIMG"), ::testing::IsEmpty())
      << "the SSWIMG copy is deleted after a failure too";
  EXPECT_EQ(platform.TerminateRequests, 0);
  window->TimerTimer(&window->Timer);
  EXPECT_EQ(window->ShownIndex, 1) << "the show goes on";
  // Removes the file standing in the folder's place, so later tests can create the folder.
  fs::remove(UserDataFolder());
}

}  // namespace
