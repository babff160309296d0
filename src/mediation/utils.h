// Small shared services: the epoch clock of every time stamp, frame-stepped waits, the network state, argument
// checks, sequence and map helpers, the language code sent to the server, two feature switches and the check that
// refuses an interstitial right after the application came back to the foreground.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/task.h"
#include "mediation/parameters.h"
#include "mediation/types.h"

namespace mediation {

// Milliseconds since 1970-01-01 UTC of the run's wall clock (the system's when no run exists).
struct MediationClock {
  static int64_t GetTimestamps();
  static int64_t GetTimestamps(engine::WallTime time);
  static int64_t GetTimeSeconds();  // a half rounds to the even neighbour
  static int64_t GetTimeMicroSeconds();
};

// A real-time wait of min(this frame's unscaled time, 0.05 s) x frames, fixed when made.
engine::Task<> WaitForFrames(int32_t frameCount);

// Tests `predicate` at once, then every `intervalSeconds` of scaled game time, until it holds.
class WaitUntilWithInterval {
 public:
  WaitUntilWithInterval(std::function<bool()> predicate, float intervalSeconds,
                        std::function<void(bool)> checkAction = {});
  bool KeepWaiting();
  bool Completed() const { return completed_; }
  // Waits in a routine, testing once a frame.
  engine::Task<> Wait();

 private:
  std::function<bool()> predicate_;
  float interval_;
  std::function<void(bool)> checkAction_;
  double nextCheckTime_ = -1;
  bool completed_ = false;
};

// Scaled seconds counted from the first frame it is tested; Cancel ends it at once.
class CancellationWaitForSeconds {
 public:
  explicit CancellationWaitForSeconds(float seconds) : waitSeconds_(seconds) {}
  bool KeepWaiting();
  void Cancel() { *canceled_ = true; }
  bool Canceled() const { return *canceled_; }
  engine::Task<> Wait();

 private:
  float waitSeconds_;
  double waitUntil_ = -1;
  std::shared_ptr<bool> canceled_ = std::make_shared<bool>(false);
};

struct NetworkUtils {
  static bool NetAvailable();
  static std::string GetNetworkStatus();  // "None", "Mobile", "WIFI" or "Unknown"
};

struct Preconditions {
  // A missing reference throws std::invalid_argument carrying `errorMessage`.
  template <class T>
  static void CheckNotNull(const T& reference, const std::string& errorMessage) {
    if (!reference) throw std::invalid_argument(errorMessage);
  }
  static void CheckNotNullNotEmpty(const std::string& reference, const std::string& errorMessage);
};

struct Extensions {
  // The element with the lowest key; the first of equal keys. A key of 0 is a key like any other.
  template <class T, class F>
  static std::optional<T> MinBy(const std::vector<T>& source, F selector) {
    std::optional<T> best;
    decltype(selector(source.front())) bestKey{};
    for (const T& item : source) {
      auto key = selector(item);
      if (!best || key < bestKey) {
        best = item;
        bestKey = key;
      }
    }
    return best;
  }
  static void InjectIndex(std::vector<PlatformMedium>& items);
  template <class T>
  static T RemoveAndGet(std::vector<T>& list, std::mutex& lock, size_t index) {
    std::lock_guard guard(lock);
    T item = std::move(list.at(index));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }
  // True with the value when the key holds a bool; else false, and `value` false.
  static bool TryGetValue(const ExtraParamMap* dictionary, std::string_view key, bool& value);
};

struct Utils {
  static bool IsNullOrEmptyOrWhiteSpace(const std::optional<std::string>& value);
  static bool IsCsV10Plus(ConcurrentMode concurrentMode);
  static bool BannerOrLeaderBoard(const ADSize& adSize);
  // Density-independent pixels as a length on the design canvas (1080 x 1920).
  static int32_t Dp2CanvasDimension(float dp, bool padDevice);
  // Throws std::runtime_error "Source directory not found: ..." for a missing source; an existing file fails it.
  static void CopyDirectory(const std::filesystem::path& sourceDir, const std::filesystem::path& destinationDir,
                            bool recursive);
  static std::string WrapperColorInEditor(const std::string& text, const std::string&) { return text; }
  static std::string WrapperWhiteColorInEditor(const std::string& text) { return text; }
  static constexpr int32_t ScreenDesignWidth = 1080;
  static constexpr int32_t ScreenDesignHeight = 1920;
};

class BaseLogic;

struct FunctionSwitch {
  // CS V10 or V11 with at least one Facebook unit.
  static bool IsBiddingWinRateOptimizationOn(const BaseLogic& logic);
};

struct LanguageUtil {
  // The code of an engine system-language value; throws std::out_of_range ("language") outside the table.
  static std::string GetLanguageCode(int32_t language);
  static std::string GetLanguageCode();
  // The device language as an engine system-language value (42: none of the table's), from the locale.
  static int32_t SystemLanguage();
  // The current region's two-letter code ("US" when the locale names none).
  static std::string GetRegionCode();
};

struct BackgroundTriggerChecker {
  // False only for an interstitial within 5 whole seconds of the application's last resume.
  static bool CanTrigger(ADStyle adStyle, bool ignoreBackgroundTriggerCheck);
};

}  // namespace mediation
