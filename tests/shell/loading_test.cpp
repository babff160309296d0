// Start-up: the module chain in order and side by side, the bar that moves 1 % a frame, the remote wait that gives
// up after 3 s, and the loading scene as a player meets it: a fresh install reaches the play scene with its
// starting stock given once, a returning player reaches the home of the world-trip experiment's group.
#include <gmock/gmock.h>

#include <cmath>
#include <optional>

#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/small_dialogs.h"
#include "engine/render/space.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "services/framework/web_util.h"
#include "services/remote_config_util.h"
#include "shell/load_module.h"
#include "shell/scene_controller.h"
#include "shell/views/views.h"
#include "shell_fixture.h"
#include "shop/consumables.h"
#include "support/harness/game_harness.h"

namespace shell {
namespace {

// A module that takes `frames` frames and notes when it starts and ends.
class StepModule : public LoadModule {
 public:
  StepModule(std::string name, int32_t total, int frames, std::vector<std::string>& notes)
      : LoadModule(std::move(name), total), frames_(frames), notes_(notes) {}

 protected:
  engine::Task<> LoadModuleConfig() override {
    notes_.push_back("start " + Name());
    for (int i = 0; i < frames_; ++i) {
      co_await engine::NextFrame();
      SetProgress(Progress() + 1);
    }
    notes_.push_back("end " + Name());
  }

 private:
  int frames_;
  std::vector<std::string>& notes_;
};

// Hosts a chain and moves its bar every frame, as the loading controller does.
class ChainHost : public engine::Component {
 public:
  LoadModuleManager chain;
  std::vector<int32_t> shown;
  int completed = 0;
  void Run() {
    chain.BoostEngine(*this, [this](int32_t p) { shown.push_back(p); }, [this] { ++completed; });
  }

