// The shop's looks: the dialog with its two tabs and counter columns, the offer rows of the store tab (single offers,
// bundles, the free coins), the coins tab's rows, and the bundle and ad-removal dialogs. The new interface (B) gives
// the rows sky slabs and larger pictures; the old one cream cards.
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "dialogs/amount_column.h"
#include "engine/core/application.h"
#include "engine/render/space.h"
#include "engine/render/text.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "shell/views/home_views.h"
#include "shop/shop_dialogs.h"
#include "shop/shop_items.h"
#include "shop/shop_screen.h"
#include "shop/views/views.h"

namespace shop::views {

using engine::Node;
using engine::Vec2;

namespace {

constexpr Vec2 kRowSize{900, 250};

Node& Centre(Node& parent, std::string name, Vec2 size, Vec2 offset = {}) {
  return kit::Place(parent, std::move(name), {0.5f, 0.5f}, size, offset);
}

// The tab switch, on (the store tab) from the start: its track leaf and its knob at the store's end, set without the
// click that a change makes. Its knob points at the tab shown, so in a language read from the right, where the
// tabs' names trade places, "on" is at the left.
engine::Toggle& TabSwitch(Node& tabs) {
  constexpr Vec2 size{180, 96};
  auto& toggle = kit::Switch(Centre(tabs, "Toggle", size), size, true);
  toggle.SetIsOn(true, false);
  if (auto* track = toggle.GetNode().Get<engine::ShapeGraphic>()) {
    track->style.face = kit::Leaf.face;
    track->style.faceBottom = engine::Lerp(kit::Leaf.face, kit::Leaf.lip, 0.18f);
    track->style.lipColor = kit::Leaf.lip;
  }
  if (Node* knob = toggle.GetNode().Find("knob")) knob->position.x = kit::SwitchKnobX(toggle, true);
  return toggle;
}

// A tab's name beside the switch: a tap on it shows that tab, as the switch would (and nothing when it shows). The
// coins come first as the player reads.
struct TabCaption : engine::Component, engine::PointerClickHandler {
  engine::Ref<engine::Toggle> toggle;
  bool on = false;
  void OnPointerClick(engine::PointerEventData&) override {
    if (auto* target = toggle.Alive(); target && target->interactable) target->SetIsOn(on);
  }
};

void TabCaptions(Node& parent, engine::Toggle& toggle, kit::TextStyle style) {
  const float lead = engine::IsRightToLeft(engine::TextLanguage()) ? 250 : -250;
  for (const auto& [name, on, x] : {std::tuple{"Coins", false, lead}, std::tuple{"Store", true, -lead}}) {
    engine::Label& label = kit::TextChild(parent, name, style, {260, 90}, {0.5f, 0.5f}, {x, 0});
    label.raycastTarget = true;
    if (style.on == kit::On::Colour) {
      // White on the page's pale sky reads only by its outline: a full-ink one, as thick as a title's.
      label.outline = style.size * 0.12f;
      label.outlineColor = kit::Ink;
    }
    auto& caption = label.GetNode().Add<TabCaption>();
    caption.toggle = &toggle;
    caption.on = on;
  }
}

engine::Label* LabelOf(engine::Button& button) {
  Node* words = button.GetNode().FindDeep("label");
  return words ? words->Get<engine::Label>() : nullptr;
}

// A counter column laid out in the template: the icon, the count on a dark pill, no add button.
dialogs::AmountColumn& Column(Node& parent, std::string name, std::string_view icon, Vec2 offset) {
  Node& node = Centre(parent, std::move(name), {300, 96}, offset);
  node.Add<engine::CanvasGroup>();
  auto& column = node.Add<dialogs::AmountColumn>();
  auto pill = kit::CounterPill(node, icon, false, {300, 96});
  column.countText = pill.value;
  if (Node* iconNode = pill.root->Find("icon")) column.icon = iconNode->Get<engine::Image>();
  return column;
}

// The row's surface: a cream card (old look) or a sky slab (new look). Its parts stand in reading order: the
// picture leads, the button ends the row.
void RowSurface(Node& root, bool variantB) {
  root.size = kRowSize;
  root.Add<kit::ReadingOrder>();
  root.Add<engine::LayoutElement>().preferredHeight = kRowSize.y;
  if (variantB) {
    kit::Slab(root, kit::Sky, {.lip = 10});
  } else {
    kit::Card(root);
  }
}

kit::On TextOn(bool variantB) { return variantB ? kit::On::Colour : kit::On::Cream; }

// The buy button with the store's price as its words.
engine::Button& PriceButton(Node& parent, IAPButton& iap, Vec2 offset, bool green) {
  Node& holder = Centre(parent, "Buy", {280, 130}, offset);
  auto& button = kit::Button(holder, "Loading", green ? kit::Leaf : kit::Sun, {.size = {280, 130}});
  iap.BuyButton = &button;
  iap.CostText = LabelOf(button);
  return button;
}

}  // namespace

void BuildSingleShopItem(Node& root, int kind, bool variantB) {
  engine::BuildScope scope;
  RowSurface(root, variantB);
  const bool free = kind == 5;
  SingleShopItem& item = free ? root.Add<ShopFreeGold>() : root.Add<SingleShopItem>();
  item.variantB = variantB;
  Node& picture = Centre(root, "Picture", {200, 200}, {-330, 0});
  auto& image = picture.Add<engine::Image>();
  image.SetSprite(kind == 3 ? "Shop/ShowImage/3" : (free ? "Shop/ShowImage/5" : "Shop/ShowImage/0"));
  item.ShowImage = &image;
  const std::string title = kind == 3 ? "Remove Ads" : (free ? "Free Coins" : "Coins");
  // The name ends a clear gap before the button at the row's right (its left edge at 150). A long one ("Безкоштовні
  // монети") takes two lines above the amount rather than shrinking far below the other rows' names.
  auto& name =
      kit::TextChild(root, title, {.size = kit::type::Body, .on = TextOn(variantB), .align = engine::HAlign::Left},
                     {316, 100}, {0.5f, 0.5f}, {-42, 55});
  name.wrapBelow = kit::kTitleShare;
  name.lineSpacing = 0.9f;
  Node& amount = Centre(root, "Amount", {300, 80}, {-50, -40});
  amount.Add<kit::ReadingOrder>();
  kit::Picture(Centre(amount, "Coin", {60, 60}, {-120, 0}), "ui/coin");
  item.AmountText = &kit::Figure(Centre(amount, "Value", {220, 80}, {30, 0}), "",
                                 {.size = kit::type::Heading, .on = TextOn(variantB), .align = engine::HAlign::Left});
  if (!free) {
    PriceButton(root, item.iapButton, {290, 0}, false);
    return;
  }
  auto& row = static_cast<ShopFreeGold&>(item);
  row.GoldAmountText = item.AmountText;
  auto& claim = kit::Button(Centre(root, "Free", {280, 130}, {290, 0}), "Free", kit::Leaf, {.size = {280, 130}});
  row.FreeButton = &claim;
  Node& watchHolder = Centre(root, "Watch", {280, 130}, {290, 0});
  auto& watch = kit::Button(watchHolder, "Watch Ads", kit::Leaf,
                            {
                                .size = {280, 130},
                                .icon = "ui/play_ad",
                            });
  row.watchAdButton.WatchButton = &watch;
  row.watchAdButton.AdtimesTextNormal = LabelOf(watch);
  auto& none = kit::Button(watchHolder, "Watch Ads", kit::Slate, {.size = {280, 130}});
  none.SetInteractable(false);
  row.watchAdButton.NothingButton = &none;
  row.watchAdButton.AdtimesTextNothing = LabelOf(none);
  // Beside the clapper the words and the day's count ("Watch Ads (10/10)") take two lines.
  for (auto* label : {LabelOf(watch), LabelOf(none)})
    if (label) label->wrap = true;
  none.GetNode().SetActive(false);
}

void BuildPortfolioShopItem(Node& root, int kind, char look) {
  engine::BuildScope scope;
  const bool variantB = look != 'A';
  RowSurface(root, variantB);
  root.size.y = 370;
  root.Get<engine::LayoutElement>()->preferredHeight = 370;
  auto& item = root.Add<PortfolioShopItem>();
  Node& picture = Centre(root, "Picture", {220, 220}, {-330, 10});
  item.showImage = &picture.Add<engine::Image>();
  item.showImage->SetSprite("Shop/ShowImage/4");
  item.titleText = &kit::TextChild(root, "Starter Bundle", {.size = kit::type::Heading, .on = TextOn(variantB)},
                                   {520, 80}, {0.5f, 1}, {120, -44});
  Node& slots = Centre(root, "Contents", {560, 130}, {120, 10});
  auto& layout = slots.Add<engine::RowLayout>();
  layout.spacing = 12;
  layout.mainAlign = engine::Align::Center;
  slots.Add<kit::ReadingOrder>();  // the coins first, from the reading side
  for (int k = 0; k < 4; ++k) {
    Node& slot = slots.AddChild("Slot" + std::to_string(k));
    slot.size = {130, 130};
    auto& icon = Centre(slot, "Icon", {80, 80}, {0, 22}).Add<engine::Image>();
    icon.SetSprite(k == 0 ? "ui/coin" : "");
    item.itemImageList.emplace_back(&icon);
    item.itemTextList.emplace_back(
        &kit::TextChild(slot, "", {.size = kit::type::Small, .on = TextOn(variantB)}, {130, 46}, {0.5f, 0}, {0, 20}));
  }
  // The Sale tag stands across the row's top edge, wholly above the picture and the crossed-out advert badge at its
  // upper right (the rows' gap of 24 holds its upper part).
  Node& badge = kit::Place(root, "Off", {0, 1}, {150, 76}, {44, 14});
  kit::Slab(badge, kit::Coral, {.lip = 6});
  kit::Text(badge, "Sale", {.size = kit::type::Small, .on = kit::On::Colour});
  item.offImage = &badge;
  if (look == 'C') item.mOffFrambg = &badge;
  PriceButton(root, item.iapButton, {120, -116}, kind == 4);
}

void BuildGoldShopItem(Node& root, bool variantB) {
  engine::BuildScope scope;
  RowSurface(root, variantB);
  auto& item = root.Add<GoldShopItem>();
  Node& picture = Centre(root, "Picture", {170, 170}, {-330, 0});
  item.ShowImage = &picture.Add<engine::Image>();
  item.AmountText = &kit::Figure(Centre(root, "Amount", {260, 80}, {-100, 40}), "",
                                 {.size = kit::type::Heading, .on = TextOn(variantB), .align = engine::HAlign::Left});
  item.RemainingText = &kit::Figure(Centre(root, "Remaining", {300, 60}, {-80, -45}), "",
                                    {.size = kit::type::Small, .on = TextOn(variantB), .align = engine::HAlign::Left});
  auto& buy =
      kit::Button(Centre(root, "Buy", {280, 130}, {290, 0}), "0", kit::Sun, {.size = {280, 130}, .icon = "ui/coin"});
  item.BuyButton = &buy;
  item.CostText = LabelOf(buy);
}

void BuildShopPanel(Node& root, bool variantB) {
  engine::BuildScope scope;
  auto& panel = root.Add<ShopPanel>();
  auto card = kit::Dialog(root, panel,
                          {.title = "Shop", .width = 980, .ribbon = variantB ? kit::Sky : kit::Coral, .close = true});
  panel.CloseButton = &card.close->GetNode();
  card.close->OnClick.Add(&panel, &ShopPanel::OnCloseClick);

  Node& counters = card.Row(100, "Counters");
  panel.GoldColumn = &Column(counters, "GoldColumn", "ui/coin", {-170, 0});
  panel.KnapsackColumn = &Column(counters, "KnapsackColumn", "ui/gift_box", {170, 0});

  // The tab header: a switch whose knob points at the tab shown, the coins before it, the store (on) after it.
  Node& tabs = card.Row(110, "Tabs");
  auto& toggle = TabSwitch(tabs);
  TabCaptions(tabs, toggle, {.size = kit::type::Body});
  panel.TitleToggle = &toggle;

  Node& body = card.Row(1120, "Body");
  // The store tab: a scrolling column of offers, or the notice when the store is out of reach.
  Node& storeTab = kit::Fill(body, "Store");
  panel.ShopObject = &storeTab;
  Node& viewport = kit::Fill(storeTab, "Viewport");
  viewport.Add<engine::RectMask>();
  auto& scroll = viewport.Add<engine::ScrollView>();
  Node& content = kit::Place(viewport, "Content", {0.5f, 1}, {920, 1120});
  content.pivot = {0.5f, 1};
  auto& column = content.Add<engine::ColumnLayout>();
  column.spacing = 24;
  column.padding.top = 12;
  column.crossAlign = engine::Align::Center;
  content.Add<engine::ContentSizeFitter>();
  scroll.content = &content;
  panel.shopComponent.ShopItemParent = &content;
  panel.shopComponent.ScrollView = &viewport;
  Node& noWifi = kit::Fill(storeTab, "NoWifi");
  kit::TextChild(noWifi, "The store cannot be reached. Check your connection.", {.size = kit::type::Body, .wrap = true},
                 {760, 200}, {0.5f, 0.5f}, {0, 120});
  auto& retry = kit::Button(Centre(noWifi, "Retry", {420, 150}, {0, -110}), "Retry", kit::Teal, {.size = {420, 150}});
  panel.shopComponent.RetryButton = &retry;
  panel.shopComponent.NoWifi = &noWifi;
  noWifi.SetActive(false);

  // The coins tab.
  Node& goldTab = kit::Fill(body, "Gold");
  Node& goldList = kit::Place(goldTab, "List", {0.5f, 1}, {920, 1120});
  goldList.pivot = {0.5f, 1};
  auto& goldColumn = goldList.Add<engine::ColumnLayout>();
  goldColumn.spacing = 24;
  goldColumn.padding.top = 12;
  goldColumn.crossAlign = engine::Align::Center;
  panel.goldShopComponent.ShopItemParent = &goldList;
  panel.GoldObject = &goldTab;
  goldTab.SetActive(false);
}

namespace {
// A scrolling column of offer rows filling `parent`; the content is the list's parent of rows.
Node& OfferList(Node& parent, std::string name, Node*& content) {
  Node& viewport = kit::Fill(parent, std::move(name));
  viewport.Add<engine::RectMask>();
  auto& scroll = viewport.Add<engine::ScrollView>();
  Node& list = kit::Place(viewport, "Content", {0.5f, 1}, {920, 200});
  list.pivot = {0.5f, 1};
  auto& column = list.Add<engine::ColumnLayout>();
  column.spacing = 24;
  column.padding.top = 12;
  column.crossAlign = engine::Align::Center;
  list.Add<engine::ContentSizeFitter>();
  scroll.content = &list;
  content = &list;
  return viewport;
}
}  // namespace

void BuildShopViewContent(Node& root, ShopView& view, bool variantB) {
  engine::BuildScope scope;
  // Under the home screen's top bar and the view's title: the shop's own area, whose top edge the layout's offsets
  // (ShopView::UseLayout) count from.
  constexpr float kBelowTitle = shell::views::kTopBarHeight + 40 + 130 + 10;
  Node& body = kit::Fill(root, "Body");
  body.size = {0, -kBelowTitle};
  body.position = {0, -kBelowTitle / 2};
  // The decoration fills the band from the area's top edge down to the switch (centred 180, or 290 in the new look,
  // below that edge), so that the picture stands above the switch, not behind it.
  Node& top = kit::Place(body, "ShopTop", {0.5f, 1}, {1080, variantB ? 240.f : 120.f});
  kit::Picture(Centre(top, "Art", {variantB ? 220.f : 120.f, variantB ? 200.f : 100.f}),
               variantB ? "Shop/ShowImage/2B" : "Shop/ShowImage/2");
  view.ShopTopObject = &top;
  // The switch stands at its anchor in the new look and is moved down by the layout in the old one; the tab names
  // move with it.
  Node& tabs = kit::Place(body, "Tabs", {0.5f, 1}, {1000, 0}, {0, variantB ? -290.f : 0.f});
  auto& toggle = TabSwitch(tabs);
  TabCaptions(toggle.GetNode(), toggle, {.size = kit::type::Body, .on = kit::On::Colour});
  view.TitleToggle = &toggle;
  // Both lists stretch from below the tabs to above the bottom bar; the layout sets their top edge.
  auto stretch = [](Node& node) {
    constexpr float kTop = 240, kBottom = 220;
    node.anchorMin = {0, 0};
    node.anchorMax = {1, 1};
    node.size = {0, -(kTop + kBottom)};
    node.position = {0, (kBottom - kTop) / 2};
  };
  Node* storeContent = nullptr;
  Node& store = OfferList(body, "Store", storeContent);
  stretch(store);
  view.ShopObject = &store;
  view.ShopScrollTransform = &store;
  view.shopComponent.ShopItemParent = storeContent;
  view.shopComponent.ScrollView = &store;
  Node& noWifi = kit::Fill(root, "NoWifi");
  kit::Card(Centre(noWifi, "Card", {860, 520}));
  kit::TextChild(noWifi, "The store cannot be reached. Check your connection.", {.size = kit::type::Body, .wrap = true},
                 {760, 200}, {0.5f, 0.5f}, {0, 100});
  auto& retry = kit::Button(Centre(noWifi, "Retry", {420, 150}, {0, -120}), "Retry", kit::Teal, {.size = {420, 150}});
  view.shopComponent.RetryButton = &retry;
  view.shopComponent.NoWifi = &noWifi;
  noWifi.SetActive(false);
  Node* goldContent = nullptr;
  Node& gold = OfferList(body, "Gold", goldContent);
  stretch(gold);
  view.GoldObject = &gold;
  view.GoldShopScrollTransform = &gold;
  view.goldShopComponent.ShopItemParent = goldContent;
  gold.SetActive(false);
}

namespace {
class ClearOfThePlayButton final : public engine::Component {
 public:
  engine::Ref<Node> card;

