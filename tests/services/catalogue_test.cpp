// The game's event catalogue: names, keys, their order and value forms as the format fixes them (irregular ones
// included), the values it gathers itself, the remembered level start, breadcrumbs and the pairing of lists.
#include <gmock/gmock.h>

#include "data/game_instance.h"
#include "data/guide_config.h"
#include "game_fixture.h"
#include "services/analysis_util.h"

namespace services {
namespace {

using analysis::EventValue;
using ::testing::ElementsAre;
using testing::GameServicesTest;
using testing::HeardEvent;
using ::testing::IsEmpty;

using Params = std::vector<std::pair<std::string, EventValue>>;
// EventValue compares by alternative as well as by value, so the integer 3 and the text "3"
// differ. Spelling both forms out lets a table row tell them apart, as the amount does: text in
// tools_buy, an integer in tools_get.
EventValue I(int64_t v) { return v; }
EventValue T(const char* v) { return std::string(v); }

// Each sender must raise exactly one event, and its parameters are compared as an ordered list of
// pairs. Swapping two keys, or sending a number as text, therefore fails just as a wrong value
// does.
TEST_F(GameServicesTest, SendersFixTheirNamesKeysAndForms) {
  Listen();
  auto& util = AnalysisUtil::Instance();
  struct Row {
    std::function<void()> send;
    std::string name;
    Params params;
  };
  // Several expectations look like slips but are the fixed form and must stay: the key "maigc",
  // the skip sender reporting game event "guide_tutorial_start", and the music and sound switches
  // where true gives "off" and false gives "on". Booleans have no common form either:
  // easy_mode_switch sends the integer 1, banner_ad_impression the text "True".
  const std::vector<Row> rows = {
      {[&] { util.send_home_pv(12); }, "home_pv", {}},
      {[&] { util.send_game_bombExp_pv(3); }, "game_bombExplode_pv", {{"rid", I(3)}}},
      {[&] { util.send_game_treasurebox_receive(4); },
       "game_treasurebox_receive",
       {{"rid", I(4)}, {"cloth", I(0)}, {"maigc", I(0)}, {"shuffle", I(0)}, {"find", I(0)}}},
      {[&] { util.send_guide_tutorial_skip(2); }, "guide_tutorial_start", {{"page", I(2)}}},
      {[&] { util.send_settings_btnmusic(7, true); }, "settings_btnmusic", {{"rid", I(7)}, {"status", T("off")}}},
      {[&] { util.send_game_stopmenu_btnsound(7, false); },
       "game_stopmenu_btnsound",
       {{"rid", I(7)}, {"status", T("on")}}},
      {[&] { util.SendBuyProp("magic", "3", "shop"); },
       "tools_buy",
       {{"type", T("magic")}, {"amount", T("3")}, {"from", T("shop")}}},
      {[&] { util.SendToolsGet("magic", 3, 5, "chest"); },
       "tools_get",
       {{"type", T("magic")}, {"amount", I(3)}, {"current", I(5)}, {"from", T("chest")}}},
      {[&] { util.Send_ZenMode_Switch(true); }, "easy_mode_switch", {{"status", I(1)}}},
      {[&] { util.Send_daily_claimDouble(3); }, "daily_claimdouble", {{"day", I(3)}}},
      {[&] { util.SendTileTurnOff("4", "12", TurnOffTileFrom::unlock_tile); },
       "tile_turn_off",
       {{"id", T("4")}, {"rid", T("12")}, {"from", T("unlock_tile")}}},
      {[&] { util.Send_things_unlock_success("tile", 4); }, "tile_unlock_success", {{"id", I(4)}}},
      {[&] {
         // The date travels as one integer in year, month, day order with two digits each for
         // month and day: 2026 * 10000 + 1 * 100 + 1 = 20260101. A one-digit month and day are
         // used so that lost zero padding would show.
         util.SendDcMainPv(
             std::chrono::year_month_day{std::chrono::year(2026), std::chrono::January, std::chrono::day(1)}, true, 2,
             3, 4, 5);
       },
       "DC_main_pv",
       {{"date", I(20260101)},
        {"isCompleted", I(1)},
        {"plantID", I(2)},
        {"monthWins", I(3)},
        {"totalMonths", I(4)},
        {"totalWins", I(5)}}},
      {[&] { util.Send_Remote_Fetch(1.23456f); }, "remote_config_fetch", {{"time", T("1.235")}}},
      {[&] { util.send_banner_impression(true); }, "banner_ad_impression", {{"ad_show", T("True")}}},
      {[&] { util.SendFailUnlimitedClick("Bomb", 9); }, "game_timeremove_popup", {{"type", T("Bomb")}, {"rid", I(9)}}},
      {[&] { util.Send_worldtrip_Relocate(30); }, "worldtrip_relocate", {{"reach_lv", I(30)}}},
  };
  // The list is emptied before each send, so the count of 1 belongs to that row alone. The count
  // is asserted because the next checks read heard[0], which would be out of range if nothing had
  // been sent.
  for (const auto& row : rows) {
    heard.clear();
    row.send();
    ASSERT_EQ(heard.size(), 1u) << row.name;
    EXPECT_EQ(heard[0].name, row.name);
    EXPECT_EQ(heard[0].params, row.params) << row.name;
  }
}

TEST_F(GameServicesTest, AFewSendersSendTwoOrBuildTheirListAsTheyGo) {
  Listen();
  auto& util = AnalysisUtil::Instance();
  // A single call raises two events in this order, and the first has an empty parameter list.
  util.send_guide_tutorial_start();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].name, "guide_tutorial_start");
  EXPECT_THAT(heard[0].params, IsEmpty());
  EXPECT_EQ(heard[1].name, "tutorial_begin");

