// The game's remote-key reader and its key-event tracker: one fetch, seven readers that each fall back on their own,
// and achievement events that fire once per install within their hours.
#include <gmock/gmock.h>

#include <limits>

#include "data/player_config.h"
#include "game_fixture.h"
#include "services/analysis_util.h"
#include "services/core_events.h"
#include "services/remote_config_util.h"

namespace services {
namespace {

using analysis::EventValue;
using data::PlayerConfig;
using data::Symbol;
using ::testing::ElementsAre;
using testing::GameServicesTest;
using ::testing::IsEmpty;

// These tests run the game's remote-key reader against a device whose values they choose, then
// check what reached PlayerConfig, the log and the events heard. The key-event tracker is fed
// through AnalysisUtil: it counts named events, compares the counts with rules from a file or from
// the core_events key, and sends an achievement when a group is complete. Rules go on disk before
// StartReader, and events are sent after it. Counts and achievements are kept in CoreEventRecord
// in the data directory, which is how they last over a relaunch.
class RemoteKeysTest : public GameServicesTest {
 protected:
  // Starts the reader as the application connector does and runs until its fetch has been handled.
  RemoteConfigUtil& StartReader(std::optional<std::string> device = std::nullopt) {
    // Listening begins before the reader exists, so that events sent during the fetch are heard
    // too.
    Listen(std::move(device));
    // The fixture keeps the reader because its fetch runs on over later frames and tests call it
    // afterwards. On a second start the new reader is built before the old one is destroyed.
    reader_ = std::make_unique<RemoteConfigUtil>();
    reader_->Start();
    engine::Start(life_, reader_->Fetch());
    EXPECT_TRUE(FramesUntil([] { return RemoteConfigUtil::FetchEnd(); }));
    return *reader_;
  }
  // Writes the stored rules. Call it before StartReader, so that they are there when the reader
  // starts.
  void Rules(const std::string& json) { App().Environment().WriteAtomic(DataDir() / "CoreEventCondition_1", json); }
  void SendTimes(const std::string& name, int times) {
    // No frame passes between the events, so any achievement they cause has to be sent from inside
    // SendEvent.
    for (int i = 0; i < times; ++i) AnalysisUtil::Instance().SendEvent(name);
  }

