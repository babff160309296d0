// The counters' store writing and the coins' bookkeeping of totals earned and spent; see consumables.h.
#include "shop/consumables.h"

#include <algorithm>
#include <string>

#include "data/player_config.h"
#include "data/settings_access.h"
#include "engine/core/log.h"
#include "services/analysis_util.h"

namespace shop {

// One clamped read seeds the last, the real and the shown count alike, so the first bookkeeping
// sees no change.
Consumables::Consumables(std::string name, int32_t defaultCount)
    : key_(std::move(name)),
      defaultCount_(defaultCount),
      lastCount_(std::clamp(data::settings::GetInt(key_, defaultCount), -kLimit, kLimit)),
      count_(lastCount_),
      shown_(lastCount_) {
  // The store writer comes first, so that every later subscriber sees the stored value.
  count_.Subscribe(lifetime_, [this](const int32_t& value) { data::settings::SetInt(key_, value); });
  count_.Subscribe(lifetime_, [this](const int32_t& value) { Bookkeep(value); });
  // Letting go of nothing keeps the held amount and recomputes the shown count from the new one.
  count_.Subscribe(lifetime_, [this](const int32_t&) { HoldBack(0); });
}

// With a count of 150 and 100 held, 50 is shown; HoldBack(-100) brings back 150. The floor at 0
// keeps a surplus release from showing more than the count.
void Consumables::HoldBack(int32_t n) {
  held_ = std::max<int64_t>(0, held_ + n);
  shown_.Set(int32_t(std::clamp<int64_t>(int64_t(Count()) - held_, -kLimit, kLimit)));
}

// A refusal is silent: 80 from a count of 50 changes nothing and skips the hook, so callers who
// must know compare first.
void Consumables::UseCount(int32_t n) {
  const int64_t left = int64_t(Count()) - n;
  if (left < 0) return;
  SetCount(int32_t(std::min<int64_t>(left, INT32_MAX)));
  if (OnUse) OnUse();
}

bool Consumables::IsLocked() const { return data::PlayerConfig::Run().LevelCopy < LockedLevel; }
bool Consumables::IsActivityLocked() const { return data::PlayerConfig::GetActivityLevel() < ActivityLockedLevel; }

// Subscribers get the new value alone, so lastCount_ supplies the old one: 500 to 380 is a change
// of -120, and 120 joins the total spent.
void Consumables::Bookkeep(int32_t value) {
  if (key_ != "gold") return;
  using data::Counter;
  struct Side {
    Counter total;
    std::string_view property;
    std::string_view log;
  };
  const int64_t change = int64_t(value) - lastCount_;
  lastCount_ = value;
  if (change == 0) return;
  const Side side = change > 0 ? Side{Counter::COIN_ADD_ACCUMULATE, "user_coin_get", "ADD: "}
                               : Side{Counter::COIN_REDUCE_ACCUMULATE, "user_coin_cost", "REDUCE: "};
  auto& total = data::PlayerConfig::Count(side.total);
  total.SetCount(int32_t(std::min<int64_t>(total.Count() + (change > 0 ? change : -change), INT32_MAX)));
  services::AnalysisUtil::Instance().SetUserProperty(side.property, std::to_string(total.Count()));
  engine::LogInfo("Consumables", "{}{}", side.log, total.Count());
}

}  // namespace shop
