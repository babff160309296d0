/*
 * Draws the developer overlay with Dear ImGui and manages the life of its windows. CreateWindow
 * initialises a window, takes ownership and subscribes it to OnGUIEvent; Gui() raises that event,
 * and the window lays itself out from WindowRect and reads back where it ended up. Code moves a
 * window by writing WindowRect through the setters, which mark it so that the next drawing follows
 * the code and not the user's dragging. An enabled panel is disabled before it is destroyed. A
 * closed window leaves the list at once but is freed after the event has been raised.
 */
#include "debug/debug_box.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <climits>

#include "debug/alerts.h"
#include "debug/gui_style.h"
#include "debug/log_cache.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/core/task.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/immediate_gui.h"

namespace debug {

namespace {

// The counter is incremented before use, so the first single window gets id 1015. Ids must differ
// between windows because Window() builds the ImGui name from them.
struct HostState {
  engine::Ref<DebugBox> instance;
  int32_t nextSingleWindowId = 1014;
};
engine::RunLocal<HostState> host;

ImVec2 V(engine::Vec2 v) { return {v.x, v.y}; }

}  // namespace

// --- messages -------------------------------------------------------------------------------------------------

MessageSlice::MessageSlice(MessageType type, std::string message, std::string menu, std::function<void()> action)
    : Type(type), Message(std::move(message)) {
  // This entry is there from construction, so Menus() is not empty and anything from AddMenu comes
  // after it.
  _actions.push_back({menu.empty() ? std::string("确定") : std::move(menu), std::move(action)});
}

void MessageSlice::AddMenu(std::string menuText, std::function<void()> action) {
  _actions.push_back({std::move(menuText), std::move(action)});
}

// --- windows --------------------------------------------------------------------------------------------------

void WindowDelegate::UpdateWindowPosition(float x, float y) {
  // Setting placed_ makes the next Window() call push this rectangle to ImGui; without it, ImGui's
  // own position would be read back over these values.
  WindowRect.x = x;
  WindowRect.y = y;
  placed_ = true;
}

void WindowDelegate::ResizeWindow(engine::Vec2 size) {
  WindowRect.width = size.x;
  WindowRect.height = size.y;
  placed_ = true;
}

void WindowDelegate::OnGUIDelegate() { LayoutWindow(); }

void WindowDelegate::LayoutWindow() {
  // The post hook runs after Window() has read the rectangle back, so it can place things against
  // the window's measured bottom edge.
  OnPreLayoutWindow();
  Window(WindowId(), WindowTitle(), WindowStyle(), [this](int32_t id) { OnWindow(id); });
  OnPostLayoutWindow();
}

void WindowDelegate::Window(int32_t id, const std::optional<std::string>& title, WindowLook look,
                            const std::function<void(int32_t)>& content) {
  ImGuiWindowFlags flags =
      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
  if (!title) flags |= ImGuiWindowFlags_NoTitleBar;
  if (look == WindowLook::Bare) flags |= ImGuiWindowFlags_NoBackground;
  // The position is forced just on the drawing after code set it; otherwise ImGui keeps the place
  // the user dragged the window to.
  ImGui::SetNextWindowPos({WindowRect.x, WindowRect.y}, placed_ ? ImGuiCond_Always : ImGuiCond_Appearing);
  if (placed_) minSize_ = {WindowRect.width, WindowRect.height};
  // Cleared before the content runs, so that a move or resize made by the content sets it again
  // and is still noticed after End().
  placed_ = false;
  ImGui::SetNextWindowSizeConstraints(V(minSize_), {FLT_MAX, FLT_MAX});
  if (focus_) ImGui::SetNextWindowFocus();
  focus_ = false;
  // PushWindowLook returns how many colours it pushed; the same number must be popped after End().
  const int colours = PushWindowLook(look);
  // ImGui derives the window's identity from the part starting at "###", so a title such as
  // "DebugBox[FPS:60]" can change while the window stays the same one.
  const std::string name = title.value_or("") + "###window" + std::to_string(id);
  // Begin() returns false when there is nothing to draw, for instance when the window is fully
  // clipped; End() has to be called either way.
  if (ImGui::Begin(name.c_str(), nullptr, flags)) content(id);
  const ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
  ImGui::End();
  ImGui::PopStyleColor(colours);
  // What the user dragged it to, unless the content moved or sized it from code just now.
  if (!placed_) WindowRect = {p.x, p.y, s.x, s.y};
}

bool WindowDelegate::FloatingButton(int32_t id, std::string_view text, DesignRect at) {
  ImGui::SetNextWindowPos({at.x, at.y}, ImGuiCond_Always);
  // Without padding, the bare window is exactly as large as its button. The "###button" prefix
  // keeps it apart from the "###window" of the same id.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
  const std::string name = "###button" + std::to_string(id);
  bool pressed = false;
  if (ImGui::Begin(name.c_str(), nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                       ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    pressed = ImGui::Button(std::string(text).c_str(), {at.width, at.height});
  }
  ImGui::End();
  ImGui::PopStyleVar();
  return pressed;
}

void FPSCalculator::UpdateEvent() {
  ++_frameNumber;
  const double now = engine::Application::Current().Time().realtime;
  const double elapsed = now - _lastShowFPSTime;
  // The rate is averaged over the time really elapsed and truncated: 90 frames in 1.5 s give 60.
  // Until a second has passed, the previous value stays.
  if (elapsed >= 1.0) {
    fps_ = int32_t(double(_frameNumber) / elapsed);
    _frameNumber = 0;
    _lastShowFPSTime = now;
  }
}

// --- the main window --------------------------------------------------------------------------------------------

std::optional<std::string> DebugWindow::WindowTitle() {
  // No title means no title bar, see Window().
  if (!_isExpand) return std::nullopt;
  return "DebugBox[FPS:" + std::to_string(_fpsCalculator.FPS()) + "]";
}

// Collapsed, or expanded with nothing selected, the window lets taps through to the game;
// otherwise the selected panel decides.
bool DebugWindow::InterceptTouchEvent() { return _isExpand && _selected && _selected->InterceptTouchEvent(); }

void DebugWindow::OnInitialized() {
  _isExpand = false;
  State = InitializeState::Initializing;
  ResizeWindow({76, 76});
  UpdateWindowPosition(0, 76);
  _lastCollapsedLocation = {0, 76};
  // The panels are made in the next frame, so the window shows its waiting line once, as a slow scan would.
  DebugBox* box = DebugBox::Get();
  if (!box) return;
  // The window and the weak pointer are parameters, not captures: a coroutine copies its
  // parameters into its frame, whereas captures would die with this temporary lambda at the first
  // suspension.
  box->Start([](DebugWindow* self, std::weak_ptr<int> alive) -> engine::Task<> {
    co_await engine::NextFrame();
    // The window may have been destroyed during the wait, taking alive_ with it; self must not be
    // touched before this check.
    if (alive.expired()) co_return;
    // Panels are gathered locally and handed to the window only after all of them have
    // initialised, so an exception leaves _debugPanels as it was and the state at Error.
    std::vector<std::unique_ptr<IDebugPanel>> found;
    try {
      for (const auto& make : DebugPanels::Marked())
        if (auto panel = make()) found.push_back(std::move(panel));
      // Higher priority first; equal ones keep their registry order.
      std::vector<std::pair<int32_t, size_t>> order;
      // Negating the priority makes an ascending sort put the highest first, and the index breaks
      // ties. Priorities 5, 10, 5 become (-5,0), (-10,1), (-5,2), giving the order 1, 0, 2.
      for (size_t i = 0; i < found.size(); ++i) order.emplace_back(-found[i]->Priority(), i);
      std::sort(order.begin(), order.end());
      std::vector<std::unique_ptr<IDebugPanel>> sorted;
      for (const auto& [priority, i] : order) sorted.push_back(std::move(found[i]));
      found = std::move(sorted);
      for (auto& panel : found) panel->OnInitialized();
    } catch (const std::exception& e) {
      engine::LogError("debug", "the debug panels could not be made: {}", e.what());
      self->State = InitializeState::Error;
      co_return;
    }
    self->_debugPanels = std::move(found);
    // If the user expanded the window while the panels were still being made, nothing could be
    // selected then, so the first panel is opened now.
    if (!self->_debugPanels.empty() && self->_isExpand) self->OnSelectedPanel(self->_debugPanels.front().get());
    self->State = InitializeState::Completed;
  }(this, alive_));
}

void DebugWindow::OnWindow(int32_t) {
  if (_isExpand) {
    DebugRender();
  } else {
    FPSRender();
  }
}

void DebugWindow::FPSRender() {
  // The spacers and the button add up to 20 + 36 + 20 = 76 units, the width of _shrinkSize.
  ImGui::Dummy({20, 20});
  ImGui::SameLine(0, 0);
  ImGui::BeginGroup();
  ImGui::Dummy({_buttonSize.x, 20});
  // Taken before the button is laid out, so it is the button's top-left corner, from which the
  // caption is placed below.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  {
    FontScope size(12);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
    // The fixed "###fps" id keeps a press alive when the number in the label changes between touch
    // and release.
    const std::string label = std::to_string(_fpsCalculator.FPS()) + "###fps";
    if (ImGui::Button(label.c_str(), V(_buttonSize))) OpenDebugPanel(0);
    ImGui::PopStyleColor();
  }
  ImGui::Dummy({_buttonSize.x, 20});
  ImGui::EndGroup();
  ImGui::SameLine(0, 0);
  ImGui::Dummy({20, 20});
  // The caption sits over the button's top edge.
  ImFont* font = ImGui::GetFont();
  const float size = 9;
  const ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, 0, "FPS");
  // Painted straight into the draw list, the caption takes no layout space; half the leftover
  // width on the left centres it.
  ImGui::GetWindowDrawList()->AddText(font, size, {at.x + (_buttonSize.x - text.x) / 2, at.y + 2},
                                      IM_COL32(80, 230, 110, 255), "FPS");
}

