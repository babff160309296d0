// Start-up and shut-down bookkeeping of the player's data: LocalStorageUtil holds the ownership and experiment holds,
// runs the one-shot migrations and is the single save-everything step; VersionLogic and UserUpgradeManager compare
// the stored version with the running one and adjust players who come from older versions.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/holds.h"
#include "data/pending_experiments.h"
#include "data/storage.h"

namespace data {

class LocalStorageUtil {
 public:
  // Created by the application-lifetime connector; the holds load on first use.
  LocalStorageUtil();
  // The instance that the connector made, or nullptr while none exists.
  static LocalStorageUtil* Current();
  ~LocalStorageUtil();
  LocalStorageUtil(const LocalStorageUtil&) = delete;
  LocalStorageUtil& operator=(const LocalStorageUtil&) = delete;

  Storage<data::ThemeStorage> ThemeHold{"ThemeHold"};
  Storage<data::TileStorage> TileHold{"TileHold"};
  Storage<experiments::ABTestStorage> ABTestHold{"ABTestHold"};

  data::ThemeStorage& ThemeHoldStorage() { return ThemeHold.Data(); }
  data::TileStorage& TileHoldStorage() { return TileHold.Data(); }
  experiments::ABTestStorage& AbTestHoldStorage() { return ABTestHold.Data(); }
  std::map<int32_t, ThemeInfo>& ThemeInfos() { return ThemeHold.Data().themeDic.Dictionary(); }
  std::map<int32_t, TileInfo>& TileInfos() { return TileHold.Data().tileDic.Dictionary(); }
  std::map<std::string, experiments::ABTestInfo>& AbTestInfos() { return ABTestHold.Data().testDic.Dictionary(); }

  // The one-shot migrations, each guarded by its stored flag.
  void Init();
  // The save-everything step: the three holds, then the records of other folders through their managers (picture-set
  // unlocks, player ability, milestones, in-app events, daily-puzzle dates, world trip, time tuning, tool use). A
  // record that fails to save is logged and the others are still saved; true when every save succeeded.
  bool Save();
  void Destory() {}

  // Copies background and picture-set ownership from the settings store into fresh holds.
  void StoredSettingsToLocal();
  // Awards the lost final event reward to a player holding 27 of the 28 fragments.
  void GiveLostSpringFinal();
  // Saves the picture-set unlock data once (what the amounts were meant to record is not known).
  void RecordTileAmount();
  // Drops the unlock record of set -1 and makes every used mark equal its unlock mark.
  void FixRecordTileAmount();
};

struct VersionLogic {
  // The running version's number: parts at "." weighted by powers of ten (1.7.6 -> 176, 1.10.2 -> 202); a part
  // that is no number counts 0.
  static int32_t GetVersion();
  static int32_t GetVersion(std::string_view versionText);
  static std::string_view VersionText();  // "2.0.0"
  static void SetInstallVersion();
  static int32_t GetInstallVersion();
  static bool IsAfterVersionIncluded(int32_t version) { return GetVersion() >= version; }
  static bool IsAfterVersionUnIncluded(int32_t version) { return GetVersion() > version; }
  static bool IsBeforeVersionIncluded(int32_t version) { return GetVersion() <= version; }
  static bool IsBeforeVersionUnIncluded(int32_t version) { return GetVersion() < version; }
};

struct UpgradeConstants {
  static constexpr int32_t NormalValue = 1;
  static constexpr int32_t ErrorValue = -9;
};

class UserUpgradeManager {
 public:
  static UserUpgradeManager& Instance();
  // At every start: stores the running version and, for a player coming from 1.7.6 or older, marks the tool guides
  // that the highest level implies. A stored version that is no number counts as newer.
  void CheckGameVersion();
  // Runs the version check against `runningVersion` (the application's version text in the game).
  void CheckGameVersion(std::string_view runningVersion);
  void MigrateTileDataToLockVersion();
};

class PausePageTestUtil {
 public:
  static PausePageTestUtil& Instance();
  static constexpr std::string_view ExpPauseGroupA = "A";
  static constexpr std::string_view ExpPauseGroupDefault = "A";
  static constexpr std::string_view ExpPauseGroupB = "B";
  static constexpr std::string_view ExpPauseGroupC = "C";
  static constexpr std::string_view InterstitialPauseWrapper = "game_pause";
  static constexpr std::string_view InterstitialRestartWrapper = "pause_restart";
  static constexpr std::string_view InterstitialBackHomeWrapper = "back_home";
  static constexpr std::string_view InterstitialAddTimeWrapper = "add_time";
  bool IsGroupA() const;
  bool IsGroupB() const;
  bool IsGroupC() const;
};

// The local assignment of experiment 7.
class LocalConfigUtil {
 public:
  void Fetch();
};

}  // namespace data
