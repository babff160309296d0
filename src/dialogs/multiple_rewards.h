// The multiplier slider of the multiplier victory dialog: a pointer that swings over a row of areas, each worth a
// coin multiplier, and the advertisement button that shows the multiplier under it. Both are plain parts of the
// dialog, which steps the slider every frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

namespace dialogs {

class MultipleRewards {
 public:
  enum class AreaType : int32_t { Left = 0, Center = 1, Right = 2 };

  struct Area {
    engine::Ref<engine::Node> Source;           // its rectangle is the area
    engine::Ref<engine::Image> HighlightImage;  // its alpha shows the selection
    AreaType Type = AreaType::Center;
    float Border = 1;  // widening on each side
    int32_t Multiple = 2;

    // Left < x <= right, in the canvas root's space.
    bool Contain(engine::Vec2 rootPoint) const;
    // Lit fully at the middle (the far edge for the end areas), dark at the inner edges; 0..1.
    float GetAlphaRatio(engine::Vec2 rootPoint) const;
    // The area's left and right edges in the canvas root's space.
    std::pair<float, float> Edges() const;
  };

  // The per-frame step; nothing unless playing. `dt`: the frame's time (real time when UnscaleTime).
  void Step(float dt);
  void Play() { IsPlaying = true; }
  // Unless playing: a random place within the braking bounds, a random direction, and playing.
  void RandomPlay();
  void Pause() { IsPlaying = false; }
  void Start() {}
  // Highlights at 0, every area Center, then the first Left and the last Right.
  void ValidateAreas();
  Area* Current() const { return current_; }
  void SetCurrent(Area* area);

  bool IsPlaying = false;
  bool UnscaleTime = false;
  float SlidingRange = 20;
  engine::Ref<engine::Node> Pointer;
  float SmoothTime = 0.3f;
  float BrakingDistance = 10;
  std::vector<Area> AreaList;
  bool SlideRight = true;
  engine::Event<int32_t> OnAreaChangeEvent;

 private:
  float velocity_ = 0;
  Area* current_ = nullptr;
};

class MultipleAdButton {
 public:
  // Shows sprite value - 2 when there is one; otherwise the picture stays.
  void SetMultiple(int32_t value);
  int32_t Multiple() const { return multiple_; }

  engine::Ref<engine::Button> AdButton;
  engine::Ref<engine::Image> MultipleImage;
  std::vector<std::string> MultipleSprite;  // index 0 for x2, 1 for x3 ...

 private:
  int32_t multiple_ = 2;
};

// The critically damped approach of `current` toward `target` (smoothing time `smoothTime`, no speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace dialogs
