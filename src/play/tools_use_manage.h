// ToolsUseManage: the boosters used on each of the last ten won levels (the record file "ToolsUseStorage"); the
// victory's coin pools and the reward pools choose by their average.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace play {

// Stored as "<mToolUseCount>k__BackingField".
struct ToolsUse {
  int32_t mToolUseCount = 0;  // Change + Magic + Shuffle + Find uses of one won level
};

struct ToolsUseData {
  std::vector<ToolsUse> mToolsUseList;  // at most 10, used as a ring
  int32_t latestIndex = 0;              // the next slot to write
};

class ToolsUseManage {
 public:
  static ToolsUseManage& Instance();

  static constexpr std::string_view kStorageKey = "ToolsUseStorage";

  // Records one won level and saves at once.
  void SetToolsCount(int32_t count);
  // The average of the recorded counts, 0 when none.
  float GetToolsCount();
  // Writes "ToolsUseStorage"; false when the write failed.
  bool SaveData();
};

}  // namespace play
