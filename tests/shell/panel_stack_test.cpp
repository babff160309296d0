// The panel stack: the panel below pauses until the top one has left, a kind already open is not pushed twice, release
// decides whether an instance comes back, PopAll, the level clock and the backdrop, and loads that a pop or a
// release of everything overtakes. Panels are real templates in the kit's frame, entered through their animators.
#include <gmock/gmock.h>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "engine/render/drawing.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "shell/views/views.h"
#include "shell_fixture.h"

namespace shell {
namespace {

using engine::Node;
using testing::CountingPanel;

constexpr float kEntered = 0.5f;  // seconds: longer than the frame's enter clip
constexpr float kExited = 0.4f;

class PanelStackTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    auto& assets = engine::Assets::Instance();
    for (PanelType kind : {PanelType::Pause, PanelType::Setting, PanelType::Shop})
      assets.RegisterTemplate("Panel/" + std::string(PanelTypeName(kind)), testing::BuildCountingPanel);
    assets.RegisterTemplate("Panel/Theme", [](Node& root) { root.AddChild("no panel here"); });
    canvas_ = &views::PanelCanvas();
    Stack().PanelCanvas = canvas_;
    Stack().PopupCanvas = &views::PopupCanvas();
  }

  static UIManager& Stack() { return UIManager::Instance(); }
  static CountingPanel* Panel(PanelType kind) { return dynamic_cast<CountingPanel*>(Stack().Panel(kind)); }
  static bool Interactive(BasePanel* panel) { return panel && panel->canvasGroup->interactable; }
  bool Backdrop() const { return canvas_->Find(UIManager::kBackdrop)->Get<engine::Image>()->Enabled(); }
  // What the canvas shows, bottom first: the name of the canvas's child that each visible item belongs to, once for
  // a run of items of the same child.
  std::vector<std::string> DrawOrder() const {
    std::vector<std::string> out;
    for (const engine::DrawItem& item : engine::Drawing::Instance().Items()) {
      if (item.alpha <= 0) continue;
      const Node* node = &item.graphic->GetNode();
      while (node && node->Parent() != canvas_) node = node->Parent();
      if (node && (out.empty() || out.back() != node->Name())) out.push_back(node->Name());
    }
    return out;
  }
  int Instances(std::string_view name) const {
    int n = 0;
    for (const auto& child : canvas_->Children())
      if (child->IsAlive() && child->Name() == name) ++n;
    return n;
  }

  Node* canvas_ = nullptr;
};

// Callbacks that record what they were called with.
struct Calls {
  std::vector<std::string> seen;
  BasePanel::Callback Note(std::string what) {
    return [this, what](BasePanel& panel) { seen.push_back(what + ":" + panel.GetNode().Name()); };
  }
};

TEST_F(PanelStackTest, ThePanelBelowPausesUntilTheTopHasLeft) {
  Calls calls;
  Stack().Push(PanelType::Pause, calls.Note("begin"), calls.Note("end"));
  EXPECT_TRUE(Backdrop());
  EXPECT_TRUE(calls.seen.empty()) << "the template arrives on the next frame";
  Frames(1);
  EXPECT_THAT(calls.seen, ::testing::ElementsAre("begin:Pause(Clone)"));
  RunFor(kEntered);
  EXPECT_THAT(calls.seen, ::testing::ElementsAre("begin:Pause(Clone)", "end:Pause(Clone)"));
  CountingPanel* pause = Panel(PanelType::Pause);
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(Interactive(pause));

  Stack().Push(PanelType::Setting);
  EXPECT_FALSE(Interactive(pause));
  EXPECT_EQ(pause->pauses, 1);
  RunFor(kEntered);
  const std::string backdrop(UIManager::kBackdrop);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre(backdrop, "Setting(Clone)"))
      << "the panel below shows nowhere around the top one";

  calls.seen.clear();
  EXPECT_TRUE(Stack().Pop(calls.Note("exit begin"), calls.Note("exit end")));
  Frames(3);
  EXPECT_FALSE(Interactive(pause)) << "resumed only when the top panel's exit has ended";
  EXPECT_EQ(pause->resumes, 0);
  RunFor(kExited);
  EXPECT_TRUE(Interactive(pause));
  EXPECT_EQ(pause->resumes, 1);
  EXPECT_THAT(calls.seen, ::testing::ElementsAre("exit begin:Setting(Clone)", "exit end:Setting(Clone)"));
  EXPECT_TRUE(Backdrop());
  Frames(1);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre(backdrop, "Pause(Clone)")) << "uncovered, it shows again";

  EXPECT_TRUE(Stack().Pop());
  Frames(3);
  EXPECT_TRUE(Backdrop()) << "the backdrop goes when the last exit has ended";
  RunFor(kExited);
  EXPECT_FALSE(Backdrop());
  EXPECT_FALSE(Stack().PanelAny());
  EXPECT_EQ(Instances("Pause(Clone)"), 0);
  EXPECT_FALSE(Stack().Pop()) << "an empty stack";
}

