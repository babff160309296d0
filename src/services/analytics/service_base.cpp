// Queueing until the outside service runs, the flush, and the privacy gate.
#include "services/analytics/service_base.h"

#include "services/framework/utilities.h"

namespace services::analytics {

void AnalysisServiceBase::SetStatus(ServiceStatus status) {
  ServiceBase::SetStatus(status);
  Logger().Log("Init : " + std::string(StatusName(status)), LogLevel::Info);
  // Any other status, a failed start included, leaves both queues as they are.
  if (status != ServiceStatus::Initialized) return;
  // The flush runs later, when this service may already be gone, so the posted call asks the owner
  // before it touches `this`.
  engine::Owner owner(lifetime_);
  SyncContextUtil::ThreadMarshaling([this, owner] {
    if (owner.Alive()) OnInitSucceed();
  });
}

// Once InitSucceed() answers true an event skips the queue, even if older ones still wait in it
// for the posted flush.
void AnalysisServiceBase::OnSendEvent(const EventInfoPtr& eventInfo) {
  if (InitSucceed()) {
    Send(eventInfo);
    return;
  }
  AnalysisLogExtension::LogEventNoSend(Logger(), eventInfo->EventName,
                                       "The event has been added to the waiting queue and will be sent after "
                                       "initialization");
  events_.Push(eventInfo);
}

void AnalysisServiceBase::OnSetUserProperty(const PropertyInfo& propertyInfo) {
  if (InitSucceed()) {
    AnalysisLogExtension::LogUserProperty(Logger(), &propertyInfo);
    SetPropertyOnService(propertyInfo.Key, propertyInfo.Value);
    return;
  }
  AnalysisLogExtension::LogUserPropertyNoSet(Logger(), propertyInfo.Key,
                                             "The user property has been added to the waiting queue and will be "
                                             "sent after initialization");
  properties_.Push(propertyInfo);
}

void AnalysisServiceBase::Send(const EventInfoPtr& eventInfo) {
  // A null event is dropped here, before its fields are read.
  if (!eventInfo) return;
  // The answer that holds now decides, also for an event that waited in the queue.
  if (eventInfo->IsSensitivity && Module()->PrivacyIsRefused()) {
    AnalysisLogExtension::LogEventNoSend(Logger(), eventInfo->EventName, "User disagrees with privacy");
    return;
  }
  AnalysisLogExtension::LogEvent(Logger(), eventInfo.get());
  SendToService(eventInfo->EventName, eventInfo->IsSensitivity, eventInfo->Parameters);
}

// Each entry leaves its queue before it is handed over, so a second flush, posted when Initialized
// is reported again, does not repeat it. Properties go first so that the service already has them
// when the queued events arrive.
void AnalysisServiceBase::OnInitSucceed() {
  while (!properties_.Empty()) {
    const PropertyInfo property = properties_.Pop();
    AnalysisLogExtension::LogUserProperty(Logger(), &property);
    SetPropertyOnService(property.Key, property.Value);
  }
  while (!events_.Empty()) Send(events_.Pop());
}

}  // namespace services::analytics
