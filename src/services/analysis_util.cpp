// The event catalogue's means (the analytics handle, the gathered values, breadcrumbs and user properties) and every
// sender. The names, keys, their order and their misspellings are the event format that the analytics side reads:
// they stay exactly as they are.
#include "services/analysis_util.h"

#include <fmt/format.h>

#include "base/logging/log_utils.h"
#include "base/small_utilities.h"
#include "board/level_data.h"
#include "board/tile_save_manager.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "device/analytics.h"
#include "device/network.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "play/game_controller.h"
#include "services/framework/service_locator.h"
#include "shop/consumables.h"

namespace services {

namespace {

using data::Counter;
using data::PlayerConfig;

// Reads the booster's stock at the moment of the call. An event that carries it therefore reports
// the count before or after a grant or a use, depending on which the caller does first.
int32_t ToolCount(Counter tool) { return PlayerConfig::Count(tool).Count(); }

// The challenge mode's description: its member's name, or the number of a mode that is no member.
std::string ChallengeModeText(int32_t mode) {
  // The cast accepts numbers that are no member, because the mode may arrive as a plain integer.
  // Such a number matches no case and falls out of the switch to the line below it.
  switch (data::ChallengeMode(mode)) {
    case data::ChallengeMode::None: return "None";
    case data::ChallengeMode::Normal: return "Normal";
  }
  // Reached only for a value outside the named modes, so mode 7 is sent as "7" rather than being
  // lost or passed off as "None".
  return std::to_string(mode);
}

// The level on the board as three digits: rebirths, landmines, move way (-1 read as 0).
std::string BlockType() {
  // Both steps can come up empty: there may be no controller, or a controller without a level.
  // Either way the text is "000", which is also what a level with no rebirths, no landmines and
  // move way 0 or -1 gives.
  auto* game = play::GameController::Instance();
  const board::LevelData* level = game ? game->CurrentLevel() : nullptr;
  if (!level) return "000";
  // The numbers are joined as text, not added. One rebirth, no landmines and move way 3 give
  // "103"; the same level with move way -1 gives "100". Without the -1 test the minus sign would
  // enter the text as "10-1". Nothing is padded, so the length stays at three only while each
  // number has one digit.
  return std::to_string(level->RebirthCount) + std::to_string(level->LandmineCount) +
         std::to_string(level->MoveWay == -1 ? 0 : level->MoveWay);
}

// The style of the level on the board, with 0 when there is no controller or no level. A reader of
// the event cannot tell that 0 from a real style 0.
int32_t TileId() {
  auto* game = play::GameController::Instance();
  const board::LevelData* level = game ? game->CurrentLevel() : nullptr;
  return level ? level->Style : 0;
}

// yyyymmdd
int64_t PuzzleDate(std::chrono::year_month_day day) {
  // Each part is shifted to its own decimal places: 7 March 2024 gives 20240000 + 300 + 7 =
  // 20240307. The product is taken in 64 bits, and the resulting numbers sort in calendar order.
  return int64_t(int(day.year())) * 10000 + int64_t(unsigned(day.month())) * 100 + int64_t(unsigned(day.day()));
}

// The finished line is passed as an argument to a "{}" pattern, not as the pattern itself, so
// braces inside the line are printed and not read as placeholders.
void DailyLog(std::string_view line) { base::logging::LogUtils::DailyPuzzleLog("{}", line); }

}  // namespace

// The holder is a function-local static, so it comes into being at the first call and not at
// program start. That matters because the constructor needs the service locator.
AnalysisUtil& AnalysisUtil::Instance() {
  static engine::RunLocal<AnalysisUtil> instance;
  return *instance;
}

// The analytics handle is looked up once, here, and the senders use the stored result. The module
// therefore has to be registered before the first call of Instance().
AnalysisUtil::AnalysisUtil() : Analysis(framework::K::Resolve<analysis::IAnalysis>()) {}

// --- the means -------------------------------------------------------------------------------------------------------

void AnalysisUtil::SendEvent(std::string_view eventName, std::span<const EventParameter> parameters) {
  // The short form marks the event as not sensitive and goes on to the full overload, which holds
  // the check for a missing module.
  SendEvent(eventName, false, parameters);
}

// Every sender ends up here, either through Send or directly with a list built at run time. This
// is the one place that hands events to the analytics module.
void AnalysisUtil::SendEvent(std::string_view eventName, bool isSensitivity,
                             std::span<const EventParameter> parameters) {
  // Without a module the event is gone: it is not queued for later, and the warning with its name
  // is the only trace. The caller is not told, so gameplay code need not check anything first.
  if (!Analysis) {
    engine::LogWarning("analytics", "no analytics module: {} is dropped", eventName);
    return;
  }
  Analysis->SendEvent(eventName, isSensitivity, parameters);
}

// Lets a sender write its parameters as a braced list. The span only points at the list's
// temporary array, which lives until the calling statement ends, so the view must not be kept
// beyond this call.
void AnalysisUtil::Send(std::string_view eventName, std::initializer_list<EventParameter> parameters) {
  SendEvent(eventName, false, std::span<const EventParameter>(parameters.begin(), parameters.size()));
}

// Quieter than SendEvent: without a module the property is dropped with no warning.
void AnalysisUtil::SetUserProperty(std::string_view key, std::string_view value) {
  if (Analysis) Analysis->SetUserProperty(key, value);
}

// Leaves a breadcrumb for the crash reports, or writes the text to the error log when that is not
// possible.
void AnalysisUtil::SendCrashlytics(std::string_view log) {
  try {
    auto* crash = engine::Application::Current().Service<device::CrashReports>();
    // The throw sends a missing service down the same path as a failing lookup or a failing Log
    // call, so a single handler covers all three.
    if (!crash) throw std::runtime_error("no crash reports");
    crash->Log(log);
  } catch (...) {
    // Nothing is rethrown: a breadcrumb that cannot be stored must not interrupt the code that
    // left it. The text still reaches the engine log.
    engine::LogError("engine", "Crashlytics {}", log);
  }
}

// The level comes from the game instance, not from the board's controller, so it is available
// while no board is open.
EventParameter AnalysisUtil::GetLevel() { return {"rid", data::GameInstance::Instance().CurrentLevel()}; }

EventParameter AnalysisUtil::GetNpairsleft() {
  auto* game = play::GameController::Instance();
  // Without a controller the count is 0, the same number a cleared board would give.
  return {"npairsleft", game ? game->NoPairsLeft() : 0};
}

// Turns the reachability into the text the ad and free-tool events carry. It is read anew at each
// call, so a request and its impression can report different networks.
EventParameter AnalysisUtil::GetNetStatus() {
  auto* network = engine::Application::Current().Service<device::Network>();
  // The starting value remains when there is no network service and also when the service reports
  // a state that none of the cases names.
  const char* status = "Unknown";
  if (network) switch (network->InternetReachability()) {
      case device::Reachability::NotReachable: status = "No"; break;
      // The semicolons are part of one value. The platform state only says "carrier data", so the
      // three generations are reported together and not told apart.
      case device::Reachability::ViaCarrierDataNetwork: status = "4G;3G;2G"; break;
      case device::Reachability::ViaLocalAreaNetwork: status = "WiFi"; break;
    }
  return {"net_status", status};
}

// Takes the mode from the GetChallengeMode() call, while GetCurrentGameModel reads the
// CurrentChallengeMode field. The two need not agree, so choose between them deliberately. Both
// return the key along with the text, so the key "model" stays the same in the events that use
// them.
std::pair<std::string, std::string> AnalysisUtil::GetGameModel() {
  return {"model", ChallengeModeText(data::GameInstance::Instance().GetChallengeMode())};
}

std::pair<std::string, std::string> AnalysisUtil::GetCurrentGameModel() {
  // The field is an enumeration, so it is turned into its number first; ChallengeModeText then
  // treats both sources alike.
  return {"model", ChallengeModeText(int32_t(data::GameInstance::Instance().CurrentChallengeMode))};
}

// Pairs keys and values by position and keeps their order.
std::vector<EventParameter> AnalysisUtil::GetParameters(std::span<const std::string> keys,
                                                        std::span<const std::string> values) {
  // A difference in length is reported but does not stop the event.
  if (keys.size() != values.size()) engine::LogWarning("engine", "key.Length != value.Length");
  std::vector<EventParameter> out;
  // Stops at the shorter list: three keys and two values give two parameters, and the third key is
  // left out. Running to the longer length would read past the end of the other list.
  for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i) out.emplace_back(keys[i], values[i]);
  return out;
}

