// The store's offers: a paid purchase is credited once by the glue and shown by one view on show, the
// shared busy count always comes back to zero, the coins tab sells in threes, the bundle dialog grants either
// starter product and closes only itself (showing every amount of the bundle, and the price once the store has
// answered), and the row templates follow the two experiments.
#include <cmath>
#include <memory>

#include "data/localisation.h"
#include "data/text_multilingual.h"
#include "engine/render/space.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "purchasing/iap_util.h"
#include "purchasing/product.h"
#include "shop/shop_items.h"
#include "shop/shop_screen.h"
#include "shop_fixture.h"

namespace shop {
namespace {

using data::Counter;
using dialogs::ItemData;
using dialogs::ItemType;

// Drives the store's views, dialogs and row list with purchases and prices made up by the test.
// Raise sends only the purchase event, while GiveShop credits the player and then lets the views
// hear of it; comparing the two separates what is paid from what is merely shown. Rows made here
// are handed over by pointer or reference, so they have to outlive the views that use them. Tests
// that depend on words install the game's text binder before making a view, and keep its guard
// until they end.
class StoreTest : public testing::ShopTest {
 protected:
  ShopItemData Row(std::string id, std::vector<ItemData> items, ViewKind kind = ViewKind::SingleShop) {
    ShopItemData row;
    row.ProductId = std::move(id);
    row.Items = std::move(items);
    // Both kinds start out equal, so the row is shown as what it was declared to be.
    row.SourceViewKind = row.CurrentViewKind = kind;
    return row;
  }
  // Sends the event without any crediting. The listeners' mark comes back through the const
  // reference: callers read shown on their own object afterwards to learn whether a view took it.
  static void Raise(const purchasing::PurchaseEndEventArgs& e) {
    auto& iap = purchasing::IAPUtil::Instance();
    iap.OnPurchaseEndEvent.Raise(&iap, e);
  }
  // The game's own binder, which puts a translation on every kit label with words, until the guard goes.
  struct Unbind {
    // An empty binder ends the translation, so the next test does not inherit it.
    ~Unbind() { kit::SetTextBinder({}); }
  };
  // The result has to be kept in a variable: a dropped guard would be destroyed at once and take
  // the binder away again.
  [[nodiscard]] static Unbind BindTextsAsTheGameDoes() {
    kit::SetTextBinder([](engine::Label& label, std::string key) {
      // The words given to the label serve as the translation key as well, so they are shown first
      // and then handed to the translating component.
      label.SetText(key);
      auto& text = label.GetNode().Add<data::TextMultilingual<engine::Label>>();
      text.label = label;
      text.MultilingualString.Set(std::move(key));
    });
    // The guard is built directly in the caller's variable, so its destructor runs once, at the
    // end of the caller's scope.
    return {};
  }
  template <class T>
  T& Made(std::string_view address) {
    // The view is placed under the panel canvas, where the shop's own panels live, so it is active
    // and laid out like them.
    engine::Node* node = engine::Assets::Instance().Instantiate(address, Panels().PanelCanvas.Alive());
    EXPECT_NE(node, nullptr) << address;
    return *node->Get<T>();
  }
};

// The glue credits a paid purchase before its event; the views on show only fly it, one of them.
TEST_F(StoreTest, APaidPurchaseIsCreditedOnceByTheGlueAndShownByOneViewOnShow) {
  ShopItemData row = Row("coins_1", {{ItemType::Gold, 600}, {ItemType::Find, 2}});
  // Both looks get the same row, so two views listen for one product and a double showing or
  // double grant would come to light.
  auto& first = Made<SingleShopItem>("Shop/SingleShop/2");
  auto& second = Made<SingleShopItem>("Shop/SingleShop/2B");
  Frames(2);
  first.Init(row);
  second.Init(row);
  const int32_t gold = Count(Counter::Gold).Count();
  const int32_t find = Count(Counter::FUN_FIND).Count();
  purchasing::PurchaseEndEventArgs paid{true, row.ProductId, &row};
  // Only the event is sent here, so any coins gained by the end of the wait would have come from a
  // view.
  Raise(paid);
  EXPECT_TRUE(paid.shown);
  RunFor(3);
  EXPECT_EQ(Count(Counter::Gold).Count(), gold) << "a view credits nothing: the glue did before the event";
  // Zero means that the flight gave back its busy count when it ended.
  EXPECT_EQ(data::GameInstance::Instance().Shop.IsPlayingCount.Value(), 0);

  auto& iap = purchasing::IAPUtil::Instance();
  // Crediting and showing now run together; the counts are read before a single frame has passed,
  // so they owe nothing to the flight.
  iap.GiveShop(row);
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + 600) << "at once, before any flight";
  EXPECT_EQ(Count(Counter::FUN_FIND).Count(), find + 2) << "the row's further items too";
  RunFor(3);
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + 600) << "two views of the row, one grant";
  EXPECT_EQ(Count(Counter::FUN_FIND).Count(), find + 2);
  EXPECT_EQ(data::GameInstance::Instance().Shop.IsPlayingCount.Value(), 0);

