// The idle tip's clock is wall-clock seconds of the last operation that counts; any stop of the tip stops the clock
// too, so a new tip waits for the next such operation.
#include "experiments/exp3_props.h"

#include <chrono>

#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "play/game_controller.h"
#include "shop/consumables.h"

namespace experiments {
namespace {

constexpr std::string_view kLog = "Exp3Props";

// Whole seconds, with the fraction cut off, so a difference of two readings can be off by almost a
// second: a stamp at 10.9 reads 10, a check at 15.0 reads 15, and 4.1 real seconds count as 5.
int64_t NowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(engine::Application::Current().Now().time_since_epoch()).count();
}

}  // namespace

void Exp3Props::InitExp3() { Init("exp_3", {"A", "B", "C"}, "C"); }

// --- the idle clock ------------------------------------------------------------------------------------------

void Exp3Props::UpdateUserOperateInterval(bool isCorrectOperate) {
  // Group C restarts the clock on correct operations, group B on the others, and any other group
  // leaves it alone. Callers therefore pass the value that suits their group when they want a
  // certain restart.
  if ((IsGroupC() && isCorrectOperate) || (IsGroupB() && !isCorrectOperate)) _userOperateInterval = NowSeconds();
}

void Exp3Props::UpdateUserOperateIntervalForFunctionButton() {
  if (IsGroupB()) {
    // The stop comes before the stamp: a tip that ends runs OnTipEnded, which sets the clock to -1
    // and would wipe out a stamp made earlier.
    StopTipAnimation(KillTipAnimationType::ResetGame);
    UpdateUserOperateInterval(false);
  } else {
    // In group C a tool press leaves a running tip alone; using the tool it points at ends it through the counter.
    StopTipAnimation(KillTipAnimationType::ClickProps);
  }
}

bool Exp3Props::IsNeedPropsTip() {
  // -1 means that no counting operation has happened since the last reset or tip end, so there is
  // no idle time to measure.
  if (_userOperateInterval == -1 || _isPlayingTipAnimation || IsGroupA()) return false;
  const int32_t level = data::GameInstance::Instance().CurrentLevel();
  // The limit level belongs to the shorter wait: level 20 uses _5Seconds, level 21 uses
  // _10Seconds.
  const int64_t threshold = level <= LevelThreshold ? _5Seconds : _10Seconds;
  return (IsGroupB() || IsGroupC()) && NowSeconds() - _userOperateInterval >= threshold;
}

bool Exp3Props::IsTipScissors() {
  const auto* controller = play::GameController::Instance();
  return controller && controller->HadLandmine();
}

void Exp3Props::Reset() {
  _userOperateInterval = -1;
  _isPlayingTipAnimation = false;
  StopTipAnimation(KillTipAnimationType::ResetGame);
}

// --- tool counters -------------------------------------------------------------------------------------------

void Exp3Props::AddPropsObservable() {
  using data::Counter;
  // One subscription a counter: a new level controller replaces the last one's.
  _counters.EndAll();
  // The counts are remembered before subscribing, so OnCountChanged has a base to compare with; a
  // notification that repeats the same count changes nothing.
  auto& shuffle = data::PlayerConfig::Count(Counter::FUN_SHUFFLE);
  auto& magic = data::PlayerConfig::Count(Counter::FUN_MAGIC);
  _shufflePropsCount = shuffle.Count();
  _magicPropsCount = magic.Count();
  shuffle.CountObservable().Subscribe(
      _counters, [this](const int32_t& count) { OnCountChanged(_shufflePropsCount, count, GamePropsType::Shuffle); });
  magic.CountObservable().Subscribe(
      _counters, [this](const int32_t& count) { OnCountChanged(_magicPropsCount, count, GamePropsType::Magic); });
}

