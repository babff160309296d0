// The failure panels' templates: the two revive offers (a picture in a draining ring, the extra time, the revive
// button; in economy group C the coin revive and a way to give up), the failed dialog, the timer-removal offer, and
// the older failure panels.
#include "dialogs/amount_column.h"
#include "dialogs/revive_dialogs.h"
#include "dialogs/unlimited_time.h"
#include "dialogs/views/parts.h"
#include "dialogs/views/views.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_view.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "kit/kit.h"

namespace dialogs::views {

using engine::Node;
using engine::Vec2;

namespace {

void BuildReviveOffer(Node& root, ReviveOffer& offer, bool bomb) {
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& container = kit::Place(root, "Container", {0.5f, 0.5f}, {0, 0}, {0, -40});
  offer.Container = container;
  Node& bg = kit::Place(container, "bg", {0.5f, 0.5f}, {720, 900}, {2.5f, 70});
  kit::Card(bg);
  offer.mBg = bg;
  parts::TitleRibbon(bg, bomb ? "The bomb exploded!" : "Time’s up!", kit::Coral, 820);

  Node& picture = parts::PictureAt(bg, "picture", bomb ? "board/bomb" : "ui/clock", {190, 190}, {0, 200});
  // The countdown: a ring that drains around the picture, with its number in a badge.
  Node& progress = kit::Fill(bg, "Progress");
  offer.Progress = progress;
  Node& ringNode = kit::Place(progress, "ring", {0.5f, 0.5f}, {280, 280}, {0, 200});
  auto& ring = ringNode.Add<engine::Image>();
  ring.SetSprite("board/bomb_timer_ring");
  ring.mode = engine::Image::Mode::Filled;
  ring.fillMethod = engine::FillMethod::Radial;
  ring.fillAmount = 1;
  ring.raycastTarget = false;
  offer.progressBar.progressImage = ring;
  Node& badge = kit::Place(progress, "number", {0.5f, 0.5f}, {110, 110}, {115, 300});
  kit::Slab(badge, kit::Coral, {.radius = 60, .lip = 8}).raycastTarget = false;
  offer.numberText = kit::Figure(kit::Fill(badge, "n"), "5", {.size = 64, .on = kit::On::Colour});
  (void)picture;

  if (auto* timeOut = dynamic_cast<TimeOutDialog*>(&offer)) {
    // Tall enough for the line of any face at this size: the Arabic one's is the tallest.
    Node& extra = kit::Place(bg, "time", {0.5f, 0.5f}, {400, 130}, {0, -24});
    timeOut->timeText =
        kit::Figure(extra, "+0s", {.size = kit::type::Hero, .on = kit::On::Cream, .color = kit::Leaf.lip});
    parts::Words(bg, "Extra time", {500, 60}, {0, 38}, kit::type::Body);
  }
  // The advertisement's words go with the countdown: the coin layout has its own two choices in their place. On two
  // lines they still end clear above the revive button, whose place is the offer's own.
  parts::Words(progress, "Watch an ad to keep playing this level!", {600, 120}, {0, bomb ? -70.f : -144.f});

  offer.reviveButton = kit::Button(container, "Revive", kit::Leaf, {.size = {520, 150}, .icon = "ui/play_ad"});
  offer.reviveButton->GetNode().position = {0, -225};

  // The coin layout of economy group C, on the card under the extra time: the coin revive with its price at its
  // right end and a way to give up; the advertisement's revive waits under the card, and the coin counter at the
  // top.
  Node& coins = kit::Fill(container, "CoinLayout");
  offer.mGlobleObj = coins;
  offer.CoinButton = parts::ButtonAt(coins, "Revive", kit::Sun, {0, -165}, {.size = {520, 140}});
  Node& price = kit::Place(offer.CoinButton->GetNode(), "price", {1, 0.5f}, {170, 96}, {-26, 6});
  kit::Picture(kit::Place(price, "coin", {0, 0.5f}, {70, 70}), "ui/coin");
  kit::Figure(kit::Place(price, "amount", {1, 0.5f}, {96, 80}), std::to_string(ReviveOffer::CoinPrice),
              {.size = kit::type::Button * 0.85f, .on = kit::On::Colour});
  // The word keeps to the left of the price.
  if (Node* words = offer.CoinButton->GetNode().FindDeep("label")) {
    words->size.x -= 190;
    words->position.x -= 95;
  }
  offer.mCloseButton = kit::TextButton(coins, "Give up");
  offer.mCloseButton->GetNode().position = {0, -300};
  coins.SetActive(false);
  Node& column = kit::Place(root, "Coins", {0, 1}, {320, 100}, {40, -40});
  column.pivot = {0, 1};
  offer.mAmountColumn = parts::CounterColumn(column, true);
}

void BuildTimeOut(Node& root) { BuildReviveOffer(root, root.Add<TimeOutDialog>(), false); }
void BuildBombTrigger(Node& root) { BuildReviveOffer(root, root.Add<BombTriggerDialog>(), true); }

void BuildFailed(Node& root) {
  auto& dialog = root.Add<FailedDialog_B>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& body = parts::Body(root, {780, 800}, {0, -30});
  dialog.Container = body;
  parts::TitleRibbon(body, "Level failed", kit::Coral, 880);
  parts::PictureAt(body, "picture", "ui/clock", {200, 200}, {0, 200});
  parts::Words(body, "Watch an ad to play this level without a time limit!", {640, 130}, {0, 30});
  dialog.RemoveTimeButton =
      parts::ButtonAt(body, "Remove timer", kit::Sky, {0, -120}, {.size = {560, 150}, .icon = "ui/play_ad"});
  dialog.SkipLevelButton =
      parts::ButtonAt(body, "Skip level", kit::Sky, {0, -120}, {.size = {560, 150}, .icon = "ui/play_ad"});
  dialog.RetryButton = parts::ButtonAt(body, "Retry", kit::Leaf, {0, -290}, {.size = {480, 140}});
}

void BuildFail(Node& root) {
  auto& dialog = root.Add<FailDialog>();
  auto card = kit::Dialog(root, dialog, {.title = "Level failed"});
  Node& title = card.Row(90, "LevelText");
  dialog.LevelText = kit::Figure(title, "LEVEL 1", {.size = kit::type::Heading, .on = kit::On::Cream});
  Node& pictureRow = card.Row(220, "picture");
  Node& picture = kit::Place(pictureRow, "ContentImage", {0.5f, 0.5f}, {220, 220});
  dialog.ContentImage = kit::Picture(picture, "ui/clock");
  dialog.ContentImageSprites = {"ui/clock", "board/bomb"};
  dialog.SkeletonAnim = picture.Add<engine::SkeletonView>();
  auto wobble = std::make_shared<engine::Clip>();
  wobble->name = "1";
  wobble->tracks.push_back({"", "scale", {{0, Vec2{0.4f, 0.4f}}, {0.3f, Vec2{1.1f, 1.1f}}, {0.45f, Vec2{1, 1}}}});
  dialog.SkeletonAnim->AddAnimation(wobble);
  auto idle = std::make_shared<engine::Clip>();
  idle->name = "xunhuan";
  idle->loop = true;
  idle->tracks.push_back({"", "rotation", {{0, 0.f}, {0.6f, 6.f}, {1.2f, -6.f}, {1.8f, 0.f}}});
  dialog.SkeletonAnim->AddAnimation(idle);
  // The dialog writes its words itself, by the kind of failure: a label that is not bound to a key.
  dialog.ContentText = kit::Figure(card.Row(120, "ContentText"), "Time’s up!", {.on = kit::On::Cream, .wrap = true});
  dialog.ResurrectionButton = card.Button("Revive", kit::Leaf, {.icon = "ui/play_ad"});
  dialog.ResurrectionButton->OnClick.Add(&dialog, &FailDialog::OnResurrectionClick);
  card.TextButton("Retry").OnClick.Add(&dialog, &FailDialog::OnRestartClick);
}

void BuildIncentive(Node& root) {
  auto& dialog = root.Add<IncentiveDialog>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& body = parts::Body(root, {760, 820});
  dialog.Container = body;
  parts::Ribbon ribbon = parts::TitleRibbon(body, "Continue?", kit::Coral, 860, false);
  dialog.TitleText = *ribbon.title;
  parts::PictureAt(body, "clock", "ui/clock", {220, 220}, {0, 190});
  dialog.ContentText = kit::Figure(kit::Place(body, "ContentText", {0.5f, 0.5f}, {600, 100}, {0, -10}), "Time’s up!",
                                   {.size = kit::type::Heading, .on = kit::On::Cream});
  Node& ringNode = kit::Place(body, "ring", {0.5f, 0.5f}, {300, 300}, {0, 190});
  auto& ring = ringNode.Add<engine::Image>();
  ring.SetSprite("board/bomb_timer_ring");
  ring.mode = engine::Image::Mode::Filled;
  ring.fillMethod = engine::FillMethod::Radial;
  ring.raycastTarget = false;
  dialog.progressBar.progressImage = ring;
  // The countdown's number, a picture a second, on a badge at the ring's shoulder.
  Node& number = kit::Place(body, "number", {0.5f, 0.5f}, {120, 120}, {120, 290});
  dialog.numberImage = kit::Picture(number, "ui/count_5");
  dialog.numberSprites = {"ui/count_0", "ui/count_1", "ui/count_2", "ui/count_3", "ui/count_4", "ui/count_5"};
  dialog.continueButton =
      parts::ButtonAt(body, "Revive", kit::Leaf, {0, -200}, {.size = {520, 150}, .icon = "ui/play_ad"});
}

void BuildUnlimitedTime(Node& root) {
  auto& dialog = root.Add<UnlimitedTimeDialog>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& body = parts::Body(root, {780, 760});
  dialog.Container = body;
  parts::TitleRibbon(body, "No time limit", kit::Sky, 880);
  dialog.CloseButton = kit::CloseButton(body);
  dialog.UnlimitedTimeText = kit::Figure(kit::Place(body, "level", {0.5f, 0.5f}, {600, 80}, {0, 230}), "Level",
                                         {.size = kit::type::Heading, .on = kit::On::Cream});
  parts::PictureAt(body, "clock", "ui/clock", {200, 200}, {0, 80});
  Node& cross = kit::Place(body, "cross", {0.5f, 0.5f}, {90, 90}, {80, 10});
  kit::Figure(cross, "∞", {.size = 80, .on = kit::On::Colour, .color = kit::Sky.face});
  parts::Words(body, "Watch an ad to play this level without a time limit!", {640, 130}, {0, -80});
  dialog.UnlimitedTimeButton =
      parts::ButtonAt(body, "Remove timer", kit::Leaf, {0, -250}, {.size = {540, 150}, .icon = "ui/play_ad"});
}

}  // namespace

void BuildUnlimitedEntry(Node& entryNode, UnlimitedButton& button) {
  Node& entry = kit::Fill(entryNode, "entry");
  auto& shown = entry.Add<UnlimitedEntry>();
  button.Entry = shown;
  kit::Slab(entry, kit::Sky, {.radius = 36, .lip = 8});
  button.button = entry.Add<engine::Button>();
  kit::Picture(kit::Fill(entry, "clock", 18), "ui/clock");
  Node& ringNode = kit::Fill(entry, "ring", -8);
  auto& ring = ringNode.Add<engine::Image>();
  ring.SetSprite("board/bomb_timer_ring");
  ring.mode = engine::Image::Mode::Filled;
  ring.fillMethod = engine::FillMethod::Radial;
  ring.raycastTarget = false;
  button.progressBar.progressImage = ring;
  // The ring counts down the while that a level offers the removal. The home's entry has no such while: its ring
  // would stand full, a countdown's red that never moves, so it shows only in a level.
  ringNode.SetActive(button.inGame);
  // Its leaving animation: a shrink that ends hidden.
  auto& animator = entry.Add<engine::Animator>();
  auto quit = std::make_shared<engine::Clip>();
  quit->name = "quit";
  quit->tracks.push_back({"", "scale", {{0, Vec2{1, 1}}, {0.25f, Vec2{0, 0}}}});
  animator.AddState("Idle");
  animator.AddState("Quit", quit, false);
  animator.AddTransition({.to = "Quit", .conditions = {{std::string(UnlimitedEntry::Quit)}}});
  shown.animator = animator;
}

// Where the countdown stood: a cream pill with the clock and the level's time. Each time it shows it pops in,
// gains its minute, and then hands on to the level (its completion).
void BuildUnlimitedClock(Node& clock, UnlimitedGameTime& time) {
  Node& pill = kit::Fill(clock, "pill");
  kit::Inset(pill, kit::Cream).style.radius = 48;
  kit::Picture(kit::Place(pill, "icon", {0, 0.5f}, {92, 92}, {-6, 4}), "ui/clock");
  Node& text = kit::Fill(pill, "time");
  text.size = {-110, -10};
  text.position = {40, 0};
  time.Text = kit::Figure(text, "0:00", {.size = 52, .on = kit::On::Cream});

  auto show = std::make_shared<engine::Clip>();
  show->name = "Show";
  show->tracks.push_back({"pill",
                          "scale",
                          {{0, Vec2{0.6f, 0.6f}, engine::Interp::Smooth},
                           {0.2f, Vec2{1.12f, 1.12f}, engine::Interp::Smooth},
                           {0.35f, Vec2{1, 1}}}});
  show->events.push_back({0.4f, "DoTimeIncrease"});
  show->events.push_back({1.6f, "DoComplete"});
  auto& animator = clock.Add<engine::Animator>();
  animator.AddState("Show", show, false);
  animator.AddState("Shown");
  animator.AddTransition({.from = "Show", .to = "Shown", .exitTime = 1});
  animator.On("DoTimeIncrease", &clock, [&time] { time.DoTimeIncrease(); });
  animator.On("DoComplete", &clock, [&time] { time.DoComplete(); });
  time._animator = animator;
}

void RegisterFailureViews() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate("Panel/Timeout", BuildTimeOut);
  assets.RegisterTemplate("Panel/BombTrigger", BuildBombTrigger);
  assets.RegisterTemplate("Panel/Fail_B", BuildFailed);
  assets.RegisterTemplate("Panel/Fail", BuildFail);
  assets.RegisterTemplate("Panel/Incentive", BuildIncentive);
  assets.RegisterTemplate("Panel/UnlimitedTime", BuildUnlimitedTime);
}

}  // namespace dialogs::views
