// The lucky wheel, the free coins and the theme purchase: their looks. The wheel's eight slots stand where a turn
// of 45 degrees times the slot brings them under the pointer at the top.
#include <cmath>
#include <memory>
#include <string>

#include "dialogs/amount_column.h"
#include "dialogs/item_cells.h"
#include "dialogs/small_dialogs.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/particles.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_graphic.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "shell/event_channels.h"
#include "shop/lucky_wheel.h"
#include "shop/shop_dialogs.h"
#include "shop/shop_items.h"
#include "shop/tool_offer.h"
#include "shop/views/views.h"

namespace shop::views {

using engine::Node;
using engine::Vec2;

namespace {
constexpr std::string_view kRefreshTileList = "Channel/RefreshTileListChannelSO";

Node& Centre(Node& parent, std::string name, Vec2 size, Vec2 offset = {}) {
  return kit::Place(parent, std::move(name), {0.5f, 0.5f}, size, offset);
}

// Words on a turning wheel that stand upright on the screen however the wheel and their slot have turned: a figure
// tilted along its spoke reads wrong ("1" lying on a side slot reads like "7"). It turns in its place, its centre
// staying in its band of the slot.
class ReadsUpright final : public engine::Component {
 protected:
  void Update() override {
    Node& node = GetNode();
    float turned = 0;
    for (const Node* up = node.Parent(); up; up = up->Parent()) turned += up->rotation;
    node.rotation = -std::remainder(turned, 360.f);
  }
};

// A dialog's wide buttons span its card less a margin, and are tall enough for two lines: the watch button's words
// and count ("Смотреть рекламу (6/6)"), which one line would hold at 0.75 of their size, then read near the size of
// the buy button's words.
constexpr Vec2 kWideButton{680, 170};

// The watch button with its count, and the greyed twin shown when none is left today.
void WatchButtons(Node& parent, WatchAdButton& watch, Vec2 offset) {
  Node& holder = Centre(parent, "Watch", kWideButton, offset);
  auto& button = kit::Button(holder, "Watch Ads", kit::Leaf, {.size = kWideButton, .icon = "ui/play_ad"});
  watch.WatchButton = &button;
  if (Node* words = button.GetNode().FindDeep("label")) watch.AdtimesTextNormal = words->Get<engine::Label>();
  auto& none = kit::Button(holder, "Watch Ads", kit::Slate, {.size = kWideButton});
  none.SetInteractable(false);
  watch.NothingButton = &none;
  if (Node* words = none.GetNode().FindDeep("label")) watch.AdtimesTextNothing = words->Get<engine::Label>();
  none.GetNode().SetActive(false);
}

// The wheel's spin: a few quick turns of the face's glow and the event that shows the reward.
engine::ClipPtr SpinClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Spin";
  clip->tracks.push_back({"", "scale", {{0, Vec2{1, 1}}, {0.2f, Vec2{1.03f, 1.03f}}, {1.1f, Vec2{1, 1}}}});
  clip->events.push_back({1.2f, "SpinComplete"});
  clip->length = 1.3f;
  return clip;
}

}  // namespace

