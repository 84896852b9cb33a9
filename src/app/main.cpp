// Until the windows exist, the program reports the run mode its command line selects and, for
// the modes that read the show, what the show holds.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/file.h"
#include "saver/run_mode.h"
#include "showdata/show_reader.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const RunMode mode = RunModeFor(RunModeLetter(arguments));
  std::printf("slidesaver: run mode: %s", RunModeName(mode));
  if (mode == RunMode::Preview) {
    const auto parent = PreviewParent(arguments);
    if (parent) std::printf(" in window %d", *parent);
    else std::printf(" without a parent window");
  } else if (mode == RunMode::PasswordChange) {
    std::printf(" for window %d", PasswordParent(arguments));
  }
  std::printf("\n");
  if (mode != RunMode::MainSaver && mode != RunMode::Configuration) return 0;

  try {
    File file = File::OpenRead(ProgramFilePath());
    ShowPackage package;
    ReadPackage(file, mode == RunMode::Configuration, package, {});
    std::printf("slidesaver: show \"%s\": %zu picture(s) and video(s), %zu melody(ies)\n",
                package.Texts.ShowTitle().c_str(), package.Images.size(), package.Melodies.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slidesaver: the show cannot be read: %s\n", e.what());
  }
  return 0;
}
