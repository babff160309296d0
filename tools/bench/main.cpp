// tanglet-bench: what a player feels, measured on this build with the software renderer at 540x960, each figure
// printed against its target. Two parts run in processes of their own, so that each starts cold: "run" plays the
// game on the real clocks at the program's own pace (launch, a still screen, dialogs, a scrolled list, a 7x12
// level); "play" wins 300 levels through the harness on the manual clock and follows the memory. Benchmarks, not
// tests: the exit code is 0 whenever both parts ran, whatever the figures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "driver.h"
#include "engine/core/owner.h"
#include "engine/render/bitmap.h"
#include "engine/render/drawing.h"
#include "engine/render/renderer.h"
#include "engine/render/space.h"
#include "engine/scene/scene.h"
#include "shell/ui_manager.h"
#include "support/harness/game_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Frame times of one stretch of play, in milliseconds.
struct Samples {
  std::vector<double> ms;
  double Percentile(double p) const {
    if (ms.empty()) return NAN;
    auto sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
  }
  double Max() const { return ms.empty() ? NAN : *std::max_element(ms.begin(), ms.end()); }
};

// The kernel's account of this process: memory resident now and at its peak, in MiB.
double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field) + 1, nullptr) / 1024.0;
  return NAN;
}

// Where the memory is, written to the part's log at the moments that matter.
void Checkpoint(const char* moment) {
  auto& rasters = engine::RasterCache::Instance();
  const engine::Renderer* renderer = engine::Drawing::Instance().GetRenderer();
  std::printf(
      "note memory %s: %.1f MiB resident (peak %.1f; %.1f anonymous, %.1f of files), %zu rasters of %.1f MiB, %zu "
      "textures of %.1f MiB\n",
      moment, StatusMiB("VmRSS:"), StatusMiB("VmHWM:"), StatusMiB("RssAnon:"), StatusMiB("RssFile:"), rasters.Count(),
      static_cast<double>(rasters.Bytes()) / (1 << 20), renderer ? renderer->TextureCount() : size_t{0},
      renderer ? static_cast<double>(renderer->TextureBytes()) / (1 << 20) : 0.0);
}

// How much the frame's draw list paints: the triangles' area over the screen's (clipping aside), and its
// commands; written to the part's figures as a note.
void Overdraw(const char* moment) {
  const engine::DrawList& list = engine::Drawing::Instance().List();
  double area = 0;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const engine::Vec2 a = list.vertices[size_t(list.indices[i])].position;
    const engine::Vec2 b = list.vertices[size_t(list.indices[i + 1])].position;
    const engine::Vec2 c = list.vertices[size_t(list.indices[i + 2])].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  const double screen = double(list.viewport.width) * double(list.viewport.height);
  std::printf("note drawing %s: %zu commands, %zu triangles, painting %.1f screens\n", moment, list.commands.size(),
              list.indices.size() / 3, screen > 0 ? area / screen : 0.0);
}

// Processor time of every thread of this process.
Clock::duration CpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  using std::chrono::microseconds, std::chrono::seconds;
  return seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// A figure line of a part: "name value", read back by the parent.
void Report(const char* name, double value) { std::printf("%s %.6g\n", name, value); }

// --- the run part ------------------------------------------------------------------------------------------------

// The game on the real clocks, drawn every frame; each frame's length is kept while `recording` holds samples,
// and split into the frame without its drawing phase (logic) and the whole.
class Run {
 public:
  Run(const std::filesystem::path& dir, Clock::time_point launched) : launched_(launched) {
    harness::HarnessOptions options;
    options.dataDir = dir;
    options.screen = {540, 960};
    options.realTime = true;
    options.draw = true;
    options.onFrame = [this](Clock::time_point started, Clock::duration took) {
      if (!firstFrame_) firstFrame_ = Clock::now();
      if (whole_) whole_->ms.push_back(Ms(took));
      if (logic_) logic_->ms.push_back(Ms(took - drawing_));
      if (whole_ && (whole_->ms.size() == 1 || Ms(took) > worst_.took)) {
        worst_.took = Ms(took);
        auto at = started;
        for (size_t i = 0; i < marks_.size(); ++i) {
          worst_.phases[i] = marks_[i] > at ? Ms(marks_[i] - at) : 0.0;
          at = std::max(at, marks_[i]);
        }
        worst_.phases.back() = std::max(0.0, Ms(started + took - at));
      }
      marks_ = {};
      drawing_ = {};
    };
    game_.emplace(std::move(options));
  }

