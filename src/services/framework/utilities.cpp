// Epoch time from the run's wall clock, the shared SDK readiness task, the main thread and the canvas-group switch.
#include "services/framework/utilities.h"

#include <chrono>
#include <cstdio>

#include "device/analytics.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/ui/graphic.h"
#include "services/framework/firebase_util.h"
#include "services/framework/sync_context.h"

namespace services::framework {

// Supplies clock readings, date texts, SDK readiness, main-thread hand-over and panel visibility.
// Current time comes from the application's Now, so the epoch counts and HoursSince follow that
// clock. FormatInvariant and ParseInvariant are a pair that keeps whole seconds, and FirebaseUtil
// shares one dependency check among all its callers.
int64_t TimeUtil::TimeSeconds() {
  using namespace std::chrono;
  // Rounds to the nearest second, not down: 10.6 s gives 11, and a tie goes to the even count, so
  // 10.5 s gives 10.
  return round<seconds>(engine::Application::Current().Now().time_since_epoch()).count();
}

int64_t TimeUtil::TimeMilliseconds() {
  using namespace std::chrono;
  return round<milliseconds>(engine::Application::Current().Now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point TimeUtil::UtcNow() { return engine::Application::Current().Now(); }

std::string TimeUtil::FormatInvariant(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Flooring keeps the time of day non-negative before 1970: one second before the epoch gives
  // 12/31/1969 23:59:59.
  const auto day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss clock(floor<seconds>(time - day));
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", unsigned(date.month()), unsigned(date.day()),
                int(date.year()), int(clock.hours().count()), int(clock.minutes().count()),
                int(clock.seconds().count()));
  return text;
}

std::optional<std::chrono::system_clock::time_point> TimeUtil::ParseInvariant(std::string_view text) {
  using namespace std::chrono;
  size_t at = 0;
  // `count` digits exactly, or `min` to `max`.
  auto number = [&](size_t min, size_t max) -> std::optional<int> {
    size_t n = 0;
    int value = 0;
    // Stops at `max` digits, so "123/" read as a month takes 12 and then fails on the expected
    // slash; four digits at most also keep `value` from overflowing.
    while (at < text.size() && n < max && text[at] >= '0' && text[at] <= '9')
      value = value * 10 + (text[at++] - '0'), ++n;
    if (n < min) return std::nullopt;
    return value;
  };
  auto expect = [&](char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
  };
  auto month = number(1, 2);
  if (!month || !expect('/')) return std::nullopt;
  auto dayOf = number(1, 2);
  if (!dayOf || !expect('/')) return std::nullopt;
  auto yearOf = number(4, 4);
  if (!yearOf || !expect(' ')) return std::nullopt;
  auto hour = number(1, 2);
  if (!hour || !expect(':')) return std::nullopt;
  auto minute = number(2, 2);
  if (!minute) return std::nullopt;
  int second = 0;
  // Seconds may be left out: "3/5/2024 7:08" means 07:08:00, while "3/5/2024 7:8" has already
  // failed on its one-digit minute.
  if (at < text.size()) {
    if (!expect(':')) return std::nullopt;
    auto s = number(2, 2);
    if (!s) return std::nullopt;
    second = *s;
  }
  if (at != text.size() || *hour > 23 || *minute > 59 || second > 59) return std::nullopt;
  const year_month_day date{year(*yearOf), std::chrono::month(unsigned(*month)), std::chrono::day(unsigned(*dayOf))};
  // Checks the day against its month and year; without this, sys_days would turn 02/30/2024 into
  // March 1.
  if (!date.ok()) return std::nullopt;
  return sys_days(date) + hours(*hour) + minutes(*minute) + seconds(second);
}

double TimeUtil::HoursSince(std::chrono::system_clock::time_point start) {
  // Keeps the fraction, so 90 minutes give 1.5; a start in the future gives a negative answer.
  return std::chrono::duration<double, std::ratio<3600>>(UtcNow() - start).count();
}

FirebaseUtil& FirebaseUtil::Instance() {
  static engine::RunLocal<FirebaseUtil> instance;
  return *instance;
}

engine::Completion<InitResult> FirebaseUtil::Init() {
  // Later callers get the first task whether it is pending, succeeded or failed, so a failure is
  // not tried again.
  if (task_) return *task_;
  engine::Completion<InitResult> task;
  // Stored before the check begins, so a call to Init made while it runs finds this task and
  // starts no second check.
  task_ = task;
  auto* check = engine::Application::Current().Service<device::SdkDependencies>();
  if (!check) {
    engine::LogError("framework", "the outside SDKs' dependency check is not available");
    task.Set(InitResult::Failure);
    return task;
  }
  check->CheckAndFix(
      [task](bool available) mutable { task.Set(available ? InitResult::Success : InitResult::Failure); });
  return task;
}

engine::Application* SyncContextUtil::MainThreadSyncContext() {
  return base::dispatch::MainThreadSyncContext::Context();
}

void SyncContextUtil::ThreadMarshaling(std::function<void()> action) {
  base::dispatch::MainThreadSyncContext::Post(std::move(action));
}

base::dispatch::MainThreadSyncContext::Awaiter AsyncExtension::GetAwaiter(engine::Application* context) {
  return {context};
}

ContextWrapper& ContextWrapper::Instance() {
  static engine::RunLocal<ContextWrapper> instance;
  return *instance;
}

void LayoutExtension::SetActive(engine::CanvasGroup& group, bool active) {
  // The three change together, so a hidden group neither reacts to input nor blocks raycasts.
  group.alpha = active ? 1.f : 0.f;
  group.interactable = active;
  group.blocksRaycasts = active;
}

}  // namespace services::framework
