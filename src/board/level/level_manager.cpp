// LevelManager: the built-in rows (patched once from the layout and mechanism sets), the record of the level to
// play, board templates and the player's picture sets for a level. The filling of picture arrays and the time
// operations are in level_build.cpp.
#include "board/level_manager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/logging/log_utils.h"
#include "board/player_ability_manager.h"
#include "board/tile_save_manager.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/json_data.h"
#include "data/tables.h"
#include "debug/debug_controller.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/env.h"
#include "engine/io/json.h"
#include "engine/io/record.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_switches.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace board {
namespace {

using base::logging::LogUtils;

// The file's form of a template; the configuration asset describes its own.
struct TemplateEntry {
  // Builds the record of the level to play. The table rows are copied and patched once, then
  // CreateLevel clones one, or takes an event or daily record, and passes it through ordered steps
  // that settle picture set, mechanisms, size and finally the time limit. Later steps overwrite
  // earlier ones, so their order is part of the result. The template methods share the row mapping
  // of RowOf with CreateLevel, and the picture-set draw serves both level building and callers
  // that want an image path.
  int32_t Row = 0;
  int32_t Column = 0;
  std::vector<int32_t> TileTypeList;
};
TANGLET_RECORD(TemplateEntry, Row, Column, TileTypeList);
struct TemplateFile {
  std::vector<TemplateEntry> LevelTemplateList;
};
TANGLET_RECORD(TemplateFile, LevelTemplateList);

constexpr std::string_view kTemplateFile = "settings/LevelTemplates.json";

// Cell count of a layout to its size.
std::optional<std::pair<int32_t, int32_t>> SizeOfCells(int32_t cells) {
  // Each entry is cell count, columns, rows, and the count is the product of the other two. No
  // count occurs twice, so 60 can only mean 6 by 10.
  static constexpr std::array<std::array<int32_t, 3>, 7> kSizes{
      {{25, 5, 5}, {30, 5, 6}, {40, 5, 8}, {48, 6, 8}, {60, 6, 10}, {70, 7, 10}, {84, 7, 12}}};
  for (const auto& [n, c, r] : kSizes)
    if (n == cells) return std::pair{c, r};
  // For a count such as 50 the caller logs an error and leaves the row's authored size in place.
  return std::nullopt;
}

// Overwrites without looking at the old values, so a 0 in the mechanism record also clears what
// the row had.
void ApplyMechanism(LevelData& row, const data::LevelMechanismData& m) {
  row.Rocket = m.rocket;
  row.RebirthCount = m.regenerate;
  row.LandmineCount = m.bomb;
  row.MoveWay = m.move;
  row.MoveShift = m.shift;
}

}  // namespace

LevelManager& LevelManager::Instance() {
  static engine::RunLocal<LevelManager> instance;
  return *instance;
}

std::span<const LevelData> LevelManager::GetLevelDataList() {
  LogUtils::LoadingLog("Get LevelDataList");
  // The patching runs once per manager, even when the table was missing and the list is empty. The
  // returned span looks into rows_, which must not be resized while a caller holds it.
  if (mIsInitData) return rows_;
  LogUtils::LoadingLog("Start Init LevelDataList");
  const auto* table = data::GameAsset::Part<LevelDatas>(data::GameAsset::kLevelDatas);
  // Patches go to this copy, so the loaded asset keeps its authored values.
  rows_ = table ? std::vector<LevelData>(table->DataList) : std::vector<LevelData>{};
  const int32_t repeat = experiments::Exp34Manager::Instance().GetLevelDataRepeat();
  for (LevelData& row : rows_) {
    if (const auto* layout = data::RemoteContainer::GetLevelLayout(row.Level)) {
      if (auto size = SizeOfCells(layout->pairs)) {
        row.Column = size->first;
        row.Row = size->second;
      } else {
        engine::LogError("LevelData", "level {}: a layout of {} cells is none of the seven sizes", row.Level,
                         layout->pairs);
      }
    }
    if (const auto* mechanism = data::RemoteContainer::GetLevelMechanism(row.Level)) ApplyMechanism(row, *mechanism);
    // Replaces the authored repeat on every row, whether or not a layout or mechanism was found.
    row.Repeat = repeat;
  }
  mIsInitData = true;
  LogUtils::LoadingLog("End Init LevelDataList");
  return rows_;
}

