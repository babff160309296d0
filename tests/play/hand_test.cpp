// The tutorial hand on a pair of real tiles: it alternates between the two, follows the player's selection to the
// other tile of the pair, goes back to alternating when the selection is tapped again, and ends with a second tap;
// the plain hint loop alternates by itself.
#include "play/hand.h"

#include <gmock/gmock.h>

#include <memory>
#include <set>

#include "board/item.h"
#include "data/game_instance.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "play/play_fixture.h"

namespace play::testing {
namespace {

class HandTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    OpenPlay({{"key_level", "30"}});
    first_ = Game().ItemManager()->GetItem(1, 2);
    second_ = Game().ItemManager()->GetItem(4, 2);
    ASSERT_TRUE(first_ && second_);
    view_ =
        engine::Ref<engine::Node>(engine::Assets::Instance().Instantiate("Guide/Hand", Game().GuideObjContainer.Get()));
    ASSERT_TRUE(view_);
    hand_ =
        std::make_shared<Hand>(*view_, first_->Width(), first_->Height(), first_->Column(), first_->Row(), 1, 2, 4, 2);
  }
  void TearDown() override {
    if (hand_) hand_->KillTweens();
    PlayTest::TearDown();
  }
  engine::Vec2 Centre(const board::Item* tile) const { return {float(tile->PositionX()), float(tile->PositionY())}; }
  // The tiles the hand rests on over `seconds`: 1 for the first, 2 for the second.
  std::set<int> Visits(float seconds) {
    std::set<int> at;
    for (float t = 0; t < seconds; t += 0.05f) {
      Harness().Wait(0.05f);
      if (view_->position == Centre(first_)) at.insert(1);
      if (view_->position == Centre(second_)) at.insert(2);
    }
    return at;
  }

  board::Item* first_ = nullptr;
  board::Item* second_ = nullptr;
  engine::Ref<engine::Node> view_;
  std::shared_ptr<Hand> hand_;
};

TEST_F(HandTest, TheTutorialHandFollowsTheSelection) {
  EXPECT_EQ(view_->position, Centre(first_));
  ASSERT_TRUE(hand_->SwitchSelect(nullptr, nullptr));
  EXPECT_EQ(Visits(6), (std::set<int>{1, 2}));

  ASSERT_TRUE(hand_->SwitchSelect(nullptr, first_));  // the player selects the first tile
  Harness().Wait(1);
  EXPECT_EQ(Visits(4), (std::set<int>{2}));

  ASSERT_TRUE(hand_->SwitchSelect(first_, nullptr));  // and taps it again
  EXPECT_EQ(Visits(6), (std::set<int>{1, 2}));

  EXPECT_FALSE(hand_->SwitchSelect(first_, second_));  // a second tile: the hand is done
  Harness().Frames(1);
  EXPECT_FALSE(view_);
  hand_.reset();
}

TEST_F(HandTest, SelectingTheSecondTileFirstSendsTheHandToTheFirst) {
  ASSERT_TRUE(hand_->SwitchSelect(nullptr, second_));
  Harness().Wait(1);
  EXPECT_EQ(Visits(4), (std::set<int>{1}));
}

TEST_F(HandTest, TheHintLoopAlternatesByItself) {
  hand_->Hint();
  EXPECT_EQ(Visits(8), (std::set<int>{1, 2}));
}

// The tutorial's Skip keeps its words at their size in the languages with the longest of them.
TEST_F(PlayTest, TheTutorialsSkipKeepsItsLongWordsAtTheirSize) {
  OpenPlay({{"key_level", "30"}});
  auto& language = data::GameInstance::Instance().UserLanguage;
  const data::Language before = language.Value();
  for (data::Language in : {data::Language::German, data::Language::Russian, data::Language::Ukrainian}) {
    language.Set(in);
    engine::Node* skip = engine::Assets::Instance().Instantiate("Guide/GuideSkip", Game().GuideObjContainer.Get());
    ASSERT_NE(skip, nullptr);
    Harness().Frames(2);
    const auto* label = skip->FindDeep("label")->Get<engine::Label>();
    ASSERT_NE(label->Text(), "Skip");
    EXPECT_FLOAT_EQ(label->Layout()->FontSize(), label->size) << label->Text();
    skip->Destroy();
  }
  language.Set(before);
}

}  // namespace
}  // namespace play::testing
