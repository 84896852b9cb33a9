/*
 * Implements the main window that serves every run mode: the full-screen show, the preview in a
 * host window, and the configuration panel. The constructor builds the design, finds its named
 * controls and hands the window to TScreenSaver, whose callbacks set SaverRunning and
 * PreviewRunning or prepare the panel. Create() calls the component's Loaded() and then
 * FormCreate, which acts on those flags. In the show, the slide Timer drives LoadImage, which
 * extracts each entry to a temporary file and either draws it over the background or starts a
 * video, while an application-wide event filter ends the show on input. Closing deletes temporary
 * files, stops the player and, in configuration mode, saves the settings.
 */
#include "app/sswindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/about_window.h"
#include "app/config_controls.h"
#include "app/picture_box.h"
#include "app/picture_box_target.h"
#include "app/sample_pictures.h"
#include "app/widget_panel.h"
#include "app/window_designs.h"
#include "base/random.h"
#include "base/text_encoding.h"
#include "codec/picture_loader.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop/wallpaper_file.h"
#include "gfx/picture_draw.h"
#include "os/file.h"
#include "os/foreign_parent.h"
#include "os/platform.h"
#include "os/registry.h"
#include "os/temp_folder.h"
#include "showdata/extract_entry.h"
#include "showdata/show_reader.h"
#include "slideshow/fitting.h"
#include "slideshow/gradient.h"
#include "trans/transition.h"

