#pragma once
// Which picture comes next: sequential, random (never the same twice in a row) or mixed (each
// picture once per cycle, a new cycle never starting with the picture that ended the last).

#include <cstdint>
#include <string>
#include <vector>

enum DisplayOrderValue : std::int32_t { OrderSequential = 0, OrderRandom = 1, OrderMixed = 2 };

struct SlideSequence {
  std::int32_t ImageCursor = -1;
  std::vector<std::int32_t> MixedBag;

  // Moves ImageCursor by the display order over `imageCount` pictures. An order outside 0..2
  // moves as "Sequential", so that the show still advances.
  void ChooseNextCounter(std::int32_t imageCount, std::int32_t displayOrder);
};

// The effect of the next transition: a random byte of the set, 0 (drawn at once) when empty.
std::int32_t RandomEffect(const std::string& effects);
