// The password modules as the saver loads them ("MPR.DLL", "PASSWORD.CPL" from the build's
// module folder), their dialogs driven the way a user would: fields typed, buttons clicked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "modules/password_dialogs.h"
#include "modules/password_store.h"
#include "os/linux_platform.h"
#include "os/registry.h"
#include "saver/password_modules.h"
#include "support/scratch_folder.h"

namespace {

using ::testing::HasSubstr;

// The build directory macro joins the literal at compile time.
constexpr const char* ModuleFolder = SLIDESAVER_BINARY_DIR "/lib/slidesaver/";

// What a dialog showed and what the user did there.
struct Seen {
  bool Shown = false;
  QString Title;
  QString Message;
  bool OkEnabled = false;
  // Object names of the enabled line edits only, in the order findChildren returns them.
  QStringList Fields;  // the password fields, by name
};

// The ASSERT returns only from this helper, so a missing field is recorded but the caller goes on.
void Type(QDialog& dialog, const char* field, const QString& text) {
  auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
  ASSERT_NE(edit, nullptr) << field;
  edit->setText(text);
}

void Click(QDialog& dialog, const char* button) {
  auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
  ASSERT_NE(b, nullptr) << button;
  b->click();
}

Seen Look(QDialog& dialog) {
  Seen seen;
  seen.Shown = true;
  seen.Title = dialog.windowTitle();
  // Message is taken only when the label is visible, so hidden leftover text stays out.
  if (auto* message = dialog.findChild<QLabel*>(QStringLiteral("lblMessage"));
      message && message->isVisible())
    seen.Message = message->text();
  if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOK")))
    seen.OkEnabled = ok->isEnabled();
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
    if (edit->isEnabled()) seen.Fields << edit->objectName();
  return seen;
}

// A nested event loop, so the dialog and its timers keep running during the pause.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs `user` on the modal dialog as soon as the next call shows one; the watcher ends with
// the returned object.
std::unique_ptr<QTimer> WhenDialogShows(std::function<void(QDialog&)> user) {
  // Polls every 5 ms for the active modal dialog. The dialog runs its own event loop inside the
  // module call, and this timer fires from within that loop.
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(5);
  QTimer* t = timer.get();
  QObject::connect(t, &QTimer::timeout, [t, user] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    // Stopped before `user` runs, so the callback runs once even if it opens nested loops such as
    // Wait.
    t->stop();
    user(*dialog);
  });
  t->start();
  // The caller keeps this alive across the module call; destroying it deletes the timer and its
  // connection.
  return timer;
}

class PasswordModulesTest : public ::testing::Test {
 protected:
  // Also rerun for each case. It reloads the modules, removes the password file and the settings
  // file, and zeroes the failure count and next-try time kept as application properties, so no
  // wait carries over.
  void SetUp() override {
    mpr_ = LoadSharedModule(std::string(ModuleFolder) + "MPR.DLL");
    cpl_ = LoadSharedModule(std::string(ModuleFolder) + "PASSWORD.CPL");
    ASSERT_TRUE(mpr_ && cpl_) << "the modules are not in " << ModuleFolder;
    change_ = reinterpret_cast<PwdChangePasswordProc>(mpr_->Symbol(ChangePasswordFunction));
    verify_ = reinterpret_cast<VerifyScreenSavePwdProc>(cpl_->Symbol(VerifyPasswordFunction));
    ASSERT_TRUE(change_ && verify_);
    std::filesystem::remove_all(path_);
    std::remove(Registry().FilePath().c_str());
    qApp->setProperty("slidesaverPasswordFailures", 0);
    qApp->setProperty("slidesaverPasswordNextTry", 0);
  }

  // Sets a password through the change dialog: the old one when one is set, the new one twice.
  unsigned long Change(const QString& old, const QString& password, const QString& confirmation,
                       Seen* seen = nullptr) {
    const auto watcher = WhenDialogShows([=](QDialog& d) {
      if (seen != nullptr) *seen = Look(d);
      // The old-password field exists only when a password is set.
      if (d.findChild<QLineEdit*>(QStringLiteral("edOldPassword"))) Type(d, "edOldPassword", old);
      Type(d, "edNewPassword", password);
      Type(d, "edConfirmPassword", confirmation);
      Click(d, "btnOK");
      // Still visible after OK means the change was refused. Its message is recorded, then Cancel
      // lets the call return.
      if (d.isVisible()) {
        if (seen != nullptr) *seen = Look(d);
        Click(d, "btnCancel");
      }
    });
    // "SCRSAVE" is the provider the dialog serves; another provider gets 2 back, as the last test
    // shows.
    return change_("SCRSAVE", 0, 0, 0);
  }

