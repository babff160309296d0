// Module base: the service set, the status under its lock and the init task's one completion.
#include "services/framework/module.h"

#include <algorithm>

namespace services {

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

std::vector<IServiceBase*> ModuleBase::GetServices() const { return services_; }

void ModuleBase::InjectService(IServiceBase& service) {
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

void ModuleBase::SetStatus(ModuleStatus status) {
  {
    std::lock_guard lock(statusLock_);
    if (status == status_) return;
    status_ = status;
  }
  Logger().Log("SetStatus : " + std::string(StatusName(status)), LogLevel::Debug);
  // The task keeps its first result; waiters resume here, on the main thread.
  if (status == ModuleStatus::Initialized) initTask_.Set(InitResult::Success);
  if (status == ModuleStatus::InitializeFailed) initTask_.Set(InitResult::Failure);
}

}  // namespace services