TEST_F(PanelStackTest, AKindAlreadyOnTopIsNotPushedAgain) {
  Calls first, second;
  Stack().Push(PanelType::Pause, first.Note("begin"), first.Note("end"));
  Stack().Push(PanelType::Pause, second.Note("begin"), second.Note("end"));
  RunFor(kEntered);
  Stack().Push(PanelType::Pause, second.Note("begin"), second.Note("end"));
  RunFor(kEntered);
  EXPECT_EQ(first.seen.size(), 2u);
  EXPECT_TRUE(second.seen.empty());
  EXPECT_EQ(Stack().PanelStack().size(), 1u);
  EXPECT_EQ(Instances("Pause(Clone)"), 1);
}

// The pause page opened again by the idle timer while a panel it opened is on top: pushed a second time, its one
// instance entered again over that panel, and the pops that followed closed the panels above and never the page.
TEST_F(PanelStackTest, AKindAlreadyBelowTheTopIsNotPushedAgainAndEveryPanelStillCloses) {
  Calls again;
  Stack().Push(PanelType::Pause);
  RunFor(kEntered);
  Stack().Push(PanelType::Setting);
  RunFor(kEntered);
  Stack().Push(PanelType::Pause, again.Note("begin"), again.Note("end"));
  RunFor(kEntered);
  EXPECT_TRUE(again.seen.empty());
  EXPECT_THAT(Stack().PanelStack(), ::testing::ElementsAre(PanelType::Pause, PanelType::Setting));
  EXPECT_FALSE(Interactive(Panel(PanelType::Pause))) << "still under the settings";

  Stack().Pop();
  RunFor(kExited);
  EXPECT_TRUE(Interactive(Panel(PanelType::Pause)));
  Stack().Pop();
  RunFor(kExited);
  EXPECT_FALSE(Stack().IsPanelStackNotEmpty());
  EXPECT_FALSE(Backdrop());
}

// A page (a screen of its own, such as the daily puzzle) stays in sight under the dialog it opens, dimmed by the
// backdrop between them, where a plain dialog below goes out of sight.
TEST_F(PanelStackTest, APageStaysInSightUnderItsDialog) {
  Stack().Push(PanelType::Pause);
  RunFor(kEntered);
  CountingPanel* page = Panel(PanelType::Pause);
  ASSERT_NE(page, nullptr);
  page->page = true;
  Stack().Push(PanelType::Setting);
  RunFor(kEntered);
  const std::string backdrop(UIManager::kBackdrop);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre("Pause(Clone)", backdrop, "Setting(Clone)"));
  EXPECT_FALSE(Interactive(page));
}

// A panel covered, or closed, while it still comes in: the end of its entrance must neither make it answer under the
// panel above nor end its exit early.
TEST_F(PanelStackTest, ThePanelCoveredOrClosedWhileItEntersStaysShutAndExitsOnce) {
  Stack().Push(PanelType::Pause);
  Frames(2);  // loaded, entering
  Stack().Push(PanelType::Setting);
  RunFor(kEntered);
  EXPECT_FALSE(Interactive(Panel(PanelType::Pause))) << "covered while it came in";
  Stack().Pop();
  RunFor(kExited);
  EXPECT_TRUE(Interactive(Panel(PanelType::Pause)));
  Stack().Pop();
  RunFor(kExited);

  Calls calls;
  Stack().Push(PanelType::Setting);
  Frames(2);
  ASSERT_NE(Panel(PanelType::Setting), nullptr);
  Stack().Pop(calls.Note("exit begin"), calls.Note("exit end"));
  Frames(1);
  EXPECT_THAT(calls.seen, ::testing::ElementsAre("exit begin:Setting(Clone)")) << "not ended by the entrance";
  RunFor(kEntered + kExited);
  EXPECT_THAT(calls.seen, ::testing::ElementsAre("exit begin:Setting(Clone)", "exit end:Setting(Clone)"));
  EXPECT_FALSE(Backdrop());
}

