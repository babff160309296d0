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

// Titles as long as translations make them: their words keep a clear gap to the close button on the ribbon and as
// much at the other end, and stay readable, on two lines inside the band where one would be too small.
TEST_F(DialogTest, ALongTitleKeepsClearOfTheCloseButtonAndReadable) {
  for (const char* text : {"Новая достопримечательность!", "Nieuwe bezienswaardigheid!", "Putaran Keberuntungan",
                           "Werbung entfernen und weiterspielen"}) {
    SCOPED_TRACE(text);
    engine::Assets::Instance().RegisterTemplate("Panel/LongTitle", [text](Node& root) {
      auto& dialog = root.Add<QuitDialog>();
      Dialog(root, dialog, {.title = text, .close = true}).Text("Body");
    });
    Node* root = engine::Assets::Instance().Instantiate("Panel/LongTitle", canvas_);
    root->Get<engine::Animator>()->SetTrigger("Enter");
    RunFor(0.5f);
    Node* title = root->FindDeep("title");
    Node* close = root->FindDeep("close");
    Node* band = root->FindDeep("band");
    ASSERT_TRUE(title && close && band);
    const engine::Rect words = engine::ScreenRect(*title), button = engine::ScreenRect(*close),
                       ribbon = engine::ScreenRect(*band);
    const float unit = ribbon.Width() / band->LocalRect().Width();  // pixels per unit
    EXPECT_GE((button.min.x - words.max.x) / unit, 30) << "a clear gap before the close button";
    EXPECT_NEAR(words.Center().x, ribbon.Center().x, 1);
    const auto* label = title->Get<engine::Label>();
    const auto layout = label->Layout();
    EXPECT_GE(layout->FontSize(), label->size * kReadableShare);
    EXPECT_LE(layout->Size().x, words.Width() / unit + 0.5f);
    EXPECT_LE(layout->Size().y, words.Height() / unit + 0.5f);
    EXPECT_GE(words.min.y, ribbon.min.y) << "inside the band";
    root->Destroy();
    Frames(1);
  }
}

// A title of two words that one line would shrink far takes two lines at a title's size or near it: the ribbon grows
// taller upwards for them, its foot where it was over the card, and the close button stays at its middle.
TEST_F(DialogTest, ATitleOnTwoLinesMakesItsRibbonTallerUpwards) {
  float foot = 0;
  for (const char* text : {"Remove Ads", "Advertenties verwijderen"}) {
    SCOPED_TRACE(text);
    engine::Assets::Instance().RegisterTemplate("Panel/TwoLines", [text](Node& root) {
      auto& dialog = root.Add<QuitDialog>();
      Dialog(root, dialog, {.title = text, .ribbon = Sky, .close = true}).Text("Body");
    });
    Node* root = engine::Assets::Instance().Instantiate("Panel/TwoLines", canvas_);
    root->Get<engine::Animator>()->SetTrigger("Enter");
    RunFor(0.5f);
    Node *ribbon = root->FindDeep("ribbon"), *title = root->FindDeep("title"), *close = root->FindDeep("close");
    ASSERT_TRUE(ribbon && title && close);
    const auto* label = title->Get<engine::Label>();
    const auto layout = label->Layout();
    const engine::Rect band = engine::ScreenRect(*ribbon);
    EXPECT_GE(layout->FontSize(), label->size * kTitleShare);
    EXPECT_LE(layout->Size().y, title->LocalRect().Height() + 0.5f) << "the lines stick out of the band";
    EXPECT_NEAR(engine::ScreenRect(*close).Center().y, band.Center().y, 10);
    if (layout->LineCount() == 1) {
      foot = band.max.y;
    } else {
      EXPECT_GT(ribbon->size.y, 150);
      EXPECT_NEAR(band.max.y, foot, 0.5f) << "the ribbon grew over the card";
    }
    root->Destroy();
    Frames(1);
  }
  EXPECT_GT(foot, 0) << "the short title took one line";
}

