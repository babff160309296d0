// The timed in-app events: ActivityManager keeps the schedule, the event levels reached and the badges (the
// record "InAppActivityData"); ActivityGame says whether an event level is being played and leads back to the event.
#pragma once

#include <cstdint>
#include <string_view>

#include "board/level_data.h"
#include "data/base_data.h"
#include "engine/scene/component.h"
#include "shell/base_panel.h"

namespace sidemodes {

enum class ActivityState : int32_t { NotStart = 1, Doing = 2, Ended = 3, Completed = 4 };

class ActivityManager {
 public:
  static ActivityManager& Instance();

  static constexpr std::string_view kStorageKey = "InAppActivityData";

  ActivityState GetActivityState(int32_t id);
  // When the current event's time is over: stored as Ended and the selection set to theme 0.
  bool IsActivityEnded(int32_t id);
  bool IsCurrentActivityClearanceOrFinished();
  // A random picture set of the current event; 0 when none is current.
  int32_t GetOneStyleId();
  // The current and highest event level; the event's record is made when missing.
  void UpdateActivityLevel(int32_t levelId);
  bool IsBadgeLevel(int32_t levelId);
  void ObtainedBadge();
  // Writes "InAppActivityData"; false when the write failed.
  bool SaveActivityData();
};

class ActivityGame {
 public:
  static ActivityGame& Instance();

  // An event level from the event level table (6 x 5 without a row), untimed and without a fixed style.
  board::LevelData GetActivityLevelData(int32_t levelId);
  // Leaves the event level for the event's view (through the level controller's way home).
  void ToEvent();

  bool IsActivityGame = false;  // an event level is being played
  bool IsNeedToEvent = false;   // on returning home, open the Events view
};

// One stage row of the event chest track.
struct ActivityRewardData {
  int32_t ID = 0;
  int32_t RewardCount = 0;
  int32_t Item1Type = 0;
  int32_t Item1Num = 0;
  int32_t Item2Type = 0;
  int32_t Item2Num = 0;
  int32_t CoinCount = 0;
};

// Seven integers in that order; a cell that does not parse gives 0.
class ActivityRewardDatas : public data::BaseData<ActivityRewardData> {
 public:
  ActivityRewardData Parse(const data::Cells& cells) override;
};

// The event entry button of the home view.
class HomeActivityButton : public engine::Component {
 public:
  // Takes the running event or starts the next startable one, then sets the button up.
  void CheckActivityState();
};

// The Events view of the home screen.
class EventView : public shell::BaseView {};

}  // namespace sidemodes
