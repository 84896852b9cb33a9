#include "os/registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/env_override.h"
#include "support/scratch_folder.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string AllBytesFrom(int first) {
  std::string bytes;
  for (int b = first; b <= 255; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Runs `body` in a child process; the child's exit status is 0 when it returned normally.
template <typename Body>
pid_t RunChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    int status = 0;
    try {
      body();
    } catch (...) {
      status = 1;
    }
    _exit(status);
  }
  return pid;
}

int WaitExitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.Path();
    // The store's folder does not exist yet: the first save creates it.
    file_ = root_ / "config" / "slidesaver" / "registry.json";
  }

  Registry Store() const { return Registry(file_.string()); }

  std::vector<fs::path> KeptCopies() const {
    std::vector<fs::path> kept;
    if (!fs::exists(file_.parent_path())) return kept;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
      if (entry.path().filename().string().starts_with("registry.json.damaged-"))
        kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());
    return kept;
  }

  ScratchFolder scratch_;
  fs::path root_;
  fs::path file_;
};

TEST_F(RegistryTest, IntegersAndByteStringsSurviveASaveAndAFreshRead) {
  const std::int32_t integers[] = {0,
                                   1,
                                   -1,
                                   5,
                                   std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()};
  const std::string strings[] = {
      "",
      AllBytesFrom(1),                            // every byte a show text can hold
      std::string("a\0b\0", 4),                   // and 0 as well
      "\x01\x05\x66",                             // an effect set: 1, 5, 102
      "Caf\xE9 \x80 \x9F \xFF \\ \" \n \t \x7F",  // Windows-1252, JSON's special characters
  };
  // A show title may be any bytes; a backslash in it would be a key separator.
  std::string title = AllBytesFrom(1);
  title.erase(title.find('\\'), 1);
  const std::string keyPath = "Software\\Lumivale\\" + title;
  {
    auto key = Store().OpenKey(keyPath, true);
    ASSERT_TRUE(key);
    for (std::size_t i = 0; i < std::size(integers); ++i)
      key->WriteInteger("Int" + std::to_string(i), integers[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i)
      key->WriteString("Str" + std::to_string(i), strings[i]);
    key->WriteString(AllBytesFrom(1), "name of every byte");
    key->Close();
  }
  QJsonParseError error{};
  QJsonDocument::fromJson(QByteArray::fromStdString(ReadBytes(file_)), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << "the file is valid JSON";

  auto key = Store().OpenKey(keyPath, false);
  ASSERT_TRUE(key);
  for (std::size_t i = 0; i < std::size(integers); ++i)
    EXPECT_EQ(key->ReadInteger("Int" + std::to_string(i)), integers[i]);
  for (std::size_t i = 0; i < std::size(strings); ++i)
    EXPECT_EQ(key->ReadString("Str" + std::to_string(i)), strings[i]) << "string " << i;
  EXPECT_EQ(key->ReadString(AllBytesFrom(1)), "name of every byte");
}

TEST_F(RegistryTest, MissingValuesAndWrongTypesAreErrors) {
  {
    auto key = Store().OpenKey("Software\\Lumivale\\Show", true);
    key->WriteInteger("Seconds", 5);
    key->WriteString("Effect", "\x01\x02");
    key->WriteInteger("Replaced", 1);
    key->WriteString("Replaced", "now a string");
  }
  auto key = Store().OpenKey("Software\\Lumivale\\Show", false);
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->ValueExists("Seconds"));
  EXPECT_FALSE(key->ValueExists("Stretch"));
  EXPECT_THROW(key->ReadInteger("Stretch"), RegistryError);
  EXPECT_THROW(key->ReadString("Stretch"), RegistryError);
  EXPECT_THROW(key->ReadString("Seconds"), RegistryError);
  EXPECT_THROW(key->ReadInteger("Effect"), RegistryError);
  EXPECT_EQ(key->ReadString("Replaced"), "now a string");
  EXPECT_THROW(key->ReadInteger("Replaced"), RegistryError);
  key->Close();
  EXPECT_THROW(key->ValueExists("Seconds"), RegistryError);
  EXPECT_THROW(key->WriteInteger("Seconds", 1), RegistryError);
}

TEST_F(RegistryTest, NamesIgnoreTheCaseOfAsciiLettersAndKeepTheirFirstSpelling) {
  {
    auto key = Store().OpenKey("Software\\Lumivale\\My Show \xC9t\xE9", true);
    key->WriteInteger("Seconds", 5);
  }
  {
    auto key = Store().OpenKey("SOFTWARE\\lumivale\\MY SHOW \xC9T\xE9", false);
    ASSERT_TRUE(key) << "the key path matches without regard to case";
    EXPECT_EQ(key->ReadInteger("sEcOnDs"), 5);
    key->WriteInteger("SECONDS", 7);
  }
  // Only ASCII letters fold: É and é are different bytes and different names.
  EXPECT_FALSE(Store().OpenKey("Software\\Lumivale\\My Show \xE9t\xE9", false));

  auto key = Store().OpenKey("software\\lumivale\\my show \xC9t\xE9", false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadInteger("Seconds"), 7);
  const std::string text = ReadBytes(file_);
  EXPECT_NE(text.find("\"Seconds\""), std::string::npos);
  EXPECT_EQ(text.find("SECONDS"), std::string::npos);
  EXPECT_NE(text.find("Software\\\\Lumivale\\\\My Show"), std::string::npos);
  EXPECT_EQ(text.find("SOFTWARE"), std::string::npos);
}

TEST_F(RegistryTest, KeyPathsIgnoreEmptyPartsAndParentsExist) {
  {
    auto key = Store().OpenKey("Control Panel\\Desktop", true);
    key->WriteString("Wallpaper", "w.bmp");
  }
  for (const char* path : {"Control Panel\\Desktop", "\\Control Panel\\Desktop",
                           "Control Panel\\Desktop\\", "\\\\Control Panel\\\\\\Desktop\\\\"}) {
    auto key = Store().OpenKey(path, false);
    ASSERT_TRUE(key) << path;
    EXPECT_EQ(key->ReadString("Wallpaper"), "w.bmp") << path;
  }
  EXPECT_TRUE(Store().OpenKey("\\Control Panel\\", false)) << "a key above a stored one exists";
  for (const char* path :
       {"Control", "Control Panel\\Desk", "Control Panel\\Desktop\\Below", "Desktop"})
    EXPECT_FALSE(Store().OpenKey(path, false)) << path;
}

TEST_F(RegistryTest, ACreatedKeyIsSavedWithoutValuesInAPrivateFolder) {
  EXPECT_FALSE(Store().OpenKey("Software\\Lumivale\\Show", false));
  EXPECT_FALSE(fs::exists(file_)) << "opening a missing key writes nothing";

  auto created = Store().OpenKey("Software\\Lumivale\\Show", true);
  ASSERT_TRUE(created);
  EXPECT_FALSE(created->ValueExists("Seconds"));
  created->Close();

  auto key = Store().OpenKey("Software\\Lumivale\\Show", false);
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->ValueExists("Seconds"));
  struct stat st {};
  ASSERT_EQ(stat(file_.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RegistryTest, AKeySeesItsOwnWritesAndSavesThemWhenClosedOrDestroyed) {
  auto first = Store().OpenKey("Software\\A", true);
  first->WriteInteger("Seconds", 9);
  EXPECT_EQ(first->ReadInteger("Seconds"), 9);
  EXPECT_FALSE(Store().OpenKey("Software\\A", false)) << "nothing is saved before closing";
  first->Close();
  EXPECT_EQ(Store().OpenKey("Software\\A", false).value().ReadInteger("Seconds"), 9);

  { Store().OpenKey("Software\\B", true).value().WriteInteger("Loop", 1); }
  EXPECT_EQ(Store().OpenKey("Software\\B", false).value().ReadInteger("Loop"), 1);

  // A key opened earlier keeps what it read; closing it does not undo later saves of others.
  auto older = Store().OpenKey("Software\\A", false);
  { Store().OpenKey("Software\\A", false).value().WriteInteger("Seconds", 3); }
  EXPECT_EQ(older->ReadInteger("Seconds"), 9);
  older->WriteInteger("Mute", 1);
  older->Close();
  auto now = Store().OpenKey("Software\\A", false);
  EXPECT_EQ(now->ReadInteger("Seconds"), 3);
  EXPECT_EQ(now->ReadInteger("Mute"), 1);
}

TEST_F(RegistryTest, RegistryFileFollowsTheConfigurationFolder) {
  {
    const EnvOverride config("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(Registry().FilePath(), "/somewhere/config/slidesaver/registry.json");
  }
  const EnvOverride home("HOME", "/home/someone");
  for (const char* config : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    const EnvOverride unset("XDG_CONFIG_HOME", config);
    EXPECT_EQ(Registry().FilePath(), "/home/someone/.config/slidesaver/registry.json");
  }
}

TEST_F(RegistryTest, ADamagedFileReadsAsEmptyAndIsKeptAsideAtTheNextSave) {
  const std::string damaged[] = {
      "",
      "not json at all",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"Seconds\":{\"type\":\"integer\",\"valu",
      "[1, 2, 3]",
      "{\"version\":2,\"keys\":{\"Software\\\\X\":{}}}",
      "{\"keys\":{\"Software\\\\X\":{}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":[]}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"S\":{\"type\":\"integer\",\"value\":\"5\"}}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"S\":{\"type\":\"integer\",\"value\":2.5}}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"S\":{\"type\":\"integer\",\"value\":"
      "2147483648}}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"S\":{\"type\":\"string\",\"value\":"
      "\"\\u0100\"}}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"S\":{\"type\":\"binary\",\"value\":\"\"}}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"S\":{\"type\":\"string\",\"value\":\"\",\"x\":"
      "1}}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{},\"software\\\\x\":{}}}",
      // Names repeated exactly, which a JSON reader would quietly merge into the last one: a
      // key, a value, a key through an escape, a member of a value, and the keys themselves.
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"A\":{\"type\":\"integer\",\"value\":1}},"
      "\"Software\\\\X\":{\"B\":{\"type\":\"integer\",\"value\":2}}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"S\":{\"type\":\"integer\",\"value\":1},"
      "\"S\":{\"type\":\"integer\",\"value\":2}}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{},\"Software\\u005cX\":{}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{\"S\":{\"type\":\"integer\",\"value\":1,"
      "\"value\":2}}}}",
      "{\"version\":1,\"keys\":{\"Software\\\\X\":{}},\"keys\":{}}",
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes);
    fs::remove_all(file_.parent_path());
    WriteBytes(file_, bytes);

    EXPECT_FALSE(Store().OpenKey("Software\\X", false));
    EXPECT_FALSE(Store().OpenKey("Software", false));
    EXPECT_EQ(ReadBytes(file_), bytes) << "reading never changes the file";

    auto key = Store().OpenKey("Software\\New", true);
    ASSERT_TRUE(key);
    key->WriteInteger("Seconds", 4);
    key->Close();

    EXPECT_EQ(Store().OpenKey("Software\\New", false).value().ReadInteger("Seconds"), 4);
    EXPECT_FALSE(Store().OpenKey("Software\\X", false));
    const auto kept = KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), bytes);
  }
}

