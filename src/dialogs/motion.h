// Small pieces the dialogs' sequences share: fades of canvas groups and pictures as tweens, the conversion of a
// canvas point into a node's parent space, and the sound controller of the current scene (absent in tests).
#pragma once

#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class Node;
}  // namespace engine
namespace shell {
class AudioController;
}

namespace dialogs::motion {

// World units are the camera's: the screen is 10 of them tall, 1920 canvas units.
inline constexpr float kCanvasUnitsPerWorldUnit = 192;
// The orthographic camera's half height, in world units.
inline constexpr float kCameraSize = 5;

// The group's alpha to `to` over `duration` s; the tween belongs to the group.
engine::tween::Tween Fade(engine::CanvasGroup& group, float to, float duration);
// A picture's or label's colour alpha.
engine::tween::Tween FadeGraphic(engine::Graphic& graphic, float to, float duration);
// A filled image's fill amount, linear and on real time (the bars of the dialogs).
engine::tween::Tween FillTo(engine::Image& image, float to, float duration);
// A node's rotation turned by `degrees` (not the shortest way), for spins.
engine::tween::Tween Spin(engine::Node& node, float degrees, float duration);

// A point of the canvas root's space in the local space of `parent` (where its children's positions live).
engine::Vec2 RootToLocal(const engine::Node& parent, engine::Vec2 rootPoint);
// Where `node` would have to stand, in its parent's space, for its pivot to be at `rootPoint`.
engine::Vec2 PositionFor(const engine::Node& node, engine::Vec2 rootPoint);

// The current scene's sound controller, or nullptr.
shell::AudioController* Audio();

// Null-safe switches of optional template parts.
void SetActive(const engine::Ref<engine::Node>& node, bool active);

}  // namespace dialogs::motion
