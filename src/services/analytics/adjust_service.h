// The attribution service: event tokens, purchases, revenue and advertising revenue go to the attribution SDK; the
// install attribution comes back as the event "adjust_deeplink"; the push token is handed over once.
#pragma once

#include "services/analytics/analysis_module.h"
#include "services/framework/module.h"

namespace services::analytics {

class AdjustService final : public ServiceBase<IAnalysisModule> {
 public:
  AdjustService();
  ServiceSetting* GetServiceSetting() const override { return setting_; }
  ILogger& Logger() override { return logger_; }
  std::string_view Name() const override { return "AdjustService"; }

 protected:
  // Throws std::out_of_range for a log level outside 1 to 7 or an environment other than 0 and 1.
  void OnInit(IAnalysisModule& module) override;

 private:
  void OnAttributionChanged(const device::AttributionInfo& attribution);
  void HandOverPushToken();

  AdjustSetting* setting_;
  ServiceLogger logger_;
  bool started_ = false;
};

}  // namespace services::analytics
