// The app-events service: events with a numeric "value" or "valueToSum" as the value to sum, the purchase event
// as a purchase, and once it runs the deferred app link's campaign as the event "trafficsource".
#pragma once

#include <map>
#include <string>

#include "services/analytics/service_base.h"

namespace services::analytics {

class FacebookService final : public AnalysisServiceBase {
 public:
  FacebookService();
  std::string_view AnalysisName() const override { return "FACEBOOK"; }
  Platform GetPlatform() const override { return Platform::Facebook; }
  ServiceSetting* GetServiceSetting() const override { return setting_; }
  ILogger& Logger() override { return logger_; }
  std::string_view Name() const override { return "FacebookService"; }

  // The query of an "analysis://authority?..." address (scheme and host in any case), values decoded, a repeated
  // key's values joined by commas; nothing for any other address.
  static std::optional<std::map<std::string, std::string>> DeferredLinkQuery(std::string_view targetUrl);

 protected:
  void Start() override;
  void SendToService(const std::string& eventName, bool isSensitivity,
                     const std::vector<EventParameter>& parameters) override;
  void SetPropertyOnService(const std::string&, const std::string&) override {}  // no user properties there
  void OnInitSucceed() override;

 private:
  void Activated();

  ServiceSetting* setting_;
  ServiceLogger logger_;
};

}  // namespace services::analytics