namespace {

// The colour integer holds red in the low byte, green in the next and blue in the third; the top
// byte is ignored.
QColor ToQColor(std::int32_t color) {
  const auto c = static_cast<std::uint32_t>(color);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// The slide timer's interval: the seconds a picture stays, kept within what the panel allows.
int SlideInterval(std::int32_t seconds) {
  // Example: 0 or a negative number of seconds gives 1000 ms, and 90 seconds gives 60000 ms.
  return std::clamp(seconds, 1, 60) * 1000;
}

}  // namespace

TSSWindow::TSSWindow(Environment environment) : env_(std::move(environment)) {
  // The design has to exist before findChild can find the controls by name. A missing control
  // throws, because every later step dereferences these pointers.
  SetupSSWindowDesign(*this);
  Image = findChild<PictureBox*>(QStringLiteral("Image"));
  PanelDisplay = findChild<QWidget*>(QStringLiteral("PanelDisplay"));
  CfgBox = findChild<QWidget*>(QStringLiteral("CfgBox"));
  ImgPreviewTrans = findChild<PictureBox*>(QStringLiteral("ImgPreviewTrans"));
  lbEffects = findChild<QListWidget*>(QStringLiteral("lbEffects"));
  btnWebsite = findChild<QPushButton*>(QStringLiteral("btnWebsite"));
  if (!Image || !PanelDisplay || !CfgBox || !ImgPreviewTrans || !lbEffects || !btnWebsite)
    throw std::logic_error("the main window's design lacks a control");
  Controls = std::make_unique<CfgBoxControls>(*CfgBox);
  displayPanel_ = std::make_unique<WidgetPanel>(*PanelDisplay);
  cfgPanel_ = std::make_unique<WidgetPanel>(*CfgBox);
  ImgPT1 = SamplePicture1();
  ImgPT2 = SamplePicture2();
  // When the environment brings no player, a NoMediaPlayer is used, so MPlay is never null for the
  // melody and video code.
  if (env_.mediaPlayer)
    MPlay = std::move(env_.mediaPlayer);
  else
    MPlay = std::make_unique<NoMediaPlayer>();
  Music = std::make_unique<MelodySequence>(*MPlay, static_cast<MelodyHost&>(*this));
  MPlay->OnNotify = [this](MediaOutcome outcome) { MPlayNotify(outcome); };

  // These are starting values only: ReadData and FormCreate replace the slide interval with the
  // one from the settings. The preview timer checks every 200 ms whether an effect demonstration
  // was requested.
  Timer.setInterval(5000);
  tmrPreviewTrans.setInterval(200);
  connect(&Timer, &QTimer::timeout, this, [this] { TimerTimer(&Timer); });
  connect(&tmrPreviewTrans, &QTimer::timeout, this,
          [this] { tmrPreviewTransTimer(&tmrPreviewTrans); });
  WireControls();
  // Mouse tracking on both the window and the picture control makes plain moves, with no button
  // held, arrive as MouseMove events. The event filter relies on those to end the show.
  setMouseTracking(true);
  Image->setMouseTracking(true);

  // The callbacks are set here, before Create() calls Loaded(), so whichever mode the component
  // enters reaches these handlers.
  ScreenSaver = std::make_unique<TScreenSaver>(*this, env_.platform, env_.registry, env_.arguments);
  ScreenSaver->ConfigurationBoxStyle = cbsPanel;
  ScreenSaver->ConfigurationBoxPanel = cfgPanel_.get();
  ScreenSaver->OnPreviewActive = [this](TScreenSaver& s) { ScreenSaverPreviewActive(s); };
  ScreenSaver->OnMainSaverActive = [this](TScreenSaver& s) { ScreenSaverMainSaverActive(s); };
  ScreenSaver->OnConfigBoxActive = [this](TScreenSaver& s) { ScreenSaverConfigBoxActive(s); };
}

TSSWindow::~TSSWindow() {
  // The application-wide filter is removed, and the component destroyed, while the rest of the
  // window is still intact.
  if (filterInstalled_) qApp->removeEventFilter(this);
  ScreenSaver.reset();
}

void TSSWindow::WireControls() {
  // A button missing from the design is skipped rather than wired. Each click passes the button to
  // its handler as the sender.
  const auto button = [this](const char* name, void (TSSWindow::*handler)(QObject*)) {
    if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
      connect(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
  };
  button("btnSelectAll", &TSSWindow::btnSelectAllClick);
  button("btnSelectNone", &TSSWindow::btnSelectNoneClick);
  button("btnAbout", &TSSWindow::btnAboutClick);
  button("btnWebsite", &TSSWindow::btnWebsiteClick);
  button("btnClose", &TSSWindow::btnCloseClick);
  // A click and a change of current row (for example with the arrow keys) both request a preview,
  // so browsing with the keyboard also demonstrates each effect.
  connect(lbEffects, &QListWidget::itemClicked, this, [this] { lbEffectsClick(lbEffects); });
  connect(lbEffects, &QListWidget::currentRowChanged, this, [this] { lbEffectsClick(lbEffects); });
}

void TSSWindow::Create() {
  ScreenSaver->Loaded();
  FormCreate(this);
}

// --- The component's events -----------------------------------------------------------------

void TSSWindow::ScreenSaverMainSaverActive(TScreenSaver&) {
  SaverRunning = true;
}

void TSSWindow::ScreenSaverPreviewActive(TScreenSaver& sender) {
  PreviewRunning = true;
  // The preview counts as a running saver, so both flags are set. FormCreate checks PreviewRunning
  // inside its SaverRunning branch.
  ScreenSaverMainSaverActive(sender);
}

void TSSWindow::ScreenSaverConfigBoxActive(TScreenSaver&) {
  // Enter and Escape close the panel's window, as its Close button does.
  for (const auto key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    // The shortcuts are children of the window, so they go with it. They are created only in
    // configuration mode.
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, [this] { btnCloseClick(this); });
  }
  // ReadData(true) fills the panel from the show's settings but skips the picture cursor and the
  // melody reset, which run only when settingsOnly is false.
  ReadData(true);
}

// --- Creation, showing, closing -------------------------------------------------------------

void TSSWindow::FormCreate(QObject*) {
  env_.platform.HideApplicationWindow();
  // When SaverRunning is false the window is the configuration panel, handled in the else branch
  // below.
  if (SaverRunning) {
    FirstImage = true;
    // The preview paints black and shows only the show's preview picture. It starts no timer, no
    // music and no input filter.
    if (PreviewRunning) {
      QPalette p = palette();
      p.setColor(QPalette::Window, Qt::black);
      setPalette(p);
      LoadPreviewImage();
      return;
    }
    Randomize();
    BackgroundSurface = Bitmap();
    // If ReadData returns false, setup stops here, before the music, the input filter and the
    // timer.
    if (!ReadData(false)) return;
    try {
      Music->Start();
    } catch (const std::exception&) {
      // A melody that cannot be copied out of the show leaves the show silent; it goes on.
    }
    // Only the full-screen show installs the application-wide filter. Once installed, every event
    // of every object passes through eventFilter.
    qApp->installEventFilter(this);
    filterInstalled_ = true;
    // ChooseNextCounter moves on from -1. With DesktopStart, LoadImage(-1) shows a screenshot of
    // the desktop first, and FirstImage is cleared so the first real picture arrives through a
    // transition.
    Sequence.ImageCursor = -1;
    ChooseNextCounter();
    if (Settings.DesktopStart) {
      FirstImage = false;
      LoadImage(-1);
    } else {
      LoadImage(Sequence.ImageCursor);
      ChooseNextCounter();
    }
    const std::int32_t count = Package.Trailer.ImageCount;
    // No timer runs while a video plays (VideoEnded restarts it), when there are no pictures, or
    // when a single picture is all there is. Example: one picture with DesktopStart still starts
    // the timer, once.
    if (VideoPlaying || count < 1 || (count < 2 && !Settings.DesktopStart)) {
      Timer.stop();
      return;
    }
    // With a single picture after the desktop screenshot, the timer runs once, so that the
    // picture follows the screenshot.
    Timer.setInterval(Settings.DesktopStart ? 1 : SlideInterval(Settings.Seconds));
    Timer.start();
  } else {
    // The preview control starts with the second sample picture; each demonstration after that
    // passes to the other one.
    PictureBoxTarget target(*ImgPreviewTrans);
    RunTransition(target, ImgPT2.Canvas(), 0, 0, 0);
    tmrPreviewTrans.start();
  }
}

void TSSWindow::ShowMainForm() {
  switch (state_) {
    case WindowState::Maximized:
      // Full screen takes the screen's geometry first, as SetWindowState also does.
      if (QScreen* s = screen()) setGeometry(s->geometry());
      showFullScreen();
      break;
    case WindowState::Minimized:
      showMinimized();
      break;
    case WindowState::Normal:
      show();
      break;
  }
}

void TSSWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only show and hide events that come from the program itself, not spontaneous ones from the
  // window system, run the form's handlers.
  if (!event->spontaneous()) FormShow(this);
}

void TSSWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) FormHide(this);
}

void TSSWindow::closeEvent(QCloseEvent* event) {
  // closed_ makes FormClose run only once even if close events repeat. It also tells the input
  // filter and the timer tick that the window has closed.
  if (!closed_) {
    closed_ = true;
    FormClose(this);
  }
  event->accept();
  // Closing the main window ends the program, whatever other windows exist.
  env_.platform.Terminate();
}

void TSSWindow::FormShow(QObject*) {
  // The cursor position at show time is the point that MouseMoveSlack is measured from.
  StartCursorPos = env_.platform.CursorPos();
}

void TSSWindow::FormHide(QObject*) {
  if (filterInstalled_) qApp->removeEventFilter(this);
  filterInstalled_ = false;
}

void TSSWindow::DeleteTempFile(const std::string& path) {
  // Failures, such as the file being gone already, are ignored.
  std::remove(path.c_str());
}

void TSSWindow::FormClose(QObject*) {
  // Setting TransitionAbort stops a running transition. The timer is stopped so that no new
  // picture starts during the close.
  TransitionAbort = true;
  Timer.stop();
  hide();
  env_.platform.ShowCursor(true);
  std::string temp;
  try {
    // TempFolder can throw. temp then stays empty, and that later skips deleting the melody file.
    temp = TempFolder();
    DeleteTempFile(temp + std::string(LeftoverDataFileName));
  } catch (const std::exception&) {
    // No private folder: nothing of ours can be in it.
  }
  // Once ScreenSaver is reset, FinishSceenSaver finds it null and skips the password check.
  ScreenSaver.reset();
  // However the window closes (the host may close it during a video), nothing keeps playing
  // and the player's file goes with it.
  try {
    StopMediaPlayer();
  } catch (const std::exception&) {
    // Closing goes on.
  }
  // Outside the preview, the melody being played loses its file, the show opens its exit link
  // (which F1 may have replaced with the help link), and the configuration panel saves its
  // controls.
  if (!PreviewRunning) {
    if (!temp.empty() && Music->IsMelody(Music->MelodyCursor))
      DeleteMelodyFile(Music->MelodyCursor);
    if (SaverRunning && !ExitLink.empty()) env_.platform.OpenUrl(ExitLink);
    if (!SaverRunning) {
      try {
        SettingsControls controls = Controls->Controls();
        SaveSettings(env_.registry, Package.Texts.ShowTitle(), controls);
      } catch (const std::exception& e) {
        env_.platform.MessageBox(std::string("The settings could not be saved:\r\n") + e.what(),
                                 env_.platform.ApplicationTitle(), MessageBoxIcon::Warning);
      }
    }
  }
  if (SaverRunning) {
    // The show frees its background and its picture list once it has closed.
    BackgroundSurface = Bitmap();
    Package.Images.clear();
  }
}

