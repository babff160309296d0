// The analytics module: the hub every analytics call goes through. It keeps the privacy answer, the user profile
// and the periodic-report rules, owns the three outside-service adapters (app events, analytics with crash
// reports, attribution) and fans each call out to them once it is ready, then to its listeners.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "services/analytics/analysis_setting.h"
#include "services/analytics/analytics.h"
#include "services/framework/module.h"
#include "services/framework/storage.h"

namespace services::analytics {

class PrivacyWebPanel;

// The module type every analytics service belongs to.
class IAnalysisModule : public virtual IModule,
                        public IAnalysis,
                        public IPrivacy,
                        public IAttribution,
                        public ICrash {};

class IAnalysisService {
 public:
  virtual ~IAnalysisService() = default;
  virtual std::string_view AnalysisName() const = 0;
  virtual Platform GetPlatform() const = 0;
  virtual void OnSendEvent(const EventInfoPtr& eventInfo) = 0;
  virtual void OnSetUserProperty(const PropertyInfo& propertyInfo) = 0;
};

class ICrashService {
 public:
  virtual ~ICrashService() = default;
  virtual void OnSetUserId(std::string_view identifier) = 0;
};

class AnalysisModule final : public ModuleBase, public IAnalysisModule {
 public:
  AnalysisModule();
  ~AnalysisModule() override;

  ModuleSetting* GetModuleSetting() const override { return setting_; }
  ILogger& Logger() override;
  const AnalysisSetting* Setting() const { return setting_; }

  // ICondition: the sends with no filter.
  void SendEvent(std::string_view eventName, bool isSensitivity, std::vector<EventParameter> parameters) override;
  void SetUserProperty(std::string_view key, std::string_view value) override;
  // The filtered forms behind every condition.
  void SendEvent(ConditionFilter filter, std::string eventName, bool isSensitivity,
                 std::vector<EventParameter> parameters);
  void SetUserProperty(ConditionFilter filter, std::string key, std::string value);

  // IAnalysis
  std::shared_ptr<ICondition> CreateCondition(ConditionFilter filter) override;
  engine::Event<const EventInfo&>& OnSendEvent() override { return onSendEvent_; }
  engine::Event<const PropertyInfo&>& OnSetUserProperty() override { return onSetUserProperty_; }

  // IPrivacy
  bool PrivacyIsRefused() const override;
  void SetPrivacyIsRefused(bool refused) override;
  float PrivacyAgreedVersion() const override;
  float PrivacyVersion() const override;
  IPrivacyWeb* LoadPrivacyWeb() override;
  IPrivacyWeb* OpenPrivacyWeb(PrivacyAgreementType type) override;
  void ReleasePrivacyWeb() override;

  // IAttribution
  void TrackEvent(std::string_view eventToken) override;
  void TrackTransaction(std::string_view transactionId, std::string_view eventToken, double revenue,
                        std::string_view currency) override;
  void TrackRevenue(std::string_view eventToken, double revenue, std::string_view currency) override;
  void TrackAdRevenue(const device::AdRevenue& adRevenue) override;
  engine::Event<const EventToken&>& OnTrackEvent() override { return onTrackEvent_; }
  engine::Event<const Transaction&>& OnTrackTransaction() override { return onTrackTransaction_; }
  engine::Event<const RevenueEvent&>& OnTrackRevenueEvent() override { return onTrackRevenueEvent_; }
  engine::Event<const device::AdRevenue&>& OnTrackAdjustAdRevenue() override { return onTrackAdRevenue_; }

  // ICrash
  void SetCrashKey(std::string_view key, std::string_view value) override;
  void SetUserId(std::string_view identifier) override;
  engine::Event<const CrashKey&>& OnSetCrashKey() override { return onSetCrashKey_; }

  // The services in the order made; filled by Init.
  const std::vector<std::unique_ptr<IServiceBase>>& Services() const { return services_; }

 protected:
  void OnInit() override;

 private:
  engine::Task<> InitAsync();
  // Runs `operation` now when the module is ready, else once its init task completes, in call order.
  void WhenReady(std::function<void()> operation);
  void SendNow(const ConditionFilter& filter, std::string eventName, bool isSensitivity,
               std::vector<EventParameter> parameters);
  void OnPrivacyAnswered(bool refused);

  AnalysisSetting* setting_;
  StoredSettingProvider privacyIsAgreed_{"privacyIsAgreed"};
  StoredSettingProvider privacyAgreedVersion_{"privacyAgreedVersion"};
  std::vector<std::unique_ptr<IServiceBase>> services_;
  std::map<std::string, ConfigKeyValue, std::less<>> filterEntries_;
  engine::Event<const EventInfo&> onSendEvent_;
  engine::Event<const PropertyInfo&> onSetUserProperty_;
  engine::Ref<PrivacyWebPanel> privacyWebPanel_;
  engine::Event<const EventToken&> onTrackEvent_;
  engine::Event<const Transaction&> onTrackTransaction_;
  engine::Event<const RevenueEvent&> onTrackRevenueEvent_;
  engine::Event<const device::AdRevenue&> onTrackAdRevenue_;
  engine::Event<const CrashKey&> onSetCrashKey_;
};

}  // namespace services::analytics