 protected:
  void Update() override { chain.UpdateProgress(); }
};

class LoadChainTest : public testing::ShellTest {
 protected:
  ChainHost& Host() {
    if (!host_) host_ = &engine::Node::Create("host").Add<ChainHost>();
    return *host_;
  }
  std::shared_ptr<StepModule> Module(std::string name, int32_t total, int frames) {
    return std::make_shared<StepModule>(std::move(name), total, frames, notes_);
  }
  std::vector<std::string> notes_;
  ChainHost* host_ = nullptr;
};

TEST_F(LoadChainTest, ModulesRunInTurnOrSideBySide) {
  struct Case {
    const char* name;
    bool joinB;
    bool cWaitsForAll;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"in turn", false, false, {"start A", "end A", "start B", "end B", "start C", "end C"}},
      // B starts with A; C waits only for B, the one before it; the chain's end waits for A too.
      {"B beside A", true, false, {"start A", "start B", "end B", "start C", "end C", "end A"}},
      // C waits for everything started side by side.
      {"C waits for all", true, true, {"start A", "start B", "end B", "end A", "start C", "end C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notes_.clear();
    host_ = nullptr;
    Relaunch();
    auto& chain = Host().chain;
    chain.AppendModule(Module("A", 40, 30));
    if (c.joinB) {
      chain.JoinModule(Module("B", 30, 5));
    } else {
      chain.AppendModule(Module("B", 30, 5));
    }
    chain.AppendModule(Module("C", 30, 10), c.cWaitsForAll);
    Host().Run();
    RunFor(3);
    EXPECT_EQ(notes_, c.order);
    EXPECT_EQ(Host().completed, 1);
  }
}

TEST_F(LoadChainTest, TheBarMovesOnePercentAFrameAndJumpsOnlyToTheEnd) {
  auto& chain = Host().chain;
  chain.AppendModule(Module("slow", 30, 40));
  chain.AppendModule(Module("quick", 70, 2));
  Host().Run();
  RunFor(3);
  const auto& shown = Host().shown;
  const auto full = std::find(shown.begin(), shown.end(), 100);
  ASSERT_NE(full, shown.end());
  const size_t steps = static_cast<size_t>(full - shown.begin());
  for (size_t i = 1; i < steps; ++i) EXPECT_EQ(shown[i] - shown[i - 1], 1) << "step " << i;
  EXPECT_LT(steps, 99u) << "the read that found every module complete jumped to 100";
  EXPECT_EQ(Host().completed, 1) << "the chain ends once the bar has caught up";
}

TEST_F(LoadChainTest, AnEmptyChainCompletesAtOnce) {
  Host().Run();
  EXPECT_EQ(Host().completed, 1);
}

TEST_F(LoadChainTest, TheRemoteWaitGivesUpThreeSecondsAfterTheModuleIsMade) {
  auto remote = std::make_shared<LoadSystem::RemoteConfigModule>(LoadingController::kRemoteWeight);
  RunFor(1);  // counted from the module's making, not from its start
  Host().chain.AppendModule(remote);
  Host().Run();
  if (services::RemoteConfigUtil::FetchEnd()) GTEST_SKIP() << "a fetch has ended in this run";
  RunFor(1.9f);
  EXPECT_EQ(remote->State, RequestState::Loading);
  RunFor(0.2f);
  EXPECT_EQ(remote->State, RequestState::Completed);
  EXPECT_EQ(remote->Progress(), LoadingController::kRemoteWeight);
}

TEST_F(LoadChainTest, TheSceneCannotOpenBeforeItsModuleIsComplete) {
  SceneLoadModule module(LoadingController::kSceneWeight);
  try {
    module.LaunchScene();
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "State not correct,current is Idle");
  }
}

// Consent first: with the consent menu up nothing loads; agreeing stores the consent and hides the menu.
TEST_F(LoadChainTest, NothingLoadsWhileTheConsentMenuWaitsForAnAnswer) {
  RegisterViews();
  engine::Assets::Instance().RegisterTemplate(std::string(LoadingController::kConsentMenuAddress),
                                              [](engine::Node& root) { root.Add<dialogs::MenuDialog>(); });
  engine::Scenes::Instance().Load("Loading");
  RunFor(4);
  auto* loading = LoadingController::GetLoadingController();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->ConsentShowing());
  EXPECT_EQ(loading->Modules().CurrentProgress(), 0);
  EXPECT_EQ(loading->Modules().Configs().front().module->State, RequestState::Idle);
  EXPECT_FALSE(data::PlayerConfig::IsAgreePrivacy());
  loading->OnAgree();
  EXPECT_TRUE(data::PlayerConfig::IsAgreePrivacy());
  EXPECT_FALSE(loading->ConsentShowing());
}

// --- the loading scene in the real game --------------------------------------------------------------------------

class LoadingSceneTest : public ::testing::Test {
 protected:
  LoadingSceneTest() {
    char pattern[] = "/tmp/tanglet-loading-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    game_ = std::make_unique<harness::GameHarness>(harness::HarnessOptions{.dataDir = dir_});
  }
  ~LoadingSceneTest() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Starts the game with a stand-in of the play scene.
  void Start() {
    game_->Start();
    for (const char* name : {"Game"})
      engine::Scenes::Instance().Register(name, [name](engine::Scene&) { engine::Node::Create(name); });
    AgreeToThePrivacyTerms();
  }
  // A player who has not agreed yet is asked first; loading starts once they agree.
  void AgreeToThePrivacyTerms() {
    if (data::PlayerConfig::IsAgreePrivacy()) return;
    ASSERT_TRUE(game_->Until("Agree", 3));
    ASSERT_TRUE(game_->Tap("Agree"));
  }
  // Runs frames until the loading scene has gone (at most `seconds`); the shown percentages meanwhile.
  std::vector<int> UntilLoaded(float seconds) {
    std::vector<int> shown;
    for (int frame = 0; frame < seconds * 60 && engine::Scenes::Instance().ActiveName() == "Loading"; ++frame) {
      if (auto* bar = engine::Scenes::Instance().FindByName("loading-progress"))
        if (auto* label = bar->Find("caption")->Get<engine::Label>()) {
          const int value = std::atoi(label->Text().c_str());
          if (shown.empty() || shown.back() != value) shown.push_back(value);
        }
      game_->Frames(1);
    }
    return shown;
  }
  static int Count(data::Counter counter) { return data::PlayerConfig::Count(counter).Count(); }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(LoadingSceneTest, AFreshInstallReachesThePlaySceneWithItsStockGivenOnce) {
  Start();
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Loading");
  const bool groupA = experiments::Exp5Manager::Instance().IsExpA();
  AgreeToThePrivacyTerms();
  const auto shown = UntilLoaded(8);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
  EXPECT_EQ(SceneController::Instance().CurrentScene, SceneController::Scene::Game);
  EXPECT_EQ(data::GameInstance::Instance().LastGameFromScene, data::GameInstance::GameFromScene::Loading);
  ASSERT_FALSE(shown.empty());
  for (size_t i = 1; i < shown.size(); ++i)
    if (shown[i] != 100) EXPECT_LE(shown[i] - shown[i - 1], 1) << "from " << shown[i - 1] << " to " << shown[i];

  struct Stock {
    data::Counter counter;
    int groupA, others;
  };
  const Stock table[] = {{data::Counter::Gold, 0, 200},
                         {data::Counter::FUN_CHANGE, 2, 5},
                         {data::Counter::FUN_MAGIC, 1, 0},
                         {data::Counter::FUN_SHUFFLE, 2, 5},
                         {data::Counter::FUN_FIND, 2, 5}};
  std::vector<int> before;
  for (const Stock& row : table) {
    EXPECT_EQ(Count(row.counter), groupA ? row.groupA : row.others) << data::PlayerConfig::KeyOf(row.counter);
    before.push_back(Count(row.counter));
  }
  EXPECT_FALSE(data::PlayerConfig::Get(data::Flag::NeedInitConfig));
  EXPECT_EQ(LoadingController::GetLoadingController(), nullptr) << "the loading scene is gone";
  EXPECT_NO_THROW(LoadingController::GetStarsNyLevel(1)) << "the star store answers on every scene";

  game_->Quit();
  Start();  // still at level 0: the play scene again, and no second stock
  UntilLoaded(8);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
  for (size_t i = 0; i < std::size(table); ++i) EXPECT_EQ(Count(table[i].counter), before[i]);
}

TEST_F(LoadingSceneTest, AReturningPlayerReachesTheHomeOfTheirGroup) {
  for (auto [key, value] : {std::pair{"key_privacy", "1"}, {"key_level", "12"}, {"key_first_open", "1"}})
    game_->Set(key, value);
  Start();
  EXPECT_FALSE(data::PlayerConfig::Get(data::Flag::NeedInitConfig)) << "an earlier consent never gets the stock";
  const bool chapterMap = experiments::Exp32Manager::Instance().IsExpA();
  UntilLoaded(8);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), chapterMap ? "Home" : "WorldTripHome");
  EXPECT_EQ(Count(data::Counter::Gold), 0);
}

