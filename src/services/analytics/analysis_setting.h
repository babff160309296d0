// The analytics module's settings asset: one record per outside service, the privacy agreement and the rules of
// events that are reported only for a while.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/framework/settings.h"

namespace services::analytics {

enum class PrivacyType { DefaultAgree = 0, AgreeOrRefused = 1 };
enum class TickType { FirstOpenTime = 0, FirstInstallTime = 1, LastUpdateTime = 2, FirstSendTime = 3 };

// An event reported only for `Duration` hours after the start that `TickType` names.
struct ConfigKeyValue {
  std::string Key;
  TickType Tick = TickType::FirstOpenTime;
  int64_t Duration = 0;  // hours
};

class FirebaseSetting final : public ServiceSetting {};

class FacebookSetting final : public ServiceSetting {
 public:
  std::string FacebookSettings;  // the app-events SDK's own settings; the framework does not read them
  void Read(const SettingsReader& reader) override;
};

class AdjustSetting final : public ServiceSetting {
 public:
  std::string AppToken;           // a placeholder value in the shipped asset
  int32_t AdjustLogLevel = 1;     // Verbose 1 ... Suppress 7
  int32_t AdjustEnvironment = 0;  // Sandbox 0, Production 1
  void Read(const SettingsReader& reader) override;
};

struct PrivacySetting {
  PrivacyType Type = PrivacyType::DefaultAgree;
  float PrivacyVersion = 1;
  std::string TermsOfServiceUrl = "pages/terms.html";  // a page shipped under the asset folder's text/
  std::string PrivacyPolicyUrl = "pages/privacy.html";
  std::string PrivacyWebPanel;  // the address of the panel's template
  void Read(const SettingsReader& reader);
};

class AnalysisSetting final : public ModuleSetting {
 public:
  static constexpr std::string_view kAssetName = "AnalysisSetting";
  // Each record is absent when the asset leaves it out: its service then counts as disabled.
  std::unique_ptr<FirebaseSetting> Firebase;
  std::unique_ptr<FacebookSetting> Facebook;
  std::unique_ptr<PrivacySetting> Privacy;
  std::unique_ptr<AdjustSetting> Adjust;
  std::vector<ConfigKeyValue> PeriodicReportConfiguration;

  // Valid when the attribution record has an app token that is not blank.
  bool IsValid() const override;
  void Read(const SettingsReader& reader) override;
};

}  // namespace services::analytics
