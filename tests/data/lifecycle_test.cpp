// The player's data across the life of an install: a first start on an empty data folder, a relaunch, a new day and
// an upgrade from an old version each leave the keys and files that belong to them.
#include "data/data_fixture.h"
#include "data/game_instance.h"
#include "data/local_storage.h"
#include "data/player_config.h"
#include "data/settings_access.h"
#include "shop/consumables.h"

namespace data {
namespace {

class LifecycleTest : public testing::DataTest {
 protected:
  // What the loading controller and the application-lifetime connector do with game data at a start.
  void Start() {
    UserUpgradeManager::Instance().CheckGameVersion();
    if (PlayerConfig::IsFirstOpen()) {
      PlayerConfig::SetFirstOpened();
      for (Flag f : {Flag::HaveCloseFestivalTest, Flag::ScoreGuideFlag, Flag::LandMineFlag, Flag::RewardResourceFlag,
                     Flag::ReduceItemFlag, Flag::BottomFunctionFlag, Flag::FirstExp22Flag})
        PlayerConfig::Set(f, true);
      PlayerConfig::Run().IsNewPlayer = true;
      VersionLogic::SetInstallVersion();
    }
    holds = std::make_unique<LocalStorageUtil>();
    holds->Init();
    holds->Save();
    PlayerConfig::TryResetDays();
    Frames(2);
  }
  // The pause: the guide record, then the save-everything step.
  void Pause() {
    PlayerConfig::GuideConfigStorage().Save();
    holds->Save();
  }
  void Restart() {
    holds.reset();
    Relaunch();
    Start();
  }
  bool HasFile(std::string_view name) { return std::filesystem::exists(DataDir() / name); }

  std::unique_ptr<LocalStorageUtil> holds;
};

TEST_F(LifecycleTest, AFirstStartLeavesTheNewPlayersKeysAndFiles) {
  Start();
  EXPECT_EQ(settings::GetString("GameVersion"), "2.0.0");
  EXPECT_EQ(settings::GetInt("InstallVersion", 0), 200);
  EXPECT_EQ(settings::GetInt("key_first_open", 0), 1);
  EXPECT_EQ(settings::GetString("key_first_open_day"), "03/15/2026 00:00:00");
  EXPECT_EQ(settings::GetString("key_last_open_time"), "03/15/2026 00:00:00");
  EXPECT_EQ(PlayerConfig::CurrentDays(), 0);
  for (Flag f : {Flag::SpringRewardFlag, Flag::LocalStorageFlag, Flag::TileStorage_0, Flag::TileStorage_1,
                 Flag::HaveCloseFestivalTest, Flag::FirstExp22Flag})
    EXPECT_EQ(settings::GetInt(PlayerConfig::KeyOf(f), 0), 1) << PlayerConfig::KeyOf(f);
  EXPECT_FALSE(PlayerConfig::Get(Flag::IsFixedUserFlag));
  EXPECT_EQ(settings::GetInt("gold", -1), 0);
  for (const char* file : {"ThemeHold", "TileHold", "ABTestHold", "settings.json"}) EXPECT_TRUE(HasFile(file)) << file;
  EXPECT_FALSE(HasFile("GuideConfig"));  // written only at a pause
}

TEST_F(LifecycleTest, ARelaunchKeepsEverythingAndANewDayResetsOnce) {
  Start();
  GameInstance::Instance().CurrentChallengeMode = ChallengeMode::Normal;
  GameInstance::Instance().SetCurrentLevel(1);
  PlayerConfig::Count(Counter::Gold).AddCount(250);
  PlayerConfig::AddBackground(20);
  PlayerConfig::GuideConfig().TryTriggerErrorGuide(GuideConfig::ErrorGuideType::NoSame);
  PlayerConfig::AdTimesDecrease(RewardType::Magic);
  Pause();

  Restart();
  EXPECT_EQ(PlayerConfig::GetLevel(), 1);
  EXPECT_EQ(GameInstance::Instance().CurrentLevel(), 1);
  EXPECT_EQ(PlayerConfig::Count(Counter::Gold).Count(), 250);
  EXPECT_EQ(PlayerConfig::Count(Counter::COIN_ADD_ACCUMULATE).Count(), 250);
  EXPECT_TRUE(PlayerConfig::HaveBackground(20));
  EXPECT_EQ(PlayerConfig::GuideConfig().ErrorGuideTimes.Dictionary().size(), 1u);
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::Magic), 5);  // the same day: no second reset
  EXPECT_EQ(PlayerConfig::CurrentDays(), 0);
  EXPECT_EQ(holds->ThemeInfos().size(), 18u);  // 0 to 16 from the first start, and 20

  NextDay();
  Restart();
  EXPECT_EQ(PlayerConfig::CurrentDays(), 1);
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::Magic), 6);
  EXPECT_EQ(PlayerConfig::GetGameDays(), 1);
  EXPECT_EQ(settings::GetString("key_last_open_time"), "03/16/2026 00:00:00");
}

TEST_F(LifecycleTest, AnUpgradeFromAnOldVersionMovesTheStoredOwnershipAndMarksPassedGuides) {
  // What version 1.7.5 left behind: its version, level 9, background 5 and picture set 33 in the settings store.
  settings::SetString("GameVersion", "1.7.5");
  settings::SetInt("key_first_open", 1);
  settings::SetInt("key_level", 9);
  settings::SetInt("key_have_background_5", 1);
  settings::SetInt("tile_33", 1);
  Relaunch();
  Start();
  EXPECT_EQ(settings::GetString("GameVersion"), "2.0.0");
  EXPECT_FALSE(settings::HasKey("InstallVersion"));  // no first opening
  EXPECT_TRUE(PlayerConfig::Get(Flag::ShuffleToolGuideIsTriggered));
  EXPECT_FALSE(PlayerConfig::Get(Flag::RockToolGuideIsTriggered));
  EXPECT_EQ(holds->ThemeInfos().at(5).UnLock, 1);
  EXPECT_EQ(holds->ThemeInfos().at(4).UnLock, 0);
  EXPECT_TRUE(PlayerConfig::HaveTile(33));
}

}  // namespace
}  // namespace data