// The shared form of the booster clicks: level, stock of that booster and pairs left on the board.
// The booster arrives as a number and is cast back to Counter, so it has to be the value of a
// Counter member.
void AnalysisUtil::SendToolClick(std::string_view eventName, int32_t tool) {
  Send(eventName, {GetLevel(), {"nleft", ToolCount(Counter(tool))}, GetNpairsleft()});
}

// Here "rid" is the highest normal level, not the level being played. The flag picks the source of
// the mode: true reads the field, false asks GetChallengeMode().
void AnalysisUtil::SendChallenge(std::string_view eventName, bool current) {
  auto [key, model] = current ? GetCurrentGameModel() : GetGameModel();
  Send(eventName, {{"rid", data::GameInstance::Instance().NormalMaxLevel()}, {key, model}});
}

// The common form of the six music, sound and vibrate switches, three in the pause menu and three
// in the settings. A change to the status wording here changes all six events.
void AnalysisUtil::SendSwitch(std::string_view eventName, int32_t level, bool open) {
  Send(eventName, {{"rid", level}, {"status", open ? "off" : "on"}});
}

// --- level start and result --------------------------------------------------------------------------------------

void AnalysisUtil::send_game_play(std::string_view scene, int32_t level, std::string_view gameMode,
                                  std::string_view move_type, int32_t pairs, int32_t time_limit, int32_t templateId) {
  // Read once and used twice, for the lookup of the tile's used state and for "tile_id", so both
  // refer to the same style. The level has to be on the board already, or the style is 0 and the
  // block type "000".
  const int32_t style = TileId();
  // 1 means the tile style has not been used before. The event must go out before the style is
  // marked as used, otherwise a new tile is reported as 0. The answer is stored because by the end
  // of the level the lookup could give a different one.
  newtileSymbol = board::TileSaveManager::Instance().GetTileUsedState(style) ? 0 : 1;
  // Kept for game_over_pv and game_win_pv, whose callers do not pass the limit. A level that ends
  // without this call would report the values of an earlier start.
  timeLimit = time_limit;
  Send("game_play", {{"rid", level},
                     {"from", scene},
                     {"block_type", BlockType()},
                     {"new_tile", newtileSymbol},
                     {"tile_id", style},
                     {"pairs", pairs},
                     {"time_limit", time_limit},
                     {"mode", gameMode},
                     {"move_type", move_type},
                     {"templateID", templateId}});
}

// Mixes three sources: the arguments, the values stored by send_game_play, and the board and
// booster stock as they are now. Send it while the failed level is still on the board, or the
// block type becomes "000" and the tile id 0.
void AnalysisUtil::send_game_over_pv(int32_t level, int32_t pairsLeft, std::string_view info, int32_t allToolUse,
                                     std::string_view gameMode, std::string_view move_type, int32_t matchLeft,
                                     int32_t idleMax, int32_t clothUse, int32_t magicUse, int32_t shuffleUse,
                                     int32_t findUse, int32_t templateId, int32_t pairs) {
  // Keys ending in "_use" are what was spent in this level and come from the caller. "cloth",
  // "magic", "shuffle" and "find" are the stock still held, read while the list is built.
  Send("game_over_pv", {{"rid", level},
                        {"pairsleft", pairsLeft},
                        {"failreason", info},
                        {"block_type", BlockType()},
                        {"new_tile", newtileSymbol},
                        {"tile_id", TileId()},
                        {"pairs", pairs},
                        {"match_left", matchLeft},
                        {"idle_max", idleMax},
                        {"time_limit", timeLimit},
                        {"mode", gameMode},
                        {"tool_use", allToolUse},
                        {"cloth_use", clothUse},
                        {"magic_use", magicUse},
                        {"shuffle_use", shuffleUse},
                        {"find_use", findUse},
                        {"cloth", ToolCount(Counter::FUN_CHANGE)},
                        {"magic", ToolCount(Counter::FUN_MAGIC)},
                        {"shuffle", ToolCount(Counter::FUN_SHUFFLE)},
                        {"find", ToolCount(Counter::FUN_FIND)},
                        {"move_type", move_type},
                        {"templateID", templateId}});
}

