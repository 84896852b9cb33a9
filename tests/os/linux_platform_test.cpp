// The real platform's own choices: where the password modules are found, and the title kept
// out of Qt's window titles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QGuiApplication>

#include "os/linux_platform.h"
#include "support/env_override.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(ModuleFolderTest, TheOverrideThenBesideTheProgramThenTheInstalledFolder) {
  ScratchFolder folder;
  fs::create_directories(folder.File("tree/bin"));
  fs::create_directories(folder.File("tree/lib/slidesaver"));
  const std::string inTree = folder.File("tree/bin/slidesaver");
  const std::string copied = folder.File("elsewhere/my-show");
  {
    EnvOverride unset("SLIDESAVER_MODULE_DIR", nullptr);
    EXPECT_EQ(ModuleFolder(inTree, "/usr/local/lib/slidesaver"),
              folder.File("tree/lib/slidesaver"));
    EXPECT_EQ(ModuleFolder(copied, "/usr/local/lib/slidesaver"), "/usr/local/lib/slidesaver")
        << "a show copied anywhere uses the installed modules";
    EXPECT_EQ(ModuleFolder("", "/usr/local/lib/slidesaver"), "/usr/local/lib/slidesaver");
  }
  {
    EnvOverride set("SLIDESAVER_MODULE_DIR", "/opt/modules");
    EXPECT_EQ(ModuleFolder(inTree, "/usr/local/lib/slidesaver"), "/opt/modules");
  }
  {
    EnvOverride empty("SLIDESAVER_MODULE_DIR", "");
    EXPECT_EQ(ModuleFolder(inTree, "/usr/local/lib/slidesaver"),
              folder.File("tree/lib/slidesaver"));
  }
}

TEST(ApplicationTitleTest, IsNotAppendedToEveryWindowsTitle) {
  // Qt appends its display name to the title of every window (the About window would read
  // "About — <show>"): the title is the platform's own.
  LinuxPlatform platform;
  const QString before = QGuiApplication::applicationDisplayName();
  platform.SetApplicationTitle("My Show");
  EXPECT_EQ(platform.ApplicationTitle(), "My Show");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), before);
}

}  // namespace
