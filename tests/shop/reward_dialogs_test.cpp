// The reward dialogs on the real panel stack with their shipped templates: a claim pays each item once however
// often it is tapped and closes only its own panel, an empty chest still closes, the milestone chest reports its
// stage before anything flies, and the daily bonus marks its day as the reward's claim starts.
#include <algorithm>
#include <vector>

#include "dialogs/level_complete.h"
#include "engine/anim/skeleton_view.h"
#include "engine/render/space.h"
#include "engine/ui/button.h"
#include "shell/daily_end_callback.h"
#include "shell/event_channels.h"
#include "shop/event_chest.h"
#include "shop/shop_dialogs.h"
#include "shop_fixture.h"

namespace shop {
namespace {

using data::Counter;
using dialogs::ItemData;
using dialogs::ItemType;
using shell::PanelType;

class RewardDialogsTest : public testing::ShopTest {
 protected:
  // Pushes `kind` and calls `init` on its panel as it begins to enter; waits until it has entered.
  template <class P, class F>
  P* Open(PanelType kind, F init) {
    Panels().Push(kind, [init](shell::BasePanel& panel) {
      if (auto* p = dynamic_cast<P*>(&panel)) init(*p);
    });
    RunFor(1.2f);
    return Top<P>();
  }
};

TEST_F(RewardDialogsTest, ARewardIsPaidOnceHoweverOftenItsClaimIsTappedAndThePanelClosesItself) {
  const int32_t gold = Count(Counter::Gold).Count();
  const int32_t change = Count(Counter::FUN_CHANGE).Count();
  std::vector<ItemData> items{{ItemType::Gold, 50}, {ItemType::Change, 2}};
  int closed = 0;
  auto* panel = Open<RewardPanel>(PanelType::Reward, [&](RewardPanel& p) {
    p.OnClose = [&] { ++closed; };
    p.Init("daily_bonus", items);
  });
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->GenericItemList.size(), 2u);
  EXPECT_TRUE(panel->AdButtonObject->ActiveSelf()) << "the advertisement claim shows once the panel is in";
  panel->OnGetClick();
  panel->OnGetClick();
  panel->GetReward(true);
  ASSERT_TRUE(RunUntil([&] { return !Panels().IsPanelStackNotEmpty() && closed == 1; }));
  RunFor(1);
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + 50);
  EXPECT_EQ(Count(Counter::FUN_CHANGE).Count(), change + 2);
  EXPECT_EQ(closed, 1);
}

TEST_F(RewardDialogsTest, TappingTheClaimTwicePaysOnce) {
  std::vector<ItemData> items{{ItemType::Shuffle, 2}};
  const int32_t shuffle = Count(Counter::FUN_SHUFFLE).Count();
  auto* panel = Open<RewardPanel>(PanelType::Reward, [&](RewardPanel& p) { p.Init("daily_bonus", items); });
  ASSERT_NE(panel, nullptr);
  engine::Node* claim = panel->GetNode().FindDeep("Buttons")->FindDeep("Claim");
  ASSERT_NE(claim, nullptr);
  while (claim->ChildCount() > 0 && !claim->Get<engine::Button>()) claim = &claim->Child(0);
  ASSERT_NE(claim->Get<engine::Button>(), nullptr);
  const engine::Vec2 at = CentreOf(*claim);
  Tap(at);
  Tap(at);
  ASSERT_TRUE(RunUntil([&] { return !Panels().IsPanelStackNotEmpty(); }));
  RunFor(1);
  EXPECT_EQ(Count(Counter::FUN_SHUFFLE).Count(), shuffle + 2);
}

TEST_F(RewardDialogsTest, AClaimNeverClosesADialogThatStandsAboveIt) {
  std::vector<ItemData> items{{ItemType::Gold, 5}};
  auto* panel = Open<RewardPanel>(PanelType::RewardB, [&](RewardPanel& p) { p.Init("daily_bonus", items); });
  ASSERT_NE(panel, nullptr);
  Panels().Push(PanelType::FreeGold);
  RunFor(1);
  panel->OnGetClick();
  RunFor(3);
  ASSERT_EQ(Panels().PanelStack().size(), 2u);
  EXPECT_EQ(Panels().PanelStack().back(), PanelType::FreeGold) << "the dialog on top stays";
}

