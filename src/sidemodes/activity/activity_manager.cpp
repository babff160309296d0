// The events' schedule and bookkeeping: which event is current and in what state (the settings store), what the
// player won in it (the record "InAppActivityData"), and the entry into an event level. The home entry starts
// events (home_activity_button.cpp); the level controller and the level builder call in from play/ and board/.
#include <algorithm>
#include <charconv>
#include <chrono>

#include "base/collection_extension.h"
#include "base/small_utilities.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/settings_access.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "experiments/experiment_switches.h"
#include "play/game_controller.h"
#include "services/analysis_util.h"
#include "shell/scene_controller.h"
#include "sidemodes/activity.h"

namespace sidemodes {

namespace {
// Drives an event from its start to its end. StartNextActivity makes an event current, and the
// tests for clearance and for running out of time move its state on, so merely asking about an
// event can write to the settings. The current id, the states, the start time and the next level
// sit in the settings; badges, dates and the highest level sit in the saved record.
// UpdateActivityLevel has to run before ObtainedBadge, which looks one level back. ActivityGame
// takes the same level id into the game scene and fills the level's data from the level table.
constexpr std::string_view kLog = "Activity";

// Accepts the text only when the whole of it is one number that fits 64 bits. "12" gives 12, while
// "", " 12", "12a" and an overflowing number give nullopt, so each caller picks its own fallback.
std::optional<int64_t> ParseInt64(std::string_view text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Every event has a state of its own: event 7 is stored under the common key followed by "_7".
std::string StateKey(int32_t id) { return std::string(ActivityManager::KeyActivityState) + "_" + std::to_string(id); }

std::string_view StateName(ActivityState state) {
  switch (state) {
    case ActivityState::NotStart: return "NotStart";
    case ActivityState::Doing: return "Doing";
    case ActivityState::Ended: return "Ended";
    case ActivityState::Completed: return "Completed";
  }
  // Reached only by a number cast into the enum from outside its four values; GetActivityState
  // reads such numbers as Completed too.
  return "Completed";
}
}  // namespace

std::string BadgeAddress(int32_t badgeId) {
  return "InAppActivity/christmas/in_app_activity_badge_" + std::to_string(badgeId);
}

// ---- rows ------------------------------------------------------------------------------------------------------

std::vector<int32_t> ActivityModel::TileIds() const {
  // Cuts the text at the commas and keeps the pieces that are numbers: "3,7,12" gives 3, 7 and 12,
  // while "3,x,12" gives 3 and 12. An empty text gives an empty list, which GetOneStyleId checks
  // for.
  std::vector<int32_t> out;
  std::string_view rest = tileIds;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    if (auto v = ParseInt64(rest.substr(0, comma))) out.push_back(int32_t(*v));
    // The last piece has no comma after it; without this stop, npos + 1 would wrap to 0 and the
    // loop would never end.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return out;
}

// "7*8" gives 7 columns and 8 rows. Both numbers must also be above zero, so "0*8" falls back to
// (6, 5) just as "7x8" does, and no caller gets a board without cells.
std::pair<int32_t, int32_t> ActivityLevelModel::GetActivityGame() const {
  const size_t star = layout.find('*');
  if (star != std::string::npos) {
    auto columns = ParseInt64(std::string_view(layout).substr(0, star));
    auto rows = ParseInt64(std::string_view(layout).substr(star + 1));
    if (columns && rows && *columns > 0 && *rows > 0) return {int32_t(*columns), int32_t(*rows)};
  }
  return {6, 5};
}

// ---- the record ------------------------------------------------------------------------------------------------

ActivityData* InAppActivityData::GetActivityDataViaId(int32_t id) {
  for (auto& d : activityDataList)
    if (d.ActivityId == id) return &d;
  return nullptr;
}

void InAppActivityData::AddActivityData(int32_t id, int64_t start, int64_t end,
                                        data::SerializableDictionary<int32_t, int64_t> badges) {
  // The first entry for an id wins. Replacing it would throw away the badges and dates already
  // held there.
  if (GetActivityDataViaId(id)) {
    engine::LogInfo(kLog, "AddActivityData activity = {} has been Added!!!", id);
    return;
  }
  activityDataList.emplace_back(id, start, end, std::move(badges));
}

// Does nothing when the event already has an entry, so a repeated call keeps the first start date,
// the level and the badges. A new entry starts with no badges and MaxLevel 0.
void InAppActivityData::AddActivityDate(int32_t id, int64_t start, int64_t normalEndDate) {
  if (!GetActivityDataViaId(id))
    activityDataList.emplace_back(id, start, normalEndDate, data::SerializableDictionary<int32_t, int64_t>{});
}

void InAppActivityData::AddActivityEndDate(int32_t id, int64_t end) {
  if (auto* d = GetActivityDataViaId(id)) d->EndDate = end;
}

void InAppActivityData::AddActivityBadge(int32_t id, int32_t badgeId, int64_t time) {
  auto* d = GetActivityDataViaId(id);
  if (!d) {
    engine::LogWarning(kLog, "activityData is Null!!!");
    return;
  }
  auto& badges = d->BadgeGetDateDic.Dictionary();
  // A badge won again keeps its first date and is not reported to analytics a second time.
  if (badges.count(badgeId)) return;
  badges[badgeId] = time;
  // Badge ids start at 3 in the picture table, while the reported number starts at 0: badge 3 is
  // sent as 0 and badge 12 as 9.
  services::AnalysisUtil::Instance().Send_event_bonus_claim(kEventName, badgeId - 3);
}

void InAppActivityData::UpdateActivityMaxLevel(int32_t id, int32_t level) {
  if (auto* d = GetActivityDataViaId(id)) d->MaxLevel = level;
}

int32_t InAppActivityData::GetActivityMaxLevel(int32_t id) {
  auto* d = GetActivityDataViaId(id);
  // An event without an entry counts as standing at level 1, which is also the default of
  // GetCurrentActivityLevelId.
  return d ? d->MaxLevel : 1;
}

std::vector<int32_t> InAppActivityData::GetBadgeObtainedIdList(int32_t id) {
  std::vector<int32_t> out;
  if (auto* d = GetActivityDataViaId(id))
    for (const auto& [badge, time] : d->BadgeGetDateDic.Dictionary()) out.push_back(badge);  // ascending
  return out;
}

bool InAppActivityData::IsBadgeObtained(int32_t id, int32_t badgeId) {
  auto* d = GetActivityDataViaId(id);
  return d && d->BadgeGetDateDic.Dictionary().count(badgeId) > 0;
}

int64_t InAppActivityData::GetActivityModelStartDate(int32_t id) {
  auto* d = GetActivityDataViaId(id);
  return d ? d->StartDate : ActivityConstants::ErrorNum;
}

// ---- the manager -----------------------------------------------------------------------------------------------

ActivityManager& ActivityManager::Instance() {
  static engine::RunLocal<ActivityManager> instance;
  return *instance;
}

ActivityManager::ActivityManager() : _activityDataManager(std::string(kStorageKey)) {
  CsvInAppActivityReadMgr::Ins();
  CsvActivityLevelReadMgr::Ins();
}

InAppActivityDataSaveManager& InAppActivityDataSaveManager::Instance() {
  static engine::RunLocal<InAppActivityDataSaveManager> instance;
  return *instance;
}

const std::vector<ActivityModel>& ActivityManager::ActivityModels() const {
  return CsvInAppActivityReadMgr::Ins().GetAllModel();
}
const std::vector<ActivityLevelModel>& ActivityManager::ActivityLevelModels() const {
  return CsvActivityLevelReadMgr::Ins().GetAllModel();
}
InAppActivityData& ActivityManager::Data() { return _activityDataManager.Data(); }

// Whole Unix seconds from the application's clock. Start times, end tests and badge dates all use
// this one source, so they can be compared directly.
int64_t ActivityManager::Now() const {
  return std::chrono::duration_cast<std::chrono::seconds>(engine::Application::Current().Now().time_since_epoch())
      .count();
}

bool ActivityManager::IsNoActivityFunc() const { return experiments::LocalExp26::Instance().IsExpA(); }

int32_t ActivityManager::GetCurrentActivityId() const {
  return data::settings::GetInt(KeyCurrentActivityModelID, ActivityConstants::ErrorNum);
}
void ActivityManager::SaveCurrentActivityId(int32_t id) { data::settings::SetInt(KeyCurrentActivityModelID, id); }

const ActivityModel* ActivityManager::GetActivityModelViaId(int32_t id) const {
  for (const auto& m : ActivityModels())
    if (m.id == id) return &m;
  return nullptr;
}

const ActivityModel* ActivityManager::GetCurrentActivityModel() const {
  const int32_t id = GetCurrentActivityId();
  return id == ActivityConstants::ErrorNum ? nullptr : GetActivityModelViaId(id);
}

// Null when there is no current event, and also when the current one is cleared or over. The test
// in between may store a new state and reset the background, so this is more than a plain read.
const ActivityModel* ActivityManager::GetCurrentDoingActivityModel() {
  const ActivityModel* model = GetCurrentActivityModel();
  if (IsCurrentActivityClearanceOrFinished()) return nullptr;
  return model;
}

int32_t ActivityManager::GetCurrentActivityBg() {
  const ActivityModel* model = GetCurrentDoingActivityModel();
  // -1 stands both for no running event and for a row with a negative bgId; a bgId of 0 is passed
  // on as it is.
  return !model || model->bgId < 0 ? -1 : model->bgId;
}

// Collects the events that were never started, picks one and tests only that one. With priorities
// 5, 5 and 2 on ids 4, 2 and 1 the pick is id 2. If it cannot start yet the result is null, and
// the events ranked below it wait as well.
const ActivityModel* ActivityManager::GetNextCanBeStartedActivity() const {
  std::vector<const ActivityModel*> candidates;
  for (const auto& m : ActivityModels())
    if (GetActivityState(m.id) == ActivityState::NotStart) candidates.push_back(&m);
  if (candidates.empty()) return nullptr;
  // The highest priority, then the lowest id among those.
  const auto best = std::min_element(candidates.begin(), candidates.end(), [](const auto* a, const auto* b) {
    return a->priority != b->priority ? a->priority > b->priority : a->id < b->id;
  });
  return IsActivityCanStart(**best) ? *best : nullptr;
}

bool ActivityManager::IsActivityCanStart(const ActivityModel& model) const {
  const int64_t now = Now();
  const int64_t length = GetDaysToSeconds(model.continueDays);
  // The start type decides what startCondition means: a time in Unix seconds for SpecificTime,
  // another event's id for SpecificActivity, and a level of the main game for Main.
  switch (ActivityStartType(model.startType)) {
    case ActivityStartType::SpecificTime: return now < int64_t(model.startCondition) + length;
    // The other event must be cleared, not just over: Ended does not count here. This is why the
    // clearance test runs before the time test elsewhere.
    case ActivityStartType::SpecificActivity: return GetActivityState(model.startCondition) == ActivityState::Completed;
    case ActivityStartType::Main:
      if (data::GameInstance::Instance().NormalMaxLevel() < model.startCondition) return false;
      // Without a start date the reached level is enough. With one, the present must lie strictly
      // between the start and the start plus the event's length.
      if (model.startDate <= 0) return true;
      return model.startDate < now && now < model.startDate + length;
  }
  // A startType outside the three known values never starts an event.
  return false;
}

// The id is saved first because the rest of the code finds the event through it. The start time
// goes to the settings for the end test, and AddActivityDate puts the dates in the record for the
// time display.
void ActivityManager::StartNextActivity(const ActivityModel& model) {
  SaveCurrentActivityId(model.id);
  SetActivityState(ActivityState::Doing, model.id);
  SetActivityModelStartTime();
  AddActivityDate(model);
}

ActivityState ActivityManager::GetActivityState(int32_t id) const {
  const int32_t stored = data::settings::GetInt(StateKey(id), int32_t(ActivityState::NotStart));
  // A key that was never written reads as NotStart. Any stored number outside 1 to 3 reads as
  // Completed, so an unknown value cannot make an event start over.
  if (stored >= 1 && stored <= 3) return ActivityState(stored);
  return ActivityState::Completed;
}

void ActivityManager::SetActivityState(ActivityState state, int32_t id) {
  engine::LogInfo(kLog, "SetActivityState = {}, {}", id, StateName(state));
  data::settings::SetInt(StateKey(id), int32_t(state));
}

void ActivityManager::SetActivityModelStartTime() {
  data::settings::SetString(KeyActivityStartTime, std::to_string(Now()));
}

std::string ActivityManager::GetActivityModelStartTime() const {
  // The fallback is ErrorNum written as text; IsActivityEnded parses it back and takes it as a
  // missing start time.
  return data::settings::GetString(KeyActivityStartTime).value_or("-9");
}

// Asking is also what ends an event: once the time is up, this call stores Ended and may reset the
// background. With no current event it returns false. For an id other than the current one, or one
// with no row in the table, it returns true and stores nothing.
bool ActivityManager::IsActivityEnded(int32_t activityId) {
  const int32_t cur = GetCurrentActivityId();
  if (cur == ActivityConstants::ErrorNum) {
    engine::LogWarning(kLog, "Current Activity Id {} Is ErrorNum!!", ActivityConstants::ErrorNum);
    return false;
  }
  const ActivityState before = GetActivityState(cur);
  if (before == ActivityState::Ended) return true;
  if (activityId != cur) {
    engine::LogWarning(kLog, "Current Activity Id {} != {}", cur, activityId);
    return true;
  }
  const ActivityModel* model = GetActivityModelViaId(activityId);
  if (!model) return true;
  // A missing or unreadable start time becomes ErrorNum, which skips the early return below, so
  // such an event ends at once instead of running forever.
  const int64_t start = ParseInt64(GetActivityModelStartTime()).value_or(ActivityConstants::ErrorNum);
  const int64_t now = Now();
  // Only the end counts: a clock set back before the start does not end the event for good.
  if (start != ActivityConstants::ErrorNum && now < start + GetDaysToSeconds(model->continueDays)) return false;
  SetActivityState(ActivityState::Ended, activityId);
  // A cleared event is tested again at every visit: the player's own choice of background stays unless this ends a
  // running event or the event's background is still the one chosen.
  auto& game = data::GameInstance::Instance();
  if (before == ActivityState::Doing || game.CurrentBackground() == model->bgId) game.SetCurrentBackground(0);
  return true;
}

// No current event counts as ended here, while IsActivityEnded and
// IsCurrentActivityClearanceOrFinished answer false in that case.
bool ActivityManager::IsCurrentActivityEnded() {
  const int32_t cur = GetCurrentActivityId();
  return cur == ActivityConstants::ErrorNum || IsActivityEnded(cur);
}

bool ActivityManager::IsActivityClearance(int32_t activityId) {
  if (!GetActivityModelViaId(activityId)) return false;
  // The stored level is the next one to play, so the event is cleared once it passes the last row:
  // with 30 rows, 30 means the last level is still open and 31 means cleared. Each call on a
  // cleared event stores Completed again.
  if (Data().GetActivityMaxLevel(activityId) > int32_t(ActivityLevelModels().size())) {
    SetActivityState(ActivityState::Completed, activityId);
    return true;
  }
  return false;
}

bool ActivityManager::IsActivityClearanceOrFinished(int32_t id) {
  // Clearance must be asked first. For a cleared event whose time has also run out, the time test
  // could store Ended over Completed, and an event waiting for this one to be completed would not
  // start.
  return IsActivityClearance(id) || IsActivityEnded(id);
}

// The guard keeps ErrorNum away from the clearance test. IsActivityEnded handles it by itself: it
// logs a warning and returns false.
bool ActivityManager::IsCurrentActivityClearanceOrFinished() {
  const int32_t cur = GetCurrentActivityId();
  if (cur != ActivityConstants::ErrorNum && IsActivityClearance(cur)) return true;
  return IsActivityEnded(cur);
}

void ActivityManager::AddActivityDate(const ActivityModel& model) {
  const int64_t now = Now();
  Data().AddActivityDate(model.id, now, now + GetDaysToSeconds(model.continueDays));
}

// From one day up it shows days and hours, below that hours and minutes: 183900 seconds give 2 and
// 3, and 11100 seconds give 3 and 5. The clamps to 0 keep a time already past from showing
// negative numbers.
std::string ActivityManager::GetSecondsToDays(int64_t s) {
  const int64_t hours = std::max<int64_t>(0, (s % 86400) / 3600);
  // In the player's language: the units are words of their own ("13T 23Std", "13日23時間").
  if (s >= 86400)
    return fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("{0}d{1}h")), s / 86400, hours);
  const int64_t minutes = std::max<int64_t>(0, ((s % 86400) % 3600) / 60);
  return fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("{0}h{1}m")), hours, minutes);
}