TEST_F(LoadingSceneTest, AReturningPlayerHasAHomeWithinTwoAndAHalfSeconds) {
  for (auto [key, value] : {std::pair{"key_privacy", "1"}, {"key_level", "12"}, {"key_first_open", "1"}})
    game_->Set(key, value);
  Start();
  game_->Wait(1);
  ASSERT_TRUE(services::RemoteConfigUtil::FetchEnd()) << "the remote values were not read within a second";
  UntilLoaded(1.5f);
  EXPECT_NE(engine::Scenes::Instance().ActiveName(), "Loading");
}

// The consent text's links open their pages under the privacy strip; the consent is still to be given.
TEST_F(LoadingSceneTest, TheConsentTextOpensThePageOfTheLinkTapped) {
  game_->Start();
  ASSERT_TRUE(game_->Until("Agree", 3));
  engine::Node* words = engine::Scenes::Instance().FindByName("consent_text");
  ASSERT_NE(words, nullptr);
  auto* text = words->GetInChildren<engine::Label>();
  ASSERT_NE(text, nullptr);
  // The first point of the text that lies on the policy's link.
  std::optional<engine::Vec2> onPolicy;
  const engine::Rect box = engine::ScreenRect(text->GetNode());
  for (float y = box.min.y; y < box.max.y && !onPolicy; y += 6)
    for (float x = box.min.x; x < box.max.x && !onPolicy; x += 6)
      if (text->LinkAt({x, y}) == "1") onPolicy = engine::Vec2{x, y};
  ASSERT_TRUE(onPolicy);
  game_->TapAt(*onPolicy);
  game_->Frames(2);
  ASSERT_TRUE(services::framework::WebUtil::WebViewIsDisplaying());
  EXPECT_THAT(services::framework::WebUtil::CurrentView()->Url(), ::testing::EndsWith("pages/privacy.html"));
  EXPECT_FALSE(data::PlayerConfig::IsAgreePrivacy());
}

TEST_F(LoadingSceneTest, ANewPlayerGoesFromTheLoadingToThePlayScene) {
  game_->Start();  // stored level 0: the first real scene is the play scene
  AgreeToThePrivacyTerms();
  game_->Wait(6);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
  EXPECT_EQ(SceneController::Instance().CurrentScene, SceneController::Scene::Game);
}

}  // namespace
}  // namespace shell
