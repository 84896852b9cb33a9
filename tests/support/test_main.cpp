// The main of every unit-test program: each run gets private configuration, data, runtime and
// temporary folders, so no test reads or writes the user's own settings, and Qt runs offscreen.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/slidesaver-test-XXXXXX";
  const char* root = mkdtemp(pattern);
  if (root == nullptr) return 2;
  for (const char* name : {"config", "data", "runtime", "tmp"}) {
    const fs::path dir = fs::path(root) / name;
    fs::create_directories(dir);
    chmod(dir.c_str(), 0700);
  }
  setenv("XDG_CONFIG_HOME", (fs::path(root) / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (fs::path(root) / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (fs::path(root) / "runtime").c_str(), 1);
  setenv("TMPDIR", (fs::path(root) / "tmp").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    // Widgets need an application; it runs offscreen and is never executed.
    QApplication application(argc, argv);
    result = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return result;
}
