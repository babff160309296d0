// The milestone looks: the ladder screen (a cream row a stage on a star track, the final prize's cup on top), its
// dialog, the theme and picture-set announcement, and the picture-set unlock dialog.
#include "progression/milestone_views.h"

#include <fmt/format.h>

#include <string>

#include "data/localisation.h"
#include "engine/anim/clip.h"
#include "engine/anim/skeleton_view.h"
#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shape_graphic.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "progression/views/views.h"
#include "services/analysis_util.h"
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

// The stars a stage needs, on its threshold star: as wide as the star's body, so that five figures shrink onto the
// star rather than spill over its points. The live ladder's star is the larger, and its figures ("15000") keep to
// the body between the points each side.
constexpr float kStarCount = 92;
constexpr float kLiveStar = 140;
constexpr float kLiveStarCount = kLiveStar * 0.6f;

// The star track runs down one side of the whole list, the side the player starts reading at: each row's track,
// threshold star and bubble, the card that starts beside them, the cup that stands off them, and the ladder's
// up and down buttons and the star trail placed against them all trade sides together where the language is
// read from the right.
void TrackSide(Node& root) { root.Add<kit::ReadingOrder>(); }

// The star track down the left of a row, the full height of the row, that its fills rise in.
Node& Track(Node& root, float shade) {
  Node& track = kit::Place(root, "track", {0, 0}, {34, 0}, {110, 0});
  track.anchorMax = {0, 1};
  track.pivot = {0.5f, 0};
  auto& groove = track.Add<engine::ShapeGraphic>();
  groove.style.face = kit::Ink.WithAlpha(shade);
  groove.style.radius = 0;
  groove.style.shadowColor = {0, 0, 0, 0};
  return track;
}

