// The star store: best stars per level, the two totals, the opening level of an old installation, and the record
// written at every result.
#include "progression/star_store.h"

#include "progression/progression_fixture.h"

namespace progression {
namespace {

using data::Counter;
using testing::ProgressionTest;

class StarStoreTest : public ProgressionTest {
 protected:
  NormalStarSaveSystem& Store() { return StarStore(); }
  int32_t Milestone() { return Count(Counter::NORMAL_StoneStar); }  // "normal_stars"
  int32_t Total() { return Count(Counter::NORMAL_STARS); }          // "normal_Stone_stars"
};

TEST_F(StarStoreTest, ResultsKeepTheBestAndAddOnlyImprovements) {
  struct Step {
    int32_t level, stars;
    bool off;
    int answer, milestone, total, shown;
  };
  const Step steps[] = {
      {5, 3, false, 3, 3, 3, 3},  // a first win counts whole
      {5, 2, false, 0, 3, 3, 3},  // a worse replay changes nothing
      {7, 1, false, 1, 4, 4, 1},  //
      {7, 3, false, 2, 6, 6, 3},  // an improvement adds the difference
      {9, 2, true, 0, 6, 8, 2},   // off: the total grows, the milestone amount does not
      {9, 2, false, 0, 6, 8, 2},  // and the same result later adds nothing
      {0, 3, false, 0, 6, 8, 0},  // level 0 is never recorded
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "level " << s.level << " stars " << s.stars);
    EXPECT_EQ(Store().SetLevelStars(s.level, s.stars, s.off, false), s.answer);
    EXPECT_EQ(Milestone(), s.milestone);
    EXPECT_EQ(Total(), s.total);
    EXPECT_EQ(Store().GetLevelStars(s.level), s.shown);
  }
  EXPECT_EQ(Count(Counter::NORMAL_LAST_STARS), 4);  // the amount before its last change (4 -> 6)
  EXPECT_FALSE(Store().StarSaveData().LevelStarDic.Dictionary().contains(0));
}

TEST_F(StarStoreTest, TheMigrationCountsOldLevelsAsThreeStarsOnce) {
  Store().SetToTolStar(40);
  EXPECT_EQ(Count(Counter::NormalStarOpenlevel), 40);
  EXPECT_EQ(Total(), 117);
  EXPECT_EQ(Milestone(), 0);
  EXPECT_EQ(Store().GetLevelStars(12), 3);
  EXPECT_EQ(Store().SetLevelStars(12, 3, false, false), 0);
  EXPECT_EQ(Store().GetLevelStars(40), 0);
  EXPECT_EQ(Store().SetLevelStars(40, 2, false, false), 2);
  EXPECT_EQ(Total(), 119);
}

TEST_F(StarStoreTest, EveryResultReachesTheFileAtOnce) {
  Store().SetLevelStars(3, 2, false, false);
  Store().SetLevelStars(4, 3, false, false);
  Restart();  // no pause or close step ran
  EXPECT_EQ(Store().GetLevelStars(3), 2);
  EXPECT_EQ(Store().GetLevelStars(4), 3);
  EXPECT_EQ(Store().StarSaveData().VERSION, 1);
  EXPECT_EQ(Milestone(), 5);
  EXPECT_NE(FileText("NormalStarSaveSystem").find(R"("LevelStarDic":{"keys":[3,4],"values":[2,3]})"),
            std::string::npos);
}

// The record is written at once and the totals with the settings after the frame: a process killed between the
// two finds the level's stars recorded and not counted at its next start, and counts them then, once.
TEST_F(StarStoreTest, StarsRecordedButNeverCountedAreCountedAtTheNextStart) {
  Store().SetLevelStars(5, 3, false, false);
  Store().SetLevelStars(6, 2, true, false);
  data::PlayerConfig::Count(Counter::NORMAL_StoneStar).SetCount(0);  // the settings as the disk held them at the kill
  data::PlayerConfig::Count(Counter::NORMAL_STARS).SetCount(0);
  Restart();
  EXPECT_EQ(Store().GetLevelStars(5), 3);
  EXPECT_EQ(Total(), 5);
  EXPECT_EQ(Milestone(), 3) << "the off result counts in the total only";
  EXPECT_EQ(Store().SetLevelStars(5, 3, false, false), 0) << "a replay adds nothing more";
  Restart();
  EXPECT_EQ(Total(), 5);
  EXPECT_EQ(Milestone(), 3);
}

TEST_F(StarStoreTest, SubtractingMoreThanHeldIsRefused) {
  Store().SetLevelStars(2, 3, false, false);
  EXPECT_FALSE(StarAmount().SubAmount(4));
  EXPECT_TRUE(Logged("Star", "数量小于0"));
  EXPECT_EQ(Milestone(), 3);
  EXPECT_TRUE(StarAmount().SubAmount(3));
  EXPECT_EQ(Milestone(), 0);
}

}  // namespace
}  // namespace progression
