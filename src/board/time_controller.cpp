// The board's clocks: the level clock with its hint clock, combo window and star drain, the idle clock, and the
// countdown-removal check. The class-wide pause is one flag that the panel stack, the level screen, the mini games
// and the board's build switch; the tile's bomb and the sound listen to its change event.
#include "board/time_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/logging/log_utils.h"
#include "data/game_instance.h"
#include "engine/core/application.h"
#include "engine/core/math.h"
#include "engine/core/run_local.h"

namespace board {

using base::logging::LogUtils;

namespace {

// The limit and the pause flag sit here while used time stays in each TimeController, so GainTime
// on one instance moves the end for all of them.
struct SharedClock {
  float levelTime = 0;  // seconds; -1 untimed
  bool paused = false;
  // The pointer only identifies the owner and is not dereferenced here; the function is asked
  // afresh on each IsHeld call.
  std::vector<std::pair<const void*, std::function<bool()>>> holds;
  engine::Event<const void*, bool> pauseChanged;
};
engine::RunLocal<SharedClock> shared;

struct RemoveShared {
  bool shouldRemove = false;
  engine::Event<int32_t, int32_t> showRemove;
  // Declared in the same struct as the event so that the logging listener is tied to the state it
  // belongs to.
  engine::Lifetime lifetime;
  RemoveShared() {
    showRemove.Add(lifetime, [](int32_t, int32_t) { LogUtils::RemoveTimeLog("触发局内倒计时移除展示判定"); });
  }
};
engine::RunLocal<RemoveShared> removeShared;

float FrameSeconds() { return engine::Application::Current().Time().deltaTime; }

}  // namespace

// --- class-wide ------------------------------------------------------------------------------------------------------

bool TimeController::IsPause() { return shared->paused; }
engine::Event<const void*, bool>& TimeController::OnPauseTimeChangeEvent() { return shared->pauseChanged; }
float TimeController::LevelTime() { return shared->levelTime; }

void TimeController::PauseTime(std::string_view scene) {
  // The flag changes before the event is raised, so a listener that calls IsPause sees the new
  // state. The event also fires when time was already paused.
  shared->paused = true;
  shared->pauseChanged.Raise(nullptr, true);
  LogUtils::TimeoutLog(fmt::format("暂停于场景 [{}] 游戏计时器", scene));
}

void TimeController::ResumeTime(std::string_view scene) {
  engine::Application::Current().SetTimeScale(1);
  shared->paused = false;
  shared->pauseChanged.Raise(nullptr, false);
  LogUtils::TimeoutLog(fmt::format("恢复于场景 [{}] 游戏计时器", scene));
}

void TimeController::SetHold(const void* owner, std::function<bool()> held) {
  auto& holds = shared->holds;
  // Dropping the owner's old entry first keeps one hold per owner, and makes an empty function a
  // plain removal.
  std::erase_if(holds, [owner](const auto& hold) { return hold.first == owner; });
  if (held) holds.emplace_back(owner, std::move(held));
}

bool TimeController::IsHeld() {
  return std::any_of(shared->holds.begin(), shared->holds.end(), [](const auto& hold) { return hold.second(); });
}

// --- one level's clock -----------------------------------------------------------------------------------------------

void TimeController::ResetTime(float time, bool resetDuration) {
  LogUtils::TimeoutLog(fmt::format("关卡计时器重置为{}", time));
  shared->levelTime = time;
  ResetUseTimeTime();
  GameStarted = false;
  starMode_ = false;
  lastDeathTime_ = 0;
  hinted_ = false;
  comboTime_ = 0;
  comboCount_ = 0;
  // Automatic hints exist only on the first levels.
  const auto& game = data::GameInstance::Instance();
  // In normal mode, levels below 6 hint after 10 s; elsewhere the negative value makes NeedHint
  // false however long the hint clock runs.
  needTime_ = game.IsNormalMode() && game.CurrentLevel() < 6 ? 10.f : -1.f;
  if (resetDuration) durationTime_ = 0;
}

void TimeController::GainTime(float time) { shared->levelTime += time; }

void TimeController::ResetUseTimeTime() {
  useTimeI_ = 0;
  useTimeF_ = 0;
  useTimeR_ = 0;
}

void TimeController::SetGameStart(bool start) { GameStarted = start; }

void TimeController::SetStarMode() {
  LogUtils::TimeoutLog("设置星星模式");
  starMode_ = true;
  // Whole seconds, not the exact remainder: with a limit of 100 and 40.7 s used this is 60. The
  // drain length then follows as 60 / 180 of MaxVictoryStarTime, about 0.67 s with the default of
  // 2, and reaches that maximum from 180 s left.
  victorySurplusTime_ = static_cast<float>(getSurplusTime());
  victoryStarTotalTime_ =
      IsCountDownMode ? 1.f : engine::Lerp(0.f, MaxVictoryStarTime, engine::Clamp01(victorySurplusTime_ / 180.f));
  victoryStarDurationTime_ = 0;
  victoryStarBeginTime_ = useTimeF_;
}

bool TimeController::addUseTime() {
  if (shared->paused || !GameStarted) return false;
  const float limit = shared->levelTime;
  const bool timed = engine::TruncToInt(limit) != -1;
  // Exact float equality works because the cap below assigns the limit itself. When GainTime
  // raises the limit the two differ again and the clock runs on.
  if (timed && useTimeF_ == limit) return false;  // the clock stands at its end
  const float dt = FrameSeconds();
  // Play duration leaves out the drain, whereas the real used time below goes on counting its
  // frames.
  if (!starMode_) durationTime_ += dt;
  useTimeF_ += dt;
  useTimeR_ += dt;
  if (starMode_) {
    victoryStarDurationTime_ += dt;
    // The time left runs out over the drain's length whatever the frame rate; a zero-length drain ends at once.
    const float t = victoryStarTotalTime_ > 0 ? victoryStarDurationTime_ / victoryStarTotalTime_ : 1.f;
    // Replaces the plain step added above with a position computed from the drain's elapsed share.
    // Starting at 40.7 with 60 s to drain, halfway gives 70.7; the end would be 100.7, which the
    // cap brings back to a limit of 100.
    useTimeF_ = victoryStarBeginTime_ + engine::Lerp(0.f, victorySurplusTime_, engine::Clamp01(t));
  }
  if (useTimeF_ > limit) useTimeF_ = limit;
  const int32_t before = useTimeI_;
  useTimeI_ = engine::TruncToInt(useTimeF_);
  // One true can stand for several seconds, since a frame of the drain may jump more than one;
  // callers should read the current value rather than count the trues.
  return useTimeI_ != before;
}

void TimeController::addHintTime() {
  if (!shared->paused) lastDeathTime_ += FrameSeconds();
}

void TimeController::addComboTime() {
  // The last step may leave this slightly below zero, so every reader tests for > 0 and not for
  // equality.
  if (!shared->paused && comboTime_ > 0) comboTime_ -= FrameSeconds();
}

int32_t TimeController::getSurplusTime() const { return engine::TruncToInt(shared->levelTime - useTimeI_); }
float TimeController::SurplusTimeF() const { return shared->levelTime - useTimeF_; }
// With a limit of 100, 99.9 s used still leaves 1; the end comes when the used whole seconds reach
// 100.
bool TimeController::isEnd() const { return getSurplusTime() == 0; }
bool TimeController::isStarMode() const { return starMode_; }
int32_t TimeController::getUseTime() const { return useTimeI_; }
int32_t TimeController::getRealUseTime() const { return engine::TruncToInt(useTimeR_); }
int32_t TimeController::getDurationTime() const { return engine::TruncToInt(durationTime_); }
float TimeController::getDurationTimeF() const { return durationTime_; }
int32_t TimeController::GetVictorySurplusTime() const { return engine::TruncToInt(victorySurplusTime_); }
// Stays true from the moment the wait is over until hinted() is called; CleanHinted or ResetTime
// then allows another hint.
bool TimeController::NeedHint() const { return needTime_ >= 0 && lastDeathTime_ >= needTime_ && !hinted_; }
void TimeController::hinted() { hinted_ = true; }

void TimeController::CleanHinted() {
  lastDeathTime_ = 0;
  hinted_ = false;
}

int32_t TimeController::CheckCombo() {
  // The count is not cleared when the window runs out, so the window decides: a second match
  // within 5 s gives 2, one after it starts again at 1.
  comboCount_ = comboTime_ > 0 ? comboCount_ + 1 : 1;
  comboTime_ = kComboTime;
  return comboCount_;
}

bool TimeController::hadCombo() const { return comboTime_ > 0 && comboCount_ > 1; }
int32_t TimeController::getComboCount() const { return comboTime_ > 0 ? comboCount_ : 0; }
float TimeController::getComboProgress() const { return comboTime_ > 0 ? comboTime_ / kComboTime : 0.f; }

// --- idle clock ------------------------------------------------------------------------------------------------------

void IdleTimeController::addIdleTime() {
  if (!needIdle_) return;
  idleTime_ += engine::Application::Current().Time().deltaTime;
  // The longest stretch is updated as time passes, so ResetIdle can zero the current one without
  // losing the record.
  idleTimeMax_ = std::max(idleTimeMax_, idleTime_);
}
int32_t IdleTimeController::IdleTimeMax() const { return engine::TruncToInt(idleTimeMax_); }
void IdleTimeController::ResetIdle() { idleTime_ = 0; }
void IdleTimeController::CleanIdle() {
  idleTime_ = 0;
  idleTimeMax_ = 0;
}
bool IdleTimeController::IsRecordingIdle() const { return needIdle_; }
void IdleTimeController::StartIdle() { needIdle_ = true; }
// Only stops the counting; both figures stay readable and continue from there after StartIdle
// unless they are reset.
void IdleTimeController::EndIdle() { needIdle_ = false; }

// --- countdown removal -----------------------------------------------------------------------------------------------

bool& RemoveTimeHandler::ShouldRemoveTime() { return removeShared->shouldRemove; }
engine::Event<int32_t, int32_t>& RemoveTimeHandler::OnShowRemove() { return removeShared->showRemove; }

void RemoveTimeHandler::InitHandler(int32_t startTime, int32_t totalCount) {
  // An untimed level (-1) has no checkpoints; nothing is written before this return, the shared
  // removal flag included.
  if (startTime < 0) {
    LogUtils::RemoveTimeLog("初始化 RemoveTimeHandler，当前关卡总时间为负数，初始化终止");
    return;
  }
  startTime_ = startTime;
  totalCount_ = totalCount;
  inited_ = true;
  ShouldRemoveTime() = false;
  LogUtils::RemoveTimeLog(fmt::format("初始化 RemoveTimeHandler，当前关卡总时间为{}，总块数{}", startTime, totalCount));
  const auto start = static_cast<float>(startTime);
  LogUtils::RemoveTimeLog(fmt::format("预期触发节点为：{} / {} / {}", engine::TruncToInt(start * 0.75f),
                                      engine::TruncToInt(start * 0.5f), engine::TruncToInt(start * 0.25f)));
}

void RemoveTimeHandler::UpdateTime(int32_t timeSecond, int32_t deathCount, int32_t currentCount) {
  if (!inited_) return;
  const auto start = static_cast<float>(startTime_);
  const auto current = static_cast<float>(currentCount);
  struct Checkpoint {
    int32_t at;
    float projected;
    int32_t progress;
  };
  // Remaining tiles divided by the share of time left give the board size this pace would suit.
  // With 120 s and 100 tiles the checkpoints are 90, 60 and 30; 70 tiles left at 60 project to
  // 140.
  const Checkpoint checkpoints[] = {
      {engine::TruncToInt(start * 0.75f), current / 0.75f, 25},
      {engine::TruncToInt(start * 0.5f), current * 2, 50},
      {engine::TruncToInt(start * 0.25f), current * 4, 75},
  };
  for (const auto& point : checkpoints) {
    // Matches the exact second, so the caller has to pass the seconds left as they change.
    if (timeSecond != point.at) continue;
    const int32_t projected = engine::TruncToInt(point.projected);
    if (totalCount_ >= projected) return;  // the player keeps pace
    // The excess relative to the real board: 140 projected against 100 gives 40. The test for zero
    // tiles avoids a division by zero.
    const int32_t beyondSkill =
        totalCount_ > 0
            ? engine::TruncToInt(static_cast<float>(projected - totalCount_) / static_cast<float>(totalCount_) * 100.f)
            : 0;
    OnShowRemove().Raise(point.progress, beyondSkill);
    LogUtils::RemoveTimeLog(
        fmt::format("触发局内倒计时移除展示判定，剩余对局时间为{}，总时间为{}", timeSecond, startTime_) +
        fmt::format("，已消除块数{}，当前剩余块数{}， 计算超出百分比为{}", deathCount, currentCount, beyondSkill));
    // One checkpoint at most per call; on very short levels, where several truncate to the same
    // second, the first one wins.
    return;
  }
}

bool RemoveTimeHandler::Inited() const { return inited_; }

}  // namespace board
