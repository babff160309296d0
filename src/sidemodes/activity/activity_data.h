// The events' data: the three built-in tables (events, event levels, badges), the saved record of what the player
// won in each event, and the small records the Events view is drawn from. ActivityManager (activity.h) owns them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/serializable_dictionary.h"
#include "data/storage.h"
#include "data/tables.h"
#include "engine/io/record.h"

namespace sidemodes {

enum class ActivityState : int32_t { NotStart = 1, Doing = 2, Ended = 3, Completed = 4 };
enum class ActivityStartType : int32_t { Main = 1, SpecificActivity = 2, SpecificTime = 3 };
enum class LevelState : int32_t { Passed = 0, Current = 1, Waiting = 2 };

struct ActivityConstants {
  static constexpr int32_t ErrorNum = -9;  // no event, or a missing value
  static constexpr int32_t ChristmasBadgeLineCount = 5;
};

// A row of "csvInAppActivity".
struct ActivityModel {
  int32_t id = 0;
  std::string title;
  int32_t bgId = 0;
  std::string tileIds;  // picture sets, "3,7,12"
  int32_t continueDays = 0;
  int32_t priority = 0;
  int32_t startType = 0;
  int32_t startCondition = 0;
  int64_t startDate = 0;  // Unix seconds; 0 or less: no date window
  int32_t canContinueForOutDate = 0;

  std::string Key() const { return std::to_string(id); }
  int32_t Id() const { return id; }
  const std::string& Title() const { return title; }
  int32_t BgId() const { return bgId; }
  int32_t ContinueDays() const { return continueDays; }
  int32_t Priority() const { return priority; }
  int32_t StartType() const { return startType; }
  int32_t StartCondition() const { return startCondition; }
  int64_t StartDate() const { return startDate; }
  std::vector<int32_t> TileIds() const;
  bool IsCanContinueForOutDate() const { return canContinueForOutDate == 1; }
};
TANGLET_RECORD(ActivityModel, id, title, bgId, tileIds, continueDays, priority, startType, startCondition, startDate,
               canContinueForOutDate);

// A row of "csvChristmasLevel", shared by every event.
struct ActivityLevelModel {
  int32_t rid = 0;
  std::string layout;  // columns "*" rows
  int32_t rocket = 0;
  int32_t rebirth = 0;
  int32_t bomb = 0;
  int32_t move = 0;

  std::string Key() const { return std::to_string(rid); }
  int32_t Rid() const { return rid; }
  const std::string& Layout() const { return layout; }
  int32_t Rocket() const { return rocket; }
  int32_t Rebirth() const { return rebirth; }
  int32_t Bomb() const { return bomb; }
  int32_t Move() const { return move; }
  // (columns, rows) of the layout; (6, 5) when it does not read as two numbers.
  std::pair<int32_t, int32_t> GetActivityGame() const;
};
TANGLET_RECORD(ActivityLevelModel, rid, layout, rocket, rebirth, bomb, move);

// A row of "csvChristmasActivityBadge".
struct ActivityBadgeModel {
  int32_t ridId = 0;
  int32_t badgeId = 0;

  std::string Key() const { return std::to_string(ridId); }
  int32_t RidId() const { return ridId; }
  int32_t BadgeId() const { return badgeId; }
};
TANGLET_RECORD(ActivityBadgeModel, ridId, badgeId);

class CsvInAppActivityReadMgr : public data::NamedTableManager<ActivityModel, CsvInAppActivityReadMgr> {
 public:
  static std::string_view TableName() { return "csvInAppActivity"; }
};
class CsvActivityLevelReadMgr : public data::NamedTableManager<ActivityLevelModel, CsvActivityLevelReadMgr> {
 public:
  static std::string_view TableName() { return "csvChristmasLevel"; }
};
class CsvActivityBadgeMgr : public data::NamedTableManager<ActivityBadgeModel, CsvActivityBadgeMgr> {
 public:
  static std::string_view TableName() { return "csvChristmasActivityBadge"; }
};

// What the player did in one event.
struct ActivityData {
  ActivityData() = default;
  ActivityData(int32_t activityId, int64_t startDate, int64_t endDate,
               data::SerializableDictionary<int32_t, int64_t> badges)
      : ActivityId(activityId), StartDate(startDate), EndDate(endDate), BadgeGetDateDic(std::move(badges)) {}

