// The world trip: the record of unlocked chapters and landmarks and of the sequences waiting to be shown
// ("WorldTripStorage", WorldTripSaveSystem), the chapter table, and the listener that unlocks them after a win.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/serializable_dictionary.h"
#include "data/tables.h"
#include "engine/scene/component.h"

namespace progression {

// Stored as "<Unlock>k__BackingField".
struct ChapterData {
  bool Unlock = false;
};
struct LandmarkData {
  bool Unlock = false;
};

struct WorldTripData {
  static constexpr int32_t CurrentVersion = 1;  // not stored
  int32_t LatestVersion = 0;
  data::SerializableDictionary<int32_t, LandmarkData> LandmarkDatas;
  data::SerializableDictionary<int32_t, ChapterData> ChapterDatas;  // -1: the stretch after the last chapter
  bool NeedPlayChapter = false;
  bool NeedPlayLandmark = false;
  bool NeedPlayTheme = false;
  int32_t NeedPlayThemeIndex = 0;
  int32_t unlockLandmarkID = 1;
  int32_t CurrentContentIndex = 0;
  int32_t CurrentNodeIndex = 0;
  int32_t LatestChapter = 0;  // chapters unlocked, or -1 once unlimited
};

class WorldTripSaveSystem {
 public:
  static WorldTripSaveSystem& Instance();

  static constexpr std::string_view kStorageKey = "WorldTripStorage";

  // The record, loaded on first access. No operation below saves.
  progression::WorldTripData& WorldTripData();
  bool GetChapterUnlockState(int32_t id);
  bool GetLandmarkUnlockState(int32_t id);
  // False (changing nothing) when the chapter is already there.
  bool UnlockChapter(int32_t id);
  // False when the landmark is already there (its record is set unlocked anyway).
  bool UnlockLandmark(int32_t id);
  void AddUnlockLandmarkID();
  int32_t GetUnlockLandmarkID();
  void AddLatestChapter();
  bool NeedPlayChapter();
  void SetNeedPlayChapter(bool need);
  bool NeedPlayLandmark();
  void SetNeedPlayLandmark(bool need);
  // Clears the pending chapter, landmark and theme sequences (once per run, at start).
  void EnterCheck();
  // Writes "WorldTripStorage"; false when the write failed.
  bool SaveData();
};

// A row of the chapter table "csvChapter".
struct CsvWorldTripChapter {
  int32_t chapter_id = 0;
  std::string chapter_name;
  int32_t start_lv = 0;
  int32_t end_lv = 0;
  int32_t contain_lv = 0;
  int32_t landmark_amount = 0;
  std::string Key() const { return std::to_string(chapter_id); }
  // (contain_lv + 2 x landmark_amount) div 4 + 2: the chapter's map rows.
  int32_t GetContentCount() const { return (contain_lv + 2 * landmark_amount) / 4 + 2; }
};

class CsvWorldTripChapterMgr : public data::NamedTableManager<CsvWorldTripChapter, CsvWorldTripChapterMgr> {
 public:
  static std::string_view TableName() { return "csvChapter"; }
};

struct WorldTripUtil {
  // The chapter whose rows hold the level; -1 past the last chapter, else 0 when none.
  static int32_t GetCurrentChapter(int32_t level);
};

// Listens to the world-trip landmark channel after a win.
class WorldTripListener : public engine::Component {
 public:
  void CheckLandmark(int32_t level);
  void CheckTheme(int32_t level);
};

}  // namespace progression