void DebugWindow::DebugRender() {
  if (State != InitializeState::Completed) {
    ImGui::TextUnformatted(State == InitializeState::Error ? "扫描面板出错了，请检查." : "请等待...");
    return;
  }
  ImGui::Dummy({1, 5});
  {
    FontScope size(14);
    const auto menuButton = [&](IDebugPanel* panel, float minWidth) {
      // The panel's address serves as the id scope, so two panels with the same title still have
      // separate buttons.
      ImGui::PushID(panel);
      const ImVec2 text = ImGui::CalcTextSize(panel->Title().c_str());
      const float width = std::max(minWidth, text.x + 2 * ImGui::GetStyle().FramePadding.x);
      // Remembered before the button is drawn, because a click changes _selected and the push and
      // pop of the colour must still match.
      const bool chosen = panel == _selected;
      if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
      if (ImGui::Button(panel->Title().c_str(), {width, 24})) OnSelectedPanel(panel);
      if (chosen) ImGui::PopStyleColor();
      ImGui::PopID();
    };
    // Up to five panels share a plain row sized to their titles; from six on, the row scrolls
    // sideways in a child that leaves room for the scrollbar.
    if (_debugPanels.size() < 6) {
      for (size_t i = 0; i < _debugPanels.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        menuButton(_debugPanels[i].get(), 0);
      }
    } else {
      ImGui::BeginChild("menu", {UsefulWidth, 24 + ImGui::GetStyle().ScrollbarSize}, false,
                        ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoBackground);
      for (size_t i = 0; i < _debugPanels.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        menuButton(_debugPanels[i].get(), _menuMinWidth);
      }
      ImGui::EndChild();
    }
  }
  ImGui::Dummy({1, 3});
  if (_selected) {
    // The child has the panel's declared height, so taller content scrolls inside it instead of
    // stretching the window.
    ImGui::BeginChild("panel", {UsefulWidth, float(_selected->Height())}, false);
    _selected->OnDraw();
    ImGui::EndChild();
  } else {
    ImGui::Dummy({UsefulWidth, 40});
  }
}

