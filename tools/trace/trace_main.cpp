// slidesaver-trace: prints what one transition draws, one line per event.
//
//   slidesaver-trace --effect N --size WxH --steps S [--seed X] [--abort-after K]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "trace/effect_trace.h"
#include "trace/trace_arguments.h"

int main(int argc, char** argv) {
  EffectTraceOptions options;
  std::string error;
  if (!ParseTraceArguments(argc, argv, options, error)) {
    std::fprintf(stderr, "slidesaver-trace: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: slidesaver-trace --effect N --size WxH --steps S [--seed X] "
                 "[--abort-after K]\n");
    return 2;
  }
  for (const std::string& line : TraceEffect(options).Lines()) std::printf("%s\n", line.c_str());
  return 0;
}