// A body of several paragraphs reads as one text: each in a row as tall as it needs, they all take the size that the
// tightest of them fits at, while a line of another size (a heading) keeps its own.
TEST_F(DialogTest, TheParagraphsOfABodyShareOneSize) {
  engine::Assets::Instance().RegisterTemplate("Panel/Paragraphs", [](Node& root) {
    auto& dialog = root.Add<QuitDialog>();
    auto card = Dialog(root, dialog, {.title = "Spielanleitung", .close = true});
    card.Text("Löse jeden Tag ein Rätsel, damit die Pflanze des Monats wächst.", {}, 130);
    card.Text("Sie wächst nach 1, 3, 10 und 25 gewonnenen Tagen und kommt in dein Sammelbuch, wenn sie blüht.", {},
              130);
    card.Text("Jeden Monat kommt eine neue Pflanze.", {}, 90);
    card.Text("Tagesrätsel", {.size = type::Heading}, 90);
  });
  Node* root = engine::Assets::Instance().Instantiate("Panel/Paragraphs", canvas_);
  root->Get<engine::Animator>()->SetTrigger("Enter");
  RunFor(0.5f);
  const auto label = [&](std::string_view name) { return root->FindDeep(name)->Get<engine::Label>(); };
  const engine::Label* first = label("Löse jeden Tag ein Rätsel, damit die Pflanze des Monats wächst.");
  const engine::Label* tight =
      label("Sie wächst nach 1, 3, 10 und 25 gewonnenen Tagen und kommt in dein Sammelbuch, wenn sie blüht.");
  const engine::Label* last = label("Jeden Monat kommt eine neue Pflanze.");
  const float shared = tight->OwnLayout()->FontSize();
  ASSERT_LT(shared, first->OwnLayout()->FontSize() - 1) << "the fixture needs one tighter paragraph";
  for (const engine::Label* paragraph : {first, tight, last})
    EXPECT_FLOAT_EQ(paragraph->Layout()->FontSize(), shared) << paragraph->Text();
  EXPECT_FLOAT_EQ(label("Tagesrätsel")->Layout()->FontSize(), type::Heading) << "a line of another size";
}

// On a narrow page, the reference one and a tall one, a wide titled dialog keeps its ribbon and folded ends inside the
// screen, and its root still covers the whole screen (where a panel's dimming lies); where it fits it keeps its size.
TEST_F(DialogTest, TheRibbonAndItsEndsStayWithinTheScreen) {
  engine::Assets::Instance().RegisterTemplate("Panel/Wide", [](Node& root) {
    auto& dialog = root.Add<QuitDialog>();
    Dialog(root, dialog, {.title = "Final Prize", .width = 960, .close = true}).Text("Body");
  });
  const struct {
    engine::ScreenInfo screen;
    const char* panel;
    bool shrinks;
  } rows[] = {
      {{540, 960, 210}, "Panel/Quit", false},  {{1080, 2400, 420}, "Panel/Quit", true},
      {{540, 960, 210}, "Panel/Wide", true},   {{1080, 1920, 420}, "Panel/Wide", true},
      {{1080, 2400, 420}, "Panel/Wide", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.panel) + " " + std::to_string(row.screen.width) + "x" +
                 std::to_string(row.screen.height));
    ASSERT_TRUE(engine::Screen::Instance().Set(row.screen));
    Node* root = engine::Assets::Instance().Instantiate(row.panel, canvas_);
    ASSERT_NE(root, nullptr);
    root->Get<engine::Animator>()->SetTrigger("Enter");
    RunFor(0.5f);
    const engine::Rect screen{{0, 0}, {float(row.screen.width), float(row.screen.height)}};
    for (const char* part : {"band", "end_left", "end_right", "close"}) {
      Node* n = root->FindDeep(part);
      ASSERT_NE(n, nullptr) << part;
      const engine::Rect r = engine::ScreenRect(*n);
      EXPECT_GE(r.min.x, 0) << part;
      EXPECT_LE(r.max.x, screen.max.x) << part;
    }
    const engine::Rect covered = engine::ScreenRect(*root);
    EXPECT_NEAR(covered.min.x, 0, 0.5f);
    EXPECT_NEAR(covered.min.y, 0, 0.5f);
    EXPECT_NEAR(covered.max.x, screen.max.x, 0.5f);
    EXPECT_NEAR(covered.max.y, screen.max.y, 0.5f);
    EXPECT_EQ(root->scale.x < 1, row.shrinks) << root->scale.x << " " << root->Get<FitToCanvas>()->width;
    root->Destroy();
    Frames(1);
  }
}

TEST_F(DialogTest, PictureOfTheDialog) {
  Node* root = engine::Assets::Instance().Instantiate("Panel/Quit", canvas_);
  root->Get<engine::Animator>()->SetTrigger("Enter");
  RunFor(0.5f);
  EXPECT_GT(tanglet::testing::TakePicture(DataDir(), "quit_dialog"), 10000u);
}

}  // namespace
}  // namespace kit
