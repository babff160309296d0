// The exact decimal of prices: parsing, conversion from the store's doubles, division by exchange rates.
#include "purchasing/decimal.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace purchasing {

namespace {

using Wide = __int128;

// Constexpr, so that kLimit is computed at compile time. A signed 128-bit integer holds values up
// to about 1.7 * 10^38, well above 10^28.
constexpr Wide Pow10(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}
constexpr Wide kLimit = Pow10(28);  // units stay below 10^28 in magnitude, so that a product by 10 never overflows

// Zero has no digits here. Leading zeros therefore use up no room in Parse, nor in the quotient of
// a division.
int Digits(Wide v) {
  if (v < 0) v = -v;
  int n = 0;
  while (v != 0) {
    v /= 10;
    ++n;
  }
  return n;
}

}  // namespace

Decimal Decimal::FromUnits(Wide units, int scale) {
  // A negative scale stands for trailing zeros and is written out: units 15 with scale -2 become
  // 1500 with scale 0. The check comes before the multiplication, so the product stays below
  // kLimit.
  while (scale < 0) {
    if (units >= kLimit / 10 || units <= -kLimit / 10) throw std::overflow_error("Value was either too large");
    units *= 10;
    ++scale;
  }
  while (scale > kMaxScale || units >= kLimit || units <= -kLimit) {
    // Only fraction digits may be dropped; at scale 0 the next one would be a whole digit, so the
    // value does not fit.
    if (scale == 0) throw std::overflow_error("Value was either too large");
    // Drop a digit, rounding half to even.
    const Wide rest = units % 10;
    units /= 10;
    --scale;
    const Wide away = rest < 0 ? -rest : rest;
    // Units 25 become 2, 35 become 4 and -35 become -4. The loop tests the limit again, since
    // rounding up can carry to kLimit.
    if (away > 5 || (away == 5 && (units % 2 != 0))) units += rest < 0 ? -1 : 1;
  }
  Decimal d;
  d.units_ = units;
  d.scale_ = scale;
  return d;
}

// Accepts an optional sign, digits with at most one point, and an optional exponent; the whole
// text must be used up. "1.5e3" gives units 15 and scale 1 - 3 = -2, which FromUnits turns into
// 1500. Text without a digit, such as "" or ".", and values out of range return nullopt.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  Wide units = 0;
  int scale = 0, digits = 0, dropped = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++digits;
    if (Digits(units) >= 29) {  // digits beyond what can be kept: before the point they count as zeros
      if (!point) ++dropped;
      continue;
    }
    units = units * 10 + (c - '0');
    if (point) ++scale;
  }
  if (digits == 0) return std::nullopt;
  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      // Capped at 1000 so that a long exponent cannot overflow the int.
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1000);
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  try {
    return FromUnits(negative ? -units : units, scale - exponent - dropped);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

Decimal Decimal::FromDouble(double value) {
  if (!std::isfinite(value)) throw std::overflow_error("Value was either too large or too small for a Decimal.");
  if (value == 0) return Decimal();
  // Fifteen significant digits hide the binary noise of a double: 0.1 is printed as
  // 1.00000000000000e-01, and Trimmed reduces it to units 1, scale 1.
  auto parsed = Parse(fmt::format("{:.14e}", value));
  if (!parsed) throw std::overflow_error("Value was either too large or too small for a Decimal.");
  return parsed->Trimmed();
}

double Decimal::ToDouble() const { return std::strtod(ToString().c_str(), nullptr); }

std::string Decimal::ToString() const {
  Wide v = units_ < 0 ? -units_ : units_;
  std::string digits;
  do {
    digits.insert(digits.begin(), char('0' + int(v % 10)));
    v /= 10;
  } while (v != 0);
  // Pads so that a digit stands before the point: units 5 with scale 2 become "005", then "0.05".
  if (int(digits.size()) <= scale_) digits.insert(0, static_cast<size_t>(scale_) + 1 - digits.size(), '0');
  if (scale_ > 0) digits.insert(digits.size() - size_t(scale_), 1, '.');
  return units_ < 0 ? "-" + digits : digits;
}

// Removes trailing zeros of the fraction only: 1.500 becomes 1.5, but 100 with scale 0 stays. Zero
// ends with scale 0.
Decimal Decimal::Trimmed() const {
  Decimal d = *this;
  while (d.scale_ > 0 && d.units_ % 10 == 0) {
    d.units_ /= 10;
    --d.scale_;
  }
  return d;
}

Decimal Decimal::operator/(const Decimal& divisor) const {
  if (divisor.units_ == 0) throw std::domain_error("Attempted to divide by zero.");
  const bool negative = (units_ < 0) != (divisor.units_ < 0);
  const Wide a = units_ < 0 ? -units_ : units_;
  const Wide b = divisor.units_ < 0 ? -divisor.units_ : divisor.units_;
  // value = (a / b) * 10^(divisor.scale - scale): long division, one digit at a time.
  Wide q = a / b, r = a % b;
  int scale = scale_ - divisor.scale_;
  // Each step adds a digit: 1 / 8 runs through 1, 12 and 125 and ends at scale 3, giving 0.125.
  // The limit of 28 digits keeps q below kLimit.
  while (r != 0 && scale < kMaxScale && Digits(q) < 28) {
    r *= 10;
    q = q * 10 + r / b;
    r %= b;
    ++scale;
  }
  if (r != 0) {
    r *= 10;
    const Wide next = r / b;
    // The next digit decides the rounding; an exact half goes to the even neighbour, and any
    // remainder after a 5 rounds up.
    if (next > 5 || (next == 5 && (r % b != 0 || q % 2 != 0))) ++q;
  }
  Decimal d = FromUnits(negative ? -q : q, scale);
  // An inexact quotient keeps every digit; an exact one loses the zeros that the division itself made.
  if (r == 0) {
    // The lower bound keeps zeros brought by the dividend: 6.00 / 2 stays 3.00.
    while (d.scale_ > std::max(0, scale_ - divisor.scale_) && d.units_ % 10 == 0) {
      d.units_ /= 10;
      --d.scale_;
    }
  }
  return d;
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
  const Decimal x = a.Trimmed(), y = b.Trimmed();
  if (x.Sign() != y.Sign()) return x.Sign() < y.Sign() ? -1 : 1;
  // The signs are equal from here on, so the units can be compared once both have the same scale:
  // 1.5 against 1.25 becomes 150 against 125. At most one of the two loops runs.
  Wide u = x.units_, v = y.units_;
  for (int s = x.scale_; s < y.scale_; ++s) {
    if (u >= kLimit || u <= -kLimit) return x.Sign();  // x has more whole digits than y can have
    u *= 10;
  }
  for (int s = y.scale_; s < x.scale_; ++s) {
    if (v >= kLimit || v <= -kLimit) return -y.Sign();
    v *= 10;
  }
  return u < v ? -1 : u > v ? 1 : 0;
}

}  // namespace purchasing
