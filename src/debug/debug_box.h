// The developer overlay. DebugBox is its host: a component on a node kept across scenes, made on demand, that
// owns the open windows, maps the 480 x 960 design screen onto the real one and, while a window wants touches,
// swallows every tap before the game's interface sees it. WindowDelegate is the base of its windows; DebugWindow
// is the main window (a frame-rate button that expands into a menu of the registered panels), SingleWindow shows
// one panel on its own, and the alert window (alerts.h) shows messages. IDebugPanel is what a panel implements.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class ImmediateGui;
}

namespace debug {

class IDebugPanel {
 public:
  virtual ~IDebugPanel() = default;
  virtual std::string Title() = 0;
  virtual int32_t Priority() = 0;  // higher first in the menu
  virtual int32_t Height() = 0;    // design units of the content
  virtual bool InterceptTouchEvent() = 0;
  virtual void OnInitialized() = 0;
  virtual void OnEnable() = 0;
  virtual void OnDraw() = 0;
  virtual void OnDisable() = 0;
  virtual void OnDestroy() = 0;
};

// A window that wants a call every frame while it is open.
class IFrameHandler {
 public:
  virtual ~IFrameHandler() = default;
  virtual void DoFrame() = 0;
};

enum class MessageType : int32_t { Info = 0, Warning = 1, Error = 2, None = 3 };

struct MenuAction {
  std::string Title;
  std::function<void()> Action;  // may be empty
};

// A message with its buttons, in button order.
class MessageSlice {
 public:
  // One button titled `menu` ("确定" when empty) with `action` (may be empty).
  MessageSlice(MessageType type, std::string message, std::string menu = {}, std::function<void()> action = {});
  void AddMenu(std::string menuText, std::function<void()> action = {});
  const std::vector<MenuAction>& Menus() const { return _actions; }

  MessageType Type;
  std::string Message;

 private:
  std::vector<MenuAction> _actions;
};

// A rectangle of the design screen: x right, y down from its top-left corner.
struct DesignRect {
  float x = 0, y = 0, width = 0, height = 0;
  float yMax() const { return y + height; }
  constexpr bool operator==(const DesignRect&) const = default;
};

// The look of a window: framed (the GUI's window), framed on the dark overlay background, or bare (no frame).
enum class WindowLook { Framed, Dark, Bare };

class WindowDelegate {
 public:
  static constexpr float DesignWidth = 480;
  static constexpr float DesignHeight = 960;
  static constexpr float UsefulWidth = 460;

  virtual ~WindowDelegate() = default;

  virtual void LayoutWindow();
  virtual int32_t WindowId() = 0;
  virtual std::optional<std::string> WindowTitle() = 0;
  virtual WindowLook WindowStyle() { return CustomBackground() ? WindowLook::Dark : WindowLook::Framed; }
  virtual bool CustomBackground() { return false; }
  virtual bool InterceptTouchEvent() { return true; }
  virtual void OnInitialized() {}
  virtual void OnPreLayoutWindow() {}
  virtual void OnWindow(int32_t /*windowId*/) {}
  virtual void OnPostLayoutWindow() {}

  void Initialize() { OnInitialized(); }
  void OnGUIDelegate();
  // Moves or sizes the window from code (the user's dragging is read back after each drawing).
  void UpdateWindowPosition(float x, float y);
  void UpdateWindowPosition(engine::Vec2 position) { UpdateWindowPosition(position.x, position.y); }
  void ResizeWindow(engine::Vec2 size);
  // Gives the window the GUI's focus and brings it to the front at its next drawing.
  void Focus() { focus_ = true; }

  DesignRect WindowRect;

 protected:
  // Lays out an automatically sized GUI window at WindowRect (at least that large) with `content` inside, and
  // keeps the rectangle it ends with.
  void Window(int32_t id, const std::optional<std::string>& title, WindowLook look,
              const std::function<void(int32_t)>& content);
  // A button of `size` design units at `at`, in a bare window of its own (below a window, say).
  bool FloatingButton(int32_t id, std::string_view text, DesignRect at);

 private:
  bool placed_ = false;  // WindowRect was set by code since the last drawing
  bool focus_ = true;
  engine::Vec2 minSize_;  // the size code last gave: the window grows beyond it to fit, never shrinks below
};

// Counts frames and gives the rate once a second of real time.
class FPSCalculator {
 public:
  int32_t FPS() const { return fps_; }
  void UpdateEvent();

 private:
  int32_t fps_ = 0;
  int32_t _frameNumber = 0;
  double _lastShowFPSTime = 0;
};

enum class InitializeState : int32_t { Idle = 0, Initializing = 1, Completed = 2, Error = 3 };

// The panels the main window lists, one instance each: the registry that the marked panel classes stand in.
struct DebugPanels {
  using Factory = std::function<std::unique_ptr<IDebugPanel>()>;
  static const std::vector<Factory>& Marked();
};

class DebugWindow final : public WindowDelegate, public IFrameHandler {
 public:
  ~DebugWindow() override { Dispose(); }
  int32_t WindowId() override { return 666; }
  std::optional<std::string> WindowTitle() override;
  WindowLook WindowStyle() override { return _isExpand ? WindowLook::Dark : WindowLook::Bare; }
  bool CustomBackground() override { return true; }
  bool InterceptTouchEvent() override;
  void OnInitialized() override;
  void OnWindow(int32_t windowId) override;
  void OnPostLayoutWindow() override;
  void DoFrame() override { _fpsCalculator.UpdateEvent(); }
  void Dispose();

