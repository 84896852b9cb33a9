// The drawing layer against memcpy of the same bytes, timed in the same run: a plain full-frame
// copy, a copy through a full-size ellipse clip, a nearest-neighbour stretch to the full frame,
// and the cost of building the regions the shape effects build every frame.
//
// Each copy benchmark times the operation and a memcpy in every iteration and reports the
// operation's time as the benchmark time and the quotient as counters:
//   ratio_to_memcpy        operation ÷ memcpy of the bytes it writes
//   ratio_to_frame_memcpy  operation ÷ memcpy of the whole destination frame (clip only)

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_timing.h"
#include "gfx/bitmap.h"
#include "gfx/region.h"

namespace {

Bitmap Noise(std::int32_t width, std::int32_t height) {
  Bitmap bitmap(width, height);
  QImage image(width, height, QImage::Format_RGB32);
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = 0xFF000000u | (seed >> 8);
    }
  }
  return Bitmap::FromImage(image);
}

void BM_PlainCopy(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0));
  const auto h = static_cast<std::int32_t>(state.range(1));
  Bitmap source = Noise(w, h);
  Bitmap target(w, h);
  MemcpyReference reference(std::size_t(w) * h * 4);
  double copyTime = 0;
  double memcpyTime = 0;
  for (auto _ : state) {
    memcpyTime += reference.Run();
    copyTime += TimeIteration(state, [&] {
      target.Canvas().CopyRect({0, 0, w, h}, source.Canvas(), {0, 0, w, h});
    });
  }
  ReportRatio(state, copyTime, memcpyTime);
  state.SetBytesProcessed(state.iterations() * std::int64_t{w} * h * 4);
}

// A band a few pixels wide down the whole frame, as the line wipes copy every frame: its cost is
// per row, so besides memcpy of its bytes it is measured against the plainest loop that does the
// same rows (one memcpy per row over the same two frames), in the same run.
void BM_NarrowBandCopy(benchmark::State& state) {
  const auto band = static_cast<std::int32_t>(state.range(0));
  const std::int32_t w = 1920, h = 1080;
  Bitmap source = Noise(w, h);
  Bitmap target(w, h);
  QImage from = source.Image().copy();
  QImage to = target.Image().copy();
  MemcpyReference reference(std::size_t(band) * h * 4);
  double copyTime = 0, memcpyTime = 0, rowLoopTime = 0;
  std::int32_t x = 0;
  for (auto _ : state) {
    memcpyTime += reference.Run();
    x = (x + band) % (w - band);
    rowLoopTime += SecondsOf([&] {
      for (std::int32_t y = 0; y < h; ++y)
        std::memcpy(to.scanLine(y) + x * 4, from.constScanLine(y) + x * 4, std::size_t(band) * 4);
    });
    copyTime += TimeIteration(state, [&] {
      target.Canvas().CopyRect({x, 0, x + band, h}, source.Canvas(), {x, 0, x + band, h});
    });
  }
  ReportRatio(state, copyTime, memcpyTime);
  ReportRatio(state, copyTime, rowLoopTime, "ratio_to_row_loop");
}

void BM_EllipseClipCopy(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0));
  const auto h = static_cast<std::int32_t>(state.range(1));
  Bitmap source = Noise(w, h);
  Bitmap target(w, h);
  const Region ellipse = CreateEllipticRgn(0, 0, w, h);
  const std::size_t copied = static_cast<std::size_t>(ellipse.PixelCount()) * 4;
  MemcpyReference same(copied);
  MemcpyReference frame(std::size_t(w) * h * 4);
  double copyTime = 0;
  double sameTime = 0;
  double frameTime = 0;
  for (auto _ : state) {
    sameTime += same.Run();
    frameTime += frame.Run();
    // As an effect frame does it: select the clip, copy the picture, remove the clip.
    copyTime += TimeIteration(state, [&] {
      target.Canvas().SelectClipRegion(&ellipse);
      target.Canvas().CopyRect({0, 0, w, h}, source.Canvas(), {0, 0, w, h});
      target.Canvas().SelectClipRegion(nullptr);
    });
  }
  ReportRatio(state, copyTime, sameTime);
  ReportRatio(state, copyTime, frameTime, "ratio_to_frame_memcpy");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(copied));
}

