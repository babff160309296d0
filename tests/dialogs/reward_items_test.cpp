// Reward items and their flights: the kinds and their counters, the icon of a coin amount, the split of a reward
// over its flying views, and that a reward is credited exactly once, whether its views land, cannot fly, or are
// torn down with their dialog before they arrive.
#include <gmock/gmock.h>

#include <cmath>
#include <tuple>

#include "data/settings_access.h"
#include "dialogs/amount_column.h"
#include "dialogs/coin_move.h"
#include "dialogs/generic_item.h"
#include "dialogs/item_data.h"
#include "dialogs/level_reward_panel.h"
#include "dialogs/multiple_rewards.h"
#include "dialogs/reward_grant.h"
#include "dialogs/views/parts.h"
#include "dialogs_fixture.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "experiments/experiment_switches.h"
#include "kit/kit.h"
#include "play/tool_pictures.h"

namespace dialogs::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(DialogsTest, KindsHaveTheirCountersAndCoinAmountsTheirPiles) {
  OpenPlay();
  EXPECT_EQ(ItemExtension::GetConsumables(ItemType::None), nullptr);
  EXPECT_EQ(ItemExtension::GetConsumables(ItemType::Stone), nullptr);
  EXPECT_EQ(ItemExtension::GetConsumables(ItemType(44)), nullptr);
  EXPECT_EQ(ItemExtension::GetConsumables(ItemType::Golds2), ItemExtension::GetConsumables(ItemType::Gold));
  EXPECT_EQ(ItemExtension::GetConsumables(ItemType::fragment27)->Key(), "spring2022_frag_27");
  EXPECT_EQ(ItemExtension::GetConsumables(ItemType::finalReward0)->Key(), "tile_33");

  struct Row {
    ItemType kind;
    int32_t amount, max;
    ItemType a, b;  // the icon kind in home-interface groups A and B
  };
  const Row rows[] = {{ItemType::Gold, 21, 2, ItemType::Golds2, ItemType::Golds1},
                      {ItemType::Gold, 20, 2, ItemType::Golds1, ItemType::Golds1},
                      {ItemType::Gold, 10, 2, ItemType::Gold, ItemType::Gold},
                      {ItemType::Gold, 11, 0, ItemType::Gold, ItemType::Gold},
                      {ItemType::Change, 100, 2, ItemType::Change, ItemType::Change}};
  auto& exp35 = experiments::Exp35Manager::Instance();
  for (const Row& r : rows) {
    const ItemType shown = ItemExtension::ToMultiple(r.kind, r.amount, r.max);
    EXPECT_EQ(shown, exp35.IsExpA() ? r.a : r.b) << int(r.kind) << " x" << r.amount;
  }
  EXPECT_FALSE((ItemData{ItemType::Gold, 10}.Stacking()));
  EXPECT_TRUE((ItemData{ItemType::Gold, 11}.Stacking()));
  EXPECT_FALSE((ItemData{ItemType::Golds1, 50}.Stacking()));
}

TEST_F(DialogsTest, EveryItemIconHasItsPicture) {
  OpenPlay();
  // Every kind's icon, plain and in the new look, is one of our pictures.
  auto& item = *engine::Assets::Instance().Instantiate<GenericItem>(GenericItem::kAddress, nullptr);
  for (int k = 1; k < kItemTypeCount; ++k) {
    for (int max : {0, 1, 2}) {
      item.Init(25, ItemType(k), false, max, false);
      const std::string address = item.IconAddress();
      EXPECT_TRUE(engine::Art::Instance().Find(address)) << address;
    }
  }
}

// A reward's amount ("X5000" under its disc) stands on the dialog's cream card: it reads as plainly as the card's
// other words there, not as white edged in grey.
TEST_F(DialogsTest, ARewardsAmountReadsOnTheCreamCard) {
  OpenPlay();
  const auto luminance = [](engine::Color c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  };
  auto& item = *engine::Assets::Instance().Instantiate<GenericItem>(GenericItem::kAddress, nullptr);
  item.Init(5000, ItemType::Gold, false, 1, false);
  const float light = luminance(kit::Cream), dark = luminance(item.amountText->color);
  EXPECT_GE((std::max(light, dark) + 0.05f) / (std::min(light, dark) + 0.05f), 4.5f) << "contrast with the card";
}