void BuildRow(Node& root) {
  Stretch(root);
  TrackSide(root);
  auto& row = root.Add<MileStoneItemV2>();
  root.Add<MileStoneStateMachine>();
  // The star track, its fill rising to the stars gathered.
  Node& track = Track(root, 0.35f);
  Node& fill = kit::Fill(track, "fill", 6);
  fill.anchorMax.y = 0;
  auto& gold = fill.Add<engine::ShapeGraphic>();
  gold.style.face = kit::Sun.face;
  gold.style.radius = 8;
  gold.style.shadowColor = {0, 0, 0, 0};
  row.slider = &fill;
  // The threshold: a star on the track with the stars it needs.
  Node& need = kit::Place(root, "need", {0, 0.5f}, {kLiveStar, kLiveStar}, {100, 0});  // clear of the card at 250
  kit::Picture(need, "ui/star_gold").raycastTarget = false;
  row.requiredStarCountText = &kit::Figure(kit::Place(need, "count", {0.5f, 0.5f}, {kLiveStarCount, 50}, {0, -4}), "0",
                                           {.size = 34, .on = kit::On::Colour});
  // The player's stars, beside the track while the amount lies in this band: under the threshold's star, ending
  // before the card starts.
  Node& bubble = kit::Place(root, "bubble", {0, 0.5f}, {140, 70}, {100, -(kLiveStar + 70) / 2 - 4});
  kit::Slab(bubble, kit::Teal, {.radius = 30, .lip = 4, .gloss = 0.2f}).raycastTarget = false;
  row.starCount = &kit::Figure(kit::Fill(bubble, "stars", 6), "0", {.size = 36, .on = kit::On::Colour});
  row.bubble = &bubble;
  // The card with the reward, from beside the track to near the right edge, so that it fits a narrower page too.
  constexpr float left = 250, right = 30;
  Node& card = kit::Place(root, "card", {0.5f, 0.5f}, {-(left + right), 250}, {(left - right) / 2, 0});
  card.anchorMin.x = 0;
  card.anchorMax.x = 1;
  kit::Card(card);
  card.Add<kit::ReadingOrder>();  // the reward's picture first as the player reads, the claim at the far end
  row.card = &card;
  Node& icon = kit::Place(card, "icon", {0, 0.5f}, {170, 170}, {30, 0});
  row.rewardImage = &icon.Add<engine::Image>();
  row.rewardImage->preserveAspect = true;
  Node& emoji = kit::Place(card, "emoji", {0, 0.5f}, {170, 170}, {30, 0});
  kit::Figure(emoji, "", {.size = 110});
  // The description takes the room between the icon and the claim button, on two lines when it needs them.
  Node& desc = kit::Place(card, "desc", {0, 0.5f}, {-(215 + 292), 110}, {215, 0});  // 42 before the claim
  desc.anchorMax.x = 1;
  row.rewardDescText = &kit::Figure(desc, "", {.size = kit::type::Body, .align = engine::HAlign::Left, .wrap = true});
  // The rewards' names of one list (the rows are the list's cells, side by side under its content) show at one
  // size, however long one of them is.
  kit::ShareSize(root, *row.rewardDescText, "reward name");
  Node& claim = kit::Place(card, "claim", {1, 0.5f}, {220, 120}, {-30, 0});
  row.claimObject = &claim;
  auto& claimButton = kit::Button(claim, "Claim", kit::Leaf, {.size = {220, 120}, .textSize = 44});
  row.collectBtn = &claimButton;
  row.redPointImg = &kit::Badge(claimButton.GetNode());  // goes with the button where a stage has none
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
  mask.Add<kit::ReadingOrder>();  // its lock over the claim's place
  kit::Picture(kit::Place(mask, "lock", {1, 0.5f}, {90, 90}, {-95, 0}), "ui/lock").raycastTarget = false;
  row.maskImg = &mask;
  // The mini reward over the icon: its picture and its count rise and fade as it is claimed.
  Node& mini = kit::Place(card, "mini", {0, 0.5f}, {260, 100}, {55, 40});
  mini.Add<engine::CanvasGroup>().alpha = 0;
  mini.Add<kit::ReadingOrder>();
  Node& miniIcon = kit::Place(mini, "icon", {0, 0.5f}, {100, 100});
  row.rewardImageMini = &miniIcon.Add<engine::Image>();
  row.rewardImageMini->preserveAspect = true;
  row.rewardImageMini->raycastTarget = false;
  kit::Figure(kit::Place(mini, "emoji", {0, 0.5f}, {100, 100}), "", {.size = 64});
  row.rewardCountMini = &kit::Figure(kit::Place(mini, "count", {0, 0.5f}, {160, 70}, {100, 0}), "",
                                     {.size = 40, .on = kit::On::Colour, .align = engine::HAlign::Left});
  row.miniObject = &mini;
}

// How far the waiting prize stands above the cup's place, in units.
constexpr float kPrizeRaise = 62;

// The final prize at the top of a ladder: the cup on its glow, with its ribbon and the stars it takes.
template <class Item>
Node& BuildCup(Node& root, Item& item) {
  Stretch(root);
  TrackSide(root);
  Node& stage = kit::Place(root, "stage", {0.5f, 0.5f}, {900, 520}, {40, -20});
  Node& circle = kit::Place(stage, "circle", {0.5f, 0.6f}, {460, 460});
  kit::Glow(circle, 460, true);
  circle.SetActive(false);
  item.Circle = &circle;
  Node& cup = kit::Place(stage, "cup", {0.5f, 0.6f}, {300, 300});
  kit::Picture(cup, "ui/trophy").raycastTarget = true;
  item.Cup = &cup;
  // The cup and its ribbon (and the prize that takes the cup's place) are the collect button: the button sits on
  // the stage around them, since the cup itself is hidden while the prize waits.
  item.collect = &stage.Add<engine::Button>();
  item.collect->pressScale = 0.97f;
  Node& ribbon = kit::Place(stage, "ribbon", {0.5f, 0}, {560, 110}, {0, 58});
  kit::Slab(ribbon, kit::Coral, {.radius = 30});
  kit::Text(kit::Fill(ribbon, "text", 8), "Final Prize", {.size = kit::type::Heading, .on = kit::On::Colour});
  kit::Figure(kit::Place(stage, "stars", {0.5f, 0}, {400, 60}, {0, 4}), "★ 15000", {.size = kit::type::Body});
  return stage;
}

