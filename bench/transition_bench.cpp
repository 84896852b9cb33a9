// Whole transitions at full-screen sizes with no frame delay and a message pump that does
// nothing: time per transition, frames per second, the bytes the effect copies, and the ratio of
// its time to memcpy of the same bytes, measured in the same run. Also the background gradient
// of each style against one full-frame memcpy.

#include <benchmark/benchmark.h>

#include <vector>

#include "base/random.h"
#include "bench_timing.h"
#include "gfx/bitmap.h"
#include "slideshow/gradient.h"
#include "trace/canvas_target.h"
#include "trace/effect_trace.h"
#include "trace/trace_canvas.h"
#include "trans/transition.h"

namespace {

// Bytes an event list writes on a W × H surface: each copy's destination clipped to the surface,
// through the clip selected at the time.
double CopiedBytes(const std::vector<TraceEvent>& events, std::int32_t w, std::int32_t h) {
  double bytes = 0;
  std::int64_t clipPixels = -1;
  for (const TraceEvent& e : events) {
    if (e.kind == TraceEvent::Kind::Clip) clipPixels = e.pixels;
    if (e.kind == TraceEvent::Kind::Unclip) clipPixels = -1;
    if (e.kind != TraceEvent::Kind::Copy && e.kind != TraceEvent::Kind::Stretch) continue;
    const Rect r = e.dest.Intersect({0, 0, w, h});
    std::int64_t pixels = r.Width() * r.Height();
    if (clipPixels >= 0) pixels = std::min(pixels, clipPixels);
    bytes += 4.0 * static_cast<double>(pixels);
  }
  return bytes;
}

void BM_Transition(benchmark::State& state) {
  const auto effect = static_cast<std::int32_t>(state.range(0));
  const auto w = static_cast<std::int32_t>(state.range(1));
  const auto h = static_cast<std::int32_t>(state.range(2));
  const auto steps = static_cast<std::int32_t>(state.range(3));

  // One traced run counts frames and bytes; the timed runs are not traced.
  const EffectTrace trace =
      TraceEffect({.Effect = effect, .Width = w, .Height = h, .Steps = steps, .Seed = 7});
  double bytes = CopiedBytes(trace.Events, w, h);
  if (trace.Final) bytes += 4.0 * w * h;

  Bitmap old = Bitmap::FromImage(TraceOldPicture(w, h));
  Bitmap picture = Bitmap::FromImage(TraceNewPicture(w, h));
  CanvasTarget target(old.Canvas());
  TransitionHooks& hooks = TransitionContacts();
  const TransitionHooks saved = hooks;
  hooks.Reseed = [] { SetRandSeed(7); };
  hooks.Sleep = [](std::int32_t) {};
  hooks.ProcessMessages = [] {};

  MemcpyReference reference(static_cast<std::size_t>(w) * h * 4);
  double transitionSeconds = 0, memcpySeconds = 0;
  for (auto _ : state) {
    transitionSeconds +=
        SecondsOf([&] { RunTransition(target, picture.Canvas(), effect, 0, steps); });
    memcpySeconds += reference.Run(bytes);
  }
  hooks = saved;
  const double runs = static_cast<double>(state.iterations());
  state.counters["frames"] = trace.Frames;
  state.counters["fps"] = trace.Frames / (transitionSeconds / runs);
  state.counters["MB_copied"] = bytes / 1e6;
  state.counters["ms_per_transition"] = 1000 * transitionSeconds / runs;
  ReportRatio(state, transitionSeconds, memcpySeconds);
}

void TransitionArguments(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}})
    for (std::int64_t effect = 0; effect <= HighestEffectNo; ++effect) b->Args({effect, w, h, 400});
}
BENCHMARK(BM_Transition)->Apply(TransitionArguments)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Gradient(benchmark::State& state) {
  const auto style = static_cast<std::uint8_t>(state.range(0));
  const std::int32_t w = 1920, h = 1080;
  Bitmap target(w, h);
  MemcpyReference frame(static_cast<std::size_t>(w) * h * 4);
  double gradientSeconds = 0, memcpySeconds = 0;
  for (auto _ : state) {
    gradientSeconds += SecondsOf([&] {
      FillGradient(target.Canvas(), style, 0x00402010, 0x00F0C080, {0, 0, w, h});
    });
    memcpySeconds += frame.Run();
  }
  state.counters["ms_per_fill"] = 1000 * gradientSeconds / static_cast<double>(state.iterations());
  ReportRatio(state, gradientSeconds, memcpySeconds, "ratio_to_frame_memcpy");
}
BENCHMARK(BM_Gradient)->DenseRange(0, 5)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
