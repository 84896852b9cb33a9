/*
 * Drives TSSWindow through its full-screen show, preview and configuration modes against a
 * FakePlatform, a Registry kept in a scratch file and, for media, a RecordingPlayer, then checks
 * the screen, the timer, the platform and the temporary folder. Each test has a show package at
 * the program path: SetUp writes the three-colour one, and a test may overwrite it before calling
 * Start. Start builds the window, then calls Create and ShowMainForm in that order. Send stands
 * for the application's filter handing the window's copy of an event to DeactivateScrSaver. A test
 * sees the show end as a terminate request on the platform.
 */
#include "app/sswindow.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/config_controls.h"
#include "app/picture_box.h"
#include "os/registry.h"
#include "os/temp_folder.h"
#include "settings/show_settings.h"
#include "support/fake_platform.h"
#include "support/recording_player.h"
#include "support/show_fixture.h"
#include "trans/transition.h"

namespace {

namespace fs = std::filesystem;

// Encodes a w x h image of one colour as BMP bytes in memory, so packages can be built without
// picture files; the defaults give 40 x 30.
std::string SolidBmp(QColor color, int w = 40, int h = 30) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes.toStdString();
}

// A show of three solid pictures (red, green, blue) in stretch mode without transitions.
ShowSource ThreeColourShow() {
  // Seconds 3 becomes the 3000 ms timer interval checked later, and Stretch 1 is the mode in which
  // the picture covers every pixel of the window, as the corner checks show.
  ShowSource show;
  show.Texts.ShowTitle() = "Window test show";
  show.Texts.ExitLink() = "https://example.org/bye";
  show.Texts.HelpKeyLink() = "https://example.org/help";
  PackageTrailer& d = show.Defaults;
  d.Seconds = 3;
  d.Stretch = 1;
  d.EffectSpeed = 4;
  d.GradientStyle = 1;
  d.BackColor1 = 0x000000;
  d.BackColor2 = 0x400000;
  d.Loop = 1;
  // The preview is a separate 152 x 112 yellow BMP with an upper-case extension, which the preview
  // test finds on disk as SSIMG.BMP.
  show.Preview = PackagePayload::FromBytes(SolidBmp(Qt::yellow, 152, 112), ".BMP");
  show.Images = {PackagePayload::FromBytes(SolidBmp(Qt::red), ".bmp"),
                 PackagePayload::FromBytes(SolidBmp(Qt::green), ".bmp"),
                 PackagePayload::FromBytes(SolidBmp(Qt::blue), ".bmp")};
  return show;
}

class SSWindowTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: the scratch folder must exist before the program and
  // registry paths are taken from it, and log before the platform that is given it.
  ScratchFolder folder;
  std::string program = folder.File("show");
  Registry registry{folder.File("registry.json")};
  std::vector<std::string> log;
  FakePlatform platform{log};
  // Held by pointer so a test can destroy one window and start another, as the case loops do with
  // reset.
  std::unique_ptr<TSSWindow> window;

  void SetUp() override {
    WriteShowFile(program, BuildPackage(ThreeColourShow()));
    platform.ModuleDirectory = SLIDESAVER_BINARY_DIR "/test-modules";
    // Mouse moves are measured from this starting cursor position, so every threshold case below
    // is relative to (100, 100).
    platform.Cursor = {100, 100};
    // TransitionAbort is global state, so a value set by one test must not carry into the next.
    TransitionAbort = false;
  }

  // The player, if any, is moved into the environment, so the caller keeps at most a borrowed
  // pointer to it.
  void Start(std::vector<std::string> arguments, std::unique_ptr<MediaPlayer> player = nullptr) {
    window = std::make_unique<TSSWindow>(TSSWindow::Environment{
        platform, registry, arguments, program, nullptr, nullptr, std::move(player)});
    window->Create();
    window->ShowMainForm();
  }

  // Returns 0xFFFFFFFF when the picture box holds no bitmap, so a comparison with any of the
  // 24-bit colours used here fails instead of dereferencing null.
  Color ShownPixel(int x, int y) {
    Bitmap* bitmap = window->Image->GetBitmap();
    return bitmap ? bitmap->Pixel(x, y) : 0xFFFFFFFFu;
  }

  // The window ends the program by asking the platform to terminate, so one request is enough to
  // count as closed.
  bool Closed() const { return platform.TerminateRequests > 0; }

  // Sends an event as the application delivers it to the window first.
  void Send(QEvent& event) { window->DeactivateScrSaver(window->windowHandle(), &event); }
};

