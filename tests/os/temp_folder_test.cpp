#include "os/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include "support/env_override.h"
#include "support/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "os/file.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned Mode(const fs::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return ~0u;
  return st.st_mode & 07777;
}

// Each test gets its own runtime and temporary folders.
class TempFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.Path();
    fs::create_directory(root_ / "runtime");
    fs::create_directory(root_ / "tmp");
    chmod((root_ / "runtime").c_str(), 0700);
    runtime_.emplace("XDG_RUNTIME_DIR", (root_ / "runtime").c_str());
    tmp_.emplace("TMPDIR", (root_ / "tmp").c_str());
  }
  void TearDown() override {
    runtime_.reset();
    tmp_.reset();
  }

  fs::path RuntimeFolder() const { return root_ / "runtime" / "slidesaver"; }
  fs::path FallbackFolder() const {
    return root_ / "tmp" / ("slidesaver-" + std::to_string(geteuid()));
  }

  ScratchFolder scratch_;
  fs::path root_;
  std::optional<EnvOverride> runtime_;
  std::optional<EnvOverride> tmp_;
};

TEST_F(TempFolderTest, IsAPrivateFolderInTheRuntimeFolder) {
  const std::string folder = TempFolder();
  EXPECT_EQ(folder, RuntimeFolder().string() + "/");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(TempFolder(), folder) << "an existing folder is used again";
  const EnvOverride slash("XDG_RUNTIME_DIR", (root_ / "runtime/").c_str());
  EXPECT_EQ(TempFolder(), folder);
}

TEST_F(TempFolderTest, FallsBackToTheTemporaryFolderWithoutAUsableRuntimeFolder) {
  std::ofstream(root_ / "a-file") << "x";
  const std::string notUsable[] = {"", "relative/runtime", (root_ / "missing").string(),
                                   (root_ / "a-file").string()};
  {
    const EnvOverride unset("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(TempFolder(), FallbackFolder().string() + "/");
  }
  for (const std::string& runtime : notUsable) {
    const EnvOverride bad("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(TempFolder(), FallbackFolder().string() + "/") << runtime;
  }
  EXPECT_EQ(Mode(FallbackFolder()), 0700u);
  EXPECT_FALSE(fs::exists(root_ / "missing"));
}

TEST_F(TempFolderTest, RefusesAnythingButARealFolderOfItsOwn) {
  struct Case {
    const char* what;
    void (*plant)(const fs::path& folder, const fs::path& elsewhere);
  };
  const Case cases[] = {
      {"a link to a private folder",
       [](const fs::path& folder, const fs::path& elsewhere) {
         fs::create_directory(elsewhere);
         chmod(elsewhere.c_str(), 0700);
         fs::create_directory_symlink(elsewhere, folder);
       }},
      {"a dangling link",
       [](const fs::path& folder, const fs::path& elsewhere) {
         fs::create_directory_symlink(elsewhere, folder);
       }},
      {"a file", [](const fs::path& folder, const fs::path&) { std::ofstream(folder) << "x"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(RuntimeFolder());
    fs::remove_all(root_ / "elsewhere");
    c.plant(RuntimeFolder(), root_ / "elsewhere");
    try {
      TempFolder();
      ADD_FAILURE() << "accepted";
    } catch (const TempFolderError& error) {
      EXPECT_NE(std::string(error.what()).find(RuntimeFolder().string()), std::string::npos)
          << error.what();
    }
    EXPECT_FALSE(fs::exists(root_ / "elsewhere") && Mode(root_ / "elsewhere") != 0700u)
        << "what the link points to is left alone";
  }
}

TEST_F(TempFolderTest, RefusesAFolderOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  fs::create_directory(RuntimeFolder());
  chmod(RuntimeFolder().c_str(), 0700);
  ASSERT_EQ(chown(RuntimeFolder().c_str(), 65534, 65534), 0);
  EXPECT_THROW(TempFolder(), TempFolderError);
  EXPECT_EQ(Mode(RuntimeFolder()), 0700u);
}

TEST_F(TempFolderTest, TightensAnOwnFolderThatOthersMayUse) {
  for (const unsigned mode : {0777u, 0755u, 0711u, 0701u, 0770u}) {
    fs::create_directories(RuntimeFolder());
    ASSERT_EQ(chmod(RuntimeFolder().c_str(), mode), 0);
    EXPECT_EQ(TempFolder(), RuntimeFolder().string() + "/");
    EXPECT_EQ(Mode(RuntimeFolder()), 0700u) << std::oct << mode;
  }
}

TEST_F(TempFolderTest, FilesAreCreatedPrivateAndNeverThroughALink) {
  const std::string folder = TempFolder();
  {
    File file = File::CreateWrite(folder + "SSIMG.jpg");
    file.WriteAll("data", 4);
  }
  EXPECT_EQ(Mode(folder + "SSIMG.jpg"), 0600u);
  EXPECT_EQ(ReadBytes(folder + "SSIMG.jpg"), "data");

  // A link planted at a temporary file's name, to a file of the user or to no file yet.
  const fs::path victim = root_ / "victim";
  std::ofstream(victim) << "keep";
  fs::create_symlink(victim, folder + "SSBG.bmp");
  fs::create_symlink(root_ / "would-be-created", folder + "SSSND.mid");
  EXPECT_THROW(File::CreateWrite(folder + "SSBG.bmp"), FileError);
  EXPECT_THROW(File::CreateWrite(folder + "SSSND.mid"), FileError);
  EXPECT_EQ(ReadBytes(victim), "keep");
  EXPECT_FALSE(fs::exists(root_ / "would-be-created"));
}

}  // namespace
