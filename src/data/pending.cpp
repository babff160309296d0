// Stand-ins for what game data asks of folders that are not here yet (see pending.h): they log what they would
// have sent, or answer as outside a daily or event game, until the owning folder replaces them.
#include "data/pending.h"

#include <algorithm>

#include "data/pending_experiments.h"
#include "data/pending_items.h"
#include "data/settings_access.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace data::pending {

void SendToolClick(std::string_view sender) { engine::LogInfo("Analytics", "{}", sender); }
void SendBgApply(int32_t background) { engine::LogInfo("Analytics", "bg_apply bg_id={}", background); }
void SendMilestoneUnlock(int32_t userStars, int32_t stage, int32_t level) {
  engine::LogInfo("Analytics", "milestone_unlock user_star={} stage={} rid={}", userStars, stage, level);
}
void SendZenModeSwitch(bool open) { engine::LogInfo("Analytics", "easy_mode_switch status={}", open ? 1 : 0); }
void SendToJsonError(std::string_view path) { engine::LogInfo("Analytics", "to_json_error path={}", path); }
void SendSaveError(std::string_view path, std::string_view error) {
  engine::LogInfo("Analytics", "save_error path={} error={}", path, error);
}
void SetUserProperty(std::string_view name, std::string_view value) {
  engine::LogInfo("Analytics", "user property {}={}", name, value);
}

bool IsDailyGame() { return false; }
bool IsActivityGame() { return false; }
void UpdateActivityLevel(int32_t) {}
bool SaveMileStone() { return true; }
bool SaveInAppActivity() { return true; }
bool SaveDailyPuzzle() { return true; }
bool SaveWorldTrip() { return true; }

}  // namespace data::pending

namespace dialogs {
namespace {
constexpr std::string_view kItemNames[] = {
    "None",         "Change",      "Magic",      "Shuffle",    "Find",       "Rocket",     "Next",
    "Gold",         "Golds1",      "Golds2",     "Stone",      "Wood",       "Ice",        "FeatherReward",
    "fragment0",    "fragment1",   "fragment2",  "fragment3",  "fragment4",  "fragment5",  "fragment6",
    "fragment7",    "fragment8",   "fragment9",  "fragment10", "fragment11", "fragment12", "fragment13",
    "fragment14",   "fragment15",  "fragment16", "fragment17", "fragment18", "fragment19", "fragment20",
    "fragment21",   "fragment22",  "fragment23", "fragment24", "fragment25", "fragment26", "fragment27",
    "finalReward0", "finalReward1"};
static_assert(std::size(kItemNames) == size_t(kItemTypeCount));
}  // namespace

std::optional<std::string_view> ItemTypeName(ItemType type) {
  const auto i = int32_t(type);
  if (i < 0 || i >= kItemTypeCount) return std::nullopt;
  return kItemNames[i];
}

std::optional<ItemType> ParseItemType(std::string_view text) {
  for (int32_t i = 0; i < kItemTypeCount; ++i)
    if (kItemNames[i] == text) return ItemType(i);
  int32_t value = 0;
  if (text.empty()) return std::nullopt;
  size_t pos = text[0] == '-' ? 1 : 0;
  if (pos == text.size()) return std::nullopt;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return std::nullopt;
    value = value * 10 + (text[pos] - '0');
    if (value >= kItemTypeCount) return std::nullopt;
  }
  if (text[0] == '-') return std::nullopt;
  return ItemType(value);
}

}  // namespace dialogs

namespace experiments {

void ABTestStorage::AddTest(const std::string& name) { testDic.Dictionary()[name].setTest = 1; }
bool ABTestStorage::HaveTest(const std::string& name) { return testDic.Dictionary()[name].setTest > 0; }
void ABTestStorage::SetTest(const std::string& name, const std::string& info) {
  testDic.Dictionary()[name].TestInfo = info;
}
std::string ABTestStorage::GetTest(const std::string& name) const {
  auto it = testDic.Dictionary().find(name);
  return it == testDic.Dictionary().end() ? "Null" : it->second.TestInfo;
}

}  // namespace experiments

// The shop's counter is not here yet.
#include "data/pending_consumables.h"
#include "data/player_config.h"

namespace shop {

Consumables::Consumables(std::string name, int32_t defaultCount)
    : key_(std::move(name)),
      defaultCount_(defaultCount),
      lastCount_(data::settings::GetInt(key_, defaultCount)),
      count_(lastCount_) {
  count_.Subscribe(lifetime_, [this](const int32_t& value) { data::settings::SetInt(key_, value); });
  count_.Subscribe(lifetime_, [this](const int32_t& value) { Bookkeep(value); });
}

void Consumables::UseCount(int32_t n) {
  if (Count() - n < 0) return;
  SetCount(Count() - n);
  if (OnUse) OnUse();
}

bool Consumables::IsLocked() const { return data::PlayerConfig::Run().LevelCopy < LockedLevel; }
bool Consumables::IsActivityLocked() const { return data::PlayerConfig::GetActivityLevel() < ActivityLockedLevel; }

void Consumables::Bookkeep(int32_t value) {
  if (key_ != "gold") return;
  using data::Counter;
  if (value > lastCount_) {
    auto& total = data::PlayerConfig::Count(Counter::COIN_ADD_ACCUMULATE);
    total.SetCount(total.Count() + (value - lastCount_));
    data::pending::SetUserProperty("user_coin_get", std::to_string(total.Count()));
    engine::LogInfo("Consumables", "ADD: {}", total.Count());
  } else if (value < lastCount_) {
    auto& total = data::PlayerConfig::Count(Counter::COIN_REDUCE_ACCUMULATE);
    total.SetCount(total.Count() + (lastCount_ - value));
    data::pending::SetUserProperty("user_coin_cost", std::to_string(total.Count()));
    engine::LogInfo("Consumables", "REDUCE: {}", total.Count());
  }
  lastCount_ = value;
}

}  // namespace shop
