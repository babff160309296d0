// The world trip: the record of unlocked chapters and landmarks and of the sequences waiting to be shown
// ("WorldTripStorage", WorldTripSaveSystem), the chapter table, the map's model of rows and nodes built from the
// chapter and landmark tables (WorldTripDataController), and the listener that unlocks them after a win.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/serializable_dictionary.h"
#include "data/storage.h"
#include "data/tables.h"
#include "engine/core/owner.h"
#include "engine/scene/component.h"

namespace shell {
class IntEventChannelSO;
}

namespace progression {

// Addresses of the channels the level controller raises after a win and at Next.
inline constexpr std::string_view kWorldTripChapterChannel = "Channel/WorldTripChapter";
inline constexpr std::string_view kWorldTripLandmarkChannel = "Channel/WorldTripLandmark";

// Stored as "<Unlock>k__BackingField".
struct ChapterData {
  bool Unlock = false;
};
TANGLET_RECORD(ChapterData, (Unlock, "<Unlock>k__BackingField"));
struct LandmarkData {
  bool Unlock = false;
};
TANGLET_RECORD(LandmarkData, (Unlock, "<Unlock>k__BackingField"));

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
TANGLET_RECORD(WorldTripData, LatestVersion, LandmarkDatas, ChapterDatas, NeedPlayChapter, NeedPlayLandmark,
               NeedPlayTheme, NeedPlayThemeIndex, unlockLandmarkID, CurrentContentIndex, CurrentNodeIndex,
               LatestChapter);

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
  void SetUnlimitChapter();
  bool IsUnlimitChapter();
  int32_t LatestChapter();
  bool NeedPlayChapter();
  void SetNeedPlayChapter(bool need);
  bool NeedPlayLandmark();
  void SetNeedPlayLandmark(bool need);
  bool NeedPlayTheme();
  void SetNeedPlayTheme(bool need);
  int32_t NeedPlayThemeIndex();
  void SetNeedPlayThemeIndex(int32_t index);
  int32_t CurrentContentIndex();
  void SetCurrentContentIndex(int32_t index);
  int32_t CurrentNodeIndex();
  void SetCurrentNodeIndex(int32_t index);
  // Clears the pending chapter, landmark and theme sequences (once per run, at start).
  void EnterCheck();
  // Writes "WorldTripStorage"; false when the write failed.
  bool SaveData();

  data::Storage<progression::WorldTripData> DataHold{std::string(kStorageKey)};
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
TANGLET_RECORD(CsvWorldTripChapter, chapter_id, chapter_name, start_lv, end_lv, contain_lv, landmark_amount);

class CsvWorldTripChapterMgr : public data::NamedTableManager<CsvWorldTripChapter, CsvWorldTripChapterMgr> {
 public:
  static std::string_view TableName() { return "csvChapter"; }
};

struct WorldTripUtil {
  // The chapter whose rows hold the level; -1 past the last chapter, else 0 when none.
  static int32_t GetCurrentChapter(int32_t level);
};

// What the home screen's world-trip entrance shows for the player's highest level: the current city's picture, the
// next landmark's name (in English: the entrance shows it translated) and the levels won toward it ("{done}/{target}").
// Past the last chapter `past` is set and nothing else; with no next landmark the name is empty and target 0.
struct WorldTripEntranceState {
  bool past = false;
  int32_t chapter = 0;
  std::string picture;
  std::string landmarkName;
  int32_t done = 0;
  int32_t target = 0;
};
WorldTripEntranceState GetWorldTripEntranceState();

// ---- the map's model ---------------------------------------------------------------------------------------------

struct WorldTripChapterData {
  int32_t Index = 0;
  int32_t Chapter = 0;
  std::string ChapterName;
  int32_t StartLevel = 0;
  int32_t EndLevel = 0;
  int32_t ContentCount = 0;
  int32_t LevelCount = 0;
  int32_t LandMarkCount = 0;
};

struct WorldTripLandmarkData {
  int32_t LandmarkID = 0;
  std::string LandmarkName;
  int32_t ChapterInfo = 0;
  int32_t ChapterLv = 0;
  int32_t ConditionLv = 0;
  int32_t ConditionGlobal = 0;
};

enum class WorldTripContentType : int32_t { BigPath = 0, SmallPath = 1, CityTitle = 2 };

// One row of the map: its place in the whole list and in its chapter (-1 past the last chapter), and its kind.
class WorldTripContentData {
 public:
  WorldTripContentData(int32_t globalIndex, int32_t localIndex, const CsvWorldTripChapter* model);
  explicit WorldTripContentData(int32_t localIndex);
  int32_t GlobalIndex() const { return _globalIndex; }
  int32_t LocalIndex() const { return _localIndex; }
  int32_t Chapter() const { return _chapter; }
  WorldTripContentType ContentType() const { return _type; }
  void InitType(int32_t localIndex, const CsvWorldTripChapter* model = nullptr);

