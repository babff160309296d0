// Consent gathering over the Java side's consent SDK, and the analytics consent signals.
#include "mediation/networks/consent.h"

#include <fmt/format.h>

#include "device/analytics.h"
#include "device/java_bridge.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/core/task.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/threading.h"
#include "mediation/utils.h"
#include "services/framework/firebase_util.h"

namespace mediation {

// The status is cast from a plain number of the SDK, so it may lie outside the enum; a value of 7
// then falls out of the switch and gives "7". Leaving out a default lets the compiler warn when an
// enumerator is added.
std::string Name(UmpConsentStatus status) {
  switch (status) {
    case UmpConsentStatus::Unknown: return "Unknown";
    case UmpConsentStatus::NotRequired: return "NotRequired";
    case UmpConsentStatus::Required: return "Required";
    case UmpConsentStatus::Obtained: return "Obtained";
  }
  return std::to_string(static_cast<int32_t>(status));
}

// --- AnalysisParamsBuilder --------------------------------------------------------------------------------------

AnalysisParamsBuilder& AnalysisParamsBuilder::Error(std::optional<std::string> value) {
  if (value) return AddParam("error", std::move(*value));
  // The name is entered even without an error, as an entry with no value. It thereby replaces an
  // earlier error, and BuildParams leaves it out: Error("x") followed by Error(nullopt) sends no
  // error at all.
  return AddParam("error", std::monostate{});
}

AnalysisParamsBuilder& AnalysisParamsBuilder::AddParam(const std::string& key, Value value) {
  // A repeated name keeps its first position and takes the new value: a=1, b=2 and then a=3 gives
  // a=3, b=2. The linear search is what preserves the order of setting.
  for (auto& [name, v] : params_) {
    if (name == key) {
      v = std::move(value);
      return *this;
    }
  }
  params_.emplace_back(key, std::move(value));
  return *this;
}

EventParams AnalysisParamsBuilder::BuildParams() const {
  EventParams out;
  for (const auto& [name, value] : params_) {
    // A variant holds one alternative, so at most one of the three tests matches. An entry holding
    // monostate matches none and disappears.
    if (const auto* i = std::get_if<int64_t>(&value)) out.emplace_back(name, *i);
    if (const auto* d = std::get_if<double>(&value)) out.emplace_back(name, *d);
    if (const auto* s = std::get_if<std::string>(&value)) out.emplace_back(name, *s);
  }
  return out;
}

// --- the consent SDK on the Java side ---------------------------------------------------------------------------

namespace {

// The progress of consent gathering within one run, shared by the functions below. It has no lock;
// listeners post their answers to the main thread before they touch it.
struct UmpState {
  bool firstOpen = false;
  // StartPass may run several times while the network is missing; this flag keeps
  // UMP_status_app_open to the first pass.
  bool firstUpdate = true;
  int32_t updateInfoRetryCount = 0;
  int32_t showFormRetryCount = 0;
  // Set from the request for the form until its dismissal, so that a second information answer
  // does not open a second form.
  bool showing = false;
  bool consentObtained = false;
  // Doubles as the mark that gathering is under way: while it is set, GatherConsent drops new
  // requests.
  FormCallback onComplete;
  UmpConsentStatus statusBeforeForm = UmpConsentStatus::Unknown;
  std::function<void(const std::string&, const EventParams&)> watcher;
  engine::Lifetime lifetime;
};
engine::RunLocal<UmpState> ump;
// Empty until signals have been handed over, and an empty optional equals no settings, so the
// first update always counts as a change.
engine::RunLocal<std::optional<ConsentSettings>> appliedConsent;  // what the analytics service was last given

device::JavaValue CallSdk(std::string_view method, const device::JavaArgs& args = {}) {
  return device::JavaBridge::Instance().CallStatic(kConsentSdkClass, method, args);
}

// A listener the SDK calls once with no arguments, or with (code, message) for an error.
std::shared_ptr<device::JavaProxy> Listener(std::string interfaceName, std::string method,
                                            std::function<void(std::optional<FormError>)> answer) {
  auto proxy = std::make_shared<device::TableProxy>(std::move(interfaceName));
  proxy->On(std::move(method), [answer = std::move(answer)](const device::JavaArgs& args) {
    std::optional<FormError> error;
    // The number of arguments tells success from failure: fewer than two means no error. The -1 is
    // the fallback passed for a code that cannot be read as a number.
    if (args.size() >= 2) error = FormError{device::As<int32_t>(args[0], -1), device::As<std::string>(args[1])};
    // The SDK may answer on a thread of its own; consent state changes on the main thread.
    PostToMainThread([answer, error] { answer(error); });
    return device::JavaValue{};
  });
  return proxy;
}

// The cast drops the fraction: a clock reading of 12.9 is reported as 12.
int64_t TimeConsuming() { return static_cast<int64_t>(engine::Application::Current().Time().realtime); }

void SendEvent(const std::string& name, const AnalysisParamsBuilder& builder) {
  auto params = builder.BuildParams();
  // The watcher has to see the parameters before the next line moves them away.
  if (auto& watcher = UmpController::TestEventWatcher()) watcher(name, params);
  MediationAnalysisModule::SendEvent(name, std::move(params));
}

// Declared ahead because the functions form a loop: Complete may start another pass, and a pass
// leads back to Complete.
void StartPass();
engine::Task<> Complete(std::optional<FormError> error);

void StartComplete(std::optional<FormError> error) {
  engine::Start(engine::Owner(ump->lifetime), Complete(std::move(error)));
}

engine::Task<> UpdateConsentModeAsync() {
  auto init = services::framework::FirebaseUtil::Instance().Init();
  // The consent signals need a working Firebase, so the task waits for its start to finish, well
  // or badly. If it failed, the signals are skipped for this attempt.
  co_await engine::Until([init] { return init.Done(); });
  if (init.Result() != services::framework::InitResult::Success) co_return;
  // Reading the status goes through the Java bridge and may throw. The error is logged here so
  // that it does not end the task with an exception.
  try {
    GoogleConsentModeController::UpdateConsentMode();
  } catch (const std::exception& e) {
    engine::LogError("Mediation", "consent mode update failed: {}", e.what());
  }
}

void UpdateConsentMode() { engine::Start(engine::Owner(ump->lifetime), UpdateConsentModeAsync()); }

// Ends a pass in one of two ways: without permission and without a network it waits and starts
// over, otherwise it reports to the caller. It can run twice in one gathering, so each step must
// bear repetition.
engine::Task<> Complete(std::optional<FormError> error) {
  auto& state = *ump;
  if (!UmpController::CanRequestAds() && !NetworkUtils::NetAvailable()) {
    L::I("Wait until net available");
    WaitUntilWithInterval wait([] { return NetworkUtils::NetAvailable(); }, 1.0f);
    co_await wait.Wait();
    // onComplete is left in place here, so the caller's completion stays pending through the new
    // pass and is called by a later Complete.
    StartPass();
    co_return;
  }
  if (!state.consentObtained && UmpController::CanRequestAds()) {
    state.consentObtained = true;
    SendEvent("UMP_SDK_init", AnalysisParamsBuilder::Create()
                                  .ConsentStatus(static_cast<int64_t>(UmpController::Status()))
                                  .TimeConsuming(TimeConsuming()));
  }
  // Started but not awaited: if Firebase is still starting, the completion below runs before the
  // signals are updated.
  UpdateConsentMode();
  // The callback is taken out before it is called. A second Complete then finds nothing to call,
  // and a callback that calls GatherConsent again is not turned away as a duplicate.
  if (auto onComplete = std::exchange(state.onComplete, nullptr)) onComplete(error);
}

void OnFormDismissed(std::optional<FormError> error) {
  auto& state = *ump;
  // Cleared before completion starts, since Complete may begin another pass that has to show the
  // form again.
  state.showing = false;
  const auto now = UmpController::Status();
  // The result is reported only when the form itself brought consent: Required before and Obtained
  // now. A form closed with the status still Required sends no result event.
  if (state.statusBeforeForm == UmpConsentStatus::Required && now == UmpConsentStatus::Obtained) {
    SendEvent("UMP_dialog_result", AnalysisParamsBuilder::Create()
                                       .ConsentStatus(static_cast<int64_t>(now))
                                       .RetryCount(state.showFormRetryCount)
                                       .TimeConsuming(TimeConsuming()));
  }
  // Counted after the event, so the first form carries retry_count 0 both when shown and in its
  // result; the next one carries 1.
  ++state.showFormRetryCount;
  StartComplete(std::move(error));
}

// An error does not stop the flow. It is reported in the event, and after that the SDK's present
// permission decides between completing and showing the form.
void OnInfoUpdated(std::optional<FormError> error) {
  auto& state = *ump;
  SendEvent("UMP_status_update", AnalysisParamsBuilder::Create()
                                     .ConsentStatus(static_cast<int64_t>(UmpController::Status()))
                                     .Update(error ? "false" : "true")
                                     .TimeConsuming(TimeConsuming())
                                     .RetryCount(state.updateInfoRetryCount++)
                                     .Error(error ? std::optional<std::string>(error->message) : std::nullopt));
  if (UmpController::CanRequestAds()) {
    // The update's error is dropped on purpose: ads are already allowed, so the caller is told of
    // success.
    StartComplete(std::nullopt);
    return;
  }
  // Nothing completes here, because the dismissal of the form already requested will do it.
  if (state.showing) return;
  state.showing = true;
  // Must be read before the form is requested; OnFormDismissed compares against it.
  state.statusBeforeForm = UmpController::Status();
  SendEvent("UMP_show_dialog", AnalysisParamsBuilder::Create()
                                   .ConsentStatus(static_cast<int64_t>(state.statusBeforeForm))
                                   .RetryCount(state.showFormRetryCount)
                                   .TimeConsuming(TimeConsuming()));
  CallSdk("loadAndShowConsentFormIfRequired",
          {Listener("com.ump.wrapper.OnConsentFormDismissedListener", "onConsentFormDismissed", OnFormDismissed)});
}

void StartPass() {
  auto& state = *ump;
  CallSdk("requestConsentInfoUpdate",
          {Listener("com.ump.wrapper.OnConsentInfoUpdateListener", "onConsentInfoUpdated", OnInfoUpdated)});
  if (state.firstUpdate) {
    state.firstUpdate = false;
    // On a first open there is no earlier consent to report, so -1 is sent; otherwise it is the
    // status number, for example 3 for Obtained.
    SendEvent("UMP_status_app_open", AnalysisParamsBuilder::Create().LastConsent(
                                         state.firstOpen ? -1 : static_cast<int64_t>(UmpController::Status())));
  }
  // Consent from an earlier run lets ads start without waiting for the update. When the update
  // answers, Complete runs again, finds the callback taken and consentObtained set, and repeats
  // neither.
  if (UmpController::CanRequestAds()) StartComplete(std::nullopt);
}

}  // namespace

// A missing SDK class is what counts as the editor. The other methods test this first, as they
// would otherwise call into a class that does not exist.
bool UmpController::InEditor() { return !device::JavaBridge::Instance().HasClass(kConsentSdkClass); }

bool UmpController::CanRequestAds() {
  if (InEditor()) return true;
  return device::As<bool>(CallSdk("canRequestAds"));
}

UmpConsentStatus UmpController::Status() {
  if (InEditor()) return UmpConsentStatus::Obtained;
  return static_cast<UmpConsentStatus>(device::As<int32_t>(CallSdk("getConsentStatus")));
}

std::string UmpController::ConsentStatus() { return Name(Status()); }

bool UmpController::PrivacyOptionsRequired() {
  if (InEditor()) return true;
  // Unknown counts as not required here; nothing but the Required value gives true.
  return device::As<int32_t>(CallSdk("getPrivacyOptionsRequirementStatus")) ==
         static_cast<int32_t>(PrivacyOptionsRequirementStatus::Required);
}

void UmpController::GatherConsent(bool firstOpen, FormCallback onComplete) {
  CheckMainThread();
  L::I("Gathering consent.");
  if (InEditor()) {
    if (onComplete) onComplete(std::nullopt);
    return;
  }
  auto& state = *ump;
  state.firstOpen = firstOpen;
  if (state.onComplete) return;
  // A missing callback is replaced by one that does nothing, since an empty function would read as
  // no gathering in progress and let a second one start.
  state.onComplete = onComplete ? std::move(onComplete) : [](std::optional<FormError>) {};
  StartPass();
}

void UmpController::ShowPrivacyOptionsForm(FormCallback onComplete) {
  L::I("Showing privacy options form.");
  if (InEditor()) return;
  // Runs apart from the gathering: it touches neither the showing flag nor the pending completion.
  // The signals are refreshed on dismissal because the player may have changed a choice.
  CallSdk("showPrivacyOptionsForm",
          {Listener("com.ump.wrapper.OnConsentFormDismissedListener", "onConsentFormDismissed",
                    [onComplete = std::move(onComplete)](std::optional<FormError> error) {
                      UpdateConsentMode();
                      if (onComplete) onComplete(error);
                    })});
}

std::function<void(const std::string&, const EventParams&)>& UmpController::TestEventWatcher() { return ump->watcher; }

void UmpController::ResetConsentInformation() {
  // Resets the SDK's stored consent but not this run's own state: consentObtained stays set, so
  // UMP_SDK_init is not sent a second time in the run.
  if (!InEditor()) CallSdk("reset");
}

// --- consent mode signals ---------------------------------------------------------------------------------------

namespace {
// These names are data as well as log text: DoUpdate hands them to the analytics service, so
// renaming one changes what the service receives.
std::string Name(ConsentType type) {
  switch (type) {
    case ConsentType::AdStorage: return "AdStorage";
    case ConsentType::AnalyticsStorage: return "AnalyticsStorage";
    case ConsentType::AdUserData: return "AdUserData";
    case ConsentType::AdPersonalization: return "AdPersonalization";
  }
  return std::to_string(static_cast<int32_t>(type));
}
std::string Name(ConsentState state) { return state == ConsentState::Granted ? "Granted" : "Denied"; }
}  // namespace

void GoogleConsentModeController::Log(const std::string& msg) {
  engine::LogInfo("Mediation", "Google Consent Mode -> {}", msg);
}

bool GoogleConsentModeController::MustBeEeaUser() {
  const auto status = UmpController::Status();
  // Unknown and NotRequired both give false, and UpdateConsentMode then grants all signals.
  return status == UmpConsentStatus::Required || status == UmpConsentStatus::Obtained;
}

std::string GoogleConsentModeController::GetTcString() {
  return device::As<std::string>(device::JavaBridge::Instance().CallStatic(kTcfManagerClass, "GetTcString"));
}

std::optional<TcString> GoogleConsentModeController::GetMode() {
  try {
    const auto text = GetTcString();
    Log("TCString Content: " + text);
    return ParseTcString(text);
  } catch (const std::exception& e) {
    engine::LogError("Mediation", "the consent string cannot be read: {}", e.what());
    return std::nullopt;
  }
}

ConsentSettings GoogleConsentModeController::GenerateConsentSettings(ConsentState state) {
  // Fills in all four types, so that comparing two settings is a full comparison and no type is
  // left out of what the service gets.
  return {{ConsentType::AdStorage, state},
          {ConsentType::AnalyticsStorage, state},
          {ConsentType::AdUserData, state},
          {ConsentType::AdPersonalization, state}};
}

std::string GoogleConsentModeController::ConsentSettingsToString(const ConsentSettings& settings) {
  std::string out;
  for (const auto& [type, state] : settings) {
    if (!out.empty()) out += ", ";
    out += Name(type) + ": " + Name(state);
  }
  return out;
}

void GoogleConsentModeController::DoUpdate(const ConsentSettings& settings) {
  // A start with consent from an earlier one completes twice (at once, and on the update's answer): the same
  // signals are handed over once a run.
  auto& applied = *appliedConsent;
  if (applied == settings) {
    Log("Consent Mode unchanged: " + ConsentSettingsToString(settings));
    return;
  }
  Log("Setting Consent Mode: " + ConsentSettingsToString(settings));
  auto* sdk = engine::Application::Current().Service<device::AnalyticsService>();
  // Without a service the settings are not recorded as applied, so a later call with the same ones
  // tries again.
  if (!sdk) return;
  applied = settings;
  std::vector<std::pair<std::string, bool>> granted;
  for (const auto& [type, state] : settings) granted.emplace_back(Name(type), state == ConsentState::Granted);
  sdk->SetConsent(granted);
}

void GoogleConsentModeController::UpdateConsentMode() {
  ConsentSettings settings;
  if (!MustBeEeaUser()) {
    Log("I'm Not EEA User or Unknown");
    settings = GenerateConsentSettings(ConsentState::Granted);
  } else {
    Log("I must be an EEA User");
    const auto tc = GetMode();
    if (!tc) return;
    // Starts from denial and raises single types, so whatever the consent string does not grant
    // stays denied. With the vendor and purposes 1, 3 and 7 consented, storage, analytics and user
    // data are granted, but personalization is not, as it needs 4 too.
    settings = GenerateConsentSettings(ConsentState::Denied);
    if (tc->VendorConsented(GoogleVendorId)) {
      Log("Contain Vendor Id 755(Google)");
      if (tc->PurposeConsented(1)) {
        settings[ConsentType::AdStorage] = ConsentState::Granted;
        settings[ConsentType::AnalyticsStorage] = ConsentState::Granted;
        Log("Purpose 1 Granted");
      } else {
        Log("Purpose 1 Denied");
      }
      if (tc->PurposeConsented(1) && tc->PurposeConsented(7)) {
        settings[ConsentType::AdUserData] = ConsentState::Granted;
        Log("Purpose 1 and 7 Granted");
      } else {
        Log("Purpose 1 or 7 Denied");
      }
      if (tc->PurposeConsented(3) && tc->PurposeConsented(4)) {
        settings[ConsentType::AdPersonalization] = ConsentState::Granted;
      } else {
        Log("Purpose 3 or 4 Denied");
      }
    } else {
      Log("Not Contain Vendor Id 755(Google)");
    }
  }
  DoUpdate(settings);
}

}  // namespace mediation
