// Epoch time from the run's wall clock, the shared SDK readiness task, the main thread and the canvas-group switch.
#include "services/framework/utilities.h"

#include <chrono>

#include "device/analytics.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/ui/graphic.h"
#include "services/framework/firebase_util.h"
#include "services/framework/sync_context.h"

namespace services::framework {

int64_t TimeUtil::TimeSeconds() {
  using namespace std::chrono;
  return round<seconds>(engine::Application::Current().Now().time_since_epoch()).count();
}

int64_t TimeUtil::TimeMilliseconds() {
  using namespace std::chrono;
  return round<milliseconds>(engine::Application::Current().Now().time_since_epoch()).count();
}

FirebaseUtil& FirebaseUtil::Instance() {
  static engine::RunLocal<FirebaseUtil> instance;
  return *instance;
}

engine::Completion<InitResult> FirebaseUtil::Init() {
  if (task_) return *task_;
  engine::Completion<InitResult> task;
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
  group.alpha = active ? 1.f : 0.f;
  group.interactable = active;
  group.blocksRaycasts = active;
}

}  // namespace services::framework
