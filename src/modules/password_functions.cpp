/*
 * Implements the two exported calls. Each reads the stored password state, turning any read error
 * into Damaged, makes sure a QApplication exists for the call, and runs the matching dialog
 * modally. The dialog's result maps to the return codes. The check returns 1 before any dialog
 * when no password is stored.
 */
#include "modules/password_functions.h"

#include <QApplication>

#include <strings.h>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "modules/password_dialogs.h"

namespace {

// The modules are loaded into the saver, which runs an application already; any other caller
// gets one for the length of the call.
class ApplicationForCall {
 public:
  // QApplication keeps references to argc_ and argv_, so they must outlive own_, which is declared
  // after them and therefore destroyed first.
  ApplicationForCall() {
    if (QApplication::instance() == nullptr) own_.emplace(argc_, argv_);
  }

 private:
  int argc_ = 1;
  char name_[11] = "slidesaver";
  char* argv_[2] = {name_, nullptr};
  std::optional<QApplication> own_;
};

// path is an out-parameter, filled before the read so the change dialog can write there.
StoredPassword CurrentPassword(std::string& path) {
  try {
    path = PasswordFilePath();
    return ReadStoredPassword(path);
  } catch (const std::runtime_error& e) {
    return {PasswordState::Damaged, {}, e.what()};
  }
}

}  // namespace

unsigned long ChangeScreenSaverPassword(const char* provider, unsigned long parent) {
  // Another provider gets 2 without an application or a dialog.
  if (provider == nullptr || strcasecmp(provider, "SCRSAVE") != 0) return 2;
  ApplicationForCall application;
  std::string path;
  StoredPassword stored = CurrentPassword(path);
  PasswordChangeDialog dialog(path, std::move(stored), parent);
  return dialog.exec() == QDialog::Accepted ? 0 : 1;
}

int VerifyScreenSaverPassword(unsigned long window) {
  std::string path;
  StoredPassword stored = CurrentPassword(path);
  if (stored.State == PasswordState::None) return 1;
  ApplicationForCall application;
  PasswordCheckDialog dialog(std::move(stored), window);
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
