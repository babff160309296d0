// The stored format of the player's state: every key with its default. Rows follow the enumerations of
// player_config.h in order; the checks below keep the two in step.
#include "data/player_config_keys.h"

namespace data::keys {

// The position of a row matters as well as its content, because Members keeps its providers by
// Flag and each row therefore stands at the index of its enumerator. The key strings are what
// existing installations have stored: respell one, even an odd one such as
// "key_daily_bonus_is_geted", and the old value is no longer found, so the flag falls back to the
// third column. That column is true for just three rows, whose flags count as set until something
// stores false. "local_test" appears again in the numbers table, so the two fallbacks, false and
// 0, have to agree.
const FlagRow kFlags[] = {
    {Flag::VibrateEnable, "key_vibrate_enable", true},
    {Flag::NeedInitConfig, "key_need_init_config", true},
    {Flag::ScoreGuideCompleted, "key_score_guide_completed", false},
    {Flag::AdRemoved, "key_ad_removed", false},
    {Flag::StarterBundleBought, "key_starter_bundle_bought", false},
    {Flag::DailyBonusIsGot, "key_daily_bonus_is_geted", false},
    {Flag::DailyActivityIsShown, "spring2022_key_has_shown_activity", false},
    {Flag::ChallengeChestObtained, "key_challenge_chest_obtained", false},
    {Flag::LocalStorageFlag, "local_storage", false},
    {Flag::TileStorage_0, "tile_storage_0", false},
    {Flag::TileStorage_1, "tile_storage_1", false},
    {Flag::SpringRewardFlag, "springReward_flag", false},
    {Flag::IsFixedUserFlag, "fixed_flag", false},
    {Flag::MileStoneUnlockFlag, "milestone_unlock_flag", false},
    {Flag::TileStateInheritFlag, "tile_state_inherit_flag", false},
    {Flag::FirstExp22Flag, "first_EnterExp22_flag", false},
    {Flag::HaveCloseFestivalTest, "close_test", false},
    {Flag::ScoreGuideFlag, "score_guide_flag", false},
    {Flag::LandMineFlag, "landmine_flag", false},
    {Flag::RewardResourceFlag, "reward_resource_flag", false},
    {Flag::ReduceItemFlag, "reduce_item_flag", false},
    {Flag::BottomFunctionFlag, "bottom_function_flag", false},
    {Flag::FetchABTestSucceed, "fetch_ab_test_succeed", false},
    {Flag::NewFetchABTestSucceed, "new_fetch_ab_test_succeed", false},
    {Flag::LocalTestFlag, "local_test", false},
    {Flag::MapGuideIsTriggered, "key_map_guide_is_triggered", false},
    {Flag::UnlockChapterPlayed, "key_unlock_chapter_played", false},
    {Flag::HaveSendAllCoinsEvent, "have_send_all_coins_event", false},
    {Flag::TimeGuideIsTriggered, "key_Time_guide_is_triggered", false},
    {Flag::FindToolGuideIsTriggered, "key_FindTool_guide_is_triggered", false},
    {Flag::LevelRockGuideIsTriggered, "key_LevelRock_guide_is_triggered", false},
    {Flag::LevelBombGuideIsTriggered, "key_LevelBomb_guide_is_triggered", false},
    {Flag::LevelCountDownGuideIsTriggered, "key_LevelCountDow_guide_is_triggered", false},
    {Flag::MagecToolGuideIsTriggered, "key_MagicTool_guide_is_triggered", false},
    {Flag::ShuffleToolGuideIsTriggered, "key_ShuffleTool_guide_is_triggered", false},
    {Flag::RockToolGuideIsTriggered, "key_RockTool_guide_is_triggered", false},
    {Flag::HaveCheckedThemeRedPoint, "spring2022_have_checked_theme_red_point", true},
    {Flag::HasGetFinalReward, "spring2022_key_get_final", false},
    {Flag::FinalRewardFlag, "key_spring2022_final_reward_flag", false},
    {Flag::LevelABTest, "key_level_ab_test", false},
    {Flag::GuideABTest, "key_guide_ab_test", false},
    {Flag::GuideABLocal, "key_guide_ab_local", false},
    {Flag::DestroyEffectABTest, "key_destroy_effect_ab_test", false},
    {Flag::RebirthModeABTest, "key_rebirth_mode_ab_test", false},
    {Flag::LevelTemplateModeABTest, "key_level_template_mode_ab_test_2", false},
    {Flag::PrivacyPolicyABTest, "key_privacy_policy_ab_test", false},
    {Flag::VictoryPanelABTest, "key_victory_panel_ab_test", false},
    {Flag::FirstGetStarsFlag, "first_get_stars_flag", false},
    {Flag::HaveSendUnLockEvent, "spring2022_key_have_send_unlock", false},
    {Flag::FirstToLevel27, "spring2022_key_first_to_27", false},
    {Flag::FirstToLevel27Flag, "spring2022_key_first_to_27_flag", false},
    {Flag::HaveAutoChangeBg, "spring2022_have_auto_change_bg", false},
    {Flag::HasGetFinalReward_B, "spring2022_key_get_final_B", false},
    {Flag::FinalRewardFlag_B, "key_spring2022_final_reward_flag_B", false},
    {Flag::IceGuide, "spring2022_key_ice_guide", false},
    {Flag::SnowGuide, "spring2022_key_snow_guide", false},
    {Flag::RebirthGuide, "spring2022_key_rebirth_guide", false},
    {Flag::WoodGuide, "spring2022_key_wood_guide", false},
    {Flag::StoneGuide, "spring2022_key_stone_guide", false},
};
// Compares the number of rows only. An enumerator added without a row stops the build, but two
// rows in exchanged places pass, so a new row goes exactly where its enumerator stands.
static_assert(std::size(kFlags) == size_t(Flag::COUNT));

// ChallengeLevel falls back to 1, the same value ResetChallengeData writes, so a new player and
// one whose challenge was just reset start alike. The key of ActivityLevel is also spelled out as
// kActivityLevel in the header; the two strings must change together or they would name different
// stored values.
const NumberRow kNumbers[] = {
    {Number::CurrentBackground, "key_current_background", 0},
    {Number::ActivityLevel, "spring2022_key_activity_level", 0},
    {Number::ChallengeLevel, "key_challenge_level", 1},
    {Number::ChallengeABTest, "key_challenge_ab_test", 0},
    {Number::NewChallengeABTest, "key_new_challenge_ab_test", 0},
    {Number::LocalTestSymbol, "local_test", 0},
};
// Again a check of the count alone, with the order left to whoever edits the table.
static_assert(std::size(kNumbers) == size_t(Number::COUNT));

// Columns left out take the defaults of the CounterRow constructor: a start value of 0 and a
// locked level of 0. FUN_ROCKET, for example, starts at 1 and is locked below level 10. Names and
// keys do not always look alike: NORMAL_STARS is stored under "normal_Stone_stars" and
// NORMAL_StoneStar under "normal_stars", and pairing them by name would exchange the two stored
// counts. The keys of TILE_32 and TILE_33 are repeated as kTile32 and kTile33.
const CounterRow kCounters[] = {
    {Counter::THEME_9, "christmastheme_0"},
    {Counter::THEME_10, "christmastheme_1"},
    {Counter::TILE_32, "final_0"},
    {Counter::TILE_33, "tile_33"},
    {Counter::Gold, "gold"},
    {Counter::COIN_ADD_ACCUMULATE, "coin_add_accumulate"},
    {Counter::COIN_REDUCE_ACCUMULATE, "coin_reduce_accumulate"},
    {Counter::NORMAL_STARS, "normal_Stone_stars"},
    {Counter::NORMAL_LAST_STARS, "normal_last_stars"},
    {Counter::NORMAL_StoneStar, "normal_stars"},
    {Counter::NormalStarOpenlevel, "Open_stars"},
    {Counter::FUN_CHANGE, "fun_change", 0, 0, "send_gamecloth_click"},
    {Counter::FUN_MAGIC, "fun_magic", 0, 0, "send_removebomb_click"},
    {Counter::FUN_SHUFFLE, "fun_shuffle", 0, 0, "send_switchposition_click"},
    {Counter::FUN_FIND, "fun_find", 0, 0, "send_zoomin_clcik"},
    {Counter::FUN_ROCKET, "fun_rocket", 1, 10, "send_rocket_click"},
    {Counter::FUN_Next, "fun_next", 1, 11, "send_next_click"},
    {Counter::FUN_BOX, "box"},
    {Counter::FUN_ACTIVITYBOX, "spring2022_box"},
    {Counter::FUN_ACTIVITYBOXCOPY, "spring2022_boxcopy"},
    {Counter::ALL_ACTIVITYBOX, "spring2022_all_box"},
    {Counter::ACTIVITYBOX_OPENTIMES, "spring2022_Box_opentimes"},
    {Counter::ACTIVITYREWARD_STAGE, "spring2022_RewardStage"},
    {Fragment(0), "spring2022_frag_0"},   {Fragment(1), "spring2022_frag_1"},   {Fragment(2), "spring2022_frag_2"},
    {Fragment(3), "spring2022_frag_3"},   {Fragment(4), "spring2022_frag_4"},   {Fragment(5), "spring2022_frag_5"},
    {Fragment(6), "spring2022_frag_6"},   {Fragment(7), "spring2022_frag_7"},   {Fragment(8), "spring2022_frag_8"},
    {Fragment(9), "spring2022_frag_9"},   {Fragment(10), "spring2022_frag_10"}, {Fragment(11), "spring2022_frag_11"},
    {Fragment(12), "spring2022_frag_12"}, {Fragment(13), "spring2022_frag_13"}, {Fragment(14), "spring2022_frag_14"},
    {Fragment(15), "spring2022_frag_15"}, {Fragment(16), "spring2022_frag_16"}, {Fragment(17), "spring2022_frag_17"},
    {Fragment(18), "spring2022_frag_18"}, {Fragment(19), "spring2022_frag_19"}, {Fragment(20), "spring2022_frag_20"},
    {Fragment(21), "spring2022_frag_21"}, {Fragment(22), "spring2022_frag_22"}, {Fragment(23), "spring2022_frag_23"},
    {Fragment(24), "spring2022_frag_24"}, {Fragment(25), "spring2022_frag_25"}, {Fragment(26), "spring2022_frag_26"},
    {Fragment(27), "spring2022_frag_27"},
    {Counter::FINAL_1, "spring2022_final_1"},
};
// FRAG_0 has the value 23 and FINAL_1 is set to FRAG_0 + 28 = 51, which makes COUNT 52: 23 rows
// before the fragments, 28 fragments and one after them. Another fragment needs a row here, a
// larger kFragmentCount and a larger offset for FINAL_1.
static_assert(std::size(kCounters) == size_t(Counter::COUNT));

// The third column is what the daily reset writes, whatever was left; the fourth is what GetAdMax
// reports, and AdTimesAdd does not check it. FreeDraw runs the other way from the rest: it is
// refilled with 0 and goes up through AdTimesAdd, while AdTimesDecrease ignores it. A negative
// entry is resolved at each use, so a change of experiment group shows in the maximum at once but
// in the count only at the next reset. AdRow searches by type, and a type without a row has 0
// times and a maximum of 6.
const AdTimesRow kAdTimes[] = {
    {RewardType::Change, "key_fun_change_ad_times", 6, 6},
    {RewardType::Magic, "key_fun_magic_ad_times", 6, 6},
    {RewardType::Shuffle, "key_fun_shuffle_ad_times", 6, 6},
    {RewardType::Find, "key_fun_find_ad_times", 6, 6},
    {RewardType::Rocket, "key_fun_rocket_ad_times", 6, 6},
    {RewardType::Next, "key_fun_next_ad_times", 2, 2},
    {RewardType::FreeDraw, "key_happy_draw_ad_times", 0, 6},
    {RewardType::FreeGold, "key_free_gold_ad_times", -1, -1},  // 6 in experiment 5's group A, else 5
    {RewardType::ShopFreeGold, "key_shop_free_gold_ad_times", 11, 10},
};

// The span views an array of static storage duration, so it stays valid for the whole run and
// callers may keep it.
std::span<const FlagRow> Flags() { return kFlags; }
std::span<const NumberRow> Numbers() { return kNumbers; }
std::span<const CounterRow> Counters() { return kCounters; }
// The index into this span is also the index into Members::adTimes; AdRow and RunDailyReset rely
// on both having the same order.
std::span<const AdTimesRow> AdTimes() { return kAdTimes; }

}  // namespace data::keys