void DebugWindow::OnPostLayoutWindow() {
  if (!_isExpand) return;
  if (FloatingButton(WindowId(), "返回", {WindowRect.x + 210, WindowRect.yMax() + 5, 100, 30})) OpenFps();
}

void DebugWindow::OpenDebugPanel(size_t index) {
  _isExpand = true;
  // Saved before the window is moved below, so that OpenFps() can return the button to where the
  // user left it.
  _lastCollapsedLocation = {WindowRect.x, WindowRect.y};
  if (State == InitializeState::Completed && !_debugPanels.empty()) {
    // An index past the end opens the last panel. With h = 360, the window is centred at y = (960
    // - 360) / 2 = 300.
    const float h = OnSelectedPanel(_debugPanels[std::min(index, _debugPanels.size() - 1)].get());
    UpdateWindowPosition(0, (DesignHeight - h) / 2);
  } else {
    // The panels are not ready or there are none, so a provisional size is used; OnSelectedPanel()
    // resizes the window once one is chosen.
    ResizeWindow(_expansionSize);
    UpdateWindowPosition(0, 460);
  }
}

float DebugWindow::OnSelectedPanel(IDebugPanel* panel) {
  // The outgoing panel is disabled before the new one is enabled. Choosing the current panel again
  // therefore disables and re-enables it.
  if (_selected) _selected->OnDisable();
  _selected = panel;
  panel->OnEnable();
  const float h = float(panel->Height()) + 65;
  // Kept for an expansion that has no panel to take its height from.
  _expansionSize.y = h;
  ResizeWindow({480, h});
  return h;
}

