// ConsolePanel: the overlay's log console: the captured lines filtered by level and by text or pattern, in a list
// of the rows in sight, with the chosen line's message and stack trace, copied to the clipboard on a press.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "debug/debug_box.h"
#include "debug/list_view.h"
#include "debug/log_cache.h"

namespace debug {

class ConsolePanel final : public IDebugPanel {
 public:
  std::string Title() override { return "系统日志"; }
  int32_t Priority() override { return 20; }
  int32_t Height() override { return 560; }
  bool InterceptTouchEvent() override { return true; }
  void OnInitialized() override;
  void OnEnable() override {}
  void OnDraw() override;
  void OnDisable() override {}
  void OnDestroy() override;

  void Clear();
  void OnDataChanged() { ++_modifyCount; }
  // Brings the filtered list up to date: only the new lines when the filter is unchanged.
  void GetLogEntries(bool filterChanged);
  static void CopyToClipboard(const std::string& content);

  // The levels shown, shared by every console.
  static int32_t& VisibleLevels();
  const std::vector<LogEntry>& Entries() const { return _listEntries; }
  std::string SearchFilter;
  bool IsRegex = false;
  bool LockScroll = false;
  std::optional<size_t> SelectedEntry;

 private:
  ListViewState _listViewState;
  float _levelWidth = 74, _checkBoxWidth = 80, _searchWidth = 160, _stacktraceHeight = 180, _listHeight = 300;
  std::vector<LogEntry> _listEntries;
  std::atomic<int32_t> _modifyCount{1};
  size_t scanned_ = 0;  // cache entries already filtered into the list
  int32_t shownLevels_ = -1;
  std::string shownFilter_;
  bool shownRegex_ = false;
  uint64_t subscription_ = 0;
};

}  // namespace debug
