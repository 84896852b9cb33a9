#pragma once
// The main window: the only window of the slideshow, the embedded preview, and the
// configuration panel's dialog. Its screen-saver component decides the run mode while the
// window is built; the handlers below start that mode's work, filter the input that ends the
// full-screen show, and save and clean up when the window closes.

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/rect.h"
#include "gfx/bitmap.h"
#include "media/media_player.h"
#include "saver/saver_form.h"
#include "saver/screen_saver.h"
#include "settings/show_settings.h"
#include "showdata/package.h"
#include "slideshow/melody_sequence.h"
#include "slideshow/sequencing.h"

class CfgBoxControls;
class DesktopWallpaper;
class ForeignParent;
class Platform;
class PictureBox;
class QPushButton;
class QListWidget;
class Registry;
class TAboutWindow;
class WidgetPanel;

class TSSWindow : public QWidget, public SaverForm, private MelodyHost {
  Q_OBJECT

 public:
  static constexpr std::int32_t MouseMoveSlack = 5;

  struct Environment {
    Platform& platform;
    Registry& registry;
    std::vector<std::string> arguments;
    std::string programPath;                 // the file the show is read from
    ForeignParent* foreignParent = nullptr;  // the preview's host window, when there is one
    DesktopWallpaper* desktop = nullptr;     // told of a new wallpaper, when there is one
    std::unique_ptr<MediaPlayer> mediaPlayer =
        nullptr;  // none: videos are skipped, no melody plays
  };

  explicit TSSWindow(Environment environment);
  ~TSSWindow() override;

  // The window's loading: the component evaluates the run mode (its event handlers run), then
  // FormCreate.
  void Create();
  // Makes the window visible as the message loop does first: in the state the mode gave it.
  void ShowMainForm();
  void SetAboutWindow(TAboutWindow* about) { AboutWindow = about; }

  // The component's events.
  void ScreenSaverMainSaverActive(TScreenSaver& sender);
  void ScreenSaverPreviewActive(TScreenSaver& sender);
  void ScreenSaverConfigBoxActive(TScreenSaver& sender);

  // The window's handlers.
  void FormCreate(QObject* sender);
  void FormShow(QObject* sender);
  void FormHide(QObject* sender);
  void FormClose(QObject* sender);
  void TimerTimer(QObject* sender);
  void tmrPreviewTransTimer(QObject* sender);
  void btnSelectAllClick(QObject* sender);
  void btnSelectNoneClick(QObject* sender);
  void lbEffectsClick(QObject* sender);
  void btnAboutClick(QObject* sender);
  void btnWebsiteClick(QObject* sender);
  void btnCloseClick(QObject* sender);

  // The application-wide input filter of the full-screen show: decides whether an event asks
  // to end the saver and passes the decision on. Never consumes the event.
  void DeactivateScrSaver(QObject* receiver, QEvent* event);
  void FinishSceenSaver(bool endRequested);
  void Suspend();
  void Resume();

  bool ReadData(bool settingsOnly);
  void ChooseNextCounter();
  void LoadImage(std::int32_t index);
  void LoadPreviewImage();
  void SetCurrentImageAsWallpaper();

  // The melodies: the player's end notifications come to MPlayNotify.
  void LoadMelody(std::int32_t index) { Music->LoadMelody(index); }
  void MPlayNotify(MediaOutcome outcome) { Music->MPlayNotify(outcome); }

  // SaverForm.
  std::vector<FormPanel*> Panels() override;
  WindowId Handle() override;
  WindowState GetWindowState() const override { return state_; }
  void SetWindowState(WindowState state) override;
  void SetBorderStyle(FormBorderStyle style) override;
  void SetStayOnTop() override;
  void SetPlacement(FormPlacement placement) override;
  std::int32_t Width() const override { return width(); }
  void SetLeft(std::int32_t left) override;
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h) override;
  void SetSize(std::int32_t w, std::int32_t h) override;
  void SetClientSize(std::int32_t w, std::int32_t h) override;
  void ScaleBy(std::int32_t m, std::int32_t d) override;
  bool EmbedInto(WindowId parent) override;

  // Module state.
  bool SaverRunning = false;
  bool PreviewRunning = false;
  bool InputSuspended = false;
  Point StartCursorPos;

  // Slideshow state.
  ShowPackage Package;
  ShowSettings Settings;
  SlideSequence Sequence;
  Bitmap BackgroundSurface;
  std::int32_t ShownIndex = -1;
  bool FirstImage = false;
  bool VideoPlaying = false;
  std::string ExitLink;

  // Effect preview state of the configuration panel.
  bool PreviewRequested = false;
  bool PreviewToggle = false;
  Bitmap ImgPT1, ImgPT2;

  // Components and controls.
  std::unique_ptr<TScreenSaver> ScreenSaver;
  PictureBox* Image = nullptr;
  QWidget* PanelDisplay = nullptr;
  QWidget* CfgBox = nullptr;
  PictureBox* ImgPreviewTrans = nullptr;
  QListWidget* lbEffects = nullptr;
  QPushButton* btnWebsite = nullptr;
  std::unique_ptr<CfgBoxControls> Controls;
  QTimer Timer;
  QTimer tmrPreviewTrans;
  std::unique_ptr<MediaPlayer> MPlay;
  std::unique_ptr<MelodySequence> Music;  // plays through MPlay
  TAboutWindow* AboutWindow = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildBackground();
  void StopMediaPlayer();
  void WireControls();
  Point ClientSize() const;
  void DeleteTempFile(const std::string& path);
  void DrawAtOnce(Bitmap& picture);

  // MelodyHost.
  std::string ExtractMelody(std::int32_t index) override;
  void DeleteMelodyFile(std::int32_t index) override;
  bool IsVideoPlaying() const override { return VideoPlaying; }
  void VideoEnded(const std::string& videoFile) override;
  std::string MelodyFileName(std::int32_t index) const;

  Environment env_;
  std::unique_ptr<WidgetPanel> cfgPanel_, displayPanel_;
  WindowState state_ = WindowState::Normal;
  bool filterInstalled_ = false;
  std::set<int> dialogKeys_;  // keys pressed in the password dialog and not released yet
  bool closed_ = false;
};