 protected:
  // In the layout step of every frame, once the card has its height: from the dialog's first frame on (lifted only
  // by the updates after it, the card showed once where it rests unlifted, and jumped).
  void Awake() override {
    engine::Application::Current().AddStep(engine::Phase::Layout, this, [this] {
      if (IsActiveAndEnabled()) Lift();
    });
  }

 private:
  void Lift() {
    Node& root = GetNode();
    const Node* c = card.Alive();
    const auto* canvas = root.GetInParent<engine::Canvas>();
    if (!c || !canvas) return;
    constexpr float kGap = 24, kRibbonAbove = 64;  // clear of the button; the ribbon over the card's top edge
    const float height = canvas->Size().y, half = c->size.y * root.scale.y / 2;
    const float bottom = height / 2 - half;  // the card's bottom edge above the screen's, the card centred
    const float top = height / 2 + half + kRibbonAbove * root.scale.y;
    const float need = shell::views::kPlayBottom + shell::views::kPlayHeight + kGap - bottom;
    const float room = height - shell::views::kTopBarHeight - top;
    root.position.y = std::clamp(need, 0.f, std::max(0.f, room));
  }
};
}  // namespace

void KeepClearOfThePlayButton(Node& root, Node& card) { root.Add<ClearOfThePlayButton>().card = &card; }

void BuildIAPDialog(Node& root, bool starterBundle, bool newLook) {
  engine::BuildScope scope;
  const bool variantB = newLook;
  IAPDialog& dialog = starterBundle && newLook ? root.Add<IAPDialogB>() : root.Add<IAPDialog>();
  dialog.iapButton.ProductId = std::string(starterBundle ? "novice_bundle" : "remove_ads");
  auto card = kit::Dialog(root, dialog,
                          {.title = starterBundle ? "Starter Bundle" : "Remove Ads",
                           .ribbon = variantB ? kit::Sky : kit::Coral,
                           .close = true});
  card.close->OnClick.Add(&dialog, &IAPDialog::OnCloseClick);
  dialog.canvasGroup = card.group;
  dialog.Container = card.card;
  KeepClearOfThePlayButton(root, *card.card);
  Node& picture = card.Row(360, "Picture");
  kit::Glow(Centre(picture, "Glow", {400, 400}), 400, true);
  kit::Picture(Centre(picture, "Offer", {320, 320}), starterBundle ? "Shop/ShowImage/4" : "Shop/ShowImage/3");
  if (starterBundle && variantB) {
    Node& contents = card.Row(130, "Contents");
    contents.Add<kit::ReadingOrder>();  // the coins first, each item's picture before its count
    for (int i = 0; i < 4; ++i) {
      Node& cell = Centre(contents, "Item" + std::to_string(i), {190, 120}, {(i - 1.5f) * 200.f, 0});
      cell.Add<kit::ReadingOrder>();
      kit::Inset(cell);
      Node& icon = Centre(cell, "Icon", {60, 60}, {-58, 0});
      if (i == 0) {
        kit::Picture(icon, "ui/coin");
      } else {
        // The booster's picture comes with the bundle's items, when the dialog starts.
        dialog.toolsicon.emplace_back(&kit::Figure(icon, "", {.size = 54, .on = kit::On::Dark}));
      }
      // The counts keep clear of the chip's rim, and the four of them share the size the longest fits at.
      auto& count = kit::Figure(Centre(cell, "Count", {108, 70}, {34, 0}), "", {.size = kit::type::Body});
      kit::ShareSize(cell, count, "bundle count");
      if (i == 0) {
        dialog.GoldCount = &count;
      } else {
        dialog.toolscount.emplace_back(&count);
      }
    }
    Node& favour = card.Row(70, "Favourable");
    kit::Text(favour, "Best value", {.size = kit::type::Body, .color = kit::Coral.lip});
    dialog.Goldfavorable = &favour;
  } else {
    card.Text(starterBundle ? "Coins and tools to get you going. Once only."
                            : "No more banners or ads between levels. Rewarded ads stay optional.",
              {.size = kit::type::Body}, 160);
  }
  Node& loading = card.Row(10, "Loading");
  dialog.LoadingImage = &loading;
  Node& buttons = card.Row(170, "Buttons");
  Node& holder = Centre(buttons, "Buy", {520, 150});
  auto& buy = kit::Button(holder, "Loading", kit::Leaf, {.size = {520, 150}});
  dialog.iapButton.BuyButton = &buy;
  dialog.iapButton.CostText = LabelOf(buy);
}

}  // namespace shop::views