  // No view on show: nothing flies, and the purchase is paid all the same.
  first.GetNode().SetActive(false);
  second.GetNode().SetActive(false);
  Frames(1);
  purchasing::PurchaseEndEventArgs unseen{true, row.ProductId, &row};
  Raise(unseen);
  EXPECT_FALSE(unseen.shown);
  iap.GiveShop(row);
  // Two grants of 600 make 1200 and two of 2 make 4; the bare event just before added nothing.
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + 1200) << "the shop closed during the purchase: still paid out";
  EXPECT_EQ(Count(Counter::FUN_FIND).Count(), find + 4);

  purchasing::PurchaseEndEventArgs failed{false, row.ProductId, &row};
  // One view is on show again, so the event stays unmarked because the purchase failed and not
  // because nobody could hear it.
  first.GetNode().SetActive(true);
  Frames(1);
  Raise(failed);
  EXPECT_FALSE(failed.shown);
}

TEST_F(StoreTest, ABusyViewThatGoesGivesTheShopBackItsCloseButton) {
  auto& count = data::GameInstance::Instance().Shop.IsPlayingCount;
  {
    // Each flag adds at most one to the shared count. Setting b twice still leaves 2, clearing it
    // leaves 1, and the end of the scope returns the part of a, which was never cleared.
    BusyFlag a, b;
    a.Set(true);
    b.Set(true);
    b.Set(true);
    EXPECT_EQ(count.Value(), 2);
    b.Set(false);
    EXPECT_EQ(count.Value(), 1);
  }
  EXPECT_EQ(count.Value(), 0) << "the view went while busy";

  // A bundle's showing with nothing to fly into ends busy too; it credits nothing (the glue did before it).
  ShopItemData bundle = Row("bundle",
                            {{ItemType::Gold, 100},
                             {ItemType::Golds1, 50},
                             {ItemType::Change, 1},
                             {ItemType::Shuffle, 1},
                             {ItemType::Find, 4}},
                            ViewKind::PortfolioShop);
  auto& view = Made<PortfolioShopItem>("Shop/PortfolioShop/1");
  Frames(2);
  view.Init(bundle);
  const int32_t gold = Count(Counter::Gold).Count();
  const int32_t find = Count(Counter::FUN_FIND).Count();
  // The showing is called directly, without an event or a grant, so both counters must come out
  // unchanged.
  view.GetItem(bundle.Items);
  RunFor(4);
  EXPECT_EQ(Count(Counter::Gold).Count(), gold);
  EXPECT_EQ(Count(Counter::FUN_FIND).Count(), find);
  EXPECT_EQ(count.Value(), 0);
  EXPECT_FALSE(view.IsPlaying());
}

