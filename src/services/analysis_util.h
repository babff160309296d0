// AnalysisUtil: the game's event catalogue, one sender for each analytics event, each building its fixed list of
// parameters and sending it through the analytics module (services::analysis) as a non-sensitive event. Every game
// folder reports through it; it also sets user properties and leaves crash-report breadcrumbs.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/guide_config.h"
#include "services/analysis/analysis.h"

namespace services {

using analysis::EventParameter;

// Where a picture set was unlocked or switched off; sent by member name.
enum class UnlockTileFrom : int32_t { level = 0, coin = 1, milestone = 2, ad = 3 };
enum class TurnOffTileFrom : int32_t { theme_page = 0, unlock_tile = 1 };

class AnalysisUtil {
 public:
  static AnalysisUtil& Instance();
  // Resolves the analytics module once; without one every send is dropped with a warning.
  AnalysisUtil();

  // --- the means ---------------------------------------------------------------------------------------------------
  void SendEvent(std::string_view eventName, std::span<const EventParameter> parameters = {});
  void SendEvent(std::string_view eventName, bool isSensitivity, std::span<const EventParameter> parameters);
  void SetUserProperty(std::string_view key, std::string_view value);
  // A breadcrumb line for the crash reporter; on its failure "Crashlytics " + the line goes to the error log.
  void SendCrashlytics(std::string_view log);
  EventParameter GetLevel();                                  // ("rid", the current level)
  EventParameter GetNpairsleft();                             // ("npairsleft", the tiles still in play)
  EventParameter GetNetStatus();                              // ("net_status", the network reachability)
  std::pair<std::string, std::string> GetGameModel();         // ("model", the challenge mode of the day)
  std::pair<std::string, std::string> GetCurrentGameModel();  // ("model", the current challenge mode)
  std::vector<EventParameter> GetParameters(std::span<const std::string> keys, std::span<const std::string> values);

  // --- level start and result ----------------------------------------------------------------------------------------
  void send_game_play(std::string_view scene, int32_t level, std::string_view gameMode, std::string_view move_type,
                      int32_t pairs, int32_t time_limit, int32_t templateId);
  void send_game_over_pv(int32_t level, int32_t pairsLeft, std::string_view info, int32_t allToolUse,
                         std::string_view gameMode, std::string_view move_type, int32_t matchLeft, int32_t idleMax,
                         int32_t clothUse, int32_t magicUse, int32_t shuffleUse, int32_t findUse, int32_t templateId,
                         int32_t pairs);
  void send_game_win_pv(int32_t level, int64_t duration, int32_t timeLeft, std::string_view gameMode, int32_t toolsHave,
                        int32_t allToolUse, int32_t comboMax, int32_t idleMax, int32_t levelScore, int32_t stars,
                        int32_t retryTimes, int32_t clothUse, int32_t magicUse, int32_t shuffleUse, int32_t findUse,
                        int32_t totalCombo, int32_t templateId, int32_t pairs);
  void send_game_start_pv(int32_t level, std::string_view from, std::string_view gameMode);
  void send_game_win_next(int32_t level);
  void send_game_over_restart(int32_t level);
  void send_game_progress25(int32_t level, int32_t ComboMax);
  void send_game_progress50(int32_t level, int32_t ComboMax);
  void send_game_progress75(int32_t level, int32_t ComboMax);
  void send_game_treasurebox_pv(int32_t level);
  void send_game_treasurebox_receive(int32_t level);
  void Send_game_win_reward_btn_click(int32_t times);

  // --- matching and hints (the board) --------------------------------------------------------------------------------
  void send_game_match_success(std::string_view position, int32_t turn, std::string_view duration,
                               std::string_view interval, int32_t level);
  void send_game_match_miss(std::string_view position, int32_t turn, std::string_view duration,
                            std::string_view interval, int32_t level);
  void send_game_match_repeat(int32_t count, std::string_view duration, int32_t level);
  void send_game_mismatch(int32_t level);
  void send_game_autohint(int32_t level);
  void send_game_autohint_match(int32_t level);
  // Nothing for NoSame or above level 10; "type" "block" for NoPath, else "turn".
  void SendWrongMove(data::GuideConfig::ErrorGuideType errorGuideType, int32_t level);

  // --- failure and revive --------------------------------------------------------------------------------------------
  void send_game_timesUp_pv(int32_t level);
  void send_game_bombExp_pv(int32_t level);
  void send_game_failed_pv(int32_t level);
  void send_game_skip(int32_t level, std::string_view type);
  void send_game_resurrection(int32_t level, std::string_view from, std::string_view type);
  void send_game_add_time(int32_t level);