TEST_F(RegistryTest, EveryDamagedCopyIsKeptEvenWithinOneSecond) {
  const std::string damaged[] = {"first damage", "second damage", "third damage"};
  for (const std::string& bytes : damaged) {
    WriteBytes(file_, bytes);
    Store().OpenKey("Software\\New", true).value().Close();
  }
  const auto kept = KeptCopies();
  ASSERT_EQ(kept.size(), std::size(damaged));
  std::vector<std::string> contents;
  for (const auto& path : kept) contents.push_back(ReadBytes(path));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, std::vector<std::string>(std::begin(damaged), std::end(damaged)));
  EXPECT_TRUE(Store().OpenKey("Software\\New", false));
}

TEST_F(RegistryTest, AFailedSaveThrowsAndLeavesTheOldFile) {
  { Store().OpenKey("Software\\Show", true).value().WriteInteger("Seconds", 5); }
  const std::string before = ReadBytes(file_);

  // The write of the new file is cut short: the process may not write files this large.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit saved = limit;
  limit.rlim_cur = before.size() + 200;
  setrlimit(RLIMIT_FSIZE, &limit);
  auto key = Store().OpenKey("Software\\Show", false);
  key->WriteInteger("Seconds", 6);
  key->WriteString("Effect", std::string(64 * 1024, 'x'));
  EXPECT_THROW(key->Close(), RegistryError);
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);

  EXPECT_EQ(ReadBytes(file_), before);
  EXPECT_EQ(Store().OpenKey("Software\\Show", false).value().ReadInteger("Seconds"), 5);
}