  heard.clear();
  // The last argument decides the shape of the list. With 0 the wait_time key is left out
  // altogether, and with 3 it is inserted just before net_status, which stays last in both cases.
  util.send_reward_ad_impression(true, "victory", "double", 0);
  util.send_reward_ad_impression(false, "victory", "double", 3);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_THAT(heard[0].Keys(), ElementsAre("ad_show", "impression_scene", "from", "net_status"));
  EXPECT_THAT(heard[1].Keys(), ElementsAre("ad_show", "impression_scene", "from", "wait_time", "net_status"));
  // The flag is lower-case text here, unlike the "True" of the banner event.
  EXPECT_EQ(heard[1].At("ad_show"), T("false"));
  EXPECT_EQ(heard[1].At("wait_time"), I(3));
}

TEST_F(GameServicesTest, TheResultEventsCarryTheLastLevelStartInTheirOrder) {
  Listen();
  auto& util = AnalysisUtil::Instance();
  // Sent before any game_play, so the fields that come from the remembered level start must show
  // their defaults: 0 for the two numbers and "000" for the block type.
  util.send_game_over_pv(5, 10, "bomb", 1, "main", "A", 2, 3, 0, 1, 0, 0, 7, 20);
  auto over = Only("game_over_pv");
  EXPECT_EQ(over.params.size(), 22u);
  EXPECT_EQ(over.At("new_tile"), I(0));  // no level start yet in this run
  EXPECT_EQ(over.At("time_limit"), I(0));
  EXPECT_EQ(over.At("block_type"), T("000"));

  // This call leaves its values behind for later result events. The 150 passed here is what
  // game_win_pv reports as time_limit below, although the win call has no 150 among its own
  // arguments.
  util.send_game_play("first", 1, "main", "A", 12, 150, 3);
  auto play = Only("game_play");
  EXPECT_THAT(play.Keys(), ElementsAre("rid", "from", "block_type", "new_tile", "tile_id", "pairs", "time_limit",
                                       "mode", "move_type", "templateID"));
  EXPECT_EQ(play.At("new_tile"), I(1));  // the picture set was never used

  util.send_game_win_pv(1, 40, 110, "main", 3, 0, 4, 2, 80, /*stars*/ 3, /*retry*/ 1, 0, 0, 0, 0, 5, 3, 12);
  auto win = Only("game_win_pv");
  // Asserted, since a shorter list would make the indexed reads below run past the end.
  ASSERT_EQ(win.params.size(), 22u);
  // The call passes stars (3) before retry (1), but the event lists retry first. Position and key
  // are checked together, and the two values differ so that an exchange cannot go unnoticed.
  EXPECT_EQ(win.params[14], (std::pair<std::string, EventValue>{"retry", I(1)}));
  EXPECT_EQ(win.params[15], (std::pair<std::string, EventValue>{"stars", I(3)}));
  EXPECT_EQ(win.At("time_limit"), I(150));
  EXPECT_EQ(win.At("new_tile"), I(1));
}

