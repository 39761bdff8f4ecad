#include "picture/fit_size.h"

#include <cfenv>
#include <cmath>

#include "base/errors.h"

namespace dorvane::picture {
namespace {

static_assert(sizeof(long double) > sizeof(double),
              "the preview's size needs extended precision (a 64-bit mantissa)");

[[noreturn]] void DivisionByZero() {
  throw Error("EZeroDivide", "Floating point division by zero");
}
[[noreturn]] void InvalidOperation() {
  throw Error("EInvalidOp", "Invalid floating point operation");
}

// a / b as the floating-point unit would see it, with its two failures.
long double Divide(long double a, long double b) {
  if (b == 0) {
    if (a == 0) InvalidOperation();
    DivisionByZero();
  }
  return a / b;
}

// Nearest integer, half to even, then its low 32 bits.
int32_t RoundLow32(long double value) {
  const long double rounded = std::nearbyintl(value);  // the default mode: to nearest, ties even
  const auto whole = static_cast<int64_t>(rounded);    // |value| stays below 2^63 for 32-bit inputs
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

}  // namespace

Size FitSize(int32_t w, int32_t h, int32_t box_w, int32_t box_h) {
  if (box_w == 0 && box_h == 0) return {w, h};
  // The ratio is computed in extended precision and stored as a double, as the program keeps it.
  const auto ratio = static_cast<double>(Divide(w, h));
  const int32_t fitted_h = RoundLow32(Divide(box_w, static_cast<long double>(ratio)));
  const int32_t fitted_w = RoundLow32(static_cast<long double>(box_h) * ratio);
  if (box_h < fitted_h) return {fitted_w, box_h};
  return {box_w, fitted_h};
}

}  // namespace dorvane::picture