// Counterpart of send_game_over_pv and bound by the same order: after send_game_play, and before
// the level leaves the board. The booster stock is one number from the caller here, not four
// counters read on the spot. Most parameters are int32_t, so swapped arguments compile without
// complaint; check a call against this list by position.
void AnalysisUtil::send_game_win_pv(int32_t level, int64_t duration, int32_t timeLeft, std::string_view gameMode,
                                    int32_t toolsHave, int32_t allToolUse, int32_t comboMax, int32_t idleMax,
                                    int32_t levelScore, int32_t stars, int32_t retryTimes, int32_t clothUse,
                                    int32_t magicUse, int32_t shuffleUse, int32_t findUse, int32_t totalCombo,
                                    int32_t templateId, int32_t pairs) {
  // "retry" before "stars", although the arguments have them the other way round.
  Send("game_win_pv", {{"rid", level},
                       {"duration", duration},
                       {"timeleft", timeLeft},
                       {"block_type", BlockType()},
                       {"new_tile", newtileSymbol},
                       {"tile_id", TileId()},
                       {"pairs", pairs},
                       {"stage_combo", comboMax},
                       {"idle_max", idleMax},
                       {"time_limit", timeLimit},
                       {"mode", gameMode},
                       {"toolHave", toolsHave},
                       {"tool_use", allToolUse},
                       {"level_score", levelScore},
                       {"retry", retryTimes},
                       {"stars", stars},
                       {"cloth_use", clothUse},
                       {"magic_use", magicUse},
                       {"shuffle_use", shuffleUse},
                       {"find_use", findUse},
                       {"totalCombo", totalCombo},
                       {"templateID", templateId}});
}

// Carries only what the caller passes. The board's details go out with game_play, so this event
// can be sent before a level has been loaded.
void AnalysisUtil::send_game_start_pv(int32_t level, std::string_view from, std::string_view gameMode) {
  Send("game_start_pv", {{"rid", level}, {"from", from}, {"mode", gameMode}});
}
void AnalysisUtil::send_game_win_next(int32_t level) { Send("game_win_next", {{"rid", level}}); }
void AnalysisUtil::send_game_over_restart(int32_t level) { Send("game_over_restart", {{"rid", level}}); }
// The three progress senders neither measure progress nor remember having been sent. The caller
// decides when a quarter, a half or three quarters is reached and has to call each one once per
// level.
void AnalysisUtil::send_game_progress25(int32_t level, int32_t ComboMax) {
  Send("game_progress25", {{"rid", level}, {"stage_combo", ComboMax}});
}
void AnalysisUtil::send_game_progress50(int32_t level, int32_t ComboMax) {
  Send("game_progress50", {{"rid", level}, {"stage_combo", ComboMax}});
}
void AnalysisUtil::send_game_progress75(int32_t level, int32_t ComboMax) {
  Send("game_progress75", {{"rid", level}, {"stage_combo", ComboMax}});
}
void AnalysisUtil::send_game_treasurebox_pv(int32_t level) { Send("game_treasurebox_pv", {{"rid", level}}); }
// The stock is read during this call. To report it with the chest's contents included, grant the
// reward first.
void AnalysisUtil::send_game_treasurebox_receive(int32_t level) {
  // The key list belongs to this event: the stock of FUN_MAGIC goes under "maigc" here but under
  // "magic" in game_over_pv, so the two lists cannot be merged into one helper.
  Send("game_treasurebox_receive", {{"rid", level},
                                    {"cloth", ToolCount(Counter::FUN_CHANGE)},
                                    {"maigc", ToolCount(Counter::FUN_MAGIC)},
                                    {"shuffle", ToolCount(Counter::FUN_SHUFFLE)},
                                    {"find", ToolCount(Counter::FUN_FIND)}});
}
void AnalysisUtil::Send_game_win_reward_btn_click(int32_t times) {
  Send("game_win_reward_btn_click", {{"times", times}});
}

// --- matching and hints ------------------------------------------------------------------------------------------

void AnalysisUtil::send_game_match_success(std::string_view position, int32_t turn, std::string_view duration,
                                           std::string_view interval, int32_t level) {
  // Duration and interval arrive as finished text, so their format is the caller's affair. The
  // level comes last in this family of events, not first.
  Send("game_match_success",
       {{"position", position}, {"turn", turn}, {"duration", duration}, {"interval", interval}, {"rid", level}});
}
void AnalysisUtil::send_game_match_miss(std::string_view position, int32_t turn, std::string_view duration,
                                        std::string_view interval, int32_t level) {
  // Has the same keys in the same order as game_match_success, so that hits and misses can be
  // compared field by field. Change both together.
  Send("game_match_miss",
       {{"position", position}, {"turn", turn}, {"duration", duration}, {"interval", interval}, {"rid", level}});
}
void AnalysisUtil::send_game_match_repeat(int32_t count, std::string_view duration, int32_t level) {
  Send("game_match_repeat", {{"count", count}, {"duration", duration}, {"rid", level}});
}
void AnalysisUtil::send_game_mismatch(int32_t level) { Send("game_mismatch", {{"rid", level}}); }
void AnalysisUtil::send_game_autohint(int32_t level) { Send("game_autohint", {{"rid", level}}); }
void AnalysisUtil::send_game_autohint_match(int32_t level) { Send("game_autohint_match", {{"rid", level}}); }

// Reports a wrong tap only on early boards and only when the two tiles were of the same kind but
// could not be joined.
void AnalysisUtil::SendWrongMove(data::GuideConfig::ErrorGuideType errorGuideType, int32_t level) {
  using Type = data::GuideConfig::ErrorGuideType;
  auto* game = play::GameController::Instance();
  // The limit below is tested against the controller's real level, not against the level argument,
  // which is only reported. Without a controller the 0 passes the limit and the event is still
  // sent.
  const int32_t boardLevel = game ? game->GetRealCurrentLevel() : 0;
  // Level 10 still reports and level 11 does not. NoSame is filtered out at every level.
  if (errorGuideType == Type::NoSame || boardLevel > 10) return;
  // NoPath becomes "block", and whatever else passed the filter becomes "turn". A new
  // ErrorGuideType member would therefore be counted as "turn" until it gets its own text.
  Send("wrong_move", {{"type", errorGuideType == Type::NoPath ? "block" : "turn"}, {"rid", level}});
}

// --- failure and revive ------------------------------------------------------------------------------------------