// A bundle row is titled by its own row, from the moment it shows and in every language, not by its template's
// placeholder.
TEST_F(StoreTest, ABundleRowShowsItsOwnTitleFromItsFirstFrame) {
  ShopItemData box = Row("bundle_1", {{ItemType::Gold, 1500}, {ItemType::Change, 5}}, ViewKind::PortfolioShop);
  box.Name = "Tool Box";
  // The binder goes in before the view is made, so that the template's own title is already under
  // translation when Init replaces it. That is the case in which a placeholder could come back.
  const auto bound = BindTextsAsTheGameDoes();
  auto& view = Made<PortfolioShopItem>("Shop/PortfolioShop/1B");
  view.Init(box);  // as the shop does, before the row's first frame
  Frames(2);
  ASSERT_TRUE(view.titleText);
  EXPECT_EQ(view.titleText->Text(), "Tool Box");
  auto& language = data::GameInstance::Instance().UserLanguage;
  const data::Language before = language.Value();
  // A change of language makes each bound label look its key up again, so this shows that the key
  // was replaced along with the visible words.
  language.Set(data::Language::German);
  EXPECT_EQ(view.titleText->Text(), "Werkzeugkiste");
  // The language belongs to the shared game instance, so it is put back for whatever runs next.
  language.Set(before);
}

// A bundle's Sale tag keeps clear of the crossed-out advert badge that its picture carries at its upper right (the
// art's circle about 196,60, radius 40, of 256).
TEST_F(StoreTest, ABundlesSaleTagLeavesItsPicturesAdvertBadgeInSight) {
  for (const char* address : {"Shop/PortfolioShop/1", "Shop/PortfolioShop/4", "Shop/PortfolioShop/4B"}) {
    SCOPED_TRACE(address);
    auto& view = Made<PortfolioShopItem>(address);
    Frames(2);
    ASSERT_TRUE(view.offImage && view.showImage);
    const engine::Rect tag = engine::ScreenRect(*view.offImage);
    const engine::Rect picture = engine::ScreenRect(view.showImage->GetNode());
    // Screen pixels for one unit of the picture, which is 256 units wide, so the badge's place in
    // the art can be carried over to the screen.
    const float unit = picture.Width() / 256;
    // The tag stands near the picture's top; the badge's box measured from that edge.
    const bool topIsMin = std::abs(tag.Center().y - picture.min.y) < std::abs(tag.Center().y - picture.max.y);
    const float top = topIsMin ? picture.min.y : picture.max.y, down = topIsMin ? 1.f : -1.f;
    // A centre at 60 with a radius of 40 spans 20 to 100, counted away from the top edge in
    // whichever direction that is.
    const float y0 = top + down * 20 * unit, y1 = top + down * 100 * unit;
    // Across, 196 less and plus 40 gives 156 to 236. The smaller y goes first so that the
    // rectangle is valid for either direction of the axis.
    const engine::Rect badge{{picture.min.x + 156 * unit, std::min(y0, y1)},
                             {picture.min.x + 236 * unit, std::max(y0, y1)}};
    EXPECT_FALSE(tag.Overlaps(badge)) << "tag " << tag.min.y << ".." << tag.max.y << ", badge " << badge.min.y << ".."
                                      << badge.max.y;
  }
}

// The free coins row's name, long in Russian, ends a clear gap before the button beside it in both looks.
TEST_F(StoreTest, TheFreeCoinsRowsNameKeepsClearOfItsButton) {
  const auto bound = BindTextsAsTheGameDoes();
  auto& language = data::GameInstance::Instance().UserLanguage;
  const data::Language before = language.Value();
  // Set before the rows are made, so their names are laid out in the long language from the start.
  language.Set(data::Language::Russian);
  for (const char* look : {"Shop/SingleShop/5", "Shop/SingleShop/5B"}) {
    auto& row = Made<ShopFreeGold>(look);
    Frames(2);
    // The name is found by its English key, which names the node whatever language is shown.
    auto* name = row.GetNode().FindDeep("Free Coins")->Get<engine::Label>();
    ASSERT_NE(name, nullptr) << look;
    ASSERT_EQ(name->Text(), "Бесплатные монеты");
    const engine::Rect box = engine::ScreenRect(name->GetNode());
    const float unit = engine::ScreenRect(row.GetNode()).Width() / 900;  // screen pixels per canvas unit
    // Uses the width of the laid-out words and not that of the label's box, because only the words
    // can run into the button.
    const float end = box.min.x + name->Layout()->Size().x * unit;
    const float button = engine::ScreenRect(row.FreeButton->GetNode()).min.x;
    EXPECT_GE(button - end, 20 * unit) << look << ": the name runs into the button";
    // The first look is removed before the second is made, so the two never stand on the canvas
    // together.
    row.GetNode().Destroy();
  }
  language.Set(before);
}

