// Reading the launch options, and finding the assets and fonts before anything else is touched.
#include "app/launch_options.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <regex>

namespace app {

// Turns command-line text into checked LaunchOptions and looks for the assets and fonts a run
// needs. ParseLaunchOptions drives the CLI parser, then passes the screen and time texts to
// ParseScreenSize and ParseLocalTime, whose nullopt becomes an error line with exit code 2.
// FindAssets and CheckFonts stand apart from it and report through their string argument, which
// they set only on failure.
std::optional<ScreenSize> ParseScreenSize(const std::string& text) {
  static const std::regex pattern(R"(^(\d{3,4})x(\d{3,4})$)");
  std::smatch m;
  if (!std::regex_match(text, m, pattern)) return std::nullopt;
  const int w = std::stoi(m[1]), h = std::stoi(m[2]);
  if (w < 240 || h < 240 || w > 8192 || h > 8192) return std::nullopt;
  return ScreenSize{w, h};
}

std::optional<std::chrono::system_clock::time_point> ParseLocalTime(const std::string& text) {
  static const std::regex pattern(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})$)");
  std::smatch m;
  if (!std::regex_match(text, m, pattern)) return std::nullopt;
  // The struct counts years from 1900 and months from 0, so 2026-03 is stored as 126 and 2.
  std::tm tm{};
  tm.tm_year = std::stoi(m[1]) - 1900;
  tm.tm_mon = std::stoi(m[2]) - 1;
  tm.tm_mday = std::stoi(m[3]);
  tm.tm_hour = std::stoi(m[4]);
  tm.tm_min = std::stoi(m[5]);
  tm.tm_sec = std::stoi(m[6]);
  // Minus one lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  // mktime rewrites its argument in place, so the requested fields are copied first to be compared
  // afterwards.
  const std::tm asked = tm;
  const std::time_t t = std::mktime(&tm);
  // mktime normalises 2026-02-30 into March: such a date is not valid.
  if (t == -1 || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon) return std::nullopt;
  return std::chrono::system_clock::from_time_t(t);
}

ParseResult ParseLaunchOptions(Program program, const std::vector<std::string>& args) {
  const bool driver = program == Program::Driver;
  CLI::App cli(driver ? "Runs Tanglet without a window, one command a line." : "Tanglet, a tile-connecting puzzle.",
               driver ? "tanglet-drive" : "tanglet");
  LaunchOptions options;
  std::string screen, now, dataDir, script, renderer;
  uint64_t seed = 0;
  bool version = false;
  cli.add_option("--data-dir", dataDir, "Folder of the saves (default: $XDG_DATA_HOME/tanglet)");
  cli.add_option("--screen", screen, "Logical screen in pixels, WIDTHxHEIGHT (default: 1080x1920)");
  cli.add_flag("--debug", options.debug, "Developer tools");
  cli.add_flag("--version", version, "Print the version and exit");
  // The driver does not know this option, so there the text stays empty and the renderer keeps its
  // Auto default.
  if (!driver)
    cli.add_option("--renderer", renderer, "How the window draws: auto (default), gpu or software")
        ->check(CLI::IsMember({"auto", "gpu", "software"}));
  if (driver) {
    cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_option("--now", now, "Wall clock at start, local time, e.g. 2026-03-15T09:00:00");
    cli.add_option("FILE", script, "Command file (default: standard input)");
    cli.footer(
        "Commands (an argument with blanks in double quotes):\n"
        "  set KEY VALUE, get KEY, start, quit, pause, resume, wait SECONDS, advance HOURS, until TEXT [SECONDS],\n"
        "  tap TEXT, tap X Y, drag X1 Y1 X2 Y2, back, texts, tree, shot FILE.png, play LEVELS, overlay,\n"
        "  monkey STEPS; on the level screen: board, cell COLUMN ROW, solve [PAIRS]");
  }
  // CLI11's vector overload takes the arguments last first, as it consumes them from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // The help exception is itself a kind of ParseError, so it must be caught first or --help
    // would end with code 2.
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, cli.help()};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, 2, std::string(e.what()) + " (see --help)"};
  }
  // Tested before the values below, so --version still answers beside a malformed --screen.
  if (version) return {std::nullopt, 0, "tanglet 2.0.0"};
  if (!screen.empty()) {
    auto size = ParseScreenSize(screen);
    if (!size) return {std::nullopt, 2, "--screen wants WIDTHxHEIGHT between 240 and 8192 pixels, not " + screen};
    options.screen = *size;
  }
  if (!now.empty()) {
    options.now = ParseLocalTime(now);
    if (!options.now) return {std::nullopt, 2, "--now wants a time like 2026-03-15T09:00:00, not " + now};
  }
  // Asking whether the option was given, not whether the value is nonzero, keeps "--seed 0"
  // distinct from no seed. The driver test comes first because get_option throws for an option
  // that was not added.
  if (driver && !cli.get_option("--seed")->empty()) options.seed = seed;
  if (renderer == "gpu") options.renderer = engine::RendererKind::Gpu;
  if (renderer == "software") options.renderer = engine::RendererKind::Software;
  options.dataDir = dataDir;
  options.script = script;
  return {options, 0, {}};
}

std::optional<std::filesystem::path> FindAssets(std::string& error) {
  namespace fs = std::filesystem;
  // An empty variable counts as unset. One that names no folder is an error, with no fallback to
  // the search below.
  if (const char* env = std::getenv("TANGLET_ASSETS"); env && *env) {
    if (fs::is_directory(env)) return fs::path(env);
    error = std::string("TANGLET_ASSETS names no folder: ") + env;
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Climbs from the executable's folder and stops short of the root: for /a/build/bin/tanglet it
    // tries /a/build/bin/assets, /a/build/assets, then /a/assets. Requiring both art and audio
    // passes over an unrelated folder named assets.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      fs::path candidate = dir / "assets";
      if (fs::is_directory(candidate / "art") && fs::is_directory(candidate / "audio")) return candidate;
    }
  }
  error = "the game's assets folder is missing (looked beside " + exe.string() + "; rebuild with ./run build)";
  return std::nullopt;
}

bool CheckFonts(std::string& missing) {
  // This configuration belongs to the function, so every path after the null check must reach
  // FcConfigDestroy.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    missing = "fontconfig";
    return false;
  }
  bool ok = true;
  for (const char* family : {"M PLUS 2", "Noto Sans", "Noto Sans CJK JP", "Noto Color Emoji"}) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* set = FcObjectSetBuild(FC_FAMILY, nullptr);
    // Listing returns only fonts that match the family, whereas fontconfig's matching would offer
    // a substitute and hide a missing one.
    FcFontSet* fonts = FcFontList(config, pattern, set);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(set);
    FcPatternDestroy(pattern);
    if (!found) {
      missing = family;
      ok = false;
      // Leaves the loop, not the function, so the configuration is still released.
      break;
    }
  }
  FcConfigDestroy(config);
  return ok;
}

}  // namespace app
