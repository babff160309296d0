/*
 * Draws the log console and keeps _listEntries, a filtered copy of what LogCache holds. The
 * cache's change callback only raises _modifyCount; the copy is refreshed in OnDraw, when that
 * counter is above zero or the filter differs from the one last shown. The order within OnDraw
 * matters: the controls come first, so a changed level or search text already applies to the list
 * drawn below them.
 */
#include "debug/console_panel.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "debug/gui_style.h"
#include "engine/core/run_local.h"

namespace debug {

namespace {

ImU32 ColourOf(LogLevel level) {
  const engine::Color c = LogLevelExtension::Color(level);
  return IM_COL32(int(c.r * 255), int(c.g * 255), int(c.b * 255), int(c.a * 255));
}

std::string_view NameOf(LogLevel level) {
  switch (level) {
    case LogLevel::Verbose: return "Verbose";
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Assert: return "Assert";
  }
  return "?";
}

// Returns whether it was pressed, not whether it is ticked; the caller flips its own flag.
bool CheckBox(const char* caption, bool on, float width) {
  const std::string label = std::string(on ? "☑" : "☐") + caption;
  ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 0));
  const bool pressed = ImGui::Button(label.c_str(), {width, 24});
  ImGui::PopStyleColor();
  return pressed;
}

}  // namespace

// A separate flag marks the first use, because 0 is a valid choice: it means the user has switched
// every level off.
int32_t& ConsolePanel::VisibleLevels() {
  static engine::RunLocal<int32_t> levels;
  static engine::RunLocal<bool> set;
  if (!*set) {
    *set = true;
    *levels = LogCache::kAllLevels;
  }
  return *levels;
}

void ConsolePanel::OnInitialized() {
  LogCache::Initialized();
  // Drops an earlier subscription, so initializing twice does not leave two callbacks; 0 means
  // there is none.
  if (subscription_) LogCache::RemoveDataChanged(subscription_);
  subscription_ = LogCache::AddDataChanged([this] { OnDataChanged(); });
}

void ConsolePanel::OnDestroy() {
  _listEntries.clear();
  // The callback holds this, so it must be removed before the panel goes away.
  if (subscription_) LogCache::RemoveDataChanged(subscription_);
  subscription_ = 0;
  SelectedEntry.reset();
}

void ConsolePanel::Clear() {
  _listEntries.clear();
  LogCache::Clear();
  // The cache starts again from nothing, so the scan position and the list's chosen row must be
  // reset along with it.
  scanned_ = 0;
  SelectedEntry.reset();
  _listViewState.row = -1;
}

void ConsolePanel::GetLogEntries(bool filterChanged) {
  // Reset before the cache is read: a line arriving during the read raises the counter again and
  // is picked up at the next draw, whereas a reset afterwards could lose it.
  _modifyCount.exchange(0);
  const size_t count = LogCache::Count();
  // Only what arrived since the last look is filtered, unless the filter changed or the cache was emptied.
  const bool append = !filterChanged && count >= scanned_;
  // With 100 entries scanned and 130 in the cache, filtering starts at 100 and appends; with only
  // 20 in the cache, or a new filter, it starts at 0 and rebuilds the list.
  LogCache::GetLogEntries(_listEntries, VisibleLevels(), IsRegex, SearchFilter, append ? scanned_ : 0, append);
  scanned_ = count;
  // The selection is an index into the filtered list, so it is dropped when a shorter list no
  // longer reaches it.
  if (SelectedEntry && *SelectedEntry >= _listEntries.size()) SelectedEntry.reset();
}

void ConsolePanel::CopyToClipboard(const std::string& content) { ImGui::SetClipboardText(content.c_str()); }