// Levels past the end cycle through the rows from 50 on, so the first 50 are not replayed. With
// 200 rows, level 200 gives 50 + 200 % 150 = 100 and level 300 gives 50.
int32_t LevelManager::RowOf(int32_t level) {
  const auto n = int32_t(GetLevelDataList().size());
  if (level < n) return level;
  // With 50 rows or fewer there is nothing to cycle through, and at exactly 50 the modulo below
  // would divide by zero.
  if (n <= 50) throw std::out_of_range(fmt::format("level {} is past a list of {} rows", level, n));
  return 50 + level % (n - 50);
}

// From here on two numbers are in use: wantLevel is the level asked for, and level is the row it
// maps to. Most rules below test the row, so a high level that cycles back to row 50 is treated as
// row 50.
LevelData LevelManager::CreateLevel(int32_t wantLevel) {
  auto& game = data::GameInstance::Instance();
  // A negative argument means the player's current level.
  if (wantLevel < 0) wantLevel = game.CurrentLevel();
  const auto rows = GetLevelDataList();
  if (rows.empty()) throw std::out_of_range("the level list is empty");
  const int32_t level = RowOf(wantLevel);

  // 3. The record.
  const bool activity = sidemodes::ActivityGame::Instance().IsActivityGame;
  const bool daily = sidemodes::DailyPuzzleManager::Instance().IsDailyGame;
  std::optional<LevelData> own;
  if (activity)
    own = sidemodes::ActivityGame::Instance().GetActivityLevelData(level);
  else if (daily)
    own = sidemodes::DailyPuzzleManager::Instance().GetDailyLevelData();
  // An event or daily game without a record of its own falls back to the table row. Cloning keeps
  // the shared row untouched by the steps below and resets the live counters.
  LevelData temp = own ? *own : rows[size_t(level)].Clone();
  // Restores the requested number, which differs from the row's once levels cycle.
  temp.Level = wantLevel;

  // 5. Picture set.
  if (temp.UpdateStyle >= 0 && wantLevel == 0 && wantLevel == game.NormalMaxLevel()) {
    // A player who has not passed level 0 gets picture set 0 there, unless the record has a
    // negative UpdateStyle.
    temp.Style = 0;
  } else {
    // The event's own set is used only when the record has a negative UpdateStyle and an event is
    // being played.
    temp.Style = temp.UpdateStyle < 0 && activity
                     ? sidemodes::ActivityManager::Instance().GetOneStyleId()
                     : experiments::Exp9TileLockManager::Instance().GetOneTileForCurrentLevel();
    // -1 means no set was chosen. Passing it on as the current set also means that no owned set is
    // avoided in the draw.
    if (temp.Style == -1) temp.Style = GetRandomStyleValue(-1);
  }

  // 6. Rockets and mechanisms.
  auto& rng = engine::Application::Current().Rng();
  if (level > 100) {
    // The upper bound is exclusive, as the index draw in GetRandomStyleValue depends on, so this
    // gives 0 to 3 rockets in place of the record's number.
    temp.Rocket = rng.Range(0, 4);
  } else if (experiments::Exp31Manager::Instance().IsExpB()) {
    if (const auto* m = data::RemoteContainer::GetLevelMechanism(level)) ApplyMechanism(temp, *m);
  }

  // 7, 8.
  LevelBuildLogic::RebuildLandMine(temp, level);
  LevelBuildLogic::RebuildMoveData(temp, level);
  LogUtils::LevelDataLog(
      fmt::format("当前关卡[{}]，存在炸弹？[{}]，存在移动？[{}]", level, temp.RealLandmineCout > 0, temp.MoveWay > 0));

  // 9. Early levels: untimed, and in group C two of them larger.
  if (!experiments::Exp37Manager::Instance().IsExpA() && !daily) {
    // A time of 0 marks the level as untimed, and the limit calculation at the end relies on that
    // mark. Rows 0 to 4 are covered.
    if (level <= 4) temp.Time = 0;
    LogUtils::LevelDataLog("in exp37 b or c, level which less than 5 time change to 0");
    if (experiments::Exp37Manager::Instance().IsExpC()) {
      if (level == 2) {
        temp.Column = 6;
        temp.Row = 10;
        LogUtils::LevelDataLog("in exp37 c, level 2 layout change to 6*10");
      } else if (level == 3) {
        temp.Column = 7;
        temp.Row = 10;
        LogUtils::LevelDataLog("in exp37 c, level 3 layout change to 7*10");
      }
    }
  }

  // 10. A bomb stops sliding in group B.
  if (experiments::Exp38Manager::Instance().IsExpB() && level >= 100 && level <= 200 && temp.RealLandmineCout >= 1) {
    // Tests the live counter, so it must follow the landmine rebuild. Both ends of the range 100
    // to 200 are included.
    temp.MoveWay = temp.MoveShift = -1;
    LogUtils::LevelDataLog("当前关卡存在炸弹，移动已关闭");
  }

  // 11, 12.
  debug::DebugController::Update(temp);
  // Tests the requested level, not the row. It comes after the debug override and therefore wins
  // over a size set there.
  if (temp.Level == 0 && game.GuideABTest()) temp.Column = temp.Row = 5;

  // 13. Template size.
  if (!experiments::Exp4Manager::Instance().IsExpA() && level >= 1) {
    // Template rows are keyed by the table row as text, so cycled levels reuse the template of the
    // row they map to.
    const auto* row = data::CsvTemplateLayoutMgr::Ins().GetModel(std::to_string(level));
    if (!row) throw std::out_of_range(fmt::format("level {} has no template row", level));
    const auto& templates = Templates();
    if (row->template_id < 1 || size_t(row->template_id) > templates.size())
      throw std::out_of_range(fmt::format("level {}: template {} is not in the list", level, row->template_id));
    // Ids start at 1 and the list at 0: template 1 is element 0. The check above rejects 0 and ids
    // past the end before this subtraction.
    const auto& t = templates[size_t(row->template_id - 1)];
    temp.Repeat = row->repeat;
    temp.Column = t.Column;
    temp.Row = t.Row;
    // Ids from 5 up are logged as hollow layouts; sliding and rockets are taken away for them,
    // whatever the earlier steps chose.
    if (row->template_id >= 5) {
      temp.MoveWay = temp.MoveShift = -1;
      temp.Rocket = 0;
      LogUtils::TemplateLog("当前关卡为镂空布局，移动已关闭，火箭已移除");
    }
  }

  // 14.
  if (experiments::Exp1Manager::Instance().IsExpB()) {
    // Comes after every step that may set bombs, and clears only the live counter; LandmineCount
    // keeps its value.
    temp.RealLandmineCout = 0;
    LogUtils::LevelDataLog("用户炸弹移除实验B组，已移除炸弹数");
  }

  // 15. Only a time of exactly 0 is untimed: event and daily records come with -1 and get a tuned limit.
  LogUtils::GameTunerLog("开始计算体验调节关卡限时");
  // Must come last, because the limit depends on the columns and rows and the template step may
  // still change those.
  temp.Time = LevelBuildLogic::CalculateLevelTimeLimit(temp.Time, temp.Column, temp.Row);
  LogUtils::LevelDataLog(fmt::format("In Build Level Data, Current Level Time is {}", temp.Time));
  return temp;
}

