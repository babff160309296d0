// Scene switching: the curtain closes over the old scene (dialogs and all) before the new one activates, one switch
// at a time, a preloaded scene is the one that opens, a scene nobody registered leaves the game where it is, and
// the curtain takes taps from its closing on.
#include <gmock/gmock.h>

#include "data/game_instance.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "kit/kit.h"
#include "shell/change_scene_complete.h"
#include "shell/event_channels.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "shell/views/views.h"
#include "shell_fixture.h"

namespace shell {
namespace {

using engine::Node;
using Scene = SceneController::Scene;

constexpr float kClosed = 0.5f;  // seconds: the curtain's close and a few frames of activation

// Each test runs against three small scenes built by one shared function, and reads the outcome
// from which scene is active, how often each was built and how many taps reached a Play button.
// The two counters live in the fixture, not in a scene, so they carry on across a switch.
class SceneSwitchTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    RegisterViews();
    for (std::string name : {"Game", "Home", "WorldTrip"}) {
      // The name is captured by value because the builder runs long after the loop variable has
      // gone.
      engine::Scenes::Instance().Register(name, [this, name](engine::Scene&) {
        ++builds_[name];
        Node& canvas = kit::CanvasRoot(name + " canvas");
        kit::Button(canvas, "Play", kit::Leaf).OnClick.Add(&canvas, [this] { ++clicks_; });
        Node& panels = views::PanelCanvas();
        // UIManager outlives the scenes, so each build has to point it at the canvas of the scene
        // just made; otherwise a later push would still aim at the previous scene's canvas.
        UIManager::Instance().PanelCanvas = &panels;
        // Only Game comes up behind a closed curtain; Home and WorldTrip start with theirs open.
        engine::Assets::Instance().Instantiate(name == "Game" ? views::kCurtain : views::kCurtainOpen);
      });
    }
    engine::Assets::Instance().RegisterTemplate("Panel/Pause", testing::BuildCountingPanel);
  }

  static SceneController& Scenes() { return SceneController::Instance(); }
  static std::string Active() { return engine::Scenes::Instance().ActiveName(); }
  // Starts on `name` as the game would have arrived there, its curtain open.
  void StartOn(const std::string& name, Scene scene) {
    engine::Scenes::Instance().Load(name);
    // Loading directly goes round the controller, so its record of the current scene has to be set
    // by hand to match.
    Scenes().CurrentScene = scene;
    Frames(1);
    // Needed for Game, which would otherwise stay covered. The frame before it lets the new scene
    // put its own curtain in SceneTransition.
    Scenes().SceneTransition->Enter();
    RunFor(kClosed);
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    ASSERT_TRUE(Scenes().SceneTransition->IsEntered);
  }
  // Zero is fully open; anything above zero means the curtain has begun to close.
  static float CurtainAlpha() { return Scenes().SceneTransition->GetNode().Get<engine::CanvasGroup>()->alpha; }

  std::map<std::string, int> builds_;
  int clicks_ = 0;
};

TEST_F(SceneSwitchTest, ADialogStaysUnderTheClosingCurtainAndTheStackEmptiesAtTheSwitch) {
  StartOn("Game", Scene::Game);
  // Set to something other than None so that the later check can show ToHome clears the mode,
  // which happens while Game is still active.
  data::GameInstance::Instance().CurrentChallengeMode = data::ChallengeMode::Normal;
  UIManager::Instance().Push(PanelType::Pause);
  RunFor(0.5f);

  Scenes().ToHome();
  Frames(3);
  EXPECT_EQ(Active(), "Game");
  EXPECT_EQ(Scenes().CurrentScene, Scene::Game) << "the scene changes only when it activates";
  EXPECT_TRUE(UIManager::Instance().PanelAny()) << "the dialog is still there under the curtain";
  EXPECT_GT(CurtainAlpha(), 0.f);
  EXPECT_EQ(data::GameInstance::Instance().CurrentChallengeMode, data::ChallengeMode::None);

  RunFor(kClosed);
  EXPECT_EQ(Active(), "Home");
  EXPECT_EQ(Scenes().CurrentScene, Scene::Home);
  EXPECT_FALSE(UIManager::Instance().PanelAny());
  EXPECT_EQ(builds_["Home"], 1);
  // The pause panel stopped the level clock in Game, and no Pop ran here, so emptying the stack at
  // the switch has to start it again.
  EXPECT_FALSE(board::TimeController::IsPause());
}

TEST_F(SceneSwitchTest, OnlyAChallengeKeepsItsModeOnTheWayToPlay) {
  for (bool challenge : {true, false}) {
    StartOn("Home", Scene::Home);
    // Starting from None makes the two cases differ: with true the mode is left at None, with
    // false ToGame sets it to Normal.
    data::GameInstance::Instance().CurrentChallengeMode = data::ChallengeMode::None;
    Scenes().ToGame(challenge);
    RunFor(kClosed);
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(data::GameInstance::Instance().CurrentChallengeMode,
              challenge ? data::ChallengeMode::None : data::ChallengeMode::Normal);
  }
}

TEST_F(SceneSwitchTest, TheWorldTripOpensWithoutWaitingForTheCurtain) {
  StartOn("Home", Scene::Home);
  Scenes().ToWorldTrip();
  // Checked before a single frame has run: here the current scene changes at the call, whereas
  // ToHome changes it on activation.
  EXPECT_EQ(Scenes().CurrentScene, Scene::WorldTrip);
  Frames(6);
  EXPECT_EQ(Active(), "WorldTrip");
}