TEST_F(RewardDialogsTest, AChestOpensOnItsAnimationAndAnEmptyOneStillClaimsAndCloses) {
  for (PanelType kind : {PanelType::Chest, PanelType::ChestB}) {
    SCOPED_TRACE(shell::PanelTypeName(kind));
    auto& factory = *engine::Assets::Instance().Load<RewardPoolFactorySO>(RewardPoolFactorySO::kAddress);
    const int32_t pools[] = {5, 5};
    const auto rewards = factory.GetDiffRewardsByPoolDsExp5A(pools);
    int closed = 0;
    auto* chest = Open<ChestPanel>(kind, [&](ChestPanel& p) { p.Init([&] { ++closed; }, rewards); });
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->IsOpened());
    EXPECT_EQ(chest->GenericItemList.size(), 2u);
    EXPECT_TRUE(chest->AdReceiveObject->ActiveSelf());
    chest->OnGetClick();
    chest->OnAdGetClick();  // a second tap is ignored
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }));

    std::vector<dialogs::ItemStack> none;
    closed = 0;
    chest = Open<ChestPanel>(kind, [&](ChestPanel& p) { p.Init([&] { ++closed; }, none); });
    ASSERT_NE(chest, nullptr);
    chest->OnGetClick();
    EXPECT_TRUE(RunUntil([&] { return closed == 1 && !Panels().IsPanelStackNotEmpty(); }));
  }
}

TEST_F(RewardDialogsTest, ALevelChestWhosePoolCannotGiveTwoKindsLogsItAndStillOpens) {
  // Pool 5 of one kind only: the distinct set of economy A fails after its redraws.
  engine::Assets::Instance().RegisterData<RewardPoolFactorySO>(std::string(RewardPoolFactorySO::kAddress), [] {
    auto table = std::make_shared<RewardPoolDatas>();
    using dialogs::ItemActionType;
    table->DataList = {{5, ItemActionType::Gold, 3, 3, 1.f, RewardPoolDatas::ItemOf(ItemActionType::Gold)}};
    return std::make_unique<RewardPoolFactorySO>(table);
  });
  engine::Node& host = engine::Node::Create("LevelComplete");
  host.Add<dialogs::LevelCompleteDialog>().ShowBox();
  RunFor(1.5f);
  auto* chest = Top<ChestPanel>();
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(Logged("Reward Pool Error"));
  ASSERT_EQ(chest->GenericItemList.size(), 2u) << "one draw from each pool";
  const int32_t gold = Count(Counter::Gold).Count();
  chest->OnGetClick();
  EXPECT_TRUE(RunUntil([&] { return !Panels().IsPanelStackNotEmpty(); }));
  RunFor(1);
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + 6);
  host.Destroy();
}

TEST_F(RewardDialogsTest, ASingleChestRewardFliesToTheMiddleSlot) {
  ChestPanel a;
  ChestPanelB b;
  EXPECT_EQ(a.SlotOf(0, 1), 2u);
  EXPECT_EQ(a.SlotOf(1, 2), 1u);
  EXPECT_EQ(b.SlotOf(0, 1), 0u);
}

// Where the rewards come to rest under the opened chest: a lone one under its middle, two (in the gold chest)
// one each side of it.
TEST_F(RewardDialogsTest, AChestsRewardsComeToRestCentredUnderIt) {
  auto& factory = *engine::Assets::Instance().Load<RewardPoolFactorySO>(RewardPoolFactorySO::kAddress);
  const int32_t pools[] = {5, 5};
  const auto two = factory.GetDiffRewardsByPoolDsExp5A(pools);
  ASSERT_EQ(two.size(), 2u);
  struct Row {
    PanelType kind;
    size_t rewards;
  };
  for (const Row row : {Row{PanelType::Chest, 1}, Row{PanelType::Chest, 2}, Row{PanelType::ChestB, 1}}) {
    SCOPED_TRACE(std::string(shell::PanelTypeName(row.kind)) + " with " + std::to_string(row.rewards));
    const std::vector<dialogs::ItemStack> rewards(two.begin(), two.begin() + long(row.rewards));
    int closed = 0;
    auto* chest = Open<ChestPanel>(row.kind, [&](ChestPanel& p) { p.Init([&] { ++closed; }, rewards); });
    ASSERT_NE(chest, nullptr);
    RunFor(2);  // the rewards have flown out of the chest
    ASSERT_EQ(chest->GenericItemList.size(), row.rewards);
    const float middle = CentreOf(chest->skeletonView->GetNode()).x;
    float sum = 0;
    for (const auto& item : chest->GenericItemList) sum += CentreOf(item->GetNode()).x - middle;
    EXPECT_NEAR(sum, 0, 2) << "the rewards stand as far right of the middle as left of it";
    if (row.rewards == 1) EXPECT_NEAR(CentreOf(chest->GenericItemList[0]->GetNode()).x, middle, 2);
    chest->OnGetClick();
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }));
  }
}

