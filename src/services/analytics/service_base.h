// The base of the two event-carrying services: it holds events and user properties until the outside service
// has started, flushes properties then events when it has, and keeps sensitive events back while the player
// refuses the privacy agreement. A queue keeps its newest 1,000 entries.
#pragma once

#include <deque>

#include "services/analytics/analysis_log.h"
#include "services/analytics/analysis_module.h"
#include "services/framework/module.h"

namespace services::analytics {

// First in, first out; past its limit the oldest entry goes.
template <class T>
class BoundedQueue {
 public:
  static constexpr size_t kLimit = 1000;
  void Push(T item) {
    items_.push_back(std::move(item));
    if (items_.size() > kLimit) items_.pop_front();
  }
  bool Empty() const { return items_.empty(); }
  size_t Size() const { return items_.size(); }
  T Pop() {
    T item = std::move(items_.front());
    items_.pop_front();
    return item;
  }

 private:
  std::deque<T> items_;
};

class AnalysisServiceBase : public ServiceBase<IAnalysisModule>, public IAnalysisService {
 public:
  void OnSendEvent(const EventInfoPtr& eventInfo) final;
  void OnSetUserProperty(const PropertyInfo& propertyInfo) final;
  size_t QueuedEvents() const { return events_.Size(); }
  size_t QueuedProperties() const { return properties_.Size(); }

 protected:
  void OnInit(IAnalysisModule&) final { Start(); }
  // Reports Initialized or InitializeFailed; Initialized posts the flush to the main thread, every time.
  void SetStatus(ServiceStatus status) override;

  // What each service supplies: start its outside SDK, and hand it one event or property.
  virtual void Start() = 0;
  virtual void SendToService(const std::string& eventName, bool isSensitivity,
                             const std::vector<EventParameter>& parameters) = 0;
  virtual void SetPropertyOnService(const std::string& key, const std::string& value) = 0;
  // The flush: queued properties, then queued events. A service that extends it calls it.
  virtual void OnInitSucceed();

 private:
  // The privacy gate.
  void Send(const EventInfoPtr& eventInfo);

  BoundedQueue<EventInfoPtr> events_;
  BoundedQueue<PropertyInfo> properties_;
};

}  // namespace services::analytics
