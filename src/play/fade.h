// Fades of the level screen's drawn pieces: a graphic's colour alpha and a group's alpha as tweens that belong to
// the faded component, so they end with it and Kill(component) stops them. Used by every play component that fades.
#pragma once

#include "engine/anim/tween.h"
#include "engine/ui/graphic.h"

namespace play {

inline engine::tween::Tween FadeAlpha(engine::Graphic& graphic, float to, float seconds) {
  engine::Ref<engine::Graphic> g(graphic);
  return engine::tween::To(g, [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, to, seconds);
}

inline engine::tween::Tween FadeAlpha(engine::CanvasGroup& group, float to, float seconds) {
  engine::Ref<engine::CanvasGroup> g(group);
  return engine::tween::To(g, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, to, seconds);
}

inline void SetAlpha(engine::Graphic& graphic, float alpha) { graphic.color.a = alpha; }

}  // namespace play
