#include "base/numeric.h"

#include <cfenv>
#include <cmath>

std::int64_t Round(long double x) {
  // The current rounding mode, which nothing in the program changes from the default
  // round-to-nearest-even; llrintl is the fast form of it (nearbyintl costs a mode save).
  return static_cast<std::int64_t>(std::llrintl(x));
}

std::int64_t Ceil(long double x) {
  return static_cast<std::int64_t>(std::ceil(x));
}

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const std::uint64_t magnitude =
      product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
  const std::uint64_t divisor = c < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(c))
                                      : static_cast<std::uint64_t>(c);
  const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
  if (quotient > (negative ? 0x80000000ull : 0x7fffffffull)) return -1;
  return negative ? static_cast<std::int32_t>(0 - quotient) : static_cast<std::int32_t>(quotient);
}