void DebugWindow::OpenFps() {
  _isExpand = false;
  // The shrink height is 0, so it sets no minimum and the window fits its height to the button.
  ResizeWindow(_shrinkSize);
  UpdateWindowPosition(_lastCollapsedLocation);
  if (_selected) _selected->OnDisable();
  _selected = nullptr;
}

void DebugWindow::Dispose() {
  // Runs from DestroyWindow() and again from the destructor; the second time there is no selection
  // and no panel left, so no callback is repeated.
  if (_selected) _selected->OnDisable();
  _selected = nullptr;
  auto panels = std::move(_debugPanels);
  _debugPanels.clear();
  for (auto& panel : panels) panel->OnDestroy();
  State = InitializeState::Idle;
}

// --- single windows ---------------------------------------------------------------------------------------------

SingleWindow::SingleWindow(std::unique_ptr<IDebugPanel> panel)
    : Panel(std::move(panel)), id_(++host->nextSingleWindowId), title_(Panel ? Panel->Title() : std::string()) {}

std::optional<std::type_index> SingleWindow::PanelType() const {
  if (!Panel) return std::nullopt;
  // typeid on a reference to a polymorphic base gives the panel's actual class, which is what the
  // searches by type compare.
  const IDebugPanel& panel = *Panel;
  return std::type_index(typeid(panel));
}

void SingleWindow::OnInitialized() {
  const float h = Panel ? float(Panel->Height()) : 0;
  // 895 is the design height of 960 less the 65 added to the panel's height, so this centres the
  // window: h = 295 gives y = 300 and a height of 360. Height() is asked before the panel's
  // OnInitialized(), so it must already be valid.
  UpdateWindowPosition(0, (895 - h) / 2);
  ResizeWindow({480, h + 65});
  if (Panel) {
    Panel->OnInitialized();
    Panel->OnEnable();
  }
}

void SingleWindow::OnWindow(int32_t) {
  if (!Panel) return;
  ImGui::BeginChild("panel", {UsefulWidth, float(Panel->Height())}, false);
  Panel->OnDraw();
  ImGui::EndChild();
}

