// The analytics service: events and user properties to the outside analytics, crash-report keys and the user
// identifier to crash reports, and once it runs the install referrer as the event "analysis_referrer".
#pragma once

#include <string>

#include "services/analytics/service_base.h"

namespace services::analytics {

class FirebaseService final : public AnalysisServiceBase, public ICrashService {
 public:
  FirebaseService();
  std::string_view AnalysisName() const override { return "FIREBASE"; }
  Platform GetPlatform() const override { return Platform::Firebase; }
  ServiceSetting* GetServiceSetting() const override { return setting_; }
  ILogger& Logger() override { return logger_; }
  std::string_view Name() const override { return "FirebaseService"; }

  void OnSetCrashKey(const CrashKey& crashKey);
  void OnSetUserId(std::string_view identifier) override;

  // The referrer cut into consecutive pieces of 100 UTF-16 units, "referrer_0", "referrer_1"...; a surrogate
  // pair is never cut in two.
  static std::vector<EventParameter> ReferrerParameters(std::string_view referrer);

 protected:
  void Start() override;
  void SendToService(const std::string& eventName, bool isSensitivity,
                     const std::vector<EventParameter>& parameters) override;
  void SetPropertyOnService(const std::string& key, const std::string& value) override;
  void OnInitSucceed() override;

 private:
  engine::Task<> StartAsync();
  void RequestReferrer();

  ServiceSetting* setting_;
  ServiceLogger logger_;
  bool subscribed_ = false;
  BoundedQueue<CrashKey> crashKeyWaitQueue_;
  BoundedQueue<std::string> crashUserIdWaitQueue_;
};

}  // namespace services::analytics