  harness::GameHarness& Game() { return *game_; }

  void Start() {
    game_->Start();
    // The drawing phase is the last thing laid out to the end of the drawing: marked from steps of the bench
    // that come after every other step of those phases.
    auto& app = game_->App();
    for (int p = 0; p < int(engine::Phase::COUNT); ++p)
      app.AddStep(engine::Phase(p), lifetime_, [this, p] { marks_[size_t(p)] = Clock::now(); });
    app.AddStep(engine::Phase::Layout, lifetime_, [this] { drawStart_ = Clock::now(); });
    app.AddStep(engine::Phase::Draw, lifetime_, [this] {
      drawing_ = Clock::now() - drawStart_;
      CountPainted();
    });
  }

  // How much of the output the drawn frames since the last call painted: on average and at most, in percent.
  std::pair<double, double> Painted() {
    const auto figures =
        std::pair{paintedFrames_ ? 100.0 * paintedSum_ / double(paintedFrames_) : 0.0, 100.0 * paintedMax_};
    paintedSum_ = paintedMax_ = 0;
    paintedFrames_ = 0;
    return figures;
  }

  double FirstFrameMs() const { return firstFrame_ ? Ms(*firstFrame_ - launched_) : NAN; }
  double SinceLaunchMs() const { return Ms(Clock::now() - launched_); }

  // Records every frame while `during` runs, into `whole` (and the frames without drawing into `logic`).
  void Record(Samples* whole, Samples* logic, const std::function<void()>& during) {
    whole_ = whole;
    logic_ = logic;
    during();
    whole_ = logic_ = nullptr;
  }
  // The worst frame from `action` until `seconds` after `done` holds (at most 20 s); a note tells where the
  // worst frame's time went, named `name`.
  double WorstAfter(const char* name, const std::function<void()>& action, float seconds,
                    const std::function<bool()>& done = {}) {
    Samples s;
    worst_ = {};
    Record(&s, nullptr, [&] {
      action();
      for (int i = 0; done && !done() && i < 20 * 60; ++i) game_->Frames(1);
      game_->Wait(seconds);
    });
    const auto& t = worst_.phases;
    std::printf(
        "note %s, the worst frame of %zu (%.2f ms): input %.2f, posted work, starts and updates %.2f, routines "
        "and animations %.2f, layout %.2f, drawing %.2f, the frame's end %.2f\n",
        name, s.ms.size(), worst_.took, t[0] + t[1], t[2], t[3], t[4], t[5], t[6]);
    return s.Max();
  }

 private:
  void CountPainted() {
    auto& drawing = engine::Drawing::Instance();
    const engine::Renderer* renderer = drawing.GetRenderer();
    if (!renderer || drawing.FramesDrawn() == framesDrawn_) return;
    framesDrawn_ = drawing.FramesDrawn();
    const engine::PixelSize out = renderer->OutputSize();
    double area = 0;
    for (const engine::PixelRect& r : renderer->LastPainted()) area += double(r.width) * double(r.height);
    const double share = area / (double(out.width) * double(out.height));
    paintedSum_ += share;
    paintedMax_ = std::max(paintedMax_, share);
    ++paintedFrames_;
  }