TEST_F(StoreTest, TheCoinsTabSellsBoostersInThreesAndRefusesWhatTheCoinsCannotPay) {
  auto& item = Made<GoldShopItem>("Shop/Gold/1");
  Frames(1);
  // The price is for one piece and boosters go in threes, so 100 becomes 300 on the button.
  item.Init({{ItemType::Shuffle, 1}}, 100);
  EXPECT_EQ(item.AmountFactor(), 3);
  EXPECT_EQ(item.CostText->Text(), "300");
  auto& gold = Count(Counter::Gold);
  auto& shuffle = Count(Counter::FUN_SHUFFLE);
  // One coin short of the price: the purchase is refused whole, with neither coins taken nor
  // boosters given.
  gold.SetCount(299);
  const int32_t before = shuffle.Count();
  item.OnBuyButtonClick();
  EXPECT_EQ(gold.Count(), 299);
  EXPECT_EQ(shuffle.Count(), before);
  // Exactly the price is enough. It leaves 0 coins and adds three boosters, not the one named in
  // the item.
  gold.SetCount(300);
  item.OnBuyButtonClick();
  EXPECT_EQ(gold.Count(), 0);
  EXPECT_EQ(shuffle.Count(), before + 3);

  auto& coins = Made<GoldShopItem>("Shop/Gold/1B");
  Frames(1);
  // Coins are not boosters, so their amount is not multiplied.
  coins.Init({{ItemType::Gold, 10}}, 50);
  EXPECT_EQ(coins.AmountFactor(), 1);
}

// The names beside the tab switch take taps: each shows its own tab, as the switch does, knob and all; the name of
// the tab on show changes nothing.
TEST_F(StoreTest, TheTabNamesBesideTheSwitchShowTheirTabs) {
  Panels().Push(shell::PanelType::ShopB);
  RunFor(1.5f);
  auto* panel = dynamic_cast<ShopPanel*>(Panels().Panel(shell::PanelType::ShopB));
  ASSERT_NE(panel, nullptr);
  engine::Node& root = panel->GetNode();
  // The dialog and the home's view build their tab header alike; the dialog stands for both here.
  {
    // The test goes on through the base type, which holds the tab header.
    ShopScreen* screen = panel;
    engine::Toggle& toggle = *screen->TitleToggle;
    engine::Node& knob = *toggle.GetNode().FindDeep("knob");
    // Each name is tapped twice in a row somewhere in the list. A tap that merely flipped the
    // switch would pass the first time and fail the second.
    const struct {
      const char* tap;
      bool store;
    } steps[] = {{"Coins", false}, {"Coins", false}, {"Store", true}, {"Store", true}, {"Coins", false}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.tap);
      engine::Node* caption = root.FindDeep(step.tap);
      ASSERT_NE(caption, nullptr);
      Tap(CentreOf(*caption));
      // Gives the knob time to slide across before its place is read.
      RunFor(0.5f);
      EXPECT_EQ(toggle.IsOn(), step.store);
      EXPECT_EQ(screen->GoldObject->ActiveSelf(), !step.store);
      EXPECT_EQ(knob.position.x > 50, step.store) << "the knob stands by the tab on show";
    }
  }
}

