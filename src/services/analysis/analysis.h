// The analytics module's public side: events of a name and key-value parameters, sent through an ICondition to the
// analytics services (all, or those a platform filter accepts); user properties; attribution; the privacy
// agreement. The module queues what arrives before a service is ready.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/event.h"
#include "services/framework/modules.h"

namespace services::analysis {

enum class Platform : int32_t { Firebase = 1, Facebook = 2 };

// A number with a fixed count of decimals, sent as its text.
struct FormatDecimal {
  FormatDecimal(double value, int32_t decimalCount);
  std::string ToString() const { return text; }
  std::string text;
};

// One event parameter: a 64-bit integer, a double or a text.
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

  std::string Key;
  std::variant<int64_t, double, std::string> Value;
};

// One sent event, shared by every service and listener of it.
struct EventInfo {
  std::string EventName;
  bool IsSensitivity = false;  // withheld while the privacy agreement is refused
  std::vector<EventParameter> Parameters;
};

struct PropertyInfo {
  std::string Key;
  std::string Value;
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
                  public framework::IStatus<framework::ModuleStatus>,
                  public framework::IAwaitInit {
 public:
  // Sends only to the platforms the filter accepts; without a filter, the module itself.
  virtual std::shared_ptr<ICondition> CreateCondition(ConditionFilter filter) = 0;
  // Every event and property, after the services, whatever filter the call had: (sender, info).
  virtual engine::Event<const void*, const EventInfo&>& OnSendEvent() = 0;
  virtual engine::Event<const void*, const PropertyInfo&>& OnSetUserProperty() = 0;
};

class IAttribution : public framework::IAPI, public framework::IStatus<framework::ModuleStatus> {
 public:
  virtual void TrackEvent(std::string_view eventToken) = 0;
  virtual void TrackTransaction(std::string_view transactionId, std::string_view eventToken, double revenue,
                                std::string_view currency) = 0;
  virtual void TrackRevenue(std::string_view eventToken, double revenue, std::string_view currency) = 0;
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
  virtual IPrivacyWeb* LoadPrivacyWeb() = 0;
  virtual IPrivacyWeb* OpenPrivacyWeb(PrivacyAgreementType type) = 0;
  virtual void ReleasePrivacyWeb() = 0;
};

struct AnalysisExtension {
  // Not sensitive.
  static void SendEvent(ICondition& condition, std::string_view eventName, std::span<const EventParameter> parameters);
  // The current agreement version has been answered, either way.
  static bool PrivacyIsProcessed(IPrivacy& privacy);
};

}  // namespace services::analysis