void AnalysisUtil::send_game_timesUp_pv(int32_t level) { Send("game_timesUp_pv", {{"rid", level}}); }
// The event is called game_bombExplode_pv, longer than the method's name. Search for the string,
// not the method, when tracing it in the data.
void AnalysisUtil::send_game_bombExp_pv(int32_t level) { Send("game_bombExplode_pv", {{"rid", level}}); }
void AnalysisUtil::send_game_failed_pv(int32_t level) { Send("game_failed_pv", {{"rid", level}}); }
void AnalysisUtil::send_game_skip(int32_t level, std::string_view type) {
  Send("game_skip", {{"rid", level}, {"type", type}});
}
// "from" and "type" are free text and go through unchecked, so each new spelling at a call site
// becomes a new value in the data.
void AnalysisUtil::send_game_resurrection(int32_t level, std::string_view from, std::string_view type) {
  Send("game_resurrection", {{"rid", level}, {"from", from}, {"type", type}});
}
void AnalysisUtil::send_game_add_time(int32_t level) { Send("game_add_time", {{"rid", level}}); }

// --- the pause menu ----------------------------------------------------------------------------------------------

void AnalysisUtil::send_game_stopmenu(int32_t level) { Send("game_stopmenu", {{"rid", level}}); }
void AnalysisUtil::send_game_stopmenu_btncontinue(int32_t level) {
  Send("game_stopmenu_btncontinue", {{"rid", level}});
}
void AnalysisUtil::send_game_stopmenu_btnrestart(int32_t level) { Send("game_stopmenu_btnrestart", {{"rid", level}}); }
void AnalysisUtil::send_game_stopmenu_btnhome(int32_t level) { Send("game_stopmenu_btnhome", {{"rid", level}}); }
void AnalysisUtil::send_game_stopmenu_btnclose(int32_t level) { Send("game_stopmenu_btnclose", {{"rid", level}}); }
void AnalysisUtil::send_game_stopmenu_btnhow(int32_t level) { Send("game_stopmenu_btnhow", {{"rid", level}}); }
void AnalysisUtil::send_game_stopmenu_btntime(int32_t level) { Send("game_stopmenu_btntime", {{"rid", level}}); }
// This switch and the two after it differ only in the event name; SendSwitch turns the flag into
// the status text.
void AnalysisUtil::send_game_stopmenu_btnmusic(int32_t level, bool open) {
  SendSwitch("game_stopmenu_btnmusic", level, open);
}
void AnalysisUtil::send_game_stopmenu_btnsound(int32_t level, bool open) {
  SendSwitch("game_stopmenu_btnsound", level, open);
}
void AnalysisUtil::send_game_stopmenu_btnvibrate(int32_t level, bool open) {
  SendSwitch("game_stopmenu_btnvibrate", level, open);
}

// --- boosters ----------------------------------------------------------------------------------------------------

void AnalysisUtil::send_zoomin_clcik() { SendToolClick("zoomin_clcik", int32_t(Counter::FUN_FIND)); }
void AnalysisUtil::send_switchposition_click() { SendToolClick("switchposition_click", int32_t(Counter::FUN_SHUFFLE)); }
// The click events are named after what the player sees, the counters after the function. Bomb
// removal draws on FUN_MAGIC, the same counter that game_over_pv reports as "magic".
void AnalysisUtil::send_removebomb_click() { SendToolClick("removebomb_click", int32_t(Counter::FUN_MAGIC)); }
// The cloth is FUN_CHANGE, as in the "cloth" stock of game_over_pv. Pairing the event with another
// counter would send a plausible but wrong "nleft".
void AnalysisUtil::send_gamecloth_click() { SendToolClick("gamecloth_click", int32_t(Counter::FUN_CHANGE)); }
void AnalysisUtil::send_rocket_click() { SendToolClick("rocket_click", int32_t(Counter::FUN_ROCKET)); }
void AnalysisUtil::send_next_click() { SendToolClick("next_click", int32_t(Counter::FUN_Next)); }
// For a booster that was given away. It carries the network state instead of a stock count, and
// the level is taken from the game instance, not from the caller.
void AnalysisUtil::Send_tools_click_for_free(std::string_view from, int32_t match_left) {
  Send("tools_click_for_free", {{"from", from}, GetLevel(), GetNetStatus(), {"match_left", match_left}});
}
// Takes every value from the caller, including the stock and the level, so it reads no game state
// and can be sent after the board has changed.
void AnalysisUtil::SendToolsUse(std::string_view type, int32_t current, int32_t rid, int32_t tilesLeft, int32_t tiles) {
  Send("tools_use", {{"type", type}, {"current", current}, {"rid", rid}, {"tilesLeft", tilesLeft}, {"tiles", tiles}});
}

// --- guides and the tutorial -------------------------------------------------------------------------------------

void AnalysisUtil::send_guide_tutorial_start() {
  Send("guide_tutorial_start", {});
  // The start always brings tutorial_begin with it. A caller that also calls Send_tutorial_begin
  // would count the same start twice.
  Send_tutorial_begin();
}
void AnalysisUtil::Send_tutorial_begin() { Send("tutorial_begin", {}); }
void AnalysisUtil::send_guide_tutorial_step(int32_t step) { Send("guide_tutorial_step", {{"page", step}}); }
// The skip goes under the start's name, with the page it was skipped at.
void AnalysisUtil::send_guide_tutorial_skip(int32_t step) { Send("guide_tutorial_start", {{"page", step}}); }
void AnalysisUtil::Send_tutorial_complete() { Send("tutorial_complete", {}); }
void AnalysisUtil::send_guide_gametimer() { Send("guide_gametimer", {}); }
void AnalysisUtil::send_guide_zoomin() { Send("guide_zoomin", {}); }
void AnalysisUtil::send_guide_switchposition() { Send("guide_switchposition", {}); }
void AnalysisUtil::send_guide_removebomb() { Send("guide_removebomb", {}); }

// --- the time-limit removal --------------------------------------------------------------------------------------