// A named animation of keyframe tracks on the node it plays on.
engine::ClipPtr Animation(std::string name, float length, bool loop, std::vector<engine::Track> tracks) {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->tracks = std::move(tracks);
  return clip;
}

void BuildFinal(Node& root) {
  using engine::Interp;
  auto& item = root.Add<MileStoneFinalItemV2>();
  Node& stage = BuildCup(root, item);
  item.cupGroup = &item.Cup->Add<engine::CanvasGroup>();
  // The prize that waits for its claim: it bursts open once, then breathes.
  // The prize that waits stands higher than the cup: as it breathes it keeps clear of the ribbon's words (and of
  // the marks above a line of Thai); its glow goes with it.
  item.Circle->position.y += kPrizeRaise;
  // The prize is the cup that its dialog shows, now waiting on its glow: one picture for the final prize.
  Node& prize = kit::Place(stage, "prize", {0.5f, 0.6f}, {320, 320}, {0, kPrizeRaise});
  kit::Picture(prize, "ui/trophy").raycastTarget = true;
  prize.SetActive(false);
  item.Prize = &prize;
  item.prizeGroup = &prize.Add<engine::CanvasGroup>();
  auto& prizeSkeleton = prize.Add<engine::SkeletonView>();
  prizeSkeleton.AddAnimation(Animation(
      "unclaimed_1", 0.7f, false,
      {{"",
        "scale",
        {{0, Vec2{0.4f, 0.4f}, Interp::Smooth}, {0.35f, Vec2{1.18f, 1.18f}, Interp::Smooth}, {0.7f, Vec2{1, 1}}}},
       {"", "rotation", {{0, -10.f}, {0.35f, 6.f}, {0.7f, 0.f}}}}));
  prizeSkeleton.AddAnimation(
      Animation("unclaimed_2", 1.4f, true,
                {{"",
                  "scale",
                  {{0, Vec2{1, 1}, Interp::Smooth}, {0.7f, Vec2{1.06f, 1.06f}, Interp::Smooth}, {1.4f, Vec2{1, 1}}}}}));
  item.prizeSkeleton = &prizeSkeleton;
  // The cat beside it, waving once it has come.
  Node& figure = kit::Place(stage, "figure", {0.5f, 0.6f}, {150, 150}, {210, -70 + kPrizeRaise});
  kit::Figure(figure, "🐱", {.size = 110});
  item.figureGroup = &figure.Add<engine::CanvasGroup>();
  item.figureGroup->alpha = 0;
  auto& figureSkeleton = figure.Add<engine::SkeletonView>();
  figureSkeleton.AddAnimation(
      Animation("unclaimed_3", 1.2f, true,
                {{"", "rotation", {{0, -8.f, Interp::Smooth}, {0.6f, 8.f, Interp::Smooth}, {1.2f, -8.f}}}}));
  item.figureSkeleton = &figureSkeleton;
}