// --- Input and the end of the show ----------------------------------------------------------

bool TSSWindow::eventFilter(QObject* watched, QEvent* event) {
  // The filter only observes: it always passes the event on, so input still reaches its receiver.
  if (filterInstalled_) DeactivateScrSaver(watched, event);
  return QWidget::eventFilter(watched, event);
}

void TSSWindow::DeactivateScrSaver(QObject* receiver, QEvent* event) {
  // A key typed into the password dialog is the dialog's: its release, which may come after the
  // dialog closed (Escape), does not ask for the password again.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      receiver->isWindowType()) {
    const int typed = static_cast<QKeyEvent*>(event)->key();
    if (InputSuspended && event->type() == QEvent::KeyPress)
      dialogKeys_.insert(typed);
    else if (event->type() == QEvent::KeyRelease && dialogKeys_.erase(typed) > 0 && !InputSuspended)
      return;
  }
  // Once the window closes, its own hiding (which deactivates it) asks for nothing more.
  if (InputSuspended || closed_) return;
  // end decides whether the show is asked to end; keyDown and key carry the pressed key for the F1
  // and F2 checks.
  bool end = false;
  bool keyDown = false;
  int key = 0;
  switch (event->type()) {
    case QEvent::MouseMove:
      // Each mouse event reaches the filter once for the window and once per widget: the
      // window's copy decides.
      if (receiver->isWindowType()) {
        const QPoint p = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // Example: with a slack of s, a move of more than s pixels on either axis away from
        // StartCursorPos ends the show.
        end = std::abs(p.x() - StartCursorPos.X) > MouseMoveSlack ||
              std::abs(p.y() - StartCursorPos.Y) > MouseMoveSlack;
      }
      break;
    case QEvent::MouseButtonPress:
      if (receiver->isWindowType()) {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
        // Only the left, right and middle buttons count; other buttons are ignored.
        end = b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton;
      }
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (receiver->isWindowType()) {
        end = true;
        keyDown = event->type() == QEvent::KeyPress;
        key = static_cast<QKeyEvent*>(event)->key();
      }
      break;
    case QEvent::WindowDeactivate:
      // The main window itself losing activation also ends the show.
      end = receiver == this;
      break;
    default:
      break;
  }
  if (!end) return;
  // F1 ends the show like any other key, but first replaces the exit link with the help link, so
  // that closing opens the help link.
  if (keyDown && key == Qt::Key_F1 && !Package.Texts.HelpKeyLink().empty())
    ExitLink = Package.Texts.HelpKeyLink();
  // F2 does not end the show: it makes the picture the wallpaper and returns.
  if (keyDown && key == Qt::Key_F2) {
    SetCurrentImageAsWallpaper();
    return;
  }
  FinishSceenSaver(true);
}

void TSSWindow::FinishSceenSaver(bool endRequested) {
  // The password is checked only when no transition is running. During a transition, the request
  // only sets TransitionAbort, and LoadImage calls back here once the transition returns.
  if (endRequested && !TransitionBusy) {
    // Suspend stops the timer and silences the filter while the password dialog runs. Resume
    // restarts the timer even if the check then fails.
    Suspend();
    const bool ok = ScreenSaver ? ScreenSaver->VerifyPassword() : true;
    Resume();
    if (!ok) endRequested = false;
  }
  if (!endRequested) return;
  try {
    StopMediaPlayer();
    if (TransitionBusy) {
      TransitionAbort = true;
      return;
    }
    // close() runs closeEvent, which calls FormClose and then ends the program.
    close();
  } catch (...) {
    // The end goes on regardless.
  }
}