std::string ActivityManager::GetActivityTimeLeft(int32_t id) {
  const ActivityData* record = Data().GetActivityDataViaId(id);
  const ActivityModel* model = GetActivityModelViaId(id);
  if (!record || !model) return "-1";
  // Counts from the start in the record and the length in the table; the record's EndDate is not
  // read, so a changed continueDays shows at once.
  return GetSecondsToDays(record->StartDate + GetDaysToSeconds(model->continueDays) - Now());
}

std::string ActivityManager::GetCurrentActivityContinueTime() {
  const int32_t cur = GetCurrentActivityId();
  return cur == ActivityConstants::ErrorNum ? "00" : GetActivityTimeLeft(cur);
}

// When both ends fall in one year, the year is written once at the end; otherwise each day carries
// its own year. Without a current event the text is empty.
std::string ActivityManager::GetCurrentActivityDurationDate() {
  const ActivityModel* model = GetCurrentActivityModel();
  if (!model) return {};
  const int64_t start = Data().GetActivityModelStartDate(model->id);
  const int64_t end = start + GetDaysToSeconds(model->continueDays);
  const auto [startDay, startYear] = base::DateUtil::SecondToDateYear(start);
  const auto [endDay, endYear] = base::DateUtil::SecondToDateYear(end);
  if (startYear == endYear) return startDay + " - " + endDay + " ," + startYear;
  return startDay + "," + startYear + " - " + endDay + "," + endYear;
}

