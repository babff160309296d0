// Text forms of the analytics records and the fixed-decimal number.
#include "services/analytics/event_model.h"

#include <fmt/format.h>

#include <cmath>

namespace services {

// Renders analytics values and records as text, the fixed-decimal number once in its constructor,
// where a negative count becomes 0 and NaN and the infinities get fixed words.
// FormatDecimal(1.239, 2) holds "1.24". An event's text is built from its parameters through
// ValueText, while the revenue and transaction records format their own fields directly.
FormatDecimal::FormatDecimal(double value, int decimalCount) {
  if (decimalCount < 0) decimalCount = 0;
  if (std::isnan(value))
    text = "NaN";
  else if (std::isinf(value))
    text = value > 0 ? "Infinity" : "-Infinity";
  else
    text = fmt::format("{:.{}f}", value, decimalCount);
}

std::string ValueText(const EventValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
          return v;
        else
          return fmt::format("{}", v);
      },
      value);
}

std::string EventInfo::ToString() const {
  std::string out = EventName + " => {";
  for (size_t i = 0; i < Parameters.size(); ++i) {
    // The comma goes before each parameter but the first, so an event without parameters prints as
    // "name => {}".
    if (i) out += ",";
    out += Parameters[i].Key + ":" + ValueText(Parameters[i].Value);
  }
  return out + "}";
}

std::string RevenueEvent::ToString() const {
  return fmt::format("{}: {}, {}: {}, {}: {}", "EventToken", Token, "Value", Value, "Currency", Currency);
}

std::string Transaction::ToString() const {
  return fmt::format("{{TransactionId:{}, EventToken:{}, Revenue:{}, Currency:{}}}", TransactionId, Token, Revenue,
                     Currency);
}

}  // namespace services
