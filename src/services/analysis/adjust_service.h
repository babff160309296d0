// The attribution service: event tokens, purchases, revenue and advertising revenue go to the attribution SDK; the
// install attribution comes back as the event "adjust_deeplink"; the push token is handed over once.
#pragma once

#include "services/analysis/analysis_module.h"
#include "services/framework/modules.h"

namespace services::analysis {

class AdjustService final : public framework::ServiceBase<IAnalysisModule> {
 public:
  AdjustService();
  framework::ServiceSetting* ServiceSetting() override { return setting_; }
  framework::ILogger& Logger() override { return logger_; }

 protected:
  // Throws std::out_of_range for a log level outside 1 to 7 or an environment other than 0 and 1.
  void OnInit(IAnalysisModule& module) override;

 private:
  void OnAttributionChanged(const device::AttributionInfo& attribution);
  void HandOverPushToken();

  AdjustSetting* setting_;
  framework::ServiceLogger logger_;
  bool started_ = false;
};

}  // namespace services::analysis
