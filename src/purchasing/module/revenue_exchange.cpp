// The exchange rates of revenue reports: one remote read a run, shared by every caller.
#include "purchasing/module/revenue_exchange.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/outside_json.h"
#include "services/framework/service_locator.h"
#include "services/remote_config/remote_config.h"

namespace purchasing {

using services::framework::K;
using services::remote_config::IRemoteConfig;
using services::remote_config::RemoteSource;

engine::Task<> RevenueExchange::FetchExchangeRateAsync() {
  if (fetchTcs_) {
    // A local copy of the completion is awaited, so the wait does not lean on the member.
    auto running = *fetchTcs_;
    co_await running;
    co_return;
  }
  // Made before the first co_await, so that a caller arriving during the read finds it and waits
  // instead of starting another. It is not reset afterwards: a read that failed is not tried again
  // by this object.
  fetchTcs_.emplace();
  auto done = *fetchTcs_;
  IRemoteConfig* remote = nullptr;
  std::optional<engine::Completion<services::remote_config::FetchResult>> fetch;
  try {
    remote = K::Resolve<IRemoteConfig>();
    if (!remote) throw std::runtime_error("IRemoteConfig is not registered");
    fetch = remote->GetFetchResultAsync(RemoteSource::Firebase);
  } catch (const std::exception& e) {
    engine::LogError("purchasing", "exchange rates: {}", e.what());
  }
  // Empty when the resolve or the request threw; remote may then be null and must not be used.
  if (fetch) {
    co_await *fetch;  // whether it succeeded is not looked at
    try {
      const std::string text = remote->GetValue(kRemoteKey, RemoteSource::Firebase)->StringValue();
      if (!text.empty()) ParseJson(text);
    } catch (const std::exception& e) {
      engine::LogError("purchasing", "exchange rates: {}", e.what());
    }
  }
  // Reached after a logged failure too. Without it the callers waiting on the shared completion
  // would never resume.
  done.Set();
}

// Rates are units per dollar, so the amount is divided: 8 EUR at a rate of 0.8 gives 10 dollars.
// Dollars need no entry in the table. The divisor cannot be 0, because ParseJson, the one writer
// of the table, stores only rates above 0. For an unknown code the second value is a mere filler,
// so callers must test the flag first.
std::pair<bool, Decimal> RevenueExchange::Exchange(const std::string& currencyCode, Decimal value) const {
  if (currencyCode == "USD") return {true, value};
  if (auto it = rateDict_.find(currencyCode); it != rateDict_.end()) return {true, value / it->second};
  return {false, Decimal()};
}

// Entries are stored as the walk goes, so those ahead of a broken element stay in force.
void RevenueExchange::ParseJson(std::string_view json) {
  try {
    const auto parsed = engine::ParseOutsideJsonOrThrow<nlohmann::ordered_json>(json);
    if (!parsed.is_array()) throw std::runtime_error("the exchange rates are not an array");
    for (const auto& element : parsed) {
      const auto& currency = element.at("currency");
      const auto& rate = element.at("rate");
      // Brings both spellings to one text for Decimal::Parse: the string "0.8" and the number 0.8
      // each give 0.8.
      const std::string rateText = rate.is_string() ? rate.get<std::string>() : rate.dump();
      auto value = Decimal::Parse(rateText);
      // A rate of 0 or less would make every conversion meaningless.
      if (!value || value->Sign() <= 0) continue;
      rateDict_[currency.is_string() ? currency.get<std::string>() : currency.dump()] = *value;
    }
  } catch (const std::exception& e) {
    engine::LogError("purchasing", "exchange rates: {}", e.what());
  }
}

}  // namespace purchasing