TEST_F(StoreTest, TheBundleDialogGrantsEitherStarterProductOnceAndClosesOnlyItself) {
  Panels().Push(shell::PanelType::StarterBundleB);
  RunFor(1.5f);
  auto* dialog = Top<IAPDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->iapButton.Data, nullptr);
  const ShopItemData& row = *dialog->iapButton.Data;
  // Which of the two products is on sale depends on the economy, so either is accepted and the
  // amounts below are taken from the row itself.
  EXPECT_TRUE(row.ProductId == kNoviceBundle || row.ProductId == kPackBeginner);
  // Another dialog above it: a purchase's success must not close that one.
  Panels().Push(shell::PanelType::FreeGold);
  RunFor(1.5f);
  const int32_t gold = Count(Counter::Gold).Count();
  // This grants and raises the event; the line after raises it again by hand, as a second report
  // of the same purchase.
  purchasing::IAPUtil::Instance().GiveShop(row);
  Raise({true, row.ProductId, &row});  // heard twice: still one grant
  RunFor(1.5f);
  // The first item of the starter row is its coins, so its amount is the whole rise expected,
  // once.
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + row.Items[0].Amount);
  EXPECT_TRUE(data::PlayerConfig::Get(data::Flag::StarterBundleBought));
  // Both dialogs are still on the stack: while another one covers it, the bundle's success takes
  // nothing off the top.
  ASSERT_EQ(Panels().PanelStack().size(), 2u);
  EXPECT_EQ(Panels().PanelStack().back(), shell::PanelType::FreeGold);
}

TEST_F(StoreTest, TheNewBundleDialogShowsTheAmountOfEveryItemOfTheBundle) {
  Panels().Push(shell::PanelType::StarterBundleB);
  RunFor(1.5f);
  auto* dialog = Top<IAPDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->variantB);
  ASSERT_NE(dialog->iapButton.Data, nullptr);
  const auto& items = dialog->iapButton.Data->Items;
  // The first item has its own label, and the others fill toolscount in order. Item 1 is therefore
  // in cell 0, and the two sizes differ by one.
  ASSERT_EQ(items.size(), dialog->toolscount.size() + 1) << "one cell an item";
  ASSERT_NE(dialog->GoldCount.Alive(), nullptr);
  EXPECT_EQ(dialog->GoldCount->Text(), "X" + std::to_string(items[0].Amount));
  for (size_t i = 1; i < items.size(); ++i) {
    ASSERT_NE(dialog->toolscount[i - 1].Alive(), nullptr);
    EXPECT_EQ(dialog->toolscount[i - 1]->Text(), "X" + std::to_string(items[i].Amount)) << "item " << i;
  }
  // "X1000" beside "X3": the row's counts are set at one size, and the longest keeps inside its chip.
  RunFor(0.5f);
  const float size = dialog->GoldCount->Layout()->FontSize();
  for (const auto& count : dialog->toolscount) EXPECT_FLOAT_EQ(count->Layout()->FontSize(), size);
  const engine::Node& chip = *dialog->GoldCount->GetNode().Parent();
  // The label is centred on its position, so half its laid-out width leads to its right edge. The
  // chip is measured from its middle in the same way, with 6 units kept free at the rim.
  const float right = dialog->GoldCount->GetNode().position.x + dialog->GoldCount->Layout()->Size().x / 2;
  EXPECT_LE(right, chip.LocalRect().Width() / 2 - 6) << "clear of the chip's rim";
}

