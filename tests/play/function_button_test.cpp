// A booster button in the bottom bar: its state follows its counter, lock and check on every frame, a press uses
// the booster and takes a count only when the booster was used, and guide state makes a press free.
#include "play/function_button.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "data/player_config.h"
#include "engine/render/space.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "experiments/exp16_func_interval.h"
#include "play/play_fixture.h"
#include "shop/consumables.h"

namespace play::testing {
namespace {

using State = FunctionButton::ButtonState;

class FunctionButtonTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    OpenPlay({{"key_level", "30"}});
    button_ = &*Game().FindButton;
    counter_ = &data::PlayerConfig::Count(data::Counter::FUN_FIND);
    button_->Init(*counter_, 0, [this] { return ++presses_, used_; }, [this] { return usable_; });
  }
  void Press() {
    button_->button->Click();
    Harness().Frames(1);
  }
  bool Shown(const engine::Ref<engine::Node>& node) { return node && node->ActiveInHierarchy(); }

  FunctionButton* button_ = nullptr;
  shop::Consumables* counter_ = nullptr;
  int presses_ = 0;
  bool used_ = true;
  bool usable_ = true;
};

TEST_F(FunctionButtonTest, APressTakesACountOnlyWhenTheBoosterWasUsed) {
  counter_->SetCount(2);
  Harness().Frames(1);
  EXPECT_EQ(button_->CurrentState(), State::Normal);
  EXPECT_EQ(button_->countText->Text(), "2");
  Press();
  EXPECT_EQ(presses_, 1);
  EXPECT_EQ(counter_->Count(), 1);
  used_ = false;
  Press();
  EXPECT_EQ(presses_, 2);
  EXPECT_EQ(counter_->Count(), 1);
}

