// The smaller offers: the level's tool offer prices its bundle from the gold shop and rests under another panel
// (drawn under it), the theme purchase takes exactly its coins under a title in capitals, the free-coins row gives
// its first claim of the day without an advertisement, and the event chest track opens its stages by boxes and
// counts a stage with its reward.
#include <tuple>

#include "data/text_multilingual.h"
#include "dialogs/small_dialogs.h"
#include "engine/anim/particles.h"
#include "engine/render/drawing.h"
#include "kit/kit.h"
#include "purchasing/purchase_data.h"
#include "shop/event_chest.h"
#include "shop/shop_dialogs.h"
#include "shop/shop_items.h"
#include "shop/tool_offer.h"
#include "shop_fixture.h"

namespace shop {
namespace {

using data::Counter;
using data::PlayerConfig;
using data::RewardType;
using dialogs::ItemType;
using shell::PanelType;

class OffersTest : public testing::ShopTest {
 protected:
  // The text binder is set through a free function and not on the fixture, so one set by a test
  // would stay for the tests after it. An empty binder takes it away, whether or not the test had
  // set one.
  ~OffersTest() override { kit::SetTextBinder({}); }
  // The game's own binder, which puts a translation on every kit label with words, for the rest of the test.
  static void BindLikeTheGame() {
    // The label gets its key as plain words first and then a translation component that keeps the
    // same key. The order matters: `key` is moved into the component on the last line, so it has
    // to be copied into the label before that.
    kit::SetTextBinder([](engine::Label& label, std::string key) {
      label.SetText(key);
      auto& text = label.GetNode().Add<data::TextMultilingual<engine::Label>>();
      text.label = label;
      text.MultilingualString.Set(std::move(key));
    });
  }
};

TEST_F(OffersTest, TheToolOfferPricesItsBundleFromTheGoldShopAndSendsAPoorPlayerForCoins) {
  BindLikeTheGame();  // the price line keeps its price
  const auto rows = data::GameInstance::Instance().GameAsset->GoldShopDatas().Datas();
  // Index 5 is read below, so the table needs at least six rows. A shorter one stops the test here
  // instead of reading past the end.
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(AdRewardOffer::BuyCost(RewardType::Change), rows[0].Price);
  EXPECT_EQ(AdRewardOffer::BuyCost(RewardType::Next), rows[5].Price);
  // This kind is checked against a fixed number, not against a row of the gold shop.
  EXPECT_EQ(AdRewardOffer::BuyCost(RewardType::FreeGold), 999);
  EXPECT_EQ(AdRewardOffer::GetFrom(RewardType::Shuffle), "rearrange");
  EXPECT_EQ(AdRewardOffer::GetFrom(RewardType::Find), "show");

  Panels().Push(PanelType::AdReward, [](shell::BasePanel& panel) {
    // The kind and the amount are handed over in the push callback, so the panel has them before
    // the test looks at it. A cast to a reference throws when the panel is of another class, so a
    // wrong template cannot go unnoticed.
    dynamic_cast<dialogs::AdRewardDialog&>(panel).Init(RewardType::Change, 3);
  });
  RunFor(1.5f);
  auto* offer = Panels().Panel(PanelType::AdReward)->GetNode().Get<AdRewardOffer>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Amount(), 3);
  // The line shows the price of the whole bundle, three times the single price. At 120 coins a
  // tool it would read "buy 360".
  EXPECT_EQ(offer->BuyCostText->Text(), "buy " + std::to_string(3 * rows[0].Price));
  // The watch button counts the day's advertisements from the first look; with none left its greyed twin does.
  auto& watch = offer->watchAdButton;
  const std::string max = std::to_string(PlayerConfig::GetAdMax(RewardType::Change));
  // Nothing has been spent yet today, which is why the label below is expected to have the same
  // number on both sides of the stroke.
  ASSERT_EQ(PlayerConfig::GetAdTimes(RewardType::Change), PlayerConfig::GetAdMax(RewardType::Change));
  EXPECT_EQ(watch.AdtimesTextNormal->Text(), "Watch Ads (" + max + "/" + max + ")");
  while (PlayerConfig::HasAdTimes(RewardType::Change)) PlayerConfig::AdTimesDecrease(RewardType::Change);
  // The loop above spends the day's advertisements straight in PlayerConfig. Check() makes the
  // button read them again and change to its twin.
  watch.Check();
  EXPECT_FALSE(watch.WatchButton->GetNode().ActiveSelf());
  EXPECT_TRUE(watch.NothingButton->GetNode().ActiveSelf());
  EXPECT_EQ(watch.AdtimesTextNothing->Text(), "(Watch Ads 0/" + max + ")");
  auto& gold = PlayerConfig::Count(Counter::Gold);
  // One coin short of the bundle is the tightest case that must still be refused. A price taken
  // for one tool, or a comparison off by one, would let it through.
  gold.SetCount(3 * rows[0].Price - 1);
  offer->OnBuyClick();
  EXPECT_EQ(gold.Count(), 3 * rows[0].Price - 1) << "too few coins take nothing";
  // The refusal puts another panel on top, and the wait lets that change finish before the top of
  // the stack is read.
  RunFor(1.5f);
  EXPECT_NE(Panels().GetPeekType(), PanelType::AdReward) << "the player is sent for coins";
}

TEST_F(OffersTest, TheToolOfferStopsItsRingUnderAnotherPanelAndTakesBackItsCoinColumn) {
  Panels().Push(PanelType::AdReward, [](shell::BasePanel& panel) {
    dynamic_cast<dialogs::AdRewardDialog&>(panel).Init(RewardType::Magic, 3);
  });
  RunFor(1.5f);
  auto* offer = Panels().Panel(PanelType::AdReward)->GetNode().Get<AdRewardOffer>();
  ASSERT_NE(offer, nullptr);
  // Both references are used below, so an offer whose template lacks either of them stops the test
  // here.
  ASSERT_TRUE(offer->LightRingParticle && offer->GoldColumn);
  auto& game = data::GameInstance::Instance();
  // The two sides are compared as the objects they point to: the game's current column has to be
  // this very column, not one that looks like it.
  EXPECT_EQ(game.CurrentGoldColumn.Alive(), offer->GoldColumn.Alive());
  EXPECT_TRUE(offer->LightRingParticle->IsEmitting());
  EXPECT_GT(offer->LightRingParticle->Count(), 0u);

  // The picture is drawn over its ring while the offer is on top, and under the panel that covers it.
  const auto drawnAt = [](const engine::Node& under) {
    // Finds the place in the drawing order of the last graphic at or below `under`. The list is
    // walked from its end, and each graphic's parents are climbed until `under` turns up: with
    // hits at places 4 and 7 the answer is 7. A higher number is drawn later, so it lies on top,
    // and -1 means nothing below the node was drawn. The items are fetched on every call because
    // the order changes as panels come and go.
    const auto items = engine::Drawing::Instance().Items();
    // The index is unsigned, so it is tested before it is lowered. An empty list then ends the
    // loop at once and does not wrap round.
    for (size_t i = items.size(); i-- > 0;) {
      if (!items[i].graphic) continue;
      for (const engine::Node* n = &items[i].graphic->GetNode(); n; n = n->Parent())
        if (n == &under) return int(i);  // the last one drawn
    }
    return -1;
  };
  const engine::Node& picture = offer->contentImage->GetNode();
  EXPECT_GT(drawnAt(picture), drawnAt(*offer->LightRing));

  offer->OnAddGoldClick();  // the shop opens above the offer and takes the coin column
  RunFor(1.5f);
  ASSERT_NE(Panels().GetPeekType(), PanelType::AdReward);
  EXPECT_NE(game.CurrentGoldColumn.Alive(), offer->GoldColumn.Alive());
  EXPECT_FALSE(offer->LightRingParticle->IsPlaying()) << "stopped and cleared";
  // The covering panel is measured by its last graphic, so this holds when at least something of
  // that panel lies over the picture.
  EXPECT_LT(drawnAt(picture), drawnAt(Panels().Panel(Panels().GetPeekType())->GetNode()));

  // Nothing is initialised again after the pop. The offer has to notice by itself that it is on
  // top, start its ring and claim the column.
  Panels().Pop();
  RunFor(1.5f);
  ASSERT_EQ(Panels().GetPeekType(), PanelType::AdReward);
  EXPECT_EQ(game.CurrentGoldColumn.Alive(), offer->GoldColumn.Alive());
  EXPECT_TRUE(offer->LightRingParticle->IsEmitting());
}

TEST_F(OffersTest, ThemeThirteenCostsExactlySixteenHundredCoins) {
  purchasing::PurchaseData theme;
  theme.PurchaseType = purchasing::PurchaseType::Theme;
  theme.SpriteIndex = 13;
  theme.Cost = 1600;
  auto& gold = PlayerConfig::Count(Counter::Gold);
  // The poor round has to come first: once the theme is bought, HaveBackground(13) could no longer
  // be false. Both rounds use the same row, so the single coin between 1599 and 1600 decides the
  // outcome.
  for (int32_t coins : {1599, 1600}) {
    gold.SetCount(coins);
    int closed = 0;
    Panels().Push(PanelType::BuyThings,
                  [&](shell::BasePanel& p) { dynamic_cast<BuyThingsDialog&>(p).Init([&] { ++closed; }, theme); });
    RunFor(1.5f);
    auto* dialog = Top<BuyThingsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->PurchaseBtn->ActiveSelf());
    EXPECT_FALSE(dialog->AdBtn->ActiveSelf());
    dialog->OnPurchaseClick();
    // The second click stands for a double tap. With 1600 coins it must neither take coins again
    // nor call the close callback twice, hence a balance of 0 and `closed` at 1.
    dialog->OnPurchaseClick();
    RunFor(1.5f);
    if (coins == 1599) {
      EXPECT_EQ(gold.Count(), 1599);
      EXPECT_FALSE(PlayerConfig::HaveBackground(13));
      EXPECT_EQ(closed, 0) << "the dialog waits under the free coins";
      // In the poor round the dialog is still open under another panel, so the whole stack is
      // cleared and not just its top. Otherwise the next round would push onto what is left.
      Panels().PopAll();
      RunFor(1);
    } else {
      EXPECT_EQ(gold.Count(), 0) << "taken once";
      EXPECT_TRUE(PlayerConfig::HaveBackground(13));
      // Buying the theme also puts it on; owning it is not enough.
      EXPECT_EQ(data::GameInstance::Instance().CurrentBackground(), 13);
      EXPECT_EQ(closed, 1);
    }
  }
  EXPECT_FALSE(BuyThingsDialog::CoinPrice(14)) << "sold by advertisement only";
}

