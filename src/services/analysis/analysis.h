// The analytics module's public side: events of a name and key-value parameters, sent through an ICondition to the
// analytics services (all, or those a platform filter accepts); user properties; attribution; crash-report keys;
// the privacy agreement. Calls return at once; the work runs once the module is ready, in the order of the calls,
// and the module queues what arrives before a service is ready.
//
//   auto* analysis = services::framework::K::Resolve<IAnalysis>();
//   AnalysisExtension::SendEvent(*analysis, "home_pv", {});
//   analysis->OnSendEvent().Add(this, &Tracker::Count);   // every event, after the services: (sender, info)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>  // engine/io/enum.h needs std::in_range
#include <variant>
#include <vector>

#include "device/analytics.h"
#include "engine/core/event.h"
#include "engine/io/enum.h"
#include "services/framework/modules.h"

namespace services::analysis {

enum class Platform : int32_t { Firebase = 1, Facebook = 2 };

// A number with a fixed count of decimals in the invariant form, sent as its text: FormatDecimal(0.5, 2) is "0.50".
struct FormatDecimal {
  FormatDecimal(double value, int32_t decimalCount);
  std::string ToString() const { return text; }
  std::string text;
};

using EventValue = std::variant<int64_t, double, std::string>;
// The default text form of a value, as the logs print it.
std::string ValueText(const EventValue& value);

// One event parameter: a 64-bit integer, a double or a text. 32- and 64-bit integers stay integers, single and
// double floats become doubles, texts stay texts (a missing one is "null"), a FormatDecimal is its text; anything
// else (a truth value, an enumerator, an 8- or 16-bit integer) goes as its text form.
struct EventParameter {
  EventParameter(std::string key, int64_t value) : Key(std::move(key)), Value(value) {}
  EventParameter(std::string key, int32_t value) : Key(std::move(key)), Value(int64_t(value)) {}
  EventParameter(std::string key, double value) : Key(std::move(key)), Value(value) {}
  EventParameter(std::string key, float value) : Key(std::move(key)), Value(double(value)) {}
  EventParameter(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
  EventParameter(std::string key, std::string_view value) : Key(std::move(key)), Value(std::string(value)) {}
  // A missing text (nullptr) is sent as "null".
  EventParameter(std::string key, const char* value)
      : Key(std::move(key)), Value(std::string(value ? value : "null")) {}
  EventParameter(std::string key, const FormatDecimal& value) : Key(std::move(key)), Value(value.text) {}
  EventParameter(std::string key, const std::optional<std::string>& value)
      : Key(std::move(key)), Value(value ? *value : std::string("null")) {}
  template <class T>
    requires(std::is_same_v<T, bool> || std::is_enum_v<T> || std::is_same_v<T, int8_t> || std::is_same_v<T, int16_t> ||
             std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t> ||
             std::is_same_v<T, uint64_t>)
  EventParameter(std::string key, T value) : Key(std::move(key)), Value(TextOf(value)) {}

  std::string Key;
  EventValue Value;

 private:
  template <class T>
  static std::string TextOf(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_enum_v<T>) {
      if constexpr (requires { engine::EnumName(value); })
        if (auto name = engine::EnumName(value); !name.empty()) return std::string(name);
      return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else {
      return std::to_string(value);
    }
  }
};

// One sent event, shared by every service and listener of it; never changed after it is made.
struct EventInfo {
  std::string EventName;
  bool IsSensitivity = false;  // withheld while the privacy agreement is refused
  std::vector<EventParameter> Parameters;
  // "name => {a:1,b:x}", for the logs.
  std::string ToString() const;
};

struct PropertyInfo {
  std::string Key;
  std::string Value;
};
struct CrashKey {
  std::string Key;
  std::string Value;
};
struct EventToken {
  std::string Token;
  std::string ToString() const { return "[Token:" + Token + "]"; }
};
struct RevenueEvent {
  std::string Token;
  double Value = 0;
  std::string Currency;
  std::string ToString() const;
};
struct Transaction {
  std::string TransactionId;
  std::string Token;
  double Revenue = 0;
  std::string Currency;
  std::string ToString() const;
};

class ICondition {
 public:
  // Whether events go to the services of a platform.
  using ConditionFilter = std::function<bool(Platform)>;

  virtual ~ICondition() = default;
  virtual void SendEvent(std::string_view eventName, bool isSensitivity,
                         std::span<const EventParameter> parameters) = 0;
  virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
};

class IAnalysis : public ICondition,
                  public framework::IAPI,
                  public virtual framework::IStatus<framework::ModuleStatus>,
                  public virtual framework::IAwaitInit {
 public:
  // Sends only to the platforms the filter accepts; without a filter, the module itself.
  virtual std::shared_ptr<ICondition> CreateCondition(ConditionFilter filter) = 0;
  // Every event and property, after the services, whatever filter the call had: (sender, info).
  virtual engine::Event<const void*, const EventInfo&>& OnSendEvent() = 0;
  virtual engine::Event<const void*, const PropertyInfo&>& OnSetUserProperty() = 0;
};

class IAttribution : public framework::IAPI, public virtual framework::IStatus<framework::ModuleStatus> {
 public:
  virtual void TrackEvent(std::string_view eventToken) = 0;
  virtual void TrackTransaction(std::string_view transactionId, std::string_view eventToken, double revenue,
                                std::string_view currency) = 0;
  virtual void TrackRevenue(std::string_view eventToken, double revenue, std::string_view currency) = 0;
  // One paid advertisement impression, handed to the attribution service untouched.
  virtual void TrackAdRevenue(const device::AdRevenue& adRevenue) = 0;
  // Raised after the readiness wait, one for each call above; the attribution service listens.
  virtual engine::Event<const EventToken&>& OnTrackEvent() = 0;
  virtual engine::Event<const Transaction&>& OnTrackTransaction() = 0;
  virtual engine::Event<const RevenueEvent&>& OnTrackRevenueEvent() = 0;
  virtual engine::Event<const device::AdRevenue&>& OnTrackAdjustAdRevenue() = 0;
};

class ICrash : public framework::IAPI,
               public virtual framework::IStatus<framework::ModuleStatus>,
               public virtual framework::IAwaitInit {
 public:
  virtual void SetCrashKey(std::string_view key, std::string_view value) = 0;
  virtual void SetUserId(std::string_view identifier) = 0;
  virtual engine::Event<const CrashKey&>& OnSetCrashKey() = 0;
};

enum class PrivacyAgreementType : int32_t { TermsOfService = 0, PrivacyPolicy = 1 };

// The privacy agreement panel's answers.
class IPrivacyWeb {
 public:
  virtual ~IPrivacyWeb() = default;
  virtual engine::Event<>& OnCloseEvent() = 0;
  virtual engine::Event<>& OnAgreeEvent() = 0;
  virtual engine::Event<>& OnRefuseEvent() = 0;
};

class IPrivacy : public framework::IAPI {
 public:
  // A player who never answered counts as agreeing; writing also stores the current agreement version.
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

struct AnalysisExtension {
  // Not sensitive.
  static void SendEvent(ICondition& condition, std::string_view eventName, std::span<const EventParameter> parameters);
  static void SendEvent(ICondition& condition, std::string_view eventName,
                        std::initializer_list<EventParameter> parameters) {
    SendEvent(condition, eventName, std::span<const EventParameter>(parameters.begin(), parameters.size()));
  }
  // The current agreement version has been answered, either way.
  static bool PrivacyIsProcessed(IPrivacy& privacy);
};

}  // namespace services::analysis