// The configuration asset is checked on each call and wins once it has templates; the settings
// file serves until then.
const std::vector<data::LevelTemplate>& LevelManager::Templates() {
  auto& game = data::GameInstance::Instance();
  if (game.GameAsset && !game.GameAsset->LevelTemplateList.empty()) return game.GameAsset->LevelTemplateList;
  if (!templatesRead_) {
    // Set before reading, so a missing or broken file is tried and logged once, and later calls
    // return the empty list.
    templatesRead_ = true;
    auto& app = engine::Application::Current();
    auto text = app.Environment().Read(app.Options().assetDir / kTemplateFile);
    auto parsed = text ? engine::FromJson<TemplateFile>(*text) : engine::ParseResult<TemplateFile>::Empty();
    if (parsed) {
      for (auto& e : parsed->LevelTemplateList) ownTemplates_.push_back({e.Row, e.Column, std::move(e.TileTypeList)});
    } else {
      engine::LogError("LevelData", "{} unreadable: {}", kTemplateFile, parsed.Error());
    }
  }
  return ownTemplates_;
}

// An empty result means only that templates are off. A level without a template row, or with an id
// outside the list, throws instead.
std::optional<data::LevelTemplate> LevelManager::GetTemplate(int32_t rid) {
  if (experiments::Exp4Manager::Instance().IsExpA()) return std::nullopt;
  LogUtils::TemplateLog("尝试获取关卡模板");
  const int32_t level = RowOf(rid);
  const auto* row = data::CsvTemplateLayoutMgr::Ins().GetModel(std::to_string(level));
  if (!row) throw std::out_of_range(fmt::format("level {} has no template row", level));
  const auto& templates = Templates();
  if (row->template_id < 1 || size_t(row->template_id) > templates.size())
    throw std::out_of_range(fmt::format("level {}: template {} is not in the list", level, row->template_id));
  LogUtils::TemplateLog(fmt::format("当前关卡为{}，取得关卡模板{}", level, row->template_id));
  return templates[size_t(row->template_id - 1)];
}