  std::unique_ptr<RemoteConfigUtil> reader_;
  // Declared after reader_ and therefore destroyed before it, so the fetch started on this
  // lifetime is let go while its reader still exists.
  engine::Lifetime life_;
};

TEST_F(RemoteKeysTest, EachKeyFallsBackOnItsOwnAndTheFetchIsReported) {
  // Good and bad values are mixed on purpose: broken rules, a text that is no number and a number
  // above 2147483647 stand beside valid ones. A reader that stopped the others on failure would
  // leave the later groups unset.
  StartReader(R"({"remote_config": {"challenge_ab_test": "4", "core_events": "{not json",
    "game_interstitial_CStest_V2": "7", "exp_difficulty": "abc", "game_inter_test_20220509": "99999999999",
    "game_reward_test_20220509": "3", "exp_pause": "B"}})");
  EXPECT_EQ(Heard("remote_config_fetch").size(), 1u);
  EXPECT_EQ(Heard("fetch_ab_test_success").size(), 1u);
  EXPECT_EQ(PlayerConfig::Get(data::Number::ChallengeABTest), 4);
  EXPECT_TRUE(PlayerConfig::Get(data::Flag::FetchABTestSucceed));
  EXPECT_TRUE(Logged("FetchCoreEvent 时出现异常/n"));
  EXPECT_EQ(PlayerConfig::Get(Symbol::AdABTestSymbol_V2).Value(), 2);  // whatever the key holds
  EXPECT_EQ(PlayerConfig::Get(Symbol::LevelDifficultyTestSymbol).Value(), 0);
  EXPECT_TRUE(Logged("error|The input string 'abc' was not in a correct format"));  // a value that is no number
  EXPECT_TRUE(Logged("exp_difficulty Group:0"));
  EXPECT_EQ(PlayerConfig::Get(Symbol::Bidding_inter_test_Symbol).Value(), 0);  // beyond 32 bits
  EXPECT_TRUE(Logged("game_inter_test_20220509 :Error :A"));
  // This key is valid and is still read although other readers failed: the 3 arrives unchanged.
  EXPECT_EQ(PlayerConfig::Get(Symbol::Bidding_reward_test_Symbol).Value(), 3);
  // This group is text and not a number, so "B" is stored as it came.
  EXPECT_EQ(PlayerConfig::Run().PausePageGroupSymbol.Value(), "B");
  // The rules file is written whatever the rules' key held.
  EXPECT_TRUE(App().Environment().Exists(DataDir() / "CoreEventCondition_1"));
  EXPECT_TRUE(App().Environment().Exists(DataDir() / "CoreEventRecord"));
}

TEST_F(RemoteKeysTest, OfflineTheReadersStillRunAndNothingIsReportedOfTheFetch) {
  StartReader(R"({"reachable": false})");
  EXPECT_THAT(Heard("remote_config_fetch"), IsEmpty());
  EXPECT_THAT(Heard("fetch_ab_test_success"), IsEmpty());  // no default holds it
  EXPECT_EQ(PlayerConfig::Run().PausePageGroupSymbol.Value(), "A");
  EXPECT_EQ(PlayerConfig::Get(Symbol::AdABTestSymbol_V2).Value(), 2);
  // A key that nothing holds yet is no error: every start before a first fetch meets it.
  EXPECT_TRUE(Logged("info|the value of challenge_ab_test holds no text"));
  // Every recorded line is searched, and rfind at position 0 picks those that begin with the error
  // level. An absent key may be mentioned at info level but must not appear among the errors.
  for (const auto& line : lines)
    if (line.rfind("error|", 0) == 0)
      EXPECT_TRUE(line.find("holds no text") == std::string::npos && line.find("input string ''") == std::string::npos)
          << line;
}

TEST_F(RemoteKeysTest, OfflineTheShippedDefaultsLeaveTheChallengeGroupOfAnEarlierFetchAlone) {
  RelaunchWithAssets();
  // Set after the relaunch and before the reader starts, so that a reader which wrote a default
  // over it would be caught by the check for 4.
  PlayerConfig::Set(data::Number::ChallengeABTest, 4);  // what an earlier run fetched
  remoteSetting = App()
                      .Environment()
                      .Read(App().Options().assetDir / "settings" / "framework" / "RemoteConfigSetting.json")
                      .value_or("");
  // Without this check an unreadable settings file would give an empty text, and the test would
  // say nothing about the shipped defaults.
  ASSERT_FALSE(remoteSetting.empty());
  StartReader(R"({"reachable": false})");
  EXPECT_THAT(Heard("fetch_ab_test_success"), IsEmpty());
  EXPECT_EQ(PlayerConfig::Get(data::Number::ChallengeABTest), 4);
  EXPECT_EQ(PlayerConfig::Run().PausePageGroupSymbol.Value(), "A");  // a default
}

TEST_F(RemoteKeysTest, RemoteRulesReplaceTheStoredOnesAndAchievementsFireOnceWithinTheirHours) {
  // The stored group needs a single win, so if it survived the fetch it would fire on the first of
  // the nine below. The odd key names are part of the file format and have to match to the letter.
  Rules(R"({"<DataList>k__BackingField": [{"<AcEventName>k__BackingField": "old", "<MaxTime>k__BackingField": 48,
    "<EventList>k__BackingField": [{"<EventName>k__BackingField": "game_win_pv", "<EventTimes>k__BackingField": 1}]}]})");
  const std::string rules = R"({"<DataList>k__BackingField": [
    {"<AcEventName>k__BackingField": "ten_wins", "<MaxTime>k__BackingField": 48, "<EventList>k__BackingField": [
      {"<EventName>k__BackingField": "game_win_pv", "<EventTimes>k__BackingField": 10}]},
    {"<AcEventName>k__BackingField": "three_wins", "<MaxTime>k__BackingField": 48, "<EventList>k__BackingField": [
      {"<EventName>k__BackingField": "game_win_pv", "<EventTimes>k__BackingField": 3}]},
    {"<AcEventName>k__BackingField": "three_wins", "<MaxTime>k__BackingField": 48, "<EventList>k__BackingField": [
      {"<EventName>k__BackingField": "game_win_pv", "<EventTimes>k__BackingField": 2}]}]})";
  nlohmann::ordered_json device;
  // Assigning a string makes core_events a JSON string that contains the rules as escaped text,
  // not a nested object, because a remote value is text.
  device["remote_config"]["core_events"] = rules;
  StartReader(device.dump());

  // Nine wins pass the thresholds 2 and 3 but not 10. The last group fires at win 2. At win 3 the
  // other three_wins group is complete as well, but its name has already been achieved.
  SendTimes("game_win_pv", 9);
  EXPECT_THAT(Heard("old"), IsEmpty());  // the remote rules replaced the stored ones
  // Counts are shared by the groups; of the two groups of one name only the first to fire (at 2 wins) sends.
  ASSERT_EQ(Heard("three_wins").size(), 1u);
  // The event carries the count at the moment of firing, so 2 shows which of the two groups sent
  // it.
  EXPECT_EQ(Heard("three_wins")[0].params, (std::vector<std::pair<std::string, EventValue>>{{"game_win_pv", 2}}));
  EXPECT_THAT(Heard("ten_wins"), IsEmpty());
  SendTimes("game_win_pv", 1);
  ASSERT_EQ(Heard("ten_wins").size(), 1u);
  EXPECT_EQ(Heard("ten_wins")[0].At("game_win_pv"), EventValue(int64_t(10)));

  // Once achieved, never again: not later in the run, not after a relaunch.
  Relaunch();
  // Clearing leaves only what the new run sends. Its 12 wins would pass both thresholds even if
  // counting began again at zero, so the silence comes from the stored achievements.
  heard.clear();
  StartReader(device.dump());
  SendTimes("game_win_pv", 12);
  EXPECT_THAT(Heard("ten_wins"), IsEmpty());
  EXPECT_THAT(Heard("three_wins"), IsEmpty());
}

