/*
 * Builds the password dialogs on one base dialog. The base lays out a prompt, the password fields,
 * a hidden message line and OK/Cancel, and places itself over the given X window. When shown, it
 * focuses the first enabled field and tries an input grab every 20 ms until the grab takes or 100
 * tries pass. Wrong tries are counted on the application object, and UpdateWait keeps OK disabled
 * with a countdown until the stored next-try time passes; RightTry resets both. The check and
 * change dialogs add their fields, call Refuse when the stored state rules out entry, and
 * implement Submit, which takes each field's text as a Secret and wipes the field.
 */
#include "modules/password_dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>
#include <QWindow>

#include <algorithm>

#include <sodium.h>

#include "os/registry.h"
#include "os/x11_desktop.h"

namespace {

// RetryDelaySeconds reaches this cap from the sixth failure on, since 1 << 5 = 32 is above 30.
constexpr int MaxRetryDelaySeconds = 30;
// The grab is retried while the server maps the dialog.
constexpr int GrabRetryMs = 20;
// With GrabRetryMs this gives up after about 2 seconds (100 × 20 ms), and the dialog stays shown
// without a grab.
constexpr int GrabTries = 100;

// The process-wide count of wrong passwords and when the next try may come, kept on the
// application object: this module may be unloaded and loaded again between two checks.
constexpr const char* FailuresProperty = "slidesaverPasswordFailures";
constexpr const char* NextTryProperty = "slidesaverPasswordNextTry";

qint64 Now() {
  return QDateTime::currentMSecsSinceEpoch();
}

// Milliseconds left before OK may be enabled again, clamped at 0, so a past or unset (0) next-try
// time means no wait. Without an application object there is never a wait.
qint64 MsUntilNextTry() {
  return qApp != nullptr ? std::max<qint64>(0, qApp->property(NextTryProperty).toLongLong() - Now())
                         : 0;
}

}  // namespace

// Doubles from 1 second: failures 1, 2, 3, 4, 5 give 1, 2, 4, 8, 16 seconds, and 6 or more give
// 30. Counts above 6 return early, so the shift never grows past 1 << 5.
int RetryDelaySeconds(int failures) {
  if (failures <= 0) return 0;
  if (failures > 6) return MaxRetryDelaySeconds;
  return std::min(MaxRetryDelaySeconds, 1 << (failures - 1));
}