// Works out from the old and new count whether tools were gained or spent. A gain, say 3 to 5,
// stops the tip in any group. A use, say 5 to 4, matters only in group C and only for the tool of
// the latest tip.
void Exp3Props::OnCountChanged(int32_t& remembered, int32_t count, GamePropsType type) {
  if (remembered != -1) {
    if (count > remembered) {
      StopTipAnimation(KillTipAnimationType::ResetGame);
      // IsGroupC() is the argument that restarts the clock in both tip groups: true in C and false
      // in B each satisfy the test in UpdateUserOperateInterval.
      UpdateUserOperateInterval(IsGroupC());
    } else if (count < remembered && IsGroupC() && _tipPropsType == type) {
      StopTipAnimation(KillTipAnimationType::ConsumeTargetProps);
      UpdateUserOperateInterval(true);
    }
  }
  // The parameter is a reference to the member for this tool, so this line sets the base for the
  // next change.
  remembered = count;
}

// --- the bounce ----------------------------------------------------------------------------------------------

void Exp3Props::PlayTipAnimation(engine::Node& target, GamePropsType propsType) {
  _targetTransformPosition = target.position;
  _tipPropsType = propsType;
  _target = target;
  if (_isPlayingTipAnimation) return;
  engine::LogInfo(kLog,
                  "PlayTipAnimation = true, _isPlayingTipAnimation = {} _userOperateInterval = {},"
                  "_targetTransformPosition = ({}, {})",
                  _isPlayingTipAnimation, _userOperateInterval, target.position.x, target.position.y);
  _isPlayingTipAnimation = true;
  engine::tween::Sequence sequence(_lifetime);
  // Loops endlessly: a bounce, then a pause of 2 before the next one. The tip lasts until
  // something stops it or its lifetime ends.
  sequence.Append(engine::tween::PunchPosition(engine::Ref<engine::Node>(target), {0, 25}, 0.8f, 6, 0.7f))
      .AppendInterval(2)
      .Loops(-1, engine::tween::LoopType::Restart)
      .OnComplete(_lifetime,
                  [this] {
                    engine::LogInfo(kLog, "PlayTipAnimation = true, OnComplete");
                    OnTipEnded();
                  })
      .OnKill(_lifetime, [this] {
        engine::LogInfo(kLog, "PlayTipAnimation = true, OnKill");
        OnTipEnded();
      });
  _sequence = std::move(sequence);
}

// Shared by the complete and kill handlers, and harmless if both run, since it only sets fixed
// values and moves the button to the saved height. That move is needed because a kill can catch
// the button in mid-bounce.
void Exp3Props::OnTipEnded() {
  _isPlayingTipAnimation = false;
  _userOperateInterval = -1;
  if (!_targetTransformPosition) return;
  // The button may be gone by the time the tween ends, so it is reached through the weak
  // reference.
  if (auto* target = _target.Alive())
    engine::tween::MoveY(engine::Ref<engine::Node>(*target), _targetTransformPosition->y, 0.1f);
}

void Exp3Props::StopTipAnimation(KillTipAnimationType killType) {
  engine::LogInfo(kLog, "KillTipAnimationType killType = {}", int32_t(killType));
  bool stop = false;
  // A reset stops the tip in any group. Otherwise group C listens to matches and to use of the
  // tool, group B to taps on items or tool buttons.
  switch (killType) {
    case KillTipAnimationType::ResetGame: stop = true; break;
    case KillTipAnimationType::DeathSuccess:
    case KillTipAnimationType::ConsumeTargetProps: stop = IsGroupC(); break;
    case KillTipAnimationType::ClickItem:
    case KillTipAnimationType::ClickProps: stop = IsGroupB(); break;
  }
  if (stop) KillAnimation();
}

void Exp3Props::KillAnimation() {
  if (!_sequence) return;
  if (_sequence->IsActive()) {
    // The sequence leaves the member before it is killed, so a handler that runs during Kill and
    // comes back here finds _sequence empty and returns.
    auto sequence = std::move(*_sequence);
    _sequence.reset();
    sequence.Kill(true);
    return;
  }
  _sequence.reset();
}

}  // namespace experiments