// Gives -1 both when templates are off and when the row has none. The id is not checked against
// the template list as GetTemplate does, though RowOf can still throw.
int32_t LevelManager::GetTemplateId(int32_t level) {
  if (experiments::Exp4Manager::Instance().IsExpA()) return -1;
  const auto* row = data::CsvTemplateLayoutMgr::Ins().GetModel(std::to_string(RowOf(level)));
  return row ? row->template_id : -1;
}

void LevelManager::AddLevel() {
  auto& game = data::GameInstance::Instance();
  game.SetCurrentLevel(game.CurrentLevel() + 1);
}

// Covers six sizes; 5 by 5 has no index, so callers must handle an empty result.
std::optional<int32_t> LevelManager::GetIndexByColrow(int32_t columns, int32_t rows) const {
  static const std::map<std::pair<int32_t, int32_t>, int32_t> kIndex{{{5, 6}, 0},  {{5, 8}, 1},  {{6, 8}, 2},
                                                                     {{6, 10}, 3}, {{7, 10}, 4}, {{7, 12}, 5}};
  auto it = kIndex.find({columns, rows});
  if (it == kIndex.end()) return std::nullopt;
  return it->second;
}

int32_t LevelManager::GetRandomStyleValue(int32_t current) {
  const std::vector<int32_t> candidates = TileSaveManager::Instance().GetUserOwnCanUsedTileIdList();
  if (candidates.empty()) return 0;  // every player owns set 0
  // A sole set is returned even if it is the current one, as there is nothing to change to.
  if (candidates.size() == 1) return candidates.front();
  const auto n = int32_t(candidates.size());
  const auto at = std::find(candidates.begin(), candidates.end(), current);
  // -1 matches no pick, so when the current set is not among the candidates the first draw stands.
  const int32_t mine = at == candidates.end() ? -1 : int32_t(at - candidates.begin());
  auto& rng = engine::Application::Current().Rng();
  int32_t pick = rng.Range(0, n);
  // Redraws at most ten times, which bounds the loop but leaves a small chance of repeating the
  // current set. With two sets and even draws, that takes eleven equal picks, 1 in 2048.
  for (int i = 0; i < 10 && pick == mine; ++i) pick = rng.Range(0, n);
  return candidates[size_t(pick)];
}

// Writes the drawn set back through the reference, so the caller's number and the returned path
// agree: 3 gives "Items/Img3".
std::string LevelManager::GetRandomStylePath(int32_t& current) {
  current = GetRandomStyleValue(current);
  return fmt::format("Items/Img{}", current);
}

}  // namespace board
