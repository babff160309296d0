// Decimal: an exact decimal number for prices and revenues, a whole number of units of 10^-scale (at most 28
// decimals, 28 significant digits). Prices travel as text or as the store's micros and are divided by exchange
// rates here; a binary float would turn 0.99 into 0.98999999999999999.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace purchasing {

class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  constexpr Decimal() = default;
  constexpr Decimal(int64_t whole) : units_(whole) {}
  // units * 10^-scale; a scale outside 0..28 or more than 28 digits throws std::overflow_error.
  static Decimal FromUnits(__int128 units, int scale);
  // The invariant form: an optional sign, digits with an optional point, an optional exponent ("4.99", "-1e-2").
  // Nothing for any other text, or a value too large to hold.
  static std::optional<Decimal> Parse(std::string_view text);
  // The double rounded to 15 significant digits, trailing zeros dropped: 0.99 gives exactly 0.99. A value that is
  // not finite or too large throws std::overflow_error.
  static Decimal FromDouble(double value);

  double ToDouble() const;
  // Invariant text with the number's own scale ("4.99", "5", "-0.25").
  std::string ToString() const;

  bool IsZero() const { return units_ == 0; }
  int Sign() const { return units_ < 0 ? -1 : units_ > 0 ? 1 : 0; }
  int Scale() const { return scale_; }

  // Exact when the quotient fits in 28 significant digits, else rounded half to even; a quotient that needs no
  // decimals has none (4 / 0.8 is 5). Division by zero throws std::domain_error.
  Decimal operator/(const Decimal& divisor) const;
  Decimal operator-() const { return FromUnits(-units_, scale_); }

  // By value: 5 == 5.00.
  friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return Compare(a, b) <=> 0; }

 private:
  static int Compare(const Decimal& a, const Decimal& b);
  Decimal Trimmed() const;

  __int128 units_ = 0;
  int scale_ = 0;
};

}  // namespace purchasing