Secret TakeSecret(QLineEdit& field) {
  const QString text = field.text();
  const QByteArray utf8 = text.toUtf8();
  Secret secret(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  // The UTF-8 bytes the Secret was copied from are overwritten at once, so they do not remain in
  // freed memory.
  sodium_memzero(const_cast<char*>(utf8.constData()), static_cast<std::size_t>(utf8.size()));
  // `text` shares the field's storage: overwriting it wipes the field's own copy (unless it is
  // a constant the program set, which lives in read-only memory).
  if (!text.isEmpty() && text.data_ptr().isMutable())
    sodium_memzero(const_cast<QChar*>(text.constData()),
                   static_cast<std::size_t>(text.size()) * sizeof(QChar));
  field.setText(QString());  // also drops the undo history
  return secret;
}

// The form that AddField fills sits between the prompt and the message line. OK's accepted signal
// goes through an isEnabled check, so Submit only runs while OK is enabled.
PasswordDialog::PasswordDialog(const QString& title, const QString& prompt, unsigned long over) {
  setWindowTitle(title);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  // The dialog grows with its message.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* promptLabel = new QLabel(prompt, this);
  promptLabel->setWordWrap(true);
  layout->addWidget(promptLabel);
  form_ = new QFormLayout;
  layout->addLayout(form_);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("lblMessage"));
  message_->setWordWrap(true);
  message_->hide();
  layout->addWidget(message_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (ok_->isEnabled()) Submit();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // UpdateWait restarts this single-shot timer itself, each time at most 251 ms ahead; the precise
  // type keeps the countdown on time.
  wait_.setSingleShot(true);
  wait_.setTimerType(Qt::PreciseTimer);
  connect(&wait_, &QTimer::timeout, this, [this] { UpdateWait(); });
  grab_.setInterval(GrabRetryMs);
  connect(&grab_, &QTimer::timeout, this, [this] { TryGrab(); });
  // Comes last because setParent inside PlaceOver is passed windowFlags(), which keeps the
  // stay-on-top and help-button flags set above.
  PlaceOver(over);
}

// Releases the grab when the dialog is destroyed without done() having run.
PasswordDialog::~PasswordDialog() {
  if (grabbed_) x11::UngrabInput();
}

// Three cases. An id of one of this program's widgets makes the dialog a child window of that
// widget's top level. A foreign id that still exists on the server is wrapped and set as the
// transient parent. Otherwise the dialog stands alone; with id 0 and several full-screen windows,
// the last one listed wins.
void PasswordDialog::PlaceOver(unsigned long window) {
  QWidget* own = window != 0 ? QWidget::find(static_cast<WId>(window)) : nullptr;
  if (window == 0) {
    // No window named: the program's own full-screen window, when it shows one.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->isFullScreen() && top != this) own = top;
  }
  if (own != nullptr) {
    setParent(own->window(), windowFlags());
  } else if (window != 0 && x11::WindowExists(window)) {
    // winId() creates the native window, so windowHandle() is not null on the line after next.
    winId();
    // foreignParent_ owns the wrapper, so it stays alive while it is the transient parent and is
    // deleted with the dialog.
    foreignParent_.reset(QWindow::fromWinId(static_cast<WId>(window)));
    windowHandle()->setTransientParent(foreignParent_.get());
  }
}

QLineEdit* PasswordDialog::AddField(const QString& label, const char* objectName) {
  auto* field = new QLineEdit(this);
  field->setObjectName(QString::fromLatin1(objectName));
  field->setEchoMode(QLineEdit::Password);
  field->setMinimumWidth(220);
  form_->addRow(label, field);
  return field;
}

void PasswordDialog::ShowMessage(const QString& message) {
  message_->setText(message);
  // An empty message hides the line, and the fixed-size layout shrinks back.
  message_->setVisible(!message.isEmpty());
}

void PasswordDialog::WrongTry(const QString& message) {
  // The count is process-wide: for example, the third wrong password in a row makes the next try
  // wait RetryDelaySeconds(3) = 4 seconds from now.
  const int failures = qApp->property(FailuresProperty).toInt() + 1;
  qApp->setProperty(FailuresProperty, failures);
  qApp->setProperty(NextTryProperty, Now() + qint64{RetryDelaySeconds(failures)} * 1000);
  wrongMessage_ = message;
  UpdateWait();
}

// After this, the next wrong try waits only 1 second again.
void PasswordDialog::RightTry() {
  qApp->setProperty(FailuresProperty, 0);
  qApp->setProperty(NextTryProperty, 0);
}

void PasswordDialog::Refuse(const QString& message) {
  // refused_ makes UpdateWait return early, so no countdown can enable OK again; only Cancel still
  // works.
  refused_ = true;
  // Disables only the fields added so far, so Refuse must follow the AddField calls, as both
  // constructors below do.
  for (QLineEdit* field : findChildren<QLineEdit*>()) field->setEnabled(false);
  ok_->setEnabled(false);
  ShowMessage(message);
}

void PasswordDialog::UpdateWait() {
  if (refused_) return;
  const qint64 left = MsUntilNextTry();
  ok_->setEnabled(left == 0);
  if (left == 0) {
    wait_.stop();
    ShowMessage(wrongMessage_);
    return;
  }
  // Rounds up, then traces as follows. With 2400 ms left the text says 3 seconds and the timer
  // fires in 251 ms. With 200 ms left it says 1 second and fires in 201 ms, just after the wait
  // ends; that call enables OK and shows only the wrong message.
  const qint64 seconds = (left + 999) / 1000;
  QString text = wrongMessage_.isEmpty() ? QString() : wrongMessage_ + QLatin1Char(' ');
  text += seconds == 1 ? tr("Try again in 1 second.") : tr("Try again in %1 seconds.").arg(seconds);
  ShowMessage(text);
  // The next look comes when the count changes or the wait ends, whichever is first.
  wait_.start(static_cast<int>(std::min<qint64>(left, 250)) + 1);
}

void PasswordDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Typing starts in the first field, not on a button.
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    if (field->isEnabled()) {
      field->setFocus();
      break;
    }
  }
  // A delay set by an earlier dialog in the same process already holds when this one shows.
  UpdateWait();
  raise();
  activateWindow();
  // The try count restarts on each show; the grab itself waits for the timer.
  grabTries_ = 0;
  if (!grabbed_ && x11::Available()) grab_.start();
}

