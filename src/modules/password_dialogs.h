#pragma once
// The dialogs of the password modules: the check that ends the full-screen saver and the
// change of the password. Both stand over a given X window (a window of this program, or of
// another one), stay on top, and while shown take the keyboard and the pointer, so that they
// can be typed into while the full-screen saver covers the screen.

#include <QDialog>
#include <QTimer>

#include <memory>

#include "modules/password_store.h"

class QLabel;
class QLineEdit;
class QFormLayout;
class QPushButton;
class QWindow;

// After the n-th wrong password in a row (n ≥ 1) the next try waits 2^(n−1) seconds, at most 30.
int RetryDelaySeconds(int failures);

// The base: a prompt, password fields, a message line, OK and Cancel. A wrong password disables
// OK for the retry delay (counted for the whole process, so that cancelling and asking again
// does not skip it).
class PasswordDialog : public QDialog {
 public:
  PasswordDialog(const QString& title, const QString& prompt, unsigned long over);
  ~PasswordDialog() override;

 protected:
  // A password field named `objectName`.
  QLineEdit* AddField(const QString& label, const char* objectName);
  void ShowMessage(const QString& message);
  // Counts a wrong password, shows `message` and makes the next try wait.
  void WrongTry(const QString& message);
  static void RightTry();
  // Nothing can be entered: the dialog only says why and can be cancelled.
  void Refuse(const QString& message);
  // OK was pressed (never during a wait).
  virtual void Submit() = 0;

  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void PlaceOver(unsigned long window);
  void UpdateWait();
  void TryGrab();

  QFormLayout* form_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* ok_ = nullptr;
  QString wrongMessage_;
  QTimer wait_;
  QTimer grab_;
  int grabTries_ = 0;
  bool grabbed_ = false;
  bool refused_ = false;
  std::unique_ptr<QWindow> foreignParent_;
};

// Asks for the password of `stored` (Set or Damaged; a damaged file lets nothing pass and says
// why). Accepted when the typed password matches.
class PasswordCheckDialog final : public PasswordDialog {
 public:
  PasswordCheckDialog(StoredPassword stored, unsigned long over);

 private:
  void Submit() override;
  StoredPassword stored_;
  QLineEdit* edPassword_ = nullptr;
};

// Asks for the old password when one is set and the new one twice, then stores the new one (an
// empty one clears it) and sets "ScreenSaveUsePassword". Accepted when the change was stored.
class PasswordChangeDialog final : public PasswordDialog {
 public:
  PasswordChangeDialog(std::string path, StoredPassword stored, unsigned long over);

 private:
  void Submit() override;
  std::string path_;
  StoredPassword stored_;
  QLineEdit* edOldPassword_ = nullptr;
  QLineEdit* edNewPassword_ = nullptr;
  QLineEdit* edConfirmPassword_ = nullptr;
};

// The typed text of a password field, taken out and wiped from the field (its characters
// overwritten where the field keeps them, its undo history dropped).
Secret TakeSecret(QLineEdit& field);
