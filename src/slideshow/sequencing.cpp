/*
 * Moves a SlideSequence's ImageCursor according to the display order, and picks a random
 * transition effect byte; the mixed order refills MixedBag with a shuffled permutation whenever it
 * is empty and takes pictures from its back.
 */
#include "slideshow/sequencing.h"

#include <numeric>
#include <utility>

#include "base/random.h"

void SlideSequence::ChooseNextCounter(std::int32_t n, std::int32_t displayOrder) {
  if (n <= 0) return;
  const std::int32_t old = ImageCursor;
  switch (displayOrder) {
    case OrderRandom:
      do {
        // With two or more pictures, draw again until the result differs from the previous one; a
        // single picture can only repeat.
        ImageCursor = Random(n);
      } while (n >= 2 && ImageCursor == old);
      return;
    case OrderMixed:
      if (MixedBag.empty()) {
        MixedBag.resize(static_cast<std::size_t>(n));
        std::iota(MixedBag.begin(), MixedBag.end(), 0);
        for (std::int64_t i = 1;; ++i) {
          const std::int32_t a = Random(n);
          const std::int32_t b = Random(n);
          std::swap(MixedBag[static_cast<std::size_t>(a)], MixedBag[static_cast<std::size_t>(b)]);
          // Stops after more than 3n swaps, and only once the picture drawn first differs from the
          // one that ended the last cycle.
          if (i > 3 * std::int64_t{n} && MixedBag.back() != old) break;
          if (n < 2) break;
        }
      }
      ImageCursor = MixedBag.back();
      MixedBag.pop_back();
      return;
    default:
      // From -1 the first picture is 0; with n = 5, picture 4 wraps to 0.
      ImageCursor = (ImageCursor + 1) % n;
      return;
  }
}

std::int32_t RandomEffect(const std::string& effects) {
  if (effects.empty()) return 0;
  const auto position = Random(static_cast<std::int32_t>(effects.size()));
  // Reads the byte as unsigned, so bytes above 127 give 128..255 rather than negative effects.
  return static_cast<unsigned char>(effects[static_cast<std::size_t>(position)]);
}