void AnalysisUtil::SendUnlimitedDialogPv(std::string_view from, int32_t time_progress, int32_t rid,
                                         int32_t beyond_skill) {
  // The event comes first and the log line second, with the same source, progress and skill value.
  // The level goes into the event only.
  Send("game_timeremove_popup",
       {{"from", from}, {"time_progress", time_progress}, {"rid", rid}, {"beyond_skill", beyond_skill}});
  base::logging::LogUtils::RemoveTimeLog(
      fmt::format("send dialog show, from {0}, progress is {1}, beyond is {2}", from, time_progress, beyond_skill), "");
}
void AnalysisUtil::SendUnlimitedDialogClose(std::string_view from, int32_t rid) {
  Send("game_timeremove_close", {{"from", from}, {"rid", rid}});
}
void AnalysisUtil::SendUnlimitedClick(std::string_view from, int32_t time_progress, int32_t rid, int32_t beyond_skill) {
  Send("game_timeremove_reward_click",
       {{"from", from}, {"time_progress", time_progress}, {"rid", rid}, {"beyond_skill", beyond_skill}});
  // The wording differs from the dialog's log line in one word, "click" instead of "show", which
  // is how the two are told apart in the log.
  base::logging::LogUtils::RemoveTimeLog(
      fmt::format("send dialog click, from {0}, progress is {1}, beyond is {2}", from, time_progress, beyond_skill),
      "");
}
void AnalysisUtil::SendGetUnlimited(std::string_view from, int32_t rid) {
  Send("game_timeremove_reward_get", {{"from", from}, {"rid", rid}});
}
void AnalysisUtil::SendUnlimitedButtonPv(int32_t time_progress, int32_t rid) {
  Send("game_timeremove_show", {{"time_progress", time_progress}, {"rid", rid}});
}
void AnalysisUtil::SendFailUnlimitedClick(std::string_view type, int32_t rid) {
  Send("game_timeremove_popup", {{"type", type}, {"rid", rid}});
}

// --- application, focus and loading ------------------------------------------------------------------------------

void AnalysisUtil::send_app_open() {
  // On the very first launch two events go out, app_first_open and then app_open. Later launches
  // send only the second.
  if (PlayerConfig::IsFirstOpen()) {
    // The flag is stored before the event is sent, so the first open is tried once and not
    // repeated. If there is no analytics module at that moment, the event is dropped and later
    // launches do not make up for it.
    PlayerConfig::SetFirstOpened();
    Send("app_first_open", {});
  }
  // The screen must have its size by now, since the event takes width and height as they stand. A
  // 1080 by 2400 screen is sent as the single text "1080*2400".
  const auto& screen = engine::Screen::Instance().Info();
  Send("app_open", {{"screen", fmt::format("{0}*{1}", screen.width, screen.height)},
                    {"font_scale", base::AndroidUtil::GetAndroidFontScale()}});
}
void AnalysisUtil::send_app_privacy() { Send("app_privacy", {}); }
void AnalysisUtil::send_app_focus() { Send("app_focus", {}); }
void AnalysisUtil::send_app_unfocus() { Send("app_unfocus", {}); }
void AnalysisUtil::send_home_resume() { Send("home_resume", {}); }
void AnalysisUtil::Send_loading_pv() { Send("loading_pv", {}); }
void AnalysisUtil::Send_loading_end() { Send("loading_end", {}); }
void AnalysisUtil::Send_Remote_Fetch(float time) {
  // Sent as text with three decimals, so 1.5 becomes "1.500" and 0.0004 becomes "0.000". A reader
  // has to convert it back before doing arithmetic.
  Send("remote_config_fetch", {{"time", fmt::format("{:.3f}", time)}});
}

// --- home screen, settings and quit ------------------------------------------------------------------------------

void AnalysisUtil::send_home_pv(int32_t) { Send("home_pv", {}); }
void AnalysisUtil::send_home_btnplay(int32_t level) { Send("home_btnplay", {{"rid", level}}); }
void AnalysisUtil::send_home_btnsettings(int32_t level) { Send("home_btnsettings", {{"rid", level}}); }
void AnalysisUtil::Send_home_chapter_click() { Send("home_chapter_click", {}); }
// Uses the same helper as the pause menu's switches, so the status values match; only the event
// name shows where the switch was used.
void AnalysisUtil::send_settings_btnmusic(int32_t level, bool open) { SendSwitch("settings_btnmusic", level, open); }
void AnalysisUtil::send_settings_btnsound(int32_t level, bool open) { SendSwitch("settings_btnsound", level, open); }
void AnalysisUtil::send_settings_btnvibrate(int32_t level, bool open) {
  SendSwitch("settings_btnvibrate", level, open);
}
void AnalysisUtil::send_settings_btncontactus(int32_t level) { Send("settings_btncontactus", {{"rid", level}}); }
void AnalysisUtil::send_settings_btnguide(int32_t level) { Send("settings_btnguide", {{"rid", level}}); }
void AnalysisUtil::send_quit_btnoption(std::string_view value) { Send("quit_btnoption", {{"option", value}}); }
void AnalysisUtil::send_quit_btnclose() { Send("quit_btnclose", {}); }

// --- chapter map and world trip ----------------------------------------------------------------------------------

void AnalysisUtil::Send_level_page_pv(int32_t chapter_id) { Send("level_page_pv", {{"chapter_id", chapter_id}}); }
void AnalysisUtil::Send_levelchoice_from_level_page(int32_t level_id) {
  Send("levelchoice_from_level_page", {{"level_id", level_id}});
}
// Sends the highest level as "reach_lv", while worldtrip_pv sends its own under "rid". The keys
// are not interchangeable for whoever reads the events.
void AnalysisUtil::Send_worldtrip_Relocate(int32_t levelmax) { Send("worldtrip_relocate", {{"reach_lv", levelmax}}); }
void AnalysisUtil::Send_worldtrip_pv(int32_t levelmax) { Send("worldtrip_pv", {{"rid", levelmax}}); }
// The level selection belongs to the world trip in the data: the events are worldtrip_level_pv and
// worldtrip_level_play, whatever the methods are called.
void AnalysisUtil::Send_level_select_pv(int32_t level, int32_t stars) {
  Send("worldtrip_level_pv", {{"rid", level}, {"star", stars}});
}
void AnalysisUtil::Send_level_select_play(int32_t level, int32_t stars) {
  Send("worldtrip_level_play", {{"rid", level}, {"star", stars}});
}
void AnalysisUtil::Send_worldtrip_landmark_complete(int32_t level) {
  Send("worldtrip_landmark_complete", {{"rid", level}});
}
void AnalysisUtil::Send_worldtrip_city_complete(int32_t level) { Send("worldtrip_city_complete", {{"rid", level}}); }
void AnalysisUtil::Send_worldTrip_game_play(std::string_view from, int32_t level) {
  Send("worldtrip_game_play", {{"from", from}, {"rid", level}});
}

// --- themes and picture sets -------------------------------------------------------------------------------------