// The purchase dialog writes its title in capitals, and the translation bound to its ribbon does not write the
// plain words back over it when the dialog starts.
TEST_F(OffersTest, ThePurchaseDialogsTitleIsInCapitals) {
  BindLikeTheGame();
  // Only the first entry spells out its type, and the second takes it over from there. The titles
  // become plain character pointers, so words of different lengths fit one tuple type.
  for (const auto& [type, index, title] : {std::tuple{purchasing::PurchaseType::Theme, 13, "NEW THEMES"},
                                           {purchasing::PurchaseType::Tile, 32, "NEW TILES"}}) {
    purchasing::PurchaseData row;
    row.PurchaseType = type;
    row.SpriteIndex = index;
    row.Cost = 1600;
    Panels().Push(PanelType::BuyThings,
                  [&](shell::BasePanel& p) { dynamic_cast<BuyThingsDialog&>(p).Init([] {}, row); });
    RunFor(1.5f);
    auto* dialog = Top<BuyThingsDialog>();
    ASSERT_NE(dialog, nullptr);
    // Read only after the panel has run for a while, since a translation that writes back its
    // plain words would do so once the dialog starts.
    EXPECT_EQ(dialog->TitleText->Text(), title);
    Panels().PopAll();
    RunFor(1);
  }
}

