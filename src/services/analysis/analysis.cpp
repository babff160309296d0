// Text forms of the analytics records, the fixed-decimal number and the module's shorthands.
#include "services/analysis/analysis.h"

#include <fmt/format.h>

#include <cmath>

namespace services::analysis {

FormatDecimal::FormatDecimal(double value, int32_t decimalCount) {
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

void AnalysisExtension::SendEvent(ICondition& condition, std::string_view eventName,
                                  std::span<const EventParameter> parameters) {
  condition.SendEvent(eventName, false, parameters);
}

bool AnalysisExtension::PrivacyIsProcessed(IPrivacy& privacy) {
  return privacy.PrivacyAgreedVersion() >= privacy.PrivacyVersion();
}

}  // namespace services::analysis
