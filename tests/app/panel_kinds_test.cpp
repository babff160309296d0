// The panel kinds that no play reaches (nothing in the game pushes them, or only a look that no player group has):
// each opens on its scene as a caller would open it, draws, and closes by its own control, leaving the panel stack
// as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/item_data.h"
#include "dialogs/victory_dialogs.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "shell/base_panel.h"
#include "shell/panel_type.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "sidemodes/activity/event_parts.h"
#include "support/harness/game_harness.h"

namespace {

using shell::PanelType;

struct Kind {
  PanelType type;
  std::string scene;    // where it is opened
  std::string control;  // the visible text or name that closes it
  std::function<void(shell::BasePanel&)> init;
};

class PanelKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_panel_kinds_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    harness::HarnessOptions options;
    options.dataDir = dir_;
    game_ = std::make_unique<harness::GameHarness>(options);
    game_->Set("key_privacy", "1");
    game_->Set("key_level", "8");
    game_->Start();
    game_->Wait(6);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  void Open(const std::string& scene) {
    if (scene == "Game") {
      auto& state = data::GameInstance::Instance();
      state.CurrentChallengeMode = data::ChallengeMode::Normal;
      state.SetCurrentLevel(data::PlayerConfig::GetLevel());
      state.LastGameFromScene = data::GameInstance::GameFromScene::Home;
    }
    engine::Scenes::Instance().Load(scene);
    game_->Wait(2);
    // The bonus of the day, which the home opens, is put away.
    shell::UIManager::Instance().PopAll();
    game_->Wait(1);
  }

  // The texts that the panel's own labels show.
  std::vector<std::string> TextsOf(const shell::BasePanel& panel) const {
    std::vector<std::string> texts;
    for (const auto& seen : game_->Visible()) {
      if (!seen.label) continue;
      for (const engine::Node* n = seen.node; n; n = n->Parent())
        if (n == &panel.GetNode()) {
          texts.push_back(seen.text);
          break;
        }
    }
    return texts;
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(PanelKindsTest, EachOpensDrawsAndClosesByItsOwnControl) {
  const std::vector<Kind> kinds{
      // The event's badge as a reward, and the older look of its badge chest.
      {PanelType::InAppActivityReward, "Home", "Claim", {}},
      {PanelType::InAppActivityExpBadgeAPanel, "Home", "Claim",
       [](shell::BasePanel& panel) {
         auto& chest = dynamic_cast<sidemodes::ExpBadgeAPanel&>(panel);
         chest.Start(chest.Init({}, std::vector<std::pair<dialogs::ItemType, int32_t>>{{dialogs::ItemType::Gold, 20}}));
       }},
      // The third victory dialog in its second look, after a win.
      {PanelType::VictoryDialog_CB, "Game", "Get_",
       [](shell::BasePanel& panel) { dynamic_cast<dialogs::VictoryDialogC&>(panel).Init(1, 25, 24); }},
  };
  auto& stack = shell::UIManager::Instance();
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(std::string(shell::PanelTypeName(kind.type)));
    Open(kind.scene);
    ASSERT_FALSE(stack.IsPanelStackNotEmpty());
    const std::vector<PanelType> before = stack.PanelStack();
    stack.Push(kind.type, [&kind](shell::BasePanel& panel) {
      if (kind.init) kind.init(panel);
    });
    game_->Wait(3);
    const shell::BasePanel* panel = stack.Panel(kind.type);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsActiveAndEnabled());
    ASSERT_FALSE(stack.PanelStack().empty());
    EXPECT_EQ(stack.GetPeekType(), kind.type);
    EXPECT_FALSE(TextsOf(*panel).empty()) << "the panel shows words of its own";

    ASSERT_TRUE(game_->TapReachable(kind.control)) << kind.control << " is shown and takes the tap";
    game_->Wait(3);
    EXPECT_EQ(stack.PanelStack(), before);
    EXPECT_EQ(stack.Panel(kind.type), nullptr) << "closed and released";
  }
}

