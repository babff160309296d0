// ListViewGUI: a long list of fixed-height rows in a scroll area of the immediate-mode GUI that hands the caller
// only the rows in sight, one cell at a time, with row selection by the mouse and the keyboard (arrows, Home, End,
// Page Up and Down). One list is drawn at a time: the shared state describes the one being drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "debug/debug_box.h"
#include "engine/ui/input_events.h"

namespace debug {

struct ListViewState {
  int32_t row = -1;  // selected row, -1: none
  int32_t column = 0;
  engine::Vec2 scrollPos;
  int32_t totalRows = 0;
  int32_t rowHeight = 16;
  uint32_t id = 0;  // the list's GUI id, set at every drawing
  int32_t draggedTo = -1;
  bool drawDropHere = false;
  DesignRect dropHereRect;
  engine::Vec2 shownScroll{-1, -1};  // the scroll the list last showed: a different scrollPos was set by code

  void Init(int32_t rows, int32_t itemHeight) {
    row = -1;
    column = 0;
    scrollPos = {};
    totalRows = rows;
    rowHeight = itemHeight;
  }
};

struct ListViewElement {
  int32_t Row = 0, Column = 0;
  DesignRect Position;  // in the list's content coordinates
};

struct ListViewShared {
  struct InternalListViewState {
    int32_t InvisibleRows = 0;  // first row in sight
    int32_t EndRow = 0;         // last row in sight
    int32_t RectHeight = 0;     // height in sight
    ListViewState* State = nullptr;
    bool BeganHorizontal = false;
    DesignRect Rect;
  };
  static bool Osx() { return false; }  // the page keys scroll only in a macOS editor, which this never is

  // The vertical scroll that brings `row` into sight (unchanged when it is in sight already).
  static engine::Vec2 ListViewScrollToRow(const InternalListViewState& ilvState, int32_t row);
  static engine::Vec2 ListViewScrollToRow(const InternalListViewState& ilvState, int32_t row,
                                          engine::Vec2 currentPosition);
  // Applies a key to the selection; false when the key is not the list's (the event is left alone).
  static bool SendKey(InternalListViewState& ilvState, engine::KeyCode keyCode, int32_t totalCols);
  // Moves the selection a page; true when it only scrolled.
  static bool DoLvPageUpDown(InternalListViewState& ilvState, int32_t& selectedRow, engine::Vec2& scrollPos, bool up);
};

struct ListViewGUI {
  // Draws the list `height` design units tall (the full width), in a box, calling `cell` for every cell in sight.
  static void ListView(ListViewState& state, float height, const std::function<void(const ListViewElement&)>& cell);
  static void ListView(ListViewState& state, std::span<const float> colWidths, float height,
                       const std::function<void(const ListViewElement&)>& cell);
  static ListViewShared::InternalListViewState& IlvState();
};

}  // namespace debug
