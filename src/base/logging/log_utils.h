// The game's developer log channels: one method a category, each line "[category]<tag>content" on the engine log,
// long texts cut into numbered parts of 3072 UTF-16 units; some categories are silent. The log state cycles from
// the developer overlay. MethodTimeLogger times named spans.
#pragma once

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base::logging {

enum class LogState { Normal = 0, Close = 1, NoTrace = 2, FullTrace = 3 };

// A log channel that writes nothing: called like a format call, its format is still checked against the arguments.
struct SilentLog {
  template <class... A>
  constexpr void operator()(fmt::format_string<A...> /*format*/, A&&... /*args*/) const {}
};

class LogUtils {
 public:
  static constexpr size_t kMaxLogLength = 3072;  // UTF-16 units of content in one line

  static void LoadingLog(std::string_view content, std::string_view tag = {}) { Print("Load Module", content, tag); }
  static void LevelDataLog(std::string_view c, std::string_view t = {}) { Print("LevelData", c, t); }
  static void TemplateLog(std::string_view c, std::string_view t = {}) { Print("Template", c, t); }
  static void GameTunerLog(std::string_view c, std::string_view t = {}) { Print("GameTuner", c, t); }
  static void AnimLog(std::string_view c, std::string_view t = {}) { Print("Anim", c, t); }
  static void LanguageLog(std::string_view c, std::string_view t = {}) { Print("Language", c, t); }
  static void ExpLog(std::string_view c, std::string_view t = {}) { Print("Exp", c, t); }
  static void DiffReduce(std::string_view c, std::string_view t = {}) { Print("DiffReduce", c, t); }
  static void RemoveTimeLog(std::string_view c, std::string_view t = {}) { Print("TimeRemove", c, t); }
  static void TimeoutLog(std::string_view c, std::string_view t = {}) { Print("Timeout", c, t); }
  static void ConfigLog(std::string_view c, std::string_view t = {}) { Print("Config", c, t); }
  static void MultiPropLog(std::string_view c, std::string_view t = {}) { Print("MultiProp", c, t); }
  static void AdLog(std::string_view c, std::string_view t = {}) { Print("Ad", c, t); }
  static void AppLog(std::string_view c, std::string_view t = {}) { Print("AppInfo", c, t); }
  static void PanelLog(std::string_view c, std::string_view t = {}) { Print("Panel", c, t); }
  static void ThemeRemoveLog(std::string_view c, std::string_view t = {}) { Print("ThemeRemove", c, t); }
  // Silent categories: they take the format and its arguments, checked against each other when compiled, so that
  // no text is ever built for them.
  static constexpr SilentLog NoviceGuideLog{};
  static constexpr SilentLog TileOrderLog{};
  static constexpr SilentLog GameMatchLog{};
  static constexpr SilentLog RewardLog{};
  static constexpr SilentLog TweenLog{};
  static constexpr SilentLog ZenModeLog{};
  static constexpr SilentLog ComboLog{};
  static constexpr SilentLog MoveLog{};
  static constexpr SilentLog ReviveLog{};
  static constexpr SilentLog StarLog{};
  static constexpr SilentLog PageViewLog{};
  static constexpr SilentLog DailyPuzzleLog{};
  static constexpr SilentLog MiniGameLog{};

  // The engine log's switch for these channels: set at start from the device's debug mode.
  static void SetLogEnabled(bool enabled);
  static bool LogEnabled();
  static LogState State();
  // The next state (NoTrace, FullTrace, Normal, Close, ...), applied; returns its name.
  static std::string SwitchLogState();
  // The board dump text of a picture array; writes nothing.
  static std::string LogTiles(std::span<const int> styles, int col, int row, std::string_view description);

  static void Print(std::string_view type, std::string_view content, std::string_view tag);
};

class MethodTimeLogger {
 public:
  static void Begin(const std::string& name);
  // Logs "{name} : all time : {ticks of 100 ns}"; the stopwatch stays, so a second End logs the same time.
  static void End(const std::string& name);
};

}  // namespace base::logging