TEST_F(StoreTest, TheOfferDialogsSlideTheirBodyDownAndLeaveFadingAsItRisesAgain) {
  for (auto kind : {shell::PanelType::StarterBundle, shell::PanelType::StarterBundleB, shell::PanelType::RemoveAds,
                    shell::PanelType::RemoveAdsB}) {
    SCOPED_TRACE(int(kind));
    Panels().Push(kind);
    // Three frames catch the dialog on its way in, between its raised start and its resting place
    // at 0.
    Frames(3);
    auto* dialog = Top<IAPDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Container && dialog->canvasGroup);
    engine::Node& body = *dialog->Container;
    const auto between = [](float v, float low, float high) { return v > low && v < high; };
    // Its start makes it opaque before the fade's first step, as with the other dialogs: it slides in.
    EXPECT_TRUE(between(body.position.y, 0, dialogs::StandardPanel::kRaised)) << body.position.y;
    EXPECT_GT(dialog->canvasGroup->alpha, 0);
    EXPECT_EQ(body.scale.x, 1) << "it slides, it does not pop";
    RunFor(1.5f);
    EXPECT_EQ(body.position.y, 0);
    EXPECT_EQ(dialog->canvasGroup->alpha, 1);
    dialog->OnCloseClick();
    Frames(3);
    // The way out is caught at the same early moment, but the fade is visible here: the body is
    // rising and partly transparent at once.
    EXPECT_TRUE(between(body.position.y, 0, dialogs::StandardPanel::kRaised)) << body.position.y;
    EXPECT_TRUE(between(dialog->canvasGroup->alpha, 0, 1)) << dialog->canvasGroup->alpha;
    EXPECT_EQ(body.scale.x, 1);
    RunFor(1.5f);
    // The dialog leaves the stack by itself after the movement, which also clears the way for the
    // next kind.
    EXPECT_TRUE(Panels().PanelStack().empty());
  }
}

TEST_F(StoreTest, AnOfferDialogShowsLoadingUntilTheStoreAnswersThenThePriceInEveryLanguage) {
  const auto bound = BindTextsAsTheGameDoes();
  auto& language = data::GameInstance::Instance().UserLanguage;
  for (auto kind : {shell::PanelType::RemoveAds, shell::PanelType::StarterBundleB}) {
    SCOPED_TRACE(int(kind));
    // The round before ends in Spanish, so the starting language is set anew each time.
    language.Set(data::Language::English);
    Panels().Push(kind);
    RunFor(1.5f);
    auto* dialog = Top<IAPDialog>();
    ASSERT_NE(dialog, nullptr);
    ShopItemData* row = dialog->iapButton.Data;
    ASSERT_NE(row, nullptr);
    // The waiting words are only due while the row has no price, so this must hold before they are
    // checked.
    ASSERT_EQ(row->ProductMetadata, nullptr) << "no store answers in this run";
    engine::Label* cost = dialog->iapButton.CostText.Alive();
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->Text(), data::MultilingualExtension::ToMultilingual("Loading"));

    auto price = std::make_shared<purchasing::ProductMetadata>();
    price->PriceString = "$2.99";
    // Only the row is changed, with no event and no call to the dialog. The button has to notice
    // the new price by itself while it is open.
    row->ProductMetadata = price;
    RunFor(0.2f);
    EXPECT_EQ(cost->Text(), "$2.99") << "the price replaces the waiting words while the dialog is open";
    // The label held a translated text before the price came. A change of language would bring
    // that text back if its key were still attached.
    language.Set(data::Language::Spanish);
    RunFor(0.2f);
    EXPECT_EQ(cost->Text(), "$2.99") << "no translation is put back over the price";
    // The row is not the test's own, so the made-up price is taken off again and does not reach a
    // later dialog.
    row->ProductMetadata.reset();
    Panels().PopAll();
    RunFor(1);
  }
}

TEST_F(StoreTest, ThePlainBundleDialogGrantsTheOtherEconomysStarterProductToo) {
  // StarterBundle carries IAPDialog, which outside economy A sells "pack_beginner".
  ShopItemData pack =
      Row(std::string(kPackBeginner), {{ItemType::Gold, 800}, {ItemType::Find, 2}}, ViewKind::PortfolioShopWithAd);
  Panels().Push(shell::PanelType::StarterBundle);
  RunFor(1.5f);
  auto* dialog = Top<IAPDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_FALSE(dialog->variantB);
  // The button now points at this test's row, which therefore has to live until the dialog has
  // closed.
  dialog->iapButton.Data = &pack;
  const int32_t gold = Count(Counter::Gold).Count();
  const int32_t find = Count(Counter::FUN_FIND).Count();
  purchasing::IAPUtil::Instance().GiveShop(pack);
  RunFor(1.5f);
  EXPECT_EQ(Count(Counter::Gold).Count(), gold + 800);
  EXPECT_EQ(Count(Counter::FUN_FIND).Count(), find + 2);
  // Nothing covers the dialog this time, so the successful purchase closes it and leaves the stack
  // empty.
  EXPECT_FALSE(Panels().IsPanelStackNotEmpty());
}

