// The milestone ladder and its record: rows from their text, the stage of an amount, the claimable count, the
// victory bar's fractions, and the flags of each stage, a claim cut off by a kill included.
#include "progression/milestones.h"

#include "data/settings_access.h"
#include "engine/io/settings_store.h"
#include "progression/progression_fixture.h"

namespace progression {
namespace {

using testing::ProgressionTest;
using Show = MileStoneItemData::BonusShowType;

class MileStoneTest : public ProgressionTest {
 protected:
  MileStoneItemFactory& Ladder() { return Factory(); }
  void SetStars(int32_t amount) { StarAmount().SetCurrentData(amount); }
  MileStoneSaveManager& Record() { return MileStoneSaveManager::Instance(); }
};

TEST_F(MileStoneTest, RowsParseSingleRewardsAndBoxes) {
  MileStoneDatas table;
  auto single = table.Parse({"4", "55", "67", "60", "3", "200"});
  EXPECT_EQ(single.Stage, 4);
  EXPECT_EQ(single.NeedStars, 60);
  EXPECT_EQ(single.Type, Show::Gold);
  EXPECT_EQ(single.BonusAmount, 200);
  EXPECT_FALSE(single.HasMultiReward);
  EXPECT_EQ(single.GetBonusType(), BonusType::Gold);

  auto box = table.Parse({"5", "67", "85", "75", "3|4", "100|2"});
  EXPECT_EQ(box.Type, Show::Box);
  EXPECT_EQ(box.MileStoneBonusType, 0);
  EXPECT_TRUE(box.HasMultiReward);
  EXPECT_EQ(int(box.GetBonusType()), int(BonusType::Gold) | int(BonusType::Shuffle));
  EXPECT_EQ(box.RewardList(),
            (std::vector<dialogs::ItemData>{{dialogs::ItemType::Gold, 100}, {dialogs::ItemType::Shuffle, 2}}));

  auto rocket = table.Parse({"6", "x", "", "9", "5", "3"});  // cells that do not parse give 0
  EXPECT_EQ(rocket.Start, 0);
  EXPECT_EQ(rocket.End, 0);
  EXPECT_EQ(rocket.GetBonusType(), BonusType::Cloth);  // a rocket row grants change boosters
  EXPECT_EQ(rocket.RewardList().front().itemType, dialogs::ItemType::Change);
}

TEST_F(MileStoneTest, TheStageOfAnAmountFollowsTheBands) {
  MileStoneDatas table;
  for (const auto& cells : std::vector<data::Cells>{
           {"0", "0", "20", "0", "0", "0"}, {"1", "20", "40", "30", "3", "50"}, {"2", "30", "60", "50", "3", "50"}})
    table.DataList.push_back(table.Parse(cells));
  MileStoneItemFactory ladder;
  ladder._datas = &table;
  ladder._starSo = &StarAmount();
  SetStars(-5);  // in no band: the last answer stays (0 after start)
  EXPECT_EQ(ladder.CurrentIndex(), 0);
  SetStars(35);  // two bands overlap: the later row wins
  EXPECT_EQ(ladder.CurrentIndex(), 2);
  SetStars(-5);
  EXPECT_EQ(ladder.CurrentIndex(), 2);
  SetStars(15000);
  EXPECT_EQ(ladder.CurrentIndex(), 98);
  EXPECT_EQ(ladder.LastIndex(), 0);  // the amount before, -5, is in no band: its own cache keeps its start
}

TEST_F(MileStoneTest, ClaimableStagesAreUnlockedAndCountedWithoutStageZero) {
  SetStars(100);
  const int32_t reached = [&] {
    int n = 0;
    for (int i = 1; i < Ladder().GetAllCounts(); ++i)
      if (Ladder().Get(i)->NeedStars <= 100) ++n;
    return n;
  }();
  ASSERT_GT(reached, 3);
  EXPECT_EQ(Ladder().GetUnlockCount(), reached);
  EXPECT_EQ(Record().GetMIUnlockState(0), CollectState::Unlock);  // unlocked, never counted
  Record().SetMIUnlockState(2, CollectState::Collect);
  EXPECT_EQ(Record().GetMIUnlockState(2), CollectState::Unlock | CollectState::Collect);
  EXPECT_EQ(Ladder().GetUnlockCount(), reached - 1);
  SetStars(20000);  // the final prize is never unlocked by the count
  Ladder().GetUnlockCount();
  EXPECT_EQ(Record().GetMIUnlockState(kFinalStage), CollectState::None);
}

TEST_F(MileStoneTest, TheRecordAddsFlagsAndEntries) {
  EXPECT_EQ(Record().GetMIUnlockState(7), CollectState::None);  // a stage never seen gets an entry None
  Record().SetMIUnlockState(8, CollectState::None);
  Record().SetMIUnlockState(9, CollectState::Unlock);
  Record().SetMIUnlockState(9, CollectState::None);  // flags are only added
  EXPECT_EQ(Record().GetMIUnlockState(9), CollectState::Unlock);
  ASSERT_TRUE(Record().SaveData());
  EXPECT_NE(FileText("MileStoneUnlock").find(R"({"MileStoneCollectDic":{"keys":[7,8,9],"values":[0,0,1]}})"),
            std::string::npos);

  EXPECT_TRUE(Record().IsFirstAchieveFinal());
  Record().SetFirstAchieveFinal();
  Restart();
  EXPECT_FALSE(Record().IsFirstAchieveFinal());
  EXPECT_EQ(Record().GetMIUnlockState(9), CollectState::Unlock);
}

// A claim is kept in the settings store with its pay, then in the record: a process killed between the two writes
// finds the stage collected at its next start (and the claim's note gone); a finished claim leaves no note.
TEST_F(MileStoneTest, AClaimCutOffBeforeItsRecordWriteIsMarkedAtTheNextStart) {
  ASSERT_TRUE(Record().SaveCollected(4));
  EXPECT_FALSE(data::settings::HasKey(MileStoneSaveManager::kCollectingKey));
  data::settings::SetInt(MileStoneSaveManager::kCollectingKey, 6);  // the settings as a kill left them
  engine::SettingsStore::Instance().Flush();
  Restart();
  EXPECT_EQ(Record().GetMIUnlockState(6), CollectState::Collect);
  EXPECT_EQ(Record().GetMIUnlockState(4), CollectState::Collect);
  EXPECT_FALSE(data::settings::HasKey(MileStoneSaveManager::kCollectingKey));
  EXPECT_NE(FileText("MileStoneUnlock").find(R"("keys":[4,6])"), std::string::npos) << FileText("MileStoneUnlock");
}

TEST_F(MileStoneTest, TheVictoryBarFillsTowardTheNextThreshold) {
  auto& bar = *engine::Assets::Instance().Load<MileStoneStageProgressSO>(kMileStoneStageProgressAddress);
  const MileStoneItemData& one = *Ladder().Get(1);
  const MileStoneItemData& two = *Ladder().Get(2);
  const MileStoneItemData& three = *Ladder().Get(3);
  SetStars(one.NeedStars);  // on stage 1's threshold: measured from stage 0's
  EXPECT_FLOAT_EQ(bar.NewProgress(), 1.f);
  SetStars(two.NeedStars + 2);  // past stage 2's threshold: toward stage 3's
  EXPECT_FLOAT_EQ(bar.NewProgress(), 2.f / float(three.NeedStars - two.NeedStars));
  EXPECT_FLOAT_EQ(bar.LastProgress(), 1.f);
  EXPECT_FALSE(bar.IsSameProgress());  // the gain ran past a whole band
  SetStars(two.NeedStars + 3);
  EXPECT_TRUE(bar.IsSameProgress());
}

TEST_F(MileStoneTest, AShortTableFillsItsLastStageInsteadOfDividingByZero) {
  // Two listed stages and the final prize: past the last listed threshold the next row clamps to the stage itself.
  MileStoneDatas table;
  for (const auto& cells : std::vector<data::Cells>{
           {"0", "0", "10", "0", "0", "0"}, {"1", "10", "40", "30", "3", "50"}, {"2", "40", "90", "80", "3", "50"}})
    table.DataList.push_back(table.Parse(cells));
  MileStoneItemFactory ladder;
  ladder._datas = &table;
  ladder._starSo = &StarAmount();
  MileStoneStageProgressSO bar;
  bar._factory = &ladder;
  bar._starSo = &StarAmount();
  SetStars(20);
  SetStars(35);  // stage 1, past its threshold of 30
  EXPECT_FLOAT_EQ(bar.NewProgress(), 1.f);
  EXPECT_FLOAT_EQ(bar.LastProgress(), 20.f / 30.f);  // 20 is short of 30: measured from stage 0's threshold
  SetStars(25);  // below the threshold: still the finite fraction from the stage before
  EXPECT_FLOAT_EQ(bar.NewProgress(), 25.f / 30.f);
}

}  // namespace
}  // namespace progression
