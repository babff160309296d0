// The analytics module: its start (profile, network watch, services, install-age properties), the readiness wait
// that every call goes through, the fan-out of events and properties, attribution and crash calls, and the
// privacy answer with its panel.
#include "services/analytics/analysis_module.h"

#include <algorithm>
#include <cctype>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "services/analytics/adjust_service.h"
#include "services/analytics/analysis_log.h"
#include "services/analytics/facebook_service.h"
#include "services/analytics/firebase_service.h"
#include "services/analytics/network_watcher.h"
#include "services/analytics/period_condition.h"
#include "services/analytics/privacy_web_panel.h"
#include "services/analytics/user_profile.h"
#include "services/framework/utilities.h"
#include "services/framework/web_util.h"

namespace services::analytics {

namespace {

// Queues analytics calls until start-up has finished, then passes them to the services and
// listeners. Start-up loads the profile, starts the network watch and initializes the services in
// turn, logging a failed step and carrying on. Public calls copy their arguments into a closure,
// and WhenReady runs it at once or after the init task. Events and properties go straight to the
// services that implement the matching interface and then to listeners, while attribution calls
// and crash keys travel only through raised events. The privacy part stores the player's answer,
// reports it as an event and manages one cached panel.
std::string ErrorText(std::exception_ptr error) {
  try {
    // Rethrowing recovers the exception's type from the opaque pointer; the pointer must not be
    // null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// An empty string counts as blank, because all_of is true over an empty range. The unsigned char
// parameter keeps negative char values away from isspace, where they are undefined.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// A condition that sends only to the platforms its filter admits.
class DynamicCondition final : public ICondition {
 public:
  DynamicCondition(AnalysisModule& module, ICondition::ConditionFilter filter)
      : module_(module), filter_(std::move(filter)) {}
  void SendEvent(std::string_view eventName, bool isSensitivity, std::vector<EventParameter> parameters) override {
    module_.SendEvent(filter_, std::string(eventName), isSensitivity, std::move(parameters));
  }
  void SetUserProperty(std::string_view key, std::string_view value) override {
    module_.SetUserProperty(filter_, std::string(key), std::string(value));
  }

 private:
  // Held by reference, so a condition must not be used after the module is gone.
  AnalysisModule& module_;
  ICondition::ConditionFilter filter_;
};

}  // namespace

AnalysisModule::AnalysisModule() : setting_(SerializeSetting::LoadSetting<AnalysisSetting>()) {
  // Set before the early return, so the default answer also holds when there is no settings asset.
  privacyIsAgreed_.DefaultBool = true;
  if (!setting_) return;
  // A rule with a blank key or a duration of 0 or less is dropped, which leaves that event
  // unrestricted rather than blocked.
  for (const auto& rule : setting_->PeriodicReportConfiguration)
    if (rule.Duration > 0 && !Blank(rule.Key)) filterEntries_.insert_or_assign(rule.Key, rule);  // the later wins
}

AnalysisModule::~AnalysisModule() = default;

ILogger& AnalysisModule::Logger() { return AnalysisLogger(); }

// Only starts the coroutine; the module becomes ready later, when InitAsync reaches its last line.
void AnalysisModule::OnInit() { engine::Start(lifetime_, InitAsync()); }

engine::Task<> AnalysisModule::InitAsync() {
  // A failure of one step is logged and the step counts as failed; readiness never waits on it.
  std::exception_ptr failure;
  try {
    co_await UserProfile::Initialize();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) Logger().Log("UserProfile.Initialize failed: " + ErrorText(failure), LogLevel::Error);
  try {
    NetworkWatcher::StartWatch();
  } catch (...) {
    Logger().Log("NetworkWatcher.StartWatch failed: " + ErrorText(std::current_exception()), LogLevel::Error);
  }
  // Emptying the list first keeps a repeated init from registering each service twice. The order
  // below is also the order in which services receive events.
  services_.clear();
  services_.push_back(std::make_unique<FacebookService>());
  services_.push_back(std::make_unique<FirebaseService>());
  services_.push_back(std::make_unique<AdjustService>());
  for (auto& service : services_) {
    // The reference cast throws on a mismatch, and it stands outside the try, so anything added to
    // services_ must derive from ServiceBase<IAnalysisModule>.
    auto& unit = dynamic_cast<ServiceBase<IAnalysisModule>&>(*service);
    try {
      unit.Init(*this);
    } catch (...) {
      Logger().Log(std::string(service->Name()) + " failed to start: " + ErrorText(std::current_exception()),
                   LogLevel::Error);
      // The failed service stays in the list, and the loop goes on to start the next one.
      unit.MarkFailed();
    }
  }
  try {
    IncidentalCoreEventClient::StartAnalysis(*this);
  } catch (...) {
    Logger().Log("StartAnalysis failed: " + ErrorText(std::current_exception()), LogLevel::Error);
  }
  // Comes last because this status lets WhenReady run operations immediately, and they need the
  // services list filled.
  SetStatus(ModuleStatus::Initialized);
}

// Exceptions from the operation are reported here, so they reach neither the caller nor the init
// task's completion. A deferred operation runs whatever the init result was, and it is tied to
// lifetime_.
void AnalysisModule::WhenReady(std::function<void()> operation) {
  auto guarded = [operation = std::move(operation)] {
    try {
      operation();
    } catch (...) {
      engine::ReportException(std::current_exception(), "analytics");
    }
  };
  if (CurrentStatus() == ModuleStatus::Initialized) {
    guarded();
    return;
  }
  InitTask().OnDone(lifetime_, [guarded](InitResult) { guarded(); });
}

// --- events and properties ---------------------------------------------------------------------------------------

void AnalysisModule::SendEvent(std::string_view eventName, bool isSensitivity, std::vector<EventParameter> parameters) {
  // The views are copied into strings because the send may run after the caller's buffers are
  // gone.
  SendEvent(nullptr, std::string(eventName), isSensitivity, std::move(parameters));
}

void AnalysisModule::SetUserProperty(std::string_view key, std::string_view value) {
  SetUserProperty(nullptr, std::string(key), std::string(value));
}

void AnalysisModule::SendEvent(ConditionFilter filter, std::string eventName, bool isSensitivity,
                               std::vector<EventParameter> parameters) {
  // The lambda is mutable so that it can move the name and parameters on to SendNow; it is
  // therefore good for one run only.
  WhenReady([this, filter = std::move(filter), eventName = std::move(eventName), isSensitivity,
             parameters = std::move(parameters)]() mutable {
    SendNow(filter, std::move(eventName), isSensitivity, std::move(parameters));
  });
}

void AnalysisModule::SendNow(const ConditionFilter& filter, std::string eventName, bool isSensitivity,
                             std::vector<EventParameter> parameters) {
  // An event whose rule fails is dropped before both services and listeners. The test happens at
  // sending time, not when the caller asked.
  if (auto rule = filterEntries_.find(eventName); rule != filterEntries_.end() && !PeriodCondition::Test(rule->second))
    return;
  // Both extra parameters are read here and follow the caller's own, so an event queued during
  // start-up carries the network state and time of its actual sending.
  const auto network = NetworkWatcher::GetNetwork();
  parameters.emplace_back("lib_net_status", network ? *network : std::string("null"));
  parameters.emplace_back("lib_event_timestamp", TimeUtil::TimeMilliseconds());
  auto info = std::make_shared<const EventInfo>(EventInfo{std::move(eventName), isSensitivity, std::move(parameters)});
  // Services without IAnalysisService, such as AdjustService, give a null cast and are skipped. An
  // empty filter admits the rest.
  for (auto& service : services_)
    if (auto* analysis = dynamic_cast<IAnalysisService*>(service.get()))
      if (!filter || filter(analysis->GetPlatform())) analysis->OnSendEvent(info);
  onSendEvent_.Raise(*info);
}

void AnalysisModule::SetUserProperty(ConditionFilter filter, std::string key, std::string value) {
  // Takes the same route as an event, but the periodic rules are not consulted and no extra values
  // are added.
  WhenReady([this, filter = std::move(filter), key = std::move(key), value = std::move(value)] {
    const PropertyInfo info{key, value};
    for (auto& service : services_)
      if (auto* analysis = dynamic_cast<IAnalysisService*>(service.get()))
        if (!filter || filter(analysis->GetPlatform())) analysis->OnSetUserProperty(info);
    onSetUserProperty_.Raise(info);
  });
}

std::shared_ptr<ICondition> AnalysisModule::CreateCondition(ConditionFilter filter) {
  // Aliasing an empty shared_ptr gives a pointer that owns nothing: releasing it never deletes the
  // module, and holding it does not keep the module alive.
  if (!filter) return std::shared_ptr<ICondition>(std::shared_ptr<void>(), static_cast<ICondition*>(this));
  return std::make_shared<DynamicCondition>(*this, std::move(filter));
}

// --- attribution and crash reports -------------------------------------------------------------------------------

void AnalysisModule::TrackEvent(std::string_view eventToken) {
  // No service is called directly; the token reaches whoever has subscribed to the event by the
  // time it is raised.
  WhenReady([this, token = EventToken{std::string(eventToken)}] { onTrackEvent_.Raise(token); });
}

void AnalysisModule::TrackTransaction(std::string_view transactionId, std::string_view eventToken, double revenue,
                                      std::string_view currency) {
  WhenReady([this, t = Transaction{std::string(transactionId), std::string(eventToken), revenue,
                                   std::string(currency)}] { onTrackTransaction_.Raise(t); });
}

void AnalysisModule::TrackRevenue(std::string_view eventToken, double revenue, std::string_view currency) {
  WhenReady([this, r = RevenueEvent{std::string(eventToken), revenue, std::string(currency)}] {
    onTrackRevenueEvent_.Raise(r);
  });
}

void AnalysisModule::TrackAdRevenue(const device::AdRevenue& adRevenue) {
  // Captured by value, since the caller's object may be gone when a queued call runs.
  WhenReady([this, adRevenue] { onTrackAdRevenue_.Raise(adRevenue); });
}

void AnalysisModule::SetCrashKey(std::string_view key, std::string_view value) {
  WhenReady([this, k = CrashKey{std::string(key), std::string(value)}] { onSetCrashKey_.Raise(k); });
}

void AnalysisModule::SetUserId(std::string_view identifier) {
  // Unlike crash keys, the user id goes straight to the crash services and raises no event.
  WhenReady([this, id = std::string(identifier)] {
    for (auto& service : services_)
      if (auto* crash = dynamic_cast<ICrashService*>(service.get())) crash->OnSetUserId(id);
  });
}

// --- privacy -----------------------------------------------------------------------------------------------------

bool AnalysisModule::PrivacyIsRefused() const { return !privacyIsAgreed_.GetBool(); }

// The stored flag means agreed, hence the inversion. Storing the version marks this agreement as
// answered: with version 2 current and 1 stored, PrivacyIsProcessed is false (1 >= 2); after this
// call it is true (2 >= 2).
void AnalysisModule::SetPrivacyIsRefused(bool refused) {
  privacyIsAgreed_.SetBool(!refused);
  privacyAgreedVersion_.SetFloat(PrivacyVersion());
}

float AnalysisModule::PrivacyAgreedVersion() const { return privacyAgreedVersion_.GetFloat(); }

// Without a privacy record the default-constructed version, 1, applies.
float AnalysisModule::PrivacyVersion() const {
  return setting_ && setting_->Privacy ? setting_->Privacy->PrivacyVersion : PrivacySetting().PrivacyVersion;
}

void AnalysisModule::OnPrivacyAnswered(bool refused) {
  // Stored before the event goes out, so a listener that asks for the answer sees the new one.
  SetPrivacyIsRefused(refused);
  SendEvent(refused ? "privacy_decline" : "privacy_agree", false, {});
}

IPrivacyWeb* AnalysisModule::LoadPrivacyWeb() {
  if (PrivacyWebPanel* cached = privacyWebPanel_.Alive()) return cached;
  // One branch is a temporary, so this binds to a local copy of the record that lasts until the
  // function returns.
  const PrivacySetting& privacy = setting_ && setting_->Privacy ? *setting_->Privacy : PrivacySetting();
  auto* panel = engine::Assets::Instance().Instantiate<PrivacyWebPanel>(privacy.PrivacyWebPanel);
  if (!panel) {
    Logger().Log("预制体 PrivacySetting.PrivacyWebPanel 上没有组件 <PrivacyWebPanel>", LogLevel::Error);
    return nullptr;
  }
  panel->Init(privacy);
  privacyWebPanel_ = panel;
  // The module's answers come before those of anyone who subscribes later.
  panel->OnRefuseEvent().Add(lifetime_, [this] { OnPrivacyAnswered(true); });
  panel->OnAgreeEvent().Add(lifetime_, [this] { OnPrivacyAnswered(false); });
  return panel;
}

IPrivacyWeb* AnalysisModule::OpenPrivacyWeb(PrivacyAgreementType type) {
  if (type != PrivacyAgreementType::TermsOfService && type != PrivacyAgreementType::PrivacyPolicy)
    throw std::out_of_range("privacyAgreementType");
  // The result is ignored because it is the interface type; the calls below need the concrete
  // panel from the cache.
  LoadPrivacyWeb();
  PrivacyWebPanel* panel = privacyWebPanel_.Alive();
  if (!panel) return nullptr;  // nothing to style or open under
  panel->ChangeStyle(type);
  const PrivacySetting& privacy = panel->Setting();
  WebUtil::OpenUrl(type == PrivacyAgreementType::PrivacyPolicy ? privacy.PrivacyPolicyUrl : privacy.TermsOfServiceUrl,
                   WebUtil::OpenMode::Inner);
  if (WebUtil::WebViewIsDisplaying()) {
    float scale = 1;
    if (auto* canvas = panel->GetNode().GetInParent<engine::Canvas>()) {
      const engine::Vec2 screen = engine::Screen::Instance().Size();
      const float w = screen.x / canvas->referenceResolution.x, h = screen.y / canvas->referenceResolution.y;
      // Blends the width and height ratios by the canvas's match value. A 1080x2400 screen with a
      // 1080x1920 reference gives w = 1 and h = 1.25; a match of 0.5 yields 1.125, so a button
      // strip 160 units high reserves 180 pixels.
      scale = w + (h - w) * canvas->match;
    }
    WebUtil::SetMargins(0, 0, 0, int(scale * panel->ButtonContainerHeight()), true);
  }
  panel->Enter();
  return panel;
}

// Does nothing without a panel, not even closing the web view. Clearing the cached reference makes
// the next load build a new panel.
void AnalysisModule::ReleasePrivacyWeb() {
  PrivacyWebPanel* panel = privacyWebPanel_.Get();
  if (!panel) return;
  WebUtil::Close();
  panel->GetNode().Destroy();
  privacyWebPanel_.Reset();
}

}  // namespace services::analytics