void AnalysisUtil::Send_theme_pv(std::string_view from, int32_t tab) {
  Send("theme_pv", {{"from", from}, {"tab", tab}});
}
void AnalysisUtil::Send_bg_apply(int32_t bg_id) { Send("bg_apply", {{"bg_id", bg_id}}); }
void AnalysisUtil::Send_tiles_click(std::string_view status, int32_t tiles_style) {
  Send("tiles_click", {{"status", status}, {"tiles_style", tiles_style}});
}
void AnalysisUtil::SendTileUnlock(std::string_view id, std::string_view rid, UnlockTileFrom from) {
  // Indexed by the enumerator's number, so the order must follow UnlockTileFrom. Inserting a
  // member in the middle of the enumeration without moving the texts would label every later
  // source wrongly.
  static constexpr const char* kFrom[] = {"level", "coin", "milestone", "ad"};
  // The conversion to an unsigned type turns a negative number into a huge one, so the single
  // upper bound check below covers both ends.
  const auto at = size_t(from);
  // With four texts, 0 gives "level" and 3 gives "ad", while 4 is past the end and is sent as "4".
  // One branch is a std::string, so the whole choice is one too; it is a temporary that lasts
  // until Send returns.
  Send("tile_unlock_success",
       {{"id", id}, {"rid", rid}, {"from", at < std::size(kFrom) ? kFrom[at] : std::to_string(int32_t(from))}});
}
void AnalysisUtil::SendTileTurnOff(std::string_view id, std::string_view rid, TurnOffTileFrom from) {
  // Bound to the order of TurnOffTileFrom in the same way. With two texts, a value of 2 is sent as
  // "2".
  static constexpr const char* kFrom[] = {"theme_page", "unlock_tile"};
  const auto at = size_t(from);
  Send("tile_turn_off",
       {{"id", id}, {"rid", rid}, {"from", at < std::size(kFrom) ? kFrom[at] : std::to_string(int32_t(from))}});
}
// The type becomes part of the event's name: "bg" gives bg_unlock_pv. A new type therefore creates
// a new event rather than a new value, and the text has to suit an event name.
void AnalysisUtil::Send_things_unlock_pv(std::string_view type, int32_t id) {
  Send(std::string(type) + "_unlock_pv", {{"id", id}});
}
void AnalysisUtil::Send_things_unlock_success(std::string_view type, int32_t id) {
  // A type of "tile" would give tile_unlock_success, the name SendTileUnlock uses with a different
  // set of keys. The joined name is a temporary that lives until Send returns, which is long
  // enough for the view.
  Send(std::string(type) + "_unlock_success", {{"id", id}});
}
void AnalysisUtil::Send_theme_unlock_click(int32_t id) { Send("theme_unlock_click", {{"id", id}}); }
void AnalysisUtil::Send_tile_unlock_click(int32_t id) { Send("tile_unlock_click", {{"id", id}}); }

// --- milestones --------------------------------------------------------------------------------------------------

void AnalysisUtil::Send_milestone_pv(std::string_view state, int32_t user_star, int32_t rid) {
  Send("milestone_pv", {{"state", state}, {"user_star", user_star}, {"rid", rid}});
}
// A claim carries the kind of reward in "type"; milestone_unlock has the same first three keys
// without it.
void AnalysisUtil::Send_milestone_claim(int32_t user_star, int32_t stage, int32_t rid, std::string_view type) {
  Send("milestone_claim", {{"user_star", user_star}, {"stage", stage}, {"rid", rid}, {"type", type}});
}
void AnalysisUtil::Send_milestone_unlock(int32_t user_star, int32_t stage, int32_t rid) {
  Send("milestone_unlock", {{"user_star", user_star}, {"stage", stage}, {"rid", rid}});
}
void AnalysisUtil::Send_milestone_up() { Send("milestone_up", {}); }
void AnalysisUtil::Send_milestone_down() { Send("milestone_down", {}); }
void AnalysisUtil::Send_milestone_back() { Send("milestone_back", {}); }

// --- coins and tools ---------------------------------------------------------------------------------------------

void AnalysisUtil::SendCoinGet(int32_t amount, std::string_view from, int32_t current) {
  Send("coin_get", {{"amount", amount}, {"from", from}, {"current", current}});
}
// The direction lies in the event's name and in the key, "to" here and "from" for coin_get. The
// amount is passed on as given, with no sign added.
void AnalysisUtil::SendCoinCost(int32_t amount, std::string_view to, int32_t current) {
  Send("coin_cost", {{"amount", amount}, {"to", to}, {"current", current}});
}
void AnalysisUtil::Send_all_coins(int32_t amount) { Send("user_coin_amount", {{"amount", amount}}); }
void AnalysisUtil::SendToolsGet(std::string_view type, int32_t amount, int32_t current, std::string_view from) {
  Send("tools_get", {{"type", type}, {"amount", amount}, {"current", current}, {"from", from}});
}
// The amount is text here and a number in SendToolsGet, so the two events differ in the type of
// the same key.
void AnalysisUtil::SendBuyProp(std::string_view type, std::string_view amount, std::string_view from) {
  Send("tools_buy", {{"type", type}, {"amount", amount}, {"from", from}});
}

// --- shop and offers ---------------------------------------------------------------------------------------------

void AnalysisUtil::Send_shop_pv(std::string_view from, int32_t tab) {
  // More than a report: the scene is remembered in the game instance as the place the player came
  // from. It is set before the send and does not depend on the analytics module. The view is
  // copied into a string because the caller's text may not outlive the call.
  data::GameInstance::Instance().mPurchaseSceneFlag = std::string(from);
  Send("shop_pv", {{"from", from}, {"tab", tab}});
}
// Leaves the remembered purchase scene alone, unlike the shop, remove-ads and starter-bundle
// senders. The scene set by an earlier one of those stays in place.
void AnalysisUtil::Send_bonus_pv(std::string_view from) { Send("bonus_pv", {{"from", from}}); }
void AnalysisUtil::Send_store_item_click(std::string_view productId) {
  Send("store_item_click", {{"item", productId}});
}
void AnalysisUtil::Send_removeads_pv(std::string_view from) {
  // Overwrites the scene left by the shop or the starter bundle, so the most recently reported of
  // the three pages counts.
  data::GameInstance::Instance().mPurchaseSceneFlag = std::string(from);
  Send("removeads_pv", {{"from", from}});
}
void AnalysisUtil::Send_starterbundle_pv(std::string_view from) {
  data::GameInstance::Instance().mPurchaseSceneFlag = std::string(from);
  Send("starterbundle_pv", {{"from", from}});
}
void AnalysisUtil::Send_shop_gold_item_click(std::string_view itemType) {
  Send("shop_gold_item_click", {{"item", itemType}});
}
void AnalysisUtil::Send_freecion_pv(std::string_view from) { Send("freecion_pv", {{"from", from}}); }

