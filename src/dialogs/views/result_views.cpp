// The result panels' templates: the victory dialogs (stars over a cream card under the level's ribbon, the coins
// with their light ring, the green advertisement claim and the plain claim, the coin column at the top), the
// milestone pop-ups that slide in at the bottom, and the level-complete dialogs with the chest and picture-set bars.
#include "dialogs/amount_column.h"
#include "dialogs/coin_move.h"
#include "dialogs/level_complete.h"
#include "dialogs/level_reward_panel.h"
#include "dialogs/milestone_popups.h"
#include "dialogs/victory_dialogs.h"
#include "dialogs/views/parts.h"
#include "dialogs/views/views.h"
#include "engine/anim/animator.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/particle_graphic.h"
#include "engine/ui/shape_graphic.h"
#include "kit/kit.h"
#include "progression/milestones.h"
#include "shell/event_channels.h"

namespace dialogs::views {

using engine::Node;
using engine::Vec2;

namespace {

template <class T>
T* Channel(std::string_view address) {
  auto& assets = engine::Assets::Instance();
  return assets.Has(address) ? assets.Load<T>(address) : nullptr;
}

// What every victory dialog shows: sky, stars, ribbon title, coins, the claim buttons and the coin column.
struct VictoryLayout {
  Node* root = nullptr;
  Node* body = nullptr;
  Node* adGroup = nullptr;
  engine::Button* adButton = nullptr;
  engine::Button* plainButton = nullptr;
  engine::Label* multiple = nullptr;
};

VictoryLayout BuildVictoryLayout(Node& root, VictoryBase& dialog, bool withLines, bool adMultiplier,
                                 std::string_view adKey = "Claim ×2") {
  VictoryLayout v;
  v.root = &parts::Panel(root);
  auto& sky = kit::Fill(root, "Sky").Add<engine::Image>();
  sky.SetSprite("backgrounds/victory");
  Node& body = parts::Body(root, {860, 720}, {0, -60});
  v.body = &body;
  dialog.Container = body;

  // The rays turn behind the stars; they are the banner's animation.
  Node& rays = kit::Place(body, "rays", {0.5f, 0.5f}, {700, 700}, {0, 480});
  auto& rayPicture = kit::Picture(rays, "ui/sunburst");
  rayPicture.color = kit::Sun.face.WithAlpha(0.5f);
  rays.Add<engine::CanvasGroup>();
  dialog.SkeletonAnim = parts::Banner(rays);
  kit::Picture(kit::Place(body, "glow", {0.5f, 0.5f}, {620, 620}, {0, 490}), "ui/glow");

  // The stars are won from the side the player starts reading at, as the level's star bar fills.
  const Vec2 starAt[3] = {{-235, 470}, {0, 530}, {235, 470}};
  const float starSize[3] = {120, 150, 120};
  const float starTurn[3] = {14, 0, -14};
  Node& stars = kit::Fill(body, "stars");
  stars.Add<kit::ReadingOrder>();
  for (size_t i = 0; i < 3; ++i) {
    Node& slot =
        kit::Place(stars, "slot" + std::to_string(i), {0.5f, 0.5f}, Vec2{starSize[i], starSize[i]} * 1.8f, starAt[i]);
    slot.rotation = starTurn[i];
    kit::Picture(slot, "ui/star_slot").color.a = 0.85f;
    Node& star = kit::Place(stars, "star" + std::to_string(i), {0.5f, 0.5f}, {starSize[i], starSize[i]}, starAt[i]);
    star.rotation = starTurn[i];
    kit::Picture(star, "ui/star_gold");
    star.SetActive(false);
    dialog.VictoryStars[i] = star;
    Node& mover = kit::Place(stars, "flystar" + std::to_string(i), {0.5f, 0.5f}, Vec2{starSize[i], starSize[i]} * 1.4f,
                             starAt[i]);
    kit::Picture(mover, "ui/star_gold");
    mover.SetActive(false);
    dialog.Victory_MoveStars[i] = mover;
  }
  dialog.StarsParticle = parts::Twinkles(body, {760, 300});
  dialog.StarsParticle->GetNode().position = {0, 500};

  parts::Ribbon ribbon = parts::TitleRibbon(body, "", kit::Coral, 940, false);
  ribbon.root->position.y = 22;
  Node& title = kit::Place(body, "LevelText", {0.5f, 0.5f}, {700, 100}, {0, 300});
  dialog.LevelText = kit::Figure(title, "LEVEL 1", {.size = kit::type::Title, .on = kit::On::Colour});

  if (withLines) {
    Node& lines = kit::Place(body, "Lines", {0.5f, 0.5f}, {720, 110}, {0, 160});
    kit::Inset(lines);
    lines.Add<kit::ReadingOrder>();
    auto& extra = lines.Add<ExtraVictoryDialogMilestoneUI>();
    extra.TextGroup = lines.Add<engine::CanvasGroup>();
    // Each title ends a gap before its value begins, so that the two read as one line in every language: the
    // boxes meet at `split`, the title keeps to the right of its box and the value to the left of its own. The two
    // titles have boxes of one width and share one size, so that neither reads smaller than the other.
    auto pair = [&lines](engine::Ref<engine::Label>& titleLabel, engine::Ref<engine::Label>& valueLabel,
                         std::string name, float from, float split, float to) {
      constexpr float kGap = 8;
      const auto place = [&](std::string node, float a, float b, bool title) -> engine::Label& {
        Node& n = kit::Place(lines, std::move(node), {0.5f, 0.5f}, {b - a, 80}, {(a + b) / 2, 0});
        return kit::Figure(n, "",
                           {.size = title ? kit::type::Small + 2 : kit::type::Body + 4,
                            .on = kit::On::Cream,
                            .align = title ? engine::HAlign::Right : engine::HAlign::Left,
                            .color = title ? std::optional(engine::Color::Hex(0x8A6A45)) : std::nullopt});
      };
      titleLabel = place(name + "Title", from, split - kGap / 2, true);
      kit::ShareSize(titleLabel->GetNode(), *titleLabel, "title");
      valueLabel = place(std::move(name), split + kGap / 2, to, false);
    };
    kit::Figure(kit::Place(lines, "clock", {0.5f, 0.5f}, {70, 70}, {-310, 0}), "⏱️", {.size = 48, .on = kit::On::Dark});
    pair(extra.timeTitle, extra.timeText, "time", -270, -125, -10);
    pair(extra.comboTitle, extra.comboText, "combo", 10, 155, 345);
    extra.time = Channel<shell::IntVariable>("Variable/TimeInfo");
    extra.combo = Channel<shell::IntVariable>("Variable/ComboInfo");
    dialog.ExtraVictoryDialog = extra;
  }

  // The coins' ring keeps clear of the advertisement's button below it.
  const Vec2 coinAt{-110, withLines ? 15.f : 40.f};
  // The coins lead their amount as the player reads.
  Node& reward = kit::Place(body, "reward", {0.5f, 0.5f}, {860, 0});
  reward.Add<kit::ReadingOrder>();
  Node& ring = parts::PictureAt(reward, "LightRing", "ui/light_ring", {220, 220}, coinAt);
  dialog.LightRingImage = ring;
  Node& gold = parts::PictureAt(reward, "GoldImage", "ui/coin_pile", {150, 150}, coinAt);
  dialog.GoldImage = gold;
  parts::ArriveWith(body, gold);  // the coins are the card's first content
  Node& amount = kit::Place(reward, "GoldText", {0.5f, 0.5f}, {320, 120}, {coinAt.x + 250, coinAt.y});
  dialog.GoldText = kit::Figure(amount, "+ 0", {.size = kit::type::Hero, .on = kit::On::Cream});
  dialog.ItemParent = kit::Place(reward, "ItemParent", {0.5f, 0.5f}, {10, 10}, coinAt);

  Node& group = kit::Place(body, "AdReceiveObject", {0.5f, 0.5f}, {780, 300}, {0, -215});
  v.adGroup = &group;
  group.Add<engine::CanvasGroup>();
  auto& groupImage = group.Add<engine::Image>();
  groupImage.color = {1, 1, 1, 0};
  groupImage.raycastTarget = false;
  dialog.AdReceiveObject = group;
  Node& layout = kit::Place(group, "Layout", {0.5f, 0.5f}, {600, 130}, {0, 65});
  auto& ad = kit::Button(layout, adMultiplier ? "Claim" : adKey, kit::Sky, {.size = {600, 120}, .icon = "ui/play_ad"});
  v.adButton = &ad;
  if (adMultiplier) {
    // "Claim" then "×3" read as one, about the middle of the button: the words end just before the multiplier and
    // grow towards the icon.
    constexpr float kBadgeInset = 125;  // from the button's right edge
    if (Node* words = ad.GetNode().Find("content/label")) {
      const float right = 600 / 2.f - kBadgeInset - 56 - 44 - 10;        // the half width less the badge and a space
      const float left = words->position.x - (564 + words->size.x) / 2;  // the content is 564 wide
      words->size.x = (right - left) - 564;
      words->position.x = (left + right) / 2;
      if (auto* label = words->Get<engine::Label>()) label->align = engine::HAlign::Right;
    }
    ad.GetNode().Add<kit::ReadingOrder>();  // the multiplier follows the words as they are read
    // "×2" is one figure in one box, the sign then the number: it keeps its own order in any language, and the
    // whole of it trades sides with the words, so that it stays beside them.
    constexpr float kTimes = 46, kValue = 56;  // the sign's room (its 44 and a gap of 2) and the number's
    Node& badge = kit::Place(ad.GetNode(), "multiple", {1, 0.5f}, {kTimes + kValue, 100}, {-kBadgeInset, 8});
    Node& value = kit::Place(badge, "value", {1, 0.5f}, {kValue, 100});
    v.multiple =
        &kit::Figure(value, "2", {.size = kit::type::Button, .on = kit::On::Colour, .align = engine::HAlign::Left});
    kit::Figure(kit::Place(badge, "x", {0, 0.5f}, {44, 80}), "×", {.size = kit::type::Button, .on = kit::On::Colour});
  }
  // The plain claim is the dialog's one green action; the advertisement's is an offer.
  v.plainButton = &kit::Button(group, "Claim", kit::Leaf, {.size = {420, 112}});
  Node& plain = v.plainButton->GetNode();
  plain.SetName("Get_");
  plain.position = {0, -70};

  Node& top = kit::Place(root, "GoldColumn", {0, 1}, {320, 100}, {40, -40});
  top.pivot = {0, 1};
  dialog.GoldColumn = parts::CounterColumn(top, true);
  dialog.PopUpContainer = kit::Place(root, "PopUpContainer", {0.5f, 0}, {10, 10}, {0, 220});
  dialog.mScreenButton = parts::TapBlocker(root);
  return v;
}

template <class D>
void WireClaims(D& dialog, const VictoryLayout& v) {
  v.plainButton->OnClick.Add(&dialog, [&dialog] { dialog.OnNextClick(); });
  v.adButton->OnClick.Add(&dialog, [&dialog] { dialog.OnAdNextClick(); });
}

void BuildMileStoneVictory(Node& root, bool withLines) {
  auto& dialog = root.Add<VictoryDialogMileStoneUI>();
  VictoryLayout v = BuildVictoryLayout(root, dialog, withLines, true);
  dialog.MultipleText = *v.multiple;
  dialog.AdReceiveImage = *v.adGroup->Get<engine::Image>();
  dialog.MaskImg = parts::Dim(root, 0);
  dialog.MaskImg->GetNode().SetAsFirstSibling();
  WireClaims(dialog, v);
}

void BuildVictory(Node& root) {
  auto& dialog = root.Add<VictoryDialog>();
  VictoryLayout v = BuildVictoryLayout(root, dialog, false, false);
  WireClaims(dialog, v);
}

void BuildVictoryB(Node& root) {
  auto& dialog = root.Add<VictoryDialogB>();
  VictoryLayout v = BuildVictoryLayout(root, dialog, false, false, "Claim");
  v.plainButton->OnClick.Add(&dialog, [&dialog] { dialog.OnNextClick(); });
  dialog.AdButton.AdButton = *v.adButton;
  // The button wears the multiplier under the pointer as a badge on its right; the words keep between the icon and
  // the badge (a long word shrinks there instead of running under it).
  if (Node* words = v.adButton->GetNode().Find("content/label")) {
    words->size.x -= 202;
    words->position.x -= 101;
  }
  v.adButton->GetNode().Add<kit::ReadingOrder>();  // the badge follows the words as they are read
  Node& badge = kit::Place(v.adButton->GetNode(), "multiple", {1, 0.5f}, {120, 84}, {-90, 6});
  auto& badgeImage = kit::Picture(badge, "ui/multiple_x2");
  badgeImage.raycastTarget = false;
  dialog.AdButton.MultipleImage = badgeImage;
  dialog.AdButton.MultipleSprite = {"ui/multiple_x2", "ui/multiple_x3", "ui/multiple_x4", "ui/multiple_x5"};
  // The coins stand higher to make room for the slider: five areas of x2 x3 x4 x3 x2 and a pointer over them.
  for (Node* part :
       {dialog.GoldImage.Get(), dialog.LightRingImage.Get(), &dialog.GoldText->GetNode(), dialog.ItemParent.Get()})
    part->position.y += 40;
  Node& slider = kit::Place(*v.body, "MultipleRewards", {0.5f, 0.5f}, {700, 80}, {0, -45});
  dialog.MultipleRewardsObject = slider;
  parts::ArriveWith(*v.body, *dialog.GoldImage, {&slider});
  const int32_t multiples[5] = {2, 3, 4, 3, 2};
  const kit::Tone tones[5] = {kit::Sky, kit::Leaf, kit::Sun, kit::Leaf, kit::Sky};
  dialog.Rewards.SlidingRange = 330;
  dialog.Rewards.BrakingDistance = 60;
  dialog.Rewards.UnscaleTime = true;
  for (int i = 0; i < 5; ++i) {
    Node& area = kit::Place(slider, "area" + std::to_string(i), {0.5f, 0.5f}, {136, 76}, {-280.f + 140.f * i, 0});
    Node& light = kit::Fill(area, "highlight", -26);
    auto& glow = kit::Picture(light, "ui/glow");
    glow.preserveAspect = false;
    glow.color.a = 0;
    kit::Slab(area, tones[i], {.radius = 22, .lip = 6, .shadow = false}).raycastTarget = false;
    kit::Figure(kit::Fill(area, "x"), "×" + std::to_string(multiples[i]), {.size = 40, .on = kit::On::Colour});
    dialog.Rewards.AreaList.push_back({engine::Ref<Node>(area), engine::Ref<engine::Image>(glow),
                                       MultipleRewards::AreaType::Center, 1, multiples[i]});
  }
  Node& pointer = kit::Place(slider, "pointer", {0.5f, 0.5f}, {50, 56}, {0, 44});
  kit::Figure(pointer, "▼", {.size = 48, .on = kit::On::Colour, .color = kit::Coral.face});
  dialog.Rewards.Pointer = pointer;
}

void BuildVictoryC(Node& root, bool withLines) {
  auto& dialog = root.Add<VictoryDialogC>();
  VictoryLayout v = BuildVictoryLayout(root, dialog, withLines, false);
  WireClaims(dialog, v);
  // The star board: its states name how many stars stand on it.
  auto& board = v.body->Find("glow")->Add<engine::Animator>();
  for (const char* state : {"board", "board 1", "board 2"}) board.AddState(state);
  dialog.mBordAnimator = board;
  // Ten coins wait at the coin pile; they burst out past "Control3" and curve through "Control1".
  Node& coins = kit::Place(root, "Coins", {0.5f, 0.5f}, {10, 10}, {-110, -20});
  auto& move = coins.Add<CoinMove>();
  kit::Place(coins, "Control3", {0.5f, 0.5f}, {10, 10}, {40, 160});
  kit::Place(coins, "Control1", {0.5f, 0.5f}, {10, 10}, {-520, 620});
  for (int i = 0; i < 10; ++i) {
    Node& coin = kit::Place(coins, "coin" + std::to_string(i), {0.5f, 0.5f}, {84, 84});
    kit::Picture(coin, "ui/coin");
    move.Coins.emplace_back(&coin.Add<OneCoin>());
  }
  dialog.mCoinMove = move;
  Node& sparkle = kit::Place(root, "GoldParticle", {0.5f, 0.5f}, {140, 140});
  kit::Picture(sparkle, "board/sparkle");
  sparkle.SetActive(false);
  dialog.mGoldParticle = sparkle;
}

// --- the milestone pop-ups -----------------------------------------------------------------------------------

struct PopUpLayout {
  Node* content = nullptr;
  engine::Image* fill = nullptr;
  Node* prize = nullptr;
  Node* bg = nullptr;
};

PopUpLayout BuildPopUpLayout(Node& root) {
  PopUpLayout p;
  root.size = {760, 130};
  Node& content = kit::Fill(root, "content");
  p.content = &content;
  auto& pill = content.Add<engine::ShapeGraphic>();
  pill.style.face = kit::NightBlue.WithAlpha(0.85f);
  pill.style.radius = 65;
  pill.style.shadowColor = kit::Shadow;
  pill.style.shadowBlur = 12;
  pill.raycastTarget = false;
  content.Add<kit::ReadingOrder>();  // from the star the player has towards the prize
  parts::PictureAt(content, "star", "ui/star_gold", {120, 120}, {-330, 4});
  parts::FillBar bar = parts::Bar(content, "bar", {480, 52}, {-10, 0});
  p.fill = bar.fill;
  Node& bg = parts::PictureAt(content, "prizeBg", "ui/glow", {190, 190}, {320, 6});
  p.bg = &bg;
  p.prize = &parts::PictureAt(content, "prize", "ui/gift_box", {120, 120}, {320, 6});
  return p;
}

void BuildMileStonePopUp(Node& root) {
  auto& popUp = root.Add<MileStonePopUp>();
  PopUpLayout p = BuildPopUpLayout(root);
  root.position.x = -popUp.OffsetX;
  popUp.FillContent = *p.fill;
  popUp.executeChannel = Channel<shell::VoidEventChannelSO>(channels::kProgress);
  popUp.raiseChannel = Channel<shell::VoidEventChannelSO>(channels::kStarFly);
  popUp.floatPanelChannel = Channel<shell::BoolEventChannelSO>(channels::kFloatPanel);
  popUp.progress = Channel<progression::MileStoneStageProgressSO>(channels::kStageProgress);
  popUp.particle = parts::Twinkles(*p.content, {200, 160});
  popUp.particle->GetNode().position = {320, 0};
}

void BuildVictoryCollectPopUp(Node& root) {
  auto& popUp = root.Add<MSVictoryPopUp>();
  PopUpLayout p = BuildPopUpLayout(root);
  root.position.x = -popUp.offsetX;
  popUp.container = *p.content;
  popUp.containerGroup = p.content->Add<engine::CanvasGroup>();
  popUp.containerGroup->alpha = 0;
  popUp.contentBg = *p.bg;
  popUp.prizeImg = *p.prize;
  popUp.FillContent = *p.fill;
  popUp.vecUpdateProgressSo = Channel<shell::VoidEventChannelSO>(channels::kProgress);
  popUp.vecStarNeedFlySo = Channel<shell::VoidEventChannelSO>(channels::kStarFly);
  popUp.raiseFloatPanelSo = Channel<shell::BoolEventChannelSO>(channels::kFloatPanel);
  popUp.progress = Channel<progression::MileStoneStageProgressSO>(channels::kStageProgress);
  popUp.particle = parts::Twinkles(*p.content, {200, 160});
  popUp.particle->GetNode().position = {320, 0};
}

// --- the level-complete dialogs ------------------------------------------------------------------------------

engine::ClipPtr BannerClip(std::string name, float seconds) {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = std::move(name);
  clip->tracks.push_back({"",
                          "scale",
                          {{0, Vec2{0.3f, 0.3f}, engine::Interp::Smooth},
                           {0.35f, Vec2{1.1f, 1.1f}, engine::Interp::Smooth},
                           {0.55f, Vec2{1, 1}},
                           {seconds, Vec2{1, 1}}}});
  clip->tracks.push_back({"", "alpha", {{0, 0.f}, {0.25f, 1.f}, {seconds, 1.f}}});
  clip->tracks.push_back({"rays", "rotation", {{0, 0.f}, {seconds, -60.f}}});
  return clip;
}

engine::SkeletonView& LevelBanner(Node& body, std::string name, bool groupB) {
  Node& banner = kit::Place(body, std::move(name), {0.5f, 0.5f}, {900, 360}, {0, 330});
  banner.Add<engine::CanvasGroup>();
  Node& rays = kit::Place(banner, "rays", {0.5f, 0.5f}, {560, 560}, {0, 150});
  kit::Picture(rays, "ui/sunburst").color = kit::Sun.face.WithAlpha(0.45f);
  parts::PictureAt(banner, "trophy", "ui/trophy", {230, 230}, {0, 150});
  parts::Ribbon ribbon = parts::TitleRibbon(banner, "Level complete!", kit::Coral, 900);
  ribbon.root->anchorMin = ribbon.root->anchorMax = {0.5f, 0.5f};
  ribbon.root->pivot = {0.5f, 0.5f};
  ribbon.root->position = {0, -40};
  auto& view = banner.Add<engine::SkeletonView>();
  view.AddAnimation(BannerClip(groupB ? "0.6_end" : "shang", groupB ? 3.6f : 2.7f));
  auto out = std::make_shared<engine::Clip>();
  out->name = "danchu";
  out->tracks.push_back({"", "alpha", {{0, 1.f}, {0.3f, 0.f}}});
  view.AddAnimation(out);
  banner.SetActive(false);
  return view;
}

void BuildLevelComplete(Node& root, bool groupB) {
  LevelCompleteBase* dialog = groupB ? static_cast<LevelCompleteBase*>(&root.Add<LevelCompleteDialogB>())
                                     : static_cast<LevelCompleteBase*>(&root.Add<LevelCompleteDialog>());
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& body = parts::Body(root, {820, 560}, {0, -120});
  // The banner stands on its own canvas over the card, below whatever covers this dialog.
  Node& over = kit::Fill(body, "OtherCanvas");
  over.Add<engine::Canvas>().sortOrder = 12;
  dialog->OtherCanvas = over;
  if (groupB) {
    dialog->SkeletonAnimGroupB = LevelBanner(over, "BannerB", true);
  } else {
    static_cast<LevelCompleteDialog*>(dialog)->SkeletonAnim = LevelBanner(over, "Banner", false);
    dialog->SkeletonAnimGroupB = LevelBanner(over, "BannerB", false);
  }

  Node& box = kit::Place(body, "BoxProgress", {0.5f, 0.5f}, {720, 170}, {0, 30});
  dialog->BoxProgressTransform = box;
  parts::ArriveWith(body, box);  // the card comes with its bars, after the banner
  box.Add<kit::ReadingOrder>();  // the chest leads its caption and bar
  kit::Text(kit::Place(box, "caption", {0.5f, 1}, {560, 60}, {60, -6}), "Next chest",
            {.size = kit::type::Body, .on = kit::On::Cream, .align = engine::HAlign::Left});
  dialog->BoxIcon = parts::PictureAt(box, "BoxIcon", "ui/chest_gold_closed", {150, 150}, {-285, -10});
  parts::FillBar boxBar = parts::Bar(box, "bar", {520, 60}, {70, -40});
  dialog->BoxProgressImage = *boxBar.fill;
  dialog->BoxProgressText = *boxBar.caption;

  Node& tiles = kit::Place(body, "TileObject", {0.5f, 0.5f}, {720, 190}, {0, -150});
  dialog->TileObject = tiles;
  Node& tileGroup = kit::Fill(tiles, "TileProgress");
  dialog->TileUnlockBoxProgressTransform = tileGroup;
  tileGroup.Add<kit::ReadingOrder>();
  kit::Text(kit::Place(tileGroup, "caption", {0.5f, 1}, {560, 60}, {60, -6}), "New tiles soon",
            {.size = kit::type::Body, .on = kit::On::Cream, .align = engine::HAlign::Left});
  Node& tileIcon = kit::Place(tileGroup, "TileIcon", {0.5f, 0.5f}, {170, 150}, {-285, -20});
  dialog->TileIcon = tileIcon;
  for (int i = 0; i < 2; ++i) {
    Node& tile = kit::Place(tileIcon, "tile" + std::to_string(i), {0.5f, 0.5f}, {100, 110}, {-30.f + 60.f * i, 0});
    tile.rotation = i ? -8.f : 8.f;
    kit::Picture(tile, "board/tile");
    Node& face = kit::Place(tile, "picture", {0.5f, 1}, {80, 80}, {0, -8});
    auto& picture = kit::Picture(face, "board/sparkle");
    (i ? dialog->NextTile2 : dialog->NextTile1) = picture;
    // The coming set's pictures are mostly emoji: a label beside the image shows them (see LoadNextTiles).
    auto& emoji = face.Add<engine::Label>();
    emoji.SetFamily("Noto Color Emoji");
    emoji.size = 56;
    emoji.raycastTarget = false;
    emoji.SetEnabled(false);
  }
  parts::FillBar tileBar = parts::Bar(tileGroup, "bar", {520, 60}, {70, -50});
  dialog->TileUnlockBoxProgressImage = *tileBar.fill;
  dialog->TileUnlockBoxProgressText = *tileBar.caption;
}

// The single coin reward: a sun ribbon over the rewards in their light ring, the amount in words under them, the
// green plain claim and the doubling advertisement as the offer beside it.
void BuildLevelReward(Node& root) {
  auto& panel = root.Add<LevelRewardPanel>();
  panel.ImageMaxScale = 1.5f;
  panel.TextMaxScale = 1.2f;
  panel.ShowAmount = false;  // the amount line says it
  auto card = kit::Dialog(root, panel, {.title = "Level Reward", .ribbon = kit::Sun});
  Node& stage = card.Row(340, "Rewards");
  Node& ring = kit::Place(stage, "LightRing", {0.5f, 0.5f}, {440, 440});
  kit::Glow(ring, 440, true);
  panel.LightingRing = ring;
  Node& items = kit::Place(stage, "Items", {0.5f, 0.5f}, {300, 240});
  items.Add<engine::RowLayout>().mainAlign = engine::Align::Center;
  panel.itemParent = items;
  panel.AmoutText = kit::Figure(card.Row(110, "Amount"), "", {.size = kit::type::Title});
  card.Text("Well played! Here are your coins.", {.size = kit::type::Body}, 80);
  Node& buttons = card.Row(190, "Buttons");
  auto& claim = kit::Button(kit::Place(buttons, "Claim", {0.5f, 0.5f}, {330, 150}, {-185, 0}), "Claim", kit::Leaf,
                            {.size = {330, 150}});
  claim.OnClick.Add(&panel, &LevelRewardPanel::OnGetClick);
  Node& ad = kit::Place(buttons, "AdClaim", {0.5f, 0.5f}, {330, 150}, {185, 0});
  kit::Button(ad, "Claim ×2", kit::Sky, {.size = {330, 150}, .icon = "ui/play_ad"})
      .OnClick.Add(&panel, &LevelRewardPanel::OnAdGetClick);
  panel.AdButtonObject = ad;
}

}  // namespace

void RegisterItemViews();
void RegisterFailureViews();
void RegisterInGameViews();

}  // namespace dialogs::views

