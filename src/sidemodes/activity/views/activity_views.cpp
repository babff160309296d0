// The events' templates (activity_views.h): the Events view on a cream card under its two tabs, a snowy road of
// level points that winds down the route, award cards of badge rows, and the dialogs in the game's cream-and-ribbon
// look.
#include "sidemodes/activity/views/activity_views.h"

#include <memory>
#include <string>

#include "data/localisation.h"
#include "dialogs/views/parts.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "kit/kit.h"
#include "shop/views/views.h"
#include "sidemodes/activity.h"
#include "sidemodes/activity/event_parts.h"

namespace sidemodes::views {

namespace {
using engine::Node;
using engine::Vec2;
namespace parts = dialogs::views::parts;

// The route's geometry, canvas units. A piece holds two points; pieces overlap by the 26 units that each moves its
// pictures down (InAppActivityRoute::ShiftFor), so every piece's road meets the next one's.
constexpr float kPieceHeight = 230;
constexpr float kPieceOverlap = 26;
constexpr float kFirstPointY = 55;    // from a piece's top
constexpr float kSecondPointY = 165;  // from a piece's top
constexpr float kPointSize = 150;
// Past the last point: the pictures' shift of the last piece (13 x 86 - 26), and a little snow below it, so that at
// the route's end the last point stands in the lower half of the view, the levels before it above.
constexpr float kRouteTail = 1092 + 110;

// The view's layout from the top and bottom of the screen. Under the card, the time left stands in the room between
// the card's bottom edge and the large button's top, clear of both.
constexpr float kTabsTop = 340;
constexpr float kPanelTop = 480;
constexpr float kPanelBottom = 540;
constexpr float kButtonBottom = 200 + 40;  // above the home's bottom bar
constexpr float kButtonHeight = 180;

struct PieceLook {
  float first, second;  // x of the two points
  const char* road;
};
// Route_1: the start; Route_2 and Route_3 alternate down the route.
constexpr PieceLook kPieces[] = {
    {0, 0, "sidemodes/event_route_start"},
    {-250, 100, "sidemodes/event_route_right"},
    {300, -50, "sidemodes/event_route_left"},
};

engine::Image& Art(Node& node, std::string_view address) {
  auto& image = node.Add<engine::Image>();
  image.SetSprite(std::string(address));
  image.preserveAspect = true;
  return image;
}

engine::Label& Words(Node& node, std::string text, float size, kit::On on) {
  return kit::Figure(node, std::move(text), {.size = size, .on = on});
}

void Hide(Node& node) { node.SetActive(false); }

// The time left on a dark pill behind a clock. The pill holds the longest time of every language at its size
// ("13 ngày 23 giờ", "13 يوم 23 ساعة").
constexpr Vec2 kCountDownSize{460, 92};
engine::Label& CountDownPill(Node& clock) {
  clock.Add<kit::ReadingOrder>();  // the clock leads the time as the player reads
  kit::Slab(clock, {kit::NightBlue, kit::Ink}, {.radius = 46, .lip = 8}).raycastTarget = false;
  kit::Picture(kit::Place(clock, "icon", {0, 0.5f}, {72, 72}, {50, 2}), "ui/clock");
  // The words start right of the clock and keep its gap from the pill's other end.
  Node& words = kit::Place(clock, "CountDownText", {0.5f, 0.5f}, {kCountDownSize.x - 152, 80}, {56, 2});
  return Words(words, "", kit::type::Body, kit::On::Colour);
}

// ---- the route -------------------------------------------------------------------------------------------------

InAppActivityEventPoint& BuildPoint(Node& container, std::string name, Vec2 at) {
  Node& node = kit::Place(container, std::move(name), {0.5f, 1}, {kPointSize, kPointSize}, at);
  auto& point = node.Add<InAppActivityEventPoint>();
  Node& content = kit::Fill(node, "ContentImg");
  point.ContentImg = &Art(content, EventArt(kPointPassed));
  Node& text = kit::Fill(node, "LevelIdText", 14);
  point.LevelIdText = &Words(text, "", kit::type::Heading, kit::On::Colour);
  Node& badge = kit::Place(node, "BadgeImg", {0.5f, 0.5f}, {170, 170});
  point.BadgeImg = &Art(badge, EventArt(kBadgeLocked));
  Node& border = kit::Place(node, "BorderImg", {0.5f, 0.5f}, {196, 196});
  Art(border, "sidemodes/event_badge_frame").raycastTarget = false;
  Node& lockBody = kit::Place(border, "LockBody", {0.5f, 0}, {64, 56}, {0, 20});
  Art(lockBody, "sidemodes/event_lock_body");
  Node& shackle = kit::Place(border, "LockTopImg", {0.5f, 0}, {44, 40}, {0, 62});
  Art(shackle, "sidemodes/event_lock_shackle");
  shackle.SetSiblingIndex(lockBody.SiblingIndex());  // behind the body
  point.BorderImg = border;
  point.LockTopImg = shackle;
  Node& lock = kit::Fill(node, "LockContainer");
  lock.Add<engine::Image>().color = engine::Color::Hex(0x24324F, 0.25f);
  point.LockContainer = lock;
  for (Node* n : {&content, &text, &badge, &border, &lock}) Hide(*n);
  return point;
}

void BuildRoutePiece(Node& root, const PieceLook& look, bool start) {
  root.size = {1000, kPieceHeight};
  root.Add<engine::LayoutElement>().preferredHeight = kPieceHeight;
  auto& route = root.Add<InAppActivityRoute>();
  Node& container = kit::Fill(root, "Container");
  route.Container = container;
  // The road runs a little past the piece's bottom, under the next piece's top.
  Node& road = kit::Place(container, "RouteImg", {0.5f, 1}, {1000, kPieceHeight + kPieceOverlap + 30});
  road.pivot = {0.5f, 1};
  auto& roadImage = road.Add<engine::Image>();
  roadImage.SetSprite(look.road);
  roadImage.raycastTarget = false;
  route.RouteImg = road;
  if (start) {
    Node& sign = kit::Place(container, "start", {0.5f, 1}, {260, 110}, {-40, -40});
    kit::Slab(sign, kit::Coral, {.radius = 30, .lip = 10}).raycastTarget = false;
    kit::Text(kit::Fill(sign, "words", 10), "Start", {.size = kit::type::Body, .on = kit::On::Colour});
    return;
  }
  route.FirstLevelPoint = &BuildPoint(container, "FirstLevelPoint", {look.first, -kFirstPointY + kPointSize / 2});
  route.SecondLevelPoint = &BuildPoint(container, "SecondLevelPoint", {look.second, -kSecondPointY + kPointSize / 2});
  route.FirstLevelPoint->GetNode().pivot = {0.5f, 1};
  route.SecondLevelPoint->GetNode().pivot = {0.5f, 1};
}

// ---- awards ----------------------------------------------------------------------------------------------------

void BuildBadgeGroup(Node& root, int places) {
  constexpr float kPlace = 150, kGap = 22;
  const float width = places * kPlace + (places - 1) * kGap;
  root.size = {width, kPlace};
  auto& group = root.Add<OwnedBadgeGroup>();
  for (int i = 0; i < places; ++i) {
    Node& place = kit::Place(root, "badge" + std::to_string(i), {0, 0.5f}, {kPlace, kPlace}, {i * (kPlace + kGap), 0});
    group.Places.push_back(&Art(place, EventArt(kBadgeLocked)));
  }
}

void BuildAwardItem(Node& root, bool twoLines) {
  const float height = twoLines ? 520 : 340;
  root.size = {940, height};
  root.Add<engine::LayoutElement>().preferredHeight = height + 24;
  auto& item = root.Add<InAppAwardItem>();
  Node& card = kit::Fill(root, "BgImg");
  kit::Card(card);
  Node& ribbon = kit::Place(root, "ActivityTitle", {0.5f, 1}, {620, 100}, {0, 40});
  ribbon.pivot = {0.5f, 1};
  kit::Slab(ribbon, kit::Coral, {.radius = 30, .lip = 10}).raycastTarget = false;
  kit::Text(kit::Fill(ribbon, "words", 10), "Merry Christmas", {.size = kit::type::Heading, .on = kit::On::Colour});
  Node& date = kit::Place(root, "DateText", {0.5f, 1}, {860, 60}, {0, -100});
  date.pivot = {0.5f, 1};
  item.DateText = &Words(date, "", kit::type::Body, kit::On::Cream);
  // One line: both rows share the place under the date (a full row of five, or the rest of it).
  Node& one = kit::Place(root, "ContainerOne", {0.5f, 1}, {860, 160}, {0, -172});
  Node& two = kit::Place(root, "ContainerTwo", {0.5f, 1}, {860, 160}, {0, twoLines ? -344.f : -172.f});
  for (Node* row : {&one, &two}) {
    auto& layout = row->Add<engine::RowLayout>();
    layout.mainAlign = engine::Align::Center;
  }
  item.ContainerOne = one;
  item.ContainerTwo = two;
}

// ---- the view --------------------------------------------------------------------------------------------------

// A tab: a quiet cream look and a raised teal one, one of them shown.
// How far a tab's words keep from its ends, and the big button's words (with their outline) from its sides.
constexpr float kTabEnds = 34;
constexpr float kBigButtonSides = 60;

engine::Button& Tab(Node& parent, std::string name, std::string_view key, float x, Node*& normal, Node*& selected) {
  Node& node = kit::Place(parent, std::move(name), {0.5f, 1}, {440, 120}, {x, -kTabsTop});
  auto& button = node.Add<engine::Button>();
  auto& hit = node.Add<engine::Image>();
  hit.color = engine::Color{0, 0, 0, 0};
  Node& off = kit::Fill(node, "BtnTextNormal");
  kit::Slab(off, kit::Paper, {.radius = 36, .lip = 10}).raycastTarget = false;
  // The words keep clear of the pill's round ends.
  Node& offWords = kit::Fill(off, "words", 12);
  offWords.size.x = -2 * kTabEnds;
  auto& offText = kit::Text(offWords, key, {.size = kit::type::Button, .on = kit::On::Cream});
  Node& on = kit::Fill(node, "BtnTextSelected");
  kit::Slab(on, kit::Teal, {.radius = 36, .lip = 10}).raycastTarget = false;
  Node& onWords = kit::Fill(on, "words", 12);
  onWords.size.x = -2 * kTabEnds;
  auto& onText = kit::Text(onWords, key, {.size = kit::type::Button, .on = kit::On::Colour});
  // The tabs side by side show their words at one size, whichever of them is chosen.
  kit::ShareSize(node, offText, "tab").otherLook = engine::Ref<engine::Label>(&onText);
  normal = &off;
  selected = &on;
  return button;
}

// A scroll area inside the content card; its content is a column that grows with what it holds.
std::pair<Node*, Node*> Scroll(Node& panel, std::string name) {
  Node& area = kit::Fill(panel, std::move(name), 18);
  auto& scroll = area.Add<engine::ScrollView>();
  area.Add<engine::RectMask>();
  area.Add<engine::Image>().color = engine::Color{0, 0, 0, 0};  // takes the drags between the points
  Node& column = kit::Place(area, "Content", {0.5f, 1}, {1000, 100});
  column.pivot = {0.5f, 1};
  auto& layout = column.Add<engine::ColumnLayout>();
  layout.crossAlign = engine::Align::Center;
  column.Add<engine::ContentSizeFitter>();
  scroll.content = column;
  return {&area, &column};
}

}  // namespace

void BuildEventView(EventView& view) {
  Node& root = view.GetNode();
  auto& route = *view.Route;
  auto& badges = *view.Badges;

  Node* off = nullptr;
  Node* on = nullptr;
  // The tabs in reading order: the route first.
  Node& tabs = kit::Fill(root, "Tabs");
  tabs.Add<kit::ReadingOrder>();
  view.EventBtn = &Tab(tabs, "EventBtn", "Route", -225, off, on);
  route.BtnTextNormal = off;
  route.BtnTextSelected = on;
  view.AwardsBtn = &Tab(tabs, "AwardsBtn", "Awards", 225, off, on);
  badges.BtnTextNormal = off;
  badges.BtnTextSelected = on;
  view.EventBtn->OnClick.Add(&view, &EventView::ClickEventBtn);
  view.AwardsBtn->OnClick.Add(&view, &EventView::ClickRewardBtn);

  // The content card: a frame of the tab's colour around a snowy field (route) or a cream one (awards).
  Node& panel = kit::Fill(root, "BgContainer");
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.size = {-60, -(kPanelTop + kPanelBottom)};
  panel.position = {0, (kPanelBottom - kPanelTop) / 2};
  view.BgContainer = panel;
  Node& routeFrame = kit::Fill(panel, "RouteFrame");
  kit::Slab(routeFrame, kit::Teal, {.radius = 48, .lip = 14}).raycastTarget = false;
  Node& awardsFrame = kit::Fill(panel, "AwardsFrame");
  kit::Slab(awardsFrame, kit::Sun, {.radius = 48, .lip = 14}).raycastTarget = false;
  view.ViewContentBgs = {routeFrame, awardsFrame};
  Node& border = kit::Fill(panel, "BorderBgImg", 14);
  view.BorderBgImg = border;
  Node& snow = kit::Fill(border, "RouteField");
  kit::Picture(snow, "sidemodes/event_route_field").preserveAspect = false;
  Node& cream = kit::Fill(border, "AwardsField");
  kit::Inset(cream, kit::Cream);
  view.ContentBgImgs = {snow, cream};
  auto& panelImage = panel.Add<engine::Image>();
  panelImage.color = engine::Color{0, 0, 0, 0};
  view.PanelBgImage = &panelImage;
  view.ContentBgImg = snow.Get<engine::Image>();
  awardsFrame.SetActive(false);
  cream.SetActive(false);

  auto [routeArea, routeColumn] = Scroll(border, "EventScroll");
  view.EventScrollTransform = routeArea;
  route.ScrollView = routeArea;
  route.ScrollRect = routeArea->Get<engine::ScrollView>();
  route.Content = routeColumn;
  route.EventItemParent = routeColumn;
  routeColumn->Get<engine::ColumnLayout>()->spacing = -kPieceOverlap;
  routeColumn->Get<engine::ColumnLayout>()->padding.bottom = kRouteTail;
  auto [awardsArea, awardsColumn] = Scroll(border, "RewardsShopScroll");
  view.RewardsShopScrollTransform = awardsArea;
  badges.ScrollView = awardsArea;
  badges.ScrollRect = awardsArea->Get<engine::ScrollView>();
  badges.Content = awardsColumn;
  badges.EventBadgeItemParent = awardsColumn;
  awardsColumn->Get<engine::ColumnLayout>()->spacing = 10;
  awardsArea->SetActive(false);

  // The tip stands low in the card, under a snowman: the route's point of reference for scrolling (level 4's point
  // stands above it at the top of the route).
  Node& tip = kit::Place(border, "EmptyTipText", {0.5f, 1}, {860, 140}, {0, -700});
  view.EmptyTipText = &kit::Figure(tip, "", {.size = kit::type::Heading, .on = kit::On::Cream, .wrap = true});
  view.EmptyTipText->SetText(data::MultilingualExtension::ToMultilingual("More Events Coming Soon"));
  // Over it the snowman on a soft glow, large enough that the two fill the card from its top down, as a page
  // meant to stand empty for a while.
  Node& snowman = kit::Place(tip, "picture", {0.5f, 1}, {480, 480}, {0, 540});
  kit::Glow(snowman, 600, true);
  kit::Picture(kit::Fill(snowman, "art"), "sidemodes/event_empty");
  tip.SetActive(false);
  view.mask = border;

  // Under the card: the time left and the large button.
  constexpr float buttonTop = kButtonBottom + kButtonHeight;
  Node& clock = kit::Place(root, "CountDown", {0.5f, 0}, kCountDownSize,
                           {0, buttonTop + (kPanelBottom - buttonTop - kCountDownSize.y) / 2});
  view.CountDownText = &CountDownPill(clock);
  view.CountDownParent = clock;

  Node& big = kit::Place(root, "ViewButton", {0.5f, 0}, {640, kButtonHeight}, {0, kButtonBottom});
  auto& bigButton = big.Add<engine::Button>();
  view.ViewButtonImage = &Art(big, EventArt(kPlayButtonBg));
  view.ViewButtonImage->preserveAspect = false;
  Node& play = kit::Fill(big, "ChallengeText", 24);
  play.size.x = -2 * kBigButtonSides;
  play.position.y = 6;
  kit::Text(play, "Play", {.size = kit::type::Hero, .on = kit::On::Colour});
  Node& awards = kit::Fill(big, "ShowAwardsText", 24);
  awards.size.x = -2 * kBigButtonSides;
  awards.position.y = 6;
  kit::Text(awards, "Awards", {.size = kit::type::Hero, .on = kit::On::Colour});
  awards.SetActive(false);
  view.ChallengeText = play.Get<engine::Label>();
  view.ShowAwardsText = awards.Get<engine::Label>();
  view.ViewButton = &bigButton;
  bigButton.OnClick.Add(&view, &EventView::ClickViewBtn);

  // The older claim flight: a badge picture that flies from the button to its point.
  Node& fly = kit::Place(root, "AwardAniImage", {0.5f, 0}, {200, 200}, {0, 460});
  Art(fly, EventArt(kBadgeLocked));
  fly.SetActive(false);
  view.AwardAniImage = fly;
  Node& effect = kit::Place(root, "AwardEffectContainer", {0.5f, 0}, {400, 400}, {0, 460});
  kit::Glow(effect, 400, true);
  auto& claim = kit::Button(effect, "Claim", kit::Leaf, {.size = {360, 130}});
  claim.OnClick.Add(&view, &EventView::ClickObtainBadgeBtn);
  view.GetRewardBtn = &claim;
  effect.SetActive(false);
  view.AwardEffectContainer = effect;
}

HomeActivityButton& DressHomeActivityButton(Node& slot, engine::Button& entrance) {
  auto& button = slot.Add<HomeActivityButton>();
  button.Root = slot;
  button.EntranceBtn = &entrance;
  Node& caption = kit::Place(slot, "EntranceText", {0.5f, 0}, {176, 84}, {0, -10});
  button.EntranceText = &kit::Figure(caption, "", {.size = kit::type::Small, .on = kit::On::Colour});
  button.EntranceText->lineSpacing = 0.85f;
  engine::Button& tip = kit::IconButton(slot, "❔", kit::Teal, {70, 70});
  tip.GetNode().anchorMin = tip.GetNode().anchorMax = {0, 1};
  tip.GetNode().position = {18, -10};
  // A small sign over the entry's corner, with a full-sized target around it.
  Node& reach = kit::Place(tip.GetNode(), "reach", {0.5f, 0.5f}, {kit::MinTouch, kit::MinTouch});
  reach.Add<engine::Image>().color = engine::Color{0, 0, 0, 0};
  button.TipBtn = &tip;
  entrance.OnClick.Add(&button, &HomeActivityButton::ClickEntranceBtn);
  tip.OnClick.Add(&button, &HomeActivityButton::ClickTipBtn);
  slot.SetActive(false);  // until the home's check finds an event
  return button;
}

namespace {

// ---- the dialogs -----------------------------------------------------------------------------------------------

void BuildInfoDialog(Node& root) {
  auto& dialog = root.Add<InAppActivityInfoDialog>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  constexpr float kWidth = 860, kRibbon = 960, kBadge = 150, kBadgeAt = -30;
  Node& body = parts::Body(root, {kWidth, 1180});
  dialog.Container = body;
  // The title keeps a title's gap from the badge at the ribbon's left, and as much from the right end, where the
  // close button narrows it further where it needs to.
  const float ends = (kRibbon - kWidth) / 2 + kBadgeAt + kBadge + kit::kTitleGap;
  parts::TitleRibbon(body, "Merry Christmas", kit::Coral, kRibbon).title->GetNode().size = {-2 * ends, -40};
  Node& title = kit::Place(body, "TitleImg", {0, 1}, {kBadge, kBadge}, {kBadgeAt, 80});
  dialog.TitleImg = &Art(title, EventArt(BadgeAddress(3)));
  Node& picture = kit::Place(body, "BgImg", {0.5f, 1}, {760, 480}, {0, -140});
  dialog.BgImg = &Art(picture, EventArt(kInfoDialogBg));
  parts::Words(body, "A winter event has begun! Clear the event levels and win badges.", {740, 150}, {0, -125});
  Node& clock = kit::Place(body, "CountDown", {0.5f, 1}, kCountDownSize, {0, -820});
  auto& countDown = clock.Add<InAppActivityCountDown>();
  countDown.CountDownText = &CountDownPill(clock);
  dialog.CountDown = &countDown;
  auto& go = parts::ButtonAt(body, "Go", kit::Leaf, {0, -445}, {.size = {460, 150}});
  go.OnClick.Add(&dialog, &InAppActivityInfoDialog::ClickChallengeBtn);
  dialog.ChallengeBtn = &go;
  auto& close = kit::CloseButton(body);
  close.OnClick.Add(&dialog, &InAppActivityInfoDialog::ClickCloseBtn);
  dialog.CloseBtn = &close;
}

void BuildDescriptionDialog(Node& root) {
  auto& dialog = root.Add<InAppActivityDescriptionDialog>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  // The body slides in a holder that is lifted clear of the play button; the veil stays where it is.
  Node& lift = kit::Fill(root, "lift");
  Node& body = parts::Body(lift, {820, 900});
  shop::views::KeepClearOfThePlayButton(lift, body);
  dialog.Container = body;
  parts::TitleRibbon(body, "Event", kit::Coral, 900);
  parts::PictureAt(body, "picture", EventArt(BadgeAddress(3)), {170, 170}, {0, 230});
  parts::Words(body, "Play the event levels one after another before the time runs out.", {700, 150}, {0, 60});
  parts::Words(body, "Some levels carry a badge: win them to fill your awards.", {700, 150}, {0, -90});
  auto& ok = parts::ButtonAt(body, "Got it!", kit::Leaf, {0, -310}, {.size = {420, 140}});
  ok.OnClick.Add(&dialog, &InAppActivityDescriptionDialog::ClickGotItBtn);
  dialog.GotItBtn = &ok;
}

void BuildRewardPanel(Node& root) {
  auto& panel = root.Add<InAppActivityRewardPanel>();
  parts::Panel(root);
  parts::Dim(root, 0.7f);
  Node& body = parts::Body(root, {780, 820});
  panel.Container = body;
  parts::TitleRibbon(body, "New Badge!", kit::Sun, 880);
  kit::Glow(kit::Place(body, "glow", {0.5f, 0.5f}, {10, 10}, {0, 70}), 460, true);
  Node& badge = kit::Place(body, "RewardImg", {0.5f, 0.5f}, {300, 300}, {0, 70});
  panel.RewardImg = &Art(badge, EventArt(kBadgeLocked));
  badge.SetActive(false);
  auto& claim = parts::ButtonAt(body, "Claim", kit::Leaf, {0, -270}, {.size = {420, 140}});
  claim.OnClick.Add(&panel, &InAppActivityRewardPanel::ClickGetAward);
  panel.RewardBtn = &claim;
  panel.itemParent = kit::Fill(body, "items");
  panel.SingleItemParent = kit::Fill(body, "item");
}

void BuildBadgeBPanel(Node& root) {
  auto& panel = root.Add<ExpBadgeBPanel>();
  parts::Panel(root);
  auto& dim = parts::Dim(root, 0.75f);
  panel.Mask = dim.GetNode();
  Node& body = kit::Fill(root, "Container");
  panel.Container = body;
  Node& ribbon = kit::Place(body, "title", {0.5f, 0.5f}, {700, 140}, {0, 430});
  kit::Slab(ribbon, kit::Sun, {.radius = 44, .lip = 12}).raycastTarget = false;
  kit::SlabWords(ribbon, "words", "New Badge!");
  Node& light = kit::Place(body, "LightImg", {0.5f, 0.5f}, {10, 10}, {0, 80});
  kit::Glow(light, 720, true);
  panel.LightImg = light;
  panel.openParticle = &parts::Twinkles(body, {600, 600});
  panel.openParticle->GetNode().position = {0, 80};
  Node& badge = kit::Place(body, "BadgeImg", {0.5f, 0.5f}, {380, 380}, {0, 80});
  panel.BadgeImg = &Art(badge, EventArt(kBadgeLocked));
  auto& claim = parts::ButtonAt(body, "Claim", kit::Leaf, {0, -330}, {.size = {440, 150}});
  claim.OnClick.Add(&panel, &ExpBadgeBPanel::OnGetClick);
  panel.ClaimBtn = &claim;
  panel.ControlPoint = kit::Place(body, "ControlPoint", {0.5f, 0.5f}, {10, 10}, {420, 520});
}

void BuildBadgeAPanel(Node& root) {
  auto& panel = root.Add<ExpBadgeAPanel>();
  parts::Panel(root);
  parts::Dim(root, 0.75f);
  Node& body = parts::Body(root, {820, 980});
  panel.Container = body;
  parts::TitleRibbon(body, "Badge Reward", kit::Sun, 900);
  Node& chest = kit::Place(body, "chest", {0.5f, 0.5f}, {360, 360}, {0, 120});
  Node& closed = kit::Fill(chest, "closed");
  kit::Picture(closed, "ui/chest_gold_closed");
  Node& opened = kit::Fill(chest, "opened");
  kit::Picture(opened, "ui/chest_gold_open");
  auto& skeleton = chest.Add<engine::SkeletonView>();
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "baoxiang";
  clip->tracks.push_back({"",
                          "scale",
                          {{0, Vec2{0.6f, 0.6f}, engine::Interp::Smooth},
                           {0.35f, Vec2{1.1f, 1.1f}},
                           {0.5f, Vec2{1, 1}},
                           {0.7f, Vec2{1.08f, 0.92f}},
                           {0.85f, Vec2{1, 1}}}});
  clip->tracks.push_back({"closed", "active", {{0, true}, {0.8f, false}}});
  clip->tracks.push_back({"opened", "active", {{0, false}, {0.8f, true}}});
  clip->events.push_back({0.8f, "open"});
  skeleton.AddAnimation(clip);
  panel.skeletonView = &skeleton;
  panel.openParticle = &parts::Twinkles(body, {600, 400});
  panel.openParticle->GetNode().position = {0, 120};
  panel.itemParent = kit::Place(body, "items", {0.5f, 0.5f}, {10, 10}, {0, 120});
  for (float x : {-170.f, 170.f})
    panel.bottomTransforms.push_back(kit::Place(body, "place", {0.5f, 0.5f}, {10, 10}, {x, -170}));
  parts::ButtonAt(body, "Claim", kit::Leaf, {0, -370}, {.size = {420, 140}})
      .OnClick.Add(&panel, &ExpBadgeAPanel::OnGetClick);
}

}  // namespace

void RegisterActivityViews() {
  RegisterEventArt();
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate("InAppActivity/InAppActivityRoute_1",
                          [](Node& root) { BuildRoutePiece(root, kPieces[0], true); });
  assets.RegisterTemplate("InAppActivity/InAppActivityRoute_2",
                          [](Node& root) { BuildRoutePiece(root, kPieces[1], false); });
  assets.RegisterTemplate("InAppActivity/InAppActivityRoute_3",
                          [](Node& root) { BuildRoutePiece(root, kPieces[2], false); });
  assets.RegisterTemplate("InAppActivity/InAppActivityAwardItemOneLine",
                          [](Node& root) { BuildAwardItem(root, false); });
  assets.RegisterTemplate("InAppActivity/InAppActivityAwardItemTwoLine",
                          [](Node& root) { BuildAwardItem(root, true); });
  const char* groups[] = {"OneBadge", "TwoBadge", "ThreeBadge", "FourBadge", "FiveBadge"};
  for (int i = 0; i < 5; ++i)
    assets.RegisterTemplate(std::string("InAppActivity/Christmas/") + groups[i],
                            [places = i + 1](Node& root) { BuildBadgeGroup(root, places); });
  assets.RegisterTemplate("Panel/InAppActivityInfoDialog", BuildInfoDialog);
  assets.RegisterTemplate("Panel/InAppActivityDescriptionDialog", BuildDescriptionDialog);
  assets.RegisterTemplate("Panel/InAppActivityReward", BuildRewardPanel);
  assets.RegisterTemplate("Panel/InAppActivityExpBadgeBPanel", BuildBadgeBPanel);
  assets.RegisterTemplate("Panel/InAppActivityExpBadgeAPanel", BuildBadgeAPanel);
}

}  // namespace sidemodes::views