  // --- the pause menu ("status": "off" when `open` is true, "on" when false)
  // ------------------------------------------
  void send_game_stopmenu(int32_t level);
  void send_game_stopmenu_btncontinue(int32_t level);
  void send_game_stopmenu_btnrestart(int32_t level);
  void send_game_stopmenu_btnhome(int32_t level);
  void send_game_stopmenu_btnclose(int32_t level);
  void send_game_stopmenu_btnhow(int32_t level);
  void send_game_stopmenu_btntime(int32_t level);
  void send_game_stopmenu_btnmusic(int32_t level, bool open);
  void send_game_stopmenu_btnsound(int32_t level, bool open);
  void send_game_stopmenu_btnvibrate(int32_t level, bool open);

  // --- boosters ------------------------------------------------------------------------------------------------------
  void send_zoomin_clcik();
  void send_switchposition_click();
  void send_removebomb_click();
  void send_gamecloth_click();
  void send_rocket_click();
  void send_next_click();
  void Send_tools_click_for_free(std::string_view from, int32_t match_left);
  void SendToolsUse(std::string_view type, int32_t current, int32_t rid, int32_t tilesLeft, int32_t tiles);

  // --- guides and the tutorial ---------------------------------------------------------------------------------------
  void send_guide_tutorial_start();
  void Send_tutorial_begin();
  void send_guide_tutorial_step(int32_t step);
  void send_guide_tutorial_skip(int32_t step);
  void Send_tutorial_complete();
  void send_guide_gametimer();
  void send_guide_zoomin();
  void send_guide_switchposition();
  void send_guide_removebomb();

  // --- the time-limit removal ----------------------------------------------------------------------------------------
  void SendUnlimitedDialogPv(std::string_view from, int32_t time_progress, int32_t rid, int32_t beyond_skill);
  void SendUnlimitedDialogClose(std::string_view from, int32_t rid);
  void SendUnlimitedClick(std::string_view from, int32_t time_progress, int32_t rid, int32_t beyond_skill);
  void SendGetUnlimited(std::string_view from, int32_t rid);
  void SendUnlimitedButtonPv(int32_t time_progress, int32_t rid);
  void SendFailUnlimitedClick(std::string_view type, int32_t rid);

  // --- application, focus and loading --------------------------------------------------------------------------------
  void send_app_open();
  void send_app_privacy();
  void send_app_focus();
  void send_app_unfocus();
  void send_home_resume();
  void Send_loading_pv();
  void Send_loading_end();
  void Send_Remote_Fetch(float time);

  // --- home screen, settings and quit --------------------------------------------------------------------------------
  void send_home_pv(int32_t level);
  void send_home_btnplay(int32_t level);
  void send_home_btnsettings(int32_t level);
  void Send_home_chapter_click();
  void send_settings_btnmusic(int32_t level, bool open);
  void send_settings_btnsound(int32_t level, bool open);
  void send_settings_btnvibrate(int32_t level, bool open);
  void send_settings_btncontactus(int32_t level);
  void send_settings_btnguide(int32_t level);
  void send_quit_btnoption(std::string_view value);
  void send_quit_btnclose();

  // --- chapter map and world trip ------------------------------------------------------------------------------------
  void Send_level_page_pv(int32_t chapter_id);
  void Send_levelchoice_from_level_page(int32_t level_id);
  void Send_worldtrip_Relocate(int32_t levelmax);
  void Send_worldtrip_pv(int32_t levelmax);
  void Send_level_select_pv(int32_t level, int32_t stars);
  void Send_level_select_play(int32_t level, int32_t stars);
  void Send_worldtrip_landmark_complete(int32_t level);
  void Send_worldtrip_city_complete(int32_t level);
  void Send_worldTrip_game_play(std::string_view from, int32_t level);

  // --- themes and picture sets ---------------------------------------------------------------------------------------
  void Send_theme_pv(std::string_view from, int32_t tab);
  void Send_bg_apply(int32_t bg_id);
  void Send_tiles_click(std::string_view status, int32_t tiles_style);
  void SendTileUnlock(std::string_view id, std::string_view rid, UnlockTileFrom from);
  void SendTileTurnOff(std::string_view id, std::string_view rid, TurnOffTileFrom from);
  // The event named type + "_unlock_pv" / "_unlock_success".
  void Send_things_unlock_pv(std::string_view type, int32_t id);
  void Send_things_unlock_success(std::string_view type, int32_t id);
  void Send_theme_unlock_click(int32_t id);
  void Send_tile_unlock_click(int32_t id);

  // --- milestones
  // ------------------------------------------------------------------------------------------------------
  void Send_milestone_pv(std::string_view state, int32_t user_star, int32_t rid);
  void Send_milestone_claim(int32_t user_star, int32_t stage, int32_t rid, std::string_view type);
  void Send_milestone_unlock(int32_t user_star, int32_t stage, int32_t rid);
  void Send_milestone_up();
  void Send_milestone_down();
  void Send_milestone_back();

