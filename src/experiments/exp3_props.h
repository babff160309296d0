// Exp3Props: the idle tool tip of experiment 3 ("exp_3", C): after enough idle seconds a booster button bounces
// to point at a tool; taps, matches and booster uses stop it and restart the idle clock.
#pragma once

#include <cstdint>

namespace engine {
class Node;
}

namespace experiments {

enum class KillTipAnimationType : int32_t {
  ClickItem = 0,
  DeathSuccess = 1,
  ClickProps = 2,
  ConsumeTargetProps = 3,
  ResetGame = 4,
};
enum class GamePropsType : int32_t { Change = 0, Magic = 1, Shuffle = 2, Find = 3, Rocket = 4, GoToNext = 5 };

class Exp3Props {
 public:
  static Exp3Props& Instance();

  static constexpr int32_t LevelThreshold = 20;

  void InitExp3();
  bool IsGroupC();
  // Subscribes to the Shuffle and Magic counters; called when the level controller starts.
  void AddPropsObservable();
  bool IsNeedPropsTip();
  bool IsTipScissors();
  void PlayTipAnimation(engine::Node& target, GamePropsType propsType);
  void StopTipAnimation(KillTipAnimationType killType);
  void UpdateUserOperateInterval(bool isCorrectOperate);
  void UpdateUserOperateIntervalForFunctionButton();
  void Reset();
  void KillAnimation();
};

}  // namespace experiments
