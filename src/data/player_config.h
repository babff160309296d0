// PlayerConfig: the player's small persistent state, each value read from and written to the settings store under
// its own key at every access (nothing cached), the named counters of coins, tools, stars and event items, a few
// values held only for the run, the guide record and the day counting. The key table in player_config_keys.cpp is
// the stored format that every game folder shares.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/day_counting.h"
#include "data/guide_config.h"
#include "data/language.h"
#include "data/storage.h"
#include "engine/core/event.h"

namespace shop {
class Consumables;
}

namespace data {

// Stored bools (1 or 0 under their key). Those with more than a plain read and write have their own operation.
enum class Flag {
  // settings, consent and opening
  VibrateEnable,        // "key_vibrate_enable", default true
  NeedInitConfig,       // "key_need_init_config", default true
  ScoreGuideCompleted,  // "key_score_guide_completed"
  // purchases
  AdRemoved,            // "key_ad_removed"; set through PlayerConfig::SetAdRemoved
  StarterBundleBought,  // "key_starter_bundle_bought"
  // day counting
  DailyBonusIsGot,         // "key_daily_bonus_is_geted"
  DailyActivityIsShown,    // "spring2022_key_has_shown_activity"
  ChallengeChestObtained,  // "key_challenge_chest_obtained"
  // one-shot flags
  LocalStorageFlag,       // "local_storage"
  TileStorage_0,          // "tile_storage_0"
  TileStorage_1,          // "tile_storage_1"
  SpringRewardFlag,       // "springReward_flag"
  IsFixedUserFlag,        // "fixed_flag"
  MileStoneUnlockFlag,    // "milestone_unlock_flag"
  TileStateInheritFlag,   // "tile_state_inherit_flag"
  FirstExp22Flag,         // "first_EnterExp22_flag"
  HaveCloseFestivalTest,  // "close_test"
  ScoreGuideFlag,         // "score_guide_flag"
  LandMineFlag,           // "landmine_flag"
  RewardResourceFlag,     // "reward_resource_flag"
  ReduceItemFlag,         // "reduce_item_flag"
  BottomFunctionFlag,     // "bottom_function_flag"
  // stored experiment values
  FetchABTestSucceed,     // "fetch_ab_test_succeed"
  NewFetchABTestSucceed,  // "new_fetch_ab_test_succeed"
  LocalTestFlag,          // "local_test" (the bool view of LocalTestSymbol's key)
  // guides and home-screen flags
  MapGuideIsTriggered,             // "key_map_guide_is_triggered"
  UnlockChapterPlayed,             // "key_unlock_chapter_played"
  HaveSendAllCoinsEvent,           // "have_send_all_coins_event"
  TimeGuideIsTriggered,            // "key_Time_guide_is_triggered"
  FindToolGuideIsTriggered,        // "key_FindTool_guide_is_triggered"
  LevelRockGuideIsTriggered,       // "key_LevelRock_guide_is_triggered"
  LevelBombGuideIsTriggered,       // "key_LevelBomb_guide_is_triggered"
  LevelCountDownGuideIsTriggered,  // "key_LevelCountDow_guide_is_triggered"
  MagecToolGuideIsTriggered,       // "key_MagicTool_guide_is_triggered"
  ShuffleToolGuideIsTriggered,     // "key_ShuffleTool_guide_is_triggered"
  RockToolGuideIsTriggered,        // "key_RockTool_guide_is_triggered"
  // the spring event
  HaveCheckedThemeRedPoint,  // "spring2022_have_checked_theme_red_point", default true
  HasGetFinalReward,         // "spring2022_key_get_final"; read through PlayerConfig::HasGetFinalReward
  FinalRewardFlag,           // "key_spring2022_final_reward_flag"
  // declared, read by nothing
  LevelABTest,              // "key_level_ab_test"
  GuideABTest,              // "key_guide_ab_test"
  GuideABLocal,             // "key_guide_ab_local"
  DestroyEffectABTest,      // "key_destroy_effect_ab_test"
  RebirthModeABTest,        // "key_rebirth_mode_ab_test"
  LevelTemplateModeABTest,  // "key_level_template_mode_ab_test_2"
  PrivacyPolicyABTest,      // "key_privacy_policy_ab_test"
  VictoryPanelABTest,       // "key_victory_panel_ab_test"
  FirstGetStarsFlag,        // "first_get_stars_flag"
  HaveSendUnLockEvent,      // "spring2022_key_have_send_unlock"
  FirstToLevel27,           // "spring2022_key_first_to_27"
  FirstToLevel27Flag,       // "spring2022_key_first_to_27_flag"
  HaveAutoChangeBg,         // "spring2022_have_auto_change_bg"
  HasGetFinalReward_B,  // "spring2022_key_get_final_B"; written only (its read is PlayerConfig::HasGetFinalReward_B)
  FinalRewardFlag_B,    // "key_spring2022_final_reward_flag_B"
  IceGuide,             // "spring2022_key_ice_guide"
  SnowGuide,            // "spring2022_key_snow_guide"
  RebirthGuide,         // "spring2022_key_rebirth_guide"
  WoodGuide,            // "spring2022_key_wood_guide"
  StoneGuide,           // "spring2022_key_stone_guide"
  COUNT
};

// Stored ints read and written unchanged.
enum class Number {
  CurrentBackground,   // "key_current_background"; the game-wide state's CurrentBackground is the way to change it
  ActivityLevel,       // "spring2022_key_activity_level"
  ChallengeLevel,      // "key_challenge_level", default 1
  ChallengeABTest,     // "key_challenge_ab_test"
  NewChallengeABTest,  // "key_new_challenge_ab_test"
  LocalTestSymbol,     // "local_test"
  COUNT
};

// The counters (shop::Consumables), created together at the first use of PlayerConfig.
enum class Counter {
  THEME_9,                 // "christmastheme_0": background 9 bought
  THEME_10,                // "christmastheme_1": background 10 bought
  TILE_32,                 // "final_0": picture set 32
  TILE_33,                 // "tile_33": picture set 33
  Gold,                    // "gold"
  COIN_ADD_ACCUMULATE,     // "coin_add_accumulate"
  COIN_REDUCE_ACCUMULATE,  // "coin_reduce_accumulate"
  NORMAL_STARS,            // "normal_Stone_stars"
  NORMAL_LAST_STARS,       // "normal_last_stars"
  NORMAL_StoneStar,        // "normal_stars"
  NormalStarOpenlevel,     // "Open_stars"
  FUN_CHANGE,              // "fun_change"
  FUN_MAGIC,               // "fun_magic"
  FUN_SHUFFLE,             // "fun_shuffle"
  FUN_FIND,                // "fun_find"
  FUN_ROCKET,              // "fun_rocket", default 1, locked below level 10
  FUN_Next,                // "fun_next", default 1, locked below level 11
  FUN_BOX,                 // "box"
  FUN_ACTIVITYBOX,         // "spring2022_box"
  FUN_ACTIVITYBOXCOPY,     // "spring2022_boxcopy"
  ALL_ACTIVITYBOX,         // "spring2022_all_box"
  ACTIVITYBOX_OPENTIMES,   // "spring2022_Box_opentimes"
  ACTIVITYREWARD_STAGE,    // "spring2022_RewardStage"
  FRAG_0,                  // "spring2022_frag_0" ... FRAG_0 + 27 is "spring2022_frag_27"
  FINAL_1 = FRAG_0 + 28,   // "spring2022_final_1"
  COUNT
};
inline constexpr int kFragmentCount = 28;
constexpr Counter Fragment(int index) { return Counter(int(Counter::FRAG_0) + index); }

// Experiment groups held for the run only, filled by the remote-configuration reader.
enum class Symbol {
  AdABTestSymbol,                // "game_interstitial_cs_test"
  AdABTestSymbol_V2,             // "game_interstitial_CStest_V2"
  AdRewardABTestSymbol,          // "game_reward_cs_test"
  AdRewardABTestSymbol_V2,       // "game_reward_CStest_V2"
  AdPauseABTestSymbol,           // "exp_interad"
  Mintegral_inter_test_Symbol,   // "game_inter_mintegral_test_20220426"
  Mintegral_reward_test_Symbol,  // "game_reward_mintegral_test_20220426"
  Bidding_inter_test_Symbol,     // "game_inter_test_20220509"
  Bidding_reward_test_Symbol,    // "game_reward_test_20220509"
  LevelDifficultyTestSymbol,     // "exp_difficulty"
  SpringActivitySymbol,          // -1 when "close_test" is set
  COUNT
};

// What lives only for the run (it starts anew at every launch).
struct PlayerRunState {
  engine::Observable<int32_t> symbols[int(Symbol::COUNT)];
  engine::Observable<bool> AdABTest{false};
  engine::Observable<std::string> PausePageGroupSymbol{"A"};
  std::optional<std::string> FechStarLevelJson;  // the level star-rating table as JSON text
  bool IsEmailing = false;
  int32_t LevelCopy = 0;  // the level being played, for the tools' lock test
  bool CanNotShowReEnterPurchase = false;
  bool IsNewPlayer = false;
};

class PlayerConfig {
 public:
  // ---- table rows ----------------------------------------------------------------------------------------------
  static std::string_view KeyOf(Flag flag);
  static std::string_view KeyOf(Number number);
  static std::string_view KeyOf(Counter counter);
  static bool Get(Flag flag);
  static void Set(Flag flag, bool value);
  static int32_t Get(Number number);
  static void Set(Number number, int32_t value);
  static shop::Consumables& Count(Counter counter);
  // FRAG_0 to FRAG_27 in order.
  static std::span<shop::Consumables* const> FRAG_LIST();
  static engine::Observable<int32_t>& Get(Symbol symbol);
  // The remote-configuration key whose group the symbol holds; empty for SpringActivitySymbol.
  static std::string_view RemoteKeyOf(Symbol symbol);
  static PlayerRunState& Run();