TEST_F(PanelStackTest, ReleaseDecidesWhetherTheNextPushReusesTheInstance) {
  for (bool release : {true, false}) {
    SCOPED_TRACE(release ? "released" : "kept");
    Stack().Push(PanelType::Shop);
    RunFor(kEntered);
    const engine::ObjectId before = Panel(PanelType::Shop)->GetNode().Id();
    Stack().Pop({}, {}, release);
    RunFor(kExited);
    EXPECT_EQ(Instances("Shop(Clone)"), release ? 0 : 1);

    Calls again;
    Stack().Push(PanelType::Shop, {}, again.Note("end"));
    RunFor(kEntered);
    ASSERT_EQ(again.seen.size(), 1u);
    EXPECT_EQ(Panel(PanelType::Shop)->GetNode().Id() == before, !release);
    EXPECT_TRUE(Interactive(Panel(PanelType::Shop)));
    Stack().Pop();
    RunFor(kExited);
  }
}

TEST_F(PanelStackTest, PopAllGivesItsCallbacksToTheLastPanelOnly) {
  for (PanelType kind : {PanelType::Pause, PanelType::Setting, PanelType::Shop}) {
    Stack().Push(kind);
    RunFor(kEntered);
  }
  Calls calls;
  EXPECT_TRUE(Stack().PopAll(calls.Note("begin"), calls.Note("end")));
  RunFor(kExited);
  EXPECT_THAT(calls.seen, ::testing::ElementsAre("begin:Pause(Clone)", "end:Pause(Clone)"));
  EXPECT_FALSE(Stack().PanelAny());
  EXPECT_FALSE(Backdrop());
  ASSERT_EQ(canvas_->ChildCount(), 1u) << "no panel left, only the backdrop";
  EXPECT_EQ(canvas_->Child(0).Name(), UIManager::kBackdrop);
  EXPECT_FALSE(Stack().PopAll());
}

// Everything under the top panel dims under the one backdrop, and the panels below are out of sight: it lies beneath
// all the canvas holds while one panel is open (a lesson on the canvas keeps its look), just under the top panel once
// they stack,
// under an exiting top until its exit has ended, and then under the panel that is the top again.
TEST_F(PanelStackTest, TheOneBackdropLiesJustUnderTheTopPanel) {
  const std::string backdrop(UIManager::kBackdrop);
  canvas_->AddChild("lesson").Add<engine::Image>();
  Stack().Push(PanelType::Pause);
  RunFor(kEntered);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre(backdrop, "lesson", "Pause(Clone)"));

  Stack().Push(PanelType::Setting);
  RunFor(kEntered);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre("lesson", backdrop, "Setting(Clone)"));
  Stack().Push(PanelType::Shop);
  RunFor(kEntered);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre("lesson", backdrop, "Shop(Clone)"));

  Stack().Pop();
  Frames(3);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre("lesson", backdrop, "Shop(Clone)"))
      << "the exiting top stays over the backdrop";
  RunFor(kExited);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre("lesson", backdrop, "Setting(Clone)"));
  Stack().Pop({}, {}, false);  // kept: its next push enters the same instance again
  RunFor(kExited);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre(backdrop, "lesson", "Pause(Clone)"));

  Stack().Push(PanelType::Setting);
  RunFor(kEntered);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre("lesson", backdrop, "Setting(Clone)"));
  Stack().PopAll();
  RunFor(kExited);
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre("lesson"));
}

// A pop, or the release of everything at a scene switch, that comes before the panel has loaded: the panel must
// not appear later outside the stack, and what the exit would have undone is undone now.
TEST_F(PanelStackTest, ALoadOvertakenByAPopOrAReleaseLeavesNothingBehind) {
  SceneController::Instance().CurrentScene = SceneController::Scene::Game;
  for (bool releaseAll : {false, true}) {
    SCOPED_TRACE(releaseAll ? "release all" : "pop");
    Calls calls;
    Stack().Push(PanelType::Pause, calls.Note("begin"), calls.Note("end"));
    EXPECT_TRUE(board::TimeController::IsPause());
    if (releaseAll) {
      Stack().ReleaseAll();
    } else {
      EXPECT_FALSE(Stack().Pop()) << "the panel was never loaded";
      EXPECT_FALSE(Backdrop());
    }
    RunFor(kEntered);
    EXPECT_EQ(Instances("Pause(Clone)"), 0);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_FALSE(Stack().PanelAny());
    EXPECT_FALSE(board::TimeController::IsPause());

    Stack().Push(PanelType::Pause);  // the kind comes back as usual
    RunFor(kEntered);
    EXPECT_EQ(Instances("Pause(Clone)"), 1);
    EXPECT_TRUE(Interactive(Panel(PanelType::Pause)));
    Stack().Pop();
    RunFor(kExited);
  }
}