// The ladder both screens share: the list under the title, the up and down buttons back to the current stage, and
// the lock cover below level 13.
template <class View, class List>
View& BuildLadder(Node& root, engine::Ref<List> View::* list) {
  Stretch(root);
  TrackSide(root);
  root.Add<engine::CanvasGroup>();
  auto& view = root.Add<View>();
  // The list starts under the title and its ribbon ends (which reach 250 down), so that the top row stands clear
  // of them, and ends a little above the page's bottom.
  constexpr float listTop = 260, listBottom = 60;
  Node& viewport = kit::Fill(root, "list");
  viewport.size = {0, -(listTop + listBottom)};
  viewport.position = {0, (listBottom - listTop) / 2};
  viewport.Add<engine::RectMask>();
  auto& surface = viewport.Add<engine::Image>();  // a drag that starts between the rows moves the list too
  surface.color = {1, 1, 1, 0};
  auto& scroll = viewport.Add<engine::ScrollView>();
  Node& content = viewport.AddChild("Content");
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  content.size = {0, 0};
  scroll.content = &content;
  view.scroll = &scroll;
  view.*list = &viewport.Add<List>();
  // The title stands on a band down to the list's top, so that a row scrolling out goes under the band's edge. The
  // band reaches as far above the page as the dialog's band of the back button, which the dialog's page sits under.
  kit::TopBand(root, listTop, 150);
  Node& top = kit::Place(root, "title", {0.5f, 1}, {620, 130}, {0, -80});
  kit::Slab(top, kit::Coral, {.radius = 34});
  kit::SlabWords(top, "text", "Milestones");
  // The buttons back to the current stage ride on the star track at the page's left edge, up at the top of the list
  // under the title's ribbon ends and down near its bottom, above the home's bottom bar and above the star bubble of a
  // current stage that the list's end still shows: every row's claim button stands at the right, and the ribbon spans
  // all but the edges of a narrow page.
  const Vec2 button{kit::MinTouch, kit::MinTouch};
  auto& up = kit::IconButton(kit::Place(root, "up", {0, 1}, button, {8, -270}), "⬆️", kit::Teal, button);
  auto& down = kit::IconButton(kit::Place(root, "down", {0, 0}, button, {8, 360}), "⬇️", kit::Teal, button);
  // Both go back to the current stage; the list's scroll then sets them again.
  up.OnClick.Add(&view, [&view] {
    view.MoveToRowInit();
    services::AnalysisUtil::Instance().Send_milestone_up();
  });
  down.OnClick.Add(&view, [&view] {
    view.MoveToRowInit();
    services::AnalysisUtil::Instance().Send_milestone_down();
  });
  view.DownBtn = down.GetNode().Parent();
  view.UpBtn = up.GetNode().Parent();
  Node& mask = kit::Fill(root, "LevelMask");
  auto& shade = mask.Add<engine::ShapeGraphic>();
  shade.style.face = kit::Ink.WithAlpha(0.7f);
  shade.style.shadowColor = {0, 0, 0, 0};
  Node& note = kit::Place(mask, "note", {0.5f, 0.5f}, {760, 300});
  kit::Card(note);
  kit::Picture(kit::Place(note, "lock", {0.5f, 1}, {110, 110}, {0, -25}), "ui/lock");
  kit::Figure(kit::Place(note, "text", {0.5f, 0}, {680, 120}, {0, 45}),
              fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Unlocks at level {0}")), 13),
              {.size = kit::type::Body});
  mask.SetActive(false);
  view.LevelMask = &mask;
  return view;
}

void BuildScreen(Node& root) {
  auto& view = BuildLadder(root, &MileStoneView_V2::_mileStoneListViewV2);
  // The curtain: ribbon ends come down beside the title as the screen enters.
  Node& curtainNode = kit::Place(root, "curtain", {0.5f, 1}, {1000, 170}, {0, -80});
  auto& curtain = curtainNode.Add<MileStoneTopCurtain>();
  Node& left = kit::Place(curtainNode, "left", {0.5f, 0.5f}, {130, 150}, {-370, -10});
  kit::Picture(left, "ui/ribbon_end").raycastTarget = false;
  Node& right = kit::Place(curtainNode, "right", {0.5f, 0.5f}, {130, 150}, {370, -10});
  kit::Picture(right, "ui/ribbon_end").raycastTarget = false;
  right.scale = {-1, 1};
  if (Node* title = root.Find("title")) {
    title->SetParent(&curtainNode);
    title->anchorMin = title->anchorMax = title->pivot = {0.5f, 0.5f};  // centred between the ribbon ends
    title->position = {0, 0};
    curtain.centerImg = title;
  }
  curtain.leftImg = &left;
  curtain.rightImg = &right;
  view.topCurtainPref = &curtain;
  // The star that flies up to the cup the first time the final prize is reached.
  Node& second = kit::Place(root, "trailBend", {0.5f, 0.5f}, {10, 10}, {-380, 0});
  Node& target = kit::Place(root, "trailTarget", {0.5f, 0.5f}, {10, 10}, {40, 560});
  Node& boom = kit::Place(root, "boom", {0.5f, 0.5f}, {420, 420}, {40, 560});
  kit::Burst(boom, kit::BurstKind::Sparkles, 24);
  boom.SetActive(false);
  Node& trail = kit::Place(root, "starTrail", {0.5f, 0.5f}, {130, 130}, {0, -640});
  kit::Picture(trail, "ui/star_gold").raycastTarget = false;
  trail.SetActive(false);
  view.finalStarTrail = &trail;
  view.secondTargetObject = &second;
  view.trailTargetObject = &target;
  view.BoomEffect = &boom;
}