  // ---- purchases -----------------------------------------------------------------------------------------------
  // Sends the user property "removeAds" when the value changes, then stores it.
  static void SetAdRemoved(bool removed);
  static bool AdRemoved() { return Get(Flag::AdRemoved); }
  // Seconds since 1970-01-01 as a 32-bit float ("key_starter_bundle_bought_time").
  static float StarterBundleBoughtTime();
  static void SetStarterBundleBoughtTime(float seconds);

  // ---- level progress ------------------------------------------------------------------------------------------
  static int32_t GetLevel();  // "key_level"
  static void AddLevel();     // one up; user property "game_max_level"
  static int32_t GetActivityLevel();
  static void AddActivityLevel();
  static void AddTotalReviveCount();
  static int32_t GetTotalReviveCount();
  static void SetLevelTimeFailed(bool failed);
  static bool GetLevelTimeFailed();
  static void SetStandardTimeLimit(int32_t seconds);
  static int32_t GetStandardTimeLimit();
  static void SetTimeLimitInited(int32_t inited);
  static int32_t GetTimeLimitInited();

  // ---- backgrounds, picture sets, event stages -----------------------------------------------------------------
  // 9 and 10: their counters; above 16: the theme hold; others: "key_have_background_<i>".
  static bool HaveBackground(int32_t index);
  static void AddBackground(int32_t index);
  // 32 and 33: "final_0" and "tile_33" above 0; others: the tile hold.
  static bool HaveTile(int32_t index);
  static void AddTile(int32_t index);
  static bool IsTilesUnLocked(int32_t tileId);  // status 1
  static bool TilesIsLocked(int32_t index);     // status -1
  static bool IsTileDefault(int32_t tileId);    // status 0
  static void UnLockTiles(int32_t index);       // status 1 and AllowTilesCount + 1
  static void LockTiles(int32_t index);         // status -1 and AllowTilesCount - 1
  static void AddTiles(int32_t index);          // status 1 only
  static bool HaveRewardStage(int32_t index);
  static void AddRewardStage(int32_t index);
  // The final event reward: every fragment held; stores the answer under "spring2022_key_get_final".
  static bool HasGetFinalReward();
  static bool HasGetFinalReward_B();  // "spring2022_all_box" at least 1400
  static void MileStoneUnlockCheck(int32_t userStars);