// Two pushes in one frame (the home's daily bonus and the daily page, both at its start): the first has not loaded
// when the second covers it, yet once there it stays out of sight under the second and takes no input until that one
// has gone.
TEST_F(PanelStackTest, APanelCoveredBeforeItLoadedArrivesPausedUnderTheLaterOne) {
  const std::string backdrop(UIManager::kBackdrop);
  Stack().Push(PanelType::Pause);
  Stack().Push(PanelType::Setting);
  RunFor(kEntered);
  CountingPanel* pause = Panel(PanelType::Pause);
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(Interactive(pause)) << "the panel under the top takes no taps";
  EXPECT_TRUE(Interactive(Panel(PanelType::Setting)));
  EXPECT_THAT(DrawOrder(), ::testing::ElementsAre(backdrop, "Setting(Clone)")) << "its entrance ended hidden";

  Stack().Pop();
  RunFor(kExited);
  EXPECT_TRUE(Interactive(pause)) << "the top has gone";
  EXPECT_EQ(pause->resumes, 1);
  Stack().Pop();
  RunFor(kExited);
  EXPECT_FALSE(Stack().PanelAny());
}

TEST_F(PanelStackTest, ATemplateWithoutAPanelStaysStackedAndCallsNothing) {
  Calls calls;
  Stack().Push(PanelType::Theme, calls.Note("begin"), calls.Note("end"));
  RunFor(kEntered);
  EXPECT_TRUE(calls.seen.empty());
  ASSERT_TRUE(Stack().IsPanelStackNotEmpty());
  EXPECT_EQ(Stack().GetPeekType(), PanelType::Theme);
  EXPECT_EQ(Stack().Panel(PanelType::Theme), nullptr);
  EXPECT_FALSE(Stack().Pop());
  EXPECT_FALSE(Stack().IsPanelStackNotEmpty());
  EXPECT_THROW(Stack().GetPeekType(), std::logic_error);
}

TEST_F(PanelStackTest, TheLevelClockFollowsTheStackOnPlayScenesOnly) {
  using Scene = SceneController::Scene;
  for (Scene scene : {Scene::Home, Scene::Game, Scene::IQMiniGame}) {
    SCOPED_TRACE(SceneController::SceneName(scene));
    const bool play = scene != Scene::Home;
    SceneController::Instance().CurrentScene = scene;
    Stack().Push(PanelType::Pause);
    RunFor(kEntered);
    EXPECT_EQ(board::TimeController::IsPause(), play);
    Stack().Push(PanelType::Setting);
    RunFor(kEntered);
    Stack().Pop();
    RunFor(kExited);
    EXPECT_EQ(board::TimeController::IsPause(), play) << "a panel is still open";
    Stack().Pop();
    Frames(2);
    EXPECT_EQ(board::TimeController::IsPause(), play) << "resumed only after the exit";
    RunFor(kExited);
    EXPECT_FALSE(board::TimeController::IsPause());
  }
}

TEST_F(PanelStackTest, ATextTipOnLaterLevelsSitsOneWorldUnitHigherAndGoesByItself) {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate("Popup/TextTipSuccess", [](Node& root) { views::BuildTextTip(root, true); });
  auto& game = data::GameInstance::Instance();
  game.CurrentChallengeMode = data::ChallengeMode::Normal;
  Node& popups = *Stack().PopupCanvas;
  std::vector<float> heights;
  for (int level : {6, 7}) {
    game.SetCurrentLevel(level);
    Stack().ShowTextTip(true, "Unlock Successfully", nullptr, true);
    Frames(2);
    Node& tip = *popups.Children().back();
    heights.push_back(tip.RootPosition().y);
    EXPECT_EQ(tip.GetInChildren<engine::Label>(true)->Text(), "Unlock Successfully");
  }
  const auto& canvas = *popups.Get<engine::Canvas>();
  const float unit = engine::WorldToCanvas(canvas, {0, 1}).y - engine::WorldToCanvas(canvas, {0, 0}).y;
  EXPECT_NEAR(heights[1] - heights[0], unit, 0.01f);
  RunFor(3);
  EXPECT_EQ(popups.ChildCount(), 0u) << "tips release themselves";
}

TEST_F(PanelStackTest, APopupReleasedBeforeItArrivesIsGoneWhenItDoes) {
  engine::Assets::Instance().RegisterTemplate("Popup/ItemAmout", [](Node&) {});
  Node& popups = *Stack().PopupCanvas;
  int shown = 0;
  auto release = Stack().Popup(data::PopupType::ItemAmout, [&](Node&) { ++shown; });
  Frames(2);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(popups.ChildCount(), 1u);
  release();
  Frames(1);
  EXPECT_EQ(popups.ChildCount(), 0u);

  auto early = Stack().Popup(data::PopupType::ItemAmout, [&](Node&) { ++shown; });
  early();
  Frames(2);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(popups.ChildCount(), 0u);
}

}  // namespace
}  // namespace shell
