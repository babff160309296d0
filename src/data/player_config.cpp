// PlayerConfig: the class's members for the run (counters, guide storage, values held only for the run) and its
// operations over the key table. Day counting is in player_config_days.cpp.
#include "data/player_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>

#include "base/logging/log_utils.h"
#include "data/game_instance.h"
#include "data/local_storage.h"
#include "data/player_config_keys.h"
#include "data/settings_access.h"
#include "device/locale.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "services/analysis_util.h"
#include "shop/consumables.h"

namespace data {
namespace {

// Most operations here read or write the settings store, either through the providers kept in
// keys::Members or directly by key. The first use of The() builds Members, which binds the
// providers and creates the counters; methods that go straight to the store call EnsureCreated
// first so that this has happened. Ownership of backgrounds and picture sets is split between the
// store, two counters and the holds of LocalStorageUtil, and each Have method must look where its
// Add method writes. Some setters also report to analytics or change observables in GameInstance.
std::string_view TrueFalse(bool value) { return value ? "True" : "False"; }
services::AnalysisUtil& Analytics() { return services::AnalysisUtil::Instance(); }

// The enum value is the row's position, so the table must keep the order of Flag and have a row
// for each value. The Number table below follows the same rule.
const keys::FlagRow& RowOf(Flag flag) { return keys::Flags()[size_t(flag)]; }
const keys::NumberRow& RowOf(Number number) { return keys::Numbers()[size_t(number)]; }

bool IntIsOne(std::string_view key) { return settings::GetInt(key, 0) == 1; }

// A stored level beyond anything play reaches is a damaged file (the settings file is the player's to edit), and
// near the integer's limits it would overflow every sum that counts from it (stars, chapters, rows): such a level
// reads as 0, so that play starts over from there and each win is kept again.
constexpr int32_t kLevelCeiling = 10'000'000;
// 10000000 is still accepted, while 10000001 and -1 read as 0. The stored value is left as it is
// until the next win: AddLevel then writes 1 over it.
int32_t StoredLevel(std::string_view key) {
  const int32_t level = settings::GetInt(key, 0);
  return level >= 0 && level <= kLevelCeiling ? level : 0;
}
void SetIntFlag(std::string_view key, bool on) { settings::SetInt(key, on ? 1 : 0); }
// Logs and returns nullptr while no LocalStorageUtil exists, so callers must test the result
// before using it.
LocalStorageUtil* Holds(std::string_view what) {
  LocalStorageUtil* holds = LocalStorageUtil::Current();
  if (!holds) engine::LogError("PlayerConfig", "{} needs the local storage, which does not exist yet", what);
  return holds;
}

}  // namespace

namespace keys {

// Today's date is taken once and kept, so the default written for the first open day and the
// fallback in FirstOpenDay are the same date even when the run passes midnight. The providers are
// bound before any of them is created.
Members::Members() : firstOpenDefault(Today()) {
  settings::BindProviders();
  // Appended in table order because Get and Set use the enum value as the index.
  for (const auto& row : Flags()) flags.emplace_back(std::string(row.key), row.fallback);
  for (const auto& row : Numbers()) numbers.emplace_back(std::string(row.key), row.fallback);
  // These rows must stand in the order of keys::Text, since TextOf uses the enum value as the
  // index. Unlike the tables above, nothing here ties a row to its enum value but its place.
  const std::pair<std::string_view, std::string> textRows[] = {
      {kUserLanguage, ""},
      {kFirstOpenDay, FormatStoredDate(firstOpenDefault)},
      {kDailyPuzzleLast, FormatStoredDate(SmallestDate())},
      {kLastOpenTime, FormatStoredDate(SmallestDate())},
      {kLastResetChallengeDay, FormatStoredDate(SmallestDate())},
  };
  for (const auto& row : AdTimes()) adTimes.emplace_back(std::string(row.key), int32_t{0});
  for (const auto& [key, fallback] : textRows) {
    auto& provider = texts.emplace_back(std::string(key));
    if (!fallback.empty()) provider.DefaultString = fallback;
  }
  for (const auto& row : Counters()) {
    auto counter = std::make_unique<shop::Consumables>(std::string(row.key), row.fallback);
    counter->LockedLevel = row.lockedLevel;
    // The hook is a pointer to an analytics method, captured by value, and the AnalysisUtil
    // instance is fetched when the hook runs. A row without a hook leaves OnUse empty.
    if (row.useHook) counter->OnUse = [hook = row.useHook] { (Analytics().*hook)(); };
    // Placed by the row's own counter value and not by its position in the table.
    counters[size_t(row.counter)] = std::move(counter);
  }
  // Borrowed pointers into counters, which keeps the ownership. This must follow the loop above,
  // or the pointers would be null.
  for (int i = 0; i < kFragmentCount; ++i) fragments[size_t(i)] = counters[size_t(Fragment(i))].get();
}

Members& The() {
  static engine::RunLocal<Members> members;
  return *members;
}

base::IProvider<std::string>& TextOf(Text text) { return The().texts[size_t(text)].AsText(); }

}  // namespace keys

using keys::The;

// ---- table rows ------------------------------------------------------------------------------------------------

std::string_view PlayerConfig::KeyOf(Flag flag) { return RowOf(flag).key; }
std::string_view PlayerConfig::KeyOf(Number number) { return RowOf(number).key; }
// Reads the row by position, so Counters() must keep the enum order here although the constructor
// of Members would accept another one.
std::string_view PlayerConfig::KeyOf(Counter counter) { return keys::Counters()[size_t(counter)].key; }

bool PlayerConfig::Get(Flag flag) { return The().flags[size_t(flag)].AsBool().Data(); }
void PlayerConfig::Set(Flag flag, bool value) { The().flags[size_t(flag)].AsBool().SetData(value); }
int32_t PlayerConfig::Get(Number number) { return The().numbers[size_t(number)].AsInt().Data(); }
void PlayerConfig::Set(Number number, int32_t value) { The().numbers[size_t(number)].AsInt().SetData(value); }
shop::Consumables& PlayerConfig::Count(Counter counter) { return *The().counters[size_t(counter)]; }
// A view of the pointers that Members holds; the caller owns neither the span's array nor the
// counters.
std::span<shop::Consumables* const> PlayerConfig::FRAG_LIST() { return The().fragments; }
engine::Observable<int32_t>& PlayerConfig::Get(Symbol symbol) { return The().run.symbols[size_t(symbol)]; }
PlayerRunState& PlayerConfig::Run() { return The().run; }
// The keys stand in the order of Symbol. The assertion below catches a missing or surplus key at
// compile time, but not two keys that have changed places.
std::string_view PlayerConfig::RemoteKeyOf(Symbol symbol) {
  static constexpr std::string_view kKeys[] = {
      "game_interstitial_cs_test",
      "game_interstitial_CStest_V2",
      "game_reward_cs_test",
      "game_reward_CStest_V2",
      "exp_interad",
      "game_inter_mintegral_test_20220426",
      "game_reward_mintegral_test_20220426",
      "game_inter_test_20220509",
      "game_reward_test_20220509",
      "exp_difficulty",
      "",
  };
  static_assert(std::size(kKeys) == size_t(Symbol::COUNT));
  return kKeys[size_t(symbol)];
}
// Called for its side effect: the first call runs the constructor of Members, which binds the
// settings providers.
void PlayerConfig::EnsureCreated() { The(); }
// For example, index 7 gives the prefix followed by "_7". Stored progress is found again by this
// form, so changing it would lose what players own.
std::string PlayerConfig::IndexedKey(std::string_view prefix, int32_t index) {
  return fmt::format("{}_{}", prefix, index);
}

// ---- purchases -------------------------------------------------------------------------------------------------

void PlayerConfig::SetAdRemoved(bool removed) {
  // The comparison must come before Set, which would make both sides equal. The user property is
  // sent on a change, while the flag is written at every call.
  if (removed != Get(Flag::AdRemoved)) Analytics().SetUserProperty("removeAds", TrueFalse(removed));
  Set(Flag::AdRemoved, removed);
}
float PlayerConfig::StarterBundleBoughtTime() { return The().starterBundleBoughtTime.AsFloat().Data(); }
void PlayerConfig::SetStarterBundleBoughtTime(float seconds) {
  The().starterBundleBoughtTime.AsFloat().SetData(seconds);
}

// ---- level progress --------------------------------------------------------------------------------------------

int32_t PlayerConfig::GetLevel() {
  EnsureCreated();
  return StoredLevel(keys::kLevel);
}
void PlayerConfig::AddLevel() {
  // Counts from the checked level, so a damaged value restarts at 1 instead of being raised
  // further.
  const int32_t level = GetLevel() + 1;
  settings::SetInt(keys::kLevel, level);
  Analytics().SetUserProperty("game_max_level", std::to_string(level));
}
int32_t PlayerConfig::GetActivityLevel() {
  EnsureCreated();
  return StoredLevel(keys::kActivityLevel);
}
void PlayerConfig::AddActivityLevel() {
  const int32_t level = GetActivityLevel() + 1;
  settings::SetInt(keys::kActivityLevel, level);
  Analytics().SetUserProperty("game_max_level", std::to_string(level));
}
void PlayerConfig::AddTotalReviveCount() {
  EnsureCreated();
  const int32_t count = settings::GetInt(keys::kTotalReviveCount, 0) + 1;
  base::logging::LogUtils::GameTunerLog(fmt::format("复活总计数更新为 {}", count));
  settings::SetInt(keys::kTotalReviveCount, count);
}
int32_t PlayerConfig::GetTotalReviveCount() {
  EnsureCreated();
  const int32_t count = settings::GetInt(keys::kTotalReviveCount, 0);
  base::logging::LogUtils::GameTunerLog(fmt::format("获取当前复活总计数 {}", count));
  return count;
}
void PlayerConfig::SetLevelTimeFailed(bool failed) {
  EnsureCreated();
  SetIntFlag(keys::kTimeFailedLevel, failed);
}
bool PlayerConfig::GetLevelTimeFailed() {
  EnsureCreated();
  return IntIsOne(keys::kTimeFailedLevel);
}
void PlayerConfig::SetStandardTimeLimit(int32_t seconds) {
  EnsureCreated();
  base::logging::LogUtils::GameTunerLog(fmt::format("保存当前标准限时 {}", seconds));
  settings::SetInt(keys::kStandardTimeLimit, seconds);
}
int32_t PlayerConfig::GetStandardTimeLimit() {
  EnsureCreated();
  const int32_t seconds = settings::GetInt(keys::kStandardTimeLimit, 0);
  base::logging::LogUtils::GameTunerLog(fmt::format("获取当前标准限时 {}", seconds));
  return seconds;
}
void PlayerConfig::SetTimeLimitInited(int32_t inited) {
  EnsureCreated();
  settings::SetInt(keys::kStandardTimeInited, inited);
}
int32_t PlayerConfig::GetTimeLimitInited() {
  EnsureCreated();
  return settings::GetInt(keys::kStandardTimeInited, 0);
}

// ---- backgrounds, picture sets, event stages -------------------------------------------------------------------

bool PlayerConfig::HaveBackground(int32_t index) {
  EnsureCreated();
  if (index == 9) return Count(Counter::THEME_9).Count() > 0;
  if (index == 10) return Count(Counter::THEME_10).Count() > 0;
  if (index > 16) {
    auto* holds = Holds("HaveBackground");
    return holds && holds->ThemeHoldStorage().HaveTheme(index);
  }
  return IntIsOne(IndexedKey(KEY_HaveBackground, index));
}

// Writes at least every place that HaveBackground reads: 9 goes to its counter, the settings store
// and the hold, 5 to the store and the hold, 20 to the hold alone. The counters are set to 1
// rather than raised, so a repeated grant changes nothing there.
void PlayerConfig::AddBackground(int32_t index) {
  EnsureCreated();
  if (index == 9) Count(Counter::THEME_9).SetCount(1);
  if (index == 10) Count(Counter::THEME_10).SetCount(1);
  if (index <= 16) settings::SetInt(IndexedKey(KEY_HaveBackground, index), 1);
  if (auto* holds = Holds("AddBackground")) holds->ThemeHoldStorage().AddTheme(index);
}

bool PlayerConfig::HaveTile(int32_t index) {
  EnsureCreated();
  // Above 0, not equal to 1: a second grant of set 33 (the event's final reward) counts it up to 2.
  if (index == 33) return settings::GetInt(IndexedKey("tile", 33), 0) > 0;
  if (index == 32) return settings::GetInt(keys::kTile32, 0) > 0;
  auto* holds = Holds("HaveTile");
  return holds && holds->TileHoldStorage().HaveTile(index);
}

// Sets 32 and 33 are written to the settings store, where HaveTile looks for them, and to the hold
// as well. For the other sets the hold is the one record, so the local storage must exist.
void PlayerConfig::AddTile(int32_t index) {
  EnsureCreated();
  if (index == 33) settings::SetInt(keys::kTile33, 1);
  if (index == 32) settings::SetInt(keys::kTile32, 1);
  if (auto* holds = Holds("AddTile")) holds->TileHoldStorage().AddTile(index);
}

namespace {
// The status is 1 for unlocked, -1 for locked and 0 for a set that has no stored choice yet; the
// three queries below each test one of these.
int32_t TileStatus(int32_t id) {
  return settings::GetInt(PlayerConfig::IndexedKey(PlayerConfig::KEY_TilesStatus, id), 0);
}
void SetTileStatus(int32_t id, int32_t status) {
  settings::SetInt(PlayerConfig::IndexedKey(PlayerConfig::KEY_TilesStatus, id), status);
}
}  // namespace

bool PlayerConfig::IsTilesUnLocked(int32_t tileId) {
  EnsureCreated();
  return TileStatus(tileId) == 1;
}
bool PlayerConfig::TilesIsLocked(int32_t index) {
  EnsureCreated();
  return TileStatus(index) == -1;
}
bool PlayerConfig::IsTileDefault(int32_t tileId) {
  EnsureCreated();
  return TileStatus(tileId) == 0;
}
// The count goes up without a look at the old status, so call this once for each real change; a
// second call for the same set would count it twice. LockTiles is the counterpart and takes one
// off.
void PlayerConfig::UnLockTiles(int32_t index) {
  EnsureCreated();
  SetTileStatus(index, 1);
  // Changed after the status is stored, so that a subscriber to the count that reads the status
  // finds the new one.
  auto& count = GameInstance::Instance().AllowTilesCount;
  count.Set(count.Value() + 1);
}
void PlayerConfig::LockTiles(int32_t index) {
  EnsureCreated();
  SetTileStatus(index, -1);
  auto& count = GameInstance::Instance().AllowTilesCount;
  count.Set(count.Value() - 1);
}
// Gives the same status as UnLockTiles but leaves AllowTilesCount alone.
void PlayerConfig::AddTiles(int32_t index) {
  EnsureCreated();
  SetTileStatus(index, 1);
}
bool PlayerConfig::HaveRewardStage(int32_t index) {
  EnsureCreated();
  return IntIsOne(IndexedKey(KEY_RewardStage, index));
}
void PlayerConfig::AddRewardStage(int32_t index) {
  EnsureCreated();
  settings::SetInt(IndexedKey(KEY_RewardStage, index), 1);
}

// Despite its form this is also a write: the answer is worked out from the fragment counters and
// stored in the flag at every call. One fragment at 0 makes it false, even if the flag was true
// before.
bool PlayerConfig::HasGetFinalReward() {
  bool all = true;
  for (const shop::Consumables* fragment : FRAG_LIST()) {
    if (fragment->Count() == 0) {
      all = false;
      break;
    }
  }
  Set(Flag::HasGetFinalReward, all);
  return Get(Flag::HasGetFinalReward);
}
// The threshold itself counts: 1399 gives false and 1400 gives true.
bool PlayerConfig::HasGetFinalReward_B() { return Count(Counter::ALL_ACTIVITYBOX).Count() >= 1400; }

void PlayerConfig::MileStoneUnlockCheck(int32_t userStars) {
  // The flag makes this a one-time event. At level 12 the method returns with the flag still
  // unset, so a later call can send; at 13 it sends, sets the flag, and further calls do nothing.
  if (Get(Flag::MileStoneUnlockFlag) || GetLevel() < 13) return;
  Analytics().Send_milestone_unlock(userStars, 0, GetLevel());
  Set(Flag::MileStoneUnlockFlag, true);
}

// ---- settings, consent, opening --------------------------------------------------------------------------------

Language PlayerConfig::UserLanguage() {
  const std::string stored = keys::TextOf(keys::Text::UserLanguage).Data();
  // Text of nothing but white space counts as no choice. A stored name that ParseLanguage does not
  // know gives English and does not fall through to the desktop's language.
  if (stored.find_first_not_of(" \t\r\n\f\v") != std::string::npos)
    return ParseLanguage(stored).value_or(Language::English);
  // Not chosen yet: the desktop's language, asked again at every read.
  const std::string system = device::SystemLocale();
  engine::LogInfo("PlayerConfig", " systemLanguage is(out) :{}", system);
  if (auto language = LanguageOfLocale(system)) return *language;
  // Reached when the locale matches no supported language; two log lines in a row therefore mean
  // that English was the fallback.
  engine::LogInfo("PlayerConfig", " systemLanguage is(in) :{}", system);
  return Language::English;
}
void PlayerConfig::SetUserLanguage(Language language) {
  keys::TextOf(keys::Text::UserLanguage).SetData(std::string(LanguageName(language)));
}
bool PlayerConfig::IsOpenMusic() {
  EnsureCreated();
  // The default of 1 means music is on until the player turns it off, and any value but 0 counts
  // as on. IntIsOne would not do here, as its default is 0.
  return settings::GetInt(keys::kMusic, 1) != 0;
}
bool PlayerConfig::IsOpenSound() {
  EnsureCreated();
  return settings::GetInt(keys::kSound, 1) != 0;
}
void PlayerConfig::SetMusic(bool open) {
  EnsureCreated();
  SetIntFlag(keys::kMusic, open);
}
void PlayerConfig::SetSound(bool open) {
  EnsureCreated();
  SetIntFlag(keys::kSound, open);
}
// Returns the new state, not the one before: true when music has just been turned on.
bool PlayerConfig::ChangeMuisc() {
  const bool open = !IsOpenMusic();
  SetMusic(open);
  return open;
}
bool PlayerConfig::ChangeSound() {
  const bool open = !IsOpenSound();
  SetSound(open);
  return open;
}
void PlayerConfig::AgreePrivacy() {
  EnsureCreated();
  settings::SetInt(keys::kPrivacy, 1);
}
bool PlayerConfig::IsAgreePrivacy() {
  EnsureCreated();
  return settings::GetInt(keys::kPrivacy, 0) != 0;
}
bool PlayerConfig::IsFirstOpen() {
  EnsureCreated();
  return settings::GetInt(keys::kFirstOpen, 0) == 0;
}
// Overwrites both dates at each call, so it belongs to the first start alone, when IsFirstOpen is
// still true. Today is formatted once, so the two dates cannot differ around midnight.
void PlayerConfig::SetFirstOpened() {
  EnsureCreated();
  settings::SetInt(keys::kFirstOpen, 1);
  const std::string today = FormatStoredDate(Today());
  keys::TextOf(keys::Text::FirstOpenDay).SetData(today);
  keys::TextOf(keys::Text::LastResetChallengeDay).SetData(today);
}
Date PlayerConfig::FirstOpenDay() {
  // Unreadable stored text gives the date on which Members was created, so callers get a date in
  // any case.
  return ParseStoredDate(keys::TextOf(keys::Text::FirstOpenDay).Data()).value_or(The().firstOpenDefault);
}

void PlayerConfig::SetZenMode(bool open) {
  EnsureCreated();
  SetIntFlag(keys::kZenMode, open);
  // Sent at every call, even when the mode stays the same, unlike the property in SetAdRemoved.
  Analytics().Send_ZenMode_Switch(open);
  base::logging::LogUtils::ZenModeLog("Set Zen Mode :{}", TrueFalse(open));
}
bool PlayerConfig::IsZenMode() {
  EnsureCreated();
  return IntIsOne(keys::kZenMode);
}
// Kept under a key of its own: it neither turns Zen mode on nor sends the analytics event.
void PlayerConfig::SetShouldZenMode(bool open) {
  EnsureCreated();
  SetIntFlag(keys::kShouldZenMode, open);
  base::logging::LogUtils::ZenModeLog("Set Should Zen Mode :{}", TrueFalse(open));
}
bool PlayerConfig::IsShouldZenMode() {
  EnsureCreated();
  return IntIsOne(keys::kShouldZenMode);
}
void PlayerConfig::UserSetZenMode() {
  EnsureCreated();
  settings::SetInt(keys::kUserSetZenMode, 1);
}
bool PlayerConfig::IsUserSetZenMode() {
  EnsureCreated();
  return IntIsOne(keys::kUserSetZenMode);
}
void PlayerConfig::SetZenModeSetting() {
  EnsureCreated();
  settings::SetInt(keys::kZenModeSetting, 1);
}
bool PlayerConfig::IsZenModeSettingOpened() {
  EnsureCreated();
  return IntIsOne(keys::kZenModeSetting);
}
void PlayerConfig::SetDailyPuzzleOpen() {
  EnsureCreated();
  settings::SetInt(keys::kDailyPuzzleOpen, 1);
}
bool PlayerConfig::IsDailyPuzzleOpen() {
  EnsureCreated();
  return IntIsOne(keys::kDailyPuzzleOpen);
}
void PlayerConfig::SetHandbookNew(bool isNew) {
  EnsureCreated();
  SetIntFlag(keys::kHandbookNew, isNew);
}
bool PlayerConfig::IsHandbookNew() {
  EnsureCreated();
  return IntIsOne(keys::kHandbookNew);
}
void PlayerConfig::UpdateDailyTime() { keys::TextOf(keys::Text::DailyPuzzleLast).SetData(FormatStoredDate(Today())); }
std::optional<Date> PlayerConfig::DailyPuzzleLastTime() {
  // Gives nothing when the stored text cannot be read as a date, so callers must handle the empty
  // case as GetDailyInterval does.
  return ParseStoredDate(keys::TextOf(keys::Text::DailyPuzzleLast).Data());
}
int32_t PlayerConfig::GetDailyInterval() {
  const auto last = DailyPuzzleLastTime();
  if (!last) return 0;
  // A last day three days ago gives 3 and today gives 0. If the clock was set back and the last
  // day lies in the future, the negative difference is raised to 0.
  return std::max(0, WholeDays(*last, Today()));
}

// ---- the guide record ------------------------------------------------------------------------------------------

Storage<data::GuideConfig>& PlayerConfig::GuideConfigStorage() { return The().guide; }
// The record inside the storage above, by reference: changes made through it are changes to what
// GuideConfigStorage holds.
data::GuideConfig& PlayerConfig::GuideConfig() { return The().guide.Data(); }

}  // namespace data