TEST_F(StoreTest, ARowWhoseTemplateIsMissingIsLeftOutAndTheRebuildEnds) {
  // A run where only the single offers' template exists: the bundle row cannot be made.
  Relaunch();
  // Only the data is registered again, not the shop's views, so the templates added below are the
  // only ones for rows.
  data::GameAsset::Register();
  ShopCatalogue::Register();
  // Both looks are registered, so the single offers can be made whichever one the experiments
  // choose.
  for (const char* look : {"", "B"})
    engine::Assets::Instance().RegisterTemplate(std::string("Shop/SingleShop/2") + look,
                                                [](engine::Node& root) { views::BuildSingleShopItem(root, 2, false); });
  // The rebuild runs over several frames and needs a component to carry it; this one does nothing
  // else.
  struct Host : engine::Component {};
  engine::Node& node = engine::Node::Create("Store");
  auto& host = node.Add<Host>();
  ShopComponent store;
  store.ShopItemParent = &node.AddChild("Content");
  // The row that cannot be made stands in the middle, so the last row shows whether the rebuild
  // went on past it.
  std::vector<ShopItemData> rows{Row("coins", {{ItemType::Gold, 100}}),
                                 Row("bundle", {{ItemType::Gold, 10}, {ItemType::Find, 1}}, ViewKind::PortfolioShop),
                                 Row("more_coins", {{ItemType::Gold, 500}})};
  store.ShopItemDatas = rows;
  host.Start(store.Rebuild());
  // Loading has to end in spite of the missing template, as a rebuild that stayed in that state
  // would hold up the next one.
  ASSERT_TRUE(RunUntil([&] { return !store.Loading(); }, 3));
  EXPECT_EQ(store.ShopItemList.size(), 2u) << "the rows after it are still shown";
  // The children are counted as well as the list, so a half-made node left behind by the failed
  // row would be noticed.
  EXPECT_EQ(store.ShopItemParent->ChildCount(), 2u);
  host.Start(store.Rebuild());
  EXPECT_TRUE(RunUntil([&] { return !store.Loading(); }, 3)) << "and a later rebuild runs";
  EXPECT_EQ(store.ShopItemList.size(), 2u);
  node.Destroy();
}

TEST_F(StoreTest, ARebuildReplacesTheViewsAndKeepsOnlyThoseOfShownRows) {
  Panels().Push(shell::PanelType::Shop);
  RunFor(1.5f);
  auto* shop = Top<ShopPanel>();
  ASSERT_NE(shop, nullptr);
  std::vector<ShopItemData> rows{Row("coins", {{ItemType::Gold, 100}}),
                                 Row("hidden", {{ItemType::Gold, 1}}, ViewKind::Hide),
                                 Row("bundle", {{ItemType::Gold, 10}, {ItemType::Find, 1}}, ViewKind::PortfolioShop)};
  shop->shopComponent.ShopItemDatas = rows;
  // The second round starts with the first one's views in place. If they were not cleared, the
  // list would hold four instead of two.
  for (int round = 0; round < 2; ++round) {
    shop->Start(shop->shopComponent.Rebuild());
    ASSERT_TRUE(RunUntil([&] { return !shop->shopComponent.Loading(); }, 3));
    RunFor(0.2f);
    ASSERT_EQ(shop->shopComponent.ShopItemList.size(), 2u) << "round " << round;
    // An entry turns false when its view has been destroyed, so this finds old views that were
    // left in the list.
    for (const auto& view : shop->shopComponent.ShopItemList) EXPECT_TRUE(view) << "no view of the last build stays";
    EXPECT_EQ(shop->shopComponent.ShopItemParent->ChildCount(), 2u);
  }
}