// After /s the first picture is on screen and ImageCursor already points at the next one; each
// TimerTimer call moves both on by one and re-arms the timer.
TEST_F(SSWindowTest, TheFullScreenShowStartsWithTheFirstPictureAndTheTimer) {
  Start({"/s"});
  EXPECT_TRUE(window->SaverRunning);
  EXPECT_FALSE(window->PreviewRunning);
  EXPECT_EQ(window->ShownIndex, 0);
  EXPECT_FALSE(window->FirstImage);
  EXPECT_EQ(window->Sequence.ImageCursor, 1);
  // Red reads back as 0x0000FF, with red in the low byte of Color, which is why blue is 0xFF0000
  // elsewhere in this file.
  EXPECT_EQ(ShownPixel(5, 5), 0x0000FFu) << "picture 1, stretched over the window";
  EXPECT_EQ(ShownPixel(window->width() - 1, window->height() - 1), 0x0000FFu);
  EXPECT_TRUE(window->Timer.isActive());
  EXPECT_EQ(window->Timer.interval(), 3000);
  EXPECT_EQ(platform.Title, "Window test show");
  EXPECT_EQ(platform.CursorCount, -1);
  EXPECT_TRUE(platform.ScreenSaverRunning);

  // The slot is called directly, so the test does not wait three seconds of real time.
  window->TimerTimer(&window->Timer);
  EXPECT_EQ(window->ShownIndex, 1);
  EXPECT_EQ(ShownPixel(5, 5), 0x00FF00u) << "picture 2 after a tick";
  EXPECT_EQ(window->Sequence.ImageCursor, 2);
  EXPECT_TRUE(window->Timer.isActive());
  // The picture's temporary file is gone once it is on screen; so is the background's.
  for (const auto& entry : fs::directory_iterator(TempFolder())) ADD_FAILURE() << entry.path();
}

