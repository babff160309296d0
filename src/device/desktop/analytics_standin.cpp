// Stand-ins for the outside analytics, crash reports, attribution, app events and push messaging. Each notes in
// the journal what it would have sent, answers on a later frame, and fails when device.json names it in "fail".
#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "device/analytics.h"
#include "device/desktop/device_settings.h"
#include "device/desktop/outside_services.h"
#include "device/desktop/standin_journal.h"
#include "device/network.h"
#include "device/notifications.h"
#include "device/push_messaging.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace device {

namespace {

// Unpacks each parameter's variant through one generic lambda, so every alternative the variant
// can hold must convert to a journal value. Entries are appended, which keeps the order and any
// repeated key.
JournalParams ToJournal(const AnalyticsParameters& parameters) {
  JournalParams out;
  for (const auto& p : parameters) std::visit([&](const auto& v) { out.emplace_back(p.key, v); }, p.value);
  return out;
}

// Asks the current settings on each call and stores nothing. Inside an AnswerLater callback the
// failure is therefore judged when the answer is given, not when the request was made.
bool Failing(std::string_view service) { return DeviceSettings::Current().Fails(service); }

class DependenciesStandIn final : public SdkDependencies {
 public:
  void CheckAndFix(std::function<void(bool)> done) override {
    AnswerLater([done = std::move(done)] { done(true); });
  }
};

// Holds no started flag: events, properties and consent are noted whether or not Start has been
// called, and dropped silently while "analytics" fails. Start is the one method that reports the
// failure, as false.
class AnalyticsStandIn final : public AnalyticsService {
 public:
  void Start(std::function<void(bool)> done) override {
    AnswerLater([done = std::move(done)] { done(!Failing("analytics")); });
  }
  void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override {
    if (!Failing("analytics")) NoteSent("analytics", "event", name, ToJournal(parameters));
  }
  void SetUserProperty(std::string_view key, std::string_view value) override {
    if (!Failing("analytics")) NoteSent("analytics", "user_property", key, {{"value", std::string(value)}});
  }
  void SetConsent(const std::vector<std::pair<std::string, bool>>& granted) override {
    // The whole list becomes one journal entry with a true or false value per consent type, in the
    // order given.
    JournalParams params;
    for (const auto& [type, on] : granted) params.emplace_back(type, on);
    if (!Failing("analytics")) NoteSent("analytics", "consent", "set_consent", params);
  }
};

// Two ways of failing: a key or user id is dropped without a word, while Log throws at its caller.
class CrashReportsStandIn final : public CrashReports {
 public:
  void SetCustomKey(std::string_view key, std::string_view value) override {
    if (!Failing("crashlytics")) NoteSent("crashlytics", "key", key, {{"value", std::string(value)}});
  }
  void SetUserId(std::string_view identifier) override {
    if (!Failing("crashlytics")) NoteSent("crashlytics", "user_id", identifier);
  }
  void Log(std::string_view line) override {
    // Thrown synchronously, before anything is noted, so a caller of Log has to be ready to catch
    // it.
    if (Failing("crashlytics")) throw std::runtime_error("crash reports are switched off in device.json");
    NoteSent("crashlytics", "log", line);
  }
};

// Everything after Start depends on started_. If "attribution" fails at Start, `changed` is not
// called and later events, revenue and push tokens are dropped until a Start succeeds.
class AttributionStandIn final : public AttributionService {
 public:
  void Start(const AttributionConfig& config, std::function<void(const AttributionInfo&)> changed) override {
    if (Failing("attribution")) return;
    // Set at once rather than with the later answer, so an event tracked right after Start is
    // noted even though `changed` has not run yet.
    started_ = true;
    NoteSent("attribution", "start", "sdk",
             {{"environment", int64_t(config.environment)}, {"log_level", int64_t(config.logLevel)}});
    // A desktop install is an organic one.
    AnswerLater([changed = std::move(changed)] {
      AttributionInfo info;
      info.network = "Organic";
      info.trackerName = "Organic";
      info.trackerToken = "simulated";
      changed(info);
    });
  }
  void TrackEvent(const AttributionEvent& event) override {
    if (!started_) return;
    JournalParams params;
    // Tests that a revenue is present, not that it is positive: a revenue of 0 is noted with its
    // currency. Without a revenue the currency is left out too.
    if (event.revenue) {
      params.emplace_back("revenue", *event.revenue);
      params.emplace_back("currency", event.currency);
    }
    if (!event.transactionId.empty()) params.emplace_back("transaction_id", event.transactionId);
    NoteSent("attribution", "event", event.token, params);
  }
  void TrackAdRevenue(const AdRevenue& r) override {
    if (!started_) return;
    NoteSent("attribution", "ad_revenue", r.source,
             {{"revenue", r.revenue},
              {"currency", r.currency},
              {"network", r.network},
              {"unit", r.unit},
              {"placement", r.placement}});
  }
  void SetPushToken(std::string_view token) override {
    if (started_) NoteSent("attribution", "push_token", "token", {{"token", std::string(token)}});
  }

