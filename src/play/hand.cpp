/*
 * Animates a hand that taps one cell of a pair, travels to the other and starts over. The hint
 * loop runs MoveTwice, MoveToReal and Hint; the tutorial loop runs ClickToMove, DoClick,
 * MoveToClick and DoMove. In both, each step starts the next from its completion callback. X, Y is
 * the cell the hand is at or heading for, and m_endX, m_endY the other one, exchanged before each
 * trip. SwitchSelect redirects the tutorial loop as tiles are selected, and HandOnePair finds a
 * pair, makes the hand and starts one of the loops.
 */
#include "play/hand.h"

#include <utility>

#include "board/cube_way_finder.h"
#include "board/item.h"
#include "data/game_instance.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "play/fade.h"

namespace play {

using engine::Ease;
using engine::tween::LoopType;

// First and Second keep the pair as given, while X, Y and the end cell are swapped on each trip;
// ResetAnim needs the fixed copy to restore them.
Hand::Hand(engine::Node& view, float cellWidth, float cellHeight, int32_t columns, int32_t rows, int32_t startX,
           int32_t startY, int32_t endX, int32_t endY)
    : ItemBase(&view, cellWidth, cellHeight, columns, rows, startX, startY),
      m_endX(endX),
      m_endY(endY),
      First_X(startX),
      First_Y(startY),
      Second_X(endX),
      Second_Y(endY) {
  m_parent = &view;
  m_hand = view.Find("hand");
  m_click1game = view.Find("click_1");
  m_click2game = view.Find("click_2");
  if (m_hand) m_handImage = m_hand->Get<engine::Graphic>();
  if (m_click1game) m_click1image = m_click1game->Get<engine::Image>();
  if (m_click2game) m_click2image = m_click2game->Get<engine::Image>();
  view.position = CellCentre(startX, startY);
  // The rings fade to alpha 0, so the colour is kept with alpha 1 for ResetRing. Both rings get
  // the first ring's colour.
  if (m_click1image) m_startColor = m_click1image->color.WithAlpha(1);
}

engine::Vec2 Hand::CellCentre(int32_t x, int32_t y) const {
  const board::Position cell(Width(), Height(), Column(), Row(), x, y);
  return {float(cell.PositionX()), float(cell.PositionY())};
}

// Also true when the view has no child named "hand"; the loops then never start.
bool Hand::Gone() const { return !m_hand; }

// For a pair (1, 2) and (4, 2), the first swap makes X, Y (4, 2) and the end cell (1, 2); the next
// swap turns them back.
void Hand::SwapCells() {
  std::swap(X, m_endX);
  std::swap(Y, m_endY);
}

// The previous pass left the ring grown, transparent and inactive, so all three are undone before
// it can play again.
void Hand::ResetRing(const engine::Ref<engine::Node>& ring, const engine::Ref<engine::Image>& image) {
  if (!ring) return;
  ring->scale = {0, 0};
  if (image) image->color = m_startColor;
  ring->SetActive(true);
}

void Hand::HideClick1() {
  if (m_click1game) m_click1game->SetActive(false);
}

void Hand::HideClick2() {
  if (m_click2game) m_click2game->SetActive(false);
}

void Hand::Resize() {
  if (m_hand) m_hand->scale = {1, 1};
}

// --- the simple hint loop ---------------------------------------------------------------------------------------

void Hand::Hint() { MoveTwice(); }

void Hand::MoveTwice() {
  if (Gone()) return;
  engine::tween::Scale(m_hand, 0.8f, 0.3f).Loops(2, LoopType::Yoyo).OnComplete(lifetime_, [this] {
    MoveToReal(0.6f, 0.8f);
  });
  const std::pair<engine::Ref<engine::Node>, engine::Ref<engine::Image>> rings[] = {{m_click1game, m_click1image},
                                                                                    {m_click2game, m_click2image}};
  float delay = 0;
  for (const auto& [ring, image] : rings) {
    ResetRing(ring, image);
    if (ring) {
      engine::Ref<engine::Node> r = ring;
      engine::tween::Scale(ring, 1.1f, 1.f).Delay(delay).Ease(Ease::OutCubic).OnComplete(r, [r] {
        if (r) r->SetActive(false);
      });
    }
    if (image) FadeAlpha(*image, 0, 1.f).Delay(delay).Ease(Ease::OutQuad);
    delay += 0.2f;
  }
}

void Hand::MoveToReal(float duration, float delay) {
  if (!ViewObject) return;
  // Swapped before the delay, so X, Y already names the target while the view still stands on the
  // old cell.
  SwapCells();
  engine::tween::Move(ViewObject, CellCentre(X, Y), duration).Delay(delay).OnComplete(lifetime_, [this] { Hint(); });
}

// --- the tutorial tap loop --------------------------------------------------------------------------------------

void Hand::ClickToMove() { DoClick(0.2f, 0); }

// With a duration of 0.2 the press ends at 0.4 s. The first ring runs from 0.4 to 1.1 s, the
// second from 0.6 to 1.3 s, and the two callbacks hide them at just those times.
void Hand::DoClick(float duration, float delay) {
  if (Gone() || !ViewObject) return;
  ResetRing(m_click1game, m_click1image);
  ResetRing(m_click2game, m_click2image);
  const float press = 2 * duration;  // down and back up
  clickSequence = engine::tween::Sequence(ViewObject);
  clickSequence.Append(engine::tween::Scale(m_hand, 0.8f, duration).Loops(2, LoopType::Yoyo));
  if (m_click1game) clickSequence.Append(engine::tween::Scale(m_click1game, 1.4f, 0.7f).Ease(Ease::OutCubic));
  if (m_click1image) clickSequence.Join(FadeAlpha(*m_click1image, 0, 0.7f).Ease(Ease::OutQuad));
  if (m_click2game) clickSequence.Join(engine::tween::Scale(m_click2game, 1.4f, 0.7f).Delay(0.2f).Ease(Ease::OutCubic));
  if (m_click2image) clickSequence.Join(FadeAlpha(*m_click2image, 0, 0.7f).Delay(0.2f).Ease(Ease::OutQuad));
  clickSequence.InsertCallback(press + 0.7f, lifetime_, [this] { HideClick1(); })
      .InsertCallback(press + 0.9f, lifetime_, [this] { HideClick2(); })
      .Delay(delay)
      .OnComplete(lifetime_, [this] { MoveToClick(); });
}

void Hand::MoveToClick() {
  SwapCells();
  DoMove(0.4f, 0);
}

// Unlike the hint loop, the hand fades out, travels unseen and fades in again: 0.3 + 0.4 + 0.3 = 1
// s for a duration of 0.4.
void Hand::DoMove(float duration, float delay) {
  if (Gone() || !ViewObject) return;
  moveSequence = engine::tween::Sequence(ViewObject);
  if (m_handImage) moveSequence.Append(FadeAlpha(*m_handImage, 0, 0.3f));
  moveSequence.Append(engine::tween::Move(ViewObject, CellCentre(X, Y), duration));
  if (m_handImage) moveSequence.Append(FadeAlpha(*m_handImage, 1, 0.3f));
  moveSequence.Delay(delay).OnComplete(lifetime_, [this] { ClickToMove(); });
}

void Hand::ResetAnim(bool reuse, int32_t x, int32_t y, std::function<void()> onComplete) {
  if (Gone() || !ViewObject) return;
  // Both sequences are stopped first, as a running one would go on moving and fading the same
  // view. Scale and rings are then put right, since the stop may come in the middle of a tap.
  clickSequence.Kill();
  moveSequence.Kill();
  Resize();
  HideClick1();
  HideClick2();
  if (reuse) {
    X = First_X, Y = First_Y;
    m_endX = Second_X, m_endY = Second_Y;
  } else {
    // With both ends on one cell the swap changes nothing, so the loop keeps tapping in place.
    X = m_endX = x;
    Y = m_endY = y;
  }
  // The move runs from 0.2 to 0.3 s, between the fade out (0 to 0.2 s) and the fade in (0.3 to 0.5
  // s), so the jump is not seen. `onComplete` follows at 0.5 s, or at once without a hand picture.
  engine::tween::Move(ViewObject, CellCentre(X, Y), 0.1f).Delay(0.2f);
  if (!m_handImage) {
    if (onComplete) onComplete();
    return;
  }
  FadeAlpha(*m_handImage, 0, 0.2f);
  FadeAlpha(*m_handImage, 1, 0.2f).Delay(0.3f).OnComplete(lifetime_, [done = std::move(onComplete)] {
    if (done) done();
  });
}

// Returns whether the hand stays. No selection starts the loop, and a cleared selection brings
// back the whole pair. With one tile newly selected the hand taps the other: selecting First sends
// it to Second, and any other tile sends it to First. With both tiles given, the view is
// destroyed.
bool Hand::SwitchSelect(board::Item* beforeSelect, board::Item* nowSelect) {
  ++step;
  if (!ViewObject) return false;
  if (!beforeSelect && !nowSelect) {
    ClickToMove();
    return true;
  }
  if (beforeSelect && !nowSelect) {
    ResetAnim(true, 0, 0, [this] { ClickToMove(); });
    return true;
  }
  if (!beforeSelect) {
    const bool isFirst = nowSelect->X == First_X && nowSelect->Y == First_Y;
    ResetAnim(false, isFirst ? Second_X : First_X, isFirst ? Second_Y : First_Y, [this] { ClickToMove(); });
    return true;
  }
  ViewObject->Destroy();
  return false;
}

// Tweens on the hand's picture are left running here; KillTweens stops those too.
void Hand::KillAnimation() {
  clickSequence.Kill();
  moveSequence.Kill();
  for (const auto& node : {ViewObject, m_hand, m_click1game, m_click2game})
    if (node) engine::tween::Kill(node);
  if (m_click1image) engine::tween::Kill(m_click1image);
  if (m_click2image) engine::tween::Kill(m_click2image);
}

void Hand::KillTweens() {
  KillAnimation();
  if (m_handImage) engine::tween::Kill(m_handImage);
}

// --- NoviceGuideLogic -------------------------------------------------------------------------------------------

std::tuple<std::shared_ptr<Hand>, board::Item*, board::Item*> NoviceGuideLogic::HandOnePair(
    std::string_view handTemplate, board::CubeWayFinder& finder, std::span<board::Item* const> activeItems,
    std::function<void(engine::Node&)> highlight) {
  // The search leaves its result in the finder's HintBean, so it must run before that is read.
  // Without a complete pair, all three results are null.
  finder.FindAnyWay(activeItems);
  const auto& bean = finder.HintBean();
  if (!bean || !bean->StartItem || !bean->EndItem) return {nullptr, nullptr, nullptr};
  board::Item& start = *bean->StartItem;
  board::Item& end = *bean->EndItem;
  if (highlight) {
    if (start.ViewObject) highlight(*start.ViewObject);
    if (end.ViewObject) highlight(*end.ViewObject);
  }
  engine::Node* parent = start.ViewObject ? start.ViewObject->Parent() : nullptr;
  engine::Node* view = engine::Assets::Instance().Instantiate(handTemplate, parent);
  // If the template can't be made, the pair is still returned, only without a hand.
  if (!view) return {nullptr, &start, &end};
  auto hand = std::make_shared<Hand>(*view, start.Width(), start.Height(), start.Column(), start.Row(), start.X,
                                     start.Y, end.X, end.Y);
  if (highlight) highlight(*view);
  const auto& game = data::GameInstance::Instance();
  // A new guide level, or a test-group game entered from HowToPlay, gets the tutorial loop, which
  // also counts as the first step; the others get the hint loop.
  if (game.IsNewGuideLevel() ||
      (game.GuideABTest() && game.LastGameFromScene == data::GameInstance::GameFromScene::HowToPlay))
    hand->SwitchSelect(nullptr, nullptr);
  else
    hand->Hint();
  return {hand, &start, &end};
}

}  // namespace play