// A picture-set preview cell's picture: an image for art, a label for a picture that is an emoji (as on the board).
engine::Image& TilePicture(Node& cell, float inset = 14, float size = 72) {
  Node& picture = kit::Fill(cell, "picture", inset);
  auto& image = picture.Add<engine::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  auto& emoji = picture.Add<engine::Label>();
  emoji.SetFamily("Noto Color Emoji");
  emoji.size = size;
  emoji.raycastTarget = false;
  emoji.SetEnabled(false);
  return image;
}

// ---- the older screen ----------------------------------------------------------------------------------------------

void BuildRowA(Node& root) {
  Stretch(root);
  TrackSide(root);
  auto& row = root.Add<MileStoneItem>();
  root.Add<MileStoneStateMachine>();
  // The star track with its three fills: the last stage's, the others', and stage 0's.
  Node& track = Track(root, 0.3f);
  const kit::Tone fills[3] = {kit::Coral, kit::Sun, kit::Leaf};
  Node& need = kit::Place(root, "need", {0, 0.5f}, {120, 120}, {110, 0});
  kit::Picture(need, "ui/star_gold").raycastTarget = false;
  for (int i = 0; i < 3; ++i) {
    Node& fill = kit::Fill(track, "fill" + std::to_string(i), 6);
    fill.anchorMax.y = 0;
    auto& face = fill.Add<engine::ShapeGraphic>();
    face.style.face = fills[i].face;
    face.style.radius = 8;
    face.style.shadowColor = {0, 0, 0, 0};
    fill.SetActive(false);
    row.Sliders.push_back(&fill);
    auto& centre = kit::Figure(kit::Place(need, "count" + std::to_string(i), {0.5f, 0.5f}, {kStarCount, 50}, {0, -4}),
                               "0", {.size = 34, .on = kit::On::Colour});
    centre.GetNode().SetActive(false);
    row.CenterTexts.push_back(&centre);
    // Above the threshold star, inside the row, so that the row below does not cover it.
    Node& bubble = kit::Place(root, "bubble" + std::to_string(i), {0, 0.5f}, {170, 86}, {40, 100});
    auto& picture = bubble.Add<engine::Image>();
    picture.raycastTarget = false;
    bubble.SetActive(false);
    row.Bubbles.push_back(&picture);
    auto& stars = kit::Figure(kit::Place(bubble, "stars", {0.5f, 0.5f}, {150, 52}, {4, 6}), "0",
                              {.size = 28, .on = kit::On::Colour});
    row.StarCounts.push_back(&stars);
  }
  row.DialogBubbleType = {"milestone/bubble_sky", "milestone/bubble_gold"};
  // The block with its texture; the reward and the description trade places on even stages.
  Node& block = kit::Place(root, "block", {0.5f, 0.5f}, {780, 254}, {95, 0});
  row.BlockTexture = &block.Add<engine::Image>();
  row.BlockTexture->raycastTarget = false;
  row.BlockGO = &block;
  block.Add<kit::ReadingOrder>();  // the reward first as the player reads, the claim at the far end
  for (int i = 0; i < 4; ++i) row.textureList.push_back("milestone/block_" + std::to_string(i));
  // The two places keep the words 30 units inside the block's left edge, 10 clear of the picture and 50 before the
  // claim, whichever of them the words take.
  Node& reward = kit::Place(block, "reward", {0.5f, 0.5f}, {180, 180}, {-240, 0});
  row.RewardGO = &reward;
  Node& rotate = kit::Place(reward, "rotate", {0.5f, 0.5f}, {220, 220});
  kit::Picture(rotate, "ui/sunburst").color = kit::Sun.face.WithAlpha(0.45f);
  row.RotateImage = &rotate;
  row.RewardImage = &kit::Fill(reward, "box").Add<engine::Image>();
  row.RewardImage->preserveAspect = true;
  const auto icon = [&reward](std::string name, std::string_view art) -> Node& {
    Node& node = kit::Fill(reward, std::move(name), 10);
    kit::Picture(node, art).raycastTarget = false;
    node.SetActive(false);
    return node;
  };
  row.GoldImage = &icon("gold", "ui/coin_pile");
  row.ShuffleImage = &icon("shuffle", "Function/Shuffle");
  row.ChangeImage = &icon("change", "Function/Change");
  row.FindImage = &icon("find", "Function/Find");
  Node& theme = kit::Fill(reward, "theme", 6);
  kit::Slab(theme, kit::Paper, {.radius = 20, .lip = 6}).raycastTarget = false;
  row.ThemeImage = &kit::Fill(theme, "picture", 10).Add<engine::Image>();
  row.ThemeImage->preserveAspect = true;
  theme.SetActive(false);
  row.ThemeGO = &theme;
  // Three tiles fanned within the reward's square, off the words beside it.
  Node& tiles = kit::Fill(reward, "tiles");
  for (int i = 0; i < 3; ++i) {
    Node& cell = kit::Place(tiles, "tile" + std::to_string(i), {0.5f, 0.5f}, {84, 92},
                            {float(i - 1) * 48, i == 1 ? 18.f : -8.f});
    kit::Slab(cell, kit::Paper, {.radius = 14, .lip = 5}).raycastTarget = false;
    row.tileSprites.push_back(&TilePicture(cell, 8, 54));
  }
  tiles.SetActive(false);
  row.TilesGO = &tiles;
  row.Description = &kit::Figure(kit::Place(block, "desc", {0.5f, 0.5f}, {240, 90}, {-20, 0}), "",
                                 {.size = kit::type::Body, .on = kit::On::Cream});
  kit::ShareSize(root, *row.Description, "reward name");
  // The claim at the right end.
  Node& claim = kit::Place(block, "claim", {1, 0.5f}, {210, 120}, {-30, 0});
  Node& circle = kit::Place(claim, "circle", {0.5f, 0.5f}, {260, 170});
  kit::Glow(circle, 260);
  circle.SetActive(false);
  row.Circle = &circle;
  row.CollectBtn = &kit::Button(claim, "Claim", kit::Leaf, {.size = {210, 120}, .textSize = 42});
  row.RedPoint = &kit::Badge(claim);
  // The collected tick sits on the claim's top right corner, off its word.
  Node& tick = kit::Place(block, "tick", {1, 0.5f}, {72, 72}, {-4, 60});
  kit::Picture(tick, "ui/check").raycastTarget = false;
  tick.SetActive(false);
  row.Tick = &tick;
  Node& mask = kit::Fill(block, "mask", 4);
  auto& shade = mask.Add<engine::ShapeGraphic>();
  shade.style.face = kit::Ink.WithAlpha(0.22f);
  shade.style.radius = 38;
  shade.style.shadowColor = {0, 0, 0, 0};
  shade.raycastTarget = false;
  row.Mask = &mask;
  Node& lock = kit::Place(block, "lock", {1, 0.5f}, {90, 90}, {-95, 0});
  kit::Picture(lock, "ui/lock").raycastTarget = false;
  lock.SetActive(false);
  for (auto& bubble : row.Bubbles) bubble->GetNode().SetAsLastSibling();  // over the block's edge
}