int32_t ActivityManager::GetCurrentActivityLevelId() const {
  return data::settings::GetInt(KeyCurrentActivityLevel, 1);
}
void ActivityManager::SaveCurrentActivityLevelId(int32_t id) { data::settings::SetInt(KeyCurrentActivityLevel, id); }

// levelId is the level to play next, not the one just won. The settings and the record must both
// get it: the settings choose the level to open, and the record decides whether the event is
// cleared.
void ActivityManager::UpdateActivityLevel(int32_t levelId) {
  SaveCurrentActivityLevelId(levelId);
  const ActivityModel* model = GetCurrentActivityModel();
  if (!model) return;  // the event game is entered only from a current event
  // UpdateActivityMaxLevel ignores an event without an entry, so a missing entry is made first,
  // with the present as its start date.
  if (!Data().GetActivityDataViaId(model->id)) AddActivityDate(*model);
  Data().UpdateActivityMaxLevel(model->id, levelId);
  SaveActivityData();  // the level stands in the settings at once; the record keeps pace with it
}

// Picks one of the event's picture sets at random. 0 means there is no current event or it lists
// no sets; the check also keeps an empty list away from Random.
int32_t ActivityManager::GetOneStyleId() const {
  const ActivityModel* model = GetCurrentActivityModel();
  if (!model) return 0;
  const auto ids = model->TileIds();
  return ids.empty() ? 0 : base::RandomExtension::Random(ids);
}

