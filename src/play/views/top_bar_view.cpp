// The level screen's top bar: the pause button, the level title, the clock pill (the templates "General/GameTime"
// and its B look "General/GameTimeB") and the star bar with its three indicators at the star marks, wired into the
// controller's GameTop. Also the hidden parts the bar keeps for other modes (draining clock, counters).
#include <string>

#include "board/game_time.h"
#include "dialogs/unlimited_time.h"
#include "dialogs/victory_dialogs.h"
#include "dialogs/views/views.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "kit/kit.h"
#include "play/game_controller.h"
#include "play/game_top.h"
#include "play/views/views.h"

namespace play::views {

using engine::Node;
using engine::Vec2;

namespace {
constexpr Vec2 kTitleOffset{0, -26};
constexpr Vec2 kBarOffset{0, -136};
constexpr Vec2 kPauseOffset{36, -26};
constexpr Vec2 kBarSize{600, 44};

engine::ShapeGraphic& Pill(Node& node, engine::Color face, float radius) {
  auto& pill = node.Add<engine::ShapeGraphic>();
  pill.style.face = face;
  pill.style.radius = radius;
  pill.style.shadowColor = {0, 0, 0, 0};
  pill.raycastTarget = false;
  return pill;
}

// A bar's dark track, with a light rim that keeps its edge seen on the night sky as on the day one.
void Track(Node& node, float radius) {
  auto& track = Pill(node, kit::NightBlue.WithAlpha(0.78f), radius);
  track.style.outline = 4;
  track.style.outlineColor = kit::White.WithAlpha(0.7f);
}

// The pause button: a teal slab with the pause glyph.
engine::Button& PauseButton(Node& parent, GameController& game) {
  Node& node = kit::Place(parent, "pause", {0, 1}, {kit::MinTouch + 10, kit::MinTouch + 10}, kPauseOffset);
  kit::Slab(node, kit::Teal, {.radius = 34, .lip = 10});
  auto& button = node.Add<engine::Button>();
  // The glyph; the new look swaps its picture when the level screen starts.
  auto& glyph = kit::Place(node, "glyph", {0.5f, 0.5f}, {80, 80}, {0, 5}).Add<engine::Image>();
  glyph.SetSprite("play/pause");
  glyph.preserveAspect = true;
  glyph.raycastTarget = false;
  game.mPauseImage = glyph;
  button.OnClick.Add(&game, &GameController::OnPauseClick);
  return button;
}

// One star indicator: a dark slot, and the gold star shown once the bar has reached its mark.
SourceStarController& Indicator(Node& bar, float mark, int index) {
  Node& node = kit::Place(bar, "star" + std::to_string(index), {mark, 0.5f}, {78, 78});
  node.pivot = {0.5f, 0.5f};
  auto& star = node.Add<SourceStarController>();
  star.m_image = kit::Picture(kit::Fill(node, "slot"), "ui/star_empty");
  Node& lit = kit::Fill(node, "lit");
  kit::Picture(lit, "ui/star_gold");
  lit.SetActive(false);
  star.m_star = lit;
  Node& open = kit::Fill(node, "open", -30);
  kit::Picture(open, "ui/glow");
  open.SetActive(false);
  star.m_StarOpen = open;
  star.m_HitEffect = "Play/StarHit";
  return star;
}
}  // namespace

void BuildGameTime(Node& root, bool newLook) {
  root.anchorMin = root.anchorMax = root.pivot = {1, 1};
  root.size = {240, 96};
  auto& time = root.Add<board::GameTime>();
  Node& normal = kit::Fill(root, "clock");
  normal.Add<kit::ReadingOrder>();  // the clock leads the time as the player reads
  Pill(normal, newLook ? kit::Cream : kit::NightBlue.WithAlpha(0.82f), 48);
  Node& icon = kit::Place(normal, "icon", {0, 0.5f}, {92, 92}, {-6, 4});
  kit::Picture(icon, "ui/clock");
  Node& text = kit::Fill(normal, "time");
  text.size = {-110, -10};
  text.position = {40, 0};
  time.NormalTimeText = kit::Figure(text, "0:00", {.size = 52, .on = newLook ? kit::On::Cream : kit::On::Dark});
  time.NormalTimeRoot = normal;
  time.StarSourceTime = icon;
}

void BuildTopBar(Node& canvas, GameController& game) {
  GameTop& top = game.GameTop;
  Node& bar = kit::Place(canvas, "Top", {0.5f, 1}, {0, 230});
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  // The bar reads as one row: where the language is read from the right, the pause stands at the right and the clock
  // at the left, and the places the game moves the parts to trade sides with them.
  bar.Add<kit::ReadingOrder>();
  game.Top = bar;

  top.PauseRoot = PauseButton(bar, game).GetNode();
  top.PauseNormalPosition = kit::Place(bar, "pause_at", {0, 1}, {0, 0}, kPauseOffset);
  top.PauseProgressPosition = kit::Place(bar, "pause_at_b", {0, 1}, {0, 0}, kPauseOffset);

  Node& title = kit::Place(bar, "title", {0.5f, 1}, {520, 92}, kTitleOffset);
  top.LevelText = kit::Figure(title, "Level 1", {.size = 68, .on = kit::On::Colour});
  top.LevelNormalPosition = kit::Place(bar, "title_at", {0.5f, 1}, {0, 0}, kTitleOffset);
  top.LevelProgressPosition = kit::Place(bar, "title_at_b", {0, 1}, {0, 0}, {190, -26});

  Node& timer = kit::Place(bar, "timer", {1, 1}, {240, 96}, {-32, -34});
  top.mTimeParent = timer;
  Node& unlimited = kit::Fill(timer, "unlimited");
  top.UnlimitedGameTime = unlimited.Add<dialogs::UnlimitedGameTime>();
  dialogs::views::BuildUnlimitedClock(unlimited, *top.UnlimitedGameTime);
  unlimited.SetActive(false);
  Node& entry = kit::Place(bar, "unlimited_entry", {1, 1}, {120, 120}, {-40, -140});
  auto& unlimitedButton = entry.Add<dialogs::UnlimitedButton>();
  unlimitedButton.inGame = true;
  dialogs::views::BuildUnlimitedEntry(entry, unlimitedButton);
  top.UnlimitedButton = unlimitedButton;

  // The draining clock of the other modes, under the timer; normal mode never shows it.
  Node& drain = kit::Place(bar, "drain", {1, 1}, {240, 30}, {-32, -138});
  Track(drain, 15);
  Node& drainFill = kit::Fill(drain, "fill", 4);
  auto& drainImage = drainFill.Add<engine::Image>();
  drainImage.SetSprite("play/star_bar_fill");
  drainImage.mode = engine::Image::Mode::Filled;
  drainImage.raycastTarget = false;
  top.ProgressTimeProgress = drainImage;
  top.ProgressTimeText = kit::Figure(kit::Fill(drain, "seconds"), "", {.size = kit::type::Small, .on = kit::On::Dark});
  top.TimeProgressColors = {kit::White, kit::Sun.face, kit::Coral.face};
  top.ProgressTimeRoot = drain;
  drain.SetActive(false);

  // The star bar: its fill runs from 0 to 1 and the indicators sit at the three star marks.
  Node& stars = kit::Place(bar, "star_bar", {0.5f, 1}, kBarSize, kBarOffset);
  stars.Add<kit::ReadingOrder>();  // filled, and its stars met, from the side the player starts reading at
  Track(stars, 22);
  Node& fill = kit::Fill(stars, "fill", 5);
  auto& fillImage = fill.Add<engine::Image>();
  fillImage.SetSprite("play/star_bar_fill");
  fillImage.mode = engine::Image::Mode::Filled;
  fillImage.fillAmount = 0;
  fillImage.raycastTarget = false;
  top.ProgressImage = fillImage;
  top.ProgressRoot = stars;
  top.ProgressNormalPosition = kit::Place(bar, "star_bar_at", {0.5f, 1}, {0, 0}, kBarOffset);
  top.ProgressProgressPosition = kit::Place(bar, "star_bar_at_b", {0.5f, 1}, {0, 0}, {120, -60});
  const auto& marks = dialogs::VictoryDialog::StarTarget;
  for (size_t i = 0; i < marks.size(); ++i) top.SourceStarList.push_back(Indicator(stars, marks[i], int(i)));
  top.BtargetSourceStar = top.SourceStarList.back();

  // Counters of other modes, kept hidden.
  Node& mode = kit::Place(bar, "mode", {0, 1}, {160, 70}, {190, -140});
  top.ModeIconRoot = mode;
  top.ModeIconImage = kit::Picture(kit::Place(mode, "icon", {0, 0.5f}, {64, 64}), "board/snow_bit");
  top.ModeIconText = kit::Figure(kit::Fill(mode, "text"), "x0", {.size = kit::type::Small, .on = kit::On::Dark});
  mode.SetActive(false);
  Node& collect = kit::Place(bar, "collect", {0, 1}, {160, 70}, {190, -140});
  top.CollectRoot = collect;
  top.collectIconImage = kit::Picture(kit::Place(collect, "icon", {0, 0.5f}, {64, 64}), "ui/star_gold");
  top.collectIconText = kit::Figure(kit::Fill(collect, "text"), "0/0", {.size = kit::type::Small, .on = kit::On::Dark});
  collect.SetActive(false);
}

}  // namespace play::views
