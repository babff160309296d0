// Epoch time from the run's wall clock, the shared SDK readiness task and the canvas-group switch.
#include "services/framework/utilities.h"

#include <chrono>

#include "device/analytics.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/ui/graphic.h"

namespace services {

int64_t TimeUtil::TimeSeconds() {
  using namespace std::chrono;
  return round<seconds>(engine::Application::Current().Now().time_since_epoch()).count();
}

int64_t TimeUtil::TimeMilliseconds() {
  using namespace std::chrono;
  return round<milliseconds>(engine::Application::Current().Now().time_since_epoch()).count();
}

engine::Completion<InitResult> FirebaseUtil::Init() {
  struct Readiness {
    std::optional<engine::Completion<InitResult>> task;
  };
  static engine::RunLocal<Readiness> readiness;
  if (readiness->task) return *readiness->task;
  engine::Completion<InitResult> task;
  readiness->task = task;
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

ContextWrapper& ContextWrapper::Instance() {
  static engine::RunLocal<ContextWrapper> instance;
  return *instance;
}

void LayoutExtension::SetActive(engine::CanvasGroup& group, bool active) {
  group.alpha = active ? 1.f : 0.f;
  group.interactable = active;
  group.blocksRaycasts = active;
}

}  // namespace services