TEST_F(OffersTest, AThemeWonByAnAdvertisementShowsNoCoinPrice) {
  purchasing::PurchaseData theme;
  theme.PurchaseType = purchasing::PurchaseType::Theme;
  theme.SpriteIndex = 14;
  // The index stays 14 in both rounds, so only the flag and the cost differ. With 1 the cost is 0
  // and the advertisement button shows; with 0 the cost is 2000 and the price line shows.
  for (int32_t ad : {1, 0}) {
    theme.IsAdPurchase = ad;
    theme.Cost = ad ? 0 : 2000;
    Panels().Push(PanelType::BuyThings,
                  [&](shell::BasePanel& p) { dynamic_cast<BuyThingsDialog&>(p).Init([] {}, theme); });
    RunFor(1.5f);
    auto* dialog = Top<BuyThingsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->AdBtn->ActiveSelf(), ad == 1);
    // Asked through the hierarchy, because the line may be hidden by switching off a parent while
    // the label itself stays active.
    EXPECT_EQ(dialog->text->GetNode().ActiveInHierarchy(), ad == 0) << "the price line, for coins only";
    Panels().PopAll();
    RunFor(1);
  }
}

TEST_F(OffersTest, EveryShippedPriceRowIsSoldByThePurchaseDialogAtThePriceItShows) {
  const auto text = App().Environment().Read(AssetDir() / "settings" / "PurchaseDatas.csv");
  ASSERT_TRUE(text);
  purchasing::PurchaseDatas table;
  table.OnGenerateData(*text);
  // An empty table would let the loop below pass without checking one row.
  ASSERT_FALSE(table.DataList.empty());
  for (const purchasing::PurchaseData& row : table.DataList) {
    if (row.IsAdPurchase > 0) {
      EXPECT_TRUE(row.SpriteIndex == 11 || row.SpriteIndex == 14) << "no advertisement unlocks " << row.SpriteIndex;
    } else {
      // The price is looked up by SpriteIndex alone, without the purchase type. Two coin rows that
      // share an index can therefore pass only with the same cost, and a price changed in the
      // table must be changed for the dialog too.
      EXPECT_EQ(BuyThingsDialog::CoinPrice(row.SpriteIndex), row.Cost) << row.SpriteIndex;
    }
  }
}