void TSSWindow::StopMediaPlayer() {
  // Notifications are turned off first. Then the player closes, and its file, if it has one, is
  // deleted.
  MPlay->SetNotify(false);
  MPlay->Close();
  if (!MPlay->FileName().empty()) DeleteTempFile(MPlay->FileName());
}

void TSSWindow::Suspend() {
  InputSuspended = true;
  Timer.stop();
}

void TSSWindow::Resume() {
  Timer.start();
  InputSuspended = false;
}

void TSSWindow::SetCurrentImageAsWallpaper() {
  // Nothing shown yet, the desktop screenshot or a video: no picture to take.
  if (ShownIndex < 0) return;
  try {
    // The notice is written on the shown bitmap and repainted at once, because the wallpaper work
    // that follows runs on this thread before the event loop can paint.
    Image->TextOut(100, 200, QStringLiteral("Setting this picture as wallpaper"));
    Image->repaint();
    const PackageEntry& entry = Package.Images.at(static_cast<std::size_t>(ShownIndex));
    // The wallpaper comes from the entry's bytes in the program file, not from the drawn screen,
    // and follows the show's Stretch setting.
    SaveWallpaper({env_.programPath, ImageFileOffset(Package, entry), entry.Size,
                   ExtensionText(entry.Extension)},
                  Settings.Stretch, env_.registry);
    if (env_.desktop != nullptr) SetDeskWallpaper(env_.registry, *env_.desktop);
  } catch (const std::exception& e) {
    // The show goes on; there is no one to tell but the log.
    std::fprintf(stderr, "slidesaver: the picture could not be made the wallpaper: %s\n", e.what());
  }
}

// --- The show ---------------------------------------------------------------------------------

bool TSSWindow::ReadData(bool settingsOnly) {
  ReadDataSteps steps;
  // ::ReadData calls these steps. Settings start from the show's defaults and are then overlaid
  // with what the registry holds under the show's title.
  steps.LoadSettings = [this](const ShowPackage& p) {
    Settings = DefaultSettings(p);
    LoadSettings(env_.registry, p.Texts.ShowTitle(), Settings);
  };
  steps.FillControls = [this](const ShowPackage& p) {
    SettingsControls controls = Controls->Controls();
    PutSettingsIntoControls(Settings, controls);
    // Filling the controls also sets the slide interval and the titles, and hides the website
    // button when the show has no website link.
    Timer.setInterval(SlideInterval(Settings.Seconds));
    env_.platform.SetApplicationTitle(p.Texts.ShowTitle());
    setWindowTitle(FromWindows1252(p.Texts.ShowTitle()));
    btnWebsite->setVisible(!p.Texts.WebsiteLink().empty());
  };
  steps.SetWindowColor = [this](std::int32_t color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    setPalette(p);
  };
  steps.BuildBackground = [this](const ShowPackage&) { BuildBackground(); };
  const bool ok = ::ReadData(env_.programPath, settingsOnly, Package, env_.platform, steps);
  // ExitLink is taken even when the read fails, from whatever the package holds.
  ExitLink = Package.Texts.ExitLink();
  // Only a full, successful read prepares the show: the picture cursor goes to 0, and the melody
  // sequence gets the melody count and the playing options.
  if (ok && !settingsOnly) {
    Sequence.ImageCursor = 0;
    Music->Reset(static_cast<std::int32_t>(Package.Melodies.size()),
                 {Settings.Loop, Settings.Mute, Settings.ShuffleMelody});
  }
  return ok;
}

Point TSSWindow::ClientSize() const {
  // The picture control fills the client area; before the window is shown its layout has not
  // run yet, so it is placed here.
  Image->setGeometry(0, 0, width(), height());
  return {width(), height()};
}

