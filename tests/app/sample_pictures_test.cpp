// The effect preview's two sample pictures.
#include "app/sample_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

// The share of pixels in which two pictures of the same size differ.
double DifferingShare(const Bitmap& a, const Bitmap& b) {
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) differing += a.Pixel(x, y) != b.Pixel(x, y);
  }
  return double(differing) / (a.Width() * a.Height());
}

// Mean brightness (0..255) of a picture.
double Brightness(const Bitmap& picture) {
  double sum = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Color c = picture.Pixel(x, y);
      sum += ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3.0;
    }
  }
  return sum / (picture.Width() * picture.Height());
}

TEST(SamplePicturesTest, TwoDistinctPicturesOf119By95DrawnTheSameEachTime) {
  const Bitmap first = SamplePicture1();
  const Bitmap second = SamplePicture2();
  for (const Bitmap* picture : {&first, &second}) {
    EXPECT_EQ(picture->Width(), 119);
    EXPECT_EQ(picture->Height(), 95);
  }
  EXPECT_EQ(DifferingShare(first, SamplePicture1()), 0.0);
  EXPECT_EQ(DifferingShare(second, SamplePicture2()), 0.0);

  // Every effect shows one turning into the other: they must differ nearly everywhere, and
  // visibly (a bright dawn against a dark night).
  EXPECT_GT(DifferingShare(first, second), 0.95);
  EXPECT_GT(Brightness(first), Brightness(second) + 60);

  // Pictures, not flat fills.
  for (const Bitmap* picture : {&first, &second}) {
    std::set<Color> colours;
    for (int y = 0; y < picture->Height(); ++y) {
      for (int x = 0; x < picture->Width(); ++x) colours.insert(picture->Pixel(x, y));
    }
    EXPECT_GT(colours.size(), 50u);
  }
}

}  // namespace