TEST_F(RemoteKeysTest, ACountReadBackAtTheLargestValueStaysThere) {
  // A record file holding the largest count (damaged, or an old one): one more event must not overflow it.
  CoreEventRecord record;
  record.CoreDict.Dictionary()["ce_wins"] = std::numeric_limits<int32_t>::max();
  record.RecordEvent("ce_wins");
  EXPECT_EQ(record.Count("ce_wins"), std::numeric_limits<int32_t>::max());
  // A name the record has not met starts from 0, so its first event gives 1.
  record.RecordEvent("ce_new");
  EXPECT_EQ(record.Count("ce_new"), 1);
}

TEST_F(RemoteKeysTest, AGroupCannotFireOnceItsHoursHavePassed) {
  Rules(R"({"<DataList>k__BackingField": [{"<AcEventName>k__BackingField": "two_starts", "<MaxTime>k__BackingField": 48,
    "<EventList>k__BackingField": [{"<EventName>k__BackingField": "game_start_pv", "<EventTimes>k__BackingField": 2}]}]})");
  StartReader();
  SendTimes("game_start_pv", 1);
  // The first start falls inside the 48 hours and the other three after 49. The total of 4 is
  // above the 2 required, so only the time limit can keep the group from firing.
  Wall().Advance(std::chrono::hours(49));
  SendTimes("game_start_pv", 3);
  EXPECT_THAT(Heard("two_starts"), IsEmpty());
}

TEST_F(RemoteKeysTest, ACountIsWrittenAfterItsFrameAndAnAchievementOrAPauseAtOnce) {
  // The second group asks for 99 wins and the test sends 3, so the write seen at the pause cannot
  // be owed to an achievement.
  Rules(R"({"<DataList>k__BackingField": [{"<AcEventName>k__BackingField": "two_starts", "<MaxTime>k__BackingField": 48,
    "<EventList>k__BackingField": [{"<EventName>k__BackingField": "game_start_pv", "<EventTimes>k__BackingField": 2}]},
    {"<AcEventName>k__BackingField": "wins", "<MaxTime>k__BackingField": 48, "<EventList>k__BackingField": [
      {"<EventName>k__BackingField": "game_win_pv", "<EventTimes>k__BackingField": 99}]}]})");
  StartReader();
  // Reads the file into a record of its own each time, so the checks see what was written and not
  // what the tracker holds in memory.
  const auto onDisk = [this] {
    CoreEventRecord record;
    const auto text = App().Environment().Read(DataDir() / "CoreEventRecord");
    EXPECT_TRUE(text && data::RecordJson<CoreEventRecord>::Read(*text, record) == data::ReadOutcome::Filled);
    return record;
  };
  SendTimes("game_start_pv", 1);
  EXPECT_EQ(onDisk().Count("game_start_pv"), 0);  // not inside the frame that counted it
  Frames(2);                                      // handed to a worker at its end, which runs between frames
  EXPECT_EQ(onDisk().Count("game_start_pv"), 1);

  SendTimes("game_start_pv", 1);  // fires
  ASSERT_EQ(Heard("two_starts").size(), 1u);
  // No frame has run since the event that fired, so the record was written within SendEvent.
  EXPECT_TRUE(onDisk().IsAced("two_starts"));
  EXPECT_EQ(onDisk().Count("game_start_pv"), 2);

  // Focus is given first so that taking it away below is a real change. The three wins are then on
  // disk without a frame having passed.
  App().SetFocus(true);
  SendTimes("game_win_pv", 3);
  App().SetFocus(false);
  EXPECT_EQ(onDisk().Count("game_win_pv"), 3);
}

