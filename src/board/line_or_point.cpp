// A drawn path piece: its "content" picture fades in, and out before the piece goes.
#include "board/line_or_point.h"

#include "base/handler.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"

namespace board {

namespace tween = engine::tween;

// What the fades read when they end: the pending callbacks keep it, not the object.
struct LineOrPoint::Shared {
  engine::Ref<engine::Node> view;
  engine::Ref<engine::Graphic> content;
  float fadeOut = 0.35f;  // seconds
  float delay = 0.2f;     // seconds between the fade-in and the fade-out of an automatic hide
};

namespace {

tween::Tween FadeTo(const engine::Ref<engine::Node>& view, const engine::Ref<engine::Graphic>& content, float alpha,
                    float seconds) {
  return tween::To(
      engine::Owner(view), [content] { return content ? content->color.a : 0.f; },
      [content](const float& a) {
        if (content) content->color.a = a;
      },
      alpha, seconds);
}

void HideNow(const std::shared_ptr<LineOrPoint::Shared>& s);

}  // namespace

LineOrPoint::LineOrPoint(engine::Node& view) : view_(view), shared_(std::make_shared<Shared>()) {
  if (engine::Node* content = view.Find("content"))
    content_ = engine::Ref<engine::Graphic>(content->Get<engine::Graphic>());
  shared_->view = view_;
  shared_->content = content_;
}

void LineOrPoint::Show(bool autoHidden) {
  auto fade = FadeTo(view_, content_, 1, 0.35f);
  if (autoHidden) fade.OnComplete(view_, [s = shared_] { HideNow(s); });
}

void LineOrPoint::Show(bool autoHidden, float duration, float hiddenTime) {
  shared_->fadeOut = hiddenTime;
  auto fade = FadeTo(view_, content_, 1, duration);
  if (!autoHidden) return;
  fade.OnComplete(view_, [s = shared_] { base::Handler::Delay(s->view, s->delay, [s] { HideNow(s); }); });
}

void LineOrPoint::Hidden(bool force) {
  if (force) {
    if (content_) content_->color.a = 0;
    return;
  }
  HideNow(shared_);
}

void LineOrPoint::SetDelay(float delay) { shared_->delay = delay; }

namespace {
void HideNow(const std::shared_ptr<LineOrPoint::Shared>& s) {
  if (!s->view) return;
  FadeTo(s->view, s->content, 0, s->fadeOut).OnComplete(s->view, [view = s->view] {
    if (engine::Node* node = view.Alive()) node->Destroy();
  });
}
}  // namespace

}  // namespace board
