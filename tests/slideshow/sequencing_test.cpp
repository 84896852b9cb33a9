/*
 * Tests how SlideSequence picks the next picture for each order, and how RandomEffect draws from a
 * string of effect bytes. Picks seeds the shared generator, builds a fresh sequence and calls
 * ChooseNextCounter count times. It records ImageCursor after each call, so a fixed seed gives a
 * repeatable list.
 */
#include "slideshow/sequencing.h"

#include <gtest/gtest.h>

#include <set>

#include "base/random.h"

namespace {

std::vector<std::int32_t> Picks(std::int32_t n, std::int32_t order, int count, std::uint32_t seed) {
  SetRandSeed(seed);
  SlideSequence sequence;
  std::vector<std::int32_t> picks;
  for (int i = 0; i < count; ++i) {
    sequence.ChooseNextCounter(n, order);
    picks.push_back(sequence.ImageCursor);
  }
  return picks;
}

TEST(SequencingTest, SequentialCyclesFromTheStart) {
  // Sequential order wraps from the last picture back to 0.
  EXPECT_EQ(Picks(5, OrderSequential, 7, 1), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 0, 1}));
  // Orders the panel never stores still advance, as sequential.
  EXPECT_EQ(Picks(3, 7, 4, 1), (std::vector<std::int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(Picks(3, -1, 4, 1), (std::vector<std::int32_t>{0, 1, 2, 0}));
}

TEST(SequencingTest, NoPicturesMoveNothing) {
  // With no pictures, ImageCursor stays at −1 whatever the order.
  for (std::int32_t order : {0, 1, 2})
    EXPECT_EQ(Picks(0, order, 3, 5), (std::vector<std::int32_t>{-1, -1, -1}));
}

TEST(SequencingTest, RandomNeverRepeatsAndTwoPicturesAlternate) {
  for (std::uint32_t seed : {1u, 99u, 123456u}) {
    const auto picks = Picks(6, OrderRandom, 500, seed);
    for (std::size_t i = 1; i < picks.size(); ++i) ASSERT_NE(picks[i], picks[i - 1]);
    EXPECT_EQ(std::set<std::int32_t>(picks.begin(), picks.end()).size(), 6u);
    const auto two = Picks(2, OrderRandom, 20, seed);
    // A random pick never equals the one before it. With two pictures that leaves only one choice,
    // so the picks alternate. With one picture (below) the only picture repeats.
    for (std::size_t i = 1; i < two.size(); ++i) ASSERT_EQ(two[i], 1 - two[i - 1]);
  }
  EXPECT_EQ(Picks(1, OrderRandom, 3, 4), (std::vector<std::int32_t>{0, 0, 0}));
}

// Each block of n consecutive picks must contain all n pictures. For n ≥ 2 there must also be no
// repeat where one block meets the next. The seed 4000000000 lies above the signed 32-bit range.
TEST(SequencingTest, MixedCoversEachCycleWithoutARepeatAtTheBoundary) {
  for (std::int32_t n : {1, 2, 3, 7}) {
    for (std::uint32_t seed : {2u, 77u, 4000000000u}) {
      const auto picks = Picks(n, OrderMixed, n * 40, seed);
      for (std::size_t start = 0; start < picks.size(); start += static_cast<std::size_t>(n)) {
        const std::set<std::int32_t> cycle(picks.begin() + static_cast<std::ptrdiff_t>(start),
                                           picks.begin() + static_cast<std::ptrdiff_t>(start) + n);
        ASSERT_EQ(cycle.size(), static_cast<std::size_t>(n)) << "n " << n << " seed " << seed;
      }
      if (n >= 2) {
        for (std::size_t i = 1; i < picks.size(); ++i) ASSERT_NE(picks[i], picks[i - 1]) << n;
      }
    }
  }
}

TEST(SequencingTest, RandomEffectDrawsABytePositionOrZero) {
  // An empty set gives 0.
  EXPECT_EQ(RandomEffect(""), 0);
  SetRandSeed(3);
  const std::string set("\x05\x45\x66", 3);
  std::set<std::int32_t> seen;
  // Each byte is read as unsigned char, and 200 draws must reach all three positions.
  for (int i = 0; i < 200; ++i) seen.insert(RandomEffect(set));
  EXPECT_EQ(seen, (std::set<std::int32_t>{5, 69, 102}));
  SetRandSeed(10);
  // Reseeding to the same value shows that RandomEffect makes exactly one Random(size) draw and
  // returns the byte at that position.
  const std::int32_t position = Random(3);
  SetRandSeed(10);
  EXPECT_EQ(RandomEffect(set), static_cast<unsigned char>(set[static_cast<std::size_t>(position)]));
}

}  // namespace
