/*
 * Drives the screen-saver component through fakes of the form, panels and platform that append
 * every call they receive to one shared log, so each test can assert the exact order of side
 * effects. The fixture builds a component for a given command line with Make and wires its four
 * event hooks to that same log. Take drains the log between phases, so a check sees only the calls
 * of one phase, such as loading or the destructor's undo calls after reset. Command lines select
 * the main saver, preview, configuration, password-change and password-verification paths.
 * Registry data lives in a scratch folder, and an environment variable points the test modules at
 * a log file that records what they were asked.
 */
#include "saver/screen_saver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "os/registry.h"
#include "support/fake_form.h"
#include "support/fake_platform.h"
#include "support/show_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ScreenSaverTest : public ::testing::Test {
 protected:
  // Shared by every fake and by the event hooks, so the order of its entries is the order of calls
  // across all of them.
  std::vector<std::string> log;
  FakePlatform platform{log};
  FakeForm form{log};
  // The panel the configuration box uses; its 531 by 305 size reappears as the form's client size
  // in the configuration test.
  FakePanel cfgBox{"CfgBox", 531, 305, log};
  FakePanel display{"PanelDisplay", 100, 100, log};
  // Each fixture instance gets its own folder, which holds both the registry file and the module
  // log.
  ScratchFolder folder;
  Registry registry{folder.File("registry.json")};
  std::string moduleLog = folder.File("modules.log");

  void SetUp() override {
    // The configuration panel is listed among the form's panels; the fallback test uses a panel
    // outside this list.
    form.PanelList = {&display, &cfgBox};
    platform.ModuleDirectory = SLIDESAVER_BINARY_DIR "/test-modules";
    // The overwrite flag 1 replaces any earlier log path, and clearing the password answer keeps a
    // value set by an earlier test out of this one.
    setenv("SLIDESAVER_TEST_MODULE_LOG", moduleLog.c_str(), 1);
    unsetenv("SLIDESAVER_TEST_PASSWORD");
  }

  // The component as the main window holds it: the panel style, events that log.
  std::unique_ptr<TScreenSaver> Make(std::vector<std::string> arguments) {
    // The hooks capture this fixture, so the component must not outlive it; each test resets or
    // drops it inside its own body.
    auto saver = std::make_unique<TScreenSaver>(form, platform, registry, std::move(arguments));
    saver->ConfigurationBoxStyle = cbsPanel;
    saver->ConfigurationBoxPanel = &cfgBox;
    saver->OnMainSaverActive = [this](TScreenSaver&) { log.push_back("OnMainSaverActive"); };
    saver->OnPreviewActive = [this](TScreenSaver&) { log.push_back("OnPreviewActive"); };
    saver->OnConfigBoxActive = [this](TScreenSaver&) { log.push_back("OnConfigBoxActive"); };
    saver->OnBeforeMainSaverActive = [this](TScreenSaver&) {
      log.push_back("OnBeforeMainSaverActive");
    };
    return saver;
  }

  // Returns the calls gathered so far and leaves the log empty, so the next assertion covers only
  // the calls that follow.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  // The integer and the string go to the same value name; the verification table passes only one
  // of them per case. The key is opened with creation allowed.
  void SetUsePassword(std::optional<std::int32_t> value, const char* text = nullptr) {
    RegistryKey key = *registry.OpenKey("Control Panel\\Desktop", true);
    if (value) key.WriteInteger("ScreenSaveUsePassword", *value);
    if (text) key.WriteString("ScreenSaveUsePassword", text);
    key.Close();
  }
};

// With /s, the panel is hidden and the before hook fires first, then the system and window are
// prepared, and only then the active hook fires. The cursor count drops from 0 to -1.
TEST_F(ScreenSaverTest, MainSaverPreparesWindowAndSystemAndTheDestructorUndoesIt) {
  auto saver = Make({"/s"});
  saver->Loaded();
  EXPECT_THAT(Take(), ElementsAre("CfgBox.Hide", "OnBeforeMainSaverActive", "HideApplicationWindow",
                                  "SetScreenSaverRunning 1", "ShowCursor 0",
                                  "WindowState maximized", "Border none", "StayOnTop",
                                  "SuppressSystemScreenSaver 1", "OnMainSaverActive"));
  EXPECT_EQ(platform.CursorCount, -1);
  saver.reset();
  // The destructor undoes the system changes in this order and shows the cursor again, bringing
  // the count back to 0.
  EXPECT_THAT(Take(), ElementsAre("SuppressSystemScreenSaver 0", "SetScreenSaverRunning 0",
                                  "ShowCursor 1"));
  EXPECT_EQ(platform.CursorCount, 0);
  EXPECT_FALSE(platform.ScreenSaverRunning);
}

