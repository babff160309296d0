// Milestones: the stage table (MileStoneDatas) over the milestone star amount, the player's claimed stages (the
// record "MileStoneUnlock" of MileStoneSaveManager), the victory bar's stage progress and the small sprite
// animation of the milestone pop-ups.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/base_data.h"
#include "data/serializable_dictionary.h"
#include "engine/scene/component.h"
#include "shell/event_channels.h"

namespace progression {

// A stage's flags; they are only ever added.
enum class CollectState : int32_t { None = 0, Unlock = 1, Collect = 2 };
constexpr CollectState operator|(CollectState a, CollectState b) { return CollectState(int32_t(a) | int32_t(b)); }

enum class BonusType : int32_t { None = 0, Theme = 1, Tile = 2, Gold = 4, Shuffle = 8, Cloth = 16, Hint = 32 };

// One stage row.
struct MileStoneItemData {
  enum class BonusShowType : int32_t {
    None = 0,
    Theme = 1,
    Tile = 2,
    Gold = 3,
    Shuffle = 4,
    Rocket = 5,
    Hint = 6,
    Box = 7,
    Final = 8
  };

  int32_t Stage = 0;
  int32_t Start = 0;  // the band's first star amount
  int32_t End = 0;    // where the band ends (exclusive)
  int32_t NeedStars = 0;
  int32_t MileStoneBonusType = 0;  // a BonusShowType number
  std::vector<int32_t> MultiMileStoneBonusType;
  int32_t BonusAmount = 0;
  std::vector<int32_t> MultiBonusAmount;
  BonusShowType Type = BonusShowType::None;
  bool HasMultiReward = false;

  progression::BonusType GetBonusType() const;
};

class MileStoneDatas : public data::BaseData<MileStoneItemData> {
 public:
  MileStoneItemData Parse(const data::Cells& cells) override;
  // The first row of that stage, or none.
  const MileStoneItemData* GetDataByStage(int32_t stage) const;
  int32_t GetAllCounts() const;
};

// The record of "MileStoneUnlock": each stage's flags (stage 99 is the final prize).
struct MileStoneItemUnlockData {
  data::SerializableDictionary<int32_t, CollectState> MileStoneCollectDic;
};

class MileStoneSaveManager {
 public:
  static MileStoneSaveManager& Instance();

  static constexpr std::string_view kStorageKey = "MileStoneUnlock";
  static constexpr std::string_view kFirstAchieveFinalKey = "key_is_first_achieve_15000";

  // A stage without an entry gets None (the record is not written).
  CollectState GetMIUnlockState(int32_t stage);
  void SetMIUnlockState(int32_t stage, CollectState state);
  // True while the stored "key_is_first_achieve_15000" is 0.
  bool IsFirstAchieveFinal();
  void SetFirstAchieveFinal();
  // Writes "MileStoneUnlock"; false when the write failed.
  bool SaveData();
};

// The victory bar's fill fractions of the current stage before and after the last star gain.
class MileStoneStageProgressSO : public shell::SerializableAssetObject {
 public:
  float LastProgress();
  float NewProgress();
  // The last gain stayed within the stage that the bar shows.
  bool IsSameProgress();
};

class SpriteFrameAnimation : public engine::Component {
 public:
  // Plays the frame-by-frame animation forward.
  void Play();
};

}  // namespace progression
