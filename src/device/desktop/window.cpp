// The SDL window: opening it (or saying that there is no display), the icon, and event translation.
#include "device/desktop/window.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <optional>
#include <vector>

#include "device/desktop/ad_plugin_standin.h"
#include "device/desktop/gpu_signs.h"
#include "device/desktop/screen.h"
#include "device/system_info.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/drawing.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/input_events.h"

namespace device {

using engine::Vec2;

namespace {
// Set by the signal handler and read by the event pump: a handler may touch nothing but such a flag, so this is
// the one process-wide value of the device layer.
volatile std::sig_atomic_t quitSignal = 0;
extern "C" void OnQuitSignal(int) { quitSignal = 1; }

std::optional<engine::KeyCode> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_UP: return engine::KeyCode::Up;
    case SDLK_DOWN: return engine::KeyCode::Down;
    case SDLK_LEFT: return engine::KeyCode::Left;
    case SDLK_RIGHT: return engine::KeyCode::Right;
    case SDLK_HOME: return engine::KeyCode::Home;
    case SDLK_END: return engine::KeyCode::End;
    case SDLK_PAGEUP: return engine::KeyCode::PageUp;
    case SDLK_PAGEDOWN: return engine::KeyCode::PageDown;
    case SDLK_BACKSPACE: return engine::KeyCode::Backspace;
    case SDLK_DELETE: return engine::KeyCode::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return engine::KeyCode::Enter;
    case SDLK_TAB: return engine::KeyCode::Tab;
    case SDLK_a: return engine::KeyCode::A;
    case SDLK_c: return engine::KeyCode::C;
    case SDLK_v: return engine::KeyCode::V;
    case SDLK_x: return engine::KeyCode::X;
    default: return std::nullopt;
  }
}
// What SDL and the system tell of this machine, for the developer tools.
void InstallSystemFacts(SDL_Window* window, std::shared_ptr<engine::Renderer> renderer) {
  auto& info = device::SystemInfo::Instance();
  info.fill = [window, weak = std::weak_ptr<engine::Renderer>(renderer)](device::SystemFacts& facts) {
    utsname name{};
    if (uname(&name) == 0) {
      facts.operatingSystem = std::string(name.sysname) + " " + name.release;
      facts.deviceName = name.nodename;
    }
    facts.systemMemoryMb = SDL_GetSystemRAM();
    facts.processorCount = SDL_GetCPUCount();
    std::ifstream cpu("/proc/cpuinfo");
    for (std::string line; std::getline(cpu, line);) {
      if (line.rfind("model name", 0) != 0) continue;
      if (const size_t colon = line.find(':'); colon != std::string::npos) facts.processorType = line.substr(colon + 2);
      break;
    }
    if (auto r = weak.lock()) {
      facts.graphicsDeviceName = r->Name();
      facts.graphicsDeviceType = r->IsSoftware() ? "Software" : "OpenGL";
    }
    facts.graphicsVendor = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown";
    facts.deviceModel = std::string(SDL_GetPlatform()) + " desktop";
    facts.deviceType = "Desktop";
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) == 0) {
      facts.displayWidth = mode.w;
      facts.displayHeight = mode.h;
      facts.refreshRate = mode.refresh_rate;
    }
    facts.fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  };
  info.setMode = [window](int32_t, int32_t, bool fullScreen) {
    // The desktop keeps its own display mode: full screen is the window spread over it.
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  };
}

}  // namespace

DesktopWindow::Opened DesktopWindow::Open(engine::Application& app, const WindowOptions& options) {
  Opened out;
  // Touch is read as touch; SDL would otherwise also report every finger as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The window catches SIGINT and SIGTERM itself, for as long as it is open (SDL's handlers would stay for good).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // With no display server named, SDL's probing prints complaints of its own before settling on an invisible
  // driver: say so first, in one line.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    out.noDisplay = true;
    out.error = "no display: cannot open a window (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return out;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    out.noDisplay = true;
    out.error = std::string("no display: cannot open a window (") + SDL_GetError() + ")";
    return out;
  }
  // Without a display SDL may settle on a driver that shows nothing; that is no display unless asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible =
      (driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked);
  if (invisible || SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    out.noDisplay = true;
    out.error = "no display: cannot open a window (SDL found only the \"" + driver + "\" video driver)";
    return out;
  }
  const engine::ScreenInfo& screen = engine::Screen::Instance().Info();
  engine::PixelSize size;
  if (options.size && !options.size->Empty()) {
    size = *options.size;
  } else {
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    size = InitialWindowSize({screen.width, screen.height}, {usable.w, usable.h});
  }
  // A window drawn in software shows its picture through the display server's shared memory. Left to itself SDL
  // would show it through a texture of an accelerated renderer, loading the GL stack (an emulated one where there
  // is no GPU) that the choice below keeps out.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.width, size.height, flags);
  if (!window) {
    out.error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return out;
  }
  const engine::RendererKind kind = ChooseRenderer(options.renderer, ReadGpuSigns(window));
  if (kind == engine::RendererKind::Software && options.renderer == engine::RendererKind::Auto)
    engine::LogInfo("window", "no GPU here (no render node, or no direct rendering): drawing in software");
  std::string error;
  std::shared_ptr<engine::Renderer> renderer = engine::Renderer::ForWindow(window, kind, &error);
  if (!renderer) {
    out.error = "cannot draw in the window: " + error;
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return out;
  }
  SDL_SetWindowMinimumSize(window, 90, 160);
  auto w = std::unique_ptr<DesktopWindow>(new DesktopWindow());
  w->app_ = &app;
  w->window_ = window;
  w->renderer_ = renderer;
  quitSignal = 0;
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction action{}, previous{};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &previous);
    w->previousSignals_.emplace_back(signal, previous);
  }
  w->SetIcon();
  engine::LogInfo("window", "{}x{} points on {}, drawing with {}", size.width, size.height, driver, renderer->Name());
  engine::Drawing::Instance().SetRenderer(renderer);
  app.AddStep(engine::Phase::Input, w->lifetime_, [raw = w.get()] { raw->PumpEvents(); });
  InstallSystemFacts(window, renderer);
  auto& clipboard = engine::Clipboard::Instance();
  clipboard.systemSet = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
  clipboard.systemGet = [] {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  };
  out.window = std::move(w);
  return out;
}