  // Runs the check with `user` at the dialog; returns the module's answer.
  int Verify(std::function<void(QDialog&)> user, Seen* seen) {
    const auto watcher = WhenDialogShows([=](QDialog& d) {
      *seen = Look(d);
      user(d);
    });
    return verify_(0);
  }

  // Reads ScreenSaveUsePassword from the settings; nullopt when the key or the value is missing.
  static std::optional<std::int32_t> UsePassword() {
    Registry registry;
    auto key = registry.OpenKey("Control Panel\\Desktop", false);
    if (!key || !key->ValueExists("ScreenSaveUsePassword")) return std::nullopt;
    return key->ReadInteger("ScreenSaveUsePassword");
  }

  // Taken once, when the fixture is built.
  std::string path_ = PasswordFilePath();
  std::unique_ptr<PlatformModule> mpr_, cpl_;
  PwdChangePasswordProc change_ = nullptr;
  VerifyScreenSavePwdProc verify_ = nullptr;
};

TEST_F(PasswordModulesTest, TheCheckAnswersByTheStoredPassword) {
  struct Case {
    const char* Name;
    std::function<void(const std::string& path)> Store;  // nullptr: no password file
    const char* Typed;                                   // nullptr: the user cancels at once
    int Expected;
    bool Asked;
    const char* Message;  // part of what the dialog says after the user's input, or ""
  };
  // Ignores the path and stores "sesame" through the change dialog.
  const auto set = [this](const std::string&) { ASSERT_EQ(Change("", "sesame", "sesame"), 0u); };
  const Case cases[] = {
      {"no password file: no dialog, the saver may end", nullptr, nullptr, 1, false, ""},
      {"the right password", set, "sesame", 1, true, ""},
      {"a wrong password, then cancel", set, "Sesame", 0, true, "Try again in 1 second"},
      {"cancel", set, nullptr, 0, true, ""},
      {"a damaged file never lets anyone pass",
       [](const std::string& path) { WriteWholeFile(path, "not a hash\n"); }, "", 0, true,
       "does not hold a password hash"},
      {"an empty file is damaged, not 'no password'",
       [](const std::string& path) { WriteWholeFile(path, ""); }, nullptr, 0, true,
       "does not hold a password hash"},
      {"a file others may change is not trusted",
       [set](const std::string& path) {
         set(path);
         // 0620 gives the group write access, which the check must distrust.
         chmod(path.c_str(), 0620);
       },
       "sesame", 0, true, "may be changed by other users"},
      {"a folder in the file's place",
       [](const std::string& path) { std::filesystem::create_directories(path); }, nullptr, 0, true,
       "is not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh state per case: no file, no wait left by an earlier wrong password.
    SetUp();
    // The parent folder is made because the Store functions write the file directly.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    if (c.Store) c.Store(path_);
    Seen seen, after;
    const char* typed = c.Typed;
    EXPECT_EQ(Verify(
                  [typed, &after](QDialog& d) {
                    if (typed != nullptr) {
                      Type(d, "edPassword", QString::fromLatin1(typed));
                      Click(d, "btnOK");
                    }
                    after = Look(d);
                    if (d.isVisible()) Click(d, "btnCancel");
                  },
                  &seen),
              c.Expected);
    EXPECT_EQ(seen.Shown, c.Asked);
    // An empty expected message skips the check.
    if (*c.Message != '\0') {
      EXPECT_THAT(after.Message.toStdString(), HasSubstr(c.Message));
    }
  }
}

TEST_F(PasswordModulesTest, AWrongPasswordMakesTheNextTryWaitAndSaysWhy) {
  ASSERT_EQ(Change("", "sesame", "sesame"), 0u);
  Seen afterWrong, afterWait;
  bool fieldWiped = false;
  const int result = Verify(
      [&](QDialog& d) {
        Type(d, "edPassword", QStringLiteral("wrong"));
        Click(d, "btnOK");
        afterWrong = Look(d);
        fieldWiped = d.findChild<QLineEdit*>(QStringLiteral("edPassword"))->text().isEmpty();
        // 1300 ms outlasts the 1-second wait that one failure causes, so OK must be enabled again.
        Wait(1300);
        afterWait = Look(d);
        Type(d, "edPassword", QStringLiteral("sesame"));
        Click(d, "btnOK");
      },
      &afterWrong);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(fieldWiped);
  EXPECT_FALSE(afterWrong.OkEnabled);
  EXPECT_THAT(afterWrong.Message.toStdString(),
              HasSubstr("The password is not correct. Try again in 1 second."));
  EXPECT_TRUE(afterWait.OkEnabled);
}

// The wait lives in application properties, so a second dialog in the same process still has to
// wait.
TEST_F(PasswordModulesTest, TheWaitHoldsAcrossDialogsOfOneProcess) {
  ASSERT_EQ(Change("", "sesame", "sesame"), 0u);
  Seen first, second;
  EXPECT_EQ(Verify(
                [](QDialog& d) {
                  Type(d, "edPassword", QStringLiteral("wrong"));
                  Click(d, "btnOK");
                  Click(d, "btnCancel");
                },
                &first),
            0);
  // Asking again at once does not skip the wait.
  EXPECT_EQ(Verify([](QDialog& d) { Click(d, "btnCancel"); }, &second), 0);
  EXPECT_FALSE(second.OkEnabled);
  EXPECT_THAT(second.Message.toStdString(), HasSubstr("Try again in"));
}

TEST(RetryDelayTest, DoublesUpToHalfAMinute) {
  // Per the table: 0 failures give no wait and n failures give 2^(n-1) seconds, capped at 30; 5
  // gives 16, while 6 would give 32 and is capped to 30.
  const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {2, 2},  {3, 4},
                                       {5, 16}, {6, 30}, {7, 30}, {1000, 30}};
  for (const auto& [failures, seconds] : cases)
    EXPECT_EQ(RetryDelaySeconds(failures), seconds) << failures;
}

