// Consent: no ad network starts before the player's privacy consent allows ads. UmpController drives the consent
// SDK of the Java side: it refreshes the consent information at every start, shows the consent form when the SDK
// says one is required, waits for a network when there is none, reports each step as an analytics event and, when
// done, updates the analytics consent signals (GoogleConsentModeController) and calls the facade's completion.
// A run without the consent SDK on its Java side (the editor) always may request ads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "mediation/networks/analytics.h"
#include "mediation/networks/tc_string.h"

namespace mediation {

// The Java side's consent SDK and its consent string.
inline constexpr std::string_view kConsentSdkClass = "com.ump.wrapper.ConsentManager";
inline constexpr std::string_view kTcfManagerClass = "com.ump.wrapper.TcfManager";

enum class UmpConsentStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2 };
std::string Name(UmpConsentStatus status);

// A consent form's error; none when the form ended without one.
struct FormError {
  int32_t code = 0;
  std::string message;
};
using FormCallback = std::function<void(std::optional<FormError>)>;

struct UmpController {
  static bool InEditor();
  static bool CanRequestAds();
  static UmpConsentStatus Status();
  static std::string ConsentStatus();  // the status's name
  static bool PrivacyOptionsRequired();
  // Main thread. While a completion is pending a new one is dropped.
  static void GatherConsent(bool firstOpen, FormCallback onComplete);
  static void ShowPrivacyOptionsForm(FormCallback onComplete);
  static void ResetConsentInformation();
  // Tests may watch the consent events as they are sent.
  static std::function<void(const std::string& name, const EventParams& params)>& TestEventWatcher();
};

// The parameters of the consent events, in the order they are set; a later set of a name replaces it.
class AnalysisParamsBuilder {
 public:
  using Value = std::variant<std::monostate, int64_t, double, std::string>;
  static AnalysisParamsBuilder Create() { return {}; }
  AnalysisParamsBuilder& ConsentStatus(int64_t value) { return AddParam("consent_status", value); }
  AnalysisParamsBuilder& Update(std::string value) { return AddParam("update", std::move(value)); }
  AnalysisParamsBuilder& TimeConsuming(int64_t value) { return AddParam("time_consuming", value); }
  AnalysisParamsBuilder& RetryCount(int64_t value) { return AddParam("retry_count", value); }
  AnalysisParamsBuilder& Error(std::optional<std::string> value);
  AnalysisParamsBuilder& LastConsent(int64_t value) { return AddParam("last_consent", value); }
  AnalysisParamsBuilder& AddParam(const std::string& key, Value value);
  // Entries without a value are left out.
  EventParams BuildParams() const;

 private:
  std::vector<std::pair<std::string, Value>> params_;
};

// The analytics SDK's four consent types and two states.
enum class ConsentType : int32_t { AdStorage = 0, AnalyticsStorage = 1, AdUserData = 2, AdPersonalization = 3 };
enum class ConsentState : int32_t { Granted = 0, Denied = 1 };
using ConsentSettings = std::map<ConsentType, ConsentState>;

struct GoogleConsentModeController {
  static constexpr int32_t GoogleVendorId = 755;

  // Outside the consent region everything is granted; inside it the consent string decides, and a missing or
  // unreadable string leaves the analytics settings as they were.
  static void UpdateConsentMode();
  static bool MustBeEeaUser();
  static std::string GetTcString();
  static std::optional<TcString> GetMode();
  static ConsentSettings GenerateConsentSettings(ConsentState state);
  static void DoUpdate(const ConsentSettings& settings);
  static std::string ConsentSettingsToString(const ConsentSettings& settings);
  static void Log(const std::string& msg);
};

}  // namespace mediation