TEST_F(RemoteKeysTest, TheReadersOutsideTheFetchFollowTheSamePattern) {
  auto& reader = StartReader(R"({"remote_config": {"exp_challenge": "3", "game_reward_CStest_V2": "0",
    "exp_interad": "x", "game_interstitial_cs_test": "5", "custom_exp": "6"}})");
  // These readers are not part of what StartReader runs, so the test calls each one by hand once
  // the fetch is done.
  reader.FetchChallengeTest();
  reader.FetchADRewardABTest_V2();
  reader.PauseADABTest();
  reader.FetchADABTest();
  reader.GetKeyAndSetProperty("custom_exp", "exp_custom", Symbol::AdRewardABTestSymbol);
  // The device holds no such key. The reader still goes through to the end, and the property is
  // sent with group 0.
  reader.GetKeyAndSetProperty("absent_exp", "exp_absent", Symbol::Mintegral_inter_test_Symbol);
  EXPECT_EQ(PlayerConfig::Get(data::Number::NewChallengeABTest), 3);
  // The key holds "0" but the group is 2: like the interstitial V2 reader, this one does not take
  // its group from the value.
  EXPECT_EQ(PlayerConfig::Get(Symbol::AdRewardABTestSymbol_V2).Value(), 2);
  EXPECT_EQ(PlayerConfig::Get(Symbol::AdPauseABTestSymbol).Value(), 0);
  EXPECT_TRUE(Logged("PauseGroup:0"));
  EXPECT_EQ(PlayerConfig::Get(Symbol::AdABTestSymbol).Value(), 5);
  EXPECT_EQ(PlayerConfig::Get(Symbol::AdRewardABTestSymbol).Value(), 6);
  Frames(3);
  std::map<std::string, std::string> properties;
  // A later line of the same name overwrites an earlier one, so the map ends with the last value
  // sent for each property.
  for (const auto& line : Sent("analytics", "user_property")) properties[line["name"]] = line["params"]["value"];
  EXPECT_EQ(properties["exp_1"], "3");
  EXPECT_EQ(properties["exp_4"], "2");
  EXPECT_EQ(properties["exp_custom"], "6");
  EXPECT_EQ(properties["exp_absent"], "0");

  std::set<int32_t> groups;
  // The groups are drawn at random and 0 is not one of them. 200 draws make it very unlikely, if
  // the three are about equally frequent, that one does not turn up.
  for (int i = 0; i < 200; ++i) {
    reader.LocalRamdomTest(Symbol::Mintegral_reward_test_Symbol);
    groups.insert(PlayerConfig::Get(Symbol::Mintegral_reward_test_Symbol).Value());
    // Each draw is stored in two places, and they have to agree after every call.
    EXPECT_EQ(PlayerConfig::Get(data::Number::LocalTestSymbol),
              PlayerConfig::Get(Symbol::Mintegral_reward_test_Symbol).Value());
  }
  EXPECT_EQ(groups, (std::set<int32_t>{-1, 1, 2}));
}

TEST(CoreEventConditionTest, TableRowsGoInPairsUpToTheFirstBlankName) {
  CoreEventCondition rules;
  // The first cell is the achievement's name, the second its hours, and then come name and count
  // in turn. The blank seventh cell ends the list, so "c" is not read. A count that is no number,
  // like "n", becomes 0 but keeps its pair.
  const EventGroup group = rules.Parse({"ach", "x", "a", "2", "b", "n", " ", "9", "c", "1"});
  EXPECT_EQ(group.AcEventName, "ach");
  EXPECT_EQ(group.MaxTime, 0);  // unparsable
  ASSERT_EQ(group.EventList.size(), 2u);
  EXPECT_EQ(group.EventList[0].EventName, "a");
  EXPECT_EQ(group.EventList[0].EventTimes, 2);
  EXPECT_EQ(group.EventList[1].EventName, "b");
  EXPECT_EQ(group.EventList[1].EventTimes, 0);
}

}  // namespace
}  // namespace services
