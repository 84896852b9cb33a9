#pragma once
// The number conventions of all drawing and layout code: truncating integer division that
// refuses a zero divisor, rounding to nearest with ties to even, ceiling, their 32-bit forms, and
// the platform's MulDiv. Quotients of integers are taken in extended precision (long double,
// 64-bit mantissa); stored positions are doubles.

#include <cstdint>
#include <stdexcept>

// Raised where a division by zero would otherwise happen; callers catch it as any other
// failure of the operation.
class DivisionByZero : public std::runtime_error {
 public:
  DivisionByZero() : std::runtime_error("Division by zero") {}
};

// a div b, truncating toward zero.
inline std::int32_t Div(std::int32_t a, std::int32_t b) {
  if (b == 0) throw DivisionByZero();
  if (a == INT32_MIN && b == -1) return INT32_MIN;  // wraps, as 32-bit hardware division does
  return a / b;
}

// a mod b, sign of the dividend.
inline std::int32_t Mod(std::int32_t a, std::int32_t b) {
  if (b == 0) throw DivisionByZero();
  if (b == -1) return 0;
  return a % b;
}

// The quotient of two integers in extended precision.
inline long double Quot(long double a, long double b) {
  return a / b;
}

// The same, refusing a zero divisor instead of giving an infinity or NaN.
inline long double CheckedQuot(long double a, long double b) {
  if (b == 0) throw DivisionByZero();
  return a / b;
}

// Round to nearest, ties to even (the processor's default rounding mode).
std::int64_t Round(long double x);

// The smallest integer not below x.
std::int64_t Ceil(long double x);

// The 32-bit forms of the drawing code's integers: the product as 32-bit hardware multiplication
// gives it (wrapping, never undefined), and Round and Ceil narrowed to 32 bits.
inline std::int32_t Mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t Round32(long double x) {
  return static_cast<std::int32_t>(Round(x));
}
inline std::int32_t Ceil32(long double x) {
  return static_cast<std::int32_t>(Ceil(x));
}

// (a × b) ÷ c with a 64-bit intermediate, rounded half away from zero; −1 when c is 0 or the
// result does not fit in 32 bits.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);
