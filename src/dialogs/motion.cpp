// The dialogs' shared tween builders and canvas arithmetic (motion.h).
#include "dialogs/motion.h"

#include "data/game_instance.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "shell/audio_controller.h"

namespace dialogs::motion {

// Builds the tweens and point conversions that the dialogs' sequences share. The fades and the
// fill capture a reference to their target and test it in both getter and setter, so a tween that
// outlives its target reads 0 and writes nothing. The target is also the tween's owner, which is
// why callers can stop it by killing that owner.
engine::tween::Tween Fade(engine::CanvasGroup& group, float to, float duration) {
  engine::Ref<engine::CanvasGroup> ref(group);
  return engine::tween::To(
      engine::Owner(group), [ref] { return ref ? ref->alpha : 0.f; },
      [ref](float a) {
        if (ref) ref->alpha = a;
      },
      to, duration);
}

engine::tween::Tween FadeGraphic(engine::Graphic& graphic, float to, float duration) {
  engine::Ref<engine::Graphic> ref(graphic);
  return engine::tween::To(
      engine::Owner(graphic), [ref] { return ref ? ref->color.a : 0.f; },
      [ref](float a) {
        if (ref) ref->color.a = a;
      },
      to, duration);
}

engine::tween::Tween FillTo(engine::Image& image, float to, float duration) {
  engine::Ref<engine::Image> ref(image);
  return engine::tween::To(
             engine::Owner(image), [ref] { return ref ? ref->fillAmount : 0.f; },
             [ref](float f) {
               if (ref) ref->fillAmount = f;
             },
             to, duration)
      .Ease(engine::Ease::Linear)
      .Unscaled();
}

engine::tween::Tween Spin(engine::Node& node, float degrees, float duration) {
  // The angle is added to the current rotation, so 720 means two whole turns.
  return engine::tween::Rotate(node, degrees, duration, engine::tween::RotateMode::Full).Relative();
}

engine::Vec2 RootToLocal(const engine::Node& parent, engine::Vec2 rootPoint) {
  // This inverts the parent's transform, so a parent scaled to 0 has no usable result.
  return parent.LocalToRoot().Inverse().Apply(rootPoint);
}

engine::Vec2 PositionFor(const engine::Node& node, engine::Vec2 rootPoint) {
  // position is the pivot's offset from the anchors' reference point, so move it by the pivot's displacement.
  const engine::Vec2 now = node.RootPosition();
  const engine::Node* parent = node.Parent();
  if (!parent) return node.position + (rootPoint - now);
  // Both points go through the same transform and only their difference is used, so the parent's
  // offset cancels out: under a parent scaled by 2, 100 root units become a move of 50.
  const engine::Vec2 a = RootToLocal(*parent, now);
  const engine::Vec2 b = RootToLocal(*parent, rootPoint);
  return node.position + (b - a);
}

shell::AudioController* Audio() {
  // Tested first so that Instance() is not called while no instance exists.
  if (!data::GameInstance::Exists()) return nullptr;
  return data::GameInstance::Instance().CurrentAudioController.Alive();
}

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
  if (engine::Node* n = node.Alive()) n->SetActive(active);
}

}  // namespace dialogs::motion