// Null is the normal answer for a level that carries no badge. If two rows name the same level,
// the first one counts.
const ActivityBadgeModel* ActivityManager::GetBadge(int32_t levelId) const {
  for (const auto& b : CsvActivityBadgeMgr::Ins().GetAllModel())
    if (b.ridId == levelId) return &b;
  engine::LogInfo(kLog, "GetBadge Can not get badge levelId = {}", levelId);
  return nullptr;
}

bool ActivityManager::IsBadgeLevel(int32_t levelId) const {
  // Event levels and normal levels use the same numbers, so without the first test a normal level
  // 5 would pass for a badge level whenever event level 5 has a badge.
  return ActivityGame::Instance().IsActivityGame && GetBadge(levelId) != nullptr;
}

// Hands out the badge of the level just won. The current level has already moved on by then: with
// 6 stored, the badge looked up is that of level 5. Called before UpdateActivityLevel, it would
// look at the level before.
std::optional<ActivityBadgeModel> ActivityManager::ObtainedBadge() {
  const int32_t id = GetCurrentActivityId();
  const int32_t level = GetCurrentActivityLevelId() - 1;
  const ActivityBadgeModel* badge = GetBadge(level);
  if (!badge) {
    engine::LogInfo(kLog, "ObtainedBadge Can not get Badge for Activity {} && Level {}", id, level);
    return std::nullopt;
  }
  Data().AddActivityBadge(id, badge->badgeId, Now());
  // Written at once: the level has already moved past the badge level, so a badge lost with the run could not be
  // won again.
  SaveActivityData();
  return *badge;
}