void TSSWindow::BuildBackground() {
  const Point size = ClientSize();
  const PackageTrailer& t = Package.Trailer;
  BackgroundSurface = Bitmap(size.X, size.Y);
  BitmapCanvas& surface = BackgroundSurface.Surface();
  // The whole surface is first filled with the first back colour, so a tile with transparency has
  // that colour beneath it.
  surface.SetBrushColor(static_cast<Color>(t.BackColor1));
  surface.FillRect({0, 0, size.X, size.Y});
  // A BackgroundSize of 0 means the package has no background picture; a gradient between the
  // trailer's two colours, in its style, fills the window instead.
  if (t.BackgroundSize == 0) {
    FillGradient(surface, GradientStyleCode(t.GradientStyle), static_cast<Color>(t.BackColor1),
                 static_cast<Color>(t.BackColor2), {0, 0, size.X, size.Y});
    return;
  }
  const std::string path =
      TempFileName(TempFolder(), BackgroundPrefix, ExtensionText(t.BackgroundExt));
  Picture tile;
  try {
    // The tile is extracted to a temporary file so it can be decoded. The file is deleted on
    // success and on failure, and a failure still reaches the caller.
    ExtractEntry(env_.programPath, path, BackgroundFileOffset(Package), t.BackgroundSize);
    tile = LoadPicture(path);
  } catch (...) {
    DeleteTempFile(path);
    throw;
  }
  DeleteTempFile(path);
  const int pw = tile.Width(), ph = tile.Height();
  if (pw <= 0 || ph <= 0) return;  // nothing to tile with: the window's colour stays
  // Tiles start at the top-left and repeat, and the last row and column extend past the edge.
  // Example: a window 1024 wide with tiles 300 wide draws them at x = 0, 300, 600 and 900.
  for (std::int32_t y = 0; y < size.Y; y += ph)
    for (std::int32_t x = 0; x < size.X; x += pw)
      DrawPicture(surface, {x, y, x + pw, y + ph}, tile.Image, tile.HasTransparency);
}

void TSSWindow::ChooseNextCounter() {
  Sequence.ChooseNextCounter(Package.Trailer.ImageCount, Settings.DisplayOrder);
}

void TSSWindow::TimerTimer(QObject*) {
  // The timer is stopped for the tick so it cannot fire again while a picture loads. It is
  // restarted only when there is more to show.
  Timer.stop();
  if (PreviewRunning)
    LoadPreviewImage();
  else
    LoadImage(Sequence.ImageCursor);
  // The next index is chosen after the picture is shown, so Sequence.ImageCursor holds the picture
  // that the next tick loads.
  ChooseNextCounter();
  Timer.setInterval(SlideInterval(Settings.Seconds));
  // A window closed during the tick (the user ended the show) starts nothing more.
  if (Package.Trailer.ImageCount > 1 && !PreviewRunning && !VideoPlaying && !closed_) Timer.start();
}

void TSSWindow::DrawAtOnce(Bitmap& picture) {
  Image->Canvas().Draw(0, 0, picture.Canvas());
}