void PasswordDialog::TryGrab() {
  // The timer stops on success or after the hundredth failed try; once the grab holds, the dialog
  // is activated again.
  grabbed_ = x11::GrabInput(winId());
  if (grabbed_ || ++grabTries_ >= GrabTries) grab_.stop();
  if (grabbed_) activateWindow();
}

void PasswordDialog::done(int result) {
  // Both accept and reject pass through here. The timers stop and the grab is released before
  // closing, and grabbed_ is cleared so the destructor does not ungrab a second time.
  grab_.stop();
  wait_.stop();
  if (grabbed_) x11::UngrabInput();
  grabbed_ = false;
  QDialog::done(result);
}

// --- The check ------------------------------------------------------------------------------

PasswordCheckDialog::PasswordCheckDialog(StoredPassword stored, unsigned long over)
    : PasswordDialog(
          tr("Screen Saver"),
          tr("This screen saver is protected by a password. Type it to end the screen saver."),
          over),
      stored_(std::move(stored)) {
  edPassword_ = AddField(tr("Password:"), "edPassword");
  // Any state other than Set refuses; the field was added first, so Refuse disables it.
  if (stored_.State != PasswordState::Set)
    Refuse(
        tr("The screen saver cannot check the password: %1. Repair or remove the file to end the "
           "screen saver with a password.")
            .arg(QString::fromStdString(stored_.Problem)));
}

void PasswordCheckDialog::Submit() {
  // The field is emptied before the check, so a wrong password must be typed again.
  const Secret typed = TakeSecret(*edPassword_);
  bool matches = false;
  try {
    matches = PasswordMatches(stored_.Hash, typed);
  } catch (const PasswordStoreError& e) {
    // A library failure refuses the dialog for good instead of counting as a wrong try.
    Refuse(QString::fromStdString(e.what()));
    return;
  }
  if (matches) {
    RightTry();
    accept();
  } else {
    WrongTry(tr("The password is not correct."));
    edPassword_->setFocus();
  }
}

// --- The change -----------------------------------------------------------------------------

PasswordChangeDialog::PasswordChangeDialog(std::string path, StoredPassword stored,
                                           unsigned long over)
    : PasswordDialog(
          tr("Change Password"),
          tr("Change the password of the screen saver. Leave the new password empty to use none."),
          over),
      path_(std::move(path)),
      stored_(std::move(stored)) {
  // The old-password field exists only when a password is set; with None, the new one is taken
  // without it.
  if (stored_.State == PasswordState::Set)
    edOldPassword_ = AddField(tr("Old password:"), "edOldPassword");
  edNewPassword_ = AddField(tr("New password:"), "edNewPassword");
  edConfirmPassword_ = AddField(tr("Confirm new password:"), "edConfirmPassword");
  // Comes after all the AddField calls, so Refuse disables every field.
  if (stored_.State == PasswordState::Damaged)
    Refuse(tr("The password cannot be changed: %1. Remove the file to set a new password.")
               .arg(QString::fromStdString(stored_.Problem)));
}

// The old password is checked first, and a match resets the wrong-try count before the new
// passwords are compared. Each TakeSecret empties its field, so a mismatch clears all three and
// the old password must be typed again. Two empty new fields remove the file and set the switch to
// 0.
void PasswordChangeDialog::Submit() {
  try {
    if (edOldPassword_ != nullptr) {
      const Secret old = TakeSecret(*edOldPassword_);
      if (!PasswordMatches(stored_.Hash, old)) {
        WrongTry(tr("The old password is not correct."));
        edOldPassword_->setFocus();
        return;
      }
      RightTry();
    }
    const Secret password = TakeSecret(*edNewPassword_);
    const Secret confirmation = TakeSecret(*edConfirmPassword_);
    if (!(password == confirmation)) {
      ShowMessage(tr("The new passwords do not match. Type the new password twice."));
      edNewPassword_->setFocus();
      return;
    }
    // The registry value changes only after the new hash, or the removal, is on disk.
    StorePassword(path_, password);
    SetUsePassword(!password.Empty());
    accept();
  } catch (const std::exception& e) {
    // The dialog stays open with the reason shown, so the user may try again or cancel.
    ShowMessage(tr("The password could not be changed: %1").arg(QString::fromStdString(e.what())));
  }
}
