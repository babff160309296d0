// ProgressBar: a filled bar driven by a routine on its host component: timed fills and drains (the revive offers'
// countdowns), whole-number steps, or a scene load it follows.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Component;
class Image;
class SceneLoad;
}  // namespace engine

namespace shell {

class ProgressBar {
 public:
  // Fill 0, not paused, not completed.
  void Reset();
  // Fills 0 -> 1 (reverse: drains 1 -> 0) over `duration` s, on real time when ignoreTimeScale; time stands while
  // paused; at the end the final fill, IsCompleted and OnComplete.
  void ToLoading(float duration, bool reverse, bool ignoreTimeScale);
  // Adds the step every frame.
  void ToLoading(int32_t increment);
  // Holds the load's activation and follows it.
  void ToLoading(std::shared_ptr<engine::SceneLoad> load);
  float LoadProgress() const;
  void SetLoadProgress(float fill);

  engine::Ref<engine::Component> HostBehaviour;
  engine::Ref<engine::Image> progressImage;
  bool IsPaused = false;
  bool IsCompleted = false;
  engine::Event<> OnComplete;
  engine::Event<float> OnUpdate;
};

}  // namespace shell