  // ---- settings, consent, opening ------------------------------------------------------------------------------
  static Language UserLanguage();  // stored choice, else the desktop's language, else English
  static void SetUserLanguage(Language language);
  static bool IsOpenMusic();
  static bool IsOpenSound();
  static void SetMusic(bool open);
  static void SetSound(bool open);
  static bool ChangeMuisc();
  static bool ChangeSound();
  static void AgreePrivacy();
  static bool IsAgreePrivacy();
  static bool IsFirstOpen();
  static void SetFirstOpened();  // also stores today as the first-open day and the last challenge reset
  static Date FirstOpenDay();    // "key_first_open_day" as read (today while absent or unreadable)

  static void SetZenMode(bool open);
  static bool IsZenMode();
  static void SetShouldZenMode(bool open);
  static bool IsShouldZenMode();
  static void UserSetZenMode();
  static bool IsUserSetZenMode();
  static void SetZenModeSetting();
  static bool IsZenModeSettingOpened();
  static void SetDailyPuzzleOpen();
  static bool IsDailyPuzzleOpen();
  static void SetHandbookNew(bool isNew);
  static bool IsHandbookNew();
  static void UpdateDailyTime();                     // today under "key_daily_puzzle_last"
  static std::optional<Date> DailyPuzzleLastTime();  // nothing when the stored text does not parse
  static int32_t GetDailyInterval();                 // whole days since then, at least 0; 0 when unreadable

