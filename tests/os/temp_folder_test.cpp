#include "os/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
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
#include <vector>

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
  fs::create_directory(root_ / "read-only");
  chmod((root_ / "read-only").c_str(), 0500);
  std::vector<std::string> runtimes(std::begin(notUsable), std::end(notUsable));
  // Root may write anywhere; for everyone else a folder without write permission is unusable.
  if (geteuid() != 0) runtimes.push_back((root_ / "read-only").string());
  for (const std::string& runtime : runtimes) {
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
    const char* problem;  // named in the message, with the folder
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"a link to a private folder",
       [](const fs::path& folder, const fs::path& elsewhere) {
         fs::create_directory(elsewhere);
         chmod(elsewhere.c_str(), 0700);
         fs::create_directory_symlink(elsewhere, folder);
       },
       "symbolic link"},
      {"a dangling link",
       [](const fs::path& folder, const fs::path& elsewhere) {
         fs::create_directory_symlink(elsewhere, folder);
       },
       "symbolic link"},
      {"a file", [](const fs::path& folder, const fs::path&) { std::ofstream(folder) << "x"; },
       "not a folder"},
      {"a FIFO", [](const fs::path& folder, const fs::path&) { mkfifo(folder.c_str(), 0600); },
       "not a folder"},
      {"a private folder of another user",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder);
         chmod(folder.c_str(), 0700);
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
       },
       "another user", true},
      {"a folder of another user that anyone may write",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder);
         chmod(folder.c_str(), 0777);
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
       },
       "another user", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && geteuid() != 0) continue;  // only root can give a folder away
    fs::remove_all(RuntimeFolder());
    fs::remove_all(root_ / "elsewhere");
    c.plant(RuntimeFolder(), root_ / "elsewhere");
    struct stat before {};
    lstat(RuntimeFolder().c_str(), &before);
    try {
      TempFolder();
      ADD_FAILURE() << "accepted";
    } catch (const TempFolderError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(RuntimeFolder().string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
    struct stat after {};
    lstat(RuntimeFolder().c_str(), &after);
    EXPECT_EQ(after.st_mode, before.st_mode) << "what is there is left as it was";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_FALSE(fs::exists(root_ / "elsewhere") && Mode(root_ / "elsewhere") != 0700u)
        << "what the link points to is left alone";
  }
}

TEST_F(TempFolderTest, TightensAnOwnFolderThatOthersMayUse) {
  for (const unsigned mode : {0777u, 0755u, 0711u, 0701u, 0770u}) {
    fs::create_directories(RuntimeFolder());
    ASSERT_EQ(chmod(RuntimeFolder().c_str(), mode), 0);
    EXPECT_EQ(TempFolder(), RuntimeFolder().string() + "/");
    EXPECT_EQ(Mode(RuntimeFolder()), 0700u) << std::oct << mode;
  }
}

TEST_F(TempFolderTest, FilesAreCreatedPrivate) {
  const std::string folder = TempFolder();
  {
    File file = File::CreateWrite(folder + "SSIMG.jpg");
    file.WriteAll("data", 4);
  }
  EXPECT_EQ(Mode(folder + "SSIMG.jpg"), 0600u);
  EXPECT_EQ(ReadBytes(folder + "SSIMG.jpg"), "data");
  {
    File again = File::CreateWrite(folder + "SSIMG.jpg");  // the next picture: emptied
    again.WriteAll("x", 1);
  }
  EXPECT_EQ(ReadBytes(folder + "SSIMG.jpg"), "x");
}

// Something planted at the name of the next file to be written: refused at once, and the
// user's file behind it keeps its content.
TEST_F(TempFolderTest, NeverWritesThroughWhatIsPlantedAtAFileName) {
  struct Case {
    const char* what;
    void (*plant)(const fs::path& name, const fs::path& victim);
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"a link to a file of the user",
       [](const fs::path& name, const fs::path& victim) { fs::create_symlink(victim, name); }},
      {"a link to no file yet",
       [](const fs::path& name, const fs::path& victim) {
         fs::create_symlink(victim.string() + "-new", name);
       }},
      {"a hard link to a file of the user",
       [](const fs::path& name, const fs::path& victim) { fs::create_hard_link(victim, name); }},
      {"a FIFO nobody reads",
       [](const fs::path& name, const fs::path&) { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& name, const fs::path&) { fs::create_directory(name); }},
      {"a file of another user",
       [](const fs::path& name, const fs::path&) {
         std::ofstream(name) << "theirs";
         ASSERT_EQ(chown(name.c_str(), 65534, 65534), 0);
       },
       true},
  };
  const std::string folder = TempFolder();
  const fs::path victim = root_ / "victim";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && geteuid() != 0) continue;
    const fs::path name = folder + "SSIMG.jpg";
    fs::remove_all(name);
    std::ofstream(victim) << "keep";
    c.plant(name, victim);
    const std::string planted =
        fs::is_regular_file(fs::symlink_status(name)) ? ReadBytes(name) : "";
    EXPECT_THROW(File::CreateWrite(name.string()), FileError);
    EXPECT_EQ(ReadBytes(victim), "keep");
    EXPECT_FALSE(fs::exists(victim.string() + "-new"));
    if (!planted.empty()) {
      EXPECT_EQ(ReadBytes(name), planted);
    }
  }
}

// A FIFO with a reader would accept the bytes: still refused, and nothing reaches the reader.
TEST_F(TempFolderTest, RefusesAFifoThatSomeoneReads) {
  const std::string name = TempFolder() + "SSSND.mid";
  ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
  const int reader = open(name.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_THROW(File::CreateWrite(name), FileError);
  char byte = 0;
  EXPECT_LE(read(reader, &byte, 1), 0);
  close(reader);
}

}  // namespace