TEST_F(SceneSwitchTest, ASecondSwitchWhileOneIsPendingIsIgnored) {
  StartOn("Game", Scene::Game);
  Scenes().ToHome();
  Scenes().ToHome();
  Scenes().ToGame();  // a different one: the scene that activates must be the one CurrentScene names
  RunFor(kClosed);
  EXPECT_EQ(Active(), "Home");
  EXPECT_EQ(Scenes().CurrentScene, Scene::Home);
  EXPECT_EQ(builds_["Home"], 1);
  EXPECT_EQ(data::GameInstance::Instance().CurrentChallengeMode, data::ChallengeMode::None)
      << "the ignored switch changed nothing";
  EXPECT_TRUE(Logged("the switch to Game is ignored"));

  Scenes().ToGame();  // once the first has activated, the next goes ahead
  RunFor(kClosed);
  EXPECT_EQ(Active(), "Game");
  EXPECT_EQ(Scenes().CurrentScene, Scene::Game);
}

TEST_F(SceneSwitchTest, APreloadedSceneIsTheOneThatOpens) {
  StartOn("Game", Scene::Game);
  Scenes().TryLoadHome();
  RunFor(0.2f);
  // Kept so that the check after the switch can compare operations: the same one means ToHome
  // activated the preload and did not start a second load.
  const auto preload = Scenes().Operation;
  ASSERT_TRUE(preload);
  // A loaded scene that waits for its activation rests at 0.9.
  EXPECT_FLOAT_EQ(preload->Progress(), 0.9f);
  EXPECT_EQ(Active(), "Game") << "held until a switch activates it";
  Scenes().TryLoadWorldTrip();  // ignored: one load at a time
  Scenes().ToHome();
  RunFor(kClosed);
  EXPECT_EQ(Scenes().Operation, preload);
  EXPECT_EQ(Active(), "Home");
  // Indexing the map gives 0 for a scene that was never built.
  EXPECT_EQ(builds_["WorldTrip"], 0);
}

TEST_F(SceneSwitchTest, ASceneNobodyRegisteredLeavesTheGameWhereItIs) {
  StartOn("Home", Scene::Home);
  Scenes().ToMiniGameEntrance("home");
  Scenes().ToMiniGame(MiniGameType::iq);
  Scenes().ToChristmas();
  RunFor(kClosed);
  EXPECT_EQ(Active(), "Home");
  EXPECT_EQ(Scenes().CurrentScene, Scene::Home);
  EXPECT_FLOAT_EQ(CurtainAlpha(), 0.f) << "the curtain did not close";
  EXPECT_TRUE(Logged("there is no scene MiniGameEntrance yet"));
  // Also shows that the three refused calls left no switch pending, since a pending one would make
  // this call ignored.
  Scenes().ToGame();
  RunFor(kClosed);
  EXPECT_EQ(Active(), "Game");
}

TEST_F(SceneSwitchTest, TheCurtainTakesTapsFromItsClosingOn) {
  StartOn("Home", Scene::Home);
  Node* play = engine::Scenes::Instance().FindByName("Play");
  ASSERT_NE(play, nullptr);
  // Taken before the switch, so the second tap lands on the very spot where the first one counted.
  const engine::Vec2 at = CentreOf(*play);
  Tap(at);
  EXPECT_EQ(clicks_, 1) << "an open curtain lets taps through";
  Scenes().ToGame();
  Frames(1);
  Tap(at);
  EXPECT_EQ(clicks_, 1);

  RunFor(kClosed);  // the play scene's curtain starts closed until its scene opens it
  // Looked up again because the first button belonged to Home, which is gone by now.
  Node* again = engine::Scenes::Instance().FindByName("Play");
  Tap(CentreOf(*again));
  // Still 1 from the tap on Home: neither the closing curtain nor Game's closed one let a tap
  // through.
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(Scenes().SceneTransition->IsEntered);
  bool entered = false;
  // Added before Enter so that the completion cannot be missed. The callback writes to a local,
  // which is still alive while RunFor plays the opening.
  Scenes().SceneTransition->EnteredTaskCompletionSource.OnDone(&*again, [&] { entered = true; });
  Scenes().SceneTransition->Enter();
  RunFor(kClosed);
  EXPECT_TRUE(entered);
  Tap(CentreOf(*again));
  EXPECT_EQ(clicks_, 2);
}

TEST_F(SceneSwitchTest, AFreshSceneAnnouncesThatItIsReady) {
  engine::Assets::Instance().RegisterData<BoolEventChannelSO>("Channel/SceneReady",
                                                              [] { return std::make_unique<BoolEventChannelSO>(); });
  auto* ready = engine::Assets::Instance().Load<BoolEventChannelSO>("Channel/SceneReady");
  std::vector<bool> heard;
  // The listener must be in place before the scene loads, because the event is raised within the
  // scene's first frame.
  ready->OnEventRaised.Add(lifetime_, [&](bool value) { heard.push_back(value); });
  engine::Scenes::Instance().Register("WorldTripHome", [](engine::Scene&) {
    engine::Node::Create("ready").Add<ChangeSceneComplete>().channel = "Channel/SceneReady";
  });
  engine::Scenes::Instance().Load("WorldTripHome");
  Frames(1);
  // Matches exactly one event carrying true; a repeated announcement would fail too.
  EXPECT_THAT(heard, ::testing::ElementsAre(true));
}

}  // namespace
}  // namespace shell
