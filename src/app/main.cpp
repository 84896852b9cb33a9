#include <cstdio>
#include <string>
#include <vector>

#include "saver/run_mode.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const RunMode mode = RunModeFor(RunModeLetter(arguments));
  std::printf("slidesaver: %s\n", RunModeName(mode));
  return 0;
}
