/*
 * Turns the owner form into a screen saver by run mode. Loaded checks the configuration panel and,
 * when AutoEnable is set, dispatches on the command-line letter to one Activate method. Each
 * Activate method raises its Before event, adjusts the form and system, then raises its after
 * event. The destructor undoes the system changes: the hook, the running flag, the hidden cursor
 * and the disabled Display Properties window. VerifyPassword decides, through the registry and a
 * loaded module, whether the full-screen saver may end.
 */
#include "saver/screen_saver.h"

#include <algorithm>
#include <cctype>

#include "os/platform.h"
#include "os/registry.h"
#include "saver/password_modules.h"
#include "saver/run_mode.h"

TScreenSaver::TScreenSaver(SaverForm& owner, Platform& platform, Registry& registry,
                           std::vector<std::string> arguments)
    : form_(owner), platform_(platform), registry_(registry), arguments_(std::move(arguments)) {}

TScreenSaver::~TScreenSaver() {
  UnhookWindowProc();
  // Only the "/c" mode disables the Display Properties window, so only then is it re-enabled here.
  if (RunModeLetter() == "C") SetDisplayProperties(true, false);
  if (SystemKeysDisabled) platform_.SetScreenSaverRunning(false);
  if (AutoMouseHide) platform_.ShowCursor(true);
}

std::string TScreenSaver::RunModeLetter() const {
  return ::RunModeLetter(arguments_);
}

void TScreenSaver::Raise(const TNotifyEvent& event) {
  if (event) event(*this);
}

void TScreenSaver::Loaded() {
  const auto panels = form_.Panels();
  // A panel counts only when the form itself owns it; otherwise configuration falls back to a
  // message box.
  const bool ours = ConfigurationBoxPanel != nullptr &&
                    std::find(panels.begin(), panels.end(), ConfigurationBoxPanel) != panels.end();
  if (!ours) {
    ConfigurationBoxStyle = cbsMessageDlg;
    ConfigurationBoxPanel = nullptr;
  } else if (AutoPanelHide) {
    ConfigurationBoxPanel->Hide();
  }
  if (AutoEnable) EvaluateRunMode();
}

void TScreenSaver::EvaluateRunMode() {
  switch (RunModeFor(RunModeLetter())) {
    case RunMode::Preview:
      ActivatePreview();
      break;
    case RunMode::MainSaver:
      ActivateMainSaver();
      break;
    case RunMode::PasswordChange:
      ActivatePasswordSet();
      break;
    case RunMode::Configuration:
      ActivateConfigBox();
      break;
  }
}

void TScreenSaver::ActivatePreview() {
  Raise(OnBeforePreviewActive);
  if (PreviewWindow) {
    platform_.HideApplicationWindow();
    form_.Handle();
    if (const auto parent = PreviewParent(arguments_)) {
      // Window ids are unsigned; the argument is read as a signed 32-bit number.
      form_.EmbedInto(static_cast<std::uint32_t>(*parent));
      form_.SetPlacement(FormPlacement::Designed);
      if (AutoMaximize) {
        const Point screen = platform_.ScreenSize();
        form_.SetSize(screen.X, screen.Y);
      }
      // The factor is PreviewWidth over the current width: after AutoMaximize on a 1920-wide
      // screen, controls are scaled by 152/1920 before the form is bounded to 152×112.
      form_.ScaleBy(PreviewWidth, form_.Width());
      form_.SetBounds(0, 0, PreviewWidth, PreviewHeight);
    }
  }
  Raise(OnPreviewActive);
}

void TScreenSaver::ActivateMainSaver() {
  Raise(OnBeforeMainSaverActive);
  if (MainScreenSaver) {
    platform_.HideApplicationWindow();
    if (SystemKeysDisabled) platform_.SetScreenSaverRunning(true);
    if (AutoMouseHide) platform_.ShowCursor(false);
    if (AutoMaximize) form_.SetWindowState(WindowState::Maximized);
    if (AutoBorderLess) form_.SetBorderStyle(FormBorderStyle::None);
    if (AutoOnTop) form_.SetStayOnTop();
  }
  // The hook is installed even when MainScreenSaver is off, suppressing the system saver until
  // UnhookWindowProc or destruction.
  HookWindowProc();
  Raise(OnMainSaverActive);
}

void TScreenSaver::SetDisplayProperties(bool enable, bool foreground) {
  const WindowId window = platform_.FindWindow(DisplayPropertiesCaption);
  if (window == 0) return;  // no such window: nothing to do
  platform_.EnableWindow(window, enable);
  if (foreground) platform_.SetForegroundWindow(window);
}

