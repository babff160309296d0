// The star store: NormalStarSaveSystem keeps each level's best stars (the record "NormalStarSaveSystem") and adds
// improvements to the star totals; NormalStarSO is the milestone star amount that the milestones and the victory
// dialogs show.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "data/serializable_dictionary.h"
#include "data/storage.h"
#include "shell/event_channels.h"

namespace progression {

class MileStoneItemFactory;

struct NormalStarData {
  int32_t VERSION = 0;                                          // 1 in a fresh record; never read
  data::SerializableDictionary<int32_t, int32_t> LevelStarDic;  // level -> best stars
  // The star total and the milestone amount as this record's stars made them. The record is written at once, the
  // counters with the settings after the frame: counters found below these at start lost their last gain, which is
  // counted again then. 0 in a record from before they were kept.
  int32_t CountedStars = 0;
  int32_t CountedMilestoneStars = 0;
};
TANGLET_RECORD(NormalStarData, VERSION, LevelStarDic, CountedStars, CountedMilestoneStars);

// Addresses of the star store's data assets.
inline constexpr std::string_view kNormalStarSaveSystemAddress = "Data/NormalStarSaveSystem";
inline constexpr std::string_view kNormalStarSOAddress = "Data/NormalStarSO";

class NormalStarSO : public shell::SerializableAssetObject {
 public:
  // The counter "normal_stars".
  int32_t CurrentAmount();
  void SetCurrentAmount(int32_t amount);
  // The counter "normal_last_stars": the amount before its last change.
  int32_t LastAmount();
  void SetLastAmount(int32_t amount);
  // LastAmount := CurrentAmount, then CurrentAmount := amount.
  void SetCurrentData(int32_t amount);
  void AddAmount(int32_t count, bool isNeedAnalysis);
  // Removes stars when enough are held.
  bool SubAmount(int32_t count);

  MileStoneItemFactory* _factory = nullptr;  // linked when the assets are registered

 private:
  int32_t currentAmount = 0;  // caches of the counters, refreshed at every read
  int32_t lastAmount = 0;
};

class NormalStarSaveSystem : public shell::SerializableAssetObject {
 public:
  NormalStarData& StarSaveData();
  // The opening level, the counter "Open_stars".
  int32_t StarSaveLevel();
  void SetStarSaveLevel(int32_t level);
  // First run: opening level := level, total stars := level x 3 - 3.
  void SetToTolStar(int32_t level);
  // Keeps the best count per level (not below the opening level, not level 0), adds the improvement to the star
  // total and, unless isOff, to the milestone amount, and saves the record; the answer is the stars added to the
  // milestone amount.
  uint8_t SetLevelStars(int32_t level, int32_t count, bool isOff, bool isNeedAnalysis);
  // The stored stars; 3 below the opening level, 0 when none.
  int32_t GetLevelStars(int32_t level);
  void ClearLevelStars(int32_t level);
  void ResetStarStarStorage();

  NormalStarSO* _starSo = nullptr;  // linked when the assets are registered
  data::Storage<NormalStarData> StarStorage{"NormalStarSaveSystem", [] {
                                              auto fresh = std::make_unique<NormalStarData>();
                                              fresh->VERSION = 1;
                                              return fresh;
                                            }};

 private:
  // Writes the record with the counters as they stand.
  void Save();
  // Counts a gain that the record holds and the counters lost (a process ended between the two writes).
  void CountLostGain(const NormalStarData& record);

  int32_t starSaveLevel_ = 0;  // cache of "Open_stars"
  bool checked_ = false;       // CountLostGain has run
};

}  // namespace progression
