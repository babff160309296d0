// The phone's outside analytics services as the framework's analytics module reaches them: the SDKs' shared
// dependency check, events and user properties, crash reports, attribution and app events. Every answer arrives
// later on the main thread, never inside the call. The desktop stand-ins live in device/desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace device {

using AnalyticsValue = std::variant<int64_t, double, std::string>;
struct AnalyticsParameter {
  std::string key;
  AnalyticsValue value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// The check that the outside SDKs' shared dependencies are present; `done` gets whether they are available.
class SdkDependencies {
 public:
  virtual ~SdkDependencies() = default;
  virtual void CheckAndFix(std::function<void(bool available)> done) = 0;
};

// Events and user properties of the analytics service.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // The service's own start once the dependencies are there; `done` gets whether it runs.
  virtual void Start(std::function<void(bool ok)> done) = 0;
  virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
  virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
  // The consent of the service's storage and data types, by name, granted or denied; a service without consent
  // types ignores it.
  virtual void SetConsent(const std::vector<std::pair<std::string, bool>>& granted) { (void)granted; }
};

class CrashReports {
 public:
  virtual ~CrashReports() = default;
  virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
  virtual void SetUserId(std::string_view identifier) = 0;
  // A breadcrumb line of the next report; throws when the service cannot take it.
  virtual void Log(std::string_view line) = 0;
};

struct AttributionConfig {
  std::string appToken;
  int32_t environment = 0;  // sandbox 0, production 1
  int32_t logLevel = 1;     // verbose 1 ... suppress 7
  bool allowSuppressLogLevel = false;
  bool sendInBackground = true;
  bool eventBuffering = false;
  bool launchDeferredDeeplink = true;
};

// The install attribution; a field the service does not know is absent.
struct AttributionInfo {
  std::optional<std::string> network, campaign, adgroup, creative, trackerName, trackerToken;
};

struct AttributionEvent {
  std::string token;
  std::optional<double> revenue;
  std::string currency;
  std::string transactionId;  // empty: none
};

// One paid advertisement impression, handed through to the attribution service untouched.
struct AdRevenue {
  std::string source;  // the mediation that reports it
  double revenue = 0;
  std::string currency = "USD";
  std::string network;
  std::string unit;
  std::string placement;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  // Starts the SDK; `attributionChanged` runs each time the install attribution becomes known or changes.
  virtual void Start(const AttributionConfig& config,
                     std::function<void(const AttributionInfo&)> attributionChanged) = 0;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
  virtual void SetPushToken(std::string_view token) = 0;
};

struct DeferredAppLink {
  std::string url;
  std::string targetUrl;
};

// The app-events service: events with an optional value to sum, purchases, and the deferred app link.
class AppEventsService {
 public:
  virtual ~AppEventsService() = default;
  virtual bool IsInitialized() const = 0;
  // `complete` runs when the SDK has started (then IsInitialized tells whether it did); `gameShown` when the SDK
  // hides the game (false) or shows it again (true).
  virtual void Init(std::function<void()> complete, std::function<void(bool gameShown)> gameShown) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                           const AnalyticsParameters& parameters) = 0;
  virtual void LogPurchase(float amount, std::optional<std::string> currency,
                           const AnalyticsParameters& parameters) = 0;
  virtual void FetchDeferredAppLink(std::function<void(const DeferredAppLink&)> done) = 0;
};

}  // namespace device