TEST_F(OffersTest, TheFreeCoinsRowGivesFiftyOnceADayThenOffersAdvertisements) {
  // The free claim belongs to the day, so the day is reset first and the next line makes sure that
  // the claim is really open.
  PlayerConfig::TryResetDays();
  ASSERT_TRUE(data::GameInstance::Instance().FreeShopFreeGold());
  ShopItemData row;
  row.ProductId = "free_gold";
  row.SourceViewKind = row.CurrentViewKind = ViewKind::FreeGold;
  row.Items = {{ItemType::Gold, 50}};
  // The row's template is placed straight on the panel canvas, so the row is tested without a shop
  // panel around it.
  engine::Node* node = engine::Assets::Instance().Instantiate("Shop/SingleShop/5", Panels().PanelCanvas.Alive());
  ASSERT_NE(node, nullptr);
  auto* free = node->Get<ShopFreeGold>();
  ASSERT_NE(free, nullptr);
  free->Init(row);
  Frames(2);
  EXPECT_EQ(free->GoldAmount.Value(), 50);
  EXPECT_TRUE(free->FreeButton->GetNode().ActiveSelf());
  const int32_t gold = PlayerConfig::Count(Counter::Gold).Count();
  free->AddGold();
  RunFor(2);
  EXPECT_EQ(PlayerConfig::Count(Counter::Gold).Count(), gold + 50);
  // The free claim uses up none of the day's ten advertisements.
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::ShopFreeGold), 10);
  // The row now shows what the next claim is worth: 100 with an advertisement, after the 50 given
  // for nothing.
  EXPECT_EQ(free->GoldAmount.Value(), 100);
  EXPECT_FALSE(free->FreeButton->GetNode().ActiveSelf());
  EXPECT_TRUE(free->watchAdButton.WatchButton->GetNode().ActiveSelf());
  EXPECT_NE(free->watchAdButton.AdtimesTextNormal->Text().find("(10/10)"), std::string::npos);
}