// --- rating and easy mode ----------------------------------------------------------------------------------------

void AnalysisUtil::Send_rate_popup_pv() { Send("rate_popup_pv", {}); }
void AnalysisUtil::Send_rate_popup_click(int32_t star) { Send("rate_popup_click", {{"star", star}}); }
void AnalysisUtil::Send_rate_submit_click() { Send("rate_submit_click", {}); }
void AnalysisUtil::Send_next_rate_click() { Send("next_rate_click", {}); }
// Zen mode is called easy mode in the data, both here and for the switch.
void AnalysisUtil::Send_ZenMode_pv() { Send("easy_mode_pv", {}); }
// The state is sent as the number 1 or 0, not as the "on" and "off" texts of the settings
// switches.
void AnalysisUtil::Send_ZenMode_Switch(bool status) { Send("easy_mode_switch", {{"status", status ? 1 : 0}}); }

// --- daily puzzle ------------------------------------------------------------------------------------------------

void AnalysisUtil::SendDcUnlock() {
  // The daily puzzle senders of this section work in pairs: the event, then a line with the same
  // values for the daily puzzle log. A parameter added to an event belongs in its log line as
  // well, because the text is written out by hand.
  Send("DC_entranceUnlock", {});
  DailyLog("send event DC_entranceUnlock");
}
void AnalysisUtil::SendDcMainPv(std::chrono::year_month_day today, bool isCompleted, int32_t plantID, int32_t monthWins,
                                int32_t totalMonths, int32_t totalWins) {
  // Converted once, so the event and the log line hold the same number.
  const int64_t date = PuzzleDate(today);
  Send("DC_main_pv", {{"date", date},
                      {"isCompleted", isCompleted ? 1 : 0},
                      {"plantID", plantID},
                      {"monthWins", monthWins},
                      {"totalMonths", totalMonths},
                      {"totalWins", totalWins}});
  DailyLog(
      fmt::format("send event DC_main_pv, date is {},isCompleted is {},plantID is {},monthWins is {},totalMonths "
                  "is {},totalWins is {}",
                  date, isCompleted ? 1 : 0, plantID, monthWins, totalMonths, totalWins));
}
void AnalysisUtil::SendDcHelpPv(int32_t totalWins) {
  Send("DC_howTo_pv", {{"totalWins", totalWins}});
  DailyLog(fmt::format("send event DC_howTo_pv, totalWins is {}", totalWins));
}
void AnalysisUtil::SendDcBookPv(int32_t monthWins, int32_t totalMonths, int32_t totalWins) {
  Send("DC_book_pv", {{"monthWins", monthWins}, {"totalMonths", totalMonths}, {"totalWins", totalWins}});
  DailyLog(fmt::format("send event DC_book_pv, monthWins is {},totalMonths is {},totalWins is {}", monthWins,
                       totalMonths, totalWins));
}
void AnalysisUtil::SendDcGameStart(std::chrono::year_month_day today, int32_t completedDays) {
  const int64_t date = PuzzleDate(today);
  // The completed days are sent as "monthWins", the key DC_main_pv and DC_book_pv use too.
  // DC_gameWin has the same two keys, so starts and wins can be matched by date.
  Send("DC_gameStart", {{"date", date}, {"monthWins", completedDays}});
  DailyLog(fmt::format("send event DC_gameStart,date is {},monthWins is {}", date, completedDays));
}
void AnalysisUtil::SendDcGameWin(std::chrono::year_month_day today, int32_t completedDays) {
  const int64_t date = PuzzleDate(today);
  // The caller's count is sent unchanged. Whether it includes the puzzle just won depends on
  // whether the caller records the win before this call.
  Send("DC_gameWin", {{"date", date}, {"monthWins", completedDays}});
  DailyLog(fmt::format("send event DC_gameWin,date is {},monthWins is {}", date, completedDays));
}
void AnalysisUtil::SendPlantUnlock(std::chrono::year_month_day today, int32_t plantID, int32_t stage) {
  const int64_t date = PuzzleDate(today);
  Send("DC_plantUnlock", {{"date", date}, {"plantID", plantID}, {"stage", stage}});
  DailyLog(fmt::format("send event DC_plantUnlock,date is {},plantID is {},stage is {}", date, plantID, stage));
}
void AnalysisUtil::SendDcBookItemClick(int32_t plantID) {
  Send("DC_bookItem_click", {{"plantID", plantID}});
  DailyLog(fmt::format("send event DC_bookItem_click,plantID is {}", plantID));
}

// --- daily bonus -------------------------------------------------------------------------------------------------

void AnalysisUtil::Send_daily_pv(int32_t day) { Send("daily_pv", {{"day", day}}); }
void AnalysisUtil::Send_daily_claim(int32_t day) { Send("daily_claim", {{"day", day}}); }
// The event name is all lower case, unlike the method's, and is a separate event from daily_claim.
// Nothing here sends both, so a doubled claim counts as a plain one only if the caller reports
// that too.
void AnalysisUtil::Send_daily_claimDouble(int32_t day) { Send("daily_claimdouble", {{"day", day}}); }

// --- timed in-app events -----------------------------------------------------------------------------------------

void AnalysisUtil::Send_event_button_click() { Send("event_button_click", {}); }
void AnalysisUtil::Send_event_send_game_start_pv(int32_t level, std::string_view from) {
  Send("event_game_start_pv", {{"rid", level}, {"from", from}});
}
// The argument is called type but is sent as "event", the key that the popup click and the bonus
// claim use. That lets a popup be matched with its click.
void AnalysisUtil::Send_event_popup_pv(std::string_view type) { Send("event_popup_pv", {{"event", type}}); }
void AnalysisUtil::Send_event_popup_click(std::string_view eventName) {
  Send("event_popup_click", {{"event", eventName}});
}
void AnalysisUtil::Send_event_bonus_claim(std::string_view eventName, int32_t index) {
  Send("event_bonus_claim", {{"event", eventName}, {"index", index}});
}
void AnalysisUtil::Send_event_bonus_active(int32_t time) { Send("event_bonus_active", {{"time", time}}); }
void AnalysisUtil::Send_event_finalchest_active() { Send("event_finalchest_active", {}); }
void AnalysisUtil::Send_event_finalchest_claim() { Send("event_finalchest_claim", {}); }
void AnalysisUtil::Send_event_icon_click() { Send("event_icon_click", {}); }

