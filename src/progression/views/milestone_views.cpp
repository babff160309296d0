// The milestone looks: the ladder screen (a cream row a stage on a star track, the final prize's cup on top), its
// dialog, the theme and picture-set announcement, and the picture-set unlock dialog.
#include "progression/milestone_views.h"

#include <fmt/format.h>

#include <string>

#include "data/localisation.h"
#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shape_graphic.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "progression/views/views.h"
#include "shell/ui_manager.h"

namespace progression {

using engine::Node;
using engine::Vec2;

namespace {

void Stretch(Node& node) {
  node.anchorMin = {0, 0};
  node.anchorMax = {1, 1};
  node.size = {0, 0};
}

void BuildRow(Node& root) {
  Stretch(root);
  auto& row = root.Add<MileStoneItemV2>();
  root.Add<MileStoneStateMachine>();
  // The star track down the left, its fill rising to the stars gathered.
  Node& track = kit::Place(root, "track", {0, 0}, {34, 0}, {110, 0});
  track.anchorMax = {0, 1};
  track.pivot = {0.5f, 0};
  auto& groove = track.Add<engine::ShapeGraphic>();
  groove.style.face = kit::Ink.WithAlpha(0.35f);
  groove.style.radius = 0;
  groove.style.shadowColor = {0, 0, 0, 0};
  Node& fill = kit::Fill(track, "fill", 6);
  fill.anchorMax.y = 0;
  auto& gold = fill.Add<engine::ShapeGraphic>();
  gold.style.face = kit::Sun.face;
  gold.style.radius = 8;
  gold.style.shadowColor = {0, 0, 0, 0};
  row.slider = &fill;
  // The threshold: a star on the track with the stars it needs.
  Node& need = kit::Place(root, "need", {0, 0.5f}, {120, 120}, {110, 0});
  kit::Picture(need, "ui/star_gold").raycastTarget = false;
  row.requiredStarCountText = &kit::Figure(kit::Place(need, "count", {0.5f, 0.5f}, {110, 50}, {0, -4}), "0",
                                           {.size = 34, .on = kit::On::Colour});
  // The player's stars, beside the track while the amount lies in this band.
  Node& bubble = kit::Place(root, "bubble", {0, 0.5f}, {150, 70}, {110, -100});
  kit::Slab(bubble, kit::Teal, {.radius = 30, .lip = 4, .gloss = 0.2f}).raycastTarget = false;
  row.starCount = &kit::Figure(kit::Fill(bubble, "stars", 6), "0", {.size = 36, .on = kit::On::Colour});
  row.bubble = &bubble;
  // The card with the reward.
  Node& card = kit::Place(root, "card", {0.5f, 0.5f}, {760, 250}, {90, 0});
  kit::Card(card);
  Node& icon = kit::Place(card, "icon", {0, 0.5f}, {170, 170}, {30, 0});
  row.rewardImage = &icon.Add<engine::Image>();
  row.rewardImage->preserveAspect = true;
  Node& emoji = kit::Place(card, "emoji", {0, 0.5f}, {170, 170}, {30, 0});
  kit::Figure(emoji, "", {.size = 110});
  row.rewardDescText = &kit::Figure(kit::Place(card, "desc", {0, 0.5f}, {270, 80}, {215, 0}), "",
                                    {.size = kit::type::Body, .align = engine::HAlign::Left});
  Node& claim = kit::Place(card, "claim", {1, 0.5f}, {220, 120}, {-30, 0});
  row.claimObject = &claim;
  auto& claimButton = kit::Button(claim, "Claim", kit::Leaf, {.size = {220, 120}, .textSize = 44});
  row.collectBtn = &claimButton;
  row.redPointImg = &kit::Badge(claim);
  Node& done = kit::Place(card, "done", {1, 0.5f}, {120, 120}, {-80, 0});
  kit::Picture(done, "ui/check").raycastTarget = false;
  done.SetActive(false);
  row.doneImg = &done;
  Node& mask = kit::Fill(card, "mask");
  auto& shade = mask.Add<engine::ShapeGraphic>();
  shade.style.face = kit::Ink.WithAlpha(0.25f);
  shade.style.radius = 36;
  shade.style.shadowColor = {0, 0, 0, 0};
  shade.raycastTarget = false;
  kit::Picture(kit::Place(mask, "lock", {1, 0.5f}, {90, 90}, {-95, 0}), "ui/lock").raycastTarget = false;
  row.maskImg = &mask;
  Node& mini = kit::Place(card, "mini", {0, 0.5f}, {120, 120}, {55, 40});
  mini.Add<engine::CanvasGroup>().alpha = 0;
  kit::Figure(mini, "+", {.size = 60, .on = kit::On::Colour});
  row.miniObject = &mini;
}

void BuildFinal(Node& root) {
  Stretch(root);
  auto& item = root.Add<MileStoneFinalItemV2>();
  Node& stage = kit::Place(root, "stage", {0.5f, 0.5f}, {900, 520}, {40, 0});
  Node& circle = kit::Place(stage, "circle", {0.5f, 0.6f}, {460, 460});
  kit::Glow(circle, 460, true);
  circle.SetActive(false);
  item.Circle = &circle;
  Node& cup = kit::Place(stage, "cup", {0.5f, 0.6f}, {300, 300});
  kit::Picture(cup, "ui/trophy");
  item.Cup = &cup;
  Node& prize = kit::Place(stage, "prize", {0.5f, 0.6f}, {320, 320});
  kit::Picture(prize, "ui/chest_gold_open");
  prize.SetActive(false);
  item.Prize = &prize;
  item.collect = &cup.Add<engine::Button>();
  Node& ribbon = kit::Place(stage, "ribbon", {0.5f, 0}, {560, 110}, {0, 40});
  kit::Slab(ribbon, kit::Coral, {.radius = 30});
  kit::Text(kit::Fill(ribbon, "text", 8), "Final Prize", {.size = kit::type::Heading, .on = kit::On::Colour});
  kit::Figure(kit::Place(stage, "stars", {0.5f, 0}, {400, 60}, {0, -10}), "★ 15000", {.size = kit::type::Body});
}

void BuildScreen(Node& root) {
  Stretch(root);
  auto& view = root.Add<MileStoneView_V2>();
  Node& viewport = kit::Fill(root, "list");
  viewport.size = {0, -200};
  viewport.position = {0, -40};
  viewport.Add<engine::RectMask>();
  auto& scroll = viewport.Add<engine::ScrollView>();
  Node& content = viewport.AddChild("Content");
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  content.size = {0, 0};
  scroll.content = &content;
  view.scroll = &scroll;
  view.list = &viewport.Add<engine::RecyclingList>();
  Node& top = kit::Place(root, "title", {0.5f, 1}, {620, 130}, {0, -80});
  kit::Slab(top, kit::Coral, {.radius = 34});
  kit::Text(kit::Fill(top, "text", 10), "Milestones", {.size = kit::type::Title, .on = kit::On::Colour});
  auto& up = kit::IconButton(kit::Place(root, "up", {1, 1}, {130, 130}, {-100, -240}), "⬆️", kit::Teal);
  auto& down = kit::IconButton(kit::Place(root, "down", {1, 0}, {130, 130}, {-100, 240}), "⬇️", kit::Teal);
  up.OnClick.Add(&view, [&view] {
    view.MoveToRowInit();
    view.UpdateButtons();
  });
  down.OnClick.Add(&view, [&view] {
    view.MoveToRowInit();
    view.UpdateButtons();
  });
  view.DownBtn = down.GetNode().Parent();
  view.UpBtn = up.GetNode().Parent();
  Node& mask = kit::Fill(root, "LevelMask");
  auto& shade = mask.Add<engine::ShapeGraphic>();
  shade.style.face = kit::Ink.WithAlpha(0.7f);
  shade.style.shadowColor = {0, 0, 0, 0};
  Node& note = kit::Place(mask, "note", {0.5f, 0.5f}, {760, 300});
  kit::Card(note);
  kit::Picture(kit::Place(note, "lock", {0.5f, 1}, {110, 110}, {0, -80}), "ui/lock");
  kit::Figure(kit::Place(note, "text", {0.5f, 0}, {680, 120}, {0, 70}),
              fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Unlocks at level {0}")), 13),
              {.size = kit::type::Body});
  mask.SetActive(false);
  view.LevelMask = &mask;
}

void BuildDialog(Node& root) {
  Stretch(root);
  auto& dialog = root.Add<MileStoneDialogV2>();
  auto& backdrop = root.Add<engine::ShapeGraphic>();
  backdrop.style.face = engine::Color::Hex(0x8FD3F4);
  backdrop.style.shadowColor = {0, 0, 0, 0};
  kit::Picture(kit::Fill(root, "art"), "backgrounds/home").raycastTarget = false;
  if (Node* screen = engine::Assets::Instance().Instantiate("Milestone/View", &root))
    dialog._mileStoneViewV2 = screen->Get<MileStoneView_V2>();
  auto& back = kit::IconButton(kit::Place(root, "back", {0, 1}, {130, 130}, {100, -80}), "⬅️", kit::Teal);
  back.OnClick.Add(&dialog, &MileStoneDialogV2::OnBack);
}

void BuildAnnouncement(Node& root, bool theme) {
  auto& panel = root.Add<NewMileStoneTTPanel>();
  panel.isTheme = theme;
  auto card = kit::Dialog(root, panel, {.title = theme ? "New Themes" : "New Tiles"});
  kit::Picture(card.Row(360, "picture"), theme ? "ui/ribbon_band" : "ui/gift_box");
  card.Button("OK", kit::Leaf).OnClick.Add(&panel, [] { shell::UIManager::Instance().Pop(); });
}

void BuildUnlockTile(Node& root) {
  auto& dialog = root.Add<UnlockTileDialog>();
  auto card = kit::Dialog(root, dialog, {.title = "New Tiles"});
  Node& grid = card.Row(320, "pictures");
  for (int i = 0; i < 6; ++i) {
    Node& cell = kit::Place(grid, "tile" + std::to_string(i), {0.5f, 0.5f}, {130, 140},
                            {float(i % 3 - 1) * 150, i < 3 ? 75.f : -75.f});
    kit::Slab(cell, kit::Paper, {.radius = 22, .lip = 8}).raycastTarget = false;
    auto& image = kit::Fill(cell, "picture", 14).Add<engine::Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    dialog.TileImages.push_back(&image);
  }
  card.Button("OK", kit::Leaf).OnClick.Add(&dialog, &UnlockTileDialog::OnCloseClick);
}

}  // namespace

void RegisterMileStoneViews() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate("Milestone/Row", BuildRow);
  assets.RegisterTemplate("Milestone/Final", BuildFinal);
  assets.RegisterTemplate("Milestone/View", BuildScreen);
  assets.RegisterTemplate("Panel/MilestoneDialogV2", BuildDialog);
  assets.RegisterTemplate("Panel/NewMileStoneTheme", [](Node& root) { BuildAnnouncement(root, true); });
  assets.RegisterTemplate("Panel/NewMileStoneTile", [](Node& root) { BuildAnnouncement(root, false); });
  assets.RegisterTemplate("Panel/UnlockTile", BuildUnlockTile);
}

}  // namespace progression