void TScreenSaver::ActivateConfigBox() {
  Raise(OnBeforeConfigBoxActive);
  const std::string letter = RunModeLetter();
  if (ConfigurationBox) {
    if (ConfigurationBoxStyle == cbsPanel && ConfigurationBoxPanel != nullptr) {
      const std::string name = ConfigurationBoxPanel->Name();
      for (FormPanel* panel : form_.Panels())
        if (panel->Name() != name) panel->Hide();
      ConfigurationBoxPanel->Show();
      ConfigurationBoxPanel->Move(0, 0);
      ConfigurationBoxPanel->BringToFront();
      form_.SetWindowState(WindowState::Normal);
      form_.SetBorderStyle(FormBorderStyle::Dialog);
      form_.SetClientSize(ConfigurationBoxPanel->Width(), ConfigurationBoxPanel->Height());
      form_.SetPlacement(FormPlacement::ScreenCenter);
      // With "/c", Display Properties is disabled and brought forward while the panel shows; the
      // destructor re-enables it.
      if (letter == "C") SetDisplayProperties(false, true);
    } else {
      if (letter == "C") SetDisplayProperties(false, false);
      if (form_.GetWindowState() != WindowState::Normal) form_.SetWindowState(WindowState::Normal);
      // Moves the form off screen to the left by its own width plus 100, so only the message box
      // is seen.
      form_.SetLeft(-form_.Width() - 100);
      platform_.MessageBox(ConfigurationBoxMessage, "Information", MessageBoxIcon::Information);
      // On this path the event is raised after the box closes, and raised again at the end of the
      // method.
      Raise(OnConfigBoxActive);
      if (letter == "C") SetDisplayProperties(true, true);
      platform_.Terminate();
    }
  }
  Raise(OnConfigBoxActive);
}

std::string TScreenSaver::ModulePath(const char* module) {
  std::string path = platform_.SystemDirectory();
  // A separator is added only when missing; an empty system directory yields the bare module name.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + module;
}

void TScreenSaver::ActivatePasswordSet() {
  Raise(OnBeforePasswordSet);
  if (PasswordSetting) {
    platform_.HideApplicationWindow();
    form_.SetWindowState(WindowState::Minimized);
    const std::int32_t parent = PasswordParent(arguments_);
    if (auto module = platform_.LoadModule(ModulePath(ChangePasswordModule))) {
      // The parent is reinterpreted as unsigned, so a negative argument becomes a large window id,
      // and a missing one gives 0.
      if (auto change =
              reinterpret_cast<PwdChangePasswordProc>(module->Symbol(ChangePasswordFunction)))
        change("SCRSAVE", static_cast<std::uint32_t>(parent), 0, 0);
    }
  }
  Raise(OnPasswordSet);
  if (PasswordSetting) platform_.Terminate();
}

bool TScreenSaver::VerifyPassword() {
  // Taken before anything else, this window becomes the parent of the password dialog.
  const WindowId foreground = platform_.GetForegroundWindow();
  if (AutoMouseHide) platform_.ShowCursor(true);
  // Only the full-screen "/s" mode asks for a password; every other mode may end at once.
  if (RunModeLetter() != "S") return true;

  std::optional<RegistryKey> key = registry_.OpenKey("Control Panel\\Desktop", false);
  if (!key || !key->ValueExists("ScreenSaveUsePassword")) return true;
  try {
    if (key->ReadInteger("ScreenSaveUsePassword") == 0) return true;
  } catch (const RegistryError&) {
    // A value that is not an integer asks for the password: the check never fails open.
  }
  key->Close();

  auto module = platform_.LoadModule(ModulePath(VerifyPasswordModule));
  // When the module or its function cannot be found, the saver is allowed to end.
  if (!module) return true;
  auto verify = reinterpret_cast<VerifyScreenSavePwdProc>(module->Symbol(VerifyPasswordFunction));
  if (verify == nullptr) return true;
  // The dialog can only be typed into while it has the keyboard: the show lends it its grabs
  // and stays where it is, covering the screen.
  platform_.LendInput(true);
  // Only the low byte counts: a result of 0x100 is read as a refusal.
  const bool result = (verify(static_cast<unsigned long>(foreground)) & 0xFF) != 0;
  platform_.LendInput(false);
  // After a refusal the show goes on, so the cursor is hidden again.
  if (!result && AutoMouseHide) platform_.ShowCursor(false);
  return result;
}

void TScreenSaver::HookWindowProc() {
  platform_.SuppressSystemScreenSaver(true);
  hooked_ = true;
}

void TScreenSaver::UnhookWindowProc() {
  if (!hooked_) return;
  platform_.SuppressSystemScreenSaver(false);
  hooked_ = false;
}

bool TScreenSaver::SaverWindowProc(std::uint32_t message, std::uintptr_t wParam) {
  return message == WM_SYSCOMMAND && wParam == SC_SCREENSAVE;
}