void SingleWindow::OnPostLayoutWindow() {
  // DestroyWindow() keeps this object in closed_ until the drawing is over, so closing from within
  // its own layout does not pull it away.
  if (FloatingButton(WindowId(), "关闭", {WindowRect.x + 210, WindowRect.yMax() + 5, 100, 30}))
    if (DebugBox* box = DebugBox::Get()) box->DestroyWindow(this);
}

void SingleWindow::Dispose() {
  if (!Panel) return;
  // Moving the panel out first empties Panel, so the later call from the destructor returns at
  // once.
  auto panel = std::move(Panel);
  panel->OnDisable();
  panel->OnDestroy();
}

// --- the host ---------------------------------------------------------------------------------------------------

void DebugBox::DesignToScreen(engine::Vec2 screen, float& scale, engine::Vec2& offset) {
  const float w = screen.x, h = screen.y;
  // A portrait screen fits the width less 20 pixels: 980 x 2120 gives scale 2 and a vertical
  // offset of 100. Otherwise the height is fitted: 1920 x 960 gives scale 1 and a horizontal
  // offset of 720.
  if (w < h) {
    scale = (w - 20) / WindowDelegate::DesignWidth;
    offset = {0, (h - WindowDelegate::DesignHeight * scale) / 2};
  } else {
    scale = h / WindowDelegate::DesignHeight;
    offset = {(w - WindowDelegate::DesignWidth * scale) / 2, 0};
  }
}

DebugBox* DebugBox::Get() { return host->instance.Alive(); }

DebugBox& DebugBox::GetOrCreateDebugBox() {
  if (DebugBox* box = Get()) return *box;
  engine::Node& node = engine::Node::Create("DebugBox");
  node.MakePersistent();
  auto& canvas = node.Add<engine::Canvas>();
  // No other canvas can have a higher sort order than this.
  canvas.sortOrder = INT_MAX;
  DebugBox& box = node.Add<DebugBox>();
  host->instance = engine::Ref<DebugBox>(&box);
  return box;
}

void DebugBox::Awake() {
  DesignToScreen(engine::Screen::Instance().Size(), scale_, offset_);
  gui_ = &GetNode().Add<engine::ImmediateGui>();
  // With this transform set, the windows can work in design units throughout.
  gui_->SetTransform(scale_, offset_);
  gui_->AddGlyphs(OverlayGlyphs());
  gui_->OnGui.Add(engine::Owner(this), [this] { Gui(); });
}

void DebugBox::Gui() {
  ApplyOverlayStyle();
  OnGUIEvent.Raise();
  // Must follow Raise(): a window that closed itself there still had its own method on the call
  // stack.
  closed_.clear();
  // Worked out again after drawing, since a click may have changed the selected panel or the open
  // windows.
  gui_->SetBlockInput(SwallowsTouches());
}

void DebugBox::Update() {
  if (OnFrameEvent.Count() > 0) OnFrameEvent.Raise();
}

bool DebugBox::SwallowsTouches() const {
  for (const Open& o : _windowDelegates)
    if (o.window->InterceptTouchEvent()) return true;
  return false;
}

std::vector<WindowDelegate*> DebugBox::Windows() const {
  // The result is a snapshot of non-owning pointers, so callers can open or close windows while
  // walking it, but must not use a pointer to a freed window.
  std::vector<WindowDelegate*> out;
  for (const Open& o : _windowDelegates) out.push_back(o.window.get());
  return out;
}

SingleWindow* DebugBox::FindSingleWindowByPanel(const std::type_info& panel) const {
  for (WindowDelegate* w : Windows()) {
    // Only the exact class matches, not one derived from it.
    if (typeid(*w) != typeid(SingleWindow)) continue;
    auto* single = static_cast<SingleWindow*>(w);
    if (single->PanelType() == std::type_index(panel)) return single;
  }
  return nullptr;
}

