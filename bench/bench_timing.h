#pragma once
// Timing shared by the benchmarks: the seconds a piece of work takes, and memcpy as the
// reference measured beside it in the same run, so that results are ratios that carry from one
// machine to another.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

// Seconds that `work()` takes on the steady clock; its memory writes count as done before the
// clock is read again.
template <typename Work>
double SecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// For a benchmark on manual time: times `work()` as this iteration's time and returns it.
template <typename Work>
double TimeIteration(benchmark::State& state, Work&& work) {
  const double seconds = SecondsOf(work);
  state.SetIterationTime(seconds);
  return seconds;
}

// memcpy between two buffers of a fixed size, the reference of one iteration.
class MemcpyReference {
 public:
  explicit MemcpyReference(std::size_t bufferBytes) : from_(bufferBytes, 1), to_(bufferBytes) {}

  // Seconds to copy the whole buffer once.
  double Run() { return Run(static_cast<double>(from_.size())); }

  // Seconds to copy `bytes`, in pieces of at most the buffer's size.
  double Run(double bytes) {
    return SecondsOf([&] {
      for (double left = bytes; left > 0;) {
        const auto piece = static_cast<std::size_t>(std::min(left, double(from_.size())));
        std::memcpy(to_.data(), from_.data(), piece);
        benchmark::ClobberMemory();
        left -= static_cast<double>(piece);
      }
    });
  }

 private:
  std::vector<std::uint8_t> from_;
  std::vector<std::uint8_t> to_;
};

// Reports operation ÷ reference as the counter `name`.
inline void ReportRatio(benchmark::State& state, double operation, double reference,
                        const char* name = "ratio_to_memcpy") {
  state.counters[name] = operation / reference;
}
