#pragma once
// Points, half-open rectangles and colours of the drawing layer.
//
// A rectangle (Left, Top, Right, Bottom) covers the columns Left to Right − 1 and the rows Top
// to Bottom − 1. One given in reverse order (Left > Right or Top > Bottom) covers the same
// pixels as the one with the two values swapped; the drawing operations put every rectangle in
// order first, and never mirror.

#include <algorithm>
#include <cstdint>

struct Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  // The same pixels with Left ≤ Right and Top ≤ Bottom.
  constexpr Rect Normalized() const {
    return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right),
            std::max(Top, Bottom)};
  }

  // Extents as given (negative for a rectangle in reverse order), in 64 bits so that no pair of
  // 32-bit coordinates overflows.
  constexpr std::int64_t Width() const { return std::int64_t{Right} - Left; }
  constexpr std::int64_t Height() const { return std::int64_t{Bottom} - Top; }

  // True when the rectangle, as given, holds no pixel; a rectangle in reverse order counts as
  // empty here, so normalise first where reverse order is allowed.
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

  // The pixels in both rectangles (each put in order first); the zero rectangle when they share
  // none.
  constexpr Rect Intersect(const Rect& other) const {
    const Rect a = Normalized();
    const Rect b = other.Normalized();
    const Rect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? Rect{} : r;
  }

  constexpr bool Contains(std::int32_t x, std::int32_t y) const {
    const Rect r = Normalized();
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// Colours are 0x00BBGGRR: red in the lowest byte; the fourth byte is ignored.
using Color = std::uint32_t;

// The pixel of an RGB32 surface (0xFFRRGGBB in memory order B, G, R, 0xFF) for a colour.
constexpr std::uint32_t ColorToPixel(Color color) {
  return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// The colour of an RGB32 pixel.
constexpr Color PixelToColor(std::uint32_t pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

// What a blank surface and a new canvas's brush show.
inline constexpr Color kWhite = 0x00FFFFFF;
