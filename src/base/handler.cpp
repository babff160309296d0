// Delayed actions over the engine's routines.
#include "base/handler.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/application.h"

namespace base {

namespace {

// Runs a caller's action after a wait. Handler::Delay rounds the time to milliseconds, turns away
// invalid or already cancelled calls, runs a zero delay on the spot and otherwise starts RealDelay
// under the owner. WaitToDo starts HostWait on its host, while the Do* routines are handed back
// for the caller to start. Actions go through Run, which skips an empty one.
void Run(const std::function<void()>& action) {
  if (action) action();
}

engine::Task<> RealDelay(std::stop_token token, int64_t ms, std::function<void()> action) {
  if (ms == -1) {  // waits for ever, as an infinite timer does
    // Ends only by a stop request, so the action is never reached from here; a default token never
    // asks for one, which leaves the owner's end.
    co_await engine::Until([token] { return token.stop_requested(); });
  } else {
    const double due = engine::Application::Current().Time().realtime + static_cast<double>(ms) / 1000.0;
    co_await engine::Until(
        [token, due] { return token.stop_requested() || engine::Application::Current().Time().realtime >= due; });
  }
  // When the stop and the due time fall in the same check, the cancellation wins.
  if (token.stop_requested()) {
    engine::LogError("Handler", "A task was canceled.");
    co_return;
  }
  Run(action);  // an error here is reported by the engine like any routine's
}

// 0.0004 s becomes 0 and runs at once, 0.0006 s becomes 1, and -0.001 s becomes the infinite -1.
int64_t Milliseconds(float seconds) { return static_cast<int64_t>(std::round(static_cast<double>(seconds) * 1000.0)); }

engine::Task<> HostWait(engine::Component& host, float wait, bool realTime, std::function<void()> action) {
  auto& app = engine::Application::Current();
  const double start = realTime ? app.Time().realtime : app.Time().time;
  for (;;) {
    // Waiting comes before the first time check, so even a wait of 0 takes a frame.
    co_await engine::NextFrame();
    if (!host.IsActiveAndEnabled()) co_return;  // a routine stops with its host's activity
    const double now = realTime ? app.Time().realtime : app.Time().time;
    if (now - start >= static_cast<double>(wait)) break;
  }
  Run(action);
}

}  // namespace

void Handler::Delay(engine::Owner owner, float duration, std::function<void()> action) {
  Delay(std::stop_token(), std::move(owner), duration, std::move(action));
}

void Handler::Delay(std::stop_token token, engine::Owner owner, float duration, std::function<void()> action) {
  const int64_t ms = Milliseconds(duration);
  if (ms < -1) {
    engine::Application::Current().Report(
        std::make_exception_ptr(std::out_of_range(
            "The value needs to be either -1 (signifying an infinite timeout), 0 or a positive integer.")),
        "Handler.Delay");
    return;
  }
  // Tested before the zero case, so a cancelled delay of 0 does not run its action.
  if (token.stop_requested()) {
    engine::LogError("Handler", "A task was canceled.");
    return;
  }
  if (ms == 0) {
    Run(action);
    return;
  }
  engine::Start(std::move(owner), RealDelay(token, ms, std::move(action)));
}

engine::Task<> Handler::DoDelayForDuration(float duration, std::function<void()> action) {
  co_await engine::Seconds(duration);
  Run(action);
}

engine::Task<> Handler::DoDelayForFrame(int count, std::function<void()> action) {
  while (count > 0) {
    co_await engine::EndOfFrame();
    --count;
  }
  Run(action);
}

engine::Task<> Handler::DoWait(std::function<bool()> condition, std::function<void()> action) {
  while (!condition()) co_await engine::EndOfFrame();
  Run(action);
}

void WaitExtension::WaitToDo(engine::Component& host, std::function<void()> action, float waitTime,
                             bool ignoreTimeScale) {
  host.Start(HostWait(host, waitTime, ignoreTimeScale, std::move(action)));
}

}  // namespace base