bool ActivityManager::IsBadgeObtained(int32_t activityId, int32_t badgeId) {
  return Data().IsBadgeObtained(activityId, badgeId);
}

std::vector<int32_t> ActivityManager::GetCurrentActivityAllBadgeObtainedIds() {
  const int32_t cur = GetCurrentActivityId();
  if (cur == ActivityConstants::ErrorNum) return {};
  return Data().GetBadgeObtainedIdList(cur);
}

// Reports a won badge once, for the panel that shows it. It looks one level back, as ObtainedBadge
// does, and needs the badge to be in the record already.
std::optional<ActivityBadgeModel> ActivityManager::CheckNewObtainedBadge() {
  const int32_t level = GetCurrentActivityLevelId() - 1;
  const ActivityBadgeModel* badge = GetBadge(level);
  if (!badge) return std::nullopt;
  if (IsDisplayedBadgePanel(level) || !IsBadgeObtained(GetCurrentActivityId(), badge->badgeId)) return std::nullopt;
  // Noted before the badge is returned, so the next call for the same level gives nullopt and the
  // panel does not come up twice.
  UpdateDisplayedBadgePanelId(level);
  return *badge;
}

// Each event has its own key, made of the prefix and the id. Any stored value other than ErrorNum
// means the dialog was shown; SetActivityDialogShow stores the id itself.
bool ActivityManager::IsActivityDialogShowed(int32_t id) const {
  return data::settings::GetInt(std::string(KeyCurrentActivityDialogShow) + std::to_string(id),
                                ActivityConstants::ErrorNum) != ActivityConstants::ErrorNum;
}
void ActivityManager::SetActivityDialogShow(int32_t id) {
  data::settings::SetInt(std::string(KeyCurrentActivityDialogShow) + std::to_string(id), id);
}

