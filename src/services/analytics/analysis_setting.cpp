// Reading the analytics settings asset.
#include "services/analytics/analysis_setting.h"

#include <algorithm>
#include <cctype>

namespace services::analytics {

// Copies the fields of the analytics asset into typed records. AnalysisSetting::Read drives the
// work, handing each service its named sub-record and then reading the privacy record and the
// periodic rules.
void FacebookSetting::Read(const SettingsReader& reader) {
  ServiceSetting::Read(reader);
  reader.Read("FacebookSettings", FacebookSettings);
}

void AdjustSetting::Read(const SettingsReader& reader) {
  ServiceSetting::Read(reader);
  reader.Read("AppToken", AppToken);
  reader.Read("AdjustLogLevel", AdjustLogLevel);
  reader.Read("AdjustEnvironment", AdjustEnvironment);
}

void PrivacySetting::Read(const SettingsReader& reader) {
  reader.Read("PrivacyType", Type);
  reader.Read("PrivacyVersion", PrivacyVersion);
  reader.Read("TermsOfServiceUrl", TermsOfServiceUrl);
  reader.Read("PrivacyPolicyUrl", PrivacyPolicyUrl);
  reader.Read("PrivacyWebPanel", PrivacyWebPanel);
}

bool AnalysisSetting::IsValid() const {
  // A missing record, an empty token and a token of spaces alone all make the settings invalid.
  return Adjust && std::any_of(Adjust->AppToken.begin(), Adjust->AppToken.end(),
                               [](unsigned char c) { return !std::isspace(c); });
}

void AnalysisSetting::Read(const SettingsReader& reader) {
  ModuleSetting::Read(reader);
  Firebase = ReadServiceSetting<FirebaseSetting>(reader, "FirebaseSetting");
  Facebook = ReadServiceSetting<FacebookSetting>(reader, "FacebookSetting");
  Adjust = ReadServiceSetting<AdjustSetting>(reader, "AdjustSetting");
  // Privacy stays null when the asset has no such object, and AnalysisModule then falls back to a
  // default PrivacySetting.
  if (auto privacy = reader.Object("PrivacySetting")) {
    Privacy = std::make_unique<PrivacySetting>();
    Privacy->Read(*privacy);
  }
  // Rules are appended unchecked in asset order; AnalysisModule discards unusable ones and lets
  // the later of two equal keys win.
  for (const auto& rule : reader.Array("PeriodicReportConfiguration")) {
    ConfigKeyValue entry;
    rule.Read("Key", entry.Key);
    rule.Read("TickType", entry.Tick);
    rule.Read("Duration", entry.Duration);
    PeriodicReportConfiguration.push_back(std::move(entry));
  }
}

}  // namespace services::analytics