void BuildFinalA(Node& root) { BuildCup(root, root.Add<MileStoneFinalButton>()); }

void BuildScreenA(Node& root) {
  auto& view = BuildLadder(root, &MileStoneView::scrollList);
  view.scrollList->rowHeight = 290;
}

// A milestone dialog's back button, in a band of its own along the page's top above the screen, which the band moves
// down: beside the title it would cover a ribbon end, or on a narrow page the title itself.
engine::Button& BackButton(Node& root, Node* screen) {
  constexpr float band = 150;  // the ladder's title band reaches up over it
  if (screen) {
    screen->size.y = -band;
    screen->position.y = -band / 2;
  }
  return kit::IconButton(kit::Place(root, "back", {0, 1}, {130, 130}, {30, -20}), "⬅️", kit::Teal);
}

// A milestone dialog's page: the sky colour, and over it the home's landscape, which the dialog sizes to cover the
// page as it starts (CoverPage).
engine::Image& PageArt(Node& root) {
  auto& backdrop = root.Add<engine::ShapeGraphic>();
  backdrop.style.face = engine::Color::Hex(0x8FD3F4);
  backdrop.style.shadowColor = {0, 0, 0, 0};
  auto& art = kit::Picture(kit::Fill(root, "art"), "backgrounds/home");
  art.preserveAspect = false;  // its node takes the picture's shape
  return art;
}