TEST_F(RegistryTest, ASaveThatCannotBeMadeThrowsAndReplacesNothing) {
  struct Case {
    const char* what;
    fs::path file;
    void (*prepare)(const fs::path& file);
  };
  const Case cases[] = {
      {"no folder can be made", root_ / "plain-file" / "slidesaver" / "registry.json",
       [](const fs::path& file) { WriteBytes(file.parent_path().parent_path(), "x"); }},
      {"a folder stands in the file's place", root_ / "folder-in-place" / "registry.json",
       [](const fs::path& file) { fs::create_directories(file / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare(c.file);
    Registry store(c.file.string());
    auto key = store.OpenKey("Software\\Show", true);
    ASSERT_TRUE(key);
    key->WriteInteger("Seconds", 5);
    try {
      key->Close();
      ADD_FAILURE() << "the save did not fail";
    } catch (const RegistryError& error) {
      EXPECT_NE(std::string(error.what()).find(c.file.string()), std::string::npos) << error.what();
    }
  }
  EXPECT_TRUE(fs::is_directory(root_ / "folder-in-place" / "registry.json" / "inside"));
}

TEST_F(RegistryTest, ALockLeftByADeadProcessDoesNotHoldUpSaving) {
  { Store().OpenKey("Software\\Show", true).value().WriteInteger("Seconds", 5); }
  // The child takes the lock and is killed holding it.
  const pid_t holder = RunChild([this] {
    const int fd = open((file_.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    raise(SIGKILL);
  });
  ASSERT_EQ(WaitExitCode(holder), -1);
  ASSERT_TRUE(fs::exists(file_.string() + ".lock"));

  // Were the lock taken for a live one, the save would give up waiting and throw.
  auto key = Store().OpenKey("Software\\Show", true);
  key->WriteInteger("Seconds", 6);
  EXPECT_NO_THROW(key->Close());
  EXPECT_EQ(Store().OpenKey("Software\\Show", false).value().ReadInteger("Seconds"), 6);
}

// Another process saves a large key over and over, each save a new generation in every value.
// Every read in between sees one whole generation, never a partial or empty file; killing the
// writer mid-save leaves a whole generation and its lock does not block the next save.
TEST_F(RegistryTest, SavesReplaceTheFileWholeEvenWhenTheWriterIsKilled) {
  constexpr int ValueCount = 200;
  const auto writeGeneration = [this](int generation) {
    auto key = Store().OpenKey("Software\\Big", true);
    for (int i = 0; i < ValueCount; ++i) key->WriteInteger("V" + std::to_string(i), generation);
    key->WriteString("Padding", std::string(20000, static_cast<char>('a' + generation % 26)));
    key->Close();
  };
  const auto checkWhole = [this]() -> int {
    auto key = Store().OpenKey("Software\\Big", false);
    if (!key) {
      ADD_FAILURE() << "a read found no key: the file was partial or missing";
      return -1;
    }
    const int generation = key->ReadInteger("V0");
    for (int i = 1; i < ValueCount; ++i)
      if (key->ReadInteger("V" + std::to_string(i)) != generation) {
        ADD_FAILURE() << "a read mixed two generations";
        return -1;
      }
    EXPECT_EQ(key->ReadString("Padding"),
              std::string(20000, static_cast<char>('a' + generation % 26)));
    return generation;
  };

  writeGeneration(0);
  const pid_t writer = RunChild([&] {
    for (int generation = 1;; ++generation) writeGeneration(generation);
  });
  ASSERT_GT(writer, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int reads = 0;
  int generation = 0;
  while (generation < 40 && std::chrono::steady_clock::now() < deadline) {
    generation = checkWhole();
    ++reads;
    if (generation < 0 || HasFailure()) break;
  }
  kill(writer, SIGKILL);
  EXPECT_EQ(WaitExitCode(writer), -1) << "the writer was killed, it did not stop by itself";
  EXPECT_GE(generation, 40) << "the writer made too little progress in " << reads << " reads";
  EXPECT_GE(checkWhole(), generation);

  writeGeneration(1000);
  EXPECT_EQ(checkWhole(), 1000);
}

// A writer killed at a random moment of its save, 1,000 times over: every time, the file holds
// the old show or the new one whole, is never set aside as damaged, and the lock the killed
// writer may have left does not stop the next save.
TEST_F(RegistryTest, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewFile) {
  constexpr int Kills = 1000;
  constexpr int ValueCount = 50;
  const auto save = [this](int generation) {
    auto key = Store().OpenKey("Software\\Lumivale\\Show", true);
    for (int i = 0; i < ValueCount; ++i) key->WriteInteger("V" + std::to_string(i), generation);
    key->WriteString("Padding", std::string(4000, static_cast<char>('a' + generation % 26)));
    key->Close();
  };
  // The generation the file holds, or -1 when it holds anything but one whole generation.
  const auto generationOnFile = [this]() -> int {
    auto key = Store().OpenKey("Software\\Lumivale\\Show", false);
    if (!key) return -1;
    const int generation = key->ReadInteger("V0");
    for (int i = 1; i < ValueCount; ++i)
      if (key->ReadInteger("V" + std::to_string(i)) != generation) return -1;
    if (key->ReadString("Padding") != std::string(4000, char('a' + generation % 26))) return -1;
    return generation;
  };

  save(0);
  // Kill moments spread over the length of one save (and a little beyond it).
  const auto started = std::chrono::steady_clock::now();
  save(0);
  const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  std::srand(14);
  int generation = 0, completed = 0, torn = 0;
  std::chrono::microseconds slowestNextSave{0};
  for (int kill = 0; kill < Kills; ++kill) {
    const pid_t writer = RunChild([&] { save(generation + 1); });
    ASSERT_GT(writer, 0);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::rand() % (3 * saveTime.count() + 1000)));
    ::kill(writer, SIGKILL);
    if (WaitExitCode(writer) == 0) ++completed;
    const int now = generationOnFile();
    if (now != generation && now != generation + 1) ++torn;
    if (now >= 0) generation = now;
  }
  // The next ordinary save after all that, through whatever lock was left.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_NO_THROW(save(generation + 1));
  slowestNextSave = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - before);
  EXPECT_EQ(generationOnFile(), generation + 1);
  EXPECT_EQ(torn, 0);
  EXPECT_TRUE(KeptCopies().empty());
  // Finished saves and kills both happened, so the kills fell inside saves as well.
  EXPECT_GT(completed, 0);
  EXPECT_LT(completed, Kills);
  std::printf("%d kills, %d saves finished first, %d torn files, next save %lld us\n", Kills,
              completed, torn, static_cast<long long>(slowestNextSave.count()));
}

// Two processes save many keys and values at once, some into one shared key: nothing is lost.
// Each process saves 500 times: its own keys and the shared key in turn.
TEST_F(RegistryTest, TwoProcessesSavingAtOnceLoseNothing) {
  constexpr int Rounds = 250;
  const auto writer = [this](int process) {
    return RunChild([this, process] {
      for (int i = 0; i < Rounds; ++i) {
        const std::string suffix = std::to_string(process) + "-" + std::to_string(i);
        {
          auto own = Store().OpenKey("Software\\Process" + suffix, true);
          own->WriteInteger("Number", i * 2 + process);
          own->WriteString("Text", "text " + suffix + "\xE9");
          own->Close();
        }
        auto shared = Store().OpenKey("Software\\Shared", true);
        shared->WriteInteger("Value" + suffix, i);
        shared->Close();
      }
    });
  };
  const pid_t first = writer(0);
  const pid_t second = writer(1);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitExitCode(first), 0);
  EXPECT_EQ(WaitExitCode(second), 0);

  auto shared = Store().OpenKey("Software\\Shared", false);
  ASSERT_TRUE(shared);
  int missing = 0;
  for (int process = 0; process < 2; ++process) {
    for (int i = 0; i < Rounds; ++i) {
      const std::string suffix = std::to_string(process) + "-" + std::to_string(i);
      auto own = Store().OpenKey("Software\\Process" + suffix, false);
      if (!own || !shared->ValueExists("Value" + suffix)) {
        ++missing;
        continue;
      }
      EXPECT_EQ(own->ReadInteger("Number"), i * 2 + process);
      EXPECT_EQ(own->ReadString("Text"), "text " + suffix + "\xE9");
      EXPECT_EQ(shared->ReadInteger("Value" + suffix), i);
    }
  }
  EXPECT_EQ(missing, 0);
}

}  // namespace