void ConsolePanel::OnDraw() {
  int32_t& levels = VisibleLevels();
  const auto counts = LogCache::LogsCount();
  {
    FontScope size(12);
    bool first = true;
    for (LogLevel level : LogCache::AllLogLevels()) {
      if (!first) ImGui::SameLine(0, 2);
      first = false;
      const bool on = (levels & int32_t(level)) != 0;
      const auto found = counts.find(level);
      // ImGui takes the button's identity from the part after ###, so a press survives a change of
      // the tick or the count between mouse down and release.
      const std::string label = fmt::format("{}{}[{}]###level{}", on ? "✔" : "  ", NameOf(level),
                                            found == counts.end() ? 0 : found->second, int32_t(level));
      ImGui::PushStyleColor(ImGuiCol_Text, ColourOf(level));
      // Each level is one bit of the mask, so the xor flips this level and leaves the others
      // alone.
      if (ImGui::Button(label.c_str(), {_levelWidth - 2, 20})) levels ^= int32_t(level);
      ImGui::PopStyleColor();
    }
  }
  {
    FontScope size(14);
    if (ImGui::Button("清除", {0, 24})) Clear();
    ImGui::SameLine(0, 5);
    ImGui::SetNextItemWidth(_searchWidth);
    ImGui::InputText("##search", &SearchFilter);
    ImGui::SameLine(0, 5);
    if (CheckBox("正则匹配", IsRegex, _checkBoxWidth)) IsRegex = !IsRegex;
    ImGui::SameLine(0, 0);
    if (CheckBox("锁定滚动", LockScroll, _checkBoxWidth)) LockScroll = !LockScroll;
    ImGui::SameLine(0, 0);
    if (CheckBox("监听中", LogCache::IsEnable(), _checkBoxWidth)) LogCache::SetEnable(!LogCache::IsEnable());
  }
  ImGui::Dummy({1, 5});

  const bool filterChanged = levels != shownLevels_ || SearchFilter != shownFilter_ || IsRegex != shownRegex_;
  // The counter starts at 1, so the first draw fills the list even if no change has been reported
  // yet.
  if (filterChanged || _modifyCount.load() > 0) {
    GetLogEntries(filterChanged);
    shownLevels_ = levels;
    shownFilter_ = SearchFilter;
    shownRegex_ = IsRegex;
  }

  _listViewState.totalRows = int32_t(_listEntries.size());
  _listViewState.rowHeight = 20;
  // Set again at each draw while locked, so the list follows new lines: 50 rows of 20 give 1000.
  if (LockScroll) _listViewState.scrollPos.y = 20.f * float(_listEntries.size());
  // The list takes what the detail pane leaves, but at least _listHeight: with 600 available and a
  // spacing of 4 it gets 600 - 180 - 4 = 416.
  const float listHeight =
      std::max(_listHeight, ImGui::GetContentRegionAvail().y - _stacktraceHeight - ImGui::GetStyle().ItemSpacing.y);
  {
    FontScope size(14);
    ListViewGUI::ListView(_listViewState, listHeight, [&](const ListViewElement& cell) {
      const LogEntry& e = _listEntries[size_t(cell.Row)];
      // An empty SelectedEntry compares unequal to any row, so the first choice is taken over as
      // well.
      if (_listViewState.row == cell.Row && SelectedEntry != size_t(cell.Row)) SelectedEntry = size_t(cell.Row);
      const bool current = _listViewState.row == cell.Row;
      if (current) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddRectFilled(at, {at.x + cell.Position.width, at.y + cell.Position.height},
                                                  IM_COL32(60, 90, 140, 200));
      }
      const std::string line =
          "[" + e.datetime + "]" + std::string(LogLevelExtension::Mark(e.level)) + " " + e.tag + ":" + e.message;
      ImGui::PushStyleColor(ImGuiCol_Text, ColourOf(e.level));
      // Rows have a fixed height, so only the text up to the first line break is drawn; the pane
      // below shows the whole message.
      const size_t end = line.find('\n');
      ImGui::TextUnformatted(line.c_str(), end == std::string::npos ? nullptr : line.c_str() + end);
      ImGui::PopStyleColor();
    });
  }

  ImGui::BeginChild("##detail", {0, _stacktraceHeight}, true);
  if (SelectedEntry && *SelectedEntry < _listEntries.size()) {
    const LogEntry& e = _listEntries[*SelectedEntry];
    FontScope size(14);
    ImGui::PushTextWrapPos(0);
    ImGui::PushStyleColor(ImGuiCol_Text, ColourOf(e.level));
    ImGui::TextUnformatted(e.message.c_str());
    ImGui::PopStyleColor();
    ImGui::TextUnformatted("");
    ImGui::TextUnformatted(e.stacktrace.c_str());
    ImGui::PopTextWrapPos();
    // A press on the text copies the message and the trace.
    if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0)) CopyToClipboard(e.message + "\n\n" + e.stacktrace);
  }
  ImGui::EndChild();
}

}  // namespace debug
