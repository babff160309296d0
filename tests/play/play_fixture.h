// The level screen's test fixture: the real game in the harness (no window, manual clock), with the play scene
// loaded directly and the level controller at hand. Pictures go to TANGLET_KEEP_SHOTS when it is set.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "play/game_controller.h"
#include "shell/base_panel.h"
#include "shell/panel_type.h"
#include "support/harness/game_harness.h"

namespace play::testing {

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_play_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Starts the game with these settings and opens the play scene.
  void OpenPlay(std::vector<std::pair<std::string, std::string>> settings = {}, app::ScreenSize screen = {}) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    options.screen = screen;
    game_ = std::make_unique<harness::GameHarness>(options);
    for (auto& [key, value] : settings) game_->Set(key, value);
    game_->Start();
    if (onStart_) onStart_(game_->App());
    // As the home screen's play button does: the normal mode, the stored level, coming from home.
    auto& state = data::GameInstance::Instance();
    state.CurrentChallengeMode = data::ChallengeMode::Normal;
    state.SetCurrentLevel(data::PlayerConfig::GetLevel());
    state.LastGameFromScene = data::GameInstance::GameFromScene::Home;
    engine::Scenes::Instance().Load("Game");
    game_->Frames(3);
  }

  // A panel that enters and leaves at once.
  class StandInPanel : public shell::BasePanel {
   public:
    void OnEnterBegin() override {
      BasePanel::OnEnterBegin();
      OnEnterEnd();
    }
    void OnExitBegin() override {
      BasePanel::OnExitBegin();
      OnExitEnd();
    }
  };
  // Stand-ins for the kinds whose dialogs are not registered, so that pushes and pops run their callbacks.
  static void StandInPanels(std::initializer_list<shell::PanelType> types) {
    auto& assets = engine::Assets::Instance();
    for (shell::PanelType type : types) {
      const std::string address = "Panel/" + std::string(shell::PanelTypeName(type));
      if (!assets.Has(address)) assets.RegisterTemplate(address, [](engine::Node& root) { root.Add<StandInPanel>(); });
    }
  }

  GameController& Game() {
    GameController* game = GameController::Instance();
    if (!game) throw std::logic_error("no level controller");
    return *game;
  }
  harness::GameHarness& Harness() { return *game_; }
  // Called by OpenPlay once the game has started, before its first frame.
  std::function<void(engine::Application&)> onStart_;
  engine::Node* Find(std::string_view name) const { return engine::Scenes::Instance().FindByName(name); }
  // Saves a picture of the screen; kept under TANGLET_KEEP_SHOTS as `name` when that is set.
  std::filesystem::path Shot(const std::string& name) {
    const auto path = dir_ / name;
    EXPECT_TRUE(game_->Shot(path));
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

}  // namespace play::testing
