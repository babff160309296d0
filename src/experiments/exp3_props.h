// Exp3Props: the idle tool tip of experiment 3 ("exp_3", fixed to C): after enough idle seconds a booster button
// bounces to point at a tool. The level controller asks it every frame and starts the tip; taps, matches, tool
// counts and level resets tell it about the player's operations. Group B's rules stand beside C's.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "experiments/game_experiment.h"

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

class Exp3Props : public ExperimentSingleton<Exp3Props> {
 public:
  static constexpr int32_t LevelThreshold = 20;

  // Fixes the experiment to C.
  void InitExp3();
  // Follows the Shuffle and Magic counters; called when the level controller starts.
  void AddPropsObservable();
  // The idle clock runs, no tip plays, and the player has been idle long enough (5 s up to level 20, then 10 s).
  bool IsNeedPropsTip();
  // The board has a landmine tile (the tip then points at Magic).
  bool IsTipScissors();
  void PlayTipAnimation(engine::Node& target, GamePropsType propsType);
  void StopTipAnimation(KillTipAnimationType killType);
  // Restarts the idle clock for a correct operation in group C, a wrong one in group B.
  void UpdateUserOperateInterval(bool isCorrectOperate);
  void UpdateUserOperateIntervalForFunctionButton();
  // Clock stopped, no tip.
  void Reset();
  void KillAnimation();

  bool IsPlayingTipAnimation() const { return _isPlayingTipAnimation; }
  int64_t UserOperateInterval() const { return _userOperateInterval; }
  std::optional<GamePropsType> TipPropsType() const { return _tipPropsType; }

 private:
  friend class ExperimentSingleton<Exp3Props>;
  Exp3Props() = default;
  static constexpr int32_t _5Seconds = 5;
  static constexpr int32_t _10Seconds = 10;

  void OnCountChanged(int32_t& remembered, int32_t count, GamePropsType type);
  void OnTipEnded();

  int64_t _userOperateInterval = -1;  // Unix seconds of the last operation that restarted the clock; -1 stopped
  bool _isPlayingTipAnimation = false;
  std::optional<engine::tween::Sequence> _sequence;
  std::optional<GamePropsType> _tipPropsType;
  int32_t _shufflePropsCount = -1;
  int32_t _magicPropsCount = -1;
  std::optional<engine::Vec2> _targetTransformPosition;
  engine::Ref<engine::Node> _target;
  engine::Lifetime _counters;  // the counter subscriptions of the current level controller
  engine::Lifetime _lifetime;
};

}  // namespace experiments
