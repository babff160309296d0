// The timed in-app events: ActivityManager keeps the schedule, the event levels reached and the badges (the
// record "InAppActivityData"); ActivityGame says whether an event level is being played and leads back to the event.
// The Events view, the home entry and the event dialogs are in activity/; their templates in activity/views.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/level_data.h"
#include "data/base_data.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "shell/base_panel.h"
#include "sidemodes/activity/activity_data.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

namespace sidemodes {

class EventRouteComponent;
class EventBadgeComponent;

class ActivityManager {
 public:
  static ActivityManager& Instance();
  ActivityManager();

  static constexpr std::string_view kStorageKey = "InAppActivityData";
  static constexpr std::string_view KeyCurrentActivityModelID = "key_current_activity_model_id";
  static constexpr std::string_view KeyActivityStartTime = "key_activity_start_time";
  static constexpr std::string_view KeyActivityState = "key_acitivity_state";  // + "_" + event id
  static constexpr std::string_view KeyCurrentActivityLevel = "key_current_activity_level_id";
  static constexpr std::string_view KeyCurrentActivityDialogShow = "key_current_acitvity_dialog_show_";  // + id
  static constexpr std::string_view KeyDisplayedBadgePanelLevelId = "key_displayed_badge_panel_level_id";

  // Schedule and state.
  bool IsNoActivityFunc() const;
  int32_t GetCurrentActivityId() const;
  void SaveCurrentActivityId(int32_t id);
  const ActivityModel* GetActivityModelViaId(int32_t id) const;
  const ActivityModel* GetCurrentActivityModel() const;
  // The current model while it runs: none once it is cleared or its time is over.
  const ActivityModel* GetCurrentDoingActivityModel();
  int32_t GetCurrentActivityBg();
  // The top-priority event still NotStart (lowest id among equals), when it may start now.
  const ActivityModel* GetNextCanBeStartedActivity() const;
  bool IsActivityCanStart(const ActivityModel& model) const;
  void StartNextActivity(const ActivityModel& model);
  ActivityState GetActivityState(int32_t id) const;
  void SetActivityState(ActivityState state, int32_t id);
  void SetActivityModelStartTime();
  std::string GetActivityModelStartTime() const;
  // When the current event's time is over: stored as Ended and, when that ends a running event or its background
  // is still the one chosen, the selection set back to theme 0.
  bool IsActivityEnded(int32_t id);
  bool IsCurrentActivityEnded();
  bool IsNoStartedActivity() { return IsCurrentActivityEnded(); }
  // Every level of the event won: stored as Completed.
  bool IsActivityClearance(int32_t id);
  bool IsActivityClearanceOrFinished(int32_t id);
  bool IsCurrentActivityClearanceOrFinished();
  void AddActivityDate(const ActivityModel& model);
  static int64_t GetDaysToSeconds(int32_t days) { return int64_t(days) * 86400; }
  static std::string GetSecondsToDays(int64_t seconds);
  std::string GetActivityTimeLeft(int32_t id);
  std::string GetCurrentActivityContinueTime();
  std::string GetCurrentActivityDurationDate();

  // Levels and badges.
  int32_t GetCurrentActivityLevelId() const;
  void SaveCurrentActivityLevelId(int32_t id);
  int32_t GetLastPassedLevelId() const { return GetCurrentActivityLevelId() - 1; }
  // The current and highest event level; the event's record is made when missing.
  void UpdateActivityLevel(int32_t levelId);
  // A random picture set of the current event; 0 when none is current.
  int32_t GetOneStyleId() const;
  const ActivityBadgeModel* GetBadge(int32_t levelId) const;
  bool IsBadgeLevel(int32_t levelId) const;
  // Stores the badge of the level just won (the one before the current level), once.
  std::optional<ActivityBadgeModel> ObtainedBadge();
  bool IsBadgeObtained(int32_t activityId, int32_t badgeId);
  std::vector<int32_t> GetCurrentActivityAllBadgeObtainedIds();
  // The badge of the level just won when its panel is still to show; marks it shown.
  std::optional<ActivityBadgeModel> CheckNewObtainedBadge();
  bool IsActivityDialogShowed(int32_t id) const;
  void SetActivityDialogShow(int32_t id);
  std::string ReadDisplayedBadgePanelId() const;
  bool IsDisplayedBadgePanel(int32_t levelId) const;
  void UpdateDisplayedBadgePanelId(int32_t levelId);
  // Writes "InAppActivityData"; false when the write failed.
  bool SaveActivityData();
  void ClearActivityData() {}