TEST_F(GameServicesTest, WrongMovesOnlyOnEarlyLevelsAndNeverForUnequalTiles) {
  Listen();
  using Type = data::GuideConfig::ErrorGuideType;
  auto& util = AnalysisUtil::Instance();
  // Three calls give two events: NoPath is reported as "block", MoreTurns as "turn", and NoSame
  // sends nothing.
  util.SendWrongMove(Type::NoPath, 3);
  util.SendWrongMove(Type::MoreTurns, 4);
  util.SendWrongMove(Type::NoSame, 5);
  auto moves = Heard("wrong_move");
  ASSERT_EQ(moves.size(), 2u);  // outside a level the board's level counts as early
  EXPECT_EQ(moves[0].params, (Params{{"type", T("block")}, {"rid", I(3)}}));
  EXPECT_EQ(moves[1].At("type"), T("turn"));
}

TEST_F(GameServicesTest, NetworkStatusFollowsTheReachability) {
  // Only the first element names std::pair. That fixes the element type of the list, and the bare
  // braces of the second convert to it.
  for (auto [device, status] : {std::pair{R"({"reachable": false})", "No"}, {R"({"reachable": true})", "WiFi"}}) {
    // Each reachability gets a run of its own, and the list is cleared after the relaunch so that
    // Only finds just the click sent under this device.
    Relaunch();
    heard.clear();
    Listen(device);
    AnalysisUtil::Instance().send_reward_ad_click();
    EXPECT_EQ(Only("reward_ad_click").params, (Params{{"net_status", T(status)}})) << device;
  }
}

TEST_F(GameServicesTest, TheShopRemembersWhereItWasOpenedFrom) {
  Listen();
  // The sender has a side effect besides its event: it stores the scene in the shared
  // GameInstance, so the call also changes state read outside the analytics.
  AnalysisUtil::Instance().Send_shop_pv("outOfCoin", 1);
  EXPECT_EQ(data::GameInstance::Instance().mPurchaseSceneFlag, "outOfCoin");
  EXPECT_EQ(Only("shop_pv").params, (Params{{"from", T("outOfCoin")}, {"tab", I(1)}}));
}

TEST_F(GameServicesTest, PairedListsTakeTheShorterLengthAndWarn) {
  Listen();
  // Three keys meet two values. Pairs are formed by position, a with 1 and b with 2, and "c" is
  // dropped without an event parameter. The mismatch is logged but does not stop the send.
  const std::vector<std::string> keys{"a", "b", "c"}, values{"1", "2"};
  AnalysisUtil::Instance().send_exp_group_staturs_old(keys, values);
  EXPECT_EQ(Only("exp_group_status_old").params, (Params{{"a", T("1")}, {"b", T("2")}}));
  EXPECT_TRUE(Logged("key.Length != value.Length"));
}

TEST_F(GameServicesTest, BreadcrumbsGoStraightToTheCrashLogAndAFailureOnlyToTheErrorLog) {
  Listen();
  AnalysisUtil::Instance().SendCrashlytics("ToGameStart");
  ASSERT_EQ(Sent("crashlytics", "log").size(), 1u);
  EXPECT_EQ(Sent("crashlytics", "log")[0]["name"], "ToGameStart");
  EXPECT_THAT(heard, IsEmpty());  // not through the analytics module

  Relaunch();
  // In this run the crash log is set to fail. The call must still return normally, because an
  // exception leaving it would end the test before the checks below.
  Listen(R"({"fail": ["crashlytics"]})");
  AnalysisUtil::Instance().SendCrashlytics("PopAll_true");  // the caller goes on
  EXPECT_EQ(Sent("crashlytics", "log").size(), 1u);
  EXPECT_TRUE(Logged("Crashlytics PopAll_true"));
}

}  // namespace
}  // namespace services