void BM_Stretch(benchmark::State& state) {
  const auto sw = static_cast<std::int32_t>(state.range(0));
  const auto sh = static_cast<std::int32_t>(state.range(1));
  const auto w = static_cast<std::int32_t>(state.range(2));
  const auto h = static_cast<std::int32_t>(state.range(3));
  Bitmap source = Noise(sw, sh);
  Bitmap target(w, h);
  MemcpyReference reference(std::size_t(w) * h * 4);
  double copyTime = 0;
  double memcpyTime = 0;
  for (auto _ : state) {
    memcpyTime += reference.Run();
    copyTime += TimeIteration(state, [&] {
      target.Canvas().CopyRect({0, 0, w, h}, source.Canvas(), {0, 0, sw, sh});
    });
  }
  ReportRatio(state, copyTime, memcpyTime);
  state.SetBytesProcessed(state.iterations() * std::int64_t{w} * h * 4);
}

// Region builds, per frame of a shape effect; ratio_to_frame_memcpy puts them beside the copy
// that follows them.
void BM_EllipseRegionBuild(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0));
  const auto h = static_cast<std::int32_t>(state.range(1));
  MemcpyReference frame(std::size_t(w) * h * 4);
  double buildTime = 0;
  double frameTime = 0;
  std::size_t bands = 0;
  for (auto _ : state) {
    frameTime += frame.Run();
    Region region;  // freed outside the timed part
    buildTime += TimeIteration(state, [&] {
      region = CreateEllipticRgn(0, 0, w, h);
      benchmark::DoNotOptimize(region);
    });
    bands = region.Bands().size();
  }
  state.counters["bands"] = static_cast<double>(bands);
  ReportRatio(state, buildTime, frameTime, "ratio_to_frame_memcpy");
}

void BM_TriangleRegionBuild(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0));
  const auto h = static_cast<std::int32_t>(state.range(1));
  // A diagonal unfold's last frame: a corner triangle covering the frame.
  const Point triangle[4] = {{0, 0}, {0, 2 * h}, {2 * w, 0}, {0, 0}};
  MemcpyReference frame(std::size_t(w) * h * 4);
  double buildTime = 0;
  double frameTime = 0;
  for (auto _ : state) {
    frameTime += frame.Run();
    Region region;  // freed outside the timed part
    buildTime += TimeIteration(state, [&] {
      region = CreatePolygonRgn(triangle);
      benchmark::DoNotOptimize(region);
    });
  }
  ReportRatio(state, buildTime, frameTime, "ratio_to_frame_memcpy");
}

void BM_PolygonRegionBuild(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0));
  const auto h = static_cast<std::int32_t>(state.range(1));
  const std::int32_t cx = w / 2;
  const std::int32_t cy = h / 2;
  // A propeller frame: four blades from the centre to the edges, united.
  const Point blades[4][4] = {
      {{0, 0}, {cx, cy}, {w / 3, 0}, {0, 0}},
      {{0, h}, {cx, cy}, {0, h - h / 3}, {0, h}},
      {{w, h}, {cx, cy}, {w - w / 3, h}, {w, h}},
      {{w, 0}, {cx, cy}, {w, h / 3}, {w, 0}},
  };
  MemcpyReference frame(std::size_t(w) * h * 4);
  double buildTime = 0;
  double frameTime = 0;
  for (auto _ : state) {
    frameTime += frame.Run();
    Region region;  // freed outside the timed part
    buildTime += TimeIteration(state, [&] {
      region = CreatePolygonRgn(blades[0]);
      for (int i = 1; i < 4; ++i) CombineRgn(region, region, CreatePolygonRgn(blades[i]), RGN_OR);
      benchmark::DoNotOptimize(region);
    });
  }
  ReportRatio(state, buildTime, frameTime, "ratio_to_frame_memcpy");
}

}  // namespace

BENCHMARK(BM_PlainCopy)->Args({1920, 1080})->Args({3840, 2160})->UseManualTime();
BENCHMARK(BM_NarrowBandCopy)->Arg(2)->Arg(5)->Arg(20)->UseManualTime();
BENCHMARK(BM_EllipseClipCopy)->Args({1920, 1080})->Args({3840, 2160})->UseManualTime();
BENCHMARK(BM_Stretch)
    ->Args({1280, 720, 1920, 1080})
    ->Args({2560, 1440, 1920, 1080})
    ->Args({1920, 1080, 3840, 2160})
    ->Args({2560, 1440, 3840, 2160})
    ->UseManualTime();
BENCHMARK(BM_EllipseRegionBuild)->Args({1920, 1080})->Args({3840, 2160})->UseManualTime();
BENCHMARK(BM_TriangleRegionBuild)->Args({1920, 1080})->Args({3840, 2160})->UseManualTime();
BENCHMARK(BM_PolygonRegionBuild)->Args({1920, 1080})->Args({3840, 2160})->UseManualTime();

BENCHMARK_MAIN();
