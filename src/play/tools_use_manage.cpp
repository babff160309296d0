/*
 * Keeps a short stored history of booster use per won level and gives its average. SetToolsCount
 * writes one entry and saves at once, either into a ring or, in debug mode, onto the end of a
 * shifting list. GetToolsCount reads the same list in slot order, which does not matter for a
 * mean.
 */
#include "play/tools_use_manage.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/storage.h"
#include "debug/debug_controller.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"

namespace play {

ToolsUseManage& ToolsUseManage::Instance() {
  static engine::RunLocal<std::unique_ptr<ToolsUseManage>> instance;
  if (!*instance) *instance = std::make_unique<ToolsUseManage>();
  return **instance;
}

ToolsUseManage::ToolsUseManage() : hold_(std::make_unique<data::Storage<ToolsUseData>>(std::string(kStorageKey))) {}
// Defined here because destroying hold_ needs the full data::Storage type.
ToolsUseManage::~ToolsUseManage() = default;

void ToolsUseManage::SetToolsCount(int32_t count) {
  ToolsUseData& data = hold_->Data();
  auto& list = data.mToolsUseList;
  if (debug::DebugController::isDebugMode()) {
    if (list.size() < size_t(ToolsUseData::kSize)) {
      list.push_back({count});
    } else {
      // Drops the oldest entry by moving it to the back, where it is overwritten; latestIndex is
      // not touched in this mode.
      std::rotate(list.begin(), list.begin() + 1, list.end());
      list.back().mToolUseCount = count;
    }
  } else {
    // A stored index outside the ring (a damaged or hand-edited file) starts again at 0 rather than writing past it.
    if (data.latestIndex < 0 || data.latestIndex >= ToolsUseData::kSize) data.latestIndex = 0;
    // The list grows until the ring is full: with 3 entries and index 3 it appends, with 10
    // entries and index 4 it overwrites.
    if (list.size() < size_t(data.latestIndex) + 1)
      list.push_back({count});
    else
      list[size_t(data.latestIndex)].mToolUseCount = count;
    data.latestIndex = (data.latestIndex + 1) % ToolsUseData::kSize;
  }
  SaveData();
}

float ToolsUseManage::GetToolsCount() {
  const auto& list = hold_->Data().mToolsUseList;
  // Avoids dividing by zero; otherwise counts of 2, 0 and 1 give 1.
  if (list.empty()) return 0;
  std::string counts;
  int64_t sum = 0;
  for (const auto& use : list) {
    sum += use.mToolUseCount;
    counts += fmt::format("{} ", use.mToolUseCount);
  }
  engine::LogInfo("ToolsUse", "counts {}", counts);
  return float(sum) / float(list.size());
}

bool ToolsUseManage::SaveData() {
  if (!hold_) {
    engine::LogWarning("ToolsUse", "no storage for the tool use");
    return false;
  }
  return hold_->Save();
}

}  // namespace play