  Clock::time_point launched_;
  std::optional<harness::GameHarness> game_;
  uint64_t framesDrawn_ = 0;
  double paintedSum_ = 0, paintedMax_ = 0;
  uint64_t paintedFrames_ = 0;
  engine::Lifetime lifetime_;
  std::optional<Clock::time_point> firstFrame_;
  Clock::time_point drawStart_;
  Clock::duration drawing_{};
  // The end of each phase of the frame under way, and where the worst recorded frame's time went: each phase's
  // share, then what came after the drawing.
  std::array<Clock::time_point, size_t(engine::Phase::COUNT)> marks_{};
  struct {
    double took = 0;
    std::array<double, size_t(engine::Phase::COUNT) + 1> phases{};
  } worst_;
  Samples* whole_ = nullptr;
  Samples* logic_ = nullptr;
};

// The game in progress, for the failure message.
harness::GameHarness* running = nullptr;

void Fail(const std::string& what) {
  std::string seen;
  if (running && running->Running()) {
    for (const auto& t : running->Texts()) seen += " \"" + t + "\"";
    const auto shot = running->Options().dataDir.parent_path() / "failed.png";
    if (running->Shot(shot)) seen += "; the screen is in " + shot.string();
  }
  std::fprintf(stderr, "bench: %s (scene %s, showing%s)\n", what.c_str(),
               running && running->Running() ? engine::Scenes::Instance().ActiveName().c_str() : "none", seen.c_str());
  std::exit(1);
}

bool NoDialog() { return !shell::UIManager::Instance().IsPanelStackNotEmpty(); }

// The home is usable: its scene is up and its level button drawn (under any dialog that opens with it, which
// answers a tap as well).
bool HomeUsable(harness::GameHarness& game) {
  const std::string& scene = engine::Scenes::Instance().ActiveName();
  if (scene != "Home" && scene != "WorldTripHome") return false;
  const auto texts = game.Texts();
  return std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Level ", 0) == 0; });
}

// Answers whatever dialog stands over the home (a daily bonus, an offer), as a player who wants to play would.
void ClearDialogs(harness::GameHarness& game) {
  for (int i = 0; !NoDialog(); ++i) {
    if (i > 20) Fail("a dialog over the home would not close");
    if (!game.Tap("Claim") && !game.Tap("✕")) game.Back();
    game.Wait(1);
  }
}

// The home's level button: the largest "Level N" (a map card may name the level too).
bool TapLevel(harness::GameHarness& game) {
  std::optional<harness::Seen> best;
  for (const auto& seen : game.Visible())
    if (seen.label && seen.text.rfind("Level ", 0) == 0 &&
        (!best || seen.rect.Width() * seen.rect.Height() > best->rect.Width() * best->rect.Height()))
      best = seen;
  if (best) game.TapAt(best->rect.Center());
  return best.has_value();
}

// A level on screen, its tiles at rest.
bool LevelReady() { return board::ItemManager::Current() && !board::Item::InMove(); }

// Taps a cell of the board where the player would.
void TapCell(harness::GameHarness& game, const board::Position& cell) {
  board::ItemManager* b = board::ItemManager::Current();
  const board::Position at(b->ItemWidth(), b->ItemWidth(), b->ItemColumn(), b->ItemRow(), cell.X, cell.Y);
  const engine::Vec2 local{static_cast<float>(at.PositionX()), static_cast<float>(at.PositionY())};
  game.TapAt(engine::LocalToScreen(b->CubeContainer()).Apply(local));
}

// The first joinable pair of the board, as the driver finds them.
std::optional<std::pair<board::Position, board::Position>> AnyPair() {
  board::ItemManager* b = board::ItemManager::Current();
  if (!b) return std::nullopt;
  const auto tiles = b->ActiveItemList();
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i]->CanSelect()) continue;
    for (size_t j = i + 1; j < tiles.size(); ++j)
      if (tiles[j]->CanSelect() && tiles[j]->Style == tiles[i]->Style && b->Finder().CanJoin(tiles[i], tiles[j]))
        return std::pair{tiles[i]->Position(), tiles[j]->Position()};
  }
  return std::nullopt;
}

