// Star: one flying star of the level screen. It pops up where a pair was removed (a tile star) or at the clock (a
// time star), flies to one of the top bar's star indicators (game_top.h), rings there and fades; its view is a copy
// of the star template that the level controller places under its star layer and clears at every reset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "board/item_base.h"
#include "engine/anim/ease.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class ChildFrames;
class Image;
class Node;
}  // namespace engine

namespace play {

class SourceStarController;

class Star : public board::ItemBase, public std::enable_shared_from_this<Star> {
 public:
  static constexpr float s_removeTime = 0.2f;  // not read

  // A tile star from the cell (x, y); its view is where it was created; `targetPosition` is the target's root
  // position.
  static std::shared_ptr<Star> TileStar(engine::Node& view, int32_t x, int32_t y, SourceStarController* target,
                                        engine::Vec2 targetPosition);
  // A time star, moved to `start` (canvas units).
  static std::shared_ptr<Star> TimeStar(engine::Node& view, engine::Vec2 start, SourceStarController* target);

  // The whole flight: pop, wait, move, arrival, fade; `action` runs after the fade unless the view went meanwhile.
  // `layer`, when given, holds the maps of the view's parent, which then are not worked out again.
  void MoveToEnd(float delay, float time, std::function<void()> action, engine::Ease ease,
                 const engine::ChildFrames* layer = nullptr);
  // The same, a tile star waiting 0.4 s longer.
  void MoveToEndForMiniGame(float delay, float time, std::function<void()> action, engine::Ease ease);

  engine::Ref<engine::Node> HitParticle;  // the view's child "HitParticle", shown on arrival
  float ScaleSize = 1;                    // the scale it pops up to
  std::function<void()> OnMoveEndAction;  // on arrival, before the fade

  Star(engine::Node& view, bool timeStar, SourceStarController* target);

 private:
  void Init(engine::Vec2 target);
  void Fly(float wait, float delay, float time, std::function<void()> action, engine::Ease ease,
           const engine::ChildFrames* layer = nullptr);
  void OnMoveFinish();
  void OnFadeFinish();

  engine::Ref<engine::Node> m_transform;
  engine::Ref<engine::Image> m_image;
  engine::Vec2 m_toPosition;
  engine::Ref<SourceStarController> m_starController;
  bool m_isTimeStar = false;
  std::function<void()> m_action;
};

// Where `node`'s local position must be for its pivot to sit at `rootPoint` of its root's space.
engine::Vec2 LocalPositionFor(const engine::Node& node, engine::Vec2 rootPoint);
// The same, given the maps of `node`'s parent.
engine::Vec2 LocalPositionFor(const engine::Node& node, engine::Vec2 rootPoint, const engine::ChildFrames& parent);

}  // namespace play