TEST_F(DialogsTest, ResizedRewardViewsShowBoostersAtTheSizeOfCoins) {
  OpenPlay();
  engine::Node& canvas = kit::CanvasRoot("ItemCanvas", 40);
  auto shown = [&](ItemType kind, int32_t amount) {
    auto& item = *engine::Assets::Instance().Instantiate<GenericItem>(GenericItem::kAddress, &canvas);
    item.Init(amount, kind, false, 1, true);
    Harness().Frames(2);
    return item.ContentImageTransform()->LocalRect().Size();
  };
  const engine::Vec2 coins = shown(ItemType::Gold, 10);
  ASSERT_GT(coins.x, 100);
  for (ItemType kind :
       {ItemType::Change, ItemType::Magic, ItemType::Shuffle, ItemType::Find, ItemType::Rocket, ItemType::Next}) {
    const engine::Vec2 booster = shown(kind, 3);
    EXPECT_NEAR(booster.x / coins.x, 1, 0.2) << int(kind) << ": " << booster.x << " beside " << coins.x;
    EXPECT_NEAR(booster.y / coins.y, 1, 0.2) << int(kind);
  }
}

// A reward's amount hangs under its picture at the size the picture is shown at: "X0" under the mini game's coin
// once stood on the shadow at the coin's foot. For the kinds whose pictures are resized and for those shown as drawn.
TEST_F(DialogsTest, ARewardsAmountHangsUnderItsPicture) {
  OpenPlay();
  engine::Node& canvas = kit::CanvasRoot("ItemCanvas", 40);
  for (const auto& [kind, amount, resize] :
       {std::tuple{ItemType::Gold, 0, true}, {ItemType::Gold, 5000, false}, {ItemType::Shuffle, 3, true}}) {
    SCOPED_TRACE(int(kind));
    auto& item = *engine::Assets::Instance().Instantiate<GenericItem>(GenericItem::kAddress, &canvas);
    item.Init(amount, kind, false, 1, resize);
    item.GetNode().scale = {1, 1};
    Harness().Frames(2);
    const engine::Rect picture = engine::ScreenRect(*item.ContentImageTransform());
    const engine::Rect words = engine::ScreenRect(*item.AmountTextTransform());
    ASSERT_GT(picture.Height(), 100);
    // The words' box may reach over the picture's foot by the room above their letters only (y grows downwards).
    EXPECT_GE(words.min.y, picture.max.y - 12) << words.min.y << " under " << picture.max.y;
    EXPECT_LE(words.min.y, picture.max.y + 12) << "close under it";
  }
}

// A booster's reward shows the picture that its tool bar button, lesson, bundle and offer show.
TEST_F(DialogsTest, EveryBoosterRewardShowsTheToolBarsPicture) {
  OpenPlay();
  engine::Node& canvas = kit::CanvasRoot("ItemCanvas", 40);
  auto& item = *engine::Assets::Instance().Instantiate<GenericItem>(GenericItem::kAddress, &canvas);
  for (ItemType kind :
       {ItemType::Change, ItemType::Magic, ItemType::Shuffle, ItemType::Find, ItemType::Rocket, ItemType::Next}) {
    item.Init(3, kind, false, 1, true);
    Harness().Frames(2);
    EXPECT_EQ(play::ToolPicture(kind), "<icon=" + item.IconAddress() + ">") << int(kind);
    EXPECT_EQ(item.iconImage->Sprite(), item.IconAddress());
  }
  EXPECT_EQ(play::ToolPicture(ItemType::Gold), "");
}

TEST_F(DialogsTest, ARewardSplitsOverItsViewsAndTheLastCarriesTheRest) {
  EXPECT_THAT(RewardGrant::Split(20, 8), ElementsAre(2, 2, 2, 2, 2, 2, 2, 6));
  EXPECT_THAT(RewardGrant::Split(5, 8), ElementsAre(0, 0, 0, 0, 0, 0, 0, 5));
  EXPECT_THAT(RewardGrant::Split(23, 10), ElementsAre(2, 2, 2, 2, 2, 2, 2, 2, 2, 5));
  EXPECT_THAT(RewardGrant::Split(3, 3), ElementsAre(1, 1, 1));
  EXPECT_TRUE(RewardGrant::Split(7, 0).empty());
}