void BuildDialogA(Node& root) {
  Stretch(root);
  root.Add<engine::CanvasGroup>();  // the page fades in and out as a whole
  auto& dialog = root.Add<MileStoneDialog>();
  dialog.background = &PageArt(root);
  dialog.page = true;
  Node* screen = engine::Assets::Instance().Instantiate(kMileStoneViewA, &root);
  if (screen) {
    dialog.mileStoneView = screen->Get<MileStoneView>();
    if (dialog.mileStoneView) dialog.mileStoneView->inDialog = true;
  }
  BackButton(root, screen).OnClick.Add(&dialog, &MileStoneDialog::OnBack);
}

// The victory's floating milestone widget: a gift on a glowing disc with its caption; a tap opens the milestone
// dialog. `older` builds the older screen's widget.
void BuildFloat(Node& root, bool older) {
  root.anchorMin = root.anchorMax = {1, 1};
  root.pivot = {0.5f, 0.5f};
  root.size = {240, 270};
  root.position = {-70, 420};  // in the sky over the card's right corner, clear of the ribbon and the stars
  Node& blocker = kit::Place(root, "blocker", {0.5f, 0.5f}, {4000, 4000});
  auto& veil = blocker.Add<engine::ShapeGraphic>();
  veil.style.face = {0, 0, 0, 0};
  veil.style.shadowColor = {0, 0, 0, 0};
  blocker.SetActive(false);
  Node& effect = kit::Place(root, "effect", {0.5f, 0.5f}, {300, 300}, {0, 20});
  kit::Glow(effect, 300, true);
  Node& disc = kit::Place(root, "disc", {0.5f, 0.5f}, {190, 190}, {0, 20});
  auto& button = kit::IconButton(disc, "ui/gift_box", kit::Sun, {190, 190});
  Node& caption = kit::Place(root, "caption", {0.5f, 0}, {260, 70}, {0, 10});
  kit::Slab(caption, kit::Coral, {.radius = 30, .lip = 5}).raycastTarget = false;
  kit::Text(kit::Fill(caption, "text", 4), "Milestones", {.size = 30, .on = kit::On::Colour});
  if (older) {
    auto& panel = root.Add<MileStoneFloatPanel>();
    button.OnClick.Add(&panel, &MileStoneFloatPanel::LoadMilestonePanel);
    return;
  }
  auto& panel = root.Add<MileStoneFloatPanelNew>();
  panel.mScreenButton = &blocker;
  panel.mEffectobj = &effect;
  button.OnClick.Add(&panel, &MileStoneFloatPanelNew::LoadMilestonePanel);
}

void BuildDialog(Node& root) {
  Stretch(root);
  root.Add<engine::CanvasGroup>();  // the page fades in and out as a whole
  auto& dialog = root.Add<MileStoneDialogV2>();
  dialog.background = &PageArt(root);
  dialog.page = true;
  Node* screen = engine::Assets::Instance().Instantiate("Milestone/View", &root);
  if (screen) dialog._mileStoneViewV2 = screen->Get<MileStoneView_V2>();
  BackButton(root, screen).OnClick.Add(&dialog, &MileStoneDialogV2::OnBack);
}

