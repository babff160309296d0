// The feedback mail and the experiment string, and the world-trip play hook.
#include <gmock/gmock.h>

#include "base/small_utilities.h"
#include "board/player_ability_manager.h"
#include "data/player_config.h"
#include "device/desktop/outside_services.h"
#include "engine/io/settings_store.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "experiments/experiment_switches.h"
#include "experiments/experiments_fixture.h"
#include "game_fixture.h"
#include "services/feed_back.h"
#include "services/game_analysis_handler.h"
#include "services/views.h"
#include "shell/event_channels.h"

namespace services {
namespace {

using analysis::EventValue;
using testing::GameServicesTest;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

TEST_F(GameServicesTest, TheExperimentStringBeginsWithTheLevelInFourDigits) {
  Listen();
  EXPECT_THAT(FeedBack::Experions(37), StartsWith("l0037_"));
  EXPECT_THAT(FeedBack::Experions(12345), StartsWith("l2345_"));  // the first digit of 22345 goes
  EXPECT_EQ(FeedBack::Experions(37), "l0037_" + board::PlayerAbilityManager::Instance().GetSendAbilityString() +
                                         FeedBack::GetExpGroup() + FeedBack::GetAllExpGroupDistribution());
}

class ExperimentStringTest : public experiments::testing::ExperimentTest {};

TEST_F(ExperimentStringTest, TheGroupPartsNameTheStoredLocalGroupsAndEveryOpenedExperiment) {
  using experiments::testing::Local;
  using experiments::testing::LocalSettings;
  Store().SetString("exp_23", "B");  // exp_26 has no stored group: it is left out
  experiments::Exp23ZenMode::Instance().ReadExpGroup();
  experiments::LocalExp26::Instance().InitExp();
  ASSERT_EQ(Start(LocalSettings(Local(32, "tile_world_32", "0,1") + "," + Local(40, "plain", "1,0"))).error, "");
  EXPECT_EQ(FeedBack::GetExpGroup(), "_23b");
  // The part after the last "_", or the whole name without one, then the group's letter.
  EXPECT_EQ(FeedBack::GetAllExpGroupDistribution(), "_32b_plaina");
  EXPECT_EQ(FeedBack::Experions(37),
            "l0037_" + board::PlayerAbilityManager::Instance().GetSendAbilityString() + "_23b_32b_plaina");
}

TEST_F(GameServicesTest, TheMailEscapesSubjectAndBodySoNeitherCanAddFields) {
  Listen();
  engine::SettingsStore::Instance().SetInt("key_level", 8);
  const size_t before = device::OpenedUrls().size();
  FeedBack::OnContactUs(37, "Stars & more?cc=x@y.z");
  ASSERT_EQ(device::OpenedUrls().size(), before + 1);
  const std::string url = device::OpenedUrls().back();
  EXPECT_THAT(url,
              StartsWith("mailto:" + FeedBack::SupportMail() + "?subject=Stars%20%26%20more%3Fcc%3Dx%40y.z&body="));
  // One "?" and one "&": the address's own; the body's line breaks and dashes are escaped too.
  EXPECT_EQ(std::count(url.begin(), url.end(), '?'), 1);
  EXPECT_EQ(std::count(url.begin(), url.end(), '&'), 1);
  EXPECT_THAT(url, Not(HasSubstr("\n")));
  EXPECT_THAT(url, HasSubstr("%0A%2A%2A%2A%20"));
  EXPECT_THAT(url, HasSubstr(PercentEncode("(l0037_")));
  EXPECT_TRUE(data::PlayerConfig::Run().IsEmailing);
  // The event carries the stored level, not the one the mail was written for.
  EXPECT_EQ(Only("settings_btncontactus").At("rid"), EventValue(int64_t(data::PlayerConfig::GetLevel())));

  FeedBack::OnContactUs(37, "");
  EXPECT_THAT(device::OpenedUrls().back(), HasSubstr("?subject=Feedback%20By%20Tanglet&body="));
}

TEST(PercentEncodeTest, OnlyUnreservedCharactersStand) {
  EXPECT_EQ(PercentEncode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(PercentEncode("a b&c=d\n"), "a%20b%26c%3Dd%0A");
  EXPECT_EQ(PercentEncode("\u2014"), "%E2%80%94");
}

TEST_F(GameServicesTest, AWorldTripStartIsReportedOnceAndItsValuesCleared) {
  Listen();
  RegisterViews();
  auto& assets = engine::Assets::Instance();
  auto* from = assets.Load<base::StringVariable>(kWorldTripSceneFromAddress);
  auto* level = assets.Load<shell::IntVariable>(kWorldTripSceneLevelAddress);
  ASSERT_TRUE(from && level);
  EXPECT_EQ(level->Value, -1);  // cleared until a world-trip view writes it
  from->value = "worldtrip";
  level->Value = 12;
  auto play = [&] {
    auto& node = engine::Node::Create("GameCanvas");
    auto& hook = node.Add<GameAnalysisHandler>();
    hook.sceneFromReference = kWorldTripSceneFromAddress;
    hook.sceneLevelReference = kWorldTripSceneLevelAddress;
    Frames(2);
    node.Destroy();
    Frames(1);
  };
  play();
  ASSERT_EQ(Heard("worldtrip_game_play").size(), 1u);
  EXPECT_EQ(Heard("worldtrip_game_play")[0].At("from"), EventValue(std::string("worldtrip")));
  EXPECT_EQ(Heard("worldtrip_game_play")[0].At("rid"), EventValue(int64_t(12)));
  EXPECT_FALSE(from->value);
  EXPECT_EQ(level->Value, -1);
  play();  // the next play scene, opened from anywhere else
  EXPECT_EQ(Heard("worldtrip_game_play").size(), 1u);
}

}  // namespace
}  // namespace services
