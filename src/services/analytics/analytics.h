// The analytics module's public face. Every analytics call of the game goes through it: events and user
// properties (ICondition, IAnalysis), attribution (IAttribution), crash-report keys (ICrash) and the privacy
// agreement (IPrivacy). Calls return at once; the work runs once the module is ready, in the order of the calls.
//
//   auto* analysis = services::K::Resolve<services::IAnalysis>();
//   services::AnalysisExtension::SendEvent(*analysis, "home_pv", {});
//   analysis->OnSendEvent().Add(this, &Tracker::Count);   // every event, after the services
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/analytics.h"
#include "engine/core/event.h"
#include "services/analytics/analysis_setting.h"
#include "services/analytics/event_model.h"
#include "services/framework/module.h"

namespace services {

namespace analytics {
enum class Platform { Firebase = 1, Facebook = 2 };
enum class PrivacyAgreementType { TermsOfService = 0, PrivacyPolicy = 1 };
}  // namespace analytics
using analytics::Platform;
using analytics::PrivacyAgreementType;
using analytics::PrivacyType;

class ICondition {
 public:
  // True when the event or property goes to the services of that platform.
  using ConditionFilter = std::function<bool(Platform)>;
  virtual ~ICondition() = default;
  virtual void SendEvent(std::string_view eventName, bool isSensitivity, std::vector<EventParameter> parameters) = 0;
  virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
};

class IAnalysis : public IAPI, public ICondition, public virtual IStatus<ModuleStatus>, public virtual IAwaitInit {
 public:
  // No filter: the module itself; else a condition that sends to the platforms the filter admits.
  virtual std::shared_ptr<ICondition> CreateCondition(ConditionFilter filter) = 0;
  // Every event and property after the services have had it, whatever the call's filter.
  virtual engine::Event<const EventInfo&>& OnSendEvent() = 0;
  virtual engine::Event<const PropertyInfo&>& OnSetUserProperty() = 0;
};

// The strip of buttons under the in-app web view of the agreement's pages.
class IPrivacyWeb {
 public:
  virtual ~IPrivacyWeb() = default;
  virtual engine::Event<>& OnCloseEvent() = 0;
  virtual engine::Event<>& OnAgreeEvent() = 0;
  virtual engine::Event<>& OnRefuseEvent() = 0;
};

class IPrivacy : public IAPI {
 public:
  // A player who never answered counts as agreeing; setting it also stores the current version as answered.
  virtual bool PrivacyIsRefused() const = 0;
  virtual void SetPrivacyIsRefused(bool refused) = 0;
  virtual float PrivacyAgreedVersion() const = 0;
  virtual float PrivacyVersion() const = 0;
  // The panel, made at the first call; nullptr when it cannot be made.
  virtual IPrivacyWeb* LoadPrivacyWeb() = 0;
  // Opens the page of `type` in the in-app web view with the panel under it; nullptr when there is no panel.
  virtual IPrivacyWeb* OpenPrivacyWeb(PrivacyAgreementType type) = 0;
  virtual void ReleasePrivacyWeb() = 0;
};

class IAttribution : public IAPI, public virtual IStatus<ModuleStatus> {
 public:
  virtual void TrackEvent(std::string_view eventToken) = 0;
  virtual void TrackTransaction(std::string_view transactionId, std::string_view eventToken, double revenue,
                                std::string_view currency) = 0;
  virtual void TrackRevenue(std::string_view eventToken, double revenue, std::string_view currency) = 0;
  virtual void TrackAdRevenue(const device::AdRevenue& adRevenue) = 0;
  virtual engine::Event<const EventToken&>& OnTrackEvent() = 0;
  virtual engine::Event<const Transaction&>& OnTrackTransaction() = 0;
  virtual engine::Event<const RevenueEvent&>& OnTrackRevenueEvent() = 0;
  virtual engine::Event<const device::AdRevenue&>& OnTrackAdjustAdRevenue() = 0;
};

class ICrash : public IAPI, public virtual IStatus<ModuleStatus>, public virtual IAwaitInit {
 public:
  virtual void SetCrashKey(std::string_view key, std::string_view value) = 0;
  virtual void SetUserId(std::string_view identifier) = 0;
  virtual engine::Event<const CrashKey&>& OnSetCrashKey() = 0;
};

struct AnalysisExtension {
  // Not sensitive.
  static void SendEvent(ICondition& source, std::string_view eventName, std::vector<EventParameter> parameters) {
    source.SendEvent(eventName, false, std::move(parameters));
  }
  // The current agreement version has been answered, either way.
  static bool PrivacyIsProcessed(const IPrivacy& privacy) {
    return privacy.PrivacyAgreedVersion() >= privacy.PrivacyVersion();
  }
};

}  // namespace services
