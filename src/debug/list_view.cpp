/*
 * Draws a scrolling list by working out from the scroll offset which rows are in sight and calling
 * back for those cells alone. ListView records that range in the shared state, draws the cells
 * while checking for clicks, then passes keys to SendKey. The scroll helpers read the range, so
 * State must have been set by a drawing first. A changed scroll position waits in the caller's
 * state until the next drawing.
 */
#include "debug/list_view.h"

#include <imgui.h>
#include <imgui_internal.h>  // SetNextWindowScroll

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/run_local.h"

namespace debug {

namespace {
engine::RunLocal<ListViewShared::InternalListViewState> shared;

int KeyOf(engine::KeyCode key) { return int(key); }
}  // namespace

ListViewShared::InternalListViewState& ListViewGUI::IlvState() { return *shared; }

engine::Vec2 ListViewShared::ListViewScrollToRow(const InternalListViewState& ilvState, int32_t row) {
  return ListViewScrollToRow(ilvState, row, ilvState.State ? ilvState.State->scrollPos : engine::Vec2{});
}

engine::Vec2 ListViewShared::ListViewScrollToRow(const InternalListViewState& ilvState, int32_t row,
                                                 engine::Vec2 current) {
  const ListViewState& s = *ilvState.State;
  // The comparisons are strict because the first and last rows in sight may be cut off; either one
  // is scrolled until it shows whole.
  if (ilvState.InvisibleRows < row && row < ilvState.EndRow) return current;
  // Upwards the row's top meets the top of the view, downwards its bottom meets the bottom: row 10
  // of height 16 in a view of 100 gives 11 * 16 - 100 = 76.
  float y =
      row <= ilvState.InvisibleRows ? float(row * s.rowHeight) : float((row + 1) * s.rowHeight - ilvState.RectHeight);
  y = std::min(y, float(s.totalRows * s.rowHeight - ilvState.RectHeight));
  // A list shorter than the view makes the limit above negative, which ends as 0.
  return {current.x, std::max(0.f, y)};
}

bool ListViewShared::DoLvPageUpDown(InternalListViewState& ilvState, int32_t& selectedRow, engine::Vec2& scrollPos,
                                    bool up) {
  const ListViewState& s = *ilvState.State;
  // With rows 2 to 8 in sight d is 6, so one of the seven rows carries over to the next page.
  const int32_t d = ilvState.EndRow - ilvState.InvisibleRows;
  if (Osx()) {
    scrollPos.y = up ? std::max(0.f, scrollPos.y - float(d * s.rowHeight)) : scrollPos.y + float(d * s.rowHeight);
    return true;
  }
  selectedRow = up ? std::max(0, selectedRow - d) : std::min(s.totalRows - 1, selectedRow + d);
  return false;
}

bool ListViewShared::SendKey(InternalListViewState& ilvState, engine::KeyCode keyCode, int32_t totalCols) {
  ListViewState& s = *ilvState.State;
  using K = engine::KeyCode;
  switch (keyCode) {
    case K::Up:
      if (s.row > 0) --s.row;
      break;
    case K::Down:
      if (s.row < s.totalRows - 1) ++s.row;
      break;
    case K::Right:
      if (s.column < totalCols - 1) ++s.column;
      break;
    case K::Left:
      if (s.column > 0) --s.column;
      break;
    case K::Home: s.row = 0; break;
    case K::End: s.row = s.totalRows - 1; break;
    case K::PageUp:
    case K::PageDown:
      if (DoLvPageUpDown(ilvState, s.row, s.scrollPos, keyCode == K::PageUp)) return true;
      break;
    default: return false;
  }
  s.scrollPos = ListViewScrollToRow(ilvState, s.row);
  return true;
}

void ListViewGUI::ListView(ListViewState& state, float height,
                           const std::function<void(const ListViewElement&)>& cell) {
  ListView(state, {}, height, cell);
}

void ListViewGUI::ListView(ListViewState& state, std::span<const float> colWidths, float height,
                           const std::function<void(const ListViewElement&)>& cell) {
  ListViewShared::InternalListViewState& ilv = IlvState();
  // ImGui applies this to the next window begun, so it must come before BeginChild.
  if (state.scrollPos != state.shownScroll) ImGui::SetNextWindowScroll({state.scrollPos.x, state.scrollPos.y});
  // The name is fixed, so two lists in one window need different ImGui id scopes around them.
  ImGui::BeginChild("##listview", {0, height}, true);
  state.scrollPos = state.shownScroll = {ImGui::GetScrollX(), ImGui::GetScrollY()};
  ilv.BeganHorizontal = true;
  state.draggedTo = -1;
  state.id = ImGui::GetID("ListView");
  const float width = std::max(1.f, ImGui::GetContentRegionAvail().x);
  const float scrollY = ImGui::GetScrollY();
  const float visible = std::max(1.f, ImGui::GetWindowHeight() - 2 * ImGui::GetStyle().WindowPadding.y);
  const ImVec2 origin = ImGui::GetCursorPos();
  const int32_t rh = std::max(1, state.rowHeight);
  const int32_t first = int32_t(scrollY / float(rh));
  // The hidden part of the first row is added: at scroll 40, with rows of 16 and a view of 100,
  // (100 + 8) / 16 rounds up to 7 and rows 2 to 8 are in sight.
  const int32_t inSight = int32_t(std::ceil((visible + std::fmod(scrollY, float(rh))) / float(rh)));
  ilv.Rect = {0, scrollY, width, visible};
  ilv.InvisibleRows = first;
  ilv.EndRow = first + inSight - 1;
  ilv.RectHeight = int32_t(visible);
  ilv.State = &state;

  std::vector<float> widths(colWidths.begin(), colWidths.end());
  if (widths.empty()) widths.push_back(width);
  const int32_t last = std::min(ilv.EndRow, state.totalRows - 1);
  for (int32_t row = std::max(first, 0); row <= last; ++row) {
    float x = 0;
    for (int32_t col = 0; col < int32_t(widths.size()); ++col) {
      ListViewElement element{row, col, {x, float(row * rh), widths[size_t(col)], float(rh)}};
      ImGui::SetCursorPos({origin.x + x, origin.y + element.Position.y});
      const ImVec2 min = ImGui::GetCursorScreenPos();
      // A press inside the cell selects it and gives the list the keyboard.
      if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0) &&
          ImGui::IsMouseHoveringRect(min, {min.x + element.Position.width, min.y + float(rh)})) {
        state.row = row;
        state.column = col;
        state.scrollPos = ListViewShared::ListViewScrollToRow(ilv, row, {0, scrollY});
        ImGui::SetWindowFocus();
      }
      // Distinct for up to 64 columns; column 64 would repeat the id of column 0 in the next row.
      ImGui::PushID(row * 64 + col);
      cell(element);
      ImGui::PopID();
      x += widths[size_t(col)];
    }
  }
  // An item below the last row gives the content its full height, so the scroll range covers rows
  // that were not drawn.
  ImGui::SetCursorPos({origin.x, origin.y + float(state.totalRows * rh) + 3});
  ImGui::Dummy({1, 1});
  // Without rows, Home would select a row 0 that does not exist.
  if (state.totalRows > 0 && ImGui::IsWindowFocused()) {
    using K = engine::KeyCode;
    for (K key : {K::Up, K::Down, K::Left, K::Right, K::Home, K::End, K::PageUp, K::PageDown})
      if (ImGui::IsKeyPressed(KeyOf(key))) ListViewShared::SendKey(ilv, key, int32_t(widths.size()));
  }
  ImGui::EndChild();
}

}  // namespace debug