// GetAnyWayCount on the board as it stands, in microseconds a call: the best of several repetitions, each timed by
// the benchmark library over as many calls as it takes to time them well.
double AnyWayCountMicros() {
  board::ItemManager* b = board::ItemManager::Current();
  const auto tiles = b->ActiveItemList();
  // Takes the repetitions' own runs, not their aggregates, and prints nothing: the figure goes in the table.
  struct Best : benchmark::BenchmarkReporter {
    double micros = INFINITY;
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration && !r.error_occurred) micros = std::min(micros, r.GetAdjustedRealTime());
    }
  } best;
  benchmark::RegisterBenchmark("GetAnyWayCount",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) benchmark::DoNotOptimize(b->Finder().GetAnyWayCount(tiles));
                               })
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5);
  benchmark::RunSpecifiedBenchmarks(&best);
  benchmark::ClearRegisteredBenchmarks();
  return best.micros;
}

// A note of how much of the output the frames of `moment` painted.
void NotePainted(Run& run, const char* moment) {
  const auto [mean, most] = run.Painted();
  std::printf("note painting, %s: %.1f %% of the output a drawn frame on average, %.1f %% at most\n", moment, mean,
              most);
}

int RunPart(const std::filesystem::path& dir, Clock::time_point launched) {
  Run run(dir, launched);
  auto& game = run.Game();
  running = &game;
  run.Start();
  Report("launch_first_frame_ms", run.FirstFrameMs());
  for (int i = 0; !HomeUsable(game); ++i) {
    if (i > 60 * 30) Fail("the home did not become usable within 30 seconds");
    game.Frames(1);
  }
  Report("launch_home_ms", run.SinceLaunchMs());
  Checkpoint("at the home");

  game.Wait(2);
  ClearDialogs(game);
  // A still screen: the home left alone, once its opening animations are over.
  game.Wait(3);
  Overdraw("the home");
  {
    const auto wall = Clock::now();
    const auto cpu = CpuTime();
    game.Wait(5);
    Report("cpu_still_percent", 100.0 * Ms(CpuTime() - cpu) / Ms(Clock::now() - wall));
  }
  // Without focus: the program's loop asleep until focus comes back, five seconds later. The wait stands for the
  // window's, which blocks until an event comes: here it sleeps as long as it is allowed, or until the five
  // seconds are up, when focus comes back.
  {
    auto& app = game.App();
    game.Pause();  // the focus goes, and the pause's own frame saves
    game.Wait(0.5f);
    std::optional<Clock::time_point> asleep;
    Clock::duration cpuAtSleep{};
    constexpr auto kAsleep = std::chrono::seconds(5);
    app::FrameLoop loop(app, [&](std::chrono::milliseconds most) {
      if (!asleep) {
        asleep = Clock::now();
        cpuAtSleep = CpuTime();
      }
      const auto wake = *asleep + kAsleep;
      std::this_thread::sleep_until(std::min(Clock::now() + most, wake));
      if (Clock::now() >= wake) {
        Report("cpu_unfocused_percent", 100.0 * Ms(CpuTime() - cpuAtSleep) / Ms(Clock::now() - *asleep));
        app.SetFocus(true);
      }
    });
    loop.Step();
    game.Frames(1);
  }

  // A dialog: the settings, opened from the home twice.
  for (const char* name : {"dialog_first_ms", "dialog_again_ms"}) {
    game.Wait(1);
    run.Painted();
    Report(name, run.WorstAfter(
                     name,
                     [&] {
                       if (!game.Tap("ui/gear")) Fail("the home shows no settings button");
                     },
                     1.5f));
    if (NoDialog()) Fail("the settings did not open");
    NotePainted(run, name);
    if (!game.Tap("✕")) Fail("the settings show no close button");
    game.Wait(1);
    if (!NoDialog()) Fail("the settings did not close");
  }

  Checkpoint("after the settings");
  // A list: the shop's, flicked up twice.
  if (!game.Tap("🛍️")) Fail("the home shows no shop tab");
  game.Wait(1.5f);
  for (const char* name : {"scroll_first_ms", "scroll_again_ms"}) {
    Report(name, run.WorstAfter(name, [&] { game.Drag({270, 800}, {270, 200}, 0.3f); }, 1.5f));
    game.Drag({270, 200}, {270, 800}, 0.3f);
    game.Wait(1);
  }
  if (!game.Tap("🏠")) Fail("the shop shows no home tab");
  game.Wait(1.5f);

  Checkpoint("after the shop");
  // A 7x12 level: built, counted, then played to its end.
  Report("level_first_ms", run.WorstAfter(
                               "level_first_ms",
                               [&] {
                                 if (!TapLevel(game)) Fail("the home shows no level button");
                               },
                               1.f, LevelReady));
  board::ItemManager* b = board::ItemManager::Current();
  if (!b) Fail("the play button built no level");
  Report("board_columns", b->ItemColumn());
  Report("board_rows", b->ItemRow());
  Checkpoint("with the level built");
  Overdraw("the level");
  Report("any_way_count_us", AnyWayCountMicros());
  // The pause menu, twice, and its restart: the same level built again.
  for (const char* name : {"pause_first_ms", "pause_again_ms"}) {
    run.Painted();
    Report(name, run.WorstAfter(
                     name,
                     [&] {
                       if (!game.Tap("pause")) Fail("the level shows no pause button");
                     },
                     1.5f));
    if (NoDialog()) Fail("the pause menu did not open");
    NotePainted(run, name);
    if (std::string(name) == "pause_first_ms") {
      game.Tap("Resume");
      game.Wait(1);
    }
  }
  Report("level_again_ms", run.WorstAfter(
                               "level_again_ms",
                               [&] {
                                 if (!game.Tap("Restart")) Fail("the pause menu shows no restart button");
                               },
                               2.f, [] { return NoDialog() && LevelReady(); }));
  for (int i = 0; !NoDialog() && i < 10; ++i) {  // whatever stands before the level again (an advertisement's word)
    if (!game.Tap("OK")) game.Back();
    game.Wait(1);
  }
  if (!board::ItemManager::Current() || !NoDialog()) Fail("the restart left no level to play");
  Samples whole, logic;
  std::vector<size_t> clearing;  // the frames that cleared a pair, by their place in `logic`
  run.Painted();
  run.Record(&whole, &logic, [&] {
    while (board::ItemManager::Current() && NoDialog()) {
      while (board::Item::InMove()) game.Frames(1);
      const auto pair = AnyPair();
      if (!pair) {
        game.Frames(1);
        continue;
      }
      TapCell(game, pair->first);
      game.Wait(0.15f);
      TapCell(game, pair->second);
      clearing.push_back(logic.ms.size() - 1);  // the release that joins the pair
      game.Wait(0.3f);
    }
  });
  Checkpoint("after the level");
  Report("play_frames", static_cast<double>(whole.ms.size()));
  Report("play_logic_p99_ms", logic.Percentile(0.99));
  Report("play_whole_p99_ms", whole.Percentile(0.99));
  std::printf("note the level's frames: median %.2f ms with drawing, %.2f ms logic\n", whole.Percentile(0.5),
              logic.Percentile(0.5));
  {
    // Which frames make the percentile: those that clear a pair, or the others.
    Samples cleared, others;
    for (size_t i = 0; i < logic.ms.size(); ++i)
      (std::find(clearing.begin(), clearing.end(), i) != clearing.end() ? cleared : others).ms.push_back(logic.ms[i]);
    std::printf(
        "note the level's logic: %zu frames that clear a pair, median %.2f ms, worst %.2f ms; the other "
        "frames' 99th percentile %.2f ms\n",
        cleared.ms.size(), cleared.Percentile(0.5), cleared.Max(), others.Percentile(0.99));
  }
  const auto [paintedMean, paintedMost] = run.Painted();
  std::printf("note the level's drawn frames painted %.1f %% of the output on average, %.1f %% at most\n", paintedMean,
              paintedMost);
  Report("peak_run_mib", StatusMiB("VmHWM:"));
  game.Quit();
  return 0;
}