TEST_F(ScreenSaverTest, PreviewEmbedsOnlyIntoAValidParent) {
  auto saver = Make({"/p", "1234"});
  saver->Loaded();
  // A numeric parent handle as the second argument is embedded into, and the form is laid out at
  // 1024 by 768 before being scaled down to the parent.
  EXPECT_THAT(Take(), ElementsAre("CfgBox.Hide", "HideApplicationWindow", "Handle",
                                  "EmbedInto 1234", "Placement designed", "Size 1024 768",
                                  "ScaleBy 152 1024", "Bounds 0 0 152 112", "OnPreviewActive"));
  saver.reset();
  Take();
  // Without a usable handle the form stays an ordinary window.
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"/p", "-1"}, std::vector<std::string>{"/p", "abc"},
        std::vector<std::string>{"/p:1234"}}) {
    auto other = Make(arguments);
    other->Loaded();
    EXPECT_THAT(Take(),
                ElementsAre("CfgBox.Hide", "HideApplicationWindow", "Handle", "OnPreviewActive"))
        << arguments.back();
    other.reset();
    Take();
  }
}

TEST_F(ScreenSaverTest, ConfigurationShowsThePanelAsADialogAndHoldsDisplayPropertiesUnderC) {
  // A window titled Display Properties with handle 9 exists, so configuration mode disables it and
  // brings it to the front while the box is open, then enables it again on destruction.
  platform.Windows["Display Properties"] = 9;
  auto saver = Make({"/c:1234"});
  saver->Loaded();
  EXPECT_THAT(Take(), ElementsAre("CfgBox.Hide", "PanelDisplay.Hide", "CfgBox.Show",
                                  "CfgBox.Move 0 0", "CfgBox.BringToFront", "WindowState normal",
                                  "Border dialog", "ClientSize 531 305", "Placement centre",
                                  "DisableWindow 9", "SetForegroundWindow 9", "OnConfigBoxActive"));
  saver.reset();
  EXPECT_THAT(Take(), ElementsAre("EnableWindow 9", "SetScreenSaverRunning 0", "ShowCursor 1"));

  // Started directly: Display Properties is left alone.
  auto direct = Make({});
  direct->Loaded();
  const auto calls = Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DisableWindow 9"), 0);
  direct.reset();
  const auto after = Take();
  EXPECT_EQ(std::count(after.begin(), after.end(), "EnableWindow 9"), 0);
}

// A panel that is not in the form's PanelList makes Loaded switch the style to the message dialog
// and clear the panel pointer. A single information box is then shown, and the configuration hook
// fires both before and after the terminate request.
TEST_F(ScreenSaverTest, APanelThatIsNotTheFormsFallsBackToTheMessage) {
  FakePanel stranger{"CfgBox", 10, 10, log};
  auto saver = Make({"/c"});
  saver->ConfigurationBoxPanel = &stranger;
  saver->Loaded();
  EXPECT_EQ(saver->ConfigurationBoxStyle, cbsMessageDlg);
  EXPECT_EQ(saver->ConfigurationBoxPanel, nullptr);
  EXPECT_THAT(Take(), ElementsAre("Left -687", "MessageBox", "OnConfigBoxActive", "Terminate",
                                  "OnConfigBoxActive"));
  ASSERT_EQ(platform.MessageBoxes.size(), 1u);
  EXPECT_EQ(platform.MessageBoxes[0].Icon, MessageBoxIcon::Information);
}

TEST_F(ScreenSaverTest, PasswordChangeCallsTheModuleAndEnds) {
  // The password module is loaded from the platform's module directory; it records the change
  // request together with the handle, and the program then asks to end.
  auto saver = Make({"/a", "1234"});
  saver->Loaded();
  EXPECT_THAT(Take(), ElementsAre("CfgBox.Hide", "HideApplicationWindow", "WindowState minimized",
                                  "LoadModule " SLIDESAVER_BINARY_DIR "/test-modules/MPR.DLL",
                                  "Terminate"));
  EXPECT_EQ(ReadWholeFile(moduleLog), "change SCRSAVE 1234\n");

  // A directory without the module still leads to a terminate request, which makes two requests
  // counted in total.
  platform.ModuleDirectory = folder.File("no-modules");
  auto without = Make({"/a"});
  without->Loaded();
  EXPECT_EQ(platform.TerminateRequests, 2) << "ends even without the module";
}