void BuildAnnouncement(Node& root, bool theme) {
  auto& panel = root.Add<NewMileStoneTTPanel>();
  panel.isTheme = theme;
  panel.isTile = !theme;
  auto card = kit::Dialog(root, panel, {.title = theme ? "New Themes" : "New Tiles", .close = theme});
  // The frame's clips, under this template's own triggers.
  const std::string kind = theme ? "theme" : "tile";
  card.animator->AddTransition({.to = "Enter", .conditions = {{kind + "Enter"}}});
  card.animator->AddTransition({.to = "Exit", .conditions = {{kind + "Exit"}}});
  Node& picture = card.Row(380, "picture");
  Node& vfx = kit::Place(picture, "vfx", {0.5f, 0.5f}, {420, 420});
  kit::Glow(vfx, 420, true);
  vfx.SetActive(false);
  panel.VFX = &vfx;
  if (theme) {
    Node& frame = kit::Place(picture, "frame", {0.5f, 0.5f}, {250, 360});
    kit::Slab(frame, kit::Paper, {.radius = 26, .lip = 8}).raycastTarget = false;
    panel.ThemeImg = &kit::Fill(frame, "theme", 12).Add<engine::Image>();
    panel.ThemeImg->preserveAspect = true;
  } else {
    picture.Add<kit::ReadingOrder>();  // the set's first picture where the player starts reading
    for (int i = 0; i < 6; ++i) {
      Node& cell = kit::Place(picture, "tile" + std::to_string(i), {0.5f, 0.5f}, {130, 150},
                              {float(i % 3 - 1) * 150, i < 3 ? 82.f : -82.f});
      kit::Slab(cell, kit::Paper, {.radius = 22, .lip = 8}).raycastTarget = false;
      panel.TileImgs.push_back(&TilePicture(cell));
    }
  }
  if (theme) {
    panel.RightBtn = &card.Button("Use", kit::Leaf);
    panel.LeftBtn = &card.Button("Themes", kit::Teal);
    panel.CloseBtn = card.close;
  } else {
    panel.CloseBtn = &card.Button("OK", kit::Leaf);
  }
}

void BuildUnlockTile(Node& root) {
  auto& dialog = root.Add<UnlockTileDialog>();
  auto card = kit::Dialog(root, dialog, {.title = "New Tiles"});
  Node& grid = card.Row(320, "pictures");
  grid.Add<kit::ReadingOrder>();  // the set's first picture where the player starts reading
  for (int i = 0; i < 6; ++i) {
    Node& cell = kit::Place(grid, "tile" + std::to_string(i), {0.5f, 0.5f}, {130, 140},
                            {float(i % 3 - 1) * 150, i < 3 ? 75.f : -75.f});
    kit::Slab(cell, kit::Paper, {.radius = 22, .lip = 8}).raycastTarget = false;
    dialog.TileImages.push_back(&kit::Figure(kit::Fill(cell, "picture", 14), "", {.size = 88}));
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
  assets.RegisterTemplate("Milestone/MileStoneItem", BuildRowA);
  assets.RegisterTemplate("Milestone/MileStoneFinalButton", BuildFinalA);
  assets.RegisterTemplate(kMileStoneViewA, BuildScreenA);
  assets.RegisterTemplate("Panel/MilestoneDialog", BuildDialogA);
  assets.RegisterTemplate("FloatPanel/MileStoneFloatPanel_New", [](Node& root) { BuildFloat(root, false); });
  assets.RegisterTemplate("FloatPanel/MileStoneFloatPanel", [](Node& root) { BuildFloat(root, true); });
  assets.RegisterTemplate("Panel/NewMileStoneTheme", [](Node& root) { BuildAnnouncement(root, true); });
  assets.RegisterTemplate("Panel/NewMileStoneTile", [](Node& root) { BuildAnnouncement(root, false); });
  assets.RegisterTemplate("Panel/UnlockTile", BuildUnlockTile);
}

}  // namespace progression
