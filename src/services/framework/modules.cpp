// Module and service bases: the service set, the statuses under their locks and the init task's one completion.
#include "services/framework/modules.h"

#include <algorithm>

#include "base/type_name.h"

namespace services::framework {

// Keeps the status of each module and service behind a lock and turns a module's outcome into the
// completion of its init task. ModuleBase::Init logs and hands over to OnInit, which reports back
// through SetStatus; a service first passes BeginInit, which enters it in its module's list before
// its own start runs. Logging and completing the task happen after the lock is released.
std::string_view StatusName(ModuleStatus status) {
  switch (status) {
    case ModuleStatus::Uninitialized: return "Uninitialized";
    case ModuleStatus::Initialized: return "Initialized";
    case ModuleStatus::InitializeFailed: return "InitializeFailed";
  }
  return "?";
}

std::string_view StatusName(ServiceStatus status) {
  switch (status) {
    case ServiceStatus::Uninitialized: return "Uninitialized";
    case ServiceStatus::Initialized: return "Initialized";
    case ServiceStatus::InitializeFailed: return "InitializeFailed";
  }
  return "?";
}

ModuleBase::ModuleBase() = default;
ModuleBase::~ModuleBase() = default;

std::vector<ServiceCore*> ModuleBase::GetServices() const { return services_; }

void ModuleBase::InjectService(ServiceCore& service) {
  // The list holds plain pointers without owning them, and a service injected twice keeps its one
  // entry.
  if (std::find(services_.begin(), services_.end(), &service) == services_.end()) services_.push_back(&service);
}

void ModuleBase::Init() {
  Logger().Log("Init", LogLevel::Debug);
  OnInit();
}

ModuleStatus ModuleBase::CurrentStatus() const {
  std::lock_guard lock(statusLock_);
  return status_;
}

bool ModuleBase::InitSucceed() const { return CurrentStatus() == ModuleStatus::Initialized; }

engine::Completion<InitResult> ModuleBase::InitTask() { return initTask_; }

void ModuleBase::SetStatus(ModuleStatus status) {
  {
    std::lock_guard lock(statusLock_);
    // A repeated status ends here, neither logged nor passed on to the task.
    if (status == status_) return;
    status_ = status;
  }
  Logger().Log("SetStatus : " + std::string(StatusName(status)), LogLevel::Debug);
  // The task keeps its first result; its waiters resume here, on the main thread.
  if (status == ModuleStatus::Initialized) initTask_.Set(InitResult::Success);
  // Completed outside the lock, since a waiter resumed by Set may ask CurrentStatus, which takes
  // statusLock_ itself.
  if (status == ModuleStatus::InitializeFailed) initTask_.Set(InitResult::Failure);
}

ServiceCore::~ServiceCore() = default;

ServiceStatus ServiceCore::CurrentStatus() const {
  std::lock_guard lock(statusLock_);
  return status_;
}

bool ServiceCore::InitSucceed() const { return CurrentStatus() == ServiceStatus::Initialized; }

bool ServiceCore::BeginInit(IModule& module) {
  const framework::ServiceSetting* setting = ServiceSetting();
  // Missing settings count as disabled.
  if (!setting || !setting->Enable) {
    Logger().Log(base::ShortTypeName(typeid(*this)) + " Disabled", LogLevel::Debug);
    return false;
  }
  // Only an Initialized service is turned away; one in InitializeFailed passes and may start
  // again.
  if (InitSucceed()) return false;
  module.InjectService(*this);
  Logger().Log("Init", LogLevel::Debug);
  return true;
}

void ServiceCore::SetStatus(ServiceStatus status) {
  bool changed = false;
  {
    std::lock_guard lock(statusLock_);
    changed = status != status_;
    status_ = status;
  }
  if (changed) Logger().Log("SetStatus : " + std::string(StatusName(status)), LogLevel::Debug);
}

void ServiceCore::DefaultInit() { SetStatus(ServiceStatus::Initialized); }

}  // namespace services::framework
