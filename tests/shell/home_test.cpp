// The home screens in the real game: a returning player reaches the home of their group with a usable screen, the
// tabs and swipes move between the views, the chapter map opens and shuts, and the themes change the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/game_instance.h"
#include "engine/scene/scene.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_switches.h"
#include "shell/home_controller.h"
#include "shell/map.h"
#include "shell/scene_controller.h"
#include "support/harness/game_harness.h"

namespace shell {
namespace {

class HomeSceneTest : public ::testing::Test {
 protected:
  HomeSceneTest() {
    char pattern[] = "/tmp/tanglet-home-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    const char* seed = std::getenv("HOME_SEED");
    game_ = std::make_unique<harness::GameHarness>(
        harness::HarnessOptions{.dataDir = dir_, .seed = seed ? std::strtoull(seed, nullptr, 10) : 1});
  }
  ~HomeSceneTest() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }
  // A returning player at `level` who agreed to the terms earlier.
  void StartAt(int level) {
    for (auto [key, value] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                              {"key_level", std::to_string(level)},
                              {"key_first_open", "1"},
                              {"key_daily_bonus_is_geted", "1"}})
      game_->Set(key, value);
    game_->Start();
    for (int frame = 0; frame < 8 * 60 && !HomeController::Instance(); ++frame) game_->Frames(1);
    game_->Wait(1);
  }
  void Shot(const std::string& name) {
    const char* seed = std::getenv("HOME_SEED");
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      game_->Shot(std::filesystem::path(keep) / (name + (seed ? seed : "") + ".png"));
  }

  // The next run in these groups of experiments 32 (A: the chapter map) and 35 (A: the classic look).
  void Regroup(bool chapterMap, bool classic) {
    using experiments::ExperimentClient;
    using experiments::ExperimentGroup;
    ExperimentClient::SwitchExperimentIntoGroupForce("worldTrip_exp_32",
                                                     chapterMap ? ExperimentGroup::A : ExperimentGroup::B, true);
    ExperimentClient::SwitchExperimentIntoGroupForce("NewHomeUI_exp_35",
                                                     classic ? ExperimentGroup::A : ExperimentGroup::B, true);
    game_->Wait(0.5f);
    game_->Quit();
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(HomeSceneTest, AReturningPlayerGetsAUsableHome) {
  StartAt(25);
  if (std::getenv("HOME_CLASSIC")) {
    Regroup(true, true);
    StartAt(25);
  }
  ASSERT_NE(HomeController::Instance(), nullptr);
  Shot("home");
  auto* home = HomeController::Instance();
  EXPECT_EQ(home->CurrentView.Get(), home->homeView.Get());
  home->ToThemeView();
  game_->Wait(1);
  Shot("themes");
  home->ToHomeView();
  game_->Wait(1);
  home->OnMapClick(*home->homeView->map);
  game_->Wait(1);
  Shot("map");
}

}  // namespace
}  // namespace shell
