// The epoch clock, the frame-stepped waits and the small helpers of the mediation layer.
#include "mediation/utils.h"

#include <array>
#include <cmath>

#include "device/locale.h"
#include "device/network.h"
#include "engine/core/application.h"
#include "engine/render/space.h"
#include "mediation/logic.h"
#include "mediation/networks/plugin_manager.h"

namespace mediation {

namespace {
// Supplies epoch timestamps, polled waits and small helpers for network state, screen size,
// directory copies and language codes. Timestamps taken without an argument go through Now, which
// reads the application's clock on the main thread and the system clock elsewhere. The two wait
// classes compare game time and are polled by engine::Until through KeepWaiting, whereas
// WaitForFrames waits in real seconds. The language functions share kLanguageCodes and pass
// positions in it between them.
engine::WallTime Now() {
  if (engine::Application::Exists() && engine::Application::Current().IsMainThread())
    return engine::Application::Current().Now();
  return std::chrono::system_clock::now();
}
int64_t MicrosSinceEpoch(engine::WallTime time) {
  return std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
}
double GameTime() { return engine::Application::Current().Time().time; }
}  // namespace

int64_t MediationClock::GetTimestamps() { return GetTimestamps(Now()); }

int64_t MediationClock::GetTimestamps(engine::WallTime time) {
  // Rounds to the nearest millisecond: 1499 microseconds give 1, 1500 give 2.
  return static_cast<int64_t>(std::llround(static_cast<double>(MicrosSinceEpoch(time)) / 1000.0));
}

int64_t MediationClock::GetTimeSeconds() {
  // In the default rounding mode halves go to the even second: 2.5 gives 2 and 3.5 gives 4. The
  // result can therefore be up to half a second ahead of the clock.
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(MicrosSinceEpoch(Now())) / 1e6));
}

int64_t MediationClock::GetTimeMicroSeconds() { return MicrosSinceEpoch(Now()); }

engine::Task<> WaitForFrames(int32_t frameCount) {
  // The wait is a time estimated from the current frame. The cap of 0.05 keeps one slow frame from
  // stretching it: 10 frames ask for at most 0.5 seconds.
  const float frame = std::min(engine::Application::Current().Time().unscaledDeltaTime, 0.05f);
  co_await engine::RealSeconds(frame * static_cast<float>(frameCount));
}

WaitUntilWithInterval::WaitUntilWithInterval(std::function<bool()> predicate, float intervalSeconds,
                                             std::function<void(bool)> checkAction)
    : predicate_(std::move(predicate)), interval_(intervalSeconds), checkAction_(std::move(checkAction)) {}

bool WaitUntilWithInterval::KeepWaiting() {
  if (completed_) return false;
  // A negative nextCheckTime_ lets the check run at once; later polls wait for the interval. Once
  // the predicate has held it is not called again.
  if (nextCheckTime_ < 0 || GameTime() >= nextCheckTime_) {
    nextCheckTime_ = GameTime() + interval_;
    completed_ = predicate_();
    if (checkAction_) checkAction_(completed_);
  }
  return !completed_;
}

engine::Task<> WaitUntilWithInterval::Wait() {
  // The lambda captures this, so the object must outlive the wait.
  co_await engine::Until([this] { return !KeepWaiting(); });
}

bool CancellationWaitForSeconds::KeepWaiting() {
  // A cancel ends the wait just as the deadline does, so a caller that must tell them apart has to
  // read the flag.
  if (*canceled_) return false;
  // The deadline is set on the first poll, so time between construction and Wait does not count.
  if (waitUntil_ < 0) waitUntil_ = GameTime() + waitSeconds_;
  return GameTime() < waitUntil_;
}

engine::Task<> CancellationWaitForSeconds::Wait() {
  co_await engine::Until([this] { return !KeepWaiting(); });
}

bool NetworkUtils::NetAvailable() { return device::InternetReachability() != device::Reachability::NotReachable; }

std::string NetworkUtils::GetNetworkStatus() {
  switch (device::InternetReachability()) {
    case device::Reachability::NotReachable: return "None";
    case device::Reachability::ViaCarrierDataNetwork: return "Mobile";
    case device::Reachability::ViaLocalAreaNetwork: return "WIFI";
  }
  return "Unknown";
}

void Preconditions::CheckNotNullNotEmpty(const std::string& reference, const std::string& errorMessage) {
  if (reference.empty()) throw std::invalid_argument(errorMessage);
}

void Extensions::InjectIndex(std::vector<PlatformMedium>& items) {
  for (size_t i = 0; i < items.size(); ++i) items[i].Index = static_cast<int32_t>(i);
}

bool Extensions::TryGetValue(const ExtraParamMap* dictionary, std::string_view key, bool& value) {
  // Cleared first, so a failed lookup leaves false and not the caller's old value. An entry of
  // another type counts as missing.
  value = false;
  if (!dictionary) return false;
  auto it = dictionary->find(std::string(key));
  if (it == dictionary->end()) return false;
  if (const bool* b = std::get_if<bool>(&it->second)) {
    value = *b;
    return true;
  }
  return false;
}

