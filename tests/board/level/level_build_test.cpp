// Level records, the picture arrays of a build, the move modes and the time operations, on small fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board/asset_logic.h"
#include "board/level_data.h"
#include "board/level_data_20.h"
#include "board/level_manager.h"
#include "board/player_ability_manager.h"
#include "board/tile_factory.h"
#include "data/data_fixture.h"
#include "data/game_asset.h"

namespace board {
namespace {

// Counts how often each style occurs, which lets tests compare arrays whose order is random.
// Reading a missing style with [] yields 0 but also adds it to the map.
std::map<int32_t, int32_t> Counts(const std::vector<int32_t>& styles) {
  std::map<int32_t, int32_t> counts;
  for (int32_t s : styles) ++counts[s];
  return counts;
}

TEST(LevelDatasParse, AuthoringLinesAndTheirClamps) {
  LevelDatas table;
  struct Case {
    data::Cells cells;
    int32_t column, row, time, rocket, stone;
  };
  // The first row asks for 1 column and gets 2. In the third, 5 * 5 is 25 cells, so 20 rockets and
  // 30 stones are both cut to 25 / 2 = 12, rounded down.
  const Case cases[] = {
      {{"7", "1*9", "60", "0", "0", "2", "0", "0", "0", "0", "0", "0", "0"}, 2, 9, 60, 0, 0},
      {{"8", "7*12", "x", "0", "0", "2", "0", "1", "0", "0", "0", "0", "0"}, 7, 12, 0, 1, 0},  // a bad time: untimed
      {{"9", "5*5", "90", "0", "0", "2", "0", "20", "0", "30", "0", "0", "0"}, 5, 5, 90, 12, 12},  // half of 25
  };
  for (const auto& c : cases) {
    const LevelData r = table.Parse(c.cells);
    EXPECT_EQ(std::tuple(r.Column, r.Row, r.Time, r.Rocket, r.Stone),
              std::tuple(c.column, c.row, c.time, c.rocket, c.stone))
        << c.cells[0];
  }
  // Too few cells is an error for a single row, and so is a size without the * between its
  // numbers. A bad time is treated more mildly and becomes 0.
  EXPECT_THROW(table.Parse({"1", "5*6", "0"}), std::invalid_argument);
  EXPECT_THROW(table.Parse({"1", "56", "0", "0", "0", "2", "0", "0", "0", "0", "0", "0", "0"}), std::invalid_argument);
  // The comment line and the broken second line are skipped, so DataList[1] is level 3: an index
  // into the list is not a level number.
  table.OnGenerateData("# comment\n1,5*6,0,0,0,2,0,0,0,0,0,0,0\n2,bad\n3,5*8,0,0,0,2,0,0,0,0,0,0,0\n");
  ASSERT_EQ(table.DataList.size(), 2u) << "the short line is left out, not the table";
  EXPECT_EQ(table.DataList[1].Level, 3);
}

TEST(LevelDatasParse, TheOlderRowHasNoLevelNumberAndCapsPictures) {
  LevelDatas_20 table;
  // The same 13 cells as in the newer row, but the first is already the size. With no number to
  // read, Level stays 0.
  const LevelData_20 r = table.Parse({"5*5", "90", "1", "4", "2", "12", "6", "20", "3", "30", "1", "2", "1"});
  EXPECT_EQ(std::tuple(r.Level, r.Column, r.Row, r.Time, r.LandmineCount, r.MoveWay, r.Repeat),
            std::tuple(0, 5, 5, 90, 1, 4, 2));
  EXPECT_EQ(std::tuple(r.LimitStyle, r.Style, r.Rocket, r.RealRebirthCount, r.RebirthCount, r.Stone, r.Wood),
            std::tuple(12, 6, 12, 3, 0, 12, 1))
      << "rockets and stone at most half of 25; the regrowth cell counts what is still to come";
  // This clone keeps Style and LimitStyle, whereas the clone of a LevelData resets its Style to 0.
  const LevelData_20 copy = r.Clone();
  EXPECT_EQ(std::tuple(copy.LimitStyle, copy.Style, copy.Rocket), std::tuple(12, 6, 12));
  EXPECT_THROW(table.Parse({"5*5", "90"}), std::invalid_argument);
  EXPECT_THROW(LevelFactorySO().Create(), std::logic_error);
}

TEST(LevelDataRecord, CloneCountersAndDirection) {
  LevelData row;
  row.LandmineCount = 2;
  row.RebirthCount = 3;
  // The remaining counter starts at 0 here, since setting LandmineCount does not fill it. Three
  // uses take it to -3, so a caller that tests it must expect negative values.
  row.UseLandmine();
  row.UseLandmine();
  row.UseLandmine();
  EXPECT_EQ(row.RealLandmineCout, -3) << "no floor";
  row.Style = 7;
  row.MoveShift = 1;
  row.MoveMode = MoveMode::Move_4;
  // A clone is a fresh start for a level: the remaining counters are refilled from LandmineCount
  // and RebirthCount, here 2 and 3, and what a build has set (style, shift and mode) goes back to
  // its defaults.
  const LevelData copy = row.Clone();
  EXPECT_EQ(copy.RealLandmineCout, 2);
  EXPECT_EQ(copy.RealRebirthCount, 3);
  EXPECT_EQ(std::tuple(copy.Style, copy.MoveShift, copy.MoveMode), std::tuple(0, 0, MoveMode::Fixed));

  LevelData moving;
  moving.MoveWay = 1;
  moving.RefreshDirection();
  EXPECT_EQ(moving.MoveDirection, 0);
  moving.MoveWay = 4;
  moving.MoveDirection = 3;
  // With a MoveWay of 4 the refresh takes a direction of 3 on to 4, while the MoveWay of 1 above
  // ends at 0.
  moving.RefreshDirection();
  EXPECT_EQ(moving.MoveDirection, 4);
  LevelData reborn;
  reborn.RealRebirthCount = 1;
  EXPECT_TRUE(reborn.NeedRebirth());
  EXPECT_EQ(MoveModeExtension::GetModeChar(MoveMode(2)), "move-4");
  EXPECT_EQ(MoveModeExtension::GetModeChar(MoveMode(9)), "fixed");
}

class LevelBuildTest : public data::testing::DataTest {
 protected:
  // Both catalogues are registered anew before each test, ahead of the build and load calls that
  // follow.
  void SetUp() override {
    data::GameAsset::Register();
    TileCatalogue::Register();
  }
};

TEST_F(LevelBuildTest, PlainBoardRocketsFirstThenFourCellsAPicture) {
  LevelData level;
  level.Column = 5;
  level.Row = 8;
  level.Rocket = 2;
  const auto styles = LevelBuildLogic::Build(level, nullptr);
  ASSERT_EQ(styles.size(), 40u);
  auto counts = Counts(styles);
  // A rocket unit is a pair, so 2 units fill 4 cells. The other 36 cells take four of each
  // picture, which makes 9 pictures.
  EXPECT_EQ(counts[LevelData::RocketStyle], 4);
  // The rocket entry is taken out so that the size and the loop below deal with pictures alone.
  counts.erase(LevelData::RocketStyle);
  EXPECT_EQ(counts.size(), 9u);
  for (auto [picture, n] : counts) {
    EXPECT_EQ(n, 4) << picture;
    EXPECT_TRUE(picture >= 0 && picture <= 20);
  }
  level.Column = 7;
  level.Row = 14;  // 98 cells need 25 pictures
  // Pictures run from 0 to 20, so there are 21 to choose from. A board that needs more is refused
  // with an exception instead of using a picture for a further group.
  EXPECT_THROW(LevelBuildLogic::Build(level, nullptr), std::invalid_argument);
}

TEST_F(LevelBuildTest, PicturesWithARemovalEffectEnterFirst) {
  // The order is random, so one good result proves little; the same check is repeated twenty
  // times.
  for (int i = 0; i < 20; ++i) {
    const auto order = LevelBuildLogic::TakeStyles({4, 17});
    ASSERT_EQ(order.size(), 21u);
    // Compared as a set, because the two preferred pictures may come in either order. The rest
    // follow, and the size of 21 shows that none is dropped.
    EXPECT_EQ(std::set(order.begin(), order.begin() + 2), (std::set<int32_t>{4, 17}));
  }
}

TEST_F(LevelBuildTest, TemplateKeepsItsGroupsAndEmptyCells) {
  // In the template a positive number ties cells into a group with one picture, 0 leaves the cell
  // to the build and -1 keeps it empty.
  data::LevelTemplate t{1, 7, {1, 1, 0, 0, 0, 0, -1}};
  LevelData level;
  // With a Repeat of 1 each free picture fills a single pair, so the four free cells hold two
  // different pictures.
  level.Repeat = 1;
  for (int i = 0; i < 10; ++i) {
    const auto styles = LevelBuildLogic::Build(level, &t);
    ASSERT_EQ(styles.size(), 7u);
    EXPECT_EQ(styles[0], styles[1]);
    EXPECT_EQ(styles[6], LevelData::NoneStyle);
    auto counts = Counts(std::vector(styles.begin() + 2, styles.begin() + 6));
    EXPECT_EQ(counts.size(), 2u);
    for (auto [picture, n] : counts) EXPECT_EQ(n, 2);
    // The free cells must not take the picture of the group, or the group would no longer stand
    // apart.
    EXPECT_FALSE(counts.count(styles[0]));
  }
}

TEST_F(LevelBuildTest, ShuffleMovesPicturesOnlyAmongFilledCells) {
  // Empty cells sit at the start and in the middle, so a shuffle that treated the array as one run
  // of pictures would move them.
  std::vector<int32_t> styles{LevelData::NoneStyle, 1, 1, 2, LevelData::NoneStyle, 2, 3, 3};
  for (int i = 0; i < 10; ++i) {
    LevelBuildLogic::Shuffle(styles);
    EXPECT_EQ(styles[0], LevelData::NoneStyle);
    EXPECT_EQ(styles[4], LevelData::NoneStyle);
    // The counts guard against a lost or doubled picture, which would leave a tile without a
    // partner. The key -2 is the value of an empty cell.
    EXPECT_EQ(Counts(styles), (std::map<int32_t, int32_t>{{-2, 2}, {1, 2}, {2, 2}, {3, 2}}));
  }
}

TEST_F(LevelBuildTest, MoveModesUpToLevelHundredFollowTheRow) {
  struct Case {
    int32_t way, shift;
    MoveMode mode;
    int32_t wayAfter, shiftAfter;
  };
  // Any way above 0 gives Move_1, whether it is 1 or 4; otherwise a shift gives Shift_1. A zero in
  // the row becomes -1, so {0, 1} ends with way -1 and shift 1.
  for (const Case& c : {Case{4, 0, MoveMode::Move_1, 4, -1}, Case{1, 0, MoveMode::Move_1, 1, -1},
                        Case{0, 1, MoveMode::Shift_1, -1, 1}, Case{0, 0, MoveMode::Fixed, -1, -1}}) {
    LevelData level;
    level.MoveWay = c.way;
    level.MoveShift = c.shift;
    LevelBuildLogic::RebuildMoveData(level, 80);
    EXPECT_EQ(std::tuple(level.MoveMode, level.MoveWay, level.MoveShift), std::tuple(c.mode, c.wayAfter, c.shiftAfter));
    // Checked for moving boards alone. The direction is drawn from 0 to 3, so the test fixes the
    // range and not a value.
    if (level.MoveWay > 0) EXPECT_TRUE(level.MoveDirection >= 0 && level.MoveDirection < 4);
  }
}

TEST_F(LevelBuildTest, OneRandomBombInEachBlockOfEightAboveHundred) {
  int bombs = 0;
  // The range starts at 104 = 13 * 8, so that no block is cut in two. Which level of a block gets
  // the bomb is random, so the bombs are added up over the whole range instead of being looked for
  // in one level.
  for (int32_t n = 104; n < 200; ++n) {
    LevelData level;
    level.Level = n;
    LevelBuildLogic::RebuildLandMine(level, n);
    bombs += level.RealLandmineCout;
  }
  EXPECT_EQ(bombs, 12);  // levels 104..199 hold twelve whole blocks
}

TEST_F(LevelBuildTest, AssetLogicLoadsADataAssetByAddressAFrameLater) {
  auto load = AssetLogic::LoadAssetAsync<data::GameAsset>(data::GameAsset::kAddress);
  auto unknown = AssetLogic::LoadAssetAsync<data::GameAsset>("Data/NoSuchAsset");
  // Even an asset that is at hand is not delivered within the call itself, so callers have to be
  // ready to wait a frame.
  EXPECT_FALSE(load.IsDone());
  Frames(1);
  ASSERT_TRUE(load.IsDone());
  // The asynchronous path hands out the same object as a direct load, not a second copy.
  EXPECT_EQ(load.Result(), engine::Assets::Instance().Load<data::GameAsset>(data::GameAsset::kAddress));
  EXPECT_NE(load.Result(), nullptr);
  // An unknown address still completes, with a null result, so a waiting caller is not left
  // hanging and must test the result.
  ASSERT_TRUE(unknown.IsDone());
  EXPECT_EQ(unknown.Result(), nullptr);
}

class TunerTest : public data::testing::DataTest {
 protected:
  GameTunerUtil& tuner = GameTunerUtil::Instance();
  // Returns a copy of the times recorded for one layout, oldest first; a later update does not
  // change a list already fetched.
  std::vector<int32_t> Times(int32_t c, int32_t r) {
    return tuner.Data().GameTunerDic.Dictionary()[CsvBasicTime::CountToLayout(c, r)].timeList;
  }
};

TEST_F(TunerTest, FailedLevelsRecordTheWholeBoardEstimateOrNothing) {
  LevelBuildLogic::UpdateUserFailedData(5, 8, 60, 20, 40);
  LevelBuildLogic::UpdateUserFailedData(5, 8, 50, 30, 40);
  // The estimate scales the time spent to the whole board: 60 * 40 / 20 = 120, and 50 * 40 / 30 =
  // 66.7, which is cut to 66.
  EXPECT_EQ(Times(5, 8), (std::vector<int32_t>{120, 66}));
  // Nothing removed: an infinite estimate; no time spent: 0. Neither may reach the tuner.
  LevelBuildLogic::UpdateUserFailedData(5, 8, 60, 0, 40);
  LevelBuildLogic::UpdateUserFailedData(5, 8, 0, 0, 40);
  LevelBuildLogic::UpdateUserFailedData(5, 8, 0, 10, 40);
  // The tuner refuses a negative time itself, so the rule also holds for callers that do not go
  // through UpdateUserFailedData.
  tuner.UpdateLayoutTime(5, 8, -5);
  EXPECT_EQ(Times(5, 8), (std::vector<int32_t>{120, 66}));
}

TEST_F(TunerTest, TheEleventhTimeDropsTheOldest) {
  // The values 10 to 110 go in one after the other. The list holds ten, so the eleventh pushes out
  // the 10 and the front becomes 20.
  for (int32_t t = 1; t <= 11; ++t) tuner.UpdateLayoutTime(6, 10, t * 10);
  const auto times = Times(6, 10);
  ASSERT_EQ(times.size(), 10u);
  EXPECT_EQ(times.front(), 20);
  EXPECT_EQ(times.back(), 110);
}

TEST_F(TunerTest, FiveTimesSwitchFromTheDefaultToTheFit) {
  // The other tuner tests do without these tables because they record times and do not ask for a
  // calculated one.
  data::GameAsset::Register();
  LevelDatas::Register();
  // Taken while no times are recorded, so it is the default that the first four samples must leave
  // unchanged.
  const int32_t fallback = tuner.CalculateTime(5, 8);
  for (int i = 0; i < 4; ++i) tuner.UpdateLayoutTime(5, 8, 100);
  EXPECT_EQ(tuner.CalculateTime(5, 8), fallback);
  tuner.UpdateLayoutTime(5, 8, 100);
  // Equal samples make the outcome easy to know: their logarithms have no spread, so the fit
  // returns the common value of 100.
  EXPECT_EQ(tuner.CalculateTime(5, 8), 100) << "s = 0: e^m is 100, inside the 5*8 bounds";
  EXPECT_TRUE(tuner.CheckTimeInRange(7, 12, 1)) << "no times yet";
}

class AbilityTest : public data::testing::DataTest {
 protected:
  void SetUp() override {
    data::LevelScoreTable table;
    table.version = 1;
    // The score at an index belongs to the threshold at the same index: up to 30 seconds gives 90,
    // up to 45 gives 60, and anything slower 30.
    table.Ability_list = {90, 60, 30};
    table.limit_58_list = {30, 45, 60};
    // Every layout shares one list, so a score in these tests depends on the time and not on the
    // board size, as long as the size has a list.
    table.limit_56_list = table.limit_68_list = table.limit_610_list = table.limit_710_list = table.limit_712_list =
        table.limit_58_list;
    ability.SetTable(table);
  }
  // Makes a level of 5 x 8 cells unless told otherwise, a size that has thresholds.
  LevelData Level(int32_t n, int32_t c = 5, int32_t r = 8) {
    LevelData l;
    l.Level = n;
    l.Column = c;
    l.Row = r;
    return l;
  }
  PlayerAbilityManager& ability = PlayerAbilityManager::Instance();
};

TEST_F(AbilityTest, ScoresByThresholdAndTheRoundedMean) {
  const int32_t thresholds[] = {30, 45, 60};
  // The result is the index of the first threshold not exceeded: 40 is over 30 but within 45, so
  // 1. A time of 100 is over all of them and stays at the last index, 2.
  EXPECT_EQ(PlayerSkillLogic::GetPlayerPercent(thresholds, 40), 1);
  EXPECT_EQ(PlayerSkillLogic::GetPlayerPercent(thresholds, 100), 2);
  EXPECT_EQ(PlayerSkillLogic::GetPlayerPercent(thresholds, 10), 0);
  // With nothing recorded yet the ability is 100, a value that the table's own scores do not
  // reach.
  EXPECT_EQ(ability.GetPlayerAbility(), 100);

  int32_t score = 0;
  EXPECT_TRUE(ability.TryGetPlayerPercent(Level(0), 40, score));
  EXPECT_EQ(score, 60);
  EXPECT_EQ(ability.GetPlayerAbility(), 100) << "the tutorial records nothing";
  ability.TryGetPlayerPercent(Level(3), 40, score);   // 60
  ability.TryGetPlayerPercent(Level(4), 20, score);   // 90
  ability.TryGetPlayerPercent(Level(5), 100, score);  // 30
  // The sum 60 + 90 + 30 + 90 is 270, and divided by 4 it gives 67.5.
  ability.TryGetPlayerPercent(Level(6), 20, score);   // 90: mean 67.5 -> 68
  EXPECT_EQ(ability.GetPlayerAbility(), 68);
  EXPECT_EQ(ability.GetUserSkill(), "068001");

  // While this is set, a level still reports success but gives a score of -1 and is not recorded.
  // The count of four samples below covers both this call and the one with 25 cells.
  ability.SetUseNext();
  EXPECT_TRUE(ability.TryGetPlayerPercent(Level(7), 10, score));
  EXPECT_EQ(score, -1);
  ability.ResetUseNext();
  EXPECT_FALSE(ability.TryGetPlayerPercent(Level(8, 5, 5), 10, score)) << "25 cells have no thresholds";
  EXPECT_EQ(ability.Data().percentRecordingList.size(), 4u);
  // Only a level's board without thresholds is an error; the tutorial's 5 x 5 board never has any.
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Engine", "no level-score thresholds for a board of 25 cells"));
  // The error of the previous call has to go first, or the check for its absence would find it.
  ClearLog();
  EXPECT_FALSE(ability.TryGetPlayerPercent(Level(0, 5, 5), 10, score));
  EXPECT_EQ(score, -1);
  EXPECT_FALSE(Logged(engine::LogLevel::Error, "Engine", "no level-score thresholds"));
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Engine", "no level-score thresholds for the tutorial's board"));
}

TEST_F(AbilityTest, HalvesRoundToEvenAndANewTableRescores) {
  int32_t score = 0;
  ability.TryGetPlayerPercent(Level(1), 20, score);            // 90
  ability.TryGetPlayerPercent(Level(2), 100, score);           // 30: mean 60
  ability.TryGetPlayerPercent(Level(3), 40, score);            // 60
  ability.TryGetPlayerPercent(Level(4), 40, score);            // 60: mean 60
  ability.Data().percentRecordingList.push_back({75, 25, 1});  // a 5*5 sample keeps its score
  // Cuts the list to two entries, whose scores are then set by hand to 50 and 75 for a mean of
  // exactly 62.5. Together with 67.5 giving 68 in the test above, this pins the rounding to even:
  // always rounding up would give 63.
  ability.Data().percentRecordingList.resize(2);
  ability.Data().percentRecordingList[1] = {75, 25, 1};
  ability.Data().percentRecordingList[0].Percent = 50;
  EXPECT_EQ(ability.GetPlayerAbility(), 62) << "62.5 to even";

  data::LevelScoreTable next;
  next.version = 2;
  // The new table has two steps where the old one had three, so an index stored under the old
  // table could not be relied on.
  next.Ability_list = {99, 10};
  next.limit_58_list = {50, 200};
  next.limit_56_list = next.limit_68_list = next.limit_610_list = next.limit_710_list = next.limit_712_list =
      next.limit_58_list;
  ability.SetTable(next);
  const auto& list = ability.Data().percentRecordingList;
  // The score is worked out again from the stored time: 20 seconds is within the new 50, so it
  // becomes 99 and the 50 set by hand is lost. The sample with 25 cells has no thresholds to be
  // measured against and keeps its 75.
  EXPECT_EQ(list[0].Percent, 99) << "the 5*8 sample of 20 s against the new thresholds";
  EXPECT_EQ(list[1].Percent, 75);
}

}  // namespace
}  // namespace board