// --- the returning player ------------------------------------------------------------------------------------

// A player back for another day: the terms agreed to, the tutorial long done, level 101 just won, so that the
// home's button starts level 102, a 7x12 board.
int PrepPart(const std::filesystem::path& dir) {
  harness::HarnessOptions options;
  options.dataDir = dir;
  options.screen = {540, 960};
  options.now = std::chrono::system_clock::now() - std::chrono::hours(24);
  std::ostringstream ignored;
  drive::Driver driver(std::move(options), ignored);
  int line = 0;
  auto run = [&](std::string name, std::vector<std::string> args = {}) {
    driver.Execute({++line, std::move(name), std::move(args)});
  };
  run("set", {"key_privacy", "1"});
  run("set", {"key_level", "101"});
  run("start");
  run("play", {"1"});
  run("wait", {"3"});
  run("quit");
  return 0;
}

// --- the play part -----------------------------------------------------------------------------------------------

int PlayPart(const std::filesystem::path& dir) {
  harness::HarnessOptions options;
  options.dataDir = dir;
  options.screen = {540, 960};
  std::ostringstream ignored;
  drive::Driver driver(std::move(options), ignored);
  int line = 0;
  auto run = [&](std::string name, std::vector<std::string> args = {}) {
    driver.Execute({++line, std::move(name), std::move(args)});
  };
  run("set", {"key_privacy", "1"});
  run("start");
  const auto t = Clock::now();
  run("play", {"50"});  // the tutorial and levels 1 to 49
  const double at50 = StatusMiB("VmRSS:");
  const double used50 = double(mallinfo2().uordblks) / (1 << 20);
  run("play", {"250"});
  const double at300 = StatusMiB("VmRSS:");
  const double used300 = double(mallinfo2().uordblks) / (1 << 20);
  std::printf("note heap in use: %.1f MiB at level 50, %.1f MiB at level 300\n", used50, used300);
  std::printf("note memory through the harness: %.1f MiB resident at level 50, %.1f MiB at level 300\n", at50, at300);
  Report("rss_level50_mib", at50);
  Report("rss_level300_mib", at300);
  Report("peak_play_mib", StatusMiB("VmHWM:"));
  Report("play_seconds", Ms(Clock::now() - t) / 1000.0);
  run("quit");
  return 0;
}

