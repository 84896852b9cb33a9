#pragma once
// The screen-saver component: turns its owner form into a screen saver. When the form has
// loaded it reads the run mode from the command line, prepares the form and the system for it
// and raises the mode's event; it asks for the password before the full-screen saver may end,
// shows the change-password dialog, and undoes every system-wide change when destroyed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "saver/saver_form.h"

class Platform;
class Registry;

enum TConfigBoxStyle { cbsMessageDlg = 0, cbsPanel = 1 };

class TScreenSaver {
 public:
  using TNotifyEvent = std::function<void(TScreenSaver& sender)>;

  static constexpr std::int32_t PreviewWidth = 152;
  static constexpr std::int32_t PreviewHeight = 112;

  TScreenSaver(SaverForm& owner, Platform& platform, Registry& registry,
               std::vector<std::string> arguments);
  ~TScreenSaver();
  TScreenSaver(const TScreenSaver&) = delete;
  TScreenSaver& operator=(const TScreenSaver&) = delete;

  // Called once the owner form has loaded.
  void Loaded();

  void EvaluateRunMode();
  void ActivatePreview();
  void ActivateMainSaver();
  void ActivateConfigBox();
  void ActivatePasswordSet();
  // True when the saver may end: no password is needed, or the user gave the right one.
  bool VerifyPassword();
  void HookWindowProc();
  void UnhookWindowProc();
  // The hooked window's system commands: true when the command is swallowed (the request to
  // start a screen saver, while one runs).
  bool SaverWindowProc(std::uint32_t message, std::uintptr_t wParam);

  std::string RunModeLetter() const;

  bool AutoEnable = true;
  bool AutoMaximize = true;
  bool AutoBorderLess = true;
  bool AutoOnTop = true;
  bool AutoMouseHide = true;
  bool AutoPanelHide = true;
  bool PreviewWindow = true;
  bool MainScreenSaver = true;
  bool ConfigurationBox = true;
  TConfigBoxStyle ConfigurationBoxStyle = cbsMessageDlg;
  FormPanel* ConfigurationBoxPanel = nullptr;
  std::string ConfigurationBoxMessage = "Screen saver by the slidesaver project";
  bool SystemKeysDisabled = true;
  bool PasswordSetting = true;

  TNotifyEvent OnPreviewActive;
  TNotifyEvent OnMainSaverActive;
  TNotifyEvent OnConfigBoxActive;
  TNotifyEvent OnPasswordSet;
  TNotifyEvent OnBeforePreviewActive;
  TNotifyEvent OnBeforeMainSaverActive;
  TNotifyEvent OnBeforeConfigBoxActive;
  TNotifyEvent OnBeforePasswordSet;

 private:
  void Raise(const TNotifyEvent& event);
  std::string ModulePath(const char* module);
  void SetDisplayProperties(bool enable, bool foreground);

  SaverForm& form_;
  Platform& platform_;
  Registry& registry_;
  std::vector<std::string> arguments_;
  bool hooked_ = false;
};

inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uintptr_t SC_SCREENSAVE = 0xF140;
inline constexpr const char* DisplayPropertiesCaption = "Display Properties";