void BuildHappyDraw(Node& root, bool variantB) {
  engine::BuildScope scope;
  HappyDrawPanel& panel = variantB ? root.Add<HappyDrawPanelB>() : root.Add<HappyDrawPanel>();
  auto card = kit::Dialog(root, panel, {.title = "Lucky Spin", .width = 960, .ribbon = kit::Sun, .close = true});
  panel.closeButton = &card.close->GetNode();
  card.close->OnClick.Add(&panel, &HappyDrawPanel::OnCloseClick);
  Node& stage = card.Row(900, "Stage");
  kit::Picture(Centre(stage, "Stand", {560, 300}, {0, -300}), "ui/wheel_stand");
  Node& wheel = Centre(stage, "Turntable", {780, 780}, {0, 40});
  kit::Picture(kit::Fill(wheel, "Face"), "shop/wheel_face_8");
  constexpr int kSlots = 8;
  for (int i = 0; i < kSlots; ++i) {
    // Slot i at the top when the wheel stands at 45 x i degrees (counter-clockwise).
    const float angle = (90.f - 45.f * float(i)) * 3.14159265f / 180.f;
    Node& slot = Centre(wheel, "Slot" + std::to_string(i), {150, 170}, {std::cos(angle) * 255, std::sin(angle) * 255});
    slot.rotation = -45.f * float(i);
    HappyDrawPanel::Cell cell;
    // The picture at the rim's end of the slot, its amount below it towards the hub, each on its own band with a
    // gap between them for the picture's shadow: the amount never lies over the picture's disc, whichever way the
    // upright amount's box lies across the slot (its half width is less than its gap to the picture's edge).
    cell.icon = &kit::Place(slot, "Icon", {0.5f, 1}, {100, 100}, {0, -2}).Add<engine::Image>();
    cell.count =
        &kit::TextChild(slot, "", {.size = kit::type::Small, .on = kit::On::Colour}, {96, 48}, {0.5f, 0}, {0, 0});
    cell.count->GetNode().pivot = {0.5f, 0.5f};  // it turns about its centre, in its band
    cell.count->GetNode().position = {0, 8};
    cell.count->GetNode().Add<ReadsUpright>();
    kit::InkEdge(*cell.count, 4);  // white on the pale cream slot reads only by its edge
    cell.selectAnchor = &Centre(slot, "Anchor", {10, 10});
    if (variantB) {
      auto& spin = slot.Add<dialogs::SpinItem>();
      spin.IconImage = cell.icon;
      spin.CountText = cell.count;
      spin.SelectionMark = cell.selectAnchor;
      cell.spin = &spin;
    }
    panel.itemList.push_back(cell);
  }
  kit::Picture(Centre(stage, "Hub", {170, 170}, {0, 40}), "ui/wheel_hub");
  kit::Picture(Centre(stage, "Pointer", {110, 140}, {0, 425}), "ui/wheel_pointer");
  panel.happyDraw.turntableTransform = &wheel;
  panel.happyDraw.total = kSlots;
  panel.happyDraw.preTurns = 3;
  panel.happyDraw.totalTime = 4;
  panel.happyDraw.unscaleTime = true;
  panel.mhappyDraw.turntableTransform = &wheel;
  panel.mhappyDraw.total = kSlots;
  if (variantB) {
    Node& mark = Centre(wheel, "Select", {170, 190});
    kit::Picture(mark, "ui/light_ring");
    mark.Add<engine::CanvasGroup>();
    panel.mSelect = &mark;
    auto& animator = wheel.Add<engine::Animator>();
    animator.unscaledTime = true;
    animator.AddState("Idle");
    animator.AddState("Spin", SpinClip());
    animator.AddState("Shown");
    animator.AddTransition({.to = "Spin", .conditions = {{"State", engine::AnimatorCondition::Op::Equals, 1}}});
    animator.AddTransition({.to = "Shown", .conditions = {{"State", engine::AnimatorCondition::Op::Equals, 2}}});
    animator.AddTransition({.to = "Idle", .conditions = {{"State", engine::AnimatorCondition::Op::Equals, 0}}});
    auto& events = wheel.Add<HappyDrawAnimationEvent>();
    events.mHappyDrawPanelB = &panel;
    animator.On("SpinComplete", &wheel, [&events] { events.SpinComplete(); });
    panel.mSpinAnimator = &animator;
  }
  // The won reward over the wheel, on a dimmed disc with a turning ring.
  Node& mask = Centre(stage, "Mask", {700, 700}, {0, 40});
  auto& dim = mask.Add<engine::ShapeGraphic>();
  dim.style.face = engine::Color::Hex(0x101828, 0.7f);
  dim.style.shadowColor.a = 0;
  dim.style.radius = 350;
  dim.raycastTarget = false;
  mask.SetActive(false);
  panel.mask = &mask;
  Node& ring = Centre(stage, "LightRing", {560, 560}, {0, 40});
  kit::Picture(ring, "ui/light_ring");
  ring.SetActive(false);
  panel.lightRing = &ring;
  panel.itemParent = &Centre(stage, "Reward", {300, 300}, {0, 60});
  auto& amount = kit::TextChild(stage, "", {.size = kit::type::Heading, .on = kit::On::Colour}, {400, 90}, {0.5f, 0.5f},
                                {0, -130});
  amount.color.a = 0;
  panel.AmountText = &amount;

  Node& buttons = card.Row(170, "Buttons");
  auto& spin = kit::Button(Centre(buttons, "Spin", {520, 150}), "Spin", kit::Leaf, {.size = {520, 150}});
  spin.OnClick.Add(&panel, &HappyDrawPanel::OnSpinClick);
  panel.spinButton = spin.GetNode().Parent();
  Node& adMark = Centre(spin.GetNode(), "AdMark", {90, 90}, {230, 50});
  kit::Picture(adMark, "ui/play_ad");
  panel.adImage = &adMark;
  auto& claim = kit::Button(Centre(buttons, "Claim", {520, 150}), "Claim", kit::Leaf, {.size = {520, 150}});
  claim.OnClick.Add(&panel, &HappyDrawPanel::OnClaimClick);
  panel.claimButton = claim.GetNode().Parent();
  panel.claimButton->SetActive(false);
}