TEST_F(PasswordModulesTest, TheChangeStoresOnlyAHashAndTellsTheSettings) {
  Seen first;
  ASSERT_EQ(Change("", "sesame", "sesame", &first), 0u);
  EXPECT_EQ(first.Fields, QStringList({"edNewPassword", "edConfirmPassword"}))
      << "no old password to ask";
  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  // Masks out the file type so only the permission bits are compared.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  const std::string stored = ReadWholeFile(path_);
  EXPECT_THAT(stored, ::testing::StartsWith("$argon2id$"));
  EXPECT_THAT(stored, ::testing::Not(HasSubstr("sesame")));
  EXPECT_EQ(UsePassword(), 1);

  struct Case {
    const char* Name;
    const char* Old;
    const char* New;
    const char* Confirmation;
    unsigned long Result;
    const char* Password;  // the password afterwards ("" none)
    const char* Message;
  };
  const Case cases[] = {
      {"a wrong old password changes nothing", "wrong", "other", "other", 1, "sesame",
       "old password is not correct"},
      {"two different new passwords change nothing", "sesame", "other", "0ther", 1, "sesame",
       "do not match"},
      {"the right old password and the new one twice", "sesame", "other", "other", 0, "other", ""},
      {"an empty new password clears it", "other", "", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears the next-try time so the wrong old password of the first case does not delay the
    // later ones.
    qApp->setProperty("slidesaverPasswordNextTry", 0);
    Seen seen;
    EXPECT_EQ(Change(QString::fromLatin1(c.Old), QString::fromLatin1(c.New),
                     QString::fromLatin1(c.Confirmation), &seen),
              c.Result);
    if (*c.Message != '\0') {
      EXPECT_THAT(seen.Message.toStdString(), HasSubstr(c.Message));
    }
    // Each case checks both the stored file and the settings flag.
    const StoredPassword now = ReadStoredPassword(path_);
    if (*c.Password == '\0') {
      EXPECT_EQ(now.State, PasswordState::None);
      EXPECT_EQ(UsePassword(), 0);
    } else {
      ASSERT_EQ(now.State, PasswordState::Set);
      EXPECT_TRUE(PasswordMatches(now.Hash, Secret(c.Password)));
      EXPECT_EQ(UsePassword(), 1);
    }
  }
  // Cleared: the check lets the saver end without a dialog.
  Seen none;
  // With no password, the check returns 1 and shows no dialog.
  EXPECT_EQ(Verify([](QDialog& d) { Click(d, "btnCancel"); }, &none), 1);
  EXPECT_FALSE(none.Shown);
}

TEST_F(PasswordModulesTest, TheChangeRefusesADamagedFileAndOtherProviders) {
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
  WriteWholeFile(path_, "$argon2id$broken");
  Seen seen;
  // A file that starts like a hash but is damaged blocks the change: result 1, OK disabled, and
  // the file left as it was.
  EXPECT_EQ(Change("", "new", "new", &seen), 1u);
  EXPECT_FALSE(seen.OkEnabled);
  EXPECT_THAT(seen.Message.toStdString(), HasSubstr("Remove the file to set a new password"));
  EXPECT_EQ(ReadWholeFile(path_), "$argon2id$broken")
      << "a damaged file is left for the user to look at";
  // SetUp removed the settings file, and the refusal writes nothing, so the value is absent.
  EXPECT_EQ(UsePassword(), std::nullopt);
  EXPECT_EQ(change_("OTHER", 0, 0, 0), 2u);
}

}  // namespace