// The stage is reported (and so marked collected and written) at the claim, once what it pays is counted: a kill
// then keeps both.
TEST_F(RewardDialogsTest, TheMilestoneChestReportsItsStageAtTheClaimOnceItsPayIsCounted) {
  shell::IntEventChannelSO channel;
  std::vector<std::pair<int32_t, int32_t>> heard;  // (stage, coins at that moment)
  engine::Lifetime listening;
  channel.OnEventRaised.Add(listening, [&](int32_t stage) { heard.emplace_back(stage, Count(Counter::Gold).Count()); });
  const int32_t gold = Count(Counter::Gold).Count();
  const int32_t fragment = data::PlayerConfig::FRAG_LIST()[3]->Count();
  std::vector<ItemData> items{{ItemType::Gold, 100}, {ItemType::Find, 2}, {ItemType::fragment3, 1}};
  auto* chest = Open<NoAdChestPanel>(PanelType::NoAdChest_MSBox, [&](NoAdChestPanel& p) {
    p._mileStoneItemChannelSo = &channel;
    p.Init(7, items);
  });
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(chest->FinalReceiveObject->ActiveSelf()) << "the claim shows once the chest is open";
  chest->OnGetClick();
  chest->OnGetClick();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], std::make_pair(7, gold + 100));
  EXPECT_TRUE(RunUntil([&] { return !Panels().IsPanelStackNotEmpty(); }));
  RunFor(1);
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + 100);
  EXPECT_EQ(data::PlayerConfig::FRAG_LIST()[3]->Count(), fragment + 1) << "a fragment is counted without flying";
}

TEST_F(RewardDialogsTest, AMilestoneBoxOfFiveOrSixShowsEveryPictureClearOfTheOthersTheChestAndTheClaim) {
  const std::vector<ItemData> six{{ItemType::Gold, 900}, {ItemType::Shuffle, 4}, {ItemType::Change, 4},
                                  {ItemType::Find, 4},   {ItemType::Gold, 900},  {ItemType::Shuffle, 4}};
  for (size_t n : {5u, 6u}) {
    const std::vector<ItemData> items(six.begin(), six.begin() + long(n));
    auto* chest = Open<NoAdChestPanel>(PanelType::NoAdChest_MSBox, [&](NoAdChestPanel& p) { p.Init(60, items); });
    ASSERT_NE(chest, nullptr);
    RunFor(3);  // the rewards have come out to their places, at their full size
    ASSERT_EQ(chest->GenericItemList.size(), n);
    std::vector<engine::Rect> pictures;
    for (const auto& view : chest->GenericItemList) {
      ASSERT_TRUE(view.Alive());
      pictures.push_back(engine::ScreenRect(*view->ContentImageTransform()));
    }
    const engine::Rect claim = engine::ScreenRect(*chest->FinalReceiveObject);
    const engine::Rect box = engine::ScreenRect(chest->skeletonView->GetNode());
    for (size_t i = 0; i < n; ++i) {
      EXPECT_FALSE(pictures[i].Overlaps(claim)) << n << " rewards: picture " << i << " on the claim";
      EXPECT_FALSE(pictures[i].Overlaps(box)) << n << " rewards: picture " << i << " on the chest";
      for (size_t j = 0; j < n; ++j) {
        if (i == j) continue;
        EXPECT_FALSE(pictures[i].Overlaps(pictures[j])) << n << " rewards: pictures " << i << " and " << j;
      }
    }
    Panels().Pop();
    RunFor(1);
  }
}