namespace dialogs {

void RegisterViews() {
  channels::Register();
  auto& assets = engine::Assets::Instance();
  for (const char* variable : {"Variable/TimeInfo", "Variable/ComboInfo"})
    if (!assets.Has(variable))
      assets.RegisterData<shell::IntVariable>(variable, [] { return std::make_unique<shell::IntVariable>(); });
  views::RegisterItemViews();
  using engine::Node;
  assets.RegisterTemplate("Panel/VictoryDialog_MileStone_UI_Opt",
                          [](Node& root) { views::BuildMileStoneVictory(root, false); });
  assets.RegisterTemplate("Panel/VictoryDialog_MileStone_UI_Opt_B",
                          [](Node& root) { views::BuildMileStoneVictory(root, true); });
  assets.RegisterTemplate("Panel/Victory", views::BuildVictory);
  assets.RegisterTemplate("Panel/VictoryB", views::BuildVictoryB);
  assets.RegisterTemplate("Panel/VictoryDialog_C", [](Node& root) { views::BuildVictoryC(root, false); });
  assets.RegisterTemplate("Panel/VictoryDialog_CB", [](Node& root) { views::BuildVictoryC(root, true); });
  assets.RegisterTemplate("Popup/MileStonePopUp", views::BuildMileStonePopUp);
  assets.RegisterTemplate("milestone/popup/victory_start_collect", views::BuildVictoryCollectPopUp);
  assets.RegisterTemplate("Panel/LevelComplete", [](Node& root) { views::BuildLevelComplete(root, false); });
  assets.RegisterTemplate("Panel/LevelComplete_B", [](Node& root) { views::BuildLevelComplete(root, true); });
  assets.RegisterTemplate(std::string(LevelRewardPanel::kAddress), views::BuildLevelReward);
  views::RegisterFailureViews();
  views::RegisterInGameViews();
}

}  // namespace dialogs
