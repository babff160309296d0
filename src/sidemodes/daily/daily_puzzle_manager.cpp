// The daily puzzle's logic (daily_puzzle_manager.h): its today, the two day files, the plant table, the stage rules
// and the daily level. The daily screen shows it; the level builder, the level controller and the save step call it.
#include "sidemodes/daily_puzzle_manager.h"

#include <fmt/format.h>

#include <cctype>

#include "base/logging/log_utils.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/scene_controller.h"
#include "sidemodes/daily/daily_data.h"

namespace sidemodes {

namespace chr = std::chrono;

namespace {

chr::year_month_day DateOf(LocalDateTime date) { return chr::year_month_day{chr::floor<chr::days>(date)}; }
int32_t Year(const chr::year_month_day& d) { return int32_t(d.year()); }
int32_t Month(const chr::year_month_day& d) { return int32_t(unsigned(d.month())); }
int32_t Day(const chr::year_month_day& d) { return int32_t(unsigned(d.day())); }

const CsvPlantData* PlantRowById(int32_t id) {
  for (const auto& row : CsvPlantDataMgr::Ins().GetAllModel())
    if (row.plantID == id) return &row;
  return nullptr;
}
const CsvPlantData* PlantRowByDate(int32_t year, int32_t month) {
  for (const auto& row : CsvPlantDataMgr::Ins().GetAllModel())
    if (row.year == year && row.month == month) return &row;
  return nullptr;
}
std::unique_ptr<PlantItem> ItemOf(const CsvPlantData* row) {
  if (!row) return nullptr;
  return std::make_unique<PlantItem>(PlantItem{row->plantID, row->plantName, PlantState::Empty});
}

}  // namespace

DailyPuzzleManager& DailyPuzzleManager::Instance() {
  static engine::RunLocal<DailyPuzzleManager> instance;
  return *instance;
}

DailyPuzzleManager::DailyPuzzleManager()
    : dateSaver_(std::make_unique<DailyPuzzleSaveManager>(std::string(kWonDaysKey))),
      lastDateSaver_(std::make_unique<DailyPuzzleSaveManager>(std::string(kShownDaysKey))) {}
DailyPuzzleManager::~DailyPuzzleManager() = default;

// ---- today -------------------------------------------------------------------------------------------------------

void DailyPuzzleManager::OnLoading() {
  auto& app = engine::Application::Current();
  const auto now = chr::floor<chr::seconds>(app.Now());
  nowDate_ = LocalDateTime{(now + chr::seconds(app.Wall().UtcOffsetSeconds(app.Now()))).time_since_epoch()};
}

void DailyPuzzleManager::SetNowDate(LocalDateTime date) {
  nowDate_ = date;
  const auto d = DateOf(date);
  base::logging::LogUtils::DailyPuzzleLog("date time changed to {}/{}/{}", Month(d), Day(d), Year(d));
}

chr::year_month_day DailyPuzzleManager::Today() const { return DateOf(nowDate_); }

void DailyPuzzleManager::AddDay() { SetNowDate(nowDate_ + chr::days(1)); }
void DailyPuzzleManager::ReduceDay() { SetNowDate(nowDate_ - chr::days(1)); }
void DailyPuzzleManager::AddMonth() {
  const auto d = Today();
  SetNowDate(chr::local_days{chr::year_month_day{d.year() / d.month() / 1} + chr::months(1)});
}
void DailyPuzzleManager::ReduceMonth() {
  const auto d = Today();
  SetNowDate(chr::local_days{chr::year_month_day{d.year() / d.month() / 1} - chr::months(1)});
}
void DailyPuzzleManager::AddProgress() {
  if (IfTodayCompleted())
    AddDay();
  else
    CompleteToday();
}

// ---- plants ------------------------------------------------------------------------------------------------------

void DailyPuzzleManager::Init() {
  CheckPlantData();
  LoadAtlas();
}

void DailyPuzzleManager::CheckPlantData() {
  const auto d = Today();
  HasPlant = PlantRowByDate(Year(d), Month(d)) != nullptr;
}

// The plant pictures are the art under "sidemodes/plant_"; they are drawn on demand, so the set is ready at once.
void DailyPuzzleManager::LoadAtlas() {
  if (atlasLoaded_) return;
  atlasLoaded_ = true;
  base::logging::LogUtils::DailyPuzzleLog("图集加载成功");
}
void DailyPuzzleManager::UnLoadAtlas() { atlasLoaded_ = false; }

std::string DailyPuzzleManager::LoadSprite(const PlantItem* item) const {
  if (!item) {
    base::logging::LogUtils::DailyPuzzleLog("PlantItem为空");
    return {};
  }
  if (!atlasLoaded_) {
    base::logging::LogUtils::DailyPuzzleLog("图集加载尚未完成！");
    return {};
  }
  if (item->State == PlantState::Empty) return {};
  std::string name;
  for (char c : item->Name) name += char(std::tolower(static_cast<unsigned char>(c)));
  return fmt::format("sidemodes/plant_{}_{}", name, int(item->State));
}

std::unique_ptr<PlantItem> DailyPuzzleManager::GetPlantItem(int32_t plantId) const {
  return ItemOf(PlantRowById(plantId));
}
std::unique_ptr<PlantItem> DailyPuzzleManager::GetPlantItem(int32_t year, int32_t month) const {
  return ItemOf(PlantRowByDate(year, month));
}
std::unique_ptr<PlantItem> DailyPuzzleManager::GetCurrentPlantItem() const {
  const auto d = Today();
  return GetPlantItem(Year(d), Month(d));
}
std::pair<int32_t, int32_t> DailyPuzzleManager::GetPlantDate(int32_t plantId) const {
  const auto* row = PlantRowById(plantId);
  return row ? std::pair{row->year, row->month} : std::pair{0, 0};
}

// ---- progress ----------------------------------------------------------------------------------------------------

int32_t DailyPuzzleManager::GetProgress(int32_t plantId) {
  const auto [year, month] = GetPlantDate(plantId);
  if (year == 0 || month == 0) return -1;
  return dateSaver_->GetData(year, month).Count();
}
int32_t DailyPuzzleManager::GetCurrentProgress() {
  const auto plant = GetCurrentPlantItem();
  return plant ? GetProgress(plant->PlantID) : 0;
}
int32_t DailyPuzzleManager::GetLastProgress(int32_t plantId) {
  const auto [year, month] = GetPlantDate(plantId);
  if (year == 0 || month == 0) return -1;
  return lastDateSaver_->GetData(year, month).Count();
}
int32_t DailyPuzzleManager::GetCurrentLastProgress() {
  const auto plant = GetCurrentPlantItem();
  return plant ? GetLastProgress(plant->PlantID) : 0;
}

bool DailyPuzzleManager::IfDayCompleted(int32_t year, int32_t month, int32_t day) {
  return dateSaver_->GetData(year, month).Contains(day);
}
bool DailyPuzzleManager::IfTodayCompleted() {
  const auto d = Today();
  return IfDayCompleted(Year(d), Month(d), Day(d));
}
bool DailyPuzzleManager::IfDayUpdated(int32_t year, int32_t month, int32_t day) {
  return lastDateSaver_->GetData(year, month).Contains(day);
}
bool DailyPuzzleManager::IfTodayUpdated() {
  const auto d = Today();
  return IfDayUpdated(Year(d), Month(d), Day(d));
}

void DailyPuzzleManager::CompleteDay(int32_t year, int32_t month, int32_t day, int32_t plantID) {
  dateSaver_->AddData(year, month, day, plantID);
}

void DailyPuzzleManager::CompleteToday() {
  const auto plant = GetCurrentPlantItem();
  if (!plant) return;  // a month without a plant has no daily puzzle to win
  const auto d = Today();
  dateSaver_->AddData(Year(d), Month(d), Day(d), plant->PlantID);
  dateSaver_->SaveData();
}

void DailyPuzzleManager::UpdateLastDays() {
  const auto plant = GetCurrentPlantItem();
  if (!plant) return;
  const auto d = Today();
  const auto days = dateSaver_->GetData(Year(d), Month(d)).days;  // a copy: the shown file is another record
  for (int32_t day : days) lastDateSaver_->AddData(Year(d), Month(d), day, plant->PlantID);
  lastDateSaver_->SaveData();
}

const std::vector<int32_t>& DailyPuzzleManager::GetCompletedDays(int32_t year, int32_t month) {
  return dateSaver_->GetData(year, month).days;
}
const std::vector<int32_t>& DailyPuzzleManager::GetCompletedDays(chr::year_month_day date) {
  return GetCompletedDays(Year(date), Month(date));
}
const std::vector<int32_t>& DailyPuzzleManager::GetLastCompleteDays(int32_t year, int32_t month) {
  return lastDateSaver_->GetData(year, month).days;
}
const std::vector<int32_t>& DailyPuzzleManager::GetLastCompleteDays(chr::year_month_day date) {
  return GetLastCompleteDays(Year(date), Month(date));
}

int32_t DailyPuzzleManager::GetDaysOfMonth(int32_t year, int32_t month) {
  const chr::year_month_day_last last{chr::year(year) / chr::month(unsigned(month)) / chr::last};
  return int32_t(unsigned(last.day()));
}
int32_t DailyPuzzleManager::GetDaysOfMonth(chr::year_month_day date) { return GetDaysOfMonth(Year(date), Month(date)); }
int32_t DailyPuzzleManager::GetCurrentDaysOfMonth() const { return GetDaysOfMonth(Today()); }

int32_t DailyPuzzleManager::TotalMonths() { return dateSaver_->GetTotalMonths(); }
int32_t DailyPuzzleManager::TotalWins() { return dateSaver_->GetToTalWins(); }

std::vector<PlantItem> DailyPuzzleManager::GetAllSavedPlants() {
  std::vector<PlantItem> plants;
  for (const auto& [key, record] : dateSaver_->GetAllData()) {
    if (record.Count() <= 0) continue;
    const int32_t year = key / 100;
    const int32_t month = key % 100;
    if (auto plant = GetPlantItem(year, month)) {
      base::logging::LogUtils::DailyPuzzleLog("in get all saved plants, get plant {} by date {}-{}.", plant->PlantID,
                                              year, month);
      plants.push_back(*plant);
    }
  }
  return plants;
}

// ---- stages ------------------------------------------------------------------------------------------------------

PlantState DailyPuzzleManager::Progress2State(int32_t progress) {
  if (progress >= CollectStage4) return PlantState::Level4;
  if (progress >= CollectStage3) return PlantState::Level3;
  if (progress >= CollectStage2) return PlantState::Level2;
  if (progress >= CollectStage1) return PlantState::Level1;
  return PlantState::Empty;
}

int32_t DailyPuzzleManager::CheckStage(int32_t completed) {
  const PlantState state = Progress2State(completed);
  return state == PlantState::Empty ? -1 : int32_t(state);
}

std::vector<PlantState> DailyPuzzleManager::Progress2States(int32_t plantID) {
  std::vector<PlantState> states;
  for (int32_t s = int32_t(Progress2State(GetProgress(plantID))); s >= 1; --s) states.push_back(PlantState(s));
  return states;
}

int32_t DailyPuzzleManager::CheckIfCollectPlant(int32_t last, int32_t current) {
  if (last <= 0 && current > 0) return 1;
  if (last <= 2 && current > 2) return 2;
  if (last <= 9 && current >= 10) return 3;
  if (current > 24 && last < 25) return 4;
  return -1;
}

float DailyPuzzleManager::ProgressToFillAmount(int32_t completed) {
  constexpr float kSixth = 1.f / 6;
  constexpr float kTwentyFirst = 1.f / 21;
  constexpr float kFortyFifth = 1.f / 45;
  constexpr float kThird = 1.f / 3;
  constexpr float kTwoThirds = 2.f / 3;
  switch (Progress2State(completed)) {
    case PlantState::Empty: return 0;
    case PlantState::Level1: return float(completed - 1) * kSixth;
    case PlantState::Level2: return kThird + float(completed - 3) * kTwentyFirst;
    case PlantState::Level3: return kTwoThirds + float(completed - 10) * kFortyFifth;
    case PlantState::Level4: return 1;
  }
  return 0;
}

// ---- the daily game ----------------------------------------------------------------------------------------------

void DailyPuzzleManager::ToDailyGame() {
  auto& game = data::GameInstance::Instance();
  // Nothing to start before the configuration is there, nor in a month without a plant.
  if (!game.GameAsset || !GetCurrentPlantItem()) {
    base::logging::LogUtils::DailyPuzzleLog("daily game refused: no configuration or no plant");
    return;
  }
  if (auto* audio = game.CurrentAudioController.Alive()) audio->PlayDialogClick();
  IsDailyGame = true;
  LevelId = GetCurrentProgress() + 1;
  game.CurrentChallengeMode = data::ChallengeMode::Normal;
  game.SetCurrentLevel(LevelId);
  game.LastGameFromScene = data::GameInstance::GameFromScene::Home;
  shell::SceneController::Instance().ToGame(false);
  services::AnalysisUtil::Instance().SendDcGameStart(Today(), GetCurrentProgress());
}

board::LevelData DailyPuzzleManager::GetDailyLevelData() {
  const int32_t n = GetCurrentProgress() + 1;
  int32_t columns = 6;
  int32_t rows = 5;
  if (const auto* row = CsvDailyLevelDataMgr::Ins().GetModel(std::to_string(n))) {
    const auto [r, c] = row->GetLayout();
    base::logging::LogUtils::DailyPuzzleLog("get layout from csv {}-{}", r, c);
    if (r > 0 && c > 0) {  // a layout text without two numbers keeps the default board
      columns = c;
      rows = r;
    }
  }
  board::LevelData level;
  level.Level = n;
  level.Column = columns;
  level.Row = rows;
  level.Time = -1;
  level.LandmineCount = 0;
  level.RealLandmineCout = 0;
  level.IceCoverCount = 0;
  level.SnowCoverCount = 0;
  level.Repeat = 2;
  level.UpdateStyle = -1;
  level.Style = -1;
  level.Rocket = 0;
  level.Stone = 0;
  level.Wood = 0;
  level.MoveWay = -1;
  level.MoveDirection = -1;
  level.RebirthCount = 0;
  level.RealRebirthCount = 0;
  return level;
}

bool DailyPuzzleManager::SaveDailyDate() {
  const bool won = dateSaver_->SaveData();
  const bool shown = lastDateSaver_->SaveData();
  return won && shown;
}

bool DailyPuzzleManager::FromGame() const { return std::exchange(fromGame_, false); }
void DailyPuzzleManager::SetFromGame(bool fromGame) { fromGame_ = fromGame; }

bool DailyPuzzleManager::IsDailyActive() const { return data::PlayerConfig::IsDailyPuzzleOpen(); }

}  // namespace sidemodes