void BuildToolOffer(Node& root, bool variantB) {
  engine::BuildScope scope;
  auto& panel = root.Add<dialogs::AdRewardDialog>();
  auto& offer = root.Add<AdRewardOffer>();
  offer.contentImageSprites = {"Function/Change", "Function/Magic",  "Function/Shuffle",
                               "Function/Find",   "Function/Rocket", "Function/Next"};
  auto card =
      kit::Dialog(root, panel, {.title = "More Tools", .ribbon = variantB ? kit::Teal : kit::Coral, .close = true});
  card.close->OnClick.Add(&offer, &AdRewardOffer::OnCloseClick);
  Node& counter = card.Row(100, "Coins");
  Node& column = Centre(counter, "GoldColumn", {300, 96});
  column.Add<engine::CanvasGroup>();
  auto& gold = column.Add<dialogs::AmountColumn>();
  auto pill = kit::CounterPill(column, "ui/coin", true, {300, 96});
  gold.countText = pill.value;
  gold.addButton = pill.plus;
  if (Node* icon = pill.root->Find("icon")) gold.icon = icon->Get<engine::Image>();
  offer.GoldColumn = &gold;
  Node& picture = card.Row(280, "Picture");
  picture.Add<kit::ReadingOrder>();  // the count follows the tool as the player reads
  Node& glow = Centre(picture, "LightRing", {320, 320});
  kit::Glow(glow, 320, true);
  offer.LightRing = &glow;
  // Sparkles drift out of the glow while the offer is the top panel.
  engine::EmitterSettings sparkles;
  sparkles.sprite = "board/sparkle";
  sparkles.loop = true;
  sparkles.rate = 7;
  sparkles.unscaledTime = true;
  sparkles.speedMin = 40, sparkles.speedMax = 90;
  sparkles.lifetimeMin = 0.9f, sparkles.lifetimeMax = 1.5f;
  sparkles.size = {44, 44};
  sparkles.startScale = 0.3f, sparkles.endScale = 1;
  sparkles.maxParticles = 16;
  Node& sparkleNode = kit::Fill(glow, "sparkles");
  offer.LightRingParticle = &sparkleNode.Add<engine::ParticleEmitter>(sparkles);
  sparkleNode.Add<engine::ParticleGraphic>();
  offer.contentImage = &Centre(picture, "Tool", {200, 200}).Add<engine::Image>();
  offer.AmountText = &kit::Figure(Centre(picture, "Amount", {160, 80}, {150, -90}), "", {.size = kit::type::Heading});
  offer.ContentText = &card.Text("", {.size = kit::type::Body});  // room for two lines where one would be small
  Node& buttons = card.Row(370, "Buttons");
  WatchButtons(buttons, offer.watchAdButton, {0, 92});
  auto& buy = kit::Button(Centre(buttons, "Buy", kWideButton, {0, -92}), "buy", kit::Sun,
                          {.size = kWideButton, .icon = "ui/coin"});
  offer.BuyButton = &buy;
  if (Node* words = buy.GetNode().FindDeep("label")) offer.BuyCostText = words->Get<engine::Label>();
}

