/*
 * Tests the integer and floating-point helpers of base/numeric.h and the generator of
 * base/random.h against cases worked out by hand. The random tests set the generator's shared seed
 * before they draw, so each expected value depends on the seed set just before it.
 */
#include "base/numeric.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/random.h"

namespace {

// Each case is A·B/C with the quotient rounded to nearest and halves rounded away from zero:
// 540·255 = 137700, and /1080 = 127.5 → 128; -5·1/2 = -2.5 → -3. The product is formed wider than
// 32 bits, since INT32_MAX·2/2 comes back whole. A zero divisor and a result beyond int32 both
// give -1.
TEST(NumericTest, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    std::int32_t A, B, C, Result;
  };
  const Case cases[] = {
      {3, 1, 2, 2},
      {5, 1, 2, 3},
      {-3, 1, 2, -2},
      {-5, 1, 2, -3},
      {3, -1, 2, -2},
      {3, 1, -2, -2},
      {-3, 1, -2, 2},
      {1, 1, 3, 0},
      {2, 1, 3, 1},
      {10, 10, 3, 33},
      {7, 0, 3, 0},
      {1, 1, 0, -1},
      {INT32_MAX, 2, 2, INT32_MAX},
      {INT32_MAX, 2, 1, -1},  // the result does not fit
      {INT32_MIN, 1, 1, INT32_MIN},
      {1000, 255, 1080, 236},  // 236.11
      {540, 255, 1080, 128},   // 127.5
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Result) << c.A << "*" << c.B << "/" << c.C;
}

// Round sends exact halves to the even neighbour (2.5 → 2, -1.5 → -2) and anything past the half
// away from it. Ceil rounds toward positive infinity, so -0.9 gives 0.
TEST(NumericTest, RoundTiesToEvenAndCeil) {
  const std::pair<long double, std::int64_t> rounds[] = {
      {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}, {2.4999L, 2}, {2.5001L, 3}};
  for (const auto& [x, r] : rounds) EXPECT_EQ(Round(x), r) << static_cast<double>(x);
  const std::pair<long double, std::int64_t> ceils[] = {
      {0.0L, 0}, {0.1L, 1}, {-0.9L, 0}, {3.0L, 3}, {1000.0L / 3, 334}};
  for (const auto& [x, r] : ceils) EXPECT_EQ(Ceil(x), r) << static_cast<double>(x);
  // 1000 / 3 / 2 taken in extended precision, then rounded: 166.67 → 167.
  EXPECT_EQ(Round(Quot(Quot(1000, 3), 2)), 167);
}

// Div truncates toward zero and Mod takes the dividend's sign, since -7 = -3·2 + -1. A zero
// divisor throws DivisionByZero instead of giving a value.
TEST(NumericTest, DivTruncatesAndRefusesZero) {
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Div(7, -2), -3);
  EXPECT_EQ(Mod(-7, 2), -1);
  EXPECT_THROW(Div(1, 0), DivisionByZero);
  EXPECT_THROW(Mod(1, 0), DivisionByZero);
}

// Each Random(n) first moves the seed to seed·134775813 + 1 mod 2^32. It then returns the high 32
// bits of the 64-bit product seed·n, which lies in [0, n).
TEST(RandomTest, FollowsTheLinearCongruentialRule) {
  SetRandSeed(0);
  // seed 1 after the first step: high half of 1 × 100 is 0.
  EXPECT_EQ(Random(100), 0);
  EXPECT_EQ(RandSeed(), 1u);
  // seed 134775814: (134775814 × 100) >> 32 = 3.
  EXPECT_EQ(Random(100), 3);
  EXPECT_EQ(RandSeed(), 134775814u);
  SetRandSeed(0xFFFFFFFFu);
  // seed × 134775813 + 1 = 2^32 × k − 134775812 → 4160191484 mod 2^32
  EXPECT_EQ(Random(10), static_cast<std::int32_t>((std::uint64_t{4160191484u} * 10) >> 32));
  // 1000 draws with n = 7, starting from the wrapped seed, check the range bound.
  for (int i = 0; i < 1000; ++i) {
    const std::int32_t r = Random(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
  }
}

// The seed is milliseconds since midnight, ((h·60 + m)·60 + s)·1000 + ms. So 1:02:03.004 gives
// 3723004 and the day's last millisecond gives 86399999, which keeps Randomize's seed below
// 86400000.
TEST(RandomTest, RandomizeSeedsFromTheTimeOfDay) {
  EXPECT_EQ(SeedFromTimeOfDay(0, 0, 0, 0), 0u);
  EXPECT_EQ(SeedFromTimeOfDay(23, 59, 59, 999), 86399999u);
  EXPECT_EQ(SeedFromTimeOfDay(1, 2, 3, 4), 3723004u);
  Randomize();
  EXPECT_LT(RandSeed(), 86400000u);
}

}  // namespace
