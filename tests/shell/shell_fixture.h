// A run for the shell's tests: the harness's manual clock and fresh data folder, the repository's assets (art and
// audio), the log lines the run wrote, and small helpers for panels, scenes and taps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch_options.h"
#include "board/time_controller.h"
#include "device/desktop/ad_plugin_standin.h"
#include "device/desktop/java_classes.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "kit/dialog.h"
#include "shell/base_panel.h"
#include "support/app_fixture.h"

namespace shell::testing {

// A dialog of the kit's frame that counts what the stack does to it.
class CountingPanel : public BasePanel {
 public:
  int pauses = 0, resumes = 0;

 protected:
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }
};

inline void BuildCountingPanel(engine::Node& root) {
  auto& panel = root.Add<CountingPanel>();
  auto card = kit::Dialog(root, panel, {.title = "Pause"});
  card.Button("Continue", kit::Leaf);
}

class ShellTest : public tanglet::testing::AppTest {
 protected:
  ShellTest() { Relaunch(); }

  static std::filesystem::path AssetDir() {
    std::string error;
    auto found = app::FindAssets(error);
    return found ? *found : std::filesystem::path();
  }

  // A fresh run on the same data folder.
  void Relaunch() {
    Shutdown();
    log_.clear();
    engine::AppOptions options;
    options.wallClock = wall_;
    options.manualFrames = true;
    options.seed = seed_;
    options.dataDir = dataDir_;
    options.assetDir = AssetDir();
    options.strict = true;
    app_ = std::make_unique<engine::Application>(std::move(options));
    app_->AddLogSink(lifetime_, [this](const engine::LogLine& line) { log_.push_back(line); });
    device::RegisterDeviceClasses();         // the desktop's answers to the small Java calls (the debug switch: off)
    device::RegisterAdPluginClasses(*app_);  // and the ad plug-in's, which the ad layer reads from the start
    engine::Art::Instance().SetRoot(AssetDir() / "art");
    engine::Mixer::Instance().SetFolder(AssetDir() / "audio");
  }

  bool Logged(std::string_view text) const {
    for (const auto& line : log_)
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }

  void Tap(engine::Vec2 at) {
    engine::EventSystem::Instance().PointerDown(at);
    Frames(1);
    engine::EventSystem::Instance().PointerUp(at);
    Frames(1);
  }
  // The centre of a node on the screen, in pixels.
  static engine::Vec2 CentreOf(const engine::Node& node) { return engine::ScreenRect(node).Center(); }

  engine::Lifetime lifetime_;
  std::vector<engine::LogLine> log_;
};

}  // namespace shell::testing
