/*
 * Creates flying stars and runs their flight as a chain of tween callbacks: Fly starts the tweens,
 * arrival calls OnMoveFinish, and that leads to OnFadeFinish, which destroys the view and runs the
 * caller's action. The target is set by Init, which the two factories call before any flight.
 * Callbacks hold a shared pointer to the star, so it must be owned by a shared_ptr, as the
 * factories see to.
 */
#include "play/star.h"

#include <glm/vec3.hpp>

#include "base/small_utilities.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "experiments/experiment_switches.h"
#include "play/fade.h"
#include "play/game_top.h"

namespace play {

// Both root points are mapped into the parent's space and only their difference is added to the
// position. With a parent at the origin scaled by 2, a node at x 10 sits at root x 20; for root x
// 60 the result is 10 + (30 - 10) = 30.
engine::Vec2 LocalPositionFor(const engine::Node& node, engine::Vec2 rootPoint) {
  const engine::Node* parent = node.Parent();
  if (!parent) return node.position + (rootPoint - node.RootPosition());
  const engine::Affine toParent = parent->LocalToRoot().Inverse();
  return node.position + (toParent.Apply(rootPoint) - toParent.Apply(node.RootPosition()));
}

engine::Vec2 LocalPositionFor(const engine::Node& node, engine::Vec2 rootPoint, const engine::ChildFrames& parent) {
  const engine::Affine& toParent = parent.RootToParent();
  // The node's own origin mapped to root space, which stands in for RootPosition() in the version
  // above.
  const engine::Vec2 current = parent.ChildToRoot(node).Apply({0, 0});
  return node.position + (toParent.Apply(rootPoint) - toParent.Apply(current));
}

Star::Star(engine::Node& view, bool timeStar, SourceStarController* target)
    : ItemBase(&view, 0, 0, 0, 0, 0, 0), m_starController(target), m_isTimeStar(timeStar) {}

std::shared_ptr<Star> Star::TileStar(engine::Node& view, int32_t x, int32_t y, SourceStarController* target,
                                     engine::Vec2 targetPosition) {
  auto star = std::make_shared<Star>(view, false, target);
  star->X = x;
  star->Y = y;
  if (target) star->Init(targetPosition);
  // The image is kept only in this experiment group; without it OnMoveFinish skips the fade.
  if (experiments::Exp25Effect::Instance().IsExpA()) star->m_image = view.Get<engine::Image>();
  return star;
}

std::shared_ptr<Star> Star::TimeStar(engine::Node& view, engine::Vec2 start, SourceStarController* target) {
  auto star = std::make_shared<Star>(view, true, target);
  if (target) star->Init(target->GetPosition());
  view.SetRootPosition(start);
  if (experiments::Exp25Effect::Instance().IsExpA()) star->m_image = view.Get<engine::Image>();
  return star;
}

void Star::Init(engine::Vec2 target) {
  m_toPosition = target;
  m_transform = ViewObject;
  if (ViewObject) {
    HitParticle = ViewObject->Find("HitParticle");
    // Starts from nothing, so that the pop in Fly grows the star up to ScaleSize.
    if (experiments::Exp25Effect::Instance().IsExpA()) ViewObject->scale = {0, 0};
  }
}

void Star::MoveToEnd(float delay, float time, std::function<void()> action, engine::Ease ease,
                     const engine::ChildFrames* layer) {
  Fly(0, delay, time, std::move(action), ease, layer);
}

void Star::MoveToEndForMiniGame(float delay, float time, std::function<void()> action, engine::Ease ease) {
  // With a delay of 0.1, a tile star begins to move after 0.35 + 0.4 + 0.1 = 0.85 s.
  Fly(m_isTimeStar ? 0 : 0.4f, delay, time, std::move(action), ease);
}

void Star::Fly(float wait, float delay, float time, std::function<void()> action, engine::Ease ease,
               const engine::ChildFrames* layer) {
  engine::Ref<engine::Node> view = ViewObject;
  // Without a view the flight ends here and `action` is dropped without being run.
  if (!view) return;
  m_action = std::move(action);
  const float pop = m_isTimeStar ? 0.1f : 0.35f;
  if (m_image) m_image->color.a = 1;
  engine::tween::Scale(view, ScaleSize, pop);
  // Delayed past the pop, so the two scale tweens follow each other instead of driving the scale
  // together.
  engine::tween::Scale(view, 1.f, time).Delay(pop + wait + delay);
  // Captured by the callback, so the star stays alive during the flight even if the caller lets go
  // of it.
  auto self = shared_from_this();
  auto arrive = [self] { self->OnMoveFinish(); };
  if (!m_isTimeStar) {
    const engine::Vec2 end =
        layer ? LocalPositionFor(*view, m_toPosition, *layer) : LocalPositionFor(*view, m_toPosition);
    engine::tween::Move(view, end, time).Delay(pop + wait + delay).Ease(ease).OnComplete(view, arrive);
    return;
  }
  // A quadratic curve through a control point three times the climb above the start, sampled at five points and
  // followed as straight pieces: it overshoots the indicator's height and comes back to it.
  const engine::Vec2 from = view->RootPosition();
  const glm::vec3 start{from.x, from.y, 0}, end{m_toPosition.x, m_toPosition.y, 0};
  // From height 100 to 300 the control point lies at 100 + 3 * 200 = 700, and halfway along the
  // curve the height is 450.
  const glm::vec3 control{from.x, from.y + 3 * (m_toPosition.y - from.y), 0};
  std::vector<engine::Vec2> points;
  for (const auto& p : base::CurveUtil::Bezier2Path(start, control, end, 5))
    points.push_back(LocalPositionFor(*view, {p.x, p.y}));
  // Waits for `delay` alone, so a time star already travels while it pops.
  engine::tween::Path(view, std::move(points), time).Delay(delay).Ease(ease).OnComplete(view, arrive);
}

void Star::OnMoveFinish() {
  if (m_starController) m_starController->Play();
  if (OnMoveEndAction) OnMoveEndAction();
  engine::Ref<engine::Node> view = ViewObject;
  auto self = shared_from_this();
  if (m_image)
    FadeAlpha(*m_image, 0, 0.2f).OnComplete(view, [self] { self->OnFadeFinish(); });
  else
    OnFadeFinish();
  if (HitParticle) HitParticle->SetActive(true);
}

void Star::OnFadeFinish() {
  // Reached from the fade's callback or directly from OnMoveFinish.
  if (!ViewObject) return;  // the star layer was cleared: the final action is cancelled with it
  ViewObject->Destroy();
  // Moved to a local, so what the callback captured is released on return and not kept as long as
  // the star lives.
  if (auto action = std::move(m_action)) action();
}

}  // namespace play
