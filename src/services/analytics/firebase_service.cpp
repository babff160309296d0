// The analytics service's start, its sends, the crash-report queues and the install referrer.
#include "services/analytics/firebase_service.h"

#include "device/analytics.h"
#include "device/java_bridge.h"
#include "engine/core/application.h"
#include "services/framework/container.h"
#include "services/framework/utilities.h"

namespace services::analytics {

namespace {

// Connects the module to the analytics SDK and to crash reports, and reports the install referrer.
// Start subscribes to crash keys and launches StartAsync, which sets the final status from two
// awaited steps. Until that succeeds, crash keys and user identifiers wait in two queues, and
// OnInitSucceed feeds them back through the same methods that queued them. The referrer arrives
// through a Java proxy, is moved off the Java thread, cut into pieces and sent through the
// resolved analytics module, not through this service directly.
constexpr const char* kWaiting = "has been added to the waiting queue and will be sent after initialization";

device::AnalyticsService* Sdk() { return engine::Application::Current().Service<device::AnalyticsService>(); }
device::CrashReports* Crash() { return engine::Application::Current().Service<device::CrashReports>(); }

ServiceSetting* FirebaseRecord() {
  auto* asset = SerializeSetting::LoadSetting<AnalysisSetting>();
  return asset ? asset->Firebase.get() : nullptr;
}

// The UTF-8 length of the code point that starts with `lead`.
size_t CodePointBytes(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A byte that cannot start a code point counts as one, so malformed text still moves the scan
  // forward.
  return 1;
}

// Answers the Java referrer manager; onSuccess may arrive on a Java thread.
class FirebaseReferrerCallback final : public device::JavaProxy {
 public:
  FirebaseReferrerCallback() : JavaProxy("com.game.util.firebase.referrer.CallBack") {}
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override {
    if (method == "onSuccess") {
      // A missing referrer counts as an empty one.
      std::string referrer = args.empty() ? std::string() : device::As<std::string>(args[0]);
      // The lambda owns its copy of the text, because it may run after this Java call has
      // returned.
      SyncContextUtil::ThreadMarshaling([referrer = std::move(referrer)] {
        AnalysisLogger().Log("ANDROID_CALLBACK : Success : " + referrer, LogLevel::Info);
        if (auto* analysis = K::Resolve<IAnalysis>())
          analysis->SendEvent("analysis_referrer", false, FirebaseService::ReferrerParameters(referrer));
      });
    } else if (method == "onError") {
      const std::string message = args.empty() ? std::string() : device::As<std::string>(args[0]);
      AnalysisLogger().Log("ANDROID_CALLBACK : Error   : " + message, LogLevel::Error);
    }
    return {};
  }
};

}  // namespace

FirebaseService::FirebaseService()
    : setting_(FirebaseRecord()), logger_(MakeServiceLogger("FIREBASE", setting_ ? setting_->LogLevel : 0)) {}

void FirebaseService::Start() {
  if (InitSucceed()) return;
  // Start can run again after a failed attempt; the flag keeps a crash key from being handled
  // twice. Subscribing before the asynchronous start lets keys set meanwhile reach the queue.
  if (!subscribed_) {
    subscribed_ = true;
    Module()->OnSetCrashKey().Add(lifetime_, [this](const CrashKey& key) { OnSetCrashKey(key); });
  }
  engine::Start(lifetime_, StartAsync());
}

engine::Task<> FirebaseService::StartAsync() {
  const InitResult ready = co_await FirebaseUtil::Init();
  device::AnalyticsService* sdk = Sdk();
  // The SDK's own start is attempted only when the shared initialisation succeeded and the service
  // exists on this device.
  if (ready != InitResult::Success || !sdk) {
    SetStatus(ServiceStatus::InitializeFailed);
    co_return;
  }
  // The outside service's own start, which the desktop can switch to fail.
  engine::Completion<bool> started;
  sdk->Start([started](bool ok) mutable { started.Set(ok); });
  const bool ok = co_await started;
  SetStatus(ok ? ServiceStatus::Initialized : ServiceStatus::InitializeFailed);
}

void FirebaseService::SendToService(const std::string& eventName, bool, const std::vector<EventParameter>& parameters) {
  device::AnalyticsParameters converted;
  converted.reserve(parameters.size());
  // Order and repeated keys are kept as given; there is no duplicate check here.
  for (const auto& p : parameters) converted.push_back({p.Key, p.Value});
  Sdk()->LogEvent(eventName, converted);
}

void FirebaseService::SetPropertyOnService(const std::string& key, const std::string& value) {
  Sdk()->SetUserProperty(key, value);
}

// Serves both new keys and the flush of queued ones. Once initialised, a key is logged and passed
// on, or just logged when there is no crash-report service; before that it is queued.
void FirebaseService::OnSetCrashKey(const CrashKey& crashKey) {
  if (InitSucceed()) {
    AnalysisLogExtension::LogCrashKey(Logger(), crashKey);
    if (auto* crash = Crash()) crash->SetCustomKey(crashKey.Key, crashKey.Value);
    return;
  }
  AnalysisLogExtension::LogCrashKeyNoSet(Logger(), crashKey.Key, std::string("The crashKey ") + kWaiting);
  crashKeyWaitQueue_.Push(crashKey);
}

void FirebaseService::OnSetUserId(std::string_view identifier) {
  if (InitSucceed()) {
    AnalysisLogExtension::LogCrashUserId(Logger(), identifier);
    if (auto* crash = Crash()) crash->SetUserId(identifier);
    return;
  }
  AnalysisLogExtension::LogCrashUserIdNoSet(Logger(), identifier, std::string("The identifier ") + kWaiting);
  crashUserIdWaitQueue_.Push(std::string(identifier));
}

// InitSucceed() must already be true when this runs: otherwise OnSetCrashKey and OnSetUserId would
// push each popped item back and the loops would not end. The queues are emptied before the base
// class's own step.
void FirebaseService::OnInitSucceed() {
  RequestReferrer();
  while (!crashKeyWaitQueue_.Empty()) OnSetCrashKey(crashKeyWaitQueue_.Pop());
  while (!crashUserIdWaitQueue_.Empty()) OnSetUserId(crashUserIdWaitQueue_.Pop());
  AnalysisServiceBase::OnInitSucceed();
}

void FirebaseService::RequestReferrer() {
  // A missing Java side costs the referrer only, not the flush behind it.
  try {
    auto& bridge = device::JavaBridge::Instance();
    bridge.New("com.game.util.firebase.referrer.Manager");
    // The answer does not come back from this call but through the proxy's Invoke, under the
    // method name "onSuccess" or "onError".
    bridge.CallStatic("com.game.util.firebase.referrer.Manager", "getReferrer",
                      std::shared_ptr<device::JavaProxy>(std::make_shared<FirebaseReferrerCallback>()));
  } catch (const std::exception& e) {
    AnalysisLogger().Log(std::string("ANDROID_CALLBACK : Error   : ") + e.what(), LogLevel::Error);
  }
}

// Works on UTF-8 bytes while counting UTF-16 units. 250 ASCII characters give pieces of 100, 100
// and 50, named "referrer_0" to "referrer_2"; an empty referrer gives no parameters at all.
std::vector<EventParameter> FirebaseService::ReferrerParameters(std::string_view referrer) {
  std::vector<EventParameter> out;
  size_t at = 0;
  while (at < referrer.size()) {
    size_t end = at, units = 0;
    while (end < referrer.size()) {
      const size_t bytes = CodePointBytes(static_cast<unsigned char>(referrer[end]));
      const size_t cost = bytes == 4 ? 2 : 1;  // a code point past U+FFFF takes two UTF-16 units
      // With 99 units used, a four-byte code point would make 101, so it opens the next piece. A
      // cost is at most 2, so each piece takes at least one code point and the outer loop
      // advances.
      if (units + cost > 100) break;
      units += cost;
      // The clamp keeps a sequence cut off at the end of the text from pushing the end past it.
      end = std::min(referrer.size(), end + bytes);
    }
    out.emplace_back("referrer_" + std::to_string(out.size()), std::string(referrer.substr(at, end - at)));
    at = end;
  }
  return out;
}

}  // namespace services::analytics
