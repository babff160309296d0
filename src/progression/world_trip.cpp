// The world trip's record, its chapter lookup and the listener that unlocks chapters and landmarks after a win.
// The map's model is in world_trip_model.cpp; the map scene in worldtrip/.
#include "progression/world_trip.h"

#include "base/logging/log_utils.h"
#include "data/game_instance.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"
#include "experiments/experiment_switches.h"
#include "play/game_controller.h"
#include "shell/event_channels.h"
#include "sidemodes/activity.h"

namespace progression {

// ---- the record --------------------------------------------------------------------------------------------------

WorldTripSaveSystem& WorldTripSaveSystem::Instance() {
  static engine::RunLocal<WorldTripSaveSystem> instance;
  return *instance;
}

WorldTripData& WorldTripSaveSystem::WorldTripData() { return DataHold.Data(); }

// An id with no entry counts as locked. The lookup uses find because indexing would add an entry
// to the saved record.
bool WorldTripSaveSystem::GetChapterUnlockState(int32_t id) {
  const auto& chapters = WorldTripData().ChapterDatas.Dictionary();
  auto it = chapters.find(id);
  return it != chapters.end() && it->second.Unlock;
}

bool WorldTripSaveSystem::GetLandmarkUnlockState(int32_t id) {
  const auto& landmarks = WorldTripData().LandmarkDatas.Dictionary();
  auto it = landmarks.find(id);
  return it != landmarks.end() && it->second.Unlock;
}

// Returns true only when the chapter had no entry yet, which callers take as the sign to celebrate
// and save. An existing entry is left as it is.
bool WorldTripSaveSystem::UnlockChapter(int32_t id) {
  auto& record = WorldTripData();
  auto& chapters = record.ChapterDatas.Dictionary();
  if (chapters.contains(id)) return false;
  chapters[id] = ChapterData{true};
  // Ids below 1 stand for the open stretch after the last chapter, marked by -1. Otherwise the
  // count goes up by one and is not set from the id: with LatestChapter at 2, a new chapter 3
  // makes it 3.
  if (id < 1)
    record.LatestChapter = -1;
  else
    ++record.LatestChapter;
  return true;
}

bool WorldTripSaveSystem::UnlockLandmark(int32_t id) {
  auto& landmarks = WorldTripData().LandmarkDatas.Dictionary();
  auto it = landmarks.find(id);
  // A known landmark is switched on but reported as not new, so CheckLandmark neither advances the
  // id nor plays it again.
  if (it != landmarks.end()) {
    it->second.Unlock = true;
    return false;
  }
  landmarks[id] = LandmarkData{true};
  return true;
}

// This id is the landmark to try next. CheckLandmark moves it on only after a new unlock, so
// landmarks open one at a time in id order.
void WorldTripSaveSystem::AddUnlockLandmarkID() { ++WorldTripData().unlockLandmarkID; }
int32_t WorldTripSaveSystem::GetUnlockLandmarkID() { return WorldTripData().unlockLandmarkID; }
void WorldTripSaveSystem::AddLatestChapter() { ++WorldTripData().LatestChapter; }
void WorldTripSaveSystem::SetUnlimitChapter() { WorldTripData().LatestChapter = -1; }
bool WorldTripSaveSystem::IsUnlimitChapter() { return WorldTripData().LatestChapter == -1; }
int32_t WorldTripSaveSystem::LatestChapter() { return WorldTripData().LatestChapter; }
bool WorldTripSaveSystem::NeedPlayChapter() { return WorldTripData().NeedPlayChapter; }
void WorldTripSaveSystem::SetNeedPlayChapter(bool need) { WorldTripData().NeedPlayChapter = need; }
bool WorldTripSaveSystem::NeedPlayLandmark() { return WorldTripData().NeedPlayLandmark; }
void WorldTripSaveSystem::SetNeedPlayLandmark(bool need) { WorldTripData().NeedPlayLandmark = need; }
bool WorldTripSaveSystem::NeedPlayTheme() { return WorldTripData().NeedPlayTheme; }
void WorldTripSaveSystem::SetNeedPlayTheme(bool need) { WorldTripData().NeedPlayTheme = need; }
int32_t WorldTripSaveSystem::NeedPlayThemeIndex() { return WorldTripData().NeedPlayThemeIndex; }
void WorldTripSaveSystem::SetNeedPlayThemeIndex(int32_t index) { WorldTripData().NeedPlayThemeIndex = index; }
int32_t WorldTripSaveSystem::CurrentContentIndex() { return WorldTripData().CurrentContentIndex; }
void WorldTripSaveSystem::SetCurrentContentIndex(int32_t index) { WorldTripData().CurrentContentIndex = index; }
int32_t WorldTripSaveSystem::CurrentNodeIndex() { return WorldTripData().CurrentNodeIndex; }
void WorldTripSaveSystem::SetCurrentNodeIndex(int32_t index) { WorldTripData().CurrentNodeIndex = index; }

// Drops the pending chapter, landmark and theme plays in memory only; storage sees it at the next
// SaveData. NeedPlayThemeIndex keeps its value.
void WorldTripSaveSystem::EnterCheck() {
  auto& record = WorldTripData();
  record.NeedPlayChapter = false;
  record.NeedPlayLandmark = false;
  record.NeedPlayTheme = false;
}

// The setters above change only the record in memory, so a caller that needs a change to last must
// call this.
bool WorldTripSaveSystem::SaveData() {
  // The namespace is spelled out because inside this class the bare name means the member
  // function, not the type.
  WorldTripData().LatestVersion = progression::WorldTripData::CurrentVersion;
  return DataHold.Save();
}

// ---- chapters of levels ------------------------------------------------------------------------------------------

int32_t WorldTripUtil::GetCurrentChapter(int32_t level) {
  // Both ends of a row are inclusive and the first match wins. With rows 1-20 and 21-50, level 20
  // is in the first and level 21 in the second.
  const auto& rows = CsvWorldTripChapterMgr::Ins().mModelArray;
  for (const auto& row : rows)
    if (row.start_lv <= level && level <= row.end_lv) return row.chapter_id;
  // Past the last row gives -1, the open stretch; with those rows, level 51 does. An empty table,
  // a level before the first row or a gap gives 0. This relies on the last row having the highest
  // end_lv.
  if (!rows.empty() && level > rows.back().end_lv) return -1;
  return 0;
}

// ---- the listener ------------------------------------------------------------------------------------------------

void WorldTripListener::Awake() {
  auto& assets = engine::Assets::Instance();
  if (!_worldTripChapterChannel && assets.Has(kWorldTripChapterChannel))
    _worldTripChapterChannel = assets.Load<shell::IntEventChannelSO>(kWorldTripChapterChannel);
  if (!_worldTripLandmarkChannel && assets.Has(kWorldTripLandmarkChannel))
    _worldTripLandmarkChannel = assets.Load<shell::IntEventChannelSO>(kWorldTripLandmarkChannel);
  // Starting from the saved chapter makes SaveNewChapter skip levels that lie in a chapter already
  // reached.
  _lastChapter = WorldTripSaveSystem::Instance().LatestChapter();
}

// Both handlers hang on the landmark channel and are held by listening_, so OnDisable ends them
// together. They capture this, so they must be ended before the listener goes away.
void WorldTripListener::OnEnable() {
  if (!_worldTripLandmarkChannel) return;
  _worldTripLandmarkChannel->OnEventRaised.Add(listening_, [this](int32_t level) { CheckLandmark(level); });
  _worldTripLandmarkChannel->OnEventRaised.Add(listening_, [this](int32_t level) { CheckTheme(level); });
}

void WorldTripListener::OnDisable() { listening_.EndAll(); }

void WorldTripListener::StartNextGame() {
  if (auto* game = play::GameController::Instance()) game->NextGame();
}

// Each call either starts the next game or leaves a new landmark flagged to be played, in which
// case no game is started here.
void WorldTripListener::CheckLandmark(int32_t level) {
  // An event level's number is no level of the trip: it unlocks nothing, and its Next goes on to the next level.
  if (sidemodes::ActivityGame::Instance().IsActivityGame) {
    StartNextGame();
    return;
  }
  auto& trip = WorldTripSaveSystem::Instance();
  // The chapter is looked up for the level that follows. If a chapter ends at level 20, a call
  // with 20 already opens the one that starts at 21.
  SaveNewChapter(level + 1);
  if (level == 0) {
    StartNextGame();
    return;
  }
  const int32_t id = trip.GetUnlockLandmarkID();
  const data::CsvLandMark* row = data::CsvLandMarkMgr::Ins().GetModel(std::to_string(id));
  // The level must equal the row's condition; a higher one does not open the landmark.
  // UnlockLandmark comes last because it writes to the record and must run only once the level
  // matches.
  if (row && row->condition_global == level && trip.UnlockLandmark(id)) {
    trip.AddUnlockLandmarkID();
    trip.SetNeedPlayLandmark(true);
    // Kept at once: a process that ends before the next pause must not block every later landmark.
    trip.SaveData();
    return;
  }
  StartNextGame();
}

void WorldTripListener::SaveNewChapter(int32_t level) {
  auto& trip = WorldTripSaveSystem::Instance();
  int32_t chapter = WorldTripUtil::GetCurrentChapter(level);
  // _lastChapter is the chapter handled last, so further levels in it cost no unlock or save.
  if (chapter == _lastChapter) return;
  auto& table = CsvWorldTripChapterMgr::Ins();
  if (chapter > table.GetAllModeCount()) {
    engine::LogError("WorldTrip", "超出设定章节");
    return;
  }
  // Without a row of its own, 0 means no chapter covers the level and nothing is recorded, while
  // -1 is the open stretch and is unlocked under that id.
  if (!table.GetModel(std::to_string(chapter))) {
    if (chapter == 0) return;
    if (chapter == -1) {
      _lastChapter = -1;
      const bool isNew = trip.UnlockChapter(-1);
      // Past the last chapter the city is celebrated only when the open stretch is new.
      if (isNew) trip.SetNeedPlayChapter(true);
      trip.SaveData();
      return;
    }
  }
  _lastChapter = chapter;
  const bool isNew = trip.UnlockChapter(chapter);
  // Chapter 1 is unlocked and saved like the others but never flagged to play, being the starting
  // chapter.
  if (chapter != 1 && isNew) trip.SetNeedPlayChapter(true);
  if (isNew) trip.SaveData();
}

// The level is ignored; the answer comes from the game instance. The reward check runs before the
// experiment test, so group B also gets an index to log, but its play flags stay untouched.
void WorldTripListener::CheckTheme(int32_t) {
  if (sidemodes::ActivityGame::Instance().IsActivityGame) return;
  auto [found, index] = data::GameInstance::Instance().CheckChapterReward(false);
  if (experiments::Exp2Manager::Instance().IsExpB()) {
    base::logging::LogUtils::ThemeRemoveLog(fmt::format("到达旅行地图背景解锁节点，解锁背景{}但不触发弹窗", index));
    return;
  }
  auto& trip = WorldTripSaveSystem::Instance();
  // Both values are written even when nothing was found, which clears an earlier pending theme.
  // Nothing is saved here.
  trip.SetNeedPlayTheme(found);
  trip.SetNeedPlayThemeIndex(index);
}

}  // namespace progression
