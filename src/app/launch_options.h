// The launch options of the game and of its driver, and the checks that must pass before anything is touched:
// a bad option, a missing asset folder or font, an unwritable data folder each give one clear line.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace app {

struct ScreenSize {
  int width = 1080;
  int height = 1920;
};

struct LaunchOptions {
  std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/tanglet
  ScreenSize screen;
  bool debug = false;
  // The game's own: how the window draws (by default the GPU where there is a real one, else in software).
  engine::RendererKind renderer = engine::RendererKind::Auto;
  // The driver's own.
  std::optional<uint64_t> seed;
  std::optional<std::chrono::system_clock::time_point> now;
  std::filesystem::path script;  // empty: standard input
};

struct ParseResult {
  std::optional<LaunchOptions> options;  // empty when the program should exit
  int exitCode = 0;
  std::string message;  // help, version or the error line
};

enum class Program { Game, Driver };

ParseResult ParseLaunchOptions(Program program, const std::vector<std::string>& args);

// "1080x2400" -> 1080 by 2400; sizes from 240 to 8192 pixels.
std::optional<ScreenSize> ParseScreenSize(const std::string& text);
// "2026-03-15T09:00:00", local time of the machine's zone.
std::optional<std::chrono::system_clock::time_point> ParseLocalTime(const std::string& text);

// The folder of the running program's assets: next to the executable, or named by TANGLET_ASSETS.
std::optional<std::filesystem::path> FindAssets(std::string& error);
// Whether the game's fonts are installed; names the first one missing.
bool CheckFonts(std::string& missing);

}  // namespace app