TEST_F(OffersTest, TheShippedTrackHasFourteenStagesAndEachOrdinaryOneGivesCountedItems) {
  const auto text = App().Environment().Read(AssetDir() / "settings" / "ActivityRewardDatas.csv");
  ASSERT_TRUE(text);
  sidemodes::ActivityRewardDatas table;
  table.OnGenerateData(*text);
  ASSERT_EQ(table.DataList.size(), 14u);
  engine::Node& node = engine::Node::Create("Stage");
  // One slot serves every row. GetItemData works from `Data`, so setting that field is enough and
  // the slot needs no Init.
  auto& slot = node.Add<RewardItem>();
  for (size_t i = 0; i < table.DataList.size(); ++i) {
    const ActivityRewardData& row = table.DataList[i];
    // The IDs have to run from 1 without a gap, in the order of the rows.
    EXPECT_EQ(row.ID, int32_t(i) + 1);
    if (row.ID == RewardItem::kFinalStage) continue;  // drawn at random
    slot.Data = row;
    const auto items = slot.GetItemData();
    ASSERT_EQ(items.size(), 2u) << row.ID;
    for (const auto& item : items) {
      EXPECT_GT(item.Amount, 0) << row.ID;
      EXPECT_TRUE(dialogs::ItemExtension::GetConsumables(item.itemType)) << row.ID;
    }
  }
  node.Destroy();
}

TEST_F(OffersTest, EventStagesOpenByBoxesAndAStageCountsWithItsReward) {
  // With 250 boxes the first two stages are open and the third is still locked, so both sides of
  // the limit are seen.
  PlayerConfig::Count(Counter::ALL_ACTIVITYBOX).SetCount(250);
  engine::Node& track = engine::Node::Create("Track");
  std::vector<RewardItem*> slots;
  for (int32_t id = 1; id <= 3; ++id) {
    auto& slot = track.AddChild("Stage" + std::to_string(id)).Add<RewardItem>();
    slot.ID = id;
    // The 40 at the end of the row comes back as the first item, the coins, and Find with its 1 as
    // the second. The pair of zeros adds no item.
    slot.Init({id, 2, int32_t(ItemType::Find), 1, 0, 0, 40});
    slots.push_back(&slot);
  }
  EXPECT_EQ(slots[0]->State(), RewardItem::RewardState::UnLock_unCollect);
  EXPECT_EQ(slots[1]->State(), RewardItem::RewardState::UnLock_unCollect);
  EXPECT_EQ(slots[2]->State(), RewardItem::RewardState::Lock);
  EXPECT_EQ(slots[0]->GetItemData(), (std::vector<dialogs::ItemData>{{ItemType::Gold, 40}, {ItemType::Find, 1}}));
  // The final reward is drawn at random, so one good draw proves little. Twenty draws each have to
  // keep the coins within 100 to 160 and the second and third kinds apart.
  for (int i = 0; i < 20; ++i) {
    const auto final = RewardItem::GetFinalItem();
    ASSERT_EQ(final.size(), 5u);
    EXPECT_NE(final[1].itemType, final[2].itemType);
    EXPECT_GE(final[0].Amount, 100);
    EXPECT_LE(final[0].Amount, 160);
  }

  slots[0]->OnClick();
  RunFor(1.5f);
  auto* chest = Top<ActivityChestPanel_B>();
  ASSERT_NE(chest, nullptr);
  EXPECT_FALSE(PlayerConfig::HaveRewardStage(1)) << "not before the reward";
  // No advertisement can be shown here: the double claim counts nothing and the plain claim stays.
  chest->OnAdGetClick();
  // Long enough for the attempt at an advertisement to come to nothing. The same panel has to be
  // on top afterwards, still able to take the plain claim.
  RunFor(6);
  ASSERT_EQ(Top<ActivityChestPanel_B>(), chest);
  EXPECT_FALSE(PlayerConfig::HaveRewardStage(1)) << "not before its advertisement has run";
  const int32_t gold = PlayerConfig::Count(Counter::Gold).Count();
  chest->OnGetClick();
  chest->OnGetClick();
  // Checked with no frame run since the click: the stage is marked in the claim itself, while the
  // slot's own state may follow later and is waited for.
  EXPECT_TRUE(PlayerConfig::HaveRewardStage(1));
  ASSERT_TRUE(RunUntil([&] { return slots[0]->State() == RewardItem::RewardState::UnLock_Collect; }));
  RunFor(1);
  EXPECT_EQ(PlayerConfig::Count(Counter::Gold).Count(), gold + 40);
  // The failed advertisement and the two claims together count as one opening and one stage.
  EXPECT_EQ(PlayerConfig::Count(Counter::ACTIVITYBOX_OPENTIMES).Count(), 1);
  EXPECT_EQ(PlayerConfig::Count(Counter::ACTIVITYREWARD_STAGE).Count(), 1);
  track.Destroy();
}

}  // namespace
}  // namespace shop
