// The start-up and shut-down bookkeeping of the player's data: the one-shot migrations, the save-everything step,
// the version number and the upgrade of players who come from older versions.
#include "data/local_storage.h"

#include <charconv>

#include "board/player_ability_manager.h"
#include "board/tile_save_manager.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "data/settings_access.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "experiments/experiment_switches.h"
#include "play/tools_use_manage.h"
#include "progression/milestones.h"
#include "progression/world_trip.h"
#include "services/analysis_util.h"
#include "shop/consumables.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace data {
namespace {

constexpr std::string_view kChannel = "LocalStorage";
constexpr std::string_view kGameVersion = "GameVersion";
constexpr std::string_view kInstallVersion = "InstallVersion";
constexpr std::string_view kMigrateTileLock = "Migrate_tile_data_to_tile_lock_flg";
constexpr std::string_view kRunningVersion = "2.0.0";

// Returns a reference to the stored pointer, so the constructor and destructor below can assign
// through it as well as read it.
LocalStorageUtil*& CurrentSlot() {
  static engine::RunLocal<LocalStorageUtil*> current;
  return *current;
}

// One step of the save-everything step; a failure or an exception is logged and the next step still runs.
template <class F>
bool SaveStep(std::string_view name, F&& save) {
  // Only exceptions derived from std::exception are absorbed; anything else leaves the function
  // and ends the save sequence.
  try {
    if (save()) return true;
    engine::LogError(kChannel, "{} was not saved", name);
  } catch (const std::exception& e) {
    engine::LogError(kChannel, "{} was not saved: {}", name, e.what());
  }
  return false;
}

// The whole text must be one number that fits int64_t. Empty text, trailing characters as in
// "12a", a leading space or plus sign, and overflow all give nothing; a leading minus is accepted.
std::optional<int64_t> DecimalNumber(std::string_view text) {
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// The object built last becomes the current one, replacing an earlier one without destroying it.
LocalStorageUtil::LocalStorageUtil() { CurrentSlot() = this; }
LocalStorageUtil::~LocalStorageUtil() {
  // An object that has already been replaced must not clear its successor's registration. When the
  // current one goes, the slot becomes null and an earlier object is not put back, so callers of
  // Current must test for null.
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
}
LocalStorageUtil* LocalStorageUtil::Current() { return CurrentSlot(); }

// Each migration is guarded by its own flag, which is set only after the step returns. A step that
// throws therefore leaves its flag unset and runs again at the next Init.
void LocalStorageUtil::Init() {
  if (!PlayerConfig::Get(Flag::SpringRewardFlag)) {
    GiveLostSpringFinal();
    PlayerConfig::Set(Flag::SpringRewardFlag, true);
  }
  if (!PlayerConfig::Get(Flag::LocalStorageFlag)) {
    StoredSettingsToLocal();
    PlayerConfig::Set(Flag::LocalStorageFlag, true);
  }
  // Recording the tiles also marks the later repair as done. Only a player who already has
  // TileStorage_0 but not TileStorage_1 reaches FixRecordTileAmount.
  if (!PlayerConfig::Get(Flag::TileStorage_0)) {
    RecordTileAmount();
    PlayerConfig::Set(Flag::TileStorage_0, true);
    PlayerConfig::Set(Flag::TileStorage_1, true);
  }
  if (!PlayerConfig::Get(Flag::TileStorage_1)) {
    FixRecordTileAmount();
    PlayerConfig::Set(Flag::TileStorage_1, true);
  }
}

void LocalStorageUtil::GiveLostSpringFinal() {
  const auto fragments = PlayerConfig::FRAG_LIST();
  const auto held = std::count_if(fragments.begin(), fragments.end(), [](auto* f) { return f->Count() > 0; });
  // Applies only when exactly one kind of fragment is missing; with none missing, or two or more,
  // nothing changes.
  if (held != kFragmentCount - 1) return;
  PlayerConfig::Set(Flag::IsFixedUserFlag, true);
  // Every fragment gains one, not just the missing one: the missing kind goes to one and the held
  // kinds each end one higher.
  for (shop::Consumables* fragment : fragments) fragment->AddCount(1);
}

void LocalStorageUtil::RecordTileAmount() { board::TileSaveManager::Instance().SaveData(); }

void LocalStorageUtil::FixRecordTileAmount() {
  auto& tiles = board::TileSaveManager::Instance();
  // The entry under id -1 is removed only if present, while the fixed mark is set either way.
  if (tiles.GetTileSaveDataViaId(-1)) tiles.RemoveTileUnLockState(-1);
  tiles.SetUsedFixed();
}

void LocalStorageUtil::StoredSettingsToLocal() {
  // Both holds are emptied and rebuilt from PlayerConfig, so a second run would discard whatever
  // they had gathered since. LocalStorageFlag in Init prevents that.
  ThemeHold.Clear();
  TileHold.Clear();
  auto& themes = ThemeHold.Data();
  for (int32_t i = 0; i < GameInstance::TotalTheme; ++i) {
    auto& info = themes.themeDic.Dictionary()[i];
    // Themes that are not owned get an entry too, left at its default values; owning the
    // background only adds UnLock = 1.
    info = ThemeInfo{};
    if (PlayerConfig::HaveBackground(i)) info.UnLock = 1;
  }
  auto& tiles = TileHold.Data();
  for (int32_t i : GameInstance::Instance().AllTilesIndex()) {
    auto& info = tiles.tileDic.Dictionary()[i];
    info = TileInfo{};
    // Ownership is looked up only for indices up to 33. Tiles above that keep the default entry,
    // and HaveTile is not called for them.
    if (i <= 33 && PlayerConfig::HaveTile(i)) info.UnLock = 1;
  }
}

bool LocalStorageUtil::Save() {
  // The &= operator does not short-circuit, so every step runs even after one has failed. The
  // result is true only if all succeeded; writing it with && would skip the remaining saves.
  bool all = true;
  all &= SaveStep("ThemeHold", [&] { return ThemeHold.Save(); });
  all &= SaveStep("TileHold", [&] { return TileHold.Save(); });
  all &= SaveStep("ABTestHold", [&] { return ABTestHold.Save(); });
  all &= SaveStep("picture-set unlocks", [] { return board::TileSaveManager::Instance().SaveData(); });
  all &= SaveStep("player ability", [] { return board::PlayerAbilityManager::Instance().SaveData(); });
  all &= SaveStep("milestones", [] { return progression::MileStoneSaveManager::Instance().SaveData(); });
  all &= SaveStep("in-app events", [] { return sidemodes::ActivityManager::Instance().SaveActivityData(); });
  all &= SaveStep("daily-puzzle dates", [] { return sidemodes::DailyPuzzleManager::Instance().SaveDailyDate(); });
  all &= SaveStep("world trip", [] { return progression::WorldTripSaveSystem::Instance().SaveData(); });
  all &= SaveStep("time tuning", [] { return board::GameTunerUtil::Instance().SaveData(); });
  all &= SaveStep("tool use", [] { return play::ToolsUseManage::Instance().SaveData(); });
  return all;
}

// ---- versions --------------------------------------------------------------------------------------------------

std::string_view VersionLogic::VersionText() { return kRunningVersion; }

int32_t VersionLogic::GetVersion() { return GetVersion(VersionText()); }

// The last part weighs 1, the one before it 10, then 100: "1.7.6" gives 6 + 70 + 100 = 176 and
// "2.0.0" gives 200.
int32_t VersionLogic::GetVersion(std::string_view versionText) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = versionText.find('.', start);
    // The piece after the last dot is pushed before the loop ends, so there is at least one part,
    // even for empty text.
    parts.push_back(versionText.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  int64_t sum = 0;
  int64_t weight = 1;
  // The test compares before the decrement, so the unsigned index passes through 0 without
  // wrapping.
  for (size_t i = parts.size(); i-- > 0;) {
    // A part that is empty or no number counts as 0 but still takes up its place.
    sum += DecimalNumber(parts[i]).value_or(0) * weight;
    weight *= 10;
  }
  return int32_t(sum);
}

void VersionLogic::SetInstallVersion() { settings::SetInt(kInstallVersion, GetVersion()); }
// Without a stored value this answers the running version and does not store it.
int32_t VersionLogic::GetInstallVersion() { return settings::GetInt(kInstallVersion, GetVersion()); }

UserUpgradeManager& UserUpgradeManager::Instance() {
  static engine::RunLocal<UserUpgradeManager> instance;
  return *instance;
}

void UserUpgradeManager::CheckGameVersion() { CheckGameVersion(VersionLogic::VersionText()); }

void UserUpgradeManager::CheckGameVersion(std::string_view runningVersion) {
  const std::string stored = settings::GetString(kGameVersion).value_or("");
  if (stored == runningVersion) return;
  // Written before the old version is examined, which survives in the local copy. The guide step
  // below thus gets one chance per version change and is not retried if it throws.
  settings::SetString(kGameVersion, runningVersion);
  // No earlier version is known, so there is nothing to upgrade; the running version has just been
  // recorded.
  if (stored.empty()) return;
  std::string digits;
  for (char c : stored)
    if (c != '.') digits += c;
  // A stored version that is no number cannot be compared: it counts as newer, so nothing is changed.
  const auto number = DecimalNumber(digits);
  // Stored "1.7.6" becomes 176 and goes on to the guides, while "1.7.7" becomes 177 and stops
  // here.
  if (!number || *number > 176) return;

  // Tool guides the player passed before guides were recorded, by the highest level reached.
  struct GuideStep {
    int32_t fromLevel;
    Flag guide;
  };
  static constexpr GuideStep kGuides[] = {
      {3, Flag::FindToolGuideIsTriggered},  {4, Flag::LevelRockGuideIsTriggered},
      {6, Flag::MagecToolGuideIsTriggered}, {8, Flag::ShuffleToolGuideIsTriggered},
      {10, Flag::RockToolGuideIsTriggered},
  };
  const int32_t m = GameInstance::Instance().NormalMaxLevel();
  // Every threshold reached is applied, not just the highest: level 6 sets the guides for 3, 4 and
  // 6 and leaves those for 8 and 10 as they were. Flags are never cleared here.
  for (const auto& step : kGuides)
    if (m >= step.fromLevel) PlayerConfig::Set(step.guide, true);
}

// Only the marker is written; no tile data is touched here.
void UserUpgradeManager::MigrateTileDataToLockVersion() { settings::SetInt(kMigrateTileLock, 1); }

// ---- experiments -----------------------------------------------------------------------------------------------

PausePageTestUtil& PausePageTestUtil::Instance() {
  static engine::RunLocal<PausePageTestUtil> instance;
  return *instance;
}
// The group symbol is read afresh at each call, so a changed value shows at once. All three tests
// are false when it matches none of the groups.
bool PausePageTestUtil::IsGroupA() const { return PlayerConfig::Run().PausePageGroupSymbol.Value() == ExpPauseGroupA; }
bool PausePageTestUtil::IsGroupB() const { return PlayerConfig::Run().PausePageGroupSymbol.Value() == ExpPauseGroupB; }
bool PausePageTestUtil::IsGroupC() const { return PlayerConfig::Run().PausePageGroupSymbol.Value() == ExpPauseGroupC; }

void LocalConfigUtil::Fetch() {
  auto* holds = LocalStorageUtil::Current();
  if (!holds) {
    engine::LogError(kChannel, "experiment 7 needs the local storage");
    return;
  }
  std::string group;
  // A test already listed has its group read back; otherwise a group is obtained from the two
  // choices and the test is listed, so later calls take the reading path.
  if (holds->AbTestHoldStorage().HaveTest("exp_7")) {
    group = experiments::ExperimentGroupManager::Instance().ReadUserExperimentGroup("exp_7", "A");
  } else {
    static const std::string kGroups[] = {"A", "B"};
    group = experiments::ExperimentGroupManager::Instance().GetUserExperimentGroup("exp_7", kGroups);
    // Listed only after the group has been obtained: if that call throws, the next Fetch tries to
    // obtain one again.
    holds->AbTestHoldStorage().AddTest("exp_7");
  }
  // Reported on every Fetch that finds the storage, whether the group was read or newly obtained.
  services::AnalysisUtil::Instance().SetUserProperty("exp_7", group);
}

}  // namespace data
