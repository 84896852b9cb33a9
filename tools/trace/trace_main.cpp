// slidesaver-trace: prints what one transition draws, one line per event.
//
//   slidesaver-trace --effect N --size WxH --steps S [--seed X] [--abort-after K]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "trace/effect_trace.h"
#include "trace/trace_arguments.h"

namespace {

constexpr const char* kUsage =
    "usage: slidesaver-trace --effect N --size WxH --steps S [--seed X] [--abort-after K]\n";

constexpr const char* kHelp =
    "\n"
    "Runs transition N (0 to 108; any other number picks one at random, as the saver does)\n"
    "between two pictures of WxH pixels in S steps and prints what it draws, one line per\n"
    "event: each copy, fill and clip region of each frame.\n"
    "\n"
    "  --seed X         the random source's seed (default: the clock, as the saver seeds it)\n"
    "  --abort-after K  ask the transition to stop after frame K, as ending the saver does\n"
    "  -h, --help       this text\n";

}  // namespace

int main(int argc, char** argv) {
  // Help is looked for anywhere on the line before parsing, so "--steps -h" prints help rather
  // than taking -h as the step value.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s%s", kUsage, kHelp);
      return 0;
    }
  }
  EffectTraceOptions options;
  std::string error;
  // On bad arguments, the error and then the usage line go to stderr, and the exit code is 2.
  if (!ParseTraceArguments(argc, argv, options, error)) {
    std::fprintf(stderr, "slidesaver-trace: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // TraceEffect runs the transition, and each of its output lines is printed to stdout. The
  // program exits 0 once they are printed.
  for (const std::string& line : TraceEffect(options).Lines()) std::printf("%s\n", line.c_str());
  return 0;
}