  // Expands and shows the panel at `index`; collapses back to the frame-rate button.
  void OpenDebugPanel(size_t index);
  float OnSelectedPanel(IDebugPanel* panel);
  void OpenFps();

  InitializeState State = InitializeState::Idle;
  bool IsExpanded() const { return _isExpand; }
  IDebugPanel* Selected() const { return _selected; }
  const std::vector<std::unique_ptr<IDebugPanel>>& Panels() const { return _debugPanels; }
  const FPSCalculator& Fps() const { return _fpsCalculator; }

 private:
  void FPSRender();
  void DebugRender();

  std::vector<std::unique_ptr<IDebugPanel>> _debugPanels;
  FPSCalculator _fpsCalculator;
  engine::Vec2 _shrinkSize{76, 0};
  engine::Vec2 _buttonSize{36, 36};
  float _menuMinWidth = 90;
  engine::Vec2 _expansionSize{480, 0};
  bool _isExpand = false;
  IDebugPanel* _selected = nullptr;
  engine::Vec2 _lastCollapsedLocation;
  std::shared_ptr<int> alive_ = std::make_shared<int>();  // lets the discovery's completion see a closed window
};

class SingleWindow : public WindowDelegate {
 public:
  explicit SingleWindow(std::unique_ptr<IDebugPanel> panel);
  ~SingleWindow() override { Dispose(); }
  int32_t WindowId() override { return id_; }
  std::optional<std::string> WindowTitle() override { return title_; }
  bool CustomBackground() override { return true; }
  bool InterceptTouchEvent() override { return Panel && Panel->InterceptTouchEvent(); }
  void OnInitialized() override;
  void OnWindow(int32_t windowId) override;
  void OnPostLayoutWindow() override;
  void Dispose();
  std::optional<std::type_index> PanelType() const;

  std::unique_ptr<IDebugPanel> Panel;

 private:
  int32_t id_;
  std::string title_;
};

class DebugBox final : public engine::Component {
 public:
  // The host, made on first use and kept for the rest of the run.
  static DebugBox& GetOrCreateDebugBox();
  static DebugBox* Get();

  // Opens the main window when none is open.
  static void Run();
  // The alert window, host and window made on demand; an empty or blank message is ignored.
  static void Alert(std::string_view message, MessageType type);
  static void Message(MessageSlice slice);
  // Opens the panel in its own window, or focuses the open one; false for a type that cannot be a panel.
  template <class T>
  static bool OpenPanel() {
    if constexpr (!std::is_base_of_v<IDebugPanel, T> || std::is_abstract_v<T>) {
      return false;
    } else {
      return OpenPanel(std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
  }
  static bool OpenPanel(std::type_index type, const std::function<std::unique_ptr<IDebugPanel>()>& make);
  template <class T>
  static void CloseWindow() {
    if constexpr (std::is_base_of_v<SingleWindow, T>) {
      throw std::logic_error("Call CloseSingleWindow instead");
    } else {
      if (DebugBox* box = Get()) box->DestroyWindow(box->FindWindow<T>());
    }
  }
  template <class T>
  static void CloseSingleWindow() {
    if (DebugBox* box = Get()) box->DestroyWindow(box->FindSingleWindowByPanel(typeid(T)));
  }
  static void Back();
  static void BackDebugWindow() { Back(); }
  static void CloseDebugWindow() { CloseWindow<DebugWindow>(); }
  // Switches the console's capture of log lines.
  static void SetLogCache(bool enable);

  // Opens `window`: initialises it, subscribes its drawing (and its frame call), appends and focuses it.
  WindowDelegate& CreateWindow(std::unique_ptr<WindowDelegate> window);
  // Closes it: unsubscribes, disposes and removes it. The object itself lives to the end of the GUI frame, so a
  // window may close itself from its own drawing.
  void DestroyWindow(WindowDelegate* window);
  template <class T>
  void DestroyWindow() {
    DestroyWindow(FindWindow<T>());
  }
  template <class T>
  T* FindWindow() const {
    for (WindowDelegate* w : Windows())
      if (typeid(*w) == typeid(T)) return static_cast<T*>(w);
    return nullptr;
  }
  SingleWindow* FindSingleWindowByPanel(const std::type_info& panel) const;
  // The open windows in opening order.
  std::vector<WindowDelegate*> Windows() const;

  // The design-to-screen mapping, fixed when the host is made.
  float GuiScale() const { return scale_; }
  engine::Vec2 GuiOffset() const { return offset_; }
  static void DesignToScreen(engine::Vec2 screen, float& scale, engine::Vec2& offset);
  // Whether the host takes every tap now (an open window intercepts).
  bool SwallowsTouches() const;

  engine::Event<> OnGUIEvent;
  engine::Event<> OnFrameEvent;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Open {
    std::unique_ptr<WindowDelegate> window;
    engine::SubscriptionId gui = 0, frame = 0;
  };
  void Gui();

  float scale_ = 1;
  engine::Vec2 offset_;
  engine::ImmediateGui* gui_ = nullptr;
  std::vector<Open> _windowDelegates;
  std::vector<std::unique_ptr<WindowDelegate>> closed_;  // freed after the GUI frame
};

}  // namespace debug