// Every kind with a template opens on top of an empty stack, on the scene its callers open it on, and a pop closes
// and releases it. The kinds without one are the ones nothing in the game opens and no class stands behind; a kind
// that loses its template, or a template that fails to build or to leave, shows here.
TEST_F(PanelKindsTest, EveryKindWithATemplateOpensAndPopsAway) {
  using enum PanelType;
  const std::set<PanelType> untemplated{ChristmasVictory,
                                        ActivityVictory_B,
                                        AdLoad,
                                        Exit,
                                        LoadingPurchase,
                                        ChristmasChest,
                                        ActivityRewardShow_A,
                                        ActivityRewardShow_B,
                                        ActivityHelp,
                                        NewMileStonePanel,
                                        NewMileStoneBox,
                                        NewMileStoneFinal,
                                        NoAdChest_MSCup};
  // Opened in a level; the rest from the home screen.
  const std::set<PanelType> inLevel{Pause,
                                    PauseB,
                                    Pause_new,
                                    Victory,
                                    Fail,
                                    Fail_B,
                                    AdReward,
                                    AdRewardB,
                                    Incentive,
                                    LevelComplete,
                                    LevelComplete_B,
                                    ScoreGuide,
                                    BombTrigger,
                                    Timeout,
                                    VictoryB,
                                    ChallengeInfo,
                                    ZenMode,
                                    UnlimitedTime,
                                    VictoryDialog_C,
                                    VictoryDialog_CB,
                                    VictoryDialog_MileStone_UI_Opt,
                                    VictoryDialog_MileStone_UI_Opt_B};
  auto& stack = shell::UIManager::Instance();
  std::string scene;
  for (int32_t value = 0; value < shell::kPanelTypeCount; ++value) {
    const auto type = static_cast<PanelType>(value);
    const std::string name(shell::PanelTypeName(type));
    SCOPED_TRACE(name);
    const bool has = engine::Assets::Instance().Has("Panel/" + name);
    EXPECT_EQ(has, !untemplated.contains(type)) << "has a template";
    if (!has) continue;
    const std::string wanted = inLevel.contains(type) ? "Game" : "Home";
    if (wanted != scene) {
      Open(wanted);
      scene = wanted;
    }
    ASSERT_FALSE(stack.IsPanelStackNotEmpty());
    stack.Push(type);
    game_->Wait(1);
    const shell::BasePanel* panel = stack.Panel(type);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsActiveAndEnabled());
    EXPECT_EQ(stack.GetPeekType(), type);
    stack.Pop();
    game_->Wait(1.5f);
    // A panel that opens another on its way out (a chest after its reward) is put away with it.
    if (stack.IsPanelStackNotEmpty()) {
      ADD_FAILURE() << "left " << shell::PanelTypeName(stack.GetPeekType()) << " on the stack";
      stack.PopAll();
      game_->Wait(3);
    }
    EXPECT_EQ(stack.Panel(type), nullptr) << "closed and released";
  }
}

// Every scene that a folder registers opens through the scene controller from the home and hands back to it.
TEST_F(PanelKindsTest, EverySceneOpensAndReturnsHome) {
  using Scene = shell::SceneController::Scene;
  auto& scenes = shell::SceneController::Instance();
  const std::vector<std::pair<Scene, std::function<void()>>> tour{
      {Scene::Game, [&] { scenes.ToGame(); }},
      {Scene::WorldTripHome, [&] { scenes.ToWorldTripHome(); }},
      {Scene::WorldTrip, [&] { scenes.ToWorldTrip(); }},
      {Scene::MiniGameEntrance, [&] { scenes.ToMiniGameEntrance("home"); }},
      {Scene::IQMiniGame, [&] { scenes.ToMiniGame(shell::MiniGameType::iq); }},
      {Scene::HighHeelMiniGame, [&] { scenes.ToMiniGame(shell::MiniGameType::highHeel); }},
  };
  for (const auto& [scene, go] : tour) {
    const std::string name(shell::SceneController::SceneName(scene));
    SCOPED_TRACE(name);
    Open("Home");
    scenes.CurrentScene = Scene::Home;
    if (scene == Scene::Game) {
      auto& state = data::GameInstance::Instance();
      state.SetCurrentLevel(data::PlayerConfig::GetLevel());
      state.LastGameFromScene = data::GameInstance::GameFromScene::Home;
    }
    go();
    game_->Wait(3);
    EXPECT_EQ(engine::Scenes::Instance().ActiveName(), name);
    EXPECT_EQ(scenes.CurrentScene, scene);
    EXPECT_FALSE(game_->Texts().empty()) << "the scene shows something";
    scenes.ToHome();
    game_->Wait(3);
    EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Home");
    EXPECT_EQ(scenes.CurrentScene, Scene::Home);
  }
}

}  // namespace