void TSSWindow::LoadImage(std::int32_t index) {
  const Point size = ClientSize();
  // Each picture is composed on a fresh bitmap the size of the client area: the background first,
  // then the picture fitted over it.
  Bitmap work(size.X, size.Y);
  work.Canvas().Draw(0, 0, BackgroundSurface.Canvas());
  if (index == -1) {
    // Index -1 is the desktop screenshot. It is drawn without a transition, and setting ShownIndex
    // to -1 stops F2 from taking it as a picture.
    Bitmap desktop = Bitmap::FromImage(env_.platform.GrabScreen());
    work.Canvas().Draw(0, 0, desktop.Canvas());
    DrawAtOnce(work);
    ShownIndex = -1;
    return;
  }
  std::string videoFile;  // a video closed the player, ending the melody
  try {
    const PackageEntry& entry = Package.Images.at(static_cast<std::size_t>(index));
    const std::string extension = ExtensionText(entry.Extension);
    const std::string path = TempFileName(TempFolder(), ImagePrefix, extension);
    ExtractEntry(env_.programPath, path, ImageFileOffset(Package, entry), entry.Size);

    // A video plays in PanelDisplay instead: the picture area shows only the background, the
    // player is closed and reopened on the new file, and the panel is fitted to the video's
    // natural size within the screen.
    if (IsVideoExtension(extension)) {
      DrawAtOnce(work);
      MPlay->SetNotify(false);
      MPlay->SetDisplay(nullptr);
      MPlay->Close();
      videoFile = path;
      MPlay->SetFileName(path);
      MPlay->Open();
      const Rect natural = MPlay->DisplayRect();
      PanelDisplay->setEnabled(false);
      const Point screenSize = env_.platform.ScreenSize();
      const Rect panel =
          FitVideo(Settings.Stretch, screenSize.X, screenSize.Y, frameGeometry().width(),
                   frameGeometry().height(), natural.Right, natural.Bottom);
      PanelDisplay->setGeometry(panel.Left, panel.Top, static_cast<int>(panel.Width()),
                                static_cast<int>(panel.Height()));
      MPlay->SetDisplay(PanelDisplay);
      MPlay->SetDisplayRect({0, 0, PanelDisplay->width(), PanelDisplay->height()});
      MPlay->Play();
      PanelDisplay->show();
      // Notifications are turned on only once playback is set up. The slide timer stays stopped
      // until VideoEnded restarts it.
      MPlay->SetNotify(true);
      Timer.stop();
      VideoPlaying = true;
      ShownIndex = -1;
      FirstImage = false;
      return;
    }

    const Picture picture = LoadPicture(path);
    DrawPicture(work.Surface(),
                FitPicture(Settings.Stretch, size.X, size.Y, picture.Width(), picture.Height()),
                picture.Image, picture.HasTransparency);
    ShownIndex = index;
    // The first picture appears at once. Later ones pass through an effect chosen by RandomEffect
    // from Settings.Effect, with steps taken from the window width and the effect speed.
    if (FirstImage) {
      DrawAtOnce(work);
    } else {
      PictureBoxTarget target(*Image);
      RunTransition(target, work.Canvas(), RandomEffect(Settings.Effect), 0,
                    SpeedSteps(frameGeometry().width(), Settings.EffectSpeed));
      // An end requested during the transition only set TransitionAbort; the request is completed
      // here.
      if (TransitionAbort) FinishSceenSaver(true);
    }
    // A still picture's file is deleted right after use, while a video's file stays until the
    // video ends.
    DeleteTempFile(path);
    FirstImage = false;
  } catch (...) {
    // A picture or video that cannot be shown is skipped; the show goes on. A video that
    // could not start has still cut the melody short: its file goes, and the music moves on
    // as after a video.
    if (!videoFile.empty() && !VideoPlaying) {
      DeleteTempFile(videoFile);
      MPlayNotify(MediaOutcome::Successful);
    }
  }
}

std::string TSSWindow::MelodyFileName(std::int32_t index) const {
  // DeleteMelodyFile rebuilds the path the same way ExtractMelody does, rather than storing it.
  return TempFileName(
      TempFolder(), MelodyPrefix,
      ExtensionText(Package.Melodies.at(static_cast<std::size_t>(index)).Extension));
}

std::string TSSWindow::ExtractMelody(std::int32_t index) {
  // .at() throws for an index outside the melody list.
  const PackageEntry& entry = Package.Melodies.at(static_cast<std::size_t>(index));
  const std::string path = MelodyFileName(index);
  ExtractEntry(env_.programPath, path, MelodyFileOffset(Package, entry), entry.Size);
  return path;
}

void TSSWindow::DeleteMelodyFile(std::int32_t index) {
  DeleteTempFile(MelodyFileName(index));
}

void TSSWindow::VideoEnded(const std::string& videoFile) {
  PanelDisplay->hide();
  DeleteTempFile(videoFile);
  // The next picture follows at once.
  Timer.setInterval(1);
  Timer.start();
  VideoPlaying = false;
}

void TSSWindow::LoadPreviewImage() {
  const std::string path = ExtractPreview(env_.programPath, TempFolder());
  if (path.empty()) return;  // no show: the preview stays black
  Image->SetPicture(LoadPicture(path).Image);
  // The preview picture is a plain QImage, stretched to fill the window.
  Image->SetStretch(true);
}

// --- The configuration panel ----------------------------------------------------------------

void TSSWindow::btnSelectAllClick(QObject*) {
  for (int i = 0; i < Controls->lbEffects.Count(); ++i) Controls->lbEffects.SetChecked(i, true);
}

void TSSWindow::btnSelectNoneClick(QObject*) {
  for (int i = 0; i < Controls->lbEffects.Count(); ++i) Controls->lbEffects.SetChecked(i, false);
}

void TSSWindow::lbEffectsClick(QObject*) {
  // A click aborts any running demonstration and leaves a request, which the 200 ms timer takes up
  // once no transition is busy.
  TransitionAbort = true;
  PreviewRequested = true;
}

