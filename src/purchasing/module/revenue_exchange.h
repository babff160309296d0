// RevenueExchange: US dollar rates of the store's currencies, read once a run from the remote value
// "exchange_rate_config" (a JSON array of {"currency": "EUR", "rate": 0.8}: units of that currency per dollar).
// Without a value only dollar prices convert; the rest wait in the kept revenue list for a later run.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/task.h"
#include "purchasing/decimal.h"

namespace purchasing {

class RevenueExchange {
 public:
  static constexpr std::string_view kRemoteKey = "exchange_rate_config";

  // The first call reads remote configuration; every later one (also while it runs) waits for that same read.
  engine::Task<> FetchExchangeRateAsync();
  // (converted, US dollars). Codes compare case-sensitively.
  std::pair<bool, Decimal> Exchange(const std::string& currencyCode, Decimal value) const;
  void SetExchangeRate(std::string_view json) { ParseJson(json); }
  // Adds the rates of the text; a later code overwrites an earlier one. A rate that is no decimal number, or is 0
  // or less, is skipped; a malformed text or an element without "currency" or "rate" ends the walk (logged).
  void ParseJson(std::string_view json);

  const std::map<std::string, Decimal, std::less<>>& Rates() const { return rateDict_; }

 private:
  std::map<std::string, Decimal, std::less<>> rateDict_;
  std::optional<engine::Completion<>> fetchTcs_;
};

}  // namespace purchasing
