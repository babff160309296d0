// The tool-use history of won levels: a ring of the last ten, its average, its file, and a damaged file.
#include <gmock/gmock.h>

#include "data/data_fixture.h"
#include "data/storage.h"
#include "engine/core/application.h"
#include "engine/io/env.h"
#include "play/tools_use_manage.h"

namespace play {
namespace {

class ToolsUseTest : public data::testing::DataTest {
 protected:
  // Dereferences the read directly, so call it only once a count has been saved.
  std::string File() { return *App().Environment().Read(DataFile("ToolsUseStorage")); }
};

TEST_F(ToolsUseTest, KeepsTheLastTenAndAveragesThem) {
  auto& uses = ToolsUseManage::Instance();
  EXPECT_FLOAT_EQ(uses.GetToolsCount(), 0);  // nothing recorded yet
  for (int32_t count : {1, 0, 2, 0, 0, 1, 0, 0, 0, 1}) uses.SetToolsCount(count);
  // The ten counts add up to 5, and 5 / 10 = 0.5. Replacing the 1 in slot 0 by 6 makes the sum 10
  // and the average 1.0, with the list still ten long.
  EXPECT_FLOAT_EQ(uses.GetToolsCount(), 0.5f);
  uses.SetToolsCount(6);  // the eleventh overwrites the oldest (1)
  EXPECT_FLOAT_EQ(uses.GetToolsCount(), 1.0f);
  EXPECT_EQ(uses.ToolsUseHold()->Data().mToolsUseList.size(), 10u);
  EXPECT_EQ(uses.ToolsUseHold()->Data().mToolsUseList[0].mToolUseCount, 6);
}

TEST_F(ToolsUseTest, SavesAtOnceInTheStoredForm) {
  ToolsUseManage::Instance().SetToolsCount(3);
  // After one record in slot 0 the stored latestIndex is 1, the slot that the next count takes.
  EXPECT_EQ(File(), R"({"mToolsUseList":[{"<mToolUseCount>k__BackingField":3}],"latestIndex":1})");
  Relaunch();
  EXPECT_FLOAT_EQ(ToolsUseManage::Instance().GetToolsCount(), 3);
}

TEST_F(ToolsUseTest, ADamagedIndexStartsTheRingAgain) {
  // The file is damaged before the relaunch, so that the manager used afterwards starts from it.
  App().Environment().Write(DataFile("ToolsUseStorage"),
                            R"({"mToolsUseList":[{"<mToolUseCount>k__BackingField":4}],"latestIndex":-7})");
  Relaunch();
  ToolsUseManage::Instance().SetToolsCount(2);
  // Had the old entry stayed, the average would be (4 + 2) / 2 = 3; 2 shows that it was dropped
  // along with the bad index.
  EXPECT_FLOAT_EQ(ToolsUseManage::Instance().GetToolsCount(), 2);
  EXPECT_EQ(File(), R"({"mToolsUseList":[{"<mToolUseCount>k__BackingField":2}],"latestIndex":1})");
}

}  // namespace
}  // namespace play
