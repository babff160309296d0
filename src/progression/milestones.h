// Milestones: the stage table (MileStoneDatas) over the milestone star amount, the player's claimed stages (the
// record "MileStoneUnlock" of MileStoneSaveManager), the victory bar's stage progress and the small sprite
// animation of the milestone pop-ups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/small_utilities.h"
#include "data/base_data.h"
#include "data/serializable_dictionary.h"
#include "data/storage.h"
#include "dialogs/item_data.h"
#include "engine/core/owner.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "shell/event_channels.h"

namespace progression {

class NormalStarSO;

// Addresses of the ladder's data assets and channels.
inline constexpr std::string_view kMileStoneDatasAddress = "Data/MileStoneDatas";
inline constexpr std::string_view kMileStoneItemFactoryAddress = "Data/MileStoneItemFactory";
inline constexpr std::string_view kMileStoneStageProgressAddress = "Data/MileStoneStageProgressSO";
inline constexpr std::string_view kMileStoneItemViewChannel = "Channel/MileStoneItemViewChannelSO";
inline constexpr std::string_view kMileStoneItemChannel = "Channel/MileStoneItemChannelSO";
inline constexpr std::string_view kMileStoneBottomChannel = "Channel/MileStoneBottomChannelSO";
// The final prize: stage 99 at 15000 stars.
inline constexpr int32_t kFinalStage = 99;
inline constexpr int32_t kFinalStars = 15000;

// A stage's flags; they are only ever added.
enum class CollectState : int32_t { None = 0, Unlock = 1, Collect = 2 };
constexpr CollectState operator|(CollectState a, CollectState b) { return CollectState(int32_t(a) | int32_t(b)); }
constexpr bool Has(CollectState state, CollectState flag) { return (int32_t(state) & int32_t(flag)) != 0; }

// A stage with its flags as one event, for wiring by data; the game itself raises the int channels above.
class MileStoneChannelSO : public shell::SerializableAssetObject {
 public:
  void RaiseEvent(int32_t id, CollectState state) { OnEventRaised.Raise(id, state); }
  engine::Event<int32_t, CollectState> OnEventRaised;
};

using BonusType = base::BonusType;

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
  int32_t GetBonusAmount() const { return BonusAmount; }
  const std::vector<int32_t>& GetBonusAmounts() const { return MultiBonusAmount; }
  bool IsBox() const { return Type == BonusShowType::Box; }
  // What a claim grants: one entry a box position, or the single reward; kinds without a counter are None.
  std::vector<dialogs::ItemData> RewardList() const;
};

// Gold, Shuffle, Cloth and Hint to their item kinds; anything else None.
dialogs::ItemType BonusType2ItemType(BonusType type);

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
TANGLET_RECORD(MileStoneItemUnlockData, MileStoneCollectDic);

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
  // A claim: the stage marked collected and written at once. The claim is first kept in the settings store with what
  // it paid (and written with it), so that a process that ends before the record is written finds the stage
  // collected at its next start: never paid twice, never marked unpaid.
  bool SaveCollected(int32_t stage);
  void ClearData() {}
  MileStoneItemUnlockData& _data();

  data::Storage<MileStoneItemUnlockData> UnlockStorage{std::string(kStorageKey)};
  static constexpr std::string_view kCollectingKey = "milestone_collecting";

 private:
  bool checked_ = false;  // a claim cut off before its record write has been looked for
};

// Finds the stage of a star amount and counts the stages waiting for their claim.
class MileStoneItemFactory {
 public:
  // The stage of the current amount (98 from 15000 on); an amount in no band keeps the last answer.
  int32_t CurrentIndex();
  int32_t LastIndex();
  const MileStoneItemData* Get(int32_t index) const;
  // The listed stages: every row but the final prize.
  int32_t GetAllCounts() const;
  // Marks reached stages unlocked, then counts the unlocked, uncollected stages (stage 0 never counts).
  int32_t GetUnlockCount();
  MileStoneItemUnlockData& ItemUnlockData() { return MileStoneSaveManager::Instance()._data(); }

  MileStoneDatas* _datas = nullptr;
  NormalStarSO* _starSo = nullptr;

 private:
  int32_t IndexOf(int32_t amount, int32_t& cache) const;
  int32_t _currentIndex = 0;
  int32_t _lastIndex = 0;
};

// One list row's loads of its reward's pictures: one load a kind, started at the first ask and kept, finished on a
// later frame. A picture load gives the picture's address (empty when it is missing); a set load gives the set's
// pictures.
class MileStoneLoader {
 public:
  // The box's, the theme's, the coins' or a booster's picture; none for a kind without one.
  std::optional<engine::AssetLoad<std::string>> GetLoadBonusRewardSpriteAsync(const MileStoneItemData& row);
  // The pictures of the row's picture set ("Tile/Img{0}").
  engine::AssetLoad<std::vector<std::string>> GetLoadBonusRewardSpritesAsync(const MileStoneItemData& row);

 private:
  enum Slot { BoxSlot, ThemeSlot, GoldSlot, ShuffleSlot, ChangeSlot, HintSlot, SlotCount };
  std::optional<engine::AssetLoad<std::string>> loads_[SlotCount];
  std::optional<engine::AssetLoad<std::vector<std::string>>> tiles_;
  engine::Lifetime alive_;  // a load finishing after the loader is gone is dropped
};

// The victory bar's fill fractions of the current stage before and after the last star gain.
class MileStoneStageProgressSO : public shell::SerializableAssetObject {
 public:
  float LastProgress();
  float NewProgress();
  // The last gain stayed within the stage that the bar shows.
  bool IsSameProgress();

  MileStoneItemFactory* _factory = nullptr;
  NormalStarSO* _starSo = nullptr;

 private:
  float Progress(int32_t index, int32_t amount, int32_t nextLimit);
  float cached_ = 0;
};

// A frame-by-frame picture animation on the image of its own node, `fps` frames a second.
class SpriteFrameAnimation : public engine::Component {
 public:
  int32_t FrameCount() const { return int32_t(spriteFrames.size()); }
  // Plays the frame-by-frame animation forward.
  void Play();
  void PlayReverse();
  void Pause() { isPlaying = false; }
  void Resume() { isPlaying = true; }
  void Stop();
  void Rewind();
  void SetSprite(int32_t frame);
  int32_t CurrentFrame() const { return _mCurFrame; }
  bool IsPlaying() const { return isPlaying; }

  float fps = 5;
  std::vector<std::string> spriteFrames;  // picture addresses
  bool forward = true;
  bool autoPlay = false;
  int32_t loopCount = 0;

 protected:
  void Awake() override;
  void OnStart() override;
  void Update() override;

 private:
  void Step();
  engine::Image* _imageSource = nullptr;
  int32_t _mCurFrame = 0;
  float _mDelta = 0;
  bool isPlaying = false;
};

}  // namespace progression
