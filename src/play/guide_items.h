// The drawn items that teach and correct on the board: the tip bubble, red path segments, corners and points, the
// tutorial's numbered green points and the holder of items without a class of their own (Visible). The level
// controller places them (game_controller_lines.cpp) and keeps them in its list of guide items, which it hides
// all together. Also the small views of the play scene: the bottom bar's start state and a bobbing pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace board {
class Position;
}
namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class Label;
class Node;
class ScrollView;
}  // namespace engine

namespace play {

// Show and hide of every drawn guide and error item; a hidden item releases itself when its fade ends.
class IVisible {
 public:
  virtual ~IVisible() = default;
  virtual engine::tween::Tween Show(float duration) = 0;
  virtual engine::tween::Tween Hide(float duration) = 0;
};

// An item without a class of its own: its show and hide are functions.
struct Visible final : IVisible {
  std::function<engine::tween::Tween(float)> HideFunc;
  std::function<engine::tween::Tween(float)> ShowFunc;
  engine::tween::Tween Show(float duration) override { return ShowFunc ? ShowFunc(duration) : engine::tween::Tween{}; }
  engine::tween::Tween Hide(float duration) override { return HideFunc ? HideFunc(duration) : engine::tween::Tween{}; }
};

// Releases an instance made by address, or destroys the node.
void ReleaseNode(engine::Node& node);
// A picture's one-shot display: in over 0.35 s, `stay` seconds, out over 0.35 s, then `done`.
engine::tween::Sequence ShowMoment(engine::Graphic& graphic, float stay, std::function<void()> done);

// "Guide/GuideTip": a text bubble at the top, middle or bottom of the tip layer.
class GuideTip : public engine::Component, public IVisible {
 public:
  // The translated content; layout 0 top, 1 middle, 2 bottom, any other keeps the anchoring; fades in over 0.3 s.
  void Show(std::string_view content, int32_t layout);
  // Out in 0.35 s after 1 s, then released.
  void Hide();
  engine::tween::Tween Show(float duration) override;
  engine::tween::Tween Hide(float duration) override;

  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<engine::Label> ContentText;
  engine::Ref<engine::Image> background;
  std::string backA, back_B;  // background pictures; the second is used

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

// A base of the red items: one picture that fades and then releases the item.
class RedItem : public engine::Component, public IVisible {
 public:
  engine::tween::Tween Show(float duration) override;
  engine::tween::Tween Hide(float duration) override;
  // In over 0.35 s, `duration` seconds at full, out over 0.35 s, then released.
  virtual void ShowMoment(float duration);

 protected:
  void OnDestroy() override;
  virtual engine::Graphic* Picture() const = 0;
  // Further graphics that fade together with the picture.
  virtual engine::Graphic* Companion() const { return nullptr; }
};

// "Guide/RedLine": a red segment between two cells of one row or one column.
class RedLine : public RedItem {
 public:
  enum class Direction : int32_t { Horizontal = 0, Vertical = 1 };
  // Centred between the cells, as long as their distance, 64 thick; cells of neither one row nor one column are
  // logged and change nothing. rows and columns are not used.
  void Init(const board::Position& start, const board::Position& end, int32_t rows, int32_t columns);
  void SetDirection(Direction direction);
  Direction CurrentDirection() const { return direction_; }

  engine::Ref<engine::Image> LineImage;

 protected:
  engine::Graphic* Picture() const override;

 private:
  Direction direction_ = Direction::Horizontal;
};

// "Guide/RedTurnLine": the red corner of a blocked one-turn link.
class RedTurnLine : public RedItem {
 public:
  enum class Direction : int32_t { DownRight = 0, RightUp = 1, UpLeft = 2, LeftDown = 3 };
  void Init(Direction direction, const board::Position& position);

  engine::Ref<engine::Image> LineImage;

 protected:
  engine::Graphic* Picture() const override;
};

// "Guide/RedPoint": a numbered red point on a turn of a path with too many turns.
class RedPoint : public RedItem {
 public:
  void Init(int32_t number, const board::Position& position);

  engine::Ref<engine::Label> NumberText;
  engine::Ref<engine::Image> PointImage;

 protected:
  engine::Graphic* Picture() const override;
  engine::Graphic* Companion() const override;
};

// "Guide/RedBgPoint": a plain red point, 5 units below the cell's centre.
class RedBgPoint : public RedItem {
 public:
  void Init(const board::Position& position);

  engine::Ref<engine::Image> PointImage;

 protected:
  engine::Graphic* Picture() const override;
};

// The tutorial path's numbered turn marker (the configuration asset's GuideReflectionTemplate).
class GreenPoint : public engine::Component {
 public:
  // Only the number; the creator places the object.
  void Init(int32_t number, const board::Position& position);
  engine::tween::Tween Show(float duration);
  engine::tween::Tween Hide(float duration);

  engine::Ref<engine::Label> NumberText;
  engine::Ref<engine::Image> PointImage;

 protected:
  void OnDestroy() override;
};

class TileItem : public engine::Component {
 public:
  engine::Ref<engine::Image> ContentImage;
};

// The bottom bar: at the scene's start the Rocket and Next buttons are hidden and its scroll view is off.
class GameBottom : public engine::Component {
 public:
  engine::Ref<engine::Node> rocketButton;
  engine::Ref<engine::Node> nextButton;
  engine::Ref<engine::ScrollView> view;

 protected:
  void OnStart() override;
};

// A pointer that bobs up to y 240 and back for ever, on real time.
class HandMoveController : public engine::Component {
 protected:
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace play