 private:
  int32_t _globalIndex = 0;
  int32_t _localIndex = 0;
  int32_t _chapter = -1;
  WorldTripContentType _type = WorldTripContentType::BigPath;
};

class WorldTripContentDataBuilder {
 public:
  WorldTripContentDataBuilder& SetCSVData(const std::vector<CsvWorldTripChapter>& rows);
  WorldTripContentDataBuilder& SetExtraData() { return *this; }
  std::vector<WorldTripContentData> Build() { return Data; }
  std::vector<WorldTripContentData> Data;
};

enum class LevelNodeType : int32_t { NULL_ = 0, LEVEL = 1, LANDMARK = 2, LANDMARK_END = 3 };

// A node slot: a level (Content the level), a landmark's two halves (its id), or a filler (minus the chapter id).
struct WorldTripNodeData {
  int32_t Index = 0;  // from 1 across the map
  int32_t Content = 0;
  LevelNodeType Type = LevelNodeType::NULL_;
  bool operator==(const WorldTripNodeData&) const = default;
};

class WorldTripNodeDataBuilder {
 public:
  WorldTripNodeDataBuilder();
  WorldTripNodeDataBuilder& SetPreData(const std::vector<WorldTripChapterData>& chapters,
                                       const std::vector<WorldTripLandmarkData>& landmarks);
  std::vector<WorldTripNodeData> Build() { return nodes_; }

  int32_t CONTENT_NODES;
  int32_t LANDMARK_NODES;

 private:
  std::vector<WorldTripNodeData> nodes_;
};

class WorldTripDataHandler {
 public:
  WorldTripDataHandler(std::vector<WorldTripContentData> preContent, std::vector<WorldTripNodeData> preNodes,
                       std::vector<WorldTripContentData> extraContent, std::vector<WorldTripNodeData> extraNodes);
  // The table part and then the extra part; the same list object is refilled at every access.
  const std::vector<WorldTripContentData>& ContentList();
  const std::vector<WorldTripNodeData>& NodeList();
  int32_t ContentCount() const { return int32_t(PreContentList.size() + ExtraContentList.size()); }
  int32_t NodeCount() const { return int32_t(PreNodeList.size() + ExtraNodeList.size()); }
  // Appends rows past the end of the map, four level nodes each.
  void AddContent(int32_t count);
  // The row at a global index (either part); nullptr past the end.
  const WorldTripContentData* ContentAt(int32_t index) const;
  // The node of that Index (from 1); nullptr when there is none.
  const WorldTripNodeData* NodeAt(int32_t index) const;

  std::vector<WorldTripContentData> PreContentList;
  std::vector<WorldTripNodeData> PreNodeList;
  std::vector<WorldTripContentData> ExtraContentList;
  std::vector<WorldTripNodeData> ExtraNodeList;

 private:
  void AddNodeInContent();
  std::vector<WorldTripContentData> content_;
  std::vector<WorldTripNodeData> nodes_;
};

// The map's model, built once when the map scene loads (on the scene object "WorldTripDataController").
class WorldTripDataController : public engine::Component {
 public:
  WorldTripDataController();
  ~WorldTripDataController() override;
  const std::vector<WorldTripChapterData>& ChapterList() const { return chapters_; }
  const std::vector<WorldTripLandmarkData>& LandmarkDatas() const { return landmarks_; }
  WorldTripDataHandler& DataHandler() { return *handler_; }
  // The city-title rows of the table part.
  const std::vector<WorldTripContentData>& GetChapterContentList();
  // The map row that holds a level's node (rows past the last chapter hold four levels each).
  int32_t ContentIndexOfLevel(int32_t level) const;

  // Builds the model; the map scene's creation hook runs it, a test may call it directly.
  void Build();

 protected:
  void Awake() override { Build(); }

 private:
  // The rows past the last chapter and their level nodes.
  std::vector<WorldTripContentData> GetExtraContentDatas(const std::vector<WorldTripContentData>& content) const;
  std::vector<WorldTripNodeData> GetExtraLevelNode(const std::vector<WorldTripContentData>& extraContent,
                                                   const std::vector<WorldTripNodeData>& nodes) const;
  std::vector<WorldTripChapterData> chapters_;
  std::vector<WorldTripLandmarkData> landmarks_;
  std::vector<WorldTripContentData> cityTitles_;
  bool cityTitlesMade_ = false;
  std::unique_ptr<WorldTripDataHandler> handler_;
};

// Listens to the world-trip landmark channel after a win and at Next (a component of the play scene).
class WorldTripListener : public engine::Component {
 public:
  void CheckLandmark(int32_t level);
  void CheckTheme(int32_t level);
  void SaveNewChapter(int32_t level);

  shell::IntEventChannelSO* _worldTripChapterChannel = nullptr;
  shell::IntEventChannelSO* _worldTripLandmarkChannel = nullptr;
  int32_t _lastChapter = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartNextGame();
  engine::Lifetime listening_;
};

}  // namespace progression