void TSSWindow::tmrPreviewTransTimer(QObject*) {
  const int selected = Controls->lbEffects.SelectedIndex();
  // Nothing runs while a transition is busy, when no request is waiting, or when no row is
  // selected. A waiting request is kept for a later tick.
  if (TransitionBusy || !PreviewRequested || selected < 0) return;
  PreviewRequested = false;
  PictureBoxTarget target(*ImgPreviewTrans);
  // Row i plays effect i + 1 with 32 steps, passing alternately towards the second and the first
  // sample picture.
  RunTransition(target, (PreviewToggle ? ImgPT2 : ImgPT1).Canvas(), selected + 1, 50, 32);
  PreviewToggle = !PreviewToggle;
}

void TSSWindow::btnAboutClick(QObject*) {
  if (AboutWindow != nullptr) AboutWindow->exec();
}

void TSSWindow::btnWebsiteClick(QObject*) {
  env_.platform.OpenUrl(Package.Texts.WebsiteLink());
}

void TSSWindow::btnCloseClick(QObject*) {
  close();
}

// --- The form as the screen-saver component sees it ------------------------------------------

std::vector<FormPanel*> TSSWindow::Panels() {
  return {displayPanel_.get(), cfgPanel_.get()};
}

WindowId TSSWindow::Handle() {
  return winId();
}

void TSSWindow::SetWindowState(WindowState state) {
  state_ = state;
  if (state == WindowState::Maximized) {
    // Full screen: without a window manager, showing full screen keeps the old size, so the
    // window takes the screen's geometry first.
    if (QScreen* s = screen()) setGeometry(s->geometry());
  }
}

void TSSWindow::SetBorderStyle(FormBorderStyle style) {
  if (style == FormBorderStyle::None) {
    setWindowFlag(Qt::FramelessWindowHint, true);
  } else {
    // Any other border style keeps the window's other flags but makes it a fixed-size dialog with
    // no minimise or maximise buttons.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  }
}

void TSSWindow::SetStayOnTop() {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void TSSWindow::SetPlacement(FormPlacement placement) {
  // Only ScreenCenter changes anything. It centres the window in the screen's available area,
  // which leaves out reserved areas.
  if (placement != FormPlacement::ScreenCenter) return;
  if (QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TSSWindow::SetLeft(std::int32_t left) {
  move(left, y());
}

void TSSWindow::SetBounds(std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h) {
  setGeometry(left, top, w, h);
}

void TSSWindow::SetSize(std::int32_t w, std::int32_t h) {
  resize(w, h);
}

void TSSWindow::SetClientSize(std::int32_t w, std::int32_t h) {
  // The client size is fixed, so the window cannot be resized.
  setFixedSize(w, h);
}

void TSSWindow::ScaleBy(std::int32_t m, std::int32_t d) {
  // Zero or negative factors leave everything as it is. Each direct child except the picture
  // control is scaled by m/d through 64-bit products. Example: m = 120 and d = 96 turn a child 200
  // wide into one 250 wide.
  if (d <= 0 || m <= 0) return;
  const auto scale = [m, d](int v) {
    return static_cast<int>(static_cast<std::int64_t>(v) * m / d);
  };
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child == Image) continue;  // laid out to fill the window
    const QRect g = child->geometry();
    child->setGeometry(scale(g.x()), scale(g.y()), scale(g.width()), scale(g.height()));
  }
  QFont f = font();
  // Only a font set in points is scaled; a font set in pixels reports -1 and keeps its size.
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * m / d);
  setFont(f);
}

bool TSSWindow::EmbedInto(WindowId parent) {
  // Embedding works only when main has already attached the host window. The parent id passed here
  // is not used.
  if (env_.foreignParent == nullptr || !env_.foreignParent->Attached()) return false;
  (void)parent;  // the host window was wrapped before this window was built
  setEnabled(false);
  // The window needs a native handle before it can be embedded, so winId() forces one to be
  // created. The callback given to Embed exits the event loop with code 0.
  setAttribute(Qt::WA_NativeWindow);
  winId();
  env_.foreignParent->Embed(windowHandle(), [] { QCoreApplication::exit(0); });
  return true;
}