// The coin column and flying views as the victory dialogs use them.
class RewardFlightTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    OpenPlay();
    canvas_ = &kit::CanvasRoot("FlightCanvas", 40);
    Node& top = kit::Place(*canvas_, "column", {0, 1}, {300, 96}, {40, -40});
    column_ = &views::parts::CounterColumn(top, true);
    items_ = &kit::Place(*canvas_, "items", {0.5f, 0.5f}, {10, 10});
    Harness().Frames(2);
    column_->Init(ItemType::Gold);
    column_->Show();
  }
  using Node = engine::Node;
  Node* canvas_ = nullptr;
  AmountColumn* column_ = nullptr;
  Node* items_ = nullptr;
  // The count the column shows.
  int32_t Shown() const { return std::stoi(column_->countText->Text()); }
};

// The saves hold the whole reward from the start (a kill in flight loses nothing); the column counts up as the
// coins land, and so does every other view of the counter.
TEST_F(RewardFlightTest, CoinsAreCountedAtOnceAndTheColumnCountsUpAsTheyLand) {
  const int32_t before = Coins();
  int done = 0;
  GenericItem::MultipleAccept(23, ItemType::Gold, *column_, *items_, [&done] { ++done; }, false);
  EXPECT_EQ(Coins(), before + 23);
  EXPECT_EQ(data::settings::GetInt("gold", 0), before + 23) << "in the settings store, written after this frame";
  Wait(0.5f);
  EXPECT_EQ(Shown(), before);  // nothing shown before the first landing
  Wait(0.6f);
  EXPECT_GT(Shown(), before);
  EXPECT_LT(Shown(), before + 23);
  Wait(2);
  EXPECT_EQ(Shown(), before + 23);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Coins(), before + 23);

  // A purchase credits before its flight, which then only shows it.
  const int32_t paid = Coins() + 50;
  data::PlayerConfig::Count(data::Counter::Gold).AddCount(50);
  GenericItem::MultipleAccept(50, ItemType::Gold, *column_, *items_, {}, false, Credit::Already);
  EXPECT_EQ(Shown(), paid - 50);
  Wait(3);
  EXPECT_EQ(Shown(), paid);
  EXPECT_EQ(Coins(), paid);
}

TEST_F(RewardFlightTest, ACutShortFlightStillCreditsWhatItCarriedOnce) {
  const int32_t before = Coins();
  int done = 0;
  GenericItem::MultipleAccept(40, ItemType::Gold, *column_, *items_, [&done] { ++done; }, false);
  Wait(0.45f);
  items_->Destroy();  // the dialog goes while coins are in the air
  Harness().Frames(2);
  EXPECT_EQ(Coins(), before + 40);
  Wait(2);
  EXPECT_EQ(Coins(), before + 40);
  EXPECT_EQ(done, 0);  // the dialog that would have gone on is gone
}

TEST_F(RewardFlightTest, AClosedGameCreditsWhatIsStillInTheAir) {
  const int32_t before = Coins();
  GenericItem::MultipleAccept(30, ItemType::Gold, *column_, *items_, {}, false);
  Wait(0.3f);
  Harness().Quit();
  Harness().Start();
  EXPECT_EQ(data::PlayerConfig::Count(data::Counter::Gold).Count(), before + 30);
}

TEST_F(RewardFlightTest, APausedGameCreditsWhatIsInTheAirAndTheLandingsAddNothingMore) {
  const int32_t before = Coins();
  int done = 0;
  GenericItem::MultipleAccept(30, ItemType::Gold, *column_, *items_, [&done] { ++done; }, false);
  Wait(0.3f);
  Harness().Pause();  // a phone may end a paused game without another word
  EXPECT_EQ(Coins(), before + 30);
  Harness().Resume();
  Wait(3);
  EXPECT_EQ(Coins(), before + 30);
  EXPECT_EQ(done, 1);
}

TEST_F(RewardFlightTest, NothingToGrantCompletesAtOnce) {
  const int32_t before = Coins();
  int done = 0;
  GenericItem::MultipleAccept(0, ItemType::Gold, *column_, *items_, [&done] { ++done; }, false);
  GenericItem::MultipleAccept(5, ItemType::Stone, *column_, *items_, [&done] { ++done; }, false);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(Coins(), before);
}

