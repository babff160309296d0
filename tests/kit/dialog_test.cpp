// The dialog frame as every panel uses it: a template registered by address, entered and left through its
// animator's triggers, tapped through real pointer events, and drawn to a picture for a person to look at.
#include "kit/dialog.h"

#include <gmock/gmock.h>

#include "app/launch_options.h"
#include "engine/anim/animator.h"
#include "engine/render/drawing.h"
#include "engine/render/renderer.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/scene/assets.h"
#include "engine/ui/event_system.h"
#include "support/app_fixture.h"
#include "support/pictures.h"

namespace kit {
namespace {

using engine::Node;

// The smallest panel: it learns when it has appeared and gone, and answers one button.
class QuitDialog : public engine::Component, public DialogHost {
 public:
  int entered = 0, exited = 0, yes = 0;
  void OnEnterEnd() override { ++entered; }
  void OnExitEnd() override { ++exited; }
  void OnYesClick() { ++yes; }
};

void BuildQuitDialog(Node& root) {
  auto& dialog = root.Add<QuitDialog>();
  auto card = Dialog(root, dialog, {.title = "Quit", .close = true});
  card.Text("Do you want to quit?");
  card.Button("Yes", Coral).OnClick.Add(&dialog, &QuitDialog::OnYesClick);
  card.TextButton("No");
}

class DialogTest : public tanglet::testing::AppTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
    engine::Assets::Instance().RegisterTemplate("Panel/Quit", BuildQuitDialog);
    canvas_ = &CanvasRoot("PanelCanvas");
  }
  // The centre of a node on the screen, in pixels.
  engine::Vec2 CentreOf(std::string_view name) {
    Node* n = canvas_->FindDeep(name);
    EXPECT_NE(n, nullptr) << name;
    return n ? engine::ScreenRect(*n).Center() : engine::Vec2{};
  }
  void Tap(engine::Vec2 at) {
    engine::EventSystem::Instance().PointerDown(at);
    Frames(1);
    engine::EventSystem::Instance().PointerUp(at);
    Frames(1);
  }
  Node* canvas_ = nullptr;
};

TEST_F(DialogTest, EntersOnTriggerTakesTapsAndLeaves) {
  Node* root = engine::Assets::Instance().Instantiate("Panel/Quit", canvas_);
  ASSERT_NE(root, nullptr);
  auto* dialog = root->Get<QuitDialog>();
  auto* animator = root->Get<engine::Animator>();
  Frames(2);
  EXPECT_EQ(dialog->entered, 0);
  animator->SetTrigger("Enter");
  App().SetTimeScale(0);  // a paused game: the dialog still moves
  RunFor(0.5f);
  EXPECT_EQ(dialog->entered, 1);
  EXPECT_FLOAT_EQ(root->Get<engine::CanvasGroup>()->alpha, 1.f);

  Tap(CentreOf("Yes"));
  EXPECT_EQ(dialog->yes, 1);
  Tap(CentreOf("Do you want to quit?"));  // words take no taps
  EXPECT_EQ(dialog->yes, 1);

  animator->SetTrigger("Exit");
  RunFor(0.4f);
  EXPECT_EQ(dialog->exited, 1);
  EXPECT_EQ(dialog->entered, 1);
}

// A title as long as a translation makes it: its words stay clear of the close button on the ribbon.
TEST_F(DialogTest, ALongTitleKeepsClearOfTheCloseButton) {
  engine::Assets::Instance().RegisterTemplate("Panel/LongTitle", [](Node& root) {
    auto& dialog = root.Add<QuitDialog>();
    Dialog(root, dialog, {.title = "Werbung entfernen und weiterspielen", .close = true}).Text("Body");
  });
  Node* root = engine::Assets::Instance().Instantiate("Panel/LongTitle", canvas_);
  root->Get<engine::Animator>()->SetTrigger("Enter");
  RunFor(0.5f);
  Node* title = root->FindDeep("title");
  Node* close = root->FindDeep("close");
  ASSERT_TRUE(title && close);
  const engine::Rect words = engine::ScreenRect(*title), button = engine::ScreenRect(*close);
  EXPECT_LT(words.max.x, button.min.x);
  EXPECT_NEAR(words.Center().x, engine::ScreenRect(*root->FindDeep("band")).Center().x, 1);
}

TEST_F(DialogTest, PictureOfTheDialog) {
  Node* root = engine::Assets::Instance().Instantiate("Panel/Quit", canvas_);
  root->Get<engine::Animator>()->SetTrigger("Enter");
  RunFor(0.5f);
  EXPECT_GT(tanglet::testing::TakePicture(DataDir(), "quit_dialog"), 10000u);
}

}  // namespace
}  // namespace kit
