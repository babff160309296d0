// The bars of progress_bar.h.
#include "shell/progress_bar.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace shell {

namespace {
double RealNow() { return engine::Application::Current().Time().realtime; }
}  // namespace

// Does not stop a routine that is already running: Timed writes its own time back on its next
// pass, while Stepped goes on from 0. ToLoading does not clear IsCompleted, so call this before
// using a bar again.
void ProgressBar::Reset() {
  SetLoadProgress(0);
  IsPaused = false;
  IsCompleted = false;
}

float ProgressBar::LoadProgress() const { return fill_; }

void ProgressBar::SetLoadProgress(float fill) {
  fill_ = fill;
  if (auto* image = progressImage.Alive()) image->fillAmount = fill;
}

// Without a host the task is dropped unstarted, so OnComplete is not raised either.
void ProgressBar::Run(engine::Task<> task) {
  if (!HostBehaviour) {
    engine::LogWarning("ProgressBar", "a bar without a host does not run");
    return;
  }
  engine::Start(HostBehaviour, std::move(task));
}

// The final fill and the flag are set before the event, so handlers see the finished bar. OnUpdate
// is not raised for this last fill.
void ProgressBar::Finish(float fill) {
  SetLoadProgress(fill);
  IsCompleted = true;
  OnComplete.Raise();
}

void ProgressBar::ToLoading(float duration, bool reverse, bool ignoreTimeScale) {
  Run(Timed(duration, reverse, ignoreTimeScale));
}
void ProgressBar::ToLoading(int32_t increment) { Run(Stepped(increment)); }
void ProgressBar::ToLoading(std::shared_ptr<engine::SceneLoad> load) { Run(Follow(std::move(load))); }

engine::Task<> ProgressBar::Timed(float duration, bool reverse, bool ignoreTimeScale) {
  auto& app = engine::Application::Current();
  auto step = [&] { return ignoreTimeScale ? kFixedStep : app.Time().deltaTime; };
  // A drain starts full, a fill starts one step in: 0.02 s of 5 s shows 0.004 first.
  double t = reverse ? duration : step();
  double since = RealNow();  // real time counted into t so far (unscaled bars only)
  for (;;) {
    if (IsPaused) {
      co_await engine::NextFrame();
      since = RealNow();  // paused time does not count
      continue;
    }
    // A duration of 0 ends here in both directions, before the division below.
    if (reverse ? !(t > 0) : !(t < duration)) break;
    SetLoadProgress(static_cast<float>(t / duration));
    OnUpdate.Raise(fill_);
    double passed = 0;
    if (ignoreTimeScale) {
      co_await engine::RealSeconds(kFixedStep);
      passed = RealNow() - since;  // the whole wait, the part beyond the step included
      since = RealNow();
    } else {
      co_await engine::NextFrame();
      passed = app.Time().deltaTime;
    }
    t += reverse ? -passed : passed;
  }
  Finish(reverse ? 0.f : 1.f);
}

// The increment must be positive or the loop does not end. From 0, a step of 3 shows 3 for a
// frame, then Finish puts it back to 1.
engine::Task<> ProgressBar::Stepped(int32_t increment) {
  while (fill_ < 1) {
    SetLoadProgress(fill_ + static_cast<float>(increment));
    OnUpdate.Raise(fill_);
    co_await engine::NextFrame();
  }
  Finish(1);
}

engine::Task<> ProgressBar::Follow(std::shared_ptr<engine::SceneLoad> load) {
  if (!load) co_return;
  load->AllowActivation(false);
  int32_t hundredths = 0;  // counted whole, so that a hundred steps make exactly 1
  SetLoadProgress(0);
  while (!load->IsDone()) {
    // The bar may run 0.1 ahead of the load, so a load held at 0.9 still lets it fill. It gains at
    // most 0.01 a frame.
    if (load->Progress() + 0.1f > fill_ && hundredths < 100) ++hundredths;
    SetLoadProgress(static_cast<float>(hundredths) / 100.f);
    // Activation waits for the full bar, however early the load is ready.
    if (hundredths >= 100) load->AllowActivation(true);
    OnUpdate.Raise(fill_);
    co_await engine::NextFrame();
  }
}

void Prize::UpdateProgress(int32_t startCount) {
  CurrentStarCount += startCount;
  if (!progress || TotalStarCount <= 0) return;
  const float target = static_cast<float>(CurrentStarCount) / static_cast<float>(TotalStarCount);
  const float from = progress->Value();
  const double start = RealNow();
  constexpr float kSeconds = 1;
  // The tween serves as a one-second clock for the slider: from 0.5 to 0.75, half a second gives
  // 0.625.
  engine::tween::Scale(&GetNode(), 1.f, kSeconds)
      .Unscaled()
      .OnUpdate(this,
                [this, from, target, start] {
                  const float done = std::clamp(static_cast<float>((RealNow() - start) / kSeconds), 0.f, 1.f);
                  progress->SetValue(from + done * (target - from));
                })
      .OnComplete(this, [this, target] { progress->SetValue(target); });
}

}  // namespace shell