bool Utils::IsNullOrEmptyOrWhiteSpace(const std::optional<std::string>& value) {
  return !value || value->find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

bool Utils::IsCsV10Plus(ConcurrentMode mode) { return mode == ConcurrentMode::CsV10 || mode == ConcurrentMode::CsV11; }

bool Utils::BannerOrLeaderBoard(const ADSize& adSize) {
  return adSize == ADSize::Banner || adSize == ADSize::LeaderBoard;
}

int32_t Utils::Dp2CanvasDimension(float dp, bool padDevice) {
  const auto& screen = engine::Screen::Instance().Info();
  // A dp is 1/160 inch, so 50 dp at 320 dpi are 100 pixels. They are then scaled to the design
  // canvas, by height on a pad and by width otherwise.
  const auto px = static_cast<int32_t>(std::lround(screen.dpi / 160.f * dp));
  return padDevice ? ScreenDesignHeight * px / screen.height : ScreenDesignWidth * px / screen.width;
}

void Utils::CopyDirectory(const std::filesystem::path& sourceDir, const std::filesystem::path& destinationDir,
                          bool recursive) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(sourceDir))
    throw std::runtime_error("Source directory not found: " + fs::absolute(sourceDir).string());
  fs::create_directories(destinationDir);
  for (const auto& entry : fs::directory_iterator(sourceDir)) {
    const auto target = destinationDir / entry.path().filename();
    if (entry.is_directory()) {
      // Without recursive, subdirectories are left out entirely, not created empty.
      if (recursive) CopyDirectory(entry.path(), target, true);
    } else {
      // With copy_options::none an existing target file makes this throw, and files copied before
      // it stay in place.
      fs::copy_file(entry.path(), target, fs::copy_options::none);
    }
  }
}

// Needs both a V10 or V11 controller and at least one Facebook unit in the list.
bool FunctionSwitch::IsBiddingWinRateOptimizationOn(const BaseLogic& logic) {
  if (!Utils::IsCsV10Plus(logic.ReqParam()->Controller.Concurrent())) return false;
  for (const auto& unit : logic.GetAdParameterList())
    if (unit->GetPlatform() == Platform::Facebook) return true;
  return false;
}

namespace {
// Positions matter: SystemLanguage returns 20, 26, 31, 40, 41 and 42 as literals, so an inserted
// or moved entry changes what they mean.
constexpr std::array<std::string_view, 43> kLanguageCodes{
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en",    "et",    "fo", "fi", "fr",
    "de", "el", "he", "hu", "is", "in", "it", "ja", "ko", "lv", "lt",    "no",    "pl", "pt", "ro",
    "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh_CN", "zh-HK", "en"};
}  // namespace

std::string LanguageUtil::GetLanguageCode(int32_t language) {
  if (language < 0 || language >= static_cast<int32_t>(kLanguageCodes.size())) throw std::out_of_range("language");
  return std::string(kLanguageCodes[static_cast<size_t>(language)]);
}

namespace {
// The locale's language and region ("pt_BR.UTF-8" -> "pt", "BR").
std::pair<std::string, std::string> LocaleParts() {
  std::string locale = device::SystemLocale();
  locale = locale.substr(0, locale.find_first_of(".@"));
  const auto cut = locale.find_first_of("_-");
  if (cut == std::string::npos) return {locale, ""};
  return {locale.substr(0, cut), locale.substr(cut + 1)};
}
}  // namespace

// Some locale codes differ from the table's: id maps to "in" (20), nb and nn to "no" (26), sh, hr
// and bs to "sr" (31). Chinese gives 41 for TW, HK and MO, otherwise 40.
int32_t LanguageUtil::SystemLanguage() {
  const auto [language, region] = LocaleParts();
  if (language == "zh") return region == "TW" || region == "HK" || region == "MO" ? 41 : 40;
  if (language == "id") return 20;
  if (language == "nb" || language == "nn") return 26;
  if (language == "sh" || language == "hr" || language == "bs") return 31;
  // Stops before the last three entries, which are reached by literal only. "en" gives 10, and an
  // unknown language gives 42, whose code is "en" too.
  for (int32_t i = 0; i < 40; ++i)
    if (kLanguageCodes[static_cast<size_t>(i)] == language && i != 6) return i;
  return 42;
}

std::string LanguageUtil::GetRegionCode() {
  const auto [language, region] = LocaleParts();
  // Only two-character regions pass: "es_419" and a locale without a region both give "US".
  return region.size() == 2 ? region : "US";
}

std::string LanguageUtil::GetLanguageCode() { return GetLanguageCode(SystemLanguage()); }

bool BackgroundTriggerChecker::CanTrigger(ADStyle adStyle, bool ignoreBackgroundTriggerCheck) {
  if (adStyle != ADStyle::Interstitial || ignoreBackgroundTriggerCheck) return true;
  // The comparison is strict: a difference of 5 still refuses an interstitial, 6 allows it.
  return MediationClock::GetTimeSeconds() - PluginManagerHelper::GetAppResumedTime() > 5;
}

}  // namespace mediation