TEST_F(SSWindowTest, InputThatEndsTheShow) {
  // Each case builds its event through Make, so every window receives a fresh event object.
  struct Case {
    const char* Name;
    std::function<std::unique_ptr<QEvent>()> Make;
    bool Ends;
  };
  // From (100, 100), a move of five pixels on each axis keeps the show running, while a sixth
  // pixel on either axis ends it.
  const auto move = [](int x, int y) {
    return [x, y] {
      return std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(x, y), QPointF(x, y),
                                           QPointF(x, y), Qt::NoButton, Qt::NoButton,
                                           Qt::NoModifier);
    };
  };
  const auto button = [](QEvent::Type type, Qt::MouseButton b) {
    return [type, b] {
      return std::make_unique<QMouseEvent>(type, QPointF(100, 100), QPointF(100, 100),
                                           QPointF(100, 100), b, b, Qt::NoModifier);
    };
  };
  const auto key = [](QEvent::Type type, int k) {
    return [type, k] { return std::make_unique<QKeyEvent>(type, k, Qt::NoModifier); };
  };
  // Only left, right and middle presses end the show; the back button, releases, double-clicks and
  // the wheel do not. Key presses and releases end it, except the press of F2, which the wallpaper
  // tests give another use; its release still ends the show.
  const Case cases[] = {
      {"five pixels on each axis", move(105, 95), false},
      {"a sixth pixel across", move(106, 100), true},
      {"a sixth pixel up", move(100, 94), true},
      {"left press", button(QEvent::MouseButtonPress, Qt::LeftButton), true},
      {"right press", button(QEvent::MouseButtonPress, Qt::RightButton), true},
      {"middle press", button(QEvent::MouseButtonPress, Qt::MiddleButton), true},
      {"back button", button(QEvent::MouseButtonPress, Qt::BackButton), false},
      {"release", button(QEvent::MouseButtonRelease, Qt::LeftButton), false},
      {"double click", button(QEvent::MouseButtonDblClick, Qt::LeftButton), false},
      {"wheel",
       [] {
         return std::make_unique<QWheelEvent>(QPointF(100, 100), QPointF(100, 100), QPoint(),
                                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                              Qt::NoScrollPhase, false);
       },
       false},
      {"key press", key(QEvent::KeyPress, Qt::Key_A), true},
      {"key release", key(QEvent::KeyRelease, Qt::Key_Shift), true},
      {"F2 press", key(QEvent::KeyPress, Qt::Key_F2), false},
      {"F2 release", key(QEvent::KeyRelease, Qt::Key_F2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reset before each start, so Closed reflects only this case's event.
    platform.TerminateRequests = 0;
    Start({"/s"});
    auto event = c.Make();
    Send(*event);
    EXPECT_EQ(Closed(), c.Ends);
    // Destroying the window before the next Start keeps a single window alive at a time.
    window.reset();
  }
}

// Moves count from the starting cursor, not from the previous move: after (103, 103), the move to
// (106, 103) ends the show although that step is only three pixels. A key addressed to the picture
// box is ignored because only the window's copy decides.
TEST_F(SSWindowTest, SmallMovesAddUpAndOnlyTheWindowsCopyOfAnEventCounts) {
  Start({"/s"});
  // Events reach the window through the application's filter.
  QMouseEvent still(QEvent::MouseMove, QPointF(101, 101), QPointF(101, 101), QPointF(101, 101),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // At one pixel from the start, this move must leave the show running when it passes through the
  // application's filter.
  QCoreApplication::sendEvent(window->windowHandle(), &still);
  EXPECT_FALSE(Closed());
  QMouseEvent near(QEvent::MouseMove, QPointF(103, 103), QPointF(103, 103), QPointF(103, 103),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  Send(near);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  window->DeactivateScrSaver(window->Image, &press);  // the widget's copy: decided already
  EXPECT_FALSE(Closed());
  QMouseEvent further(QEvent::MouseMove, QPointF(106, 103), QPointF(106, 103), QPointF(106, 103),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  Send(further);
  EXPECT_TRUE(Closed());
  // Ending by input opens the show's exit link, and only once.
  EXPECT_EQ(platform.OpenedUrls, std::vector<std::string>{"https://example.org/bye"});
}

TEST_F(SSWindowTest, F1OpensTheHelpAddressOnTheWayOut) {
  Start({"/s"});
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // F1 ends the show like other keys, but the help link is opened in place of the exit link, as
  // the single-entry list shows.
  Send(f1);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(platform.OpenedUrls, std::vector<std::string>{"https://example.org/help"});
}

TEST_F(SSWindowTest, AnEndDuringATransitionOnlyAsksTheTransitionToStop) {
  Start({"/s"});
  // TransitionBusy is global: it is set only around the first call to stand for a running
  // transition, then cleared so the second call sees none.
  TransitionBusy = true;
  window->FinishSceenSaver(true);
  TransitionBusy = false;
  EXPECT_TRUE(TransitionAbort);
  EXPECT_FALSE(Closed());
  // A log entry that starts with LoadModule would mean that a module was loaded although only an
  // abort was requested.
  for (const std::string& call : log)
    EXPECT_EQ(call.rfind("LoadModule", 0), std::string::npos) << call;
  // With no transition busy, the same call now closes the window.
  window->FinishSceenSaver(true);
  EXPECT_TRUE(Closed());
}

TEST_F(SSWindowTest, ARefusedPasswordKeepsTheShowRunning) {
  {
    // The desktop key is opened with creation allowed and closed before Start, so the window reads
    // the stored setting.
    RegistryKey key = *registry.OpenKey("Control Panel\\Desktop", true);
    key.WriteInteger("ScreenSaveUsePassword", 1);
    key.Close();
  }
  // SLIDESAVER_TEST_PASSWORD sets the check's answer: with 0 the key leaves the show running, and
  // with 1 the next key ends it.
  setenv("SLIDESAVER_TEST_PASSWORD", "0", 1);
  Start({"/s"});
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  Send(press);
  EXPECT_FALSE(Closed());
  // After a refusal, input is taken again, the timer runs and the cursor is hidden once more.
  EXPECT_FALSE(window->InputSuspended);
  EXPECT_TRUE(window->Timer.isActive());
  EXPECT_EQ(platform.CursorCount, -1) << "the cursor is hidden again";

  setenv("SLIDESAVER_TEST_PASSWORD", "1", 1);
  const std::string moduleLog = folder.File("modules.log");
  // The module log is named only now, so it records the second check alone.
  setenv("SLIDESAVER_TEST_MODULE_LOG", moduleLog.c_str(), 1);
  Send(press);
  EXPECT_TRUE(Closed());
  // The window's own deactivation while it closes asks nothing more.
  EXPECT_EQ(ReadWholeFile(moduleLog), "verify 0\n");
  // These variables are process-wide and would steer later tests if left set.
  unsetenv("SLIDESAVER_TEST_PASSWORD");
  unsetenv("SLIDESAVER_TEST_MODULE_LOG");
}

TEST_F(SSWindowTest, TheReleaseOfAKeyTypedIntoThePasswordDialogAsksNothing) {
  {
    RegistryKey key = *registry.OpenKey("Control Panel\\Desktop", true);
    key.WriteInteger("ScreenSaveUsePassword", 1);
    key.Close();
  }
  const std::string moduleLog = folder.File("modules.log");
  setenv("SLIDESAVER_TEST_MODULE_LOG", moduleLog.c_str(), 1);
  setenv("SLIDESAVER_TEST_PASSWORD", "1", 1);
  Start({"/s"});
  // Escape pressed in the dialog (input suspended) closes it; its release reaches the show.
  QKeyEvent escapeDown(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QKeyEvent escapeUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  // InputSuspended is set by hand around the press to stand for the open dialog.
  window->InputSuspended = true;
  Send(escapeDown);
  window->InputSuspended = false;
  // The release that follows a press made while input was suspended is ignored once: no check is
  // made and the show stays.
  Send(escapeUp);
  EXPECT_FALSE(Closed());
  EXPECT_FALSE(std::filesystem::exists(moduleLog)) << "the password was asked for again";
  // A key of the user's own still ends the show, the same key too.
  Send(escapeUp);
  EXPECT_TRUE(Closed());
  // One check in the log shows the release that ended the show was checked, and closing asked
  // nothing more.
  EXPECT_EQ(ReadWholeFile(moduleLog), "verify 0\n");
  unsetenv("SLIDESAVER_TEST_PASSWORD");
  unsetenv("SLIDESAVER_TEST_MODULE_LOG");
}

TEST_F(SSWindowTest, ClosingRemovesTheTemporaryFilesAndRestoresTheSystem) {
  Start({"/s"});
  // The test places SSDATA.DAT in the temporary folder itself, and closing deletes it.
  const std::string leftover = TempFolder() + "SSDATA.DAT";
  WriteWholeFile(leftover, "x");
  window->close();
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_EQ(platform.CursorCount, 1);  // shown by the window and by the component
  EXPECT_FALSE(platform.ScreenSaverRunning);
  // Closing clears the window's ScreenSaver pointer.
  EXPECT_EQ(window->ScreenSaver, nullptr);
}

TEST_F(SSWindowTest, APictureThatCannotBeDecodedIsSkippedAndTheShowGoesOn) {
  ShowSource show = ThreeColourShow();
  // Picture 2 becomes bytes that no decoder accepts, and a fourth picture with a metafile
  // extension is added, so two failures occur within one loop.
  show.Images[1] = PackagePayload::FromBytes("not a picture", ".bmp");
  show.Images.push_back(PackagePayload::FromBytes("RIFF", ".wmf"));
  WriteShowFile(program, BuildPackage(show));
  Start({"/s"});
  window->TimerTimer(&window->Timer);  // picture 2 fails
  // A failed picture leaves the previous one on screen and ShownIndex unchanged.
  EXPECT_EQ(window->ShownIndex, 0);
  EXPECT_EQ(ShownPixel(5, 5), 0x0000FFu);
  EXPECT_TRUE(fs::exists(TempFolder() + "SSIMG.bmp")) << "a failed picture's file stays";
  // The cursor has already moved past the failed picture, so this tick shows picture 3, blue, read
  // back as 0xFF0000.
  window->TimerTimer(&window->Timer);
  EXPECT_EQ(ShownPixel(5, 5), 0xFF0000u);
  window->TimerTimer(&window->Timer);  // the metafile is refused too
  EXPECT_EQ(window->ShownIndex, 2);
  // Even after the last entry fails, the timer keeps running because Loop is 1.
  EXPECT_TRUE(window->Timer.isActive());
}

// PNG and WebP pictures with a see-through left half, in each display mode: fitted as every
// picture is, the background showing through where they are transparent, as through a GIF's.
TEST_F(SSWindowTest, PngAndWebpPicturesAreFittedAndShowTheBackgroundThroughTheirTransparency) {
  constexpr Color Background = 0x00204080u;  // one colour at both ends of the gradient
  QImage halfClear(40, 20, QImage::Format_ARGB32);
  halfClear.fill(Qt::transparent);
  // Each call paints the right half (x from 20 to 39) of the shared image in the given colour and
  // leaves the left half transparent; the second call paints over the first call's colour.
  auto encode = [&](QColor colour, const char* format) {
    for (int y = 0; y < 20; ++y)
      for (int x = 20; x < 40; ++x) halfClear.setPixel(x, y, colour.rgb());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(halfClear.save(&buffer, format, 100));  // lossless WebP at 100
    return bytes.toStdString();
  };
  // Red is expected as 0x0000FF and green as 0x00FF00, with red in the low byte of Color.
  const struct {
    const char* extension;
    std::string bytes;
    Color colour;
  } pictures[] = {{".png", encode(Qt::red, "PNG"), 0x0000FFu},
                  {".WebP", encode(Qt::green, "WEBP"), 0x00FF00u}};
  // Mode 0 centres the picture at its own size, mode 1 stretches it over the window, and mode 2
  // fits it while keeping its 2:1 shape; each of the six combinations gets its own package and
  // window.
  for (const std::int32_t mode : {0, 1, 2}) {
    for (const auto& picture : pictures) {
      SCOPED_TRACE(std::string(picture.extension) + " in mode " + std::to_string(mode));
      ShowSource show = ThreeColourShow();
      show.Defaults.Stretch = mode;
      show.Defaults.BackColor1 = show.Defaults.BackColor2 = static_cast<std::int32_t>(Background);
      show.Images = {PackagePayload::FromBytes(picture.bytes, picture.extension)};
      WriteShowFile(program, BuildPackage(show));
      Start({"/s"});
      ASSERT_EQ(window->ShownIndex, 0);
      // For a 1024 x 768 window, mode 0 places the picture at left 492, top 374, right 532 and
      // bottom 394.
      const int w = window->width(), h = window->height();
      // Where the 40 x 20 picture lands: (left, top, right, bottom).
      int l = (w - 40) / 2, t = (h - 20) / 2, r = l + 40, b = t + 20;
      if (mode == 1) l = 0, t = 0, r = w, b = h;
      if (mode == 2) {
        // The assertion makes the width the limiting side, so the picture spans the full width at
        // a height of w / 2, centred; at 1024 x 768 that is 512 rows, from 128 to 640.
        ASSERT_GT(double(h) / 20, double(w) / 40) << "a screen wider than 2:1";
        const int nh = w * 20 / 40;
        l = 0, r = w, t = h / 2 - nh / 2, b = h / 2 + nh / 2;
      }
      const int midY = (t + b) / 2;
      // A quarter and three quarters across the picture's span give one sample in each half, at
      // its vertical middle.
      EXPECT_EQ(ShownPixel(l + (r - l) / 4, midY), Background) << "the clear half";
      EXPECT_EQ(ShownPixel(l + 3 * (r - l) / 4, midY), picture.colour) << "the coloured half";
      EXPECT_EQ(ShownPixel(r - 1, b - 1), picture.colour) << "the bottom-right corner";
      if (mode != 1) {
        // In mode 1, t is 0, and t - 1 would lie above the window, so this check runs only for
        // modes 0 and 2.
        EXPECT_EQ(ShownPixel(w / 2, t - 1), Background) << "above the picture";
      }
      window.reset();
    }
  }
}

// [red, a video, blue] fitted, with two melodies in order and no Loop, over a recording player.
class SSWindowMediaTest : public SSWindowTest {
 protected:
  // Points to the player handed to the window in Start, so it is used only while that window
  // exists.
  RecordingPlayer* player = nullptr;

  void StartMediaShow() {
    // The temporary folder is the test program's: start from an empty one.
    for (const auto& entry : fs::directory_iterator(TempFolder())) fs::remove_all(entry.path());
    ShowSource show = ThreeColourShow();
    show.Defaults.Stretch = 2;
    show.Defaults.Loop = 0;
    show.Images[1] = PackagePayload::FromBytes("a video", ".AVI");
    show.Melodies = {PackagePayload::FromBytes("melody 0", ".wav"),
                     PackagePayload::FromBytes("melody 1", ".mid")};
    WriteShowFile(program, BuildPackage(show));
    auto recording = std::make_unique<RecordingPlayer>();
    // A natural size of 320 x 120 is wider than the window's shape, so the panel fills the width
    // and its height is width * 120 / 320.
    recording->Natural = {0, 0, 320, 120};
    // Taken before the move, since recording is empty once it has been moved.
    player = recording.get();
    Start({"/s"}, std::move(recording));
  }
  std::string Temp(const char* name) { return TempFolder() + name; }
  std::vector<std::string> TempFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(TempFolder()))
      files.push_back(entry.path().filename().string());
    return files;
  }
};

TEST_F(SSWindowMediaTest, AVideoHoldsTheShowUntilItEndsAndTheMusicMovesOn) {
  StartMediaShow();
  EXPECT_EQ(player->Log.back(), "play " + Temp("SSSND.wav"))
      << "the first melody starts with the show";
  EXPECT_EQ(ReadWholeFile(Temp("SSSND.wav")), "melody 0");

  window->TimerTimer(&window->Timer);  // the video
  EXPECT_TRUE(window->VideoPlaying);
  EXPECT_FALSE(window->Timer.isActive());
  // While the video plays, ShownIndex is -1 and the timer stays stopped until the player reports
  // the end.
  EXPECT_EQ(window->ShownIndex, -1);
  EXPECT_EQ(player->Log.back(), "play " + Temp("SSIMG.AVI"));
  EXPECT_TRUE(player->Pending);
  // Fitted to the window's width, centred: 320x120 at the full width keeps its shape.
  const QRect panel = window->PanelDisplay->geometry();
  EXPECT_TRUE(window->PanelDisplay->isVisible());
  EXPECT_FALSE(window->PanelDisplay->isEnabled());
  EXPECT_EQ(panel.width(), window->frameGeometry().width());
  // At a width of 1024, that comes to 384 rows.
  EXPECT_EQ(panel.height(), panel.width() * 120 / 320);
  EXPECT_EQ(panel.top(), (window->frameGeometry().height() - panel.height()) / 2);
  // The player is given a rectangle of exactly the panel's size.
  EXPECT_EQ(player->Shown.Right, panel.width());
  EXPECT_EQ(player->Shown.Bottom, panel.height());
  player->DeliverQueued();  // the interrupted melody's outcome changes nothing
  EXPECT_TRUE(window->VideoPlaying);

  // A successful end hides the panel, starts the second melody, deletes the video's file and the
  // first melody's file, and restarts the timer at 1 ms.
  ASSERT_TRUE(player->Finish(MediaOutcome::Successful));
  EXPECT_FALSE(window->VideoPlaying);
  EXPECT_FALSE(window->PanelDisplay->isVisible());
  EXPECT_TRUE(window->Timer.isActive());
  EXPECT_EQ(window->Timer.interval(), 1) << "the next picture follows at once";
  EXPECT_EQ(player->Log.back(), "play " + Temp("SSSND.mid"))
      << "the melody after the interrupted one";
  EXPECT_EQ(TempFiles(), std::vector<std::string>{"SSSND.mid"})
      << "the video's and the first melody's files are gone";

  window->TimerTimer(&window->Timer);
  EXPECT_EQ(window->ShownIndex, 2);
  // Stretch 2 can leave bands above and below the picture, so the sample is taken at half height.
  EXPECT_EQ(ShownPixel(5, window->height() / 2), 0xFF0000u) << "blue, after the video";
}

TEST_F(SSWindowMediaTest, EndingDuringAVideoStopsItAndLeavesNoTemporaryFile) {
  StartMediaShow();
  window->TimerTimer(&window->Timer);
  ASSERT_TRUE(window->VideoPlaying);
  window->FinishSceenSaver(true);
  EXPECT_TRUE(Closed());
  // Ending the show closes the player and deletes both the video's and the melody's temporary
  // files.
  EXPECT_FALSE(player->IsOpen);
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
  player->DeliverQueued();  // the aborted video reports to a closed window: nothing happens
  EXPECT_FALSE(player->IsOpen);
}

TEST_F(SSWindowMediaTest, AVideoThatCannotBeOpenedIsSkippedAndTheMusicMovesOn) {
  StartMediaShow();
  // The player refuses to open the video's temporary file, so the window must skip that entry.
  player->FailingFiles = {Temp("SSIMG.AVI")};
  window->TimerTimer(&window->Timer);
  EXPECT_FALSE(window->VideoPlaying);
  EXPECT_FALSE(window->PanelDisplay->isVisible());
  EXPECT_EQ(window->ShownIndex, 0) << "the picture before stays";
  EXPECT_TRUE(window->Timer.isActive());
  EXPECT_EQ(player->Log.back(), "play " + Temp("SSSND.mid"));
  EXPECT_EQ(TempFiles(), std::vector<std::string>{"SSSND.mid"});
}

TEST_F(SSWindowTest, ADamagedShowEndsWithTheMessage) {
  // The program path now holds bytes that are no package: the window reports one message box and
  // one terminate request, and it never starts the timer.
  WriteWholeFile(program, "no show here");
  Start({"/s"});
  ASSERT_EQ(platform.MessageBoxes.size(), 1u);
  EXPECT_EQ(platform.MessageBoxes[0].Caption, "Screen Saver");
  EXPECT_EQ(platform.TerminateRequests, 1);
  EXPECT_FALSE(window->Timer.isActive());
}

TEST_F(SSWindowTest, ThePreviewShowsThePreviewBitmapAndNothingElse) {
  // In /p the preview payload is shown stretched and is held as a picture that is not a Bitmap, so
  // GetBitmap returns null.
  Start({"/p"});
  EXPECT_TRUE(window->PreviewRunning);
  EXPECT_TRUE(window->Image->HasPicture());
  EXPECT_EQ(window->Image->GetBitmap(), nullptr) << "a picture that is not a bitmap";
  EXPECT_TRUE(window->Image->Stretch());
  EXPECT_FALSE(window->Timer.isActive());
  // The preview file keeps the payload's upper-case extension.
  EXPECT_TRUE(fs::exists(TempFolder() + "SSIMG.BMP"));
  // No input filter runs in the preview: a key delivered to the window ends nothing.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QCoreApplication::sendEvent(window->windowHandle(), &press);
  EXPECT_FALSE(Closed()) << "the preview takes no input";
}

TEST_F(SSWindowTest, TheConfigurationShowsTheStoredSettingsAndSavesAllNineOnClose) {
  {
    // Seconds is stored as 100 and Effect as raw bytes before Start, so the window shows what it
    // read.
    RegistryKey key = *registry.OpenKey(SettingsKeyPath("Window test show"), true);
    key.WriteInteger("Seconds", 100);
    key.WriteInteger("Mute", 1);
    key.WriteString("Effect", std::string("\x05\x01", 2));
    key.Close();
  }
  Start({"/c"});
  EXPECT_FALSE(window->SaverRunning);
  EXPECT_TRUE(window->CfgBox->isVisible());
  // The stored 100 is shown as 60 and written back as 60 on close.
  EXPECT_EQ(window->Controls->edSeconds.Value(), 60);
  EXPECT_TRUE(window->Controls->cbMute.Checked());
  EXPECT_TRUE(window->Controls->lbEffects.Checked(0));
  EXPECT_TRUE(window->Controls->lbEffects.Checked(4));
  EXPECT_EQ(window->windowTitle(), "Window test show");
  // tmrPreviewTrans runs in configuration mode.
  EXPECT_TRUE(window->tmrPreviewTrans.isActive());
  window->close();
  std::optional<RegistryKey> key = registry.OpenKey(SettingsKeyPath("Window test show"), false);
  ASSERT_TRUE(key);
  for (const char* name : {"Seconds", "Stretch", "DisplayOrder", "DesktopStart", "Loop", "Mute",
                           "ShuffleMelody", "Effect", "EffectSpeed"})
    EXPECT_TRUE(key->ValueExists(name)) << name;
  EXPECT_EQ(key->ReadInteger("Seconds"), 60);
  EXPECT_EQ(key->ReadString("Effect"), std::string("\x01\x05", 2));
  EXPECT_TRUE(platform.OpenedUrls.empty()) << "the exit address belongs to the show";
}

}  // namespace
