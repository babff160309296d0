// The reward dialogs' looks: cream cards under a ribbon with a row of items, one green action and a quiet second
// one; the chests open with a shake and a swap of pictures whose event releases the items to their slots.
#include <memory>
#include <string>

#include "dialogs/amount_column.h"
#include "engine/anim/clip.h"
#include "engine/anim/skeleton_view.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "shell/event_channels.h"
#include "shop/event_chest.h"
#include "shop/shop_dialogs.h"
#include "shop/views/views.h"

namespace shop::views {

using engine::Node;
using engine::Vec2;

namespace {

Node& Centre(Node& parent, std::string name, Vec2 size, Vec2 offset = {}) {
  return kit::Place(parent, std::move(name), {0.5f, 0.5f}, size, offset);
}

// A row that lays out the item views side by side, centred.
Node& ItemRow(Node& parent, Vec2 size, Vec2 offset = {}) {
  Node& row = Centre(parent, "Items", size, offset);
  auto& layout = row.Add<engine::RowLayout>();
  layout.spacing = 48;
  layout.mainAlign = engine::Align::Center;
  return row;
}

Node& GlowBehind(Node& parent, float size, Vec2 offset = {}) {
  Node& holder = Centre(parent, "LightRing", {size, size}, offset);
  kit::Glow(holder, size, true);
  return holder;
}

// Two stacked pictures, closed then open, and the animation that shakes the closed one and swaps them; its event
// "open" comes as the lid flies up.
engine::SkeletonView& Chest(Node& parent, std::string_view closed, std::string_view open,
                            std::initializer_list<std::string_view> names, Vec2 size, Vec2 offset) {
  Node& chest = Centre(parent, "Chest", size, offset);
  kit::Picture(kit::Fill(chest, "Closed"), closed);
  Node& opened = kit::Fill(chest, "Open");
  kit::Picture(opened, open);
  opened.SetActive(false);
  auto& view = chest.Add<engine::SkeletonView>();
  for (std::string_view name : names) {
    auto clip = std::make_shared<engine::Clip>();
    clip->name = std::string(name);
    clip->tracks.push_back(
        {"Closed", "rotation", {{0, 0.f}, {0.12f, -6.f}, {0.24f, 6.f}, {0.36f, -8.f}, {0.48f, 8.f}, {0.6f, 0.f}}});
    clip->tracks.push_back({"",
                            "scale",
                            {{0, Vec2{0.8f, 0.8f}, engine::Interp::Smooth},
                             {0.3f, Vec2{1.f, 1.f}},
                             {0.6f, Vec2{0.92f, 1.08f}, engine::Interp::Smooth},
                             {0.8f, Vec2{1.f, 1.f}}}});
    clip->tracks.push_back({"Closed", "active", {{0, true}, {0.62f, false}}});
    clip->tracks.push_back({"Open", "active", {{0, false}, {0.62f, true}}});
    clip->events.push_back({0.62f, "open"});
    clip->length = 0.9f;
    view.AddAnimation(clip);
  }
  return view;
}

// "Claim ×2" with the advertisement mark: the green action.
engine::Button& AdClaim(Node& parent, Vec2 offset = {}) {
  Node& holder = Centre(parent, "AdClaim", {600, 150}, offset);
  auto& button = kit::Button(holder, "Claim ×2", kit::Leaf, {.size = {600, 150}, .icon = "ui/play_ad"});
  return button;
}

shell::IntEventChannelSO* MilestoneChannel() {
  auto& assets = engine::Assets::Instance();
  constexpr std::string_view address = "Channel/MileStoneItemChannelSO";
  return assets.Has(address) ? assets.Load<shell::IntEventChannelSO>(address) : nullptr;
}

}  // namespace

void BuildRewardPanel(Node& root, bool variantB) {
  engine::BuildScope scope;
  auto& panel = root.Add<RewardPanel>();
  panel.ImageMaxScale = 1.4f;
  panel.TextMaxScale = 1.2f;
  auto card = kit::Dialog(root, panel, {.title = variantB ? "Daily Reward" : "Rewards", .ribbon = kit::Sun});
  Node& items = card.Row(300, "Rewards");
  panel.LightingRing = &GlowBehind(items, 420);
  panel.itemParent = &ItemRow(items, {760, 260});
  // Room for two lines: "Возвращайтесь завтра за новыми подарками" on one would shrink to three quarters.
  card.Text("Come back tomorrow for more", {.size = kit::type::Body}, 110);
  Node& buttons = card.Row(280, "Buttons");
  auto& ad = AdClaim(buttons, {0, 62});
  ad.OnClick.Add(&panel, &RewardPanel::OnAdGetClick);
  panel.AdButtonObject = ad.GetNode().Parent();
  auto& claim = kit::TextButton(Centre(buttons, "Claim", {360, kit::MinTouch}, {0, -80}), "Claim");
  claim.OnClick.Add(&panel, &RewardPanel::OnGetClick);
}

void BuildNoAdRewardPanel(Node& root) {
  engine::BuildScope scope;
  auto& panel = root.Add<NoAdRewardPanel>();
  panel.ImageMaxScale = 1.4f;
  panel.TextMaxScale = 1.2f;
  panel._mileStoneItemChannelSo = MilestoneChannel();
  auto card = kit::Dialog(root, panel, {.title = "Milestone Reward", .ribbon = kit::Sun});
  Node& items = card.Row(300, "Rewards");
  panel.LightingRing = &GlowBehind(items, 420);
  panel.itemParent = &ItemRow(items, {760, 260});
  Node& buttons = card.Row(170, "Buttons");
  auto& claim = kit::Button(Centre(buttons, "Claim", {520, 150}), "Claim", kit::Leaf, {.size = {520, 150}});
  claim.OnClick.Add(&panel, &NoAdRewardPanel::OnGetClick);
  panel.ClaimButton = claim.GetNode().Parent();
  panel.ClaimButton->SetActive(false);
}

void BuildChestPanel(Node& root, bool variantB) {
  engine::BuildScope scope;
  ChestPanel& panel = variantB ? root.Add<ChestPanelB>() : root.Add<ChestPanel>();
  auto card = kit::Dialog(root, panel, {.title = "Treasure Chest", .ribbon = kit::Sun});
  Node& stage = card.Row(620, "Stage");
  GlowBehind(stage, 520, {0, 120});
  panel.skeletonView =
      &Chest(stage, variantB ? "ui/chest_silver_closed" : "ui/chest_gold_closed",
             variantB ? "ui/chest_silver_open" : "ui/chest_gold_open", {"baoxiang", "open"}, {360, 300}, {0, 130});
  panel.itemParent = &Centre(stage, "Items", {760, 200}, {0, 120});
  // Rewards land at one and a half times their size: at this scale the B look's three (sized to their art) and the
  // A look's four stand side by side within the card.
  panel.itemParent->scale = {0.85f, 0.85f};
  Node& slots = Centre(stage, "Slots", {780, 220}, {0, -180});
  slots.Add<kit::ReadingOrder>();  // the first reward where the player starts reading
  // The panel sends a lone reward to its middle slot, the third here and the first in the B look, and two rewards
  // to the first two: left, right and middle, or middle, left and right.
  const float xs[2][3] = {{-250, 250, 0}, {0, -270, 270}};
  for (int i = 0; i < 3; ++i)
    panel.bottomTransforms.emplace_back(
        &Centre(slots, "Slot" + std::to_string(i), {10, 10}, {xs[variantB ? 1 : 0][i], 0}));
  for (int i = 0; i < 4; ++i)
    panel.bottomTransformsFour.emplace_back(
        &Centre(slots, "Four" + std::to_string(i), {10, 10}, {(i - 1.5f) * 205.f, 0}));
  Node& buttons = card.Row(280, "Buttons");
  auto& ad = AdClaim(buttons, {0, 62});
  ad.OnClick.Add(&panel, &ChestPanel::OnAdGetClick);
  panel.AdReceiveObject = ad.GetNode().Parent();
  auto& claim = kit::TextButton(Centre(buttons, "Claim", {360, kit::MinTouch}, {0, -80}), "Claim");
  claim.OnClick.Add(&panel, &ChestPanel::OnGetClick);
  panel.ReceiveObject = claim.GetNode().Parent();
}

void BuildNoAdChestPanel(Node& root, bool cup) {
  engine::BuildScope scope;
  NoAdChestPanel& panel = cup ? root.Add<NoAdChestCupPanel>() : root.Add<NoAdChestPanel>();
  panel._mileStoneItemChannelSo = MilestoneChannel();
  panel.ImageMaxScale = 1.3f;
  if (cup) {
    Node& dim = kit::Fill(root, "Mask");
    auto& image = dim.Add<engine::Image>();
    image.color = engine::Color::Hex(0x101828, 0);
    image.raycastTarget = false;
    panel.mMastImage = &image;
  }
  auto card = kit::Dialog(root, panel, {.title = cup ? "Final Prize" : "Milestone Chest", .ribbon = kit::Sun});
  // A milestone box holds up to six rewards in two rows under the chest, each row a picture over its amount: its
  // stage is taller than the final prize's, whose four stand in one row.
  const float stageHeight = cup ? 640.f : 880.f;
  const float chestY = cup ? 140.f : 285.f;
  Node& stage = card.Row(stageHeight, "Stage");
  Node& glow = GlowBehind(stage, 560, {0, chestY - 10});
  glow.SetActive(false);
  panel.light = &glow;
  if (cup) {
    panel.skeletonView = &Chest(stage, "ui/trophy", "ui/trophy", {"SHOW"}, {300, 300}, {0, chestY});
  } else {
    panel.skeletonView =
        &Chest(stage, "ui/chest_wood_closed", "ui/chest_wood_open", {"animation"}, {340, 290}, {0, chestY});
  }
  Node& slots = Centre(stage, "Slots", {800, 260}, {0, cup ? -190.f : -170.f});
  slots.Add<kit::ReadingOrder>();  // the first reward where the player starts reading
  for (int n = 2; n <= 6; ++n) {
    std::vector<engine::Ref<Node>> layout;
    // Up to four in one row (the final prize's four fit at 190 apart); five and six on two rows of three, 280
    // apart so that a picture of the lower row keeps clear of the amount above it; a box's rows 265 apart.
    const int perRow = n <= 4 ? n : (n + 1) / 2;
    for (int i = 0; i < n; ++i) {
      const int row = i / perRow, col = i % perRow;
      const int inRow = row == 0 ? std::min(n, perRow) : n - perRow;
      const Vec2 at{(col - (inRow - 1) / 2.f) * (n == 4 ? 190.f : 265.f),
                    n <= 4 ? (cup ? 0.f : 60.f) : (row == 0 ? 195.f : -85.f)};
      layout.emplace_back(&Centre(slots, "Slot" + std::to_string(n) + "_" + std::to_string(i), {10, 10}, at));
      if (cup && n == 4) {
        Node& light = Centre(slots, "Glow" + std::to_string(i), {200, 200}, at);
        kit::Glow(light, 200);
        light.SetActive(false);
        panel.lightList.emplace_back(&light);
      }
    }
    panel.RewardTransforms.push_back(std::move(layout));
  }
  panel.itemParent = &Centre(stage, "Items", {760, 200}, {0, chestY - 10});
  // Made after the slots, so that the final prize's glows shine from behind its rewards. Rewards land at one and a
  // half times their size: at this scale three of a box's stand side by side in the card, and the final prize's four
  // in its one row.
  panel.itemParent->scale = cup ? Vec2{0.6f, 0.6f} : Vec2{0.85f, 0.85f};
  Node& buttons = card.Row(170, "Buttons");
  auto& claim = kit::Button(Centre(buttons, "Claim", {520, 150}), "Claim", kit::Leaf, {.size = {520, 150}});
  claim.OnClick.Add(&panel, &NoAdChestPanel::OnGetClick);
  panel.FinalReceiveObject = claim.GetNode().Parent();
}

void BuildDailyBonus(Node& root, bool variantB) {
  engine::BuildScope scope;
  DailyBonusDialog& panel = variantB ? root.Add<DailyBonusDialogB>() : root.Add<DailyBonusDialog>();
  auto card = kit::Dialog(root, panel, {.title = "Daily Bonus", .width = 960, .ribbon = kit::Sun, .close = variantB});
  KeepClearOfThePlayButton(root, *card.card);
  if (card.close) card.close->OnClick.Add(&panel, &DailyBonusDialog::OnButtonClose);
  Node& grid = card.Row(560, "Days");
  grid.Add<kit::ReadingOrder>();  // day 1 where the player starts reading
  for (int day = 0; day < 7; ++day) {
    const bool big = day == 6;
    // Days 1 to 4 on the first line; 5, 6 and the wide day 7 on the second.
    const Vec2 at =
        day < 4 ? Vec2{(day - 1.5f) * 220.f, 135} : Vec2{day == 4 ? -330.f : (day == 5 ? -110.f : 220.f), -135};
    Node& cell = Centre(grid, "Day" + std::to_string(day + 1), {big ? 420.f : 200.f, 250}, at);
    DailyBonusDialog::Slot slot;
    Node& normal = kit::Fill(cell, "Normal");
    kit::Picture(normal, big ? "ui/daily_card_big" : "ui/daily_card");
    slot.normal = &normal;
    Node& today = kit::Fill(cell, "Today");
    kit::Picture(today, big ? "ui/daily_card_big" : "ui/daily_card_today");
    slot.select = &today;
    // The day's name in white on the card's coloured band (its art's 10 to 58 of 240, here 15 to 63 of the cell),
    // just below the rings, the reward below it.
    slot.day = &kit::Figure(kit::Place(cell, "Day", {0.5f, 1}, {180, 44}, {0, -19}), "",
                            {.size = kit::type::Small, .on = kit::On::Colour});
    DailyBonusDialog::Cell item;
    // The reward's disc between the day's band and its count, clear of both.
    Node& icon = Centre(cell, "Icon", {96, 96}, {0, -12});
    item.icon = &icon.Add<engine::Image>();
    item.count = &kit::TextChild(cell, "", {.size = kit::type::Body}, {180, 50}, {0.5f, 0}, {0, 32});
    panel.itemList.push_back(item);
    // Collected: the tick on the disc's corner, where it hides neither the day's name nor the count.
    Node& got = Centre(cell, "Geted", {72, 72}, {62, -14});
    kit::Picture(got, "ui/check");
    slot.geted = &got;
    panel.DailyList.push_back(slot);
  }
  Node& buttons = card.Row(170, "Buttons");
  auto& claim = kit::Button(Centre(buttons, "Claim", {520, 150}), "Claim", kit::Leaf, {.size = {520, 150}});
  claim.OnClick.Add(&panel, &DailyBonusDialog::OnGetClick);
}

void BuildActivityChest(Node& root) {
  engine::BuildScope scope;
  auto& panel = root.Add<ActivityChestPanel_B>();
  panel.ImageMaxScale = 1.4f;
  panel.TextMaxScale = 1.2f;
  auto card = kit::Dialog(root, panel, {.title = "Event Chest", .ribbon = kit::Sun});
  Node& stage = card.Row(520, "Stage");
  Node& glow = GlowBehind(stage, 500, {0, 60});
  glow.SetActive(false);
  panel.light = &glow;
  Node& normal = kit::Fill(stage, "Normal");
  kit::Picture(Centre(normal, "Chest", {300, 250}, {0, 120}), "ui/chest_gold_open");
  panel.itemParent = &ItemRow(normal, {760, 220}, {0, -120});
  panel.normalContainer = &normal;
  Node& final = kit::Fill(stage, "Final");
  kit::Picture(Centre(final, "Chest", {300, 250}, {0, 130}), "ui/chest_gold_open");
  // Five rewards grow to one and a half times their size on their way out: at this scale they end side by side,
  // apart and within the card.
  Node& finalItems = Centre(final, "Items", {200, 200}, {0, 130});
  finalItems.scale = {0.5f, 0.5f};
  panel.FinalItemParent = &finalItems;
  for (int i = 0; i < 5; ++i)
    panel.Reward5Transforms.emplace_back(
        &Centre(final, "Point" + std::to_string(i), {10, 10}, {(i - 2) * 165.f, -130}));
  panel.finalContainer = &final;
  final.SetActive(false);
  Node& buttons = card.Row(280, "Buttons");
  // A stage's two claims (doubled and plain) stand together; the final chest hides both for its own.
  Node& normalClaims = kit::Fill(buttons, "NormalClaims");
  panel.AdReceiveObject = &normalClaims;
  auto& ad = AdClaim(normalClaims, {0, 62});
  ad.OnClick.Add(&panel, &ActivityChestPanel_B::OnAdGetClick);
  panel.claimDouble = ad.GetNode().Parent();
  auto& claim = kit::TextButton(Centre(normalClaims, "Claim", {360, kit::MinTouch}, {0, -80}), "Claim");
  claim.OnClick.Add(&panel, &ActivityChestPanel_B::OnGetClick);
  auto& finalClaim =
      kit::Button(Centre(buttons, "ClaimAll", {520, 150}, {0, 0}), "Claim", kit::Leaf, {.size = {520, 150}});
  finalClaim.OnClick.Add(&panel, &ActivityChestPanel_B::OnGetFinalClick);
  panel.FinalReceiveObject = finalClaim.GetNode().Parent();
  panel.FinalReceiveObject->SetActive(false);
}

void BuildItemAmountPopup(Node& root) {
  engine::BuildScope scope;
  // The counters that a claim's rewards fly into stand side by side in a strip near the screen's top, above the
  // dialog's title: each kind its own, and none over the dialog's words or amounts. They run in reading order, as
  // the rewards that fly into them do.
  root.anchorMin = {0, 1};
  root.anchorMax = {1, 1};
  root.pivot = {0.5f, 1};
  root.size = {0, 96};
  root.position = {0, -150};
  auto& row = root.Add<engine::RowLayout>();
  row.spacing = 24;
  row.mainAlign = engine::Align::Center;
  root.Add<kit::ReadingOrder>();
}

}  // namespace shop::views
