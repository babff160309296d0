// Starting a run in its order, and the program around it: the checks, the window and the paced loop.
#include "app/game.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/registry.h"
#include "base/dispatch/main_thread_context.h"
#include "base/dispatch/run_on_load.h"
#include "device/desktop/ad_plugin_standin.h"
#include "device/desktop/java_classes.h"
#include "device/desktop/outside_services.h"
#include "device/desktop/window.h"
#include "engine/audio/mixer.h"
#include "engine/io/data_folder.h"
#include "engine/io/settings_store.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "purchasing/package.h"
#include "services/extensions/minute_ticker.h"
#include "services/framework/container.h"
#include "services/framework/packages.h"
#include "services/framework/service_locator.h"

namespace app {

namespace {
bool SetScreen(const LaunchOptions& options, std::string& error) {
  engine::ScreenInfo screen;
  screen.width = options.screen.width;
  screen.height = options.screen.height;
  if (engine::Screen::Instance().Set(screen)) return true;
  error = "the screen size cannot be used";
  return false;
}
}  // namespace

bool StartRun(engine::Application& app, const LaunchOptions& options, std::string& error, bool openSound) {
  if (!SetScreen(options, error)) return false;
  const auto& assets = app.Options().assetDir;
  engine::Art::Instance().SetRoot(assets / "art");
  engine::Mixer::Instance().SetFolder(assets / "audio");
  if (openSound) engine::Mixer::Instance().OpenDevice();  // no sound device is not an error
  if (const auto& why = engine::SettingsStore::Instance().UnusableFile(); !why.empty()) {
    error = why;
    return false;
  }
  (void)engine::EventSystem::Instance();
  device::RegisterDeviceClasses(options.debug);
  device::InstallOutsideServices(app);  // the desktop's stand-ins of the phone's outside services
  base::dispatch::AppRuntime::SetApplicationIdentifier(std::string(kApplicationIdentifier));
  base::dispatch::AppRuntime::SetApplicationVersion(std::string(kApplicationVersion));
  // The engine's load stages, as a phone runs them before and after its first scene.
  using base::dispatch::AutoRegistry;
  using base::dispatch::LoadStage;
  for (LoadStage stage : {LoadStage::SubsystemRegistration, LoadStage::AfterAssembliesLoaded,
                          LoadStage::BeforeSplashScreen, LoadStage::BeforeSceneLoad})
    AutoRegistry::Run(stage);
  RegisterEverything(options);
  // The framework installs itself before the first scene, with every package's row in package order.
  using namespace services::framework;
  AddCorePackage(K::Types());
  AddAnalysisPackage(K::Types());
  AddRemoteConfigPackage(K::Types());
  AddExtensionsPackage(K::Types());
  AddNotificationsPackage(K::Types());
  purchasing::AddPurchasingPackage(K::Types());
  InstallUtil::Install();
  // The two load hooks that make the extensions' minute tickers.
  services::extensions::CoreEventTicker::Init();
  services::extensions::UserValueTicker::Init();
  if (engine::Scenes::Instance().Has(kFirstScene)) engine::Scenes::Instance().Load(kFirstScene);
  AutoRegistry::Run(LoadStage::AfterSceneLoad);
  return true;
}

namespace {
int Fail(const std::string& line, int code = 1) {
  std::fprintf(stderr, "tanglet: %s\n", line.c_str());
  return code;
}
}  // namespace

bool LoopMaySleep(const engine::Application& app) { return !app.HasFocus() && !device::WindowFocusHeld(); }

FrameLoop::FrameLoop(engine::Application& app, Wait wait)
    : app_(app), wait_(std::move(wait)), last_(std::chrono::steady_clock::now()) {}

bool FrameLoop::Step(std::chrono::steady_clock::duration* busy) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::microseconds(16667);
  if (app_.QuitRequested()) return false;
  const auto now = Clock::now();
  const float seconds = std::min(0.1f, std::chrono::duration<float>(now - last_).count());
  last_ = now;
  app_.Frame(seconds);
  if (busy) *busy = Clock::now() - now;
  if (LoopMaySleep(app_)) {
    // Without focus the loop sleeps: the game saved on the pause, and nothing needs a frame until the window
    // hands the focus back (or is closed).
    while (LoopMaySleep(app_) && !app_.QuitRequested()) {
      if (wait_) {
        wait_(kLongestWait);
      } else {
        std::this_thread::sleep_for(kLongestWait);
      }
    }
    last_ = Clock::now();
  } else {
    std::this_thread::sleep_until(now + kFrame);
  }
  return !app_.QuitRequested();
}

int RunProgram(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseLaunchOptions(Program::Game, args);
  if (!parsed.options) {
    if (parsed.exitCode == 0) {
      std::printf("%s\n", parsed.message.c_str());
      return 0;
    }
    return Fail(parsed.message, parsed.exitCode);
  }
  const LaunchOptions& options = *parsed.options;

  std::string error;
  auto assets = FindAssets(error);
  if (!assets) return Fail(error);
  std::string font;
  if (!CheckFonts(font)) return Fail("the font \"" + font + "\" is not installed (./run installs it)");

  auto env = engine::Env::Real();
  std::filesystem::path dataDir = options.dataDir;
  if (dataDir.empty()) {
    auto standard = engine::DataFolder::DefaultPath();
    if (!standard) return Fail("there is no home folder for the saves; name one with --data-dir");
    dataDir = *standard;
  }
  auto opened = engine::DataFolder::Open(*env, dataDir);
  if (!opened.folder) return Fail(opened.error);

  engine::AppOptions appOptions;
  appOptions.env = env;
  appOptions.dataDir = opened.folder->Dir();
  appOptions.assetDir = *assets;
  engine::Application app(std::move(appOptions));

  // The window takes its first shape from the screen that it shows.
  if (!SetScreen(options, error)) return Fail(error);
  device::WindowOptions windowOptions;
  auto window = device::DesktopWindow::Open(app, windowOptions);
  if (!window.window) return Fail(window.error);
  if (!StartRun(app, options, error)) return Fail(error);

  // The phone's run starts with focus; losing it is the phone's pause.
  app.SetFocus(true);
  FrameLoop loop(app, [&](std::chrono::milliseconds most) { window.window->WaitEvents(most); });
  while (loop.Step()) {
  }
  engine::SettingsStore::Instance().Flush();
  return 0;
}

}  // namespace app
