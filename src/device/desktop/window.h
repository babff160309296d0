// The desktop window: the phone's screen shown letterboxed and sharp in a resizable SDL window titled "Tanglet".
// It hands its renderer to the engine's drawing, turns SDL's mouse, touch, wheel and Escape into the engine's
// input queue, focus into Application::SetFocus, and closing (or SIGTERM, SIGINT) into Application::Quit.
#pragma once

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/owner.h"
#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class Application;
}

namespace device {

struct WindowOptions {
  std::string title = "Tanglet";
  std::optional<engine::PixelSize> size;  // in points; default: the screen at the largest size the desktop fits
  engine::RendererKind renderer = engine::RendererKind::Auto;
  bool hidden = false;
};

class DesktopWindow {
 public:
  struct Opened {
    std::unique_ptr<DesktopWindow> window;
    bool noDisplay = false;  // there is nothing to show a window on: `error` is the one line to print
    std::string error;
  };
  // Opens the window for the running application; its events are read in every frame's input phase.
  static Opened Open(engine::Application& app, const WindowOptions& options = {});
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Reads SDL's pending events (the input phase does this; a loop that sleeps may call it too).
  void PumpEvents();
  // Blocks until SDL has an event or `most` has passed, then reads the events as PumpEvents does (a loop that
  // sleeps calls this).
  void WaitEvents(std::chrono::milliseconds most);
  // Handles one event as PumpEvents does.
  void Handle(const SDL_Event& event);

  engine::Renderer& GetRenderer() const { return *renderer_; }
  SDL_Window* Native() const { return window_; }
  // A point in window points on the logical screen, in pixels.
  engine::Vec2 ToScreen(engine::Vec2 windowPoint) const;

 private:
  DesktopWindow() = default;
  void SetIcon();

  engine::Application* app_ = nullptr;
  SDL_Window* window_ = nullptr;
  std::shared_ptr<engine::Renderer> renderer_;
  engine::Lifetime lifetime_;
  std::vector<std::pair<int, struct sigaction>> previousSignals_;  // restored when the window goes
  bool pressed_ = false;
  std::optional<long long> finger_;  // the finger that acts as the pointer
};

}  // namespace device