// --- senders that nothing calls yet ------------------------------------------------------------------------------

void AnalysisUtil::send_banner_request() { Send("banner_ad_request", {}); }
void AnalysisUtil::send_banner_loaded(std::string_view from) { Send("banner_ad_loaded", {{"request_scene", from}}); }
void AnalysisUtil::send_banner_impression(bool has_ad) {
  // Banner impressions write the flag as "True" or "False", while the interstitial and rewarded
  // ones use lower case. The values are text, so a query has to match each event's own spelling.
  Send("banner_ad_impression", {{"ad_show", has_ad ? "True" : "False"}});
}
void AnalysisUtil::send_banner_click() { Send("banner_ad_click", {}); }
void AnalysisUtil::send_interstitial_ad_request(std::string_view request_scene) {
  Send("interstitial_ad_request", {{"request_scene", request_scene}, GetNetStatus()});
}
void AnalysisUtil::send_interstitial_ad_impression(bool ad_show, std::string_view no_show_reason,
                                                   std::string_view impression_scene) {
  // The reason is sent only when no ad was shown. Two whole lists are needed because a braced list
  // cannot leave out an entry by condition. On the shown path the no_show_reason argument is
  // ignored.
  if (ad_show)
    Send("interstitial_ad_impression", {{"ad_show", "true"}, {"impression_scene", impression_scene}, GetNetStatus()});
  else
    Send("interstitial_ad_impression", {{"ad_show", "false"},
                                        {"no_show_reason", no_show_reason},
                                        {"impression_scene", impression_scene},
                                        GetNetStatus()});
}
void AnalysisUtil::send_interstitial_ad_click(std::string_view click_scene) {
  Send("interstitial_ad_click", {{"click_scene", click_scene}, GetNetStatus()});
}
void AnalysisUtil::send_reward_ad_request(std::string_view request_scene) {
  Send("reward_ad_request", {{"request_scene", request_scene}, GetNetStatus()});
}
void AnalysisUtil::send_reward_ad_impression(bool ad_show, std::string_view impression_scene, std::string_view from,
                                             int32_t wait_time) {
  // A vector instead of the usual braced list, because one entry is optional.
  std::vector<EventParameter> parameters{
      {"ad_show", ad_show ? "true" : "false"}, {"impression_scene", impression_scene}, {"from", from}};
  // A wait of 0 leaves the key out altogether, so in the data a missing "wait_time" stands for no
  // wait.
  if (wait_time != 0) parameters.emplace_back("wait_time", wait_time);
  // Added after the optional entry so that the network state stays last, as in the other ad
  // events.
  parameters.push_back(GetNetStatus());
  // Send accepts only a braced list, so the vector goes straight to SendEvent, which views it as a
  // span. The vector lives until the end of the function and so outlasts the call.
  SendEvent("reward_ad_impression", false, parameters);
}
void AnalysisUtil::send_reward_ad_over(bool complete_or_not, int32_t ad_time) {
  Send("reward_ad_over",
       {{"complete_or_not", complete_or_not ? "true" : "false"}, {"ad_time", ad_time}, GetNetStatus()});
}
void AnalysisUtil::send_reward_ad_click() { Send("reward_ad_click", {GetNetStatus()}); }

void AnalysisUtil::Send_challenge_click() { SendChallenge("challenge_click", false); }
void AnalysisUtil::Send_challenge_lv_select_pv() { SendChallenge("challenge_lv_select_pv", false); }
// Unlike its neighbours it reports the level that was tapped, not the highest normal level, and so
// cannot go through SendChallenge.
void AnalysisUtil::Send_challenge_lv_item_click(int32_t rid) {
  auto [key, model] = GetGameModel();
  Send("challenge_lv_item_click", {{"rid", rid}, {key, model}});
}
// The three chest events pass true and so read the mode from the CurrentChallengeMode field; the
// click and the level selection above pass false.
void AnalysisUtil::Send_challenge_treasurebox_pv() { SendChallenge("challenge_treasurebox_pv", true); }
void AnalysisUtil::Send_challenge_treasurebox_get() { SendChallenge("challenge_treasurebox_get", true); }
void AnalysisUtil::Send_challenge_treasurebox_getx2() { SendChallenge("challenge_treasurebox_getx2", true); }

void AnalysisUtil::Send_level_start(bool isNew) {
  const int32_t level = data::GameInstance::Instance().CurrentLevel();
  // With the current level at 12, a new start is sent as 13 and a repeated one as 12. The flag
  // therefore has to be judged before the current level is moved forward, or the level is counted
  // one too high.
  Send("level_start", {{"level_name", isNew ? level + 1 : level}});
}
void AnalysisUtil::Send_level_end() {
  Send("level_end",
       {{"level_name", data::GameInstance::Instance().CurrentLevel()}, {"success", ToolCount(Counter::FUN_MAGIC)}});
}
void AnalysisUtil::Send_level_up() {
  // The level reached is the current one plus one, so this belongs before the current level is
  // advanced. The character is a fixed filler, the same in every event.
  Send("level_up", {{"character", "_"}, {"level_name", data::GameInstance::Instance().CurrentLevel() + 1}});
}
void AnalysisUtil::send_settings_btnquit(int32_t level) { Send("settings_btnquit", {{"rid", level}}); }
void AnalysisUtil::send_settings_optlanguage() { Send("settings_optlanguage", {}); }
void AnalysisUtil::send_quit_pv() { Send("quit_pv", {}); }
// Puts the event's type under "type", while the popup senders put theirs under "event".
void AnalysisUtil::Send_event_unlock(std::string_view type) { Send("event_unlock", {{"type", type}}); }
void AnalysisUtil::Send_event_game_win_pv(int32_t level) { Send("event_game_win_pv", {{"rid", level}}); }
void AnalysisUtil::Send_event_popup_info() { Send("event_popup_info", {}); }
void AnalysisUtil::Send_game_guide_pv(std::string_view type) { Send("game_guide_pv", {{"type", type}}); }
// The keys themselves come from the caller, so the event's shape is not fixed here. If the lists
// differ in length, GetParameters warns and the event goes out with the complete pairs only; two
// empty lists send it with no parameters.
void AnalysisUtil::send_exp_group_staturs_old(std::span<const std::string> keys, std::span<const std::string> values) {
  SendEvent("exp_group_status_old", false, GetParameters(keys, values));
}

}  // namespace services
