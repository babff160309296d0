// The dialogs' test fixture: the real game in the harness (no window, manual clock) on the play scene, with panels
// pushed as their openers push them, taps through real pointer events, and pictures kept under TANGLET_KEEP_SHOTS.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/game_instance.h"
#include "data/player_config.h"
#include "data/settings_access.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "play/game_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "support/harness/game_harness.h"

namespace dialogs::testing {

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_dialogs_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Ends the game and empties its data folder, for the next row of a table.
  void ClearData() {
    game_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }

  // Starts the game with these settings and opens the play scene at the stored level.
  void OpenPlay(std::vector<std::pair<std::string, std::string>> settings = {}, app::ScreenSize screen = {}) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    options.screen = screen;
    game_ = std::make_unique<harness::GameHarness>(options);
    for (auto& [key, value] : settings) game_->Set(key, value);
    game_->Start();
    auto& state = data::GameInstance::Instance();
    state.CurrentChallengeMode = data::ChallengeMode::Normal;
    state.SetCurrentLevel(data::PlayerConfig::GetLevel());
    state.LastGameFromScene = data::GameInstance::GameFromScene::Home;
    engine::Scenes::Instance().Load("Game");
    game_->Frames(3);
  }

  // Pushes a panel as its opener does; `init` is the begin callback's body. The panel once it has loaded.
  template <class P>
  P* Push(shell::PanelType type, std::function<void(P&)> init = {}) {
    shell::UIManager::Instance().Push(type, [init](shell::BasePanel& panel) {
      if (auto* p = dynamic_cast<P*>(&panel); p && init) init(*p);
    });
    game_->Frames(2);
    return dynamic_cast<P*>(shell::UIManager::Instance().Panel(type));
  }

  int32_t Coins() const { return data::PlayerConfig::Count(data::Counter::Gold).Count(); }
  void Wait(float seconds) { game_->Wait(seconds); }
  bool Tap(const std::string& text) { return game_->Tap(text); }
  harness::GameHarness& Harness() { return *game_; }
  play::GameController& Game() { return *play::GameController::Instance(); }

  // A picture of the screen, kept under TANGLET_KEEP_SHOTS as `name` when that is set; its size in bytes.
  uintmax_t Shot(const std::string& name) {
    const auto path = dir_ / name;
    if (!game_->Shot(path)) return 0;
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    return std::filesystem::file_size(path);
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

}  // namespace dialogs::testing