// Every chest that lays out a row of rewards: once they have come to rest, no picture touches another, leaves the
// card or lies on its title, whatever the count.
TEST_F(RewardDialogsTest, EveryChestsRewardsComeToRestApartAndInsideTheCard) {
  const std::vector<ItemData> five{
      {ItemType::Gold, 900}, {ItemType::Shuffle, 4}, {ItemType::Change, 4}, {ItemType::Find, 4}, {ItemType::Magic, 4}};
  struct Row {
    PanelType kind;
    size_t rewards;
  };
  const Row rows[] = {{PanelType::ActivityChest_B, 5}, {PanelType::NoAdChest_MSBox, 2},
                      {PanelType::NoAdChest_MSBox, 3}, {PanelType::NoAdChestPanel_MileStoneCupB, 4},
                      {PanelType::Chest, 2},           {PanelType::Chest, 4},
                      {PanelType::ChestB, 2},          {PanelType::ChestB, 3}};
  for (const Row row : rows) {
    const std::string name = std::string(shell::PanelTypeName(row.kind)) + " with " + std::to_string(row.rewards);
    const std::vector<ItemData> items(five.begin(), five.begin() + long(row.rewards));
    std::vector<engine::Ref<dialogs::GenericItem>>* views = nullptr;
    shell::BasePanel* panel = nullptr;
    Panels().Push(row.kind, [&](shell::BasePanel& p) {
      panel = &p;
      if (auto* c = dynamic_cast<ActivityChestPanel_B*>(&p))
        c->Init([] {}, false, 3, items), views = &c->GenericItemList;
      if (auto* c = dynamic_cast<NoAdChestPanel*>(&p)) c->Init(7, items), views = &c->GenericItemList;
      if (auto* c = dynamic_cast<ChestPanel*>(&p)) c->Init([] {}, items), views = &c->GenericItemList;
    });
    RunFor(4);  // opened, and the rewards have landed at their full size
    ASSERT_NE(views, nullptr) << name;
    ASSERT_EQ(views->size(), row.rewards) << name;
    const engine::Rect card = engine::ScreenRect(*panel->GetNode().Find("card"));
    const engine::Rect ribbon = engine::ScreenRect(*panel->GetNode().Find("card/ribbon"));
    std::vector<engine::Rect> pictures;
    for (const auto& view : *views) {
      ASSERT_TRUE(view.Alive()) << name;
      pictures.push_back(engine::ScreenRect(*view->ContentImageTransform()));
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
      EXPECT_GE(pictures[i].min.x, card.min.x) << name << ": picture " << i << " leaves the card";
      EXPECT_LE(pictures[i].max.x, card.max.x) << name << ": picture " << i << " leaves the card";
      EXPECT_FALSE(pictures[i].Overlaps(ribbon)) << name << ": picture " << i << " on the title";
      for (size_t j = i + 1; j < pictures.size(); ++j)
        EXPECT_FALSE(pictures[i].Overlaps(pictures[j]))
            << name << ": pictures " << i << " and " << j << " at " << pictures[i].min.x << ".." << pictures[i].max.x
            << " and " << pictures[j].min.x << ".." << pictures[j].max.x;
    }
    Panels().Pop();
    RunFor(1);
  }
}

// The order in which a panel's nodes are drawn: each before its children, children in order.
void DrawOrder(const engine::Node& node, std::vector<const engine::Node*>& order) {
  order.push_back(&node);
  for (const auto& child : node.Children()) DrawOrder(*child, order);
}

// The rewards rise out of the chest in an arc that crosses the dialog's title: they pass behind its ribbon, and the
// title's words stay whole.
TEST_F(RewardDialogsTest, RewardsFlyingOutOfAChestPassBehindItsTitle) {
  const std::vector<ItemData> two{{ItemType::Gold, 900}, {ItemType::Shuffle, 4}};
  ChestPanel* chest = nullptr;
  Panels().Push(PanelType::Chest, [&](shell::BasePanel& p) {
    chest = dynamic_cast<ChestPanel*>(&p);
    if (chest) chest->Init([] {}, two);
  });
  const engine::Node* ribbon = nullptr;
  int crossing = 0;
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    if (!chest) continue;
    ribbon = chest->GetNode().Find("card/ribbon");
    ASSERT_NE(ribbon, nullptr);
    std::vector<const engine::Node*> order;
    DrawOrder(chest->GetNode(), order);
    const auto at = [&](const engine::Node& n) { return std::ranges::find(order, &n) - order.begin(); };
    for (const auto& view : chest->GenericItemList) {
      if (!view.Alive() || !view->GetNode().ActiveInHierarchy()) continue;
      const engine::Node& picture = *view->ContentImageTransform();
      if (!engine::ScreenRect(picture).Overlaps(engine::ScreenRect(*ribbon))) continue;
      ++crossing;
      EXPECT_LT(at(picture), at(*ribbon)) << "frame " << frame << ": a reward drawn over the title";
    }
  }
  EXPECT_GT(crossing, 0) << "no reward crossed the title on its way out";
}

