// ToolsUseManage: the boosters used on each of the last ten won levels (the record file "ToolsUseStorage"); the
// victory's coin pools and the reward pools choose by their average. The save-everything step also saves it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/io/record.h"

namespace data {
template <class T>
class Storage;
}

namespace play {

struct ToolsUse {
  int32_t mToolUseCount = 0;  // Change + Magic + Shuffle + Find uses of one won level
};
TANGLET_RECORD(ToolsUse, (mToolUseCount, "<mToolUseCount>k__BackingField"));

struct ToolsUseData {
  static constexpr int32_t kSize = 10;
  std::vector<ToolsUse> mToolsUseList;  // at most kSize, used as a ring
  int32_t latestIndex = 0;              // the next slot to write
};
TANGLET_RECORD(ToolsUseData, mToolsUseList, latestIndex);

class ToolsUseManage {
 public:
  static ToolsUseManage& Instance();
  static constexpr std::string_view kStorageKey = "ToolsUseStorage";
  ToolsUseManage();
  ~ToolsUseManage();

  // Records one won level and saves at once. In debug mode the list shifts (oldest first) instead of turning.
  void SetToolsCount(int32_t count);
  // The average of the recorded counts, 0 when none.
  float GetToolsCount();
  // Writes "ToolsUseStorage"; false when the write failed.
  bool SaveData();
  data::Storage<ToolsUseData>* ToolsUseHold() { return hold_.get(); }

 private:
  std::unique_ptr<data::Storage<ToolsUseData>> hold_;
};

}  // namespace play