DesktopWindow::~DesktopWindow() {
  lifetime_.EndAll();
  if (engine::Application::Exists()) {
    auto& drawing = engine::Drawing::Instance();
    if (drawing.GetRenderer() == renderer_.get()) drawing.SetRenderer(nullptr);
    device::SystemInfo::Instance().fill = nullptr;
    device::SystemInfo::Instance().setMode = nullptr;
    auto& clipboard = engine::Clipboard::Instance();
    clipboard.systemSet = nullptr;
    clipboard.systemGet = nullptr;
  }
  renderer_.reset();  // before its window
  if (window_) SDL_DestroyWindow(window_);
  for (const auto& [signal, action] : previousSignals_) sigaction(signal, &action, nullptr);
  // SDL's video stays up for the rest of the process: shutting it down unloads the X libraries, whose last
  // allocations then show as leaks of an unknown module that no suppression can name, failing sanitised runs.
}

void DesktopWindow::SetIcon() {
  const auto doc = engine::Art::Instance().Find("app/icon");
  if (!doc) return;
  constexpr int kSide = 256;
  const auto bitmap = engine::Art::Raster("app/icon", doc, {kSide, kSide}, false);
  if (!bitmap) return;
  // SDL copies the pixels while setting the icon.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bitmap->Pixels().data()), kSide, kSide,
                                                         32, kSide * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

Vec2 DesktopWindow::ToScreen(Vec2 p) const {
  int pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &pw, &ph);
  const engine::ScreenInfo& screen = engine::Screen::Instance().Info();
  return WindowToScreen({{pw, ph}, renderer_->OutputSize(), {screen.width, screen.height}}, p);
}

void DesktopWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  if (quitSignal) {
    quitSignal = 0;
    app_->Quit();
  }
}

void DesktopWindow::WaitEvents(std::chrono::milliseconds most) {
  SDL_Event e;
  if (!quitSignal && SDL_WaitEventTimeout(&e, int(std::max<std::chrono::milliseconds::rep>(1, most.count()))))
    Handle(e);
  PumpEvents();
}

void DesktopWindow::Handle(const SDL_Event& e) {
  auto& queue = engine::InputQueue::Instance();
  const auto pointer = [&](engine::PointerAction action, Vec2 windowPoint) {
    queue.Push(engine::PointerEvent{action, ToScreen(windowPoint), pressed_});
  };
  switch (e.type) {
    case SDL_QUIT:  // the last window closed
      app_->Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: app_->Quit(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!WindowFocusHeld()) app_->SetFocus(true);  // a shown ad keeps the focus until it closes
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (pressed_ || finger_) {
            pressed_ = false;
            finger_.reset();
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            pointer(engine::PointerAction::Cancel, {float(x), float(y)});
          }
          if (!WindowFocusHeld()) app_->SetFocus(false);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: engine::Drawing::Instance().Redraw(); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
      pressed_ = e.type == SDL_MOUSEBUTTONDOWN;
      pointer(pressed_ ? engine::PointerAction::Down : engine::PointerAction::Up,
              {float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
      pointer(engine::PointerAction::Move, {float(e.motion.x), float(e.motion.y)});
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      queue.Push(engine::WheelEvent{ToScreen({float(x), float(y)}), Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One pointer: the first finger down acts; others are ignored until it lifts.
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (finger_ || pressed_) break;
        finger_ = id;
      } else if (finger_ != id) {
        break;
      }
      int pw = 0, ph = 0;
      SDL_GetWindowSize(window_, &pw, &ph);
      const Vec2 at{e.tfinger.x * float(pw), e.tfinger.y * float(ph)};
      if (e.type == SDL_FINGERUP) finger_.reset();
      const auto action = e.type == SDL_FINGERDOWN ? engine::PointerAction::Down
                          : e.type == SDL_FINGERUP ? engine::PointerAction::Up
                                                   : engine::PointerAction::Move;
      queue.Push(engine::PointerEvent{action, ToScreen(at), finger_.has_value()});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (down && !e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
        queue.Push(engine::BackEvent{});
        break;
      }
      if (const auto key = KeyOf(e.key.keysym.sym))
        queue.Push(engine::KeyEvent{*key, down, (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0});
      break;
    }
    case SDL_TEXTINPUT: queue.Push(engine::TextEvent{e.text.text}); break;
    default: break;
  }
}

}  // namespace device