class Home : public shell::IDailyEndCallback {
 public:
  void EndToHome() override { ++ends; }
  int ends = 0;
};

TEST_F(RewardDialogsTest, TheDailyBonusMarksItsDayAsTheRewardsClaimStartsAndGoesHomeOnce) {
  data::PlayerConfig::TryResetDays();
  ASSERT_EQ(data::PlayerConfig::CurrentDays(), 0);
  Home home;
  auto* bonus = Open<DailyBonusDialog>(PanelType::DailyBonus, [&](DailyBonusDialog& d) { d.Init(home); });
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->Today(), 0);
  EXPECT_TRUE(bonus->DailyList[0].select->ActiveSelf());
  EXPECT_FALSE(bonus->DailyList[1].geted->ActiveSelf());
  const auto rows = data::GameInstance::Instance().DailyBonusItemDatas();
  ASSERT_GE(rows.size(), 7u);
  RunFor(0.2f);
  // Each day's cell shows its amount (the count labels are filled by the dialog, not translated over).
  for (size_t day = 0; day < 7; ++day) {
    ASSERT_TRUE(bonus->itemList[day].count) << day;
    EXPECT_EQ(bonus->itemList[day].count->Text(), "x" + std::to_string(rows[day].Amount)) << day;
  }
  const int32_t gold = Count(Counter::Gold).Count();
  bonus->OnGetClick();
  bonus->OnGetClick();
  RunFor(1.5f);
  auto* reward = Top<RewardPanel>();
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(data::PlayerConfig::Get(data::Flag::DailyBonusIsGot)) << "nothing is marked before the claim";
  reward->OnGetClick();
  EXPECT_TRUE(data::PlayerConfig::Get(data::Flag::DailyBonusIsGot));
  // The day is marked and paid in one frame, so in one write of the settings: a kill during the flight keeps both.
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + rows[0].Amount);
  ASSERT_TRUE(RunUntil([&] { return home.ends == 1; }));
  RunFor(1);
  EXPECT_EQ(home.ends, 1);
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + rows[0].Amount);
}

// Each day's name stands wholly on its card's coloured band (the art's top band, 10 to 58 of its 240 units), not
// half on the band and half on the cream below it.
TEST_F(RewardDialogsTest, EachDaysNameStandsOnItsCardsBand) {
  Home home;
  auto* bonus = Open<DailyBonusDialog>(PanelType::DailyBonus, [&](DailyBonusDialog& d) { d.Init(home); });
  ASSERT_NE(bonus, nullptr);
  RunFor(2);
  ASSERT_EQ(bonus->DailyList.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    const engine::Rect card = engine::ScreenRect(*bonus->DailyList[i].normal);
    const engine::Rect name = engine::ScreenRect(bonus->DailyList[i].day->GetNode());
    // Distances from the card's top edge, whichever way the screen's y runs.
    const bool downward = std::abs(name.Center().y - card.min.y) < std::abs(name.Center().y - card.max.y);
    const auto fromTop = [&](float y) { return downward ? y - card.min.y : card.max.y - y; };
    const float artWidth = i == 6 ? 420 : 200;
    const float scale = std::min(card.Width() / artWidth, card.Height() / 240);
    const float artTop = (card.Height() - 240 * scale) / 2;
    const float near = std::min(fromTop(name.min.y), fromTop(name.max.y));
    const float far = std::max(fromTop(name.min.y), fromTop(name.max.y));
    EXPECT_GE(near, artTop + 10 * scale - 1) << "day " << i + 1;
    EXPECT_LE(far, artTop + 58 * scale + 1) << "day " << i + 1 << ": the name runs onto the cream";
  }
}

TEST_F(RewardDialogsTest, DaySevenGivesEveryRowFromTheSeventhOn) {
  const std::vector<ItemData> rows{{ItemType::Gold, 1}, {ItemType::Gold, 2}, {ItemType::Gold, 3}, {ItemType::Gold, 4},
                                   {ItemType::Gold, 5}, {ItemType::Gold, 6}, {ItemType::Gold, 7}, {ItemType::Find, 1}};
  EXPECT_EQ(DailyBonusDialog::RewardOf(rows, 0), (std::vector<ItemData>{{ItemType::Gold, 1}}));
  EXPECT_EQ(DailyBonusDialog::RewardOf(rows, 6), (std::vector<ItemData>{{ItemType::Gold, 7}, {ItemType::Find, 1}}));
}

}  // namespace
}  // namespace shop
