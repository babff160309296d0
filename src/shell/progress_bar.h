// ProgressBar: a filled bar driven by a routine on its host component: timed fills and drains (the revive offers'
// countdowns), whole-number steps, or a scene load it follows. Prize moves a slider towards a star total.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class SceneLoad;
class Slider;
}  // namespace engine

namespace shell {

class ProgressBar {
 public:
  // The step of a timed bar on real time, seconds.
  static constexpr float kFixedStep = 0.02f;

  // Fill 0, not paused, not completed. A running routine goes on: reset before starting anew.
  void Reset();
  // Fills 0 -> 1 (reverse: drains 1 -> 0) over `duration` s. On real time when ignoreTimeScale: it steps every
  // kFixedStep and counts the real time each step took, so it lasts `duration` whatever the frame rate. Time stands
  // while paused; at the end the final fill, IsCompleted and OnComplete.
  void ToLoading(float duration, bool reverse, bool ignoreTimeScale);
  // Adds the step every frame until the bar is full.
  void ToLoading(int32_t increment);
  // Holds the load's activation, fills 0.01 a frame while the load is ahead, and lets it activate when full.
  void ToLoading(std::shared_ptr<engine::SceneLoad> load);
  float LoadProgress() const;
  void SetLoadProgress(float fill);

  engine::Ref<engine::Component> HostBehaviour;
  engine::Ref<engine::Image> progressImage;
  bool IsPaused = false;
  bool IsCompleted = false;
  engine::Event<> OnComplete;
  engine::Event<float> OnUpdate;

 private:
  void Run(engine::Task<> task);
  void Finish(float fill);
  engine::Task<> Timed(float duration, bool reverse, bool ignoreTimeScale);
  engine::Task<> Stepped(int32_t increment);
  engine::Task<> Follow(std::shared_ptr<engine::SceneLoad> load);

  float fill_ = 0;
};

class Prize : public engine::Component {
 public:
  // Adds the stars and moves the slider evenly over 1 s of real time to the new share of the total.
  void UpdateProgress(int32_t startCount);

  engine::Ref<engine::Slider> progress;
  int32_t TotalStarCount = 0;
  int32_t CurrentStarCount = 0;
};

}  // namespace shell