TEST_F(StoreTest, AStoreRowShownBeforeTheStoreAnswersTakesItsPriceWhenItComes) {
  Panels().Push(shell::PanelType::Shop);
  RunFor(1.5f);
  auto* shop = Top<ShopPanel>();
  ASSERT_NE(shop, nullptr);
  std::vector<ShopItemData> rows{Row("coins", {{ItemType::Gold, 100}}),
                                 Row("bundle", {{ItemType::Gold, 10}, {ItemType::Find, 1}}, ViewKind::PortfolioShop)};
  shop->shopComponent.ShopItemDatas = rows;
  shop->Start(shop->shopComponent.Rebuild());
  ASSERT_TRUE(RunUntil([&] { return !shop->shopComponent.Loading(); }, 3));
  RunFor(0.2f);
  std::vector<engine::Label*> costs;
  // The two row types each have their own price button, so the cast that succeeds tells where to
  // find the label.
  for (const auto& view : shop->shopComponent.ShopItemList) {
    if (auto* single = dynamic_cast<SingleShopItem*>(view.Get())) costs.push_back(single->iapButton.CostText.Alive());
    if (auto* bundle = dynamic_cast<PortfolioShopItem*>(view.Get()))
      costs.push_back(bundle->iapButton.CostText.Alive());
  }
  ASSERT_EQ(costs.size(), 2u);
  for (auto* cost : costs) {
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->Text(), data::MultilingualExtension::ToMultilingual("Loading"));
  }
  const std::string prices[] = {"$0.99", "$4.99"};
  for (size_t i = 0; i < rows.size(); ++i) {
    auto price = std::make_shared<purchasing::ProductMetadata>();
    price->PriceString = prices[i];
    // The price is written into the test's own rows after the views were built, and still reaches
    // them: the views read these rows and not copies.
    rows[i].ProductMetadata = price;
  }
  RunFor(0.2f);
  // Different prices show that each view follows its own row, and not just the first price to
  // arrive.
  for (size_t i = 0; i < costs.size(); ++i) EXPECT_EQ(costs[i]->Text(), prices[i]) << "row " << i;
}

TEST_F(StoreTest, TheRowTemplatesFollowTheTwoExperiments) {
  struct Case {
    ViewKind kind;
    bool exp35A, exp5A;
    std::string address;
  };
  // For the plain bundle, exp35A alone gives the first look, exp5A alone the B look and neither
  // the C look. Hide and None give an empty address, which stands for no view at all.
  const Case cases[] = {
      {ViewKind::PortfolioShop, true, false, "Shop/PortfolioShop/1"},
      {ViewKind::PortfolioShop, false, true, "Shop/PortfolioShop/1B"},
      {ViewKind::PortfolioShop, false, false, "Shop/PortfolioShop/1C"},
      {ViewKind::PortfolioShopWithAd, false, false, "Shop/PortfolioShop/4B"},
      {ViewKind::FreeGold, false, false, "Shop/SingleShop/5B"},
      {ViewKind::AdRemove, true, true, "Shop/SingleShop/3"},
      {ViewKind::Hide, true, true, ""},
      {ViewKind::None, false, false, ""},
  };
  for (const Case& c : cases) {
    ShopItemData row = Row("x", {{ItemType::Gold, 1}}, c.kind);
    const std::string address = ShopComponent::TemplateOf(row, c.exp35A, c.exp5A);
    EXPECT_EQ(address, c.address);
    // A correct address is of no use without a template behind it, so each one that is not empty
    // must also be registered.
    if (!address.empty()) EXPECT_TRUE(engine::Assets::Instance().Has(address)) << address;
  }
}

}  // namespace
}  // namespace shop