std::string ActivityManager::ReadDisplayedBadgePanelId() const {
  return data::settings::GetString(KeyDisplayedBadgePanelLevelId).value_or("");
}
bool ActivityManager::IsDisplayedBadgePanel(int32_t levelId) const {
  return ReadDisplayedBadgePanelId().find(std::to_string(levelId)) != std::string::npos;
}
void ActivityManager::UpdateDisplayedBadgePanelId(int32_t levelId) {
  if (IsDisplayedBadgePanel(levelId)) return;
  // The shown levels form one text in which each is preceded by a comma: after levels 5 and 8 it
  // reads ",5,8".
  data::settings::SetString(KeyDisplayedBadgePanelLevelId, ReadDisplayedBadgePanelId() + "," + std::to_string(levelId));
}

bool ActivityManager::SaveActivityData() { return _activityDataManager.Save(); }

// ---- the event game --------------------------------------------------------------------------------------------

ActivityGame& ActivityGame::Instance() {
  static engine::RunLocal<ActivityGame> instance;
  return *instance;
}

// Leaves everything as it is when a game is already running. Otherwise the flag, the mode, the
// level and the origin are set before ToGame, so that code run by the scene change finds them in
// place.
void ActivityGame::StartOnActivityGame() {
  auto& game = data::GameInstance::Instance();
  if (game.IsGaming) {
    engine::LogInfo(kLog, "Is Playing another game!!!!");
    return;
  }
  IsActivityGame = true;
  game.CurrentChallengeMode = data::ChallengeMode::Normal;
  game.SetCurrentLevel(ActivityManager::Instance().GetCurrentActivityLevelId());
  game.LastGameFromScene = data::GameInstance::GameFromScene::Home;
  shell::SceneController::Instance().ToGame(false);
}