// Only /s consults the module, and only when the use-password value is non-zero or is stored as a
// string. The answer comes from the environment variable and only its low byte counts, so 256 is
// refused. When the module is missing, the saver ends as if the password were accepted.
TEST_F(ScreenSaverTest, VerifyPasswordAsksOnlyWhenTheSystemWantsAPassword) {
  struct Case {
    const char* Name;
    std::vector<std::string> Arguments;
    std::optional<std::int32_t> UsePassword;
    const char* UsePasswordText;
    const char* Answer;
    bool ModulesThere;
    bool Expected;
    bool Asked;
  };
  const Case cases[] = {
      {"preview never asks", {"/p", "5"}, 1, nullptr, "0", true, true, false},
      {"configuration never asks", {"/c"}, 1, nullptr, "0", true, true, false},
      {"no value", {"/s"}, std::nullopt, nullptr, "0", true, true, false},
      {"value 0", {"/s"}, 0, nullptr, "0", true, true, false},
      {"accepted", {"/s"}, 1, nullptr, "1", true, true, true},
      {"refused", {"/s"}, 1, nullptr, "0", true, false, true},
      {"only the low byte counts", {"/s"}, 1, nullptr, "256", true, false, true},
      {"a string value still asks", {"/s"}, std::nullopt, "1", "0", true, false, true},
      {"no module: the saver ends", {"/s"}, 1, nullptr, "0", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removing both files makes each case start from an empty registry, and makes the later
    // existence of the module log prove that the module was asked.
    std::remove(folder.File("registry.json").c_str());
    std::remove(moduleLog.c_str());
    if (c.UsePassword || c.UsePasswordText) SetUsePassword(c.UsePassword, c.UsePasswordText);
    setenv("SLIDESAVER_TEST_PASSWORD", c.Answer, 1);
    platform.ModuleDirectory =
        c.ModulesThere ? SLIDESAVER_BINARY_DIR "/test-modules" : folder.File("none");
    // The foreground handle 55 is what the module receives, so an asked case logs exactly "verify
    // 55".
    platform.Foreground = 55;
    auto saver = Make(c.Arguments);
    saver->AutoEnable = false;
    // The cursor starts hidden once; a refusal leaves the count at -1 only because the cursor is
    // shown first and hidden again afterwards.
    platform.CursorCount = -1;
    Take();
    EXPECT_EQ(saver->VerifyPassword(), c.Expected);
    const auto calls = Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "ShowCursor 1");
    // A refused password hides the cursor again.
    EXPECT_EQ(platform.CursorCount, c.Expected ? 0 : -1);
    const bool asked = std::filesystem::exists(moduleLog);
    EXPECT_EQ(asked, c.Asked);
    if (asked) {
      EXPECT_EQ(ReadWholeFile(moduleLog), "verify 55\n");
      // The dialog had the keyboard and pointer, and the show has them back.
      EXPECT_THAT(calls, ::testing::IsSupersetOf({"LendInput 1", "LendInput 0"}));
      EXPECT_FALSE(platform.InputLent);
    } else {
      EXPECT_THAT(calls, ::testing::Not(::testing::Contains("LendInput 1")));
    }
  }
}

// Only the exact value 0xF140 sent with WM_SYSCOMMAND returns true; other command values, and the
// same value in a different message, are passed on.
TEST_F(ScreenSaverTest, OnlyTheExactScreenSaveCommandIsSwallowed) {
  auto saver = Make({"/s"});
  EXPECT_TRUE(saver->SaverWindowProc(WM_SYSCOMMAND, 0xF140));
  EXPECT_FALSE(saver->SaverWindowProc(WM_SYSCOMMAND, 0xF141));
  EXPECT_FALSE(saver->SaverWindowProc(WM_SYSCOMMAND, 0xF060));
  EXPECT_FALSE(saver->SaverWindowProc(0x0100, 0xF140));
}

}  // namespace
