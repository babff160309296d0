// GameTop: the level screen's top bar (level title, clock, star progress bar and its three star indicators),
// held by the level controller. SourceStarController is one star indicator, the target of flying stars.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace data {
enum class ChallengeMode : int32_t;
}
namespace engine {
class Label;
class Node;
}  // namespace engine

namespace play {

class SourceStarController : public engine::Component {};

class GameTop {
 public:
  void Init(data::ChallengeMode mode);
  void InitAsDailyPuzzleMode();
  void UpdateLevelTitle(int32_t level);
  // The clock as "{0}:{1:00}" (minutes, seconds).
  void UpdateTime(int32_t timeSecond);
  void SetTopTimeActive(bool active);
  void SetUnlimitedTime(bool active, int32_t startTime, std::function<void()> onComplete);
  void ResetTopUnlimitedButton();
  void Reset();
  void UpdateProgress(float progress);
  // The indicator a tile star flies to for the board's progress.
  SourceStarController* GetTargetStarSource(float progress);
  SourceStarController* GetTargetStarSourceByfillAmount(float progress);
  SourceStarController* GetBTargetStarSourceByfillAmount();
  void UpdateModeProgress(int32_t current);
  void UpdateModeProgress(int32_t current, int32_t target);

  engine::Vec2 StarSourceTimePosition;  // world point where time stars start
  std::vector<engine::Ref<SourceStarController>> SourceStarList;
  engine::Ref<SourceStarController> BtargetSourceStar;
};

}  // namespace play
