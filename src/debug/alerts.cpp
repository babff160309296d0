/*
 * Keeps the messages on a stack and draws the top one; pressing a button pops it and runs that
 * button's action. A message pushed while another is open covers it, and the older one comes back
 * afterwards. _show is raised with each ShowAlert push and worked out again from the stack after a
 * draw, so top() is reached only with a message waiting.
 */
#include "debug/alerts.h"

#include <imgui.h>
#include <imgui_internal.h>  // BringWindowToDisplayFront

#include <algorithm>
#include <cctype>

#include "debug/gui_style.h"
#include "engine/core/application.h"

namespace debug {

namespace {

ImU32 ColourOf(MessageType type) {
  switch (type) {
    case MessageType::Error: return IM_COL32(255, 70, 70, 255);
    case MessageType::Warning: return IM_COL32(255, 220, 40, 255);
    case MessageType::Info:
    case MessageType::None: return IM_COL32_WHITE;
  }
  return IM_COL32_WHITE;
}

double Now() { return engine::Application::Current().Time().realtime; }

}  // namespace

// An empty message counts as blank too, since all_of holds for an empty range. The lambda takes
// unsigned char because isspace is undefined for negative values, which UTF-8 bytes can become as
// plain char.
void AlertsManager::ShowAlert(std::string_view message, MessageType type) {
  if (std::all_of(message.begin(), message.end(), [](unsigned char c) { return std::isspace(c); })) return;
  Messages.push(MessageSlice(type, std::string(message)));
  _show = true;
}

void AlertsManager::ShowAlert(MessageSlice slice) {
  Messages.push(std::move(slice));
  _show = true;
}

void AlertsManager::DrawAlertMessage() {
  if (!_show) {
    buttons_.clear();
    DebugBox::CloseWindow<AlertWindow>();
    return;
  }
  if (Now() - _lastClosedTime < 0.2) {  // a short gap between two messages
    // Nothing is drawn in the gap, so ButtonRects must not go on reporting the buttons of the
    // closed message.
    buttons_.clear();
    return;
  }
  ImGui::SetNextWindowPos({_alertRect.x, _alertRect.y}, ImGuiCond_Appearing);
  ImGui::SetNextWindowSizeConstraints({_alertRect.width, _alertRect.height}, {_alertRect.width, 10000});
  ImGui::Begin("提示###window667", nullptr,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
  // In front of the other windows, without taking their focus: focusing would drop a press that another window's
  // button holds, so that nothing but the alert could be clicked while it is open.
  ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
  const MessageSlice& top = Messages.top();
  ImGui::Dummy({1, 5});
  {
    FontScope size(14);
    ImGui::PushStyleColor(ImGuiCol_Text, ColourOf(top.Type));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + _alertRect.width - 2 * ImGui::GetStyle().WindowPadding.x);
    const float width = ImGui::CalcTextSize(top.Message.c_str(), nullptr, false,
                                            _alertRect.width - 2 * ImGui::GetStyle().WindowPadding.x)
                            .x;
    // Centres the text by its wrapped width: 100 wide in a window of 280 starts at (280 - 100) / 2
    // = 90. The max keeps wide text from starting left of the padding.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), (_alertRect.width - width) / 2));
    ImGui::TextUnformatted(top.Message.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
  }
  ImGui::Dummy({1, 10});
  std::function<void()> run;
  bool pressed = false;
  const auto& menus = top.Menus();
  buttons_.clear();
  for (size_t i = 0; i < menus.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    ImGui::PushID(int(i));
    if (ImGui::Button(menus[i].Title.c_str(), {80, 26}) && !pressed) {
      pressed = true;
      // The action is copied out because menus belongs to the message, which is popped before the
      // action runs.
      run = menus[i].Action;
    }
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    buttons_.push_back({min.x, min.y, max.x - min.x, max.y - min.y});
    ImGui::PopID();
  }
  const ImVec2 p = ImGui::GetWindowPos();
  ImGui::End();
  _alertRect.x = p.x;
  _alertRect.y = p.y;
  if (pressed) {
    Messages.pop();
    _alertRect = kAlertRect;
    ImGui::SetWindowPos("提示###window667", {kAlertRect.x, kAlertRect.y});
    _lastClosedTime = Now();
    // Runs after End and after the pop, so an action may itself call ShowAlert: its message lands
    // on top, is not popped in place of this one, and is counted by the _show update below.
    if (run) run();
  }
  _show = !Messages.empty();
}

}  // namespace debug