  // --- coins and tools -----------------------------------------------------------------------------------------------
  void SendCoinGet(int32_t amount, std::string_view from, int32_t current);
  void SendCoinCost(int32_t amount, std::string_view to, int32_t current);
  void Send_all_coins(int32_t amount);
  void SendToolsGet(std::string_view type, int32_t amount, int32_t current, std::string_view from);
  void SendBuyProp(std::string_view type, std::string_view amount, std::string_view from);

  // --- shop and offers (the first three also store `from` as the purchase scene)
  // --------------------------------------
  void Send_shop_pv(std::string_view from, int32_t tab);
  void Send_bonus_pv(std::string_view from);
  void Send_store_item_click(std::string_view productId);
  void Send_removeads_pv(std::string_view from);
  void Send_starterbundle_pv(std::string_view from);
  void Send_shop_gold_item_click(std::string_view itemType);
  void Send_freecion_pv(std::string_view from);

  // --- rating and easy mode ------------------------------------------------------------------------------------------
  void Send_rate_popup_pv();
  void Send_rate_popup_click(int32_t star);
  void Send_rate_submit_click();
  void Send_next_rate_click();
  void Send_ZenMode_pv();
  void Send_ZenMode_Switch(bool status);

  // --- daily puzzle (dates sent as yyyymmdd) -------------------------------------------------------------------------
  void SendDcUnlock();
  void SendDcMainPv(std::chrono::year_month_day today, bool isCompleted, int32_t plantID, int32_t monthWins,
                    int32_t totalMonths, int32_t totalWins);
  void SendDcHelpPv(int32_t totalWins);
  void SendDcBookPv(int32_t monthWins, int32_t totalMonths, int32_t totalWins);
  void SendDcGameStart(std::chrono::year_month_day today, int32_t completedDays);
  void SendDcGameWin(std::chrono::year_month_day today, int32_t completedDays);
  void SendPlantUnlock(std::chrono::year_month_day today, int32_t plantID, int32_t stage);
  void SendDcBookItemClick(int32_t plantID);

  // --- daily bonus (day 1 to 7) --------------------------------------------------------------------------------------
  void Send_daily_pv(int32_t day);
  void Send_daily_claim(int32_t day);
  void Send_daily_claimDouble(int32_t day);

  // --- timed in-app events -------------------------------------------------------------------------------------------
  void Send_event_button_click();
  void Send_event_send_game_start_pv(int32_t level, std::string_view from);
  void Send_event_popup_pv(std::string_view type);
  void Send_event_popup_click(std::string_view eventName);
  void Send_event_bonus_claim(std::string_view eventName, int32_t index);
  void Send_event_bonus_active(int32_t time);
  void Send_event_finalchest_active();
  void Send_event_finalchest_claim();
  void Send_event_icon_click();

  // --- senders that nothing calls yet: the game's own ad events, challenge mode, generic level events, buttons ---
  void send_banner_request();
  void send_banner_loaded(std::string_view from);
  void send_banner_impression(bool has_ad);
  void send_banner_click();
  void send_interstitial_ad_request(std::string_view request_scene);
  void send_interstitial_ad_impression(bool ad_show, std::string_view no_show_reason,
                                       std::string_view impression_scene);
  void send_interstitial_ad_click(std::string_view click_scene);
  void send_reward_ad_request(std::string_view request_scene);
  // "wait_time" only when it is not 0.
  void send_reward_ad_impression(bool ad_show, std::string_view impression_scene, std::string_view from,
                                 int32_t wait_time);
  void send_reward_ad_over(bool complete_or_not, int32_t ad_time);
  void send_reward_ad_click();
  void Send_challenge_click();
  void Send_challenge_lv_select_pv();
  void Send_challenge_lv_item_click(int32_t rid);
  void Send_challenge_treasurebox_pv();
  void Send_challenge_treasurebox_get();
  void Send_challenge_treasurebox_getx2();
  void Send_level_start(bool isNew);
  void Send_level_end();
  void Send_level_up();
  void send_settings_btnquit(int32_t level);
  void send_settings_optlanguage();
  void send_quit_pv();
  void Send_event_unlock(std::string_view type);
  void Send_event_game_win_pv(int32_t level);
  void Send_event_popup_info();
  void Send_game_guide_pv(std::string_view type);
  void send_exp_group_staturs_old(std::span<const std::string> keys, std::span<const std::string> values);

  // Set by send_game_play; sent by the win and failure events as "new_tile" and "time_limit".
  int32_t newtileSymbol = 0;
  int32_t timeLimit = 0;

 private:
  void Send(std::string_view eventName, std::initializer_list<EventParameter> parameters);
  // "rid", "nleft" (the count of `tool`), "npairsleft".
  void SendToolClick(std::string_view eventName, int32_t tool);
  // "rid" (the highest level) and "model" (`current`: today's or the current challenge mode).
  void SendChallenge(std::string_view eventName, bool current);
  // "status" is "off" when `open` is true.
  void SendSwitch(std::string_view eventName, int32_t level, bool open);

  analysis::IAnalysis* Analysis = nullptr;
};

}  // namespace services
