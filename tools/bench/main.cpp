// tanglet-bench: times what a player feels, on the software renderer at 540x960: launch to the first frame,
// a screen drawn in full, an unchanged frame, and the worst frame when a dialog opens. Benchmarks, not tests:
// it prints figures and always exits 0 unless the game cannot start.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/drawing.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "support/harness/game_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  std::vector<double> samples;
  void Add(double ms) { samples.push_back(ms); }
  double Percentile(double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, static_cast<size_t>(p * static_cast<double>(samples.size())))];
  }
};

class Host : public engine::Component, public kit::DialogHost {
 public:
  void OnEnterEnd() override {}
  void OnExitEnd() override {}
};

// A busy screen: backdrop, counters, a card and a column of buttons, as a home screen has.
void BuildScreen() {
  using namespace kit;
  Node& back = CanvasRoot("Backdrop", -10);
  Picture(Fill(back, "sky"), "backgrounds/home").preserveAspect = false;
  Node& ui = CanvasRoot("UI");
  CounterPill(ui, "ui/coin", true).value->SetText("1265");
  Card(Place(ui, "card", {0.5f, 0.5f}, {560, 620}));
  for (int i = 0; i < 4; ++i) Button(ui, "Play", Leaf).GetNode().position = {0, -300.f - 170.f * i};
  Tabs(ui, {{"🛍️", "Shop"}, {"🏠", "Home"}, {"🏆", "Cups"}, {"🖼️", "Themes"}}, 1);
}

}  // namespace

int main() {
  const auto dir = std::filesystem::temp_directory_path() / "tanglet-bench";
  std::filesystem::remove_all(dir);
  harness::HarnessOptions options;
  options.dataDir = dir;
  options.screen = {540, 960};
  harness::GameHarness game(options);

  const auto launch = Clock::now();
  game.Start();
  const double firstFrame = Ms(Clock::now() - launch);
  engine::Drawing::Instance().SetRenderer(engine::Renderer::Offscreen({540, 960}));

  BuildScreen();
  game.Frames(2);  // rasters made once
  Figures full, still;
  for (int i = 0; i < 120; ++i) {
    engine::Drawing::Instance().Redraw();
    const auto t = Clock::now();
    game.Frames(1);
    full.Add(Ms(Clock::now() - t));
  }
  for (int i = 0; i < 120; ++i) {
    const auto t = Clock::now();
    game.Frames(1);
    still.Add(Ms(Clock::now() - t));
  }
  Figures dialog;
  for (int round = 0; round < 5; ++round) {
    engine::Node& root = kit::CanvasRoot("dialog", 10);
    auto& host = root.Add<Host>();
    auto card = kit::Dialog(root, host, {.title = "Quit"});
    card.Text("Do you want to quit?");
    card.Button("Yes", kit::Coral);
    card.animator->SetTrigger("Enter");
    for (int i = 0; i < 30; ++i) {
      const auto t = Clock::now();
      game.Frames(1);
      dialog.Add(Ms(Clock::now() - t));
    }
    root.Destroy();
    game.Frames(1);
  }
  std::printf("launch to first frame (no window)     %8.2f ms   target 250 ms\n", firstFrame);
  std::printf("screen drawn in full, 99th percentile %8.2f ms   target 4 ms\n", full.Percentile(0.99));
  std::printf("unchanged frame, 99th percentile      %8.2f ms\n", still.Percentile(0.99));
  std::printf("worst frame while a dialog opens      %8.2f ms   target 16 ms (33 ms the first time)\n",
              dialog.Percentile(1.0));
  game.Quit();
  std::filesystem::remove_all(dir);
  return 0;
}