 private:
  bool started_ = false;
};

// Init completes in either case, so a caller learns of a failure from IsInitialized, not from the
// callback. The logging methods check neither the flag nor the "fail" list and note every call.
class AppEventsStandIn final : public AppEventsService {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> complete, std::function<void(bool)>) override {
    AnswerLater([this, complete = std::move(complete)] {
      // Must come before complete(), which may ask IsInitialized straight away.
      initialized_ = !Failing("app_events");
      complete();
    });
  }
  void ActivateApp() override { NoteSent("app_events", "activate", "app"); }
  void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                   const AnalyticsParameters& parameters) override {
    auto params = ToJournal(parameters);
    // The key is absent when there is no value, whereas a value of 0 is written.
    if (valueToSum) params.emplace_back("_valueToSum", double(*valueToSum));
    NoteSent("app_events", "event", name, params);
  }
  void LogPurchase(float amount, std::optional<std::string> currency, const AnalyticsParameters& parameters) override {
    auto params = ToJournal(parameters);
    params.emplace_back("_amount", double(amount));
    // Unlike the optional sum in LogAppEvent, a missing currency keeps its key and gets an empty
    // journal value, so each purchase entry has both fields.
    params.emplace_back("_currency", currency ? JournalValue(*currency) : JournalValue());
    NoteSent("app_events", "purchase", "purchase", params);
  }
  void FetchDeferredAppLink(std::function<void(const DeferredAppLink&)> done) override {
    AnswerLater([done = std::move(done)] { done({}); });  // a desktop install comes from no link
  }

 private:
  bool initialized_ = false;
};

class PushMessagingStandIn final : public PushMessaging {
 public:
  void GetToken(std::function<void(std::optional<std::string>)> done) override {
    AnswerLater([done = std::move(done)] {
      // Either cause, a failing service or an unreachable network, gives the same empty answer;
      // `done` runs once in both outcomes.
      if (Failing("notifications") || !DeviceSettings::Current().reachable)
        done(std::nullopt);
      else
        done("simulated-desktop-push-token");
    });
  }
};

// A desktop on a network counts as a local one.
class NetworkStandIn final : public Network {
 public:
  Reachability InternetReachability() const override {
    return DeviceSettings::Current().reachable ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
  }
};