  int32_t ActivityId = 0;
  int64_t StartDate = 0;
  int64_t EndDate = 0;
  int32_t MaxLevel = 0;  // the next event level to play; 0 until the first update
  data::SerializableDictionary<int32_t, int64_t> BadgeGetDateDic;  // badge id -> Unix seconds when won

  void BeforeWrite() { BadgeGetDateDic.BeforeWrite(); }
  void AfterRead() { BadgeGetDateDic.AfterRead(); }
};
TANGLET_RECORD(ActivityData, (ActivityId, "<ActivityId>k__BackingField"), (StartDate, "<StartDate>k__BackingField"),
               (EndDate, "<EndDate>k__BackingField"), (MaxLevel, "<MaxLevel>k__BackingField"), BadgeGetDateDic);

// The record "InAppActivityData": at most one entry an event.
struct InAppActivityData {
  std::vector<ActivityData> activityDataList;
  int32_t version = 0;

  ActivityData* GetActivityDataViaId(int32_t id);
  void AddActivityData(int32_t id, int64_t start, int64_t end, data::SerializableDictionary<int32_t, int64_t> badges);
  void AddActivityDate(int32_t id, int64_t start, int64_t normalEndDate);
  void AddActivityStartDate(int32_t id, int64_t start) { AddActivityDate(id, start, -1); }
  void AddActivityEndDate(int32_t id, int64_t end);
  void AddActivityBadge(int32_t id, int32_t badgeId, int64_t time);
  void UpdateActivityMaxLevel(int32_t id, int32_t level);
  int32_t GetActivityMaxLevel(int32_t id);
  std::vector<int32_t> GetBadgeObtainedIdList(int32_t id);
  bool IsBadgeObtained(int32_t id, int32_t badgeId);
  int64_t GetActivityModelStartDate(int32_t id);
};
TANGLET_RECORD(InAppActivityData, activityDataList, version);

using ActivityStorage = data::Storage<InAppActivityData>;

// One point of the route.
struct EventItemData {
  int32_t LevelId = 0;
  LevelState LevelState = LevelState::Waiting;
  std::string BadgeImgPath;  // empty: the level carries no badge
  bool IsBadgeObtained = false;
  bool IsBadgeLevel() const { return !BadgeImgPath.empty(); }
};

// One entry of the awards list.
struct EventBadgeItemData {
  int32_t ActivityId = 0;
  std::vector<std::string> BadgeImgPaths;
  std::string ActivityDate;
};

struct EventItemDataManager {
  // Every level of the event level table with its state and, on badge levels, its badge picture.
  static std::vector<EventItemData> GetEventItemDatas();
  // One entry for the current event once it has a badge; empty otherwise.
  static std::vector<EventBadgeItemData> GetCurrentActivityObtainedBadgeItemData();
};

// Addresses of the events' pictures and templates.
std::string BadgeAddress(int32_t badgeId);
inline constexpr std::string_view kBadgeLocked = "InAppActivity/christmas/in_app_activity_badge_locked";
inline constexpr std::string_view kPointCurrent = "InAppActivity/christmas/event_bg_level_current";
inline constexpr std::string_view kPointWaiting = "InAppActivity/christmas/event_bg_level_waiting";
inline constexpr std::string_view kPointPassed = "InAppActivity/christmas/event_bg_level_passed";
inline constexpr std::string_view kPlayButtonBg = "InAppActivity/in_app_activity_dialog_start_button_bg";
inline constexpr std::string_view kAwardsButtonBg = "InAppActivity/in_app_activity_dialog_start_yellow_bg";
inline constexpr std::string_view kInfoDialogBg = "Img/InAppActivity/in_app_activity_christmas_entrance_dialog_bg";
inline constexpr std::string_view kEventName = "Merry Christmas";  // the events' analytics name

}  // namespace sidemodes
