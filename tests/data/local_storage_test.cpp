// Start-up bookkeeping: the version check and its upgrade of old players, the one-shot migrations.
#include "data/local_storage.h"

#include "data/data_fixture.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "data/settings_access.h"
#include "experiments/experiment_switches.h"
#include "shop/consumables.h"

namespace data {
namespace {

// Checks the work done on stored data at start-up: turning a version into a number, marking the
// guides an old player has passed, and moving ownership from the settings store into the holds.
// The version check compares the stored version with the running one and then stores the latter,
// so a second run has nothing to do. Init runs the migrations, whose flags record what has been
// done. The tests seed old data first, run the step, and in several cases run it again to show
// that the repeat changes nothing.
TEST(VersionNumbers, PartsAreWeightedByPowersOfTen) {
  EXPECT_EQ(VersionLogic::GetVersion("1.7.6"), 176);
  // 1*100 + 10*10 + 2 = 202: a part above 9 carries into the next place, so this version ranks
  // above 2.0.0, which is 200.
  EXPECT_EQ(VersionLogic::GetVersion("1.10.2"), 202);
  // A part that is not a number counts as 0, giving 200 + 0 + 1.
  EXPECT_EQ(VersionLogic::GetVersion("2.x.1"), 201);
  // Weights are counted from the last part, so a lone 3 is worth 3 and not 300.
  EXPECT_EQ(VersionLogic::GetVersion("3"), 3);
  EXPECT_EQ(VersionLogic::GetVersion(), 200);
}

class UpgradeTest : public testing::DataTest {
 protected:
  // Collects the set flags in the order of kToolGuides, which lets a test compare the result with
  // the first n entries of that list.
  std::vector<Flag> Marked() {
    std::vector<Flag> marked;
    for (Flag f : kToolGuides)
      if (PlayerConfig::Get(f)) marked.push_back(f);
    return marked;
  }
  // The order follows the level at which a guide counts as passed, lowest first; the expected
  // prefixes depend on it.
  static constexpr Flag kToolGuides[] = {Flag::FindToolGuideIsTriggered, Flag::LevelRockGuideIsTriggered,
                                         Flag::MagecToolGuideIsTriggered, Flag::ShuffleToolGuideIsTriggered,
                                         Flag::RockToolGuideIsTriggered};
};

TEST_F(UpgradeTest, PlayersFromOldVersionsGetTheGuidesTheirLevelPassed) {
  struct Case {
    const char* stored;
    int32_t level;
    size_t guides;  // the first n of kToolGuides
  };
  // Version 1.7.6 is the last one that gets marks: 1.7.7 gets none even at level 30. An empty or
  // non-numeric stored version gets none either, whatever the level.
  const Case cases[] = {
      {"1.7.5", 9, 4}, {"1.7.7", 30, 0}, {"1.7.6", 3, 1}, {"1.7.6", 2, 0}, {"1.6.0", 5, 2},
      {"1.6.0", 7, 3}, {"1.0.0", 10, 5}, {"", 30, 0},     {"beta", 30, 0},
  };
  for (const auto& c : cases) {
    // Flags outlive a pass of the loop, so those of the previous case are cleared first.
    for (Flag f : kToolGuides) PlayerConfig::Set(f, false);
    settings::SetString("GameVersion", c.stored);
    settings::SetInt("key_level", c.level);
    UserUpgradeManager::Instance().CheckGameVersion();
    EXPECT_EQ(Marked(), std::vector<Flag>(std::begin(kToolGuides), std::begin(kToolGuides) + c.guides))
        << c.stored << " at level " << c.level;
    EXPECT_EQ(settings::GetString("GameVersion"), "2.0.0");
  }
}

TEST_F(UpgradeTest, TheSameVersionTwiceChangesNothing) {
  UserUpgradeManager::Instance().CheckGameVersion();  // a fresh install: stored, nothing marked
  EXPECT_EQ(settings::GetString("GameVersion"), "2.0.0");
  EXPECT_TRUE(Marked().empty());
  // Level 20 would earn all five guides in an old version, so an empty result shows that the
  // matching version stopped the upgrade.
  settings::SetInt("key_level", 20);
  UserUpgradeManager::Instance().CheckGameVersion();
  EXPECT_TRUE(Marked().empty());
}

TEST_F(UpgradeTest, InstallVersionAndTheTileLockMark) {
  // With no key stored, the running version stands in.
  EXPECT_EQ(VersionLogic::GetInstallVersion(), 200);
  settings::SetInt("InstallVersion", 176);
  EXPECT_EQ(VersionLogic::GetInstallVersion(), 176);
  VersionLogic::SetInstallVersion();
  EXPECT_EQ(settings::GetInt("InstallVersion", 0), 200);
  EXPECT_EQ(settings::GetInt("Migrate_tile_data_to_tile_lock_flg", -1), -1);
  UserUpgradeManager::Instance().MigrateTileDataToLockVersion();
  EXPECT_EQ(settings::GetInt("Migrate_tile_data_to_tile_lock_flg", -1), 1);
}

class MigrationTest : public testing::DataTest {
 protected:
  // Not initialised here, because each test has to seed its old data before Init runs the
  // migrations.
  LocalStorageUtil holds;
};

TEST_F(MigrationTest, APlayerMissingOneFragmentGetsThemAllOnce) {
  const auto fragments = PlayerConfig::FRAG_LIST();
  // Only fragment 5 is missing. The gift adds one to each kind, so it goes from 0 to 1 and the
  // others from 2 to 3.
  for (size_t i = 0; i < fragments.size(); ++i) fragments[i]->SetCount(i == 5 ? 0 : 2);
  holds.Init();
  EXPECT_TRUE(PlayerConfig::Get(Flag::IsFixedUserFlag));
  EXPECT_TRUE(PlayerConfig::Get(Flag::SpringRewardFlag));
  EXPECT_EQ(fragments[5]->Count(), 1);
  EXPECT_EQ(fragments[0]->Count(), 3);
  // Recreates the condition that triggered the gift, so only the flag can keep the second Init
  // from giving again.
  fragments[5]->SetCount(0);
  holds.Init();
  EXPECT_EQ(fragments[0]->Count(), 3);  // never again
}

TEST_F(MigrationTest, FreshInstallRunsTheFirstThreeStepsAndSetsTheirFlags) {
  holds.Init();
  // The fragment gift is the step that does not run on a fresh install, so its flag stays unset.
  EXPECT_FALSE(PlayerConfig::Get(Flag::IsFixedUserFlag));
  for (Flag f : {Flag::SpringRewardFlag, Flag::LocalStorageFlag, Flag::TileStorage_0, Flag::TileStorage_1})
    EXPECT_TRUE(PlayerConfig::Get(f)) << PlayerConfig::KeyOf(f);
  EXPECT_EQ(holds.ThemeInfos().size(), 17u);
}

TEST_F(MigrationTest, OwnershipMovesFromTheSettingsStoreIntoTheHolds) {
  // Old ownership sits in three forms: a background key, a theme counter and a picture set key.
  settings::SetInt("key_have_background_3", 1);
  PlayerConfig::Count(Counter::THEME_9).SetCount(1);
  settings::SetInt("tile_33", 1);
  holds.ThemeHoldStorage().AddTheme(20);  // an old entry that the rebuild drops
  holds.Init();
  const auto& themes = holds.ThemeInfos();
  ASSERT_EQ(themes.size(), 17u);
  // An entry alone does not mean ownership: all 17 backgrounds are listed, but only 3 and 9 are
  // unlocked.
  for (const auto& [id, info] : themes) EXPECT_EQ(info.UnLock, id == 3 || id == 9 ? 1 : 0) << id;
  EXPECT_FALSE(PlayerConfig::HaveBackground(20));
  // Every picture set gets an entry; only 32 and 33 can come out owned, from their keys of their own.
  ASSERT_EQ(holds.TileInfos().size(), size_t(GameInstance::Instance().TileMaxStyle()));
  for (const auto& [id, info] : holds.TileInfos()) EXPECT_EQ(info.UnLock, id == 33 ? 1 : 0) << id;
}

TEST_F(MigrationTest, PausePageGroupsFollowTheSymbol) {
  auto& pause = PausePageTestUtil::Instance();
  EXPECT_TRUE(pause.IsGroupA());
  EXPECT_FALSE(pause.IsGroupC());
  PlayerConfig::Run().PausePageGroupSymbol.Set("C");
  EXPECT_TRUE(pause.IsGroupC());
}

TEST_F(MigrationTest, Experiment7IsDrawnOnceThenRead) {
  ListenToAnalytics();
  LocalConfigUtil().Fetch();
  EXPECT_TRUE(holds.AbTestHoldStorage().HaveTest("exp_7"));
  // The group is drawn, so only the part before its value can be checked.
  EXPECT_TRUE(Heard("property exp_7="));
  // Removes the line of the first fetch, so the match below must come from the second.
  ClearLog();
  LocalConfigUtil().Fetch();  // the test is held now: the stored group is read, not drawn again
  const auto group = experiments::ExperimentGroupManager::Instance().ReadUserExperimentGroup("exp_7", "A");
  EXPECT_TRUE(Heard("property exp_7=" + group));
}

}  // namespace
}  // namespace data