board::LevelData ActivityGame::GetActivityLevelData(int32_t levelId) {
  board::LevelData level;
  level.Level = levelId;
  // -1 is timed: the level builder gives it the tuned limit of its size.
  level.Time = -1;
  // These values are the same for every event level; only the size, bombs, rockets, rebirths and
  // move come from the table.
  level.Repeat = 2;
  level.UpdateStyle = -1;
  level.Style = -1;
  level.IceCoverCount = level.SnowCoverCount = level.Stone = level.Wood = 0;
  // The table is keyed by the level id as text, matching ActivityLevelModel::Key.
  const ActivityLevelModel* row = CsvActivityLevelReadMgr::Ins().GetModel(std::to_string(levelId));
  // A level without a row still gets a playable board, 6 by 5 with no extras and no movement,
  // instead of an error.
  if (!row) {
    level.Column = 6;
    level.Row = 5;
    level.LandmineCount = level.RealLandmineCout = level.Rocket = level.RebirthCount = level.RealRebirthCount = 0;
    level.MoveWay = level.MoveDirection = -1;
    return level;
  }
  std::tie(level.Column, level.Row) = row->GetActivityGame();
  // The row has one bomb number for two fields, which therefore start out equal; move and rebirth
  // are doubled in the same way below.
  level.LandmineCount = level.RealLandmineCout = row->bomb;
  level.Rocket = row->rocket;
  level.MoveWay = level.MoveDirection = row->move;
  level.RebirthCount = level.RealRebirthCount = row->rebirth;
  return level;
}

void ActivityGame::ToEvent() {
  // Raised before leaving, so that code run by either way home already sees it. The controller is
  // asked first because a game may be open; without one the scene changes directly.
  IsNeedToEvent = true;
  if (auto* controller = play::GameController::Instance()) {
    controller->BackToHomeForInAppActivity();
  } else {
    shell::SceneController::Instance().ToHome();
  }
}

// With level 4 current, level 3 is Passed, 4 is Current and 5 is Waiting. Only the stored level
// counts, not the record.
LevelState Tool::GetLevelState(int32_t levelId) {
  const int32_t current = ActivityManager::Instance().GetCurrentActivityLevelId();
  return levelId < current ? LevelState::Passed : levelId == current ? LevelState::Current : LevelState::Waiting;
}

// ---- the chest track's rows ------------------------------------------------------------------------------------

ActivityRewardData ActivityRewardDatas::Parse(const data::Cells& cells) {
  // Short rows are allowed: cells that are missing or do not read as a number stay 0, and cells
  // after the seventh are ignored. The order of the cells is the order of the fields in
  // ActivityRewardData.
  int32_t v[7] = {};
  for (size_t i = 0; i < 7 && i < cells.size(); ++i) v[i] = int32_t(ParseInt64(cells[i]).value_or(0));
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

}  // namespace sidemodes