// --- the parent --------------------------------------------------------------------------------------------------

using Figures = std::map<std::string, double>;

// Runs `part` in a process of its own and reads its figures; its log goes to `log`.
std::optional<Figures> RunChild(const std::string& part, const std::filesystem::path& dir,
                                const std::filesystem::path& log) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto launched = Clock::now().time_since_epoch().count();
  std::vector<std::string> args{"/proc/self/exe", "--part", part, dir.string(), std::to_string(launched)};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }
  Figures figures;
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("note ", 0) == 0) {
      std::printf("  (%s)\n", line.c_str() + 5);
      continue;
    }
    std::istringstream words(line);
    std::string name;
    double value = NAN;
    if (words >> name >> value) figures[name] = value;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the %s part failed; the last lines of its log (%s):\n", part.c_str(), log.c_str());
    std::ifstream in(log);
    std::vector<std::string> tail;
    for (std::string l; std::getline(in, l);) {
      tail.push_back(l);
      if (tail.size() > 15) tail.erase(tail.begin());
    }
    for (const auto& l : tail) std::fprintf(stderr, "  %s\n", l.c_str());
    return std::nullopt;
  }
  return figures;
}

struct Row {
  std::string what;
  double value;
  double target;
  const char* unit;
};

void Print(const std::vector<Row>& rows) {
  for (const auto& r : rows) {
    if (std::isnan(r.value)) continue;  // a part that was not asked for
    // A target of nothing is met by less than a tenth of the unit (a sleeping loop still wakes to read the window).
    const bool met = r.value <= (r.target == 0 ? 0.1 : r.target);
    std::printf("  %-56s %9.2f %-4s target %7.2f %-4s %s\n", r.what.c_str(), r.value, r.unit, r.target, r.unit,
                met ? "ok" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--part") {
    const std::string part = argv[2];
    const std::filesystem::path dir = argv[3];
    const Clock::time_point launched{Clock::duration(std::strtoll(argv[4], nullptr, 10))};
    if (part == "run") return RunPart(dir, launched);
    if (part == "play") return PlayPart(dir);
    if (part == "prep") return PrepPart(dir);
    return 2;
  }
  bool wantRun = argc == 1, wantPlay = argc == 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "run") {
      wantRun = true;
    } else if (a == "play") {
      wantPlay = true;
    } else {
      std::fprintf(stderr, "usage: tanglet-bench [run] [play]   (both by default)\n");
      return 2;
    }
  }
  const auto work = std::filesystem::temp_directory_path() / ("tanglet-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  std::printf("tanglet-bench: software renderer, 540x960 screen\n");
  std::fflush(stdout);
  std::optional<Figures> runFigures = Figures{}, playFigures = Figures{};
  if (wantRun) {
    runFigures = RunChild("prep", work / "run", work / "prep.log");
    if (runFigures) runFigures = RunChild("run", work / "run", work / "run.log");
  }
  if (wantPlay) playFigures = RunChild("play", work / "play", work / "play.log");
  if (!runFigures || !playFigures) {
    std::fprintf(stderr, "logs are kept in %s\n", work.c_str());
    return 1;
  }
  Figures all = *runFigures;
  all.insert(playFigures->begin(), playFigures->end());
  const auto f = [&](const char* name) {
    const auto it = all.find(name);
    return it == all.end() ? NAN : it->second;
  };
  const double growth = 100.0 * (f("rss_level300_mib") - f("rss_level50_mib")) / f("rss_level50_mib");
  if (wantRun)
    std::printf("a %gx%g level played in %g frames\n", f("board_columns"), f("board_rows"), f("play_frames"));
  Print({
      {"launch to first frame", f("launch_first_frame_ms"), 250, "ms"},
      {"launch to a usable home", f("launch_home_ms"), 2500, "ms"},
      {"7x12 level played, 99th percentile frame: logic", f("play_logic_p99_ms"), 0.5, "ms"},
      {"7x12 level played, 99th percentile frame: with drawing", f("play_whole_p99_ms"), 4, "ms"},
      {"worst frame, a dialog opens (first time)", f("dialog_first_ms"), 33, "ms"},
      {"worst frame, a dialog opens (again)", f("dialog_again_ms"), 16, "ms"},
      {"worst frame, the pause menu opens (first time)", f("pause_first_ms"), 33, "ms"},
      {"worst frame, the pause menu opens (again)", f("pause_again_ms"), 16, "ms"},
      {"worst frame, a level is built (first time)", f("level_first_ms"), 33, "ms"},
      {"worst frame, a level is built (again)", f("level_again_ms"), 16, "ms"},
      {"worst frame, a list scrolls (first time)", f("scroll_first_ms"), 33, "ms"},
      {"worst frame, a list scrolls (again)", f("scroll_again_ms"), 16, "ms"},
      {"GetAnyWayCount on a full 7x12 board", f("any_way_count_us"), 50, "us"},
      {"peak memory", std::fmax(f("peak_run_mib"), f("peak_play_mib")), 100, "MiB"},  // either part alone too
      {"memory growth from level 50 to level 300", growth, 5, "%"},
      {"processor on a still screen", f("cpu_still_percent"), 3, "%"},
      {"processor without focus (nothing: under 0.1 %)", f("cpu_unfocused_percent"), 0, "%"},
  });
  if (wantPlay) std::printf("300 levels played through the harness in %.0f s\n", f("play_seconds"));
  std::filesystem::remove_all(work);
  return 0;
}
