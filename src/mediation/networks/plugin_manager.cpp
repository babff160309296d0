// The plugin manager, its shared configuration and the device mirror, over the Java side or their simulated twins.
#include "mediation/networks/plugin_manager.h"

#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "device/java_bridge.h"
#include "engine/core/run_local.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/utils.h"

namespace mediation {

namespace {

// Accepts a text only if all of it is a decimal number that fits 64 bits: "12" and "-3" pass,
// while "", " 12", "+5" and "12px" give nullopt.
std::optional<int64_t> WholeNumber(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Two tests are needed: the error code catches empty, non-numeric and overflowing text, and the
  // end pointer catches a tail, as in "12px", where parsing stops at the "p" without an error.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The Java side's callback interface, standing for one InitializedCallback.
class InitializedCallbackProxy final : public device::JavaProxy {
 public:
  explicit InitializedCallbackProxy(std::shared_ptr<InitializedCallback> callback)
      : JavaProxy(std::string(AndroidPluginManager::CallbackInterface)), callback_(std::move(callback)) {}
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override {
    // A null callback is allowed, and the answer is then dropped. Other method names also end in
    // the empty value.
    if (method == "OnInitialized" && callback_) callback_->OnInitialized(device::Arg<bool>(args, 0));
    return {};
  }

 private:
  std::shared_ptr<InitializedCallback> callback_;
};

// Holds the chosen plugin manager and mirror beside one cached reading of the device. The cached
// fields mean something only while appInfoRead is true; empty ids and times of -1 stand for "not
// known yet", and AppInfo asks for those again.
struct RunState {
  std::shared_ptr<IPluginManager> pluginManager;
  std::shared_ptr<IDeviceMirror> mirror;
  bool appInfoRead = false;
  std::string deviceVersionName;
  int32_t deviceVersionCode = 0;
  std::string deviceBrand;
  std::string deviceModel;
  int32_t appVersionCode = 0;
  std::string firebaseId;
  std::string firebaseDeviceId;
  std::string deviceId;
  std::string adId;
  int64_t appFirstInstallTime = -1;
  int64_t appLastUpdateTime = -1;
};
// Both PluginManagerHelper and AppInfo work on this one state, so a manager or mirror set once
// serves all later calls in the run.
engine::RunLocal<RunState> run;

device::JavaBridge& Bridge() { return device::JavaBridge::Instance(); }

}  // namespace

// --- the Java plugin manager and device mirror -------------------------------------------------------------------

void AndroidPluginManager::Initialize(bool testMode, bool debugMode,
                                      std::shared_ptr<InitializedCallback> initializedCallback) {
  // The callback is wrapped even when it is null, so the Java side gets a proxy in either case.
  auto proxy = std::make_shared<InitializedCallbackProxy>(std::move(initializedCallback));
  Bridge().CallStatic(ClassName, "Initialized", testMode, debugMode, std::shared_ptr<device::JavaProxy>(proxy));
}
void AndroidPluginManager::SetExtraParameter(const std::string& groupId, const std::string& key,
                                             const std::string& value) {
  Bridge().CallStatic(ClassName, "SetExtraParameter", groupId, key, value);
}
std::optional<std::string> AndroidPluginManager::GetExtraParameter(const std::string& groupId, const std::string& key) {
  const auto result = Bridge().CallStatic(ClassName, "GetExtraParameter", groupId, key);
  // A result that is not a string becomes nullopt, which keeps "no value" apart from an empty
  // text.
  if (const auto* text = std::get_if<std::string>(&result)) return *text;
  return std::nullopt;
}
int32_t AndroidPluginManager::GetAdaptiveBannerHeightInPx(const std::string&, const std::string&) {
  // The group and key are not passed on; the Java method is called without arguments.
  return device::As<int32_t>(Bridge().CallStatic(ClassName, "GetAdaptiveBannerHeightInPx"));
}

// The Java object is made once, and all the getters below call into it. Each getter is a fresh
// bridge call, which is why AppInfo caches the answers.
AndroidDeviceMirror::AndroidDeviceMirror() : device_(Bridge().New(ClassName)) {}
std::string AndroidDeviceMirror::GetDeviceBrand() { return device::As<std::string>(device_->Call("GetDeviceBrand")); }
std::string AndroidDeviceMirror::GetDeviceModel() { return device::As<std::string>(device_->Call("GetDeviceModel")); }
std::string AndroidDeviceMirror::GetDeviceVName() { return device::As<std::string>(device_->Call("GetDeviceVName")); }
int32_t AndroidDeviceMirror::GetDeviceVCode() { return device::As<int32_t>(device_->Call("GetDeviceVCode")); }
int32_t AndroidDeviceMirror::GetAppVCode() { return device::As<int32_t>(device_->Call("GetAppVCode")); }
std::string AndroidDeviceMirror::GetDeviceID() { return device::As<std::string>(device_->Call("GetDeviceID")); }
std::string AndroidDeviceMirror::GetAdID() { return device::As<std::string>(device_->Call("GetAdID")); }
std::string AndroidDeviceMirror::GetFirebaseID() { return device::As<std::string>(device_->Call("GetFirebaseID")); }
std::string AndroidDeviceMirror::GetFirebaseDeviceID() {
  return device::As<std::string>(device_->Call("GetFirebaseDeviceID"));
}
int64_t AndroidDeviceMirror::GetAppFirstInstallTime() {
  // The -1 matches RunState's starting value, the mark on which AppInfo asks again.
  return device::As<int64_t>(device_->Call("GetAppFirstInstallTime"), -1);
}
int64_t AndroidDeviceMirror::GetAppLastUpdateTime() {
  return device::As<int64_t>(device_->Call("GetAppLastUpdateTime"), -1);
}

// --- the simulated plugin manager --------------------------------------------------------------------------------

namespace SimulatedClients {

// Success is reported before this returns, on the caller's own stack, so whatever the callback
// touches must be ready before the call. The two mode flags have no effect.
void PluginManager::Initialize(bool, bool, std::shared_ptr<InitializedCallback> initializedCallback) {
  if (initializedCallback) initializedCallback->OnInitialized(true);
}
void PluginManager::SetExtraParameter(const std::string& groupId, const std::string& key, const std::string& value) {
  // Creates the group when it is new and overwrites an existing value, so the last write counts.
  dictionary_[groupId][key] = value;
}
std::optional<std::string> PluginManager::GetExtraParameter(const std::string& groupId, const std::string& key) {
  // Uses find rather than the index operator, so reading an unknown group or key adds no empty
  // entry and gives nullopt.
  auto group = dictionary_.find(groupId);
  if (group == dictionary_.end()) return std::nullopt;
  auto value = group->second.find(key);
  if (value == group->second.end()) return std::nullopt;
  return value->second;
}
int32_t PluginManager::GetAdaptiveBannerHeightInPx(const std::string&, const std::string&) {
  // Tablets and phones convert the same banner height differently, so the result depends on the
  // mediation's answer here and not on the two ignored arguments.
  const bool pad = HalyardMediation::Instance().IsPadDevice();
  return Utils::Dp2CanvasDimension(static_cast<float>(ADSize::Banner.Height()), pad);  // already a whole length
}

}  // namespace SimulatedClients

// --- the helper ----------------------------------------------------------------------------------------------------

IPluginManager& PluginManagerHelper::PluginManager() {
  // The Java-backed manager is made only when none has been set, so a simulated one has to be set
  // before the first helper call if nothing is to reach Java.
  auto& state = *run;
  if (!state.pluginManager) state.pluginManager = std::make_shared<AndroidPluginManager>();
  // Use the reference at once: SetPluginManager gives up the state's share of the object, which
  // may end it.
  return *state.pluginManager;
}
// Only the pointer changes; parameters stored through the former manager are not carried over.
// After a null, the next use makes an AndroidPluginManager.
void PluginManagerHelper::SetPluginManager(std::shared_ptr<IPluginManager> manager) {
  run->pluginManager = std::move(manager);
}

void PluginManagerHelper::Initialize(bool testMode, bool debugMode,
                                     std::shared_ptr<InitializedCallback> initializedCallback) {
  PluginManager().Initialize(testMode, debugMode, std::move(initializedCallback));
}

// Compares without regard to case because SetAdaptiveBanner writes "True", not "true". No value,
// "1" or " true" with a space all count as off.
bool PluginManagerHelper::AdaptiveBanner() {
  const auto value =
      PluginManager().GetExtraParameter(std::string(GroupId4Configuration), std::string(KeyAdaptiveBanner));
  if (!value) return false;
  std::string lower;
  // The cast to unsigned char is needed because std::tolower has undefined behaviour for negative
  // values, which a plain char can hold for non-ASCII bytes.
  for (char c : *value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true";
}
void PluginManagerHelper::SetAdaptiveBanner(bool value) {
  PluginManager().SetExtraParameter(std::string(GroupId4Configuration), std::string(KeyAdaptiveBanner),
                                    value ? "True" : "False");
}

int32_t PluginManagerHelper::GetAdaptiveBannerHeightInPx() {
  return PluginManager().GetAdaptiveBannerHeightInPx(std::string(GroupId4Configuration),
                                                     std::string(KeyAdaptiveBannerHeightInPx));
}

// Width 320 and height 50 give "320_50". Margins are stored by dimensions alone, so two ADSize
// objects with equal sides share one entry.
std::string PluginManagerHelper::BuildKey4BannerMargins(const ADSize& adSize) {
  return fmt::format("{}_{}", adSize.Width(), adSize.Height());
}
void PluginManagerHelper::SetVerticalMargins(const ADSize& adSize, int32_t top, int32_t bottom) {
  // Writes four fields with the top second and the bottom fourth: top 5 and bottom 8 give
  // "0,5,0,8". GetVerticalMargins reads those same positions, so the two must change together.
  PluginManager().SetExtraParameter(std::string(GroupId4BannerMargins), BuildKey4BannerMargins(adSize),
                                    fmt::format("0,{},0,{}", top, bottom));
}
std::pair<int32_t, int32_t> PluginManagerHelper::GetVerticalMargins(const ADSize& adSize) {
  const auto value =
      PluginManager().GetExtraParameter(std::string(GroupId4BannerMargins), BuildKey4BannerMargins(adSize));
  // A size whose margins were never set has none; only a stored text that cannot be read throws.
  if (!value) return {0, 0};
  // Starting with one empty field makes the count one more than the number of commas, and keeps
  // empty fields in place: "0,,0,8" still has four, with the second one empty.
  std::vector<std::string> fields(1);
  for (char c : *value) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // "0,5,0" has three fields and throws; fields past the fourth are ignored.
  if (fields.size() < 4) throw std::out_of_range("banner margins need four fields: " + *value);
  // Only the second and fourth fields are parsed, so the others may hold any text: "x,5,y,8" gives
  // 5 and 8. An empty or non-numeric margin throws below.
  const auto top = WholeNumber(fields[1]);
  const auto bottom = WholeNumber(fields[3]);
  if (!top || !bottom) throw std::invalid_argument("banner margins are not whole numbers: " + *value);
  return {static_cast<int32_t>(*top), static_cast<int32_t>(*bottom)};
}

std::optional<std::string> PluginManagerHelper::GetDeviceInfo() {
  return PluginManager().GetExtraParameter(std::string(GroupIdDeviceInfo), std::string(KeyDeviceInfo));
}

int64_t PluginManagerHelper::GetAppResumedTime() {
  // The plugin writes the time at the application's start; until it has (or when the text is damaged) no resume
  // is known, which counts as long ago rather than stopping the trigger that asked.
  const auto value =
      PluginManager().GetExtraParameter(std::string(GroupId4Configuration), std::string(KeyAppResumedTime));
  const auto millis = value ? WholeNumber(*value) : std::nullopt;
  // The stored text is in milliseconds and the result in whole seconds, with the remainder
  // dropped: "1999" gives 1.
  return millis ? *millis / 1000 : 0;
}

std::map<int32_t, std::vector<std::string>> PluginManagerHelper::GetAllPlacementIdsBy(
    const std::vector<MediationController>& controllers, Platform platform, const std::vector<ADStyle>& adStyles) {
  std::map<int32_t, std::vector<std::string>> map;
  // Indexing creates an empty list for each requested style, so the result has all of them even if
  // no placement is found. The lookup below relies on this to tell requested styles from the rest.
  for (ADStyle style : adStyles) map[Number(style)];
  try {
    for (const auto& controller : controllers) {
      auto list = map.find(Number(controller.AdStyle()));
      // A controller whose style was not asked for is skipped. Several controllers of one style
      // add to the same list in their given order, and repeated ids are kept.
      if (list == map.end()) continue;
      for (const auto& medium : controller.Mediums())
        if (medium.platform_id == Number(platform)) list->second.push_back(medium.placement_id);
    }
  } catch (const std::exception&) {
    // A failure is logged and not passed on: ids gathered before it stay in the map, and the
    // controllers after it are not visited.
    L::I("初始化Applovin平台信息: 获取placement_id失败");
  }
  return map;
}

std::string PluginManagerHelper::GetApplovinPlatformInfo(const std::vector<MediationController>& controllers) {
  const auto map =
      GetAllPlacementIdsBy(controllers, Platform::Applovin, {ADStyle::Banner, ADStyle::Interstitial, ADStyle::Reward});
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // Keys are the style numbers as text, in ascending order, because std::map sorts them and
  // ordered_json keeps the order of insertion. Styles numbered 0 and 1 with ids a and b for the
  // first only would give {"0":["a","b"],"1":[]}.
  for (const auto& [style, ids] : map) json[std::to_string(style)] = ids;
  const std::string text = json.dump();
  L::I("初始化Applovin平台信息: " + text);
  return text;
}

// Each call replaces the whole stored text, so pass the full set of controllers: one left out of a
// later call disappears from the value.
void PluginManagerHelper::SetApplovinPlacementIds(const std::vector<MediationController>& controllers) {
  PluginManager().SetExtraParameter(std::string(GroupId4Configuration), std::string(KeyApplovinPlacementIds),
                                    GetApplovinPlatformInfo(controllers));
}

// --- the device and application values ---------------------------------------------------------------------------

namespace {
// The first call reads all values through the mirror and later calls return them from the state.
// Once this has returned, the mirror is not null, so the getters below use it without a test;
// SetDeviceMirror keeps this true by clearing the flag.
RunState& Info() {
  auto& state = *run;
  if (state.appInfoRead) return state;
  if (!state.mirror) state.mirror = std::make_shared<AndroidDeviceMirror>();
  auto& m = *state.mirror;
  state.deviceVersionName = m.GetDeviceVName();
  state.deviceVersionCode = m.GetDeviceVCode();
  state.appVersionCode = m.GetAppVCode();
  state.deviceBrand = m.GetDeviceBrand();
  state.deviceModel = m.GetDeviceModel();
  state.deviceId = m.GetDeviceID();
  state.adId = m.GetAdID();
  state.firebaseId = m.GetFirebaseID();
  state.firebaseDeviceId = m.GetFirebaseDeviceID();
  state.appFirstInstallTime = m.GetAppFirstInstallTime();
  state.appLastUpdateTime = m.GetAppLastUpdateTime();
  // Set last, so if a mirror call throws, the next getter starts the whole reading again instead
  // of using half-filled fields.
  state.appInfoRead = true;
  return state;
}
}  // namespace

void AppInfo::SetDeviceMirror(std::shared_ptr<IDeviceMirror> mirror) {
  run->mirror = std::move(mirror);
  // Without this, values read from the former mirror would go on being returned. With it, the next
  // getter reads everything anew, through an AndroidDeviceMirror if null was given.
  run->appInfoRead = false;
}
// This getter and the six after it return the cached reading as it is. An empty Firebase id
// therefore stays empty until another mirror is set, unlike the device id and ad id.
std::string AppInfo::GetDeviceVersionName() { return Info().deviceVersionName; }
int32_t AppInfo::GetDeviceVersionCode() { return Info().deviceVersionCode; }
int32_t AppInfo::GetAppVersionCode() { return Info().appVersionCode; }
std::string AppInfo::GetDeviceBrand() { return Info().deviceBrand; }
std::string AppInfo::GetDeviceModel() { return Info().deviceModel; }
std::string AppInfo::GetFirebaseID() { return Info().firebaseId; }
std::string AppInfo::GetFirebaseDeviceID() { return Info().firebaseDeviceId; }
std::string AppInfo::GetDeviceId() {
  auto& s = Info();
  // An empty id is asked for again at each call until one arrives. If the mirror answers "", ""
  // and "abc", the first call uses the first two answers and returns "", and the second returns
  // "abc" and keeps it.
  if (s.deviceId.empty()) s.deviceId = s.mirror->GetDeviceID();
  return s.deviceId;
}
std::string AppInfo::GetAdID() {
  auto& s = Info();
  // Follows the device id's rule on its own field, so one id can be settled while the other is
  // still being asked for.
  if (s.adId.empty()) s.adId = s.mirror->GetAdID();
  return s.adId;
}
int64_t AppInfo::GetAppFirstInstallTime() {
  auto& s = Info();
  // Only -1 means unknown; a time of 0 is taken as an answer and kept.
  if (s.appFirstInstallTime == -1) s.appFirstInstallTime = s.mirror->GetAppFirstInstallTime();
  return s.appFirstInstallTime;
}
int64_t AppInfo::GetAppLastUpdateTime() {
  auto& s = Info();
  // Tested apart from the install time, so each of the two stops asking as soon as its own value
  // is known.
  if (s.appLastUpdateTime == -1) s.appLastUpdateTime = s.mirror->GetAppLastUpdateTime();
  return s.appLastUpdateTime;
}

}  // namespace mediation