// No notification centre: the channel and permission requests go to the journal; nothing is ever delivered. A
// permission, once granted, stays with the simulated install (kDeviceStateFile), as a phone keeps it across launches.
class LocalNotificationsStandIn final : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel& c) override {
    if (Failing("notifications")) return;
    NoteSent("notifications", "channel", c.id,
             {{"name", c.name}, {"description", c.description}, {"importance", int64_t(c.importance)}});
  }
  std::optional<LocalNotification> GetLastNotificationIntent() override { return std::nullopt; }
  void SetReceivedHandler(std::function<void(const LocalNotification&)>) override {}
  // Reads the state file anew on each call, so the file is the sole record of a grant. A missing
  // or unreadable file, a missing key or a value that is not an array all count as not granted,
  // and entries that are not strings are skipped.
  bool HasPermission(std::string_view permission) override {
    const Json state = ReadState().value_or(Json::object());
    const auto it = state.find(kGranted);
    if (it == state.end() || !it->is_array()) return false;
    return std::any_of(it->begin(), it->end(),
                       [&](const Json& p) { return p.is_string() && p.get_ref<const std::string&>() == permission; });
  }
  void RequestPermission(std::string_view permission) override {
    // Noted before the check below, so the journal shows repeated requests for a permission
    // already held.
    NoteSent("notifications", "permission", permission);
    // Keeps the list free of duplicates: asking twice for the same permission stores it once.
    if (HasPermission(permission)) return;
    // The simulated player allows it; an unreadable state file is the package's to mend, not overwritten here.
    auto state = ReadState();
    // HasPermission treats an unreadable file as empty, but writing must not: saving a fresh
    // object here would wipe whatever the file holds.
    if (!state) return;
    // A missing or wrongly typed list is replaced by an empty one; the other keys of the file stay
    // as they were read and are written back with it.
    if (!state->contains(kGranted) || !(*state)[kGranted].is_array()) (*state)[kGranted] = Json::array();
    (*state)[kGranted].push_back(std::string(permission));
    auto& app = engine::Application::Current();
    // The grant exists once this write succeeds. After a failure the warning is the only trace,
    // and HasPermission goes on answering false.
    if (auto written = app.Environment().WriteAtomic(app.Options().dataDir / kDeviceStateFile, state->dump(2));
        !written)
      engine::LogWarning("device", "the granted permission was not kept: {}", written.error);
  }

 private:
  using Json = nlohmann::ordered_json;
  static constexpr const char* kGranted = "granted_permissions";
  // The install's state: empty when there is no file yet, none when the file is unreadable.
  static std::optional<Json> ReadState() {
    auto& app = engine::Application::Current();
    auto text = app.Environment().Read(app.Options().dataDir / kDeviceStateFile);
    if (!text) return Json::object();
    // With exceptions turned off, broken text yields a discarded value, which is not an object.
    // Valid JSON of another kind, such as [], ends up as unreadable in the same way.
    Json json = Json::parse(*text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return json;
  }
};

class CloudMessagingStandIn final : public CloudMessaging {
 public:
  // The message handler is ignored, as no push arrives here.
  void Subscribe(std::function<void(const std::string&)> tokenReceived,
                 std::function<void(const PushMessage&)>) override {
    AnswerLater([tokenReceived = std::move(tokenReceived)] {
      // Where GetToken would answer with nothing, this stays silent: without a network or with
      // "notifications" failing, the handler is not called at all.
      if (!Failing("notifications") && DeviceSettings::Current().reachable)
        tokenReceived("simulated-desktop-push-token");
    });
  }
};

}  // namespace

// Each service is provided under its interface type, which is what callers look up. One instance
// serves the application, so flags such as started_ are shared by all its users.
void InstallAnalyticsStandIns(engine::Application& app) {
  app.Provide<SdkDependencies>(std::make_shared<DependenciesStandIn>());
  app.Provide<AnalyticsService>(std::make_shared<AnalyticsStandIn>());
  app.Provide<CrashReports>(std::make_shared<CrashReportsStandIn>());
  app.Provide<AttributionService>(std::make_shared<AttributionStandIn>());
  app.Provide<AppEventsService>(std::make_shared<AppEventsStandIn>());
  app.Provide<PushMessaging>(std::make_shared<PushMessagingStandIn>());
  app.Provide<Network>(std::make_shared<NetworkStandIn>());
  app.Provide<LocalNotifications>(std::make_shared<LocalNotificationsStandIn>());
  app.Provide<CloudMessaging>(std::make_shared<CloudMessagingStandIn>());
}

}  // namespace device