TEST_F(RewardFlightTest, CoinStreamCreditsTheWholeAmountEvenWithFewerCoins) {
  struct Row {
    int coins, shown, amount;
  };
  for (const Row r : {Row{10, 10, 25}, Row{8, 10, 25}}) {
    Node& group = kit::Place(*canvas_, "coins", {0.5f, 0.5f}, {10, 10});
    auto& move = group.Add<CoinMove>();
    kit::Place(group, "Control3", {0.5f, 0.5f}, {10, 10}, {0, 100});
    kit::Place(group, "Control1", {0.5f, 0.5f}, {10, 10}, {-300, 400});
    for (int i = 0; i < r.coins; ++i)
      move.Coins.emplace_back(&kit::Place(group, "coin", {0.5f, 0.5f}, {40, 40}).Add<OneCoin>());
    Harness().Frames(1);
    const int32_t before = Coins();
    int ended = 0;
    move.DoAnimation(ItemType::Gold, column_, r.shown, r.amount, 0, 0, {0, 800}, [&ended] { ++ended; }, {});
    Wait(0.35f);
    EXPECT_LT(Shown(), before + r.amount);
    Wait(2);
    EXPECT_EQ(Coins(), before + r.amount) << r.coins << " coins";
    EXPECT_EQ(Shown(), before + r.amount) << r.coins << " coins";
    EXPECT_EQ(ended, 1);
    group.Destroy();
  }
}

TEST_F(RewardFlightTest, TheLevelRewardPanelWritesItsFirstCoinsAndTheirDouble) {
  Node& root = kit::Place(*canvas_, "LevelReward", {0.5f, 0.5f}, {600, 600});
  auto& panel = root.Add<LevelRewardPanel>();
  panel.itemParent = kit::Place(root, "items", {0.5f, 0.5f}, {400, 200});
  panel.AmoutText = kit::Figure(kit::Place(root, "amount", {0.5f, 0.5f}, {400, 80}), "");
  Harness().Frames(2);
  std::vector<ItemData> rewards{{ItemType::Gold, 50}, {ItemType::Change, 2}};
  panel.Init("daily_bonus", rewards);
  EXPECT_EQ(panel.AmoutText->Text(), "50 Coins");
  EXPECT_EQ(panel.Amount, 50);
  panel.GetReward(true);
  EXPECT_EQ(panel.AmoutText->Text(), "100 Coins");
}

TEST_F(RewardFlightTest, TheSliderTurnsNearItsEndsAndLightsTheAreaUnderIt) {
  MultipleRewards slider;
  Node& row = kit::Place(*canvas_, "row", {0.5f, 0.5f}, {600, 100});
  for (int i = 0; i < 3; ++i) {
    Node& area = kit::Place(row, "area", {0.5f, 0.5f}, {198, 80}, {-200.f + 200.f * i, 0});
    slider.AreaList.push_back({engine::Ref<Node>(area), engine::Ref<engine::Image>(area.Add<engine::Image>()),
                               MultipleRewards::AreaType::Center, 1, 2 + i});
  }
  slider.ValidateAreas();
  EXPECT_EQ(slider.AreaList.front().Type, MultipleRewards::AreaType::Left);
  EXPECT_EQ(slider.AreaList.back().Type, MultipleRewards::AreaType::Right);
  Harness().Frames(1);
  const float rootX = row.RootPosition().x;
  auto [left, right] = slider.AreaList[1].Edges();
  EXPECT_FLOAT_EQ(right - left, 200);
  EXPECT_FALSE(slider.AreaList[1].Contain({left, 0}));
  EXPECT_TRUE(slider.AreaList[1].Contain({right, 0}));
  EXPECT_FLOAT_EQ(slider.AreaList[1].GetAlphaRatio({rootX, 0}), 1);
  EXPECT_FLOAT_EQ(slider.AreaList[0].GetAlphaRatio({slider.AreaList[0].Edges().first + 1, 0}), 1);

  Node& pointer = kit::Place(row, "pointer", {0.5f, 0.5f}, {10, 10});
  slider.Pointer = pointer;
  slider.SlidingRange = 20;
  slider.BrakingDistance = 10;
  pointer.position.x = 9;
  int32_t multiple = 0;
  engine::Lifetime life;
  slider.OnAreaChangeEvent.Add(life, [&multiple](int32_t m) { multiple = m; });
  slider.Play();
  slider.Step(1.f / 60);
  EXPECT_TRUE(slider.SlideRight);
  while (pointer.position.x <= 10) slider.Step(1.f / 60);
  slider.Step(1.f / 60);
  EXPECT_FALSE(slider.SlideRight);
  EXPECT_EQ(multiple, 3);
  slider.Pause();
  const float x = pointer.position.x;
  slider.Step(1.f / 60);
  EXPECT_EQ(pointer.position.x, x);
}

}  // namespace
}  // namespace dialogs::testing
