// The game's log channels, the log state and the span timer.
#include "base/logging/log_utils.h"

#include <fmt/format.h>

#include <optional>

#include "base/errors.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"

namespace base::logging {

namespace {

// Builds the game's log lines by category, cuts long ones by UTF-16 length and times named spans.
// The switch, the state and the stopwatches live in one run-local record. SwitchLogState moves the
// state and derives the flag from it, while SetLogEnabled sets the flag alone, so the two need not
// agree; Print looks only at the flag.
struct Channels {
  LogState state = LogState::NoTrace;
  bool enabled = true;
  struct Watch {
    std::chrono::steady_clock::time_point start;
    // Empty while the span runs; the first End fills it and later ones reuse it.
    std::optional<std::chrono::steady_clock::duration> elapsed;
  };
  std::map<std::string, Watch> stopwatches;
};
engine::RunLocal<Channels> channels;

// Bytes of UTF-8 that hold at most `units` UTF-16 units, cut only between code points.
size_t PrefixBytes(std::string_view text, size_t units) {
  size_t bytes = 0, used = 0;
  while (bytes < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[bytes]);
    // The lead byte gives the length: 0xC3 starts 2 bytes costing one unit, 0xF0 starts 4 bytes
    // costing two.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const size_t cost = length == 4 ? 2 : 1;  // a code point past the BMP takes two units
    if (used + cost > units) break;
    used += cost;
    // A sequence cut short at the end of the text must not push the count past its size.
    bytes += std::min(length, text.size() - bytes);
  }
  return bytes;
}

size_t Units(std::string_view text) {
  size_t units = 0;
  // Continuation bytes (10xxxxxx) add nothing, so each code point counts once, at its lead byte.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  return units;
}

}  // namespace

void LogUtils::Print(std::string_view type, std::string_view content, std::string_view tag) {
  if (!channels->enabled) return;
  const std::string marked = tag.empty() ? std::string() : fmt::format("<{}>", tag);
  if (Units(content) <= kMaxLogLength) {
    engine::Log(engine::LogLevel::Info, "Game", fmt::format("[{}]{}{}", type, marked, content));
    return;
  }
  // 7000 ASCII characters give parts of 3072, 3072 and 856. The limit exceeds the cost of any code
  // point, so each pass removes something and the loop ends.
  for (int part = 1; !content.empty(); ++part) {
    const size_t cut = PrefixBytes(content, kMaxLogLength);
    engine::Log(engine::LogLevel::Info, "Game",
                fmt::format("[{}]Part{}:{}{}", type, part, marked, content.substr(0, cut)));
    content.remove_prefix(cut);
  }
}

void LogUtils::SetLogEnabled(bool enabled) { channels->enabled = enabled; }
bool LogUtils::LogEnabled() { return channels->enabled; }
LogState LogUtils::State() { return channels->state; }

std::string LogUtils::SwitchLogState() {
  // Indexed by the LogState value, so the names must keep the order of the enum.
  static constexpr const char* kNames[] = {"Normal", "Close", "NoTrace", "FullTrace"};
  auto& c = *channels;
  int next = static_cast<int>(c.state) + 1;
  if (next > 3) next = 0;
  c.state = static_cast<LogState>(next);
  // The engine keeps no stack traces on ordinary lines, so the traced states differ only in name.
  c.enabled = c.state != LogState::Close;
  return kNames[next];
}

std::string LogUtils::LogTiles(std::span<const int> styles, int col, int row, std::string_view description) {
  std::string out = std::string(description) + "\n";
  out += fmt::format("column is {}, row is {}\n", col, row);
  out += "tile type is :\n";
  for (size_t i = 0; i < styles.size(); ++i) {
    out += fmt::format("{:>5} ", styles[i]);
    // With col 3 a line ends after tiles 3, 6 and so on; col 0 would divide by zero, so it gives
    // no breaks.
    if (col != 0 && (i + 1) % static_cast<size_t>(col) == 0) out += "\n";
  }
  return out;
}

void MethodTimeLogger::Begin(const std::string& name) {
  // Beginning a known name again restarts it and drops its stored time.
  channels->stopwatches[name] = {std::chrono::steady_clock::now(), std::nullopt};
}

void MethodTimeLogger::End(const std::string& name) {
  auto& watches = channels->stopwatches;
  auto it = watches.find(name);
  if (it == watches.end()) throw KeyNotFound("The given key '" + name + "' was not present in the dictionary.");
  if (!it->second.elapsed) it->second.elapsed = std::chrono::steady_clock::now() - it->second.start;
  // 1.5 ms is logged as 15000; fractions of a tick are cut off.
  const auto ticks =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(*it->second.elapsed);
  engine::LogInfo("Game", "{} : all time : {}", name, ticks.count());
}

}  // namespace base::logging