  // ---- the guide record ----------------------------------------------------------------------------------------
  static Storage<data::GuideConfig>& GuideConfigStorage();
  static data::GuideConfig& GuideConfig();

  // ---- day counting --------------------------------------------------------------------------------------------
  // Runs the daily reset when the last one was before today; true when it ran.
  static bool TryResetDays();
  // Today is before the day of the last daily reset: the clock was set back, and no day-bound offer is new.
  static bool IsClockSetBack();
  static int32_t GetGameDays();  // whole days since the first opening, at least 0
  static void GoNextDay();       // the next TryResetDays resets
  static int32_t GetAdTimes(RewardType type);
  static bool HasAdTimes(RewardType type);
  static void AdTimesDecrease(RewardType type);
  static void AdTimesAdd(RewardType type);
  static int32_t GetAdMax(RewardType type);
  static int32_t CurrentDays();  // "key_current_days", -1 before the first reset
  static bool DailyBonusIsGot() { return Get(Flag::DailyBonusIsGot); }
  static void SetDailyBonusIsGot(bool got) { Set(Flag::DailyBonusIsGot, got); }
  static bool DailyActivityIsShown() { return Get(Flag::DailyActivityIsShown); }
  static void SetDailyActivityIsShown(bool shown) { Set(Flag::DailyActivityIsShown, shown); }

  // Builds the class's members if the run has not yet: the counters (which store their keys) and the guide storage.
  static void EnsureCreated();

  // Key families: "<prefix>_<index>".
  static constexpr std::string_view KEY_HaveBackground = "key_have_background";
  static constexpr std::string_view KEY_TilesStatus = "key_tiles_status";
  static constexpr std::string_view KEY_RewardStage = "spring2022_key_reward_stage";
  static std::string IndexedKey(std::string_view prefix, int32_t index);

 private:
  static void ResetChallengeData();
  static void RunDailyReset();
};

}  // namespace data