  const std::vector<ActivityModel>& ActivityModels() const;
  const std::vector<ActivityLevelModel>& ActivityLevelModels() const;
  InAppActivityData& Data();

 private:
  int64_t Now() const;
  ActivityStorage _activityDataManager;
};

// The second holder of the same record file; nothing reads or saves through it.
class InAppActivityDataSaveManager {
 public:
  static InAppActivityDataSaveManager& Instance();
  ActivityStorage InAppActivityDataStorage{std::string(ActivityManager::kStorageKey)};
};

class ActivityGame {
 public:
  static ActivityGame& Instance();

  // Plays the current event level from the home screen; nothing while another game runs.
  void StartOnActivityGame();
  // An event level from the event level table (6 x 5 without a row), timed by the time tuner, without a fixed style.
  board::LevelData GetActivityLevelData(int32_t levelId);
  // Leaves the event level for the event's view (through the level controller's way home).
  void ToEvent();

  bool IsActivityGame = false;  // an event level is being played
  bool IsNeedToEvent = false;   // on returning home, open the Events view
};

// Passed below the current event level, Current on it, Waiting above.
struct Tool {
  static LevelState GetLevelState(int32_t levelId);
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
  ActivityRewardData Clone() const { return *this; }
};

// Seven integers in that order; a cell that does not parse gives 0.
class ActivityRewardDatas : public data::BaseData<ActivityRewardData> {
 public:
  ActivityRewardData Parse(const data::Cells& cells) override;
};

// The event entry button of the home view.
class HomeActivityButton : public engine::Component {
 public:
  // Takes the running event or starts the next startable one (with its info dialog and background), then sets the
  // button up.
  void CheckActivityState();
  void InitButton(const ActivityModel* model);
  void ClickEntranceBtn();
  void ClickTipBtn();
  void StartOneActivityGame() {}

  engine::Ref<engine::Button> EntranceBtn;
  engine::Ref<engine::Button> TipBtn;
  engine::Ref<engine::Label> EntranceText;
  engine::Ref<engine::Node> Root;  // what hides without an event (the button's slot)
};

// The Events view of the home screen: the route of the current event and the awards won.
class EventView : public shell::BaseView {
 public:
  EventView();
  ~EventView() override;

  void OnEnter() override;
  void OnExit() override;
  void ChangUIForEmptyActivity();
  void ChangeViewBtnUI();
  void ClickEventBtn();
  void ClickRewardBtn();
  void ClickViewBtn();
  void ClickObtainBadgeBtn();
  void Refresh();
  void CheckBadge();
  void KillAnimation();
  std::vector<std::pair<int32_t, int32_t>> GetRandomItem() const;

  std::unique_ptr<EventRouteComponent> Route;
  std::unique_ptr<EventBadgeComponent> Badges;
  engine::Ref<engine::Button> EventBtn, AwardsBtn, ViewButton, GetRewardBtn;
  engine::Ref<engine::Image> PanelBgImage, ContentBgImg, ViewButtonImage;
  std::vector<engine::Ref<engine::Node>> ViewContentBgs, ContentBgImgs;
  engine::Ref<engine::Node> TopDecorateImg, EventScrollTransform, RewardsShopScrollTransform, mask, BgContainer,
      BorderBgImg, CountDownParent, AwardAniImage, AwardEffectContainer, AwardEffectMask;
  engine::Ref<engine::Label> CountDownText, EmptyTipText, ChallengeText, ShowAwardsText;
  bool isSelectedRouteTab = true;
  bool isEventContentShow = true;

 protected:
  void Awake() override;
  void OnStart() override;
  void Update() override;

 private:
  void CheckBadgeForGroupB();
  bool created_ = false;
};

}  // namespace sidemodes
