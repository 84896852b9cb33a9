/*
 * Keeps the seed in one file-local variable: Random steps it, Randomize sets it from the time of
 * day, and RandSeed and SetRandSeed read and write it.
 */
#include "base/random.h"

#include <chrono>

namespace {
std::uint32_t seed = 0;
}

std::int32_t Random(std::int32_t n) {
  seed = seed * 134775813u + 1u;
  // The stepped seed is a fraction of 2^32 scaled into 0..n−1: a seed of 2^31 with n = 4 gives
  // 2^33, whose high half is 2.
  const std::uint64_t product = static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n);
  return static_cast<std::int32_t>(product >> 32);
}

std::uint32_t SeedFromTimeOfDay(int hours, int minutes, int seconds, int milliseconds) {
  return static_cast<std::uint32_t>(((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds);
}

void Randomize() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto msOfDay =
      static_cast<int>(duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000));
  seed = SeedFromTimeOfDay(msOfDay / 3600000, msOfDay / 60000 % 60, msOfDay / 1000 % 60,
                           msOfDay % 1000);
}

std::uint32_t RandSeed() {
  return seed;
}
void SetRandSeed(std::uint32_t value) {
  seed = value;
}