void BuildFreeGold(Node& root, bool variantB) {
  engine::BuildScope scope;
  auto& panel = root.Add<FreeGoldDialog>();
  panel.variantB = variantB;
  auto card = kit::Dialog(root, panel, {.title = "Free Coins", .ribbon = kit::Sun, .close = true});
  KeepClearOfThePlayButton(root, *card.card);
  panel.CloseButton = &card.close->GetNode();
  card.close->OnClick.Add(&panel, &FreeGoldDialog::OnCloseClick);
  Node& coins = card.Row(320, "Coins");
  Node& glow = Centre(coins, "LightRing", {420, 420});
  kit::Glow(glow, 420, true);
  panel.LightingRing = &glow;
  if (variantB) {
    panel.coinParent = &Centre(coins, "Coin", {260, 260});
  } else {
    kit::Picture(Centre(coins, "Pile", {300, 260}), "ui/coin_pile");
    panel.coinParent = &Centre(coins, "Coin", {200, 200});
  }
  panel.AmountText = &card.Text("", {.size = kit::type::Heading}, 90);
  panel.DescText = &card.Text("", {.size = kit::type::Body}, 110);
  panel.watchAdButton = std::make_shared<WatchAdButton>();
  Node& buttons = card.Row(kWideButton.y + 20, "Buttons");
  WatchButtons(buttons, *panel.watchAdButton, {});
}

void BuildBuyThings(Node& root) {
  engine::BuildScope scope;
  auto& panel = root.Add<BuyThingsDialog>();
  // A bought picture set is announced on the list's channel, so that the open list moves its entry to its place.
  if (auto& assets = engine::Assets::Instance(); assets.Has(kRefreshTileList))
    panel.RefreshListChannel = assets.Load<shell::IntEventChannelSO>(kRefreshTileList);
  auto card = kit::Dialog(root, panel, {.title = "New Themes", .close = true});
  // The dialog writes its title itself, in capitals: the kit's binding would put the plain translation back.
  Untranslated(*card.title);
  panel.TitleText = card.title;
  card.close->OnClick.Add(&panel, &BuyThingsDialog::OnCloseClick);
  Node& picture = card.Row(460, "Picture");
  kit::Inset(Centre(picture, "Frame", {440, 440}));
  panel.purchaseTheme = &Centre(picture, "Theme", {300, 420}).Add<engine::Image>();
  Node& tile = Centre(picture, "Tile", {400, 400});
  panel.purchaseTile = &tile.Add<engine::Image>();
  // A picture set shows four of its own pictures, two by two, as its board draws them.
  for (int k = 0; k < 4; ++k) {
    Node& cell =
        Centre(tile, "Picture" + std::to_string(k), {120, 120}, {(k % 2 == 0 ? -80.f : 80.f), (k < 2 ? 80.f : -80.f)});
    auto& image = cell.Add<engine::Image>();
    image.preserveAspect = true;
    image.SetEnabled(false);
    kit::Figure(cell, "", {.size = 96});
    panel.tilePictures.emplace_back(&cell);
  }
  panel.DescText = &card.Text("", {.size = kit::type::Body}, 90);
  Node& price = card.Row(90, "Price");
  kit::Picture(Centre(price, "Coin", {72, 72}, {-90, 0}), "ui/coin");
  panel.text = &kit::Figure(Centre(price, "Cost", {200, 80}, {40, 0}), "", {.size = kit::type::Heading});
  Node& buttons = card.Row(170, "Buttons");
  auto& buy =
      kit::Button(Centre(buttons, "Buy", {520, 150}), "Buy", kit::Leaf, {.size = {520, 150}, .icon = "ui/coin"});
  buy.OnClick.Add(&panel, &BuyThingsDialog::OnPurchaseClick);
  panel.PurchaseBtn = buy.GetNode().Parent();
  auto& ad = kit::Button(Centre(buttons, "Ad", {520, 150}), "Watch Ads", kit::Leaf,
                         {.size = {520, 150}, .icon = "ui/play_ad"});
  ad.OnClick.Add(&panel, &BuyThingsDialog::OnAdClick);
  panel.AdBtn = ad.GetNode().Parent();
  panel.AdBtn->SetActive(false);
}

}  // namespace shop::views
