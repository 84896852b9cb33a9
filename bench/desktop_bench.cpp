// F2 on a 4000×3000 JPEG: the BMP written (copy out of the show, decode, encode, atomic write,
// settings) and each desktop told; the password: one Argon2id check, and the check dialog from
// the module's call to its first paint. References in the same run: memcpy of the BMP's bytes,
// and a plain write of them to a file.
//
//   build/bin/desktop_bench                       (the root window case needs an X display:
//   xvfb-run -s "-screen 0 1920x1080x24" build/bin/desktop_bench)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/gsettings_wallpaper.h"
#include "desktop/root_window_wallpaper.h"
#include "desktop/wallpaper_file.h"
#include "modules/password_store.h"
#include "os/linux_platform.h"
#include "os/registry.h"
#include "saver/password_modules.h"

namespace {

namespace fs = std::filesystem;

fs::path Root() {
  static const fs::path root =
      fs::temp_directory_path() / ("slidesaver-desktop-bench-" + std::to_string(getpid()));
  return root;
}

// A 4000×3000 photo-like JPEG (smooth colour, some detail), made once.
const std::string& PhotoPath() {
  static const std::string path = [] {
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        row[x] = qRgb(x * 255 / 4000, y * 255 / 3000, ((x ^ y) & 63) + (x * y) % 97);
    }
    const std::string file = (Root() / "photo.jpg").string();
    image.save(QString::fromStdString(file), "JPG", 90);
    return file;
  }();
  return path;
}

void SaveWallpaperOfJpeg(benchmark::State& state) {
  Registry registry((Root() / "registry.json").string());
  const WallpaperSource source{PhotoPath(), 0,
                               static_cast<std::int64_t>(fs::file_size(PhotoPath())), ".jpg"};
  for (auto _ : state) SaveWallpaper(source, 1, registry);
  state.counters["bmp_MB"] = static_cast<double>(fs::file_size(WallpaperFilePath())) / 1e6;
}

// References: the BMP's bytes copied in memory, and written to a file with a plain loop.
void MemcpyOfTheBmp(benchmark::State& state) {
  const std::size_t size = 4000 * 3000 * 3;
  std::vector<char> from(size, 1), to(size);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::DoNotOptimize(to.data());
  }
}

void PlainWriteOfTheBmp(benchmark::State& state) {
  const std::vector<char> bytes(4000 * 3000 * 3, 1);
  const fs::path file = Root() / "plain.bmp";
  for (auto _ : state) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

void GSettingsNotification(benchmark::State& state) {
  const std::string file = WallpaperFilePath();
  for (auto _ : state)
    ShowGSettingsWallpaper(GSettingsDesktop::Gnome, file, WallpaperStyle::Stretched);
}

void RootWindowNotification(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  const std::string file = WallpaperFilePath();
  for (auto _ : state)
    if (!ShowRootWindowWallpaper(file, static_cast<WallpaperStyle>(state.range(0))))
      state.SkipWithError("no X display");
}

void Argon2idCheck(benchmark::State& state) {
  const std::string path = (Root() / "password").string();
  StorePassword(path, Secret("open sesame"));
  const StoredPassword stored = ReadStoredPassword(path);
  const Secret typed("open sesame");
  for (auto _ : state) benchmark::DoNotOptimize(PasswordMatches(stored.Hash, typed));
}

// From the saver's call into "PASSWORD.CPL" (loaded for each check, as the saver does) until the
// dialog has painted; the dialog is then cancelled.
void PasswordDialogAppears(benchmark::State& state) {
  const std::string module = std::string(SLIDESAVER_MODULE_BUILD_DIR) + "/PASSWORD.CPL";
  StorePassword(PasswordFilePath(), Secret("open sesame"));
  for (auto _ : state) {
    auto library = LoadSharedModule(module);
    auto verify =
        library ? reinterpret_cast<VerifyScreenSavePwdProc>(library->Symbol(VerifyPasswordFunction))
                : nullptr;
    if (verify == nullptr) {
      state.SkipWithError("PASSWORD.CPL cannot be loaded");
      return;
    }
    QTimer::singleShot(0, [&state] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      dialog->repaint();
      state.PauseTiming();
      dialog->reject();
    });
    verify(0);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(SaveWallpaperOfJpeg)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MemcpyOfTheBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainWriteOfTheBmp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GSettingsNotification)->Unit(benchmark::kMillisecond);
BENCHMARK(RootWindowNotification)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Argon2idCheck)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PasswordDialogAppears)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  fs::create_directories(Root());
  for (const char* name : {"config", "data", "runtime"}) fs::create_directories(Root() / name);
  fs::permissions(Root() / "runtime", fs::perms::owner_all);
  setenv("XDG_CONFIG_HOME", (Root() / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (Root() / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (Root() / "runtime").c_str(), 1);
  setenv("GSETTINGS_BACKEND", "keyfile", 1);
  if (std::getenv("DISPLAY") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Root(), ignored);
  return 0;
}