// The count badge sits on the button's rim where its corner rounds: on the round look it once floated beside the
// button, at the corner of its square box. A locked booster's picture is faded under its padlock, not a full disc
// standing out round it.
TEST_F(FunctionButtonTest, TheCountBadgeSitsOnTheRimAndALockedPictureIsFaded) {
  counter_->SetCount(2);
  Harness().Frames(1);
  ASSERT_TRUE(Shown(button_->countImage));
  const engine::Node& node = button_->GetNode();
  const engine::ShapeStyle& face = button_->bgImg->style;
  const engine::Rect box = engine::ScreenRect(node);
  const float perUnit = box.Width() / node.LocalRect().Width();
  // The badge's centre from the face's centre, in units (y up); the face stands over the lip.
  const engine::Vec2 badge = engine::ScreenRect(*button_->countImage).Center();
  const engine::Vec2 half{node.size.x / 2, (node.size.y - face.lip) / 2};
  const engine::Vec2 p{std::abs(badge.x - box.Center().x) / perUnit,
                       std::abs(box.min.y / perUnit + half.y - badge.y / perUnit)};
  const float radius = std::min({face.radius, half.x, half.y});
  const engine::Vec2 q{p.x - (half.x - radius), p.y - (half.y - radius)};
  const float rim = std::hypot(std::max(q.x, 0.f), std::max(q.y, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - radius;
  EXPECT_GE(rim, 0) << "just outside the rim";
  EXPECT_LE(rim, 12) << "not beside the button";

  button_->SetIsLocked(true);
  Harness().Frames(1);
  ASSERT_EQ(button_->CurrentState(), State::Lock);
  EXPECT_TRUE(Shown(button_->lockImage));
  EXPECT_LE(button_->frontImg->color.a, 0.5f) << "faded under the padlock";
}

TEST_F(FunctionButtonTest, AtCountZeroTheFreeMarkerShowsAndAPressUsesNothing) {
  counter_->SetCount(0);
  Harness().Frames(1);
  EXPECT_EQ(button_->CurrentState(), State::NoCount);
  EXPECT_TRUE(Shown(button_->freeImage) || Shown(button_->freeObject));
  EXPECT_TRUE(button_->button->Interactable());
  Press();
  EXPECT_EQ(presses_, 0);  // the offer opens instead of the booster
  EXPECT_EQ(counter_->Count(), 0);
  counter_->AddCount(3);
  Harness().Frames(1);
  EXPECT_EQ(button_->CurrentState(), State::Normal);
  EXPECT_FALSE(Shown(button_->freeImage) || Shown(button_->freeObject));
}

TEST_F(FunctionButtonTest, ACheckThatFailsDisablesAndExplains) {
  counter_->SetCount(1);
  usable_ = false;
  Harness().Frames(1);
  EXPECT_EQ(button_->CurrentState(), State::Disable);
  EXPECT_FALSE(button_->button->Interactable());
  EXPECT_TRUE(Shown(button_->unalbeButton ? engine::Ref<engine::Node>(&button_->unalbeButton->GetNode())
                                          : engine::Ref<engine::Node>()));
  usable_ = true;
  Harness().Frames(1);
  EXPECT_EQ(button_->CurrentState(), State::Normal);
}

TEST_F(FunctionButtonTest, LockedBelowItsLevelAndOpenTheFrameItIsReached) {
  counter_->SetCount(1);
  const int32_t unlock =
      experiments::Exp16FuncInterval::Instance().GetFunctionThreshold(int32_t(experiments::FunctionType::Find));
  data::PlayerConfig::Run().LevelCopy = unlock - 1;
  Harness().Frames(1);
  EXPECT_EQ(button_->CurrentState(), State::Lock);
  EXPECT_TRUE(Shown(button_->lockImage));
  EXPECT_EQ(button_->unLockText->Text(), "Lv " + std::to_string(unlock));
  EXPECT_LT(engine::ScreenRect(*button_->lockImage).max.y, engine::ScreenRect(button_->unLockText->GetNode()).min.y)
      << "the padlock stands clear of the level";
  EXPECT_FALSE(button_->button->Interactable());
  data::PlayerConfig::Run().LevelCopy = unlock;
  Harness().Frames(1);
  EXPECT_EQ(button_->CurrentState(), State::Normal);
  button_->SetIsLocked(true);  // the rocket slide tutorial's lock
  EXPECT_EQ(button_->CurrentState(), State::Lock);
  button_->SetIsLocked(false);
  EXPECT_EQ(button_->CurrentState(), State::Normal);
}

// Without its number the badge is the kit's plain dot, not a count badge that lost its figure.
TEST_F(FunctionButtonTest, InGuideStateAPressIsFreeAndTheBadgeIsAPlainDot) {
  counter_->SetCount(1);
  Harness().Frames(1);
  const auto drawn = [this] { return button_->countImage->size.x * button_->countImage->scale.x; };
  const float counting = drawn();
  button_->ToBeGuideState();
  Harness().Frames(1);
  EXPECT_TRUE(Shown(button_->whiteCircleImg));
  EXPECT_FALSE(Shown(engine::Ref<engine::Node>(&button_->countText->GetNode())));
  EXPECT_TRUE(Shown(button_->countImage));
  EXPECT_LE(drawn(), 36.f);
  Press();
  Press();
  EXPECT_EQ(presses_, 2);
  EXPECT_EQ(counter_->Count(), 1);
  button_->ExitGuideState();
  EXPECT_FALSE(Shown(button_->whiteCircleImg));
  EXPECT_TRUE(Shown(engine::Ref<engine::Node>(&button_->countText->GetNode())));
  EXPECT_EQ(drawn(), counting);
  Press();
  EXPECT_EQ(counter_->Count(), 0);
}

TEST_F(FunctionButtonTest, HiddenStaysHiddenUntilShownAgain) {
  counter_->SetCount(1);
  button_->HideInfo();
  Harness().Frames(3);
  EXPECT_EQ(button_->CurrentState(), State::Hide);
  EXPECT_FALSE(Shown(button_->countImage));
  button_->ShowInfo();
  Harness().Frames(1);
  EXPECT_EQ(button_->CurrentState(), State::Normal);
}

}  // namespace
}  // namespace play::testing