WindowDelegate& DebugBox::CreateWindow(std::unique_ptr<WindowDelegate> window) {
  WindowDelegate& w = *window;
  // Initialised before it is subscribed, so it cannot be drawn half set up. The reference stays
  // good when the owning pointer is moved, as the object itself does not move.
  w.Initialize();
  for (Open& o : _windowDelegates)
    if (o.window.get() == &w) return w;
  Open open{std::move(window)};
  open.gui = OnGUIEvent.Add(engine::Owner(this), [&w] { w.OnGUIDelegate(); });
  // For a window without IFrameHandler, frame stays 0, which DestroyWindow() reads as nothing to
  // unsubscribe.
  if (auto* frame = dynamic_cast<IFrameHandler*>(&w))
    open.frame = OnFrameEvent.Add(engine::Owner(this), [frame] { frame->DoFrame(); });
  _windowDelegates.push_back(std::move(open));
  w.Focus();
  if (gui_) gui_->SetBlockInput(SwallowsTouches());
  return w;
}

void DebugBox::DestroyWindow(WindowDelegate* window) {
  if (!window) return;
  const auto it = std::find_if(_windowDelegates.begin(), _windowDelegates.end(),
                               [window](const Open& o) { return o.window.get() == window; });
  // A pointer that is not in the list is ignored, so closing a window twice does no harm.
  if (it == _windowDelegates.end()) return;
  OnGUIEvent.Remove(it->gui);
  if (it->frame) OnFrameEvent.Remove(it->frame);
  std::unique_ptr<WindowDelegate> owned = std::move(it->window);
  _windowDelegates.erase(it);
  // Dispose() is not virtual in WindowDelegate, so the types that have one are picked out here.
  // The window has already left the list, so panel callbacks no longer find it there.
  if (auto* d = dynamic_cast<DebugWindow*>(owned.get())) d->Dispose();
  if (auto* s = dynamic_cast<SingleWindow*>(owned.get())) s->Dispose();
  closed_.push_back(std::move(owned));
  if (gui_) gui_->SetBlockInput(SwallowsTouches());
}

void DebugBox::Run() {
  DebugBox& box = GetOrCreateDebugBox();
  if (!box.FindWindow<DebugWindow>()) box.CreateWindow(std::make_unique<DebugWindow>());
}

namespace {
AlertWindow& AlertHost() {
  DebugBox& box = DebugBox::GetOrCreateDebugBox();
  if (AlertWindow* w = box.FindWindow<AlertWindow>()) return *w;
  return static_cast<AlertWindow&>(box.CreateWindow(std::make_unique<AlertWindow>()));
}
}  // namespace

void DebugBox::Alert(std::string_view message, MessageType type) { AlertHost().ShowAlert(message, type); }
void DebugBox::Message(MessageSlice slice) { AlertHost().ShowAlert(std::move(slice)); }

bool DebugBox::OpenPanel(std::type_index type, const std::function<std::unique_ptr<IDebugPanel>()>& make) {
  DebugBox& box = GetOrCreateDebugBox();
  for (WindowDelegate* w : box.Windows()) {
    if (typeid(*w) != typeid(SingleWindow)) continue;
    // The comparison uses the open panel's actual class, so `make` must return exactly `type` for
    // a second call to find the window.
    if (static_cast<SingleWindow*>(w)->PanelType() == type) {
      w->Focus();
      return true;
    }
  }
  // Reached only when no open window holds such a panel, so focusing an existing one does not
  // build a spare.
  std::unique_ptr<IDebugPanel> panel = make();
  if (!panel) return false;
  box.CreateWindow(std::make_unique<SingleWindow>(std::move(panel)));
  return true;
}

void DebugBox::Back() {
  if (DebugBox* box = Get())
    if (DebugWindow* w = box->FindWindow<DebugWindow>()) w->OpenFps();
}

void DebugBox::SetLogCache(bool enable) { LogCache::SetEnable(enable); }

}  // namespace debug
