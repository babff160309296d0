// LevelBuildLogic: the picture array of a level's cells (plain or from a board template), the random bomb and the
// move mode of late levels, and the time operations the board, the level screen and the mini games call. The
// record itself comes from LevelManager (level_manager.cpp); the times go to GameTunerUtil (tuner.cpp).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/collection_extension.h"
#include "base/logging/log_utils.h"
#include "board/level_manager.h"
#include "board/player_ability_manager.h"
#include "board/tile_data.h"
#include "board/tile_factory.h"
#include "data/game_asset.h"
#include "data/json_data.h"
#include "data/player_config.h"
#include "data/tables.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "experiments/experiment_switches.h"

namespace board {
namespace {

using base::logging::LogUtils;

engine::Random& Rng() { return engine::Application::Current().Rng(); }

// The slot, 0 to 7, of the current block of eight levels that gets a bomb; -1 once used. Lives for the run.
int32_t& RandomLandmine() {
  static engine::RunLocal<int32_t> slot;
  return *slot;
}

// An unlisted board size becomes -1, and the callers pass that on to GetIndexValue as it is.
int32_t LayoutIndex(int32_t columns, int32_t rows) {
  return LevelManager::Instance().GetIndexByColrow(columns, rows).value_or(-1);
}

}  // namespace

// Overwrites up to count cells, skips NoneStyle ones without counting them, and returns the index
// after the last cell visited so that the next call can go on from there. With the second of four
// cells empty, a count of 2 from index 0 fills cells 0 and 2 and returns 3. A negative start
// counts as 0.
int32_t StyleBuild::Build(std::span<int32_t> styles, int32_t startIndex, int32_t count, int32_t target) {
  auto i = size_t(std::max(startIndex, 0));
  int32_t written = 0;
  while (i < styles.size() && written < count) {
    if (styles[i] != LevelData::NoneStyle) {
      styles[i] = target;
      ++written;
    }
    ++i;
  }
  return int32_t(i);
}

// The last argument is ignored; the result is that of the shorter overload.
int32_t StyleBuild::Build(std::span<int32_t> styles, int32_t startIndex, int32_t count, int32_t target, int32_t) {
  return Build(styles, startIndex, count, target);
}

const TileDatas* LevelBuildLogic::GetTileDatas(int32_t style) {
  const auto* list = data::GameAsset::Part<TileDatasList>(kTileDatasListAddress);
  // From style 63 on the list index lags nine behind the style, so style 72 reads entry 63. A
  // missing list or an index outside it is logged and gives null, which TilesWithEffect turns into
  // an empty set.
  const int32_t index = style < 63 ? style : style - 9;
  if (!list || index < 0 || size_t(index) >= list->size()) {
    engine::LogError("Engine", "GetTileData levelStyle {},tileDatasList count = {}", style, list ? list->size() : 0);
    return nullptr;
  }
  return &(*list)[size_t(index)];
}

std::set<int32_t> LevelBuildLogic::TilesWithEffect(int32_t style) {
  const TileDatas* rows = GetTileDatas(style);
  if (!rows) return {};
  const auto withEffect = TilesWithDestroyAnimationEffect(*rows);
  return {withEffect.begin(), withEffect.end()};
}

// Returns every picture once, in random order within two groups, those with a destroy effect
// first. Build takes pictures from the front, so a small board uses the ones with effects before
// any other.
std::vector<int32_t> LevelBuildLogic::TakeStyles(const std::set<int32_t>& withEffect) {
  std::vector<int32_t> order(kPictures);
  for (int32_t i = 0; i < kPictures; ++i) order[size_t(i)] = i;
  base::RandomExtension::Shuffle(order, kPictures);
  std::vector<int32_t> sorted;
  for (int32_t p : order)
    if (withEffect.count(p)) sorted.push_back(p);
  for (int32_t p : order)
    if (!withEffect.count(p)) sorted.push_back(p);
  return sorted;
}

// Exchanges positions between the filled cells and then writes the styles back. Each position
// stays in the list exactly once, so the number of cells per picture is unchanged and NoneStyle
// cells stay where they are.
void LevelBuildLogic::Shuffle(std::vector<int32_t>& styles) {
  std::vector<std::pair<int32_t, size_t>> pairs;
  for (size_t i = 0; i < styles.size(); ++i)
    if (styles[i] != LevelData::NoneStyle) pairs.emplace_back(styles[i], i);
  if (pairs.empty()) return;
  const auto n = int32_t(pairs.size());
  for (size_t k = 0; k < styles.size(); ++k) {
    auto& a = pairs[size_t(Rng().Range(0, n))];
    auto& b = pairs[size_t(Rng().Range(0, n))];
    std::swap(a.second, b.second);
  }
  for (const auto& [style, at] : pairs) styles[at] = style;
}

// Moves only cells whose filledId is 0; empty cells and those with a fixed group keep their
// places. The collected indices stay valid during the swaps, since both cells of a swap have
// filledId 0.
void LevelBuildLogic::TemplateShuffle(std::vector<BuildTemplate>& cells) {
  std::vector<size_t> ordinary;
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].filledId == 0) ordinary.push_back(i);
  if (ordinary.empty()) return;
  const auto n = int32_t(ordinary.size());
  for (size_t k = 0; k < cells.size(); ++k) {
    const size_t a = ordinary[size_t(Rng().Range(0, n))], b = ordinary[size_t(Rng().Range(0, n))];
    std::swap(cells[a], cells[b]);
  }
}

std::vector<int32_t> LevelBuildLogic::Build(const LevelData& levelData, const data::LevelTemplate* levelTemplate) {
  const std::vector<int32_t> order = TakeStyles(TilesWithEffect(levelData.Style));
  StyleBuild fill;
  // Counted in pairs, so a full share of a picture is always even. Zero or less is refused because
  // filling would never move on to the next picture.
  const int32_t perPicture = 2 * levelData.Repeat;
  if (perPicture <= 0)
    throw std::invalid_argument(fmt::format("level {}: {} pairs a picture", levelData.Level, levelData.Repeat));
  if (!levelTemplate) {
    std::vector<int32_t> styles(size_t(std::max(0, levelData.Column * levelData.Row)), 0);
    // Rockets take the first cells, two for each unit, and c0 marks where the pictures begin.
    // Filling in sequence is fine because Shuffle mixes the cells afterwards.
    int32_t c = fill.Build(styles, 0, 2 * levelData.Rocket, LevelData::RocketStyle);
    const int32_t c0 = c;
    const auto end = int32_t(styles.size());
    // With 40 cells, Rocket 1 and Repeat 2, pictures start at cell 2 and take four cells each; the
    // tenth gets only the last two. Running out of pictures throws instead of reading past order.
    for (size_t k = 0; c < end; ++k) {
      if (k >= order.size())
        throw std::invalid_argument(
            fmt::format("level {}: the board needs more than {} pictures", levelData.Level, kPictures));
      c = fill.Build(styles, c, perPicture, order[k]);
    }
    // The difficulty test's variant: on levels 2 and 3 the second picture becomes the first.
    if (data::PlayerConfig::Get(data::Symbol::LevelDifficultyTestSymbol).Value() == 2 &&
        (levelData.Level == 2 || levelData.Level == 3)) {
      // With Repeat 2 each picture has four cells, so this range is the second picture and the
      // first one ends up with eight.
      for (int32_t i = c0 + 4; i < c0 + 8 && i < end; ++i) styles[size_t(i)] = order[0];
    }
    Shuffle(styles);
    return styles;
  }

  std::vector<BuildTemplate> cells;
  int32_t j = 0;
  // filledId sorts the cells into three kinds: -1 is empty, above 0 is a fixed group that shares
  // one picture, and 0 is filled freely and shuffled later. Under IsExpC the positive values also
  // become 0, so no fixed groups remain.
  for (int32_t value : levelTemplate->TileTypeList) {
    if (value == data::LevelTemplate::emptyId)
      cells.push_back({LevelData::NoneStyle, 1, -1});
    else if (value > 0 && !experiments::Exp4Manager::Instance().IsExpC())
      cells.push_back({0, 0, value});
    else
      cells.push_back({0, 0, 0});
    // Ends as the highest group number, which is also the first picture that no group uses. With
    // groups up to 3, they take order[0] to order[2] and the free cells begin at order[3].
    j = std::max(j, cells.back().filledId);
  }
  LogUtils::TemplateLog("开始模板填充");
  int32_t n = perPicture;
  auto picture = [&](int32_t k) {
    if (k < 0 || size_t(k) >= order.size())
      throw std::invalid_argument(
          fmt::format("level {}: the template needs more than {} pictures", levelData.Level, kPictures));
    return order[size_t(k)];
  };
  // Empty cells match neither branch and keep NoneStyle. For the free cells n counts down the
  // share of the current picture; with perPicture 4, every fourth free cell moves j on to the next
  // one.
  for (auto& cell : cells) {
    cell.fillState = 1;
    if (cell.filledId > 0) {
      cell.templateId = picture(cell.filledId - 1);
    } else if (cell.filledId == 0) {
      cell.templateId = picture(j);
      if (n-- == 1) {
        ++j;
        n = perPicture;
      }
    }
  }
  // Rockets replace two cells of the same picture at a time, so the remaining cells of that
  // picture still pair up. With one rocket, pictures A B A B become rocket, B, rocket, B. If the
  // pairs run out first, the board simply gets fewer rockets.
  int32_t r = levelData.Rocket;
  for (size_t i = 0; i < cells.size() && r > 0; ++i) {
    const int32_t v = cells[i].templateId;
    if (v == LevelData::NoneStyle || v == LevelData::RocketStyle) continue;
    for (size_t k = i + 1; k < cells.size(); ++k) {
      if (cells[k].templateId == v) {
        cells[i].templateId = cells[k].templateId = LevelData::RocketStyle;
        --r;
        break;
      }
    }
  }
  std::vector<int32_t> styles;
  // Rebuilds styles from the cells and returns a view into it, so each call also changes the
  // vector that Build returns at the end.
  auto ids = [&] {
    styles.clear();
    for (const auto& cell : cells) styles.push_back(cell.templateId);
    return std::span<const int32_t>(styles);
  };
  LogUtils::TemplateLog(
      LogUtils::LogTiles(ids(), levelTemplate->Column, levelTemplate->Row, "模板生成后得到的Style如下"));
  TemplateShuffle(cells);
  // The ids() call here is more than logging: it refreshes styles after the shuffle. Without it
  // the function would return the order from before TemplateShuffle.
  LogUtils::TemplateLog(
      LogUtils::LogTiles(ids(), levelTemplate->Column, levelTemplate->Row, "模板洗牌后得到的Style如下"));
  return styles;
}

// The first level of each block of eight draws the slot, and the level that reaches it gets the
// bomb. If level 104 draws 5, the bomb comes at 109; a draw of 0 places it on 104 itself. The -1
// matches no slot, so nothing more follows until the next draw. Levels up to 100 are left alone.
LevelData& LevelBuildLogic::RebuildLandMine(LevelData& temp, int32_t level) {
  if (level <= 100) return temp;
  const int32_t slot = ((temp.Level % 8) + 8) % 8;
  if (slot == 0) RandomLandmine() = Rng().Range(0, 8);
  if (RandomLandmine() == slot) {
    temp.RealLandmineCout = 1;
    RandomLandmine() = -1;
  }
  return temp;
}

// Up to level 100 the mode is derived from the record, where a shift wins over a move way. Above
// 100 the record's own values are replaced by a weighted draw from the move table, and the mode
// stays Fixed if no row covers the level.
LevelData& LevelBuildLogic::RebuildMoveData(LevelData& temp, int32_t level) {
  if (level <= 100) {
    if (temp.MoveShift > 0) {
      temp.MoveMode = MoveMode::Shift_1;
      temp.MoveWay = -1;
    } else if (temp.MoveWay > 0) {
      temp.MoveMode = MoveMode::Move_1;  // also for move way 4
      temp.MoveShift = -1;
    } else {
      temp.MoveMode = MoveMode::Fixed;
      temp.MoveWay = temp.MoveShift = -1;
    }
  } else {
    temp.MoveMode = MoveMode::Fixed;
    for (const auto& row : data::CsvLevelMoveMgr::Ins().GetAllModel()) {
      // An endLevel of -1 leaves the range open. The loop does not stop at the first match, so
      // when ranges overlap the last matching row decides.
      if (row.startLevel > level || (row.endLevel != -1 && level > row.endLevel)) continue;
      const data::LevelMoveData move(row);
      // The weights are subtracted until the draw reaches 0 or less, and the index at that point
      // is the mode. With weights 10, 20 and 70 a draw of 25 goes to 15, then to -5, and picks
      // mode 1.
      float r = Rng().Range(0.f, move.GetTotalWeight());
      const auto weights = move.GetProbability();
      for (size_t k = 0; k < weights.size(); ++k) {
        r -= float(weights[k]);
        if (r <= 0) {
          temp.MoveMode = MoveMode(int32_t(k));
          break;
        }
      }
      LogUtils::MoveLog("level {} move row {} gives {}", level, row.rid, int32_t(temp.MoveMode));
    }
    // Keeps way and shift consistent with the drawn mode, so that at most one of them is positive.
    switch (temp.MoveMode) {
      case MoveMode::Shift_1: temp.MoveWay = -1, temp.MoveShift = 1; break;
      case MoveMode::Move_4: temp.MoveWay = 4, temp.MoveShift = -1; break;
      case MoveMode::Move_1: temp.MoveWay = 1, temp.MoveShift = -1; break;
      case MoveMode::Fixed: temp.MoveWay = temp.MoveShift = -1; break;
    }
  }
  if (temp.MoveWay > 0) temp.MoveDirection = Rng().Range(0, 4);
  LogUtils::MoveLog("level {} moves {} way {} direction {}", level, MoveModeExtension::GetModeChar(temp.MoveMode),
                    temp.MoveWay, temp.MoveDirection);
  return temp;
}

// Only zero or non-zero matters in time: 0 means no limit and gives -1, anything else gives the
// tuner's value for this board size.
int32_t LevelBuildLogic::CalculateLevelTimeLimit(int32_t time, int32_t columns, int32_t rows) {
  if (time == 0) {
    LogUtils::GameTunerLog("当前关卡无限时，返回");
    return -1;
  }
  return GameTunerUtil::Instance().CalculateTime(columns, rows);
}

int32_t LevelBuildLogic::TimeRebuild(int32_t time, int32_t rows, int32_t columns, int32_t level) {
  if (time == 0) return -1;
  // The arguments change order here, since this function takes rows first and GetResultTimeB takes
  // columns first.
  const int32_t result = GetResultTimeB(columns, rows, level);
  LogUtils::LoadingLog(fmt::format("result is {}", result));
  return result;
}

int32_t LevelBuildLogic::GetResultTimeB(int32_t columns, int32_t rows, int32_t) {
  const int32_t ability = PlayerAbilityManager::Instance().GetPlayerAbility();
  const int32_t index = LayoutIndex(columns, rows);
  // The first row whose skillid is at least the ability wins, so the result depends on the table
  // order. With skillids 1, 3 and 5, an ability of 2 uses the row for 3. An ability above every
  // row gives 0.
  for (const auto& row : data::RemoteContainer::GetSkilledTimes())
    if (row.skillid >= ability) return row.GetIndexValue(index);
  return 0;
}

float LevelBuildLogic::GetLayoutBombTimePercent(int32_t columns, int32_t rows) {
  const int32_t ability = PlayerAbilityManager::Instance().GetPlayerAbility();
  float result = 0;
  for (const auto& row : data::CsvLayoutBombTimeMgr::Ins().GetAllModel()) {
    if (row.skillid >= ability) {
      // The table holds whole percent, so an entry of 25 becomes 0.25. The result stays 0 when no
      // row reaches the ability.
      result = float(row.GetIndexValue(LayoutIndex(columns, rows))) * 0.01f;
      break;
    }
  }
  LogUtils::LevelDataLog(
      fmt::format("get bomb time, col is {}, row is {}, ability is {}, result is {}.", columns, rows, ability, result));
  return result;
}

void LevelBuildLogic::UpdateUserVictoryData(int32_t columns, int32_t rows, int32_t time) {
  GameTunerUtil::Instance().UpdateLayoutTime(columns, rows, time);
}

void LevelBuildLogic::UpdateUserFailedData(int32_t columns, int32_t rows, int32_t time, int32_t deathCount,
                                           int32_t totalCount) {
  LogUtils::GameTunerLog(
      fmt::format("进入失败数据更新逻辑，当前关卡耗时{}，已消除块数{}，总块数{}", time, deathCount, totalCount));
  // Scales the time of a lost level up to a full board at the same pace: 60 seconds for 20 of 80
  // tiles gives an estimate of 240.
  const float estimate = float(time) / (float(deathCount) / float(totalCount));
  LogUtils::GameTunerLog(fmt::format("计算预估时间为{}", estimate));
  // With nothing removed the estimate is infinite (or not a number); such a time would pin the tuner's limit.
  if (!std::isfinite(estimate) || estimate < 1.f || estimate > 2147483520.f) return;
  // The estimate is finite here and at most 2147483520, the largest float below the int32_t limit,
  // so the cast cannot overflow.
  GameTunerUtil::Instance().UpdateLayoutTime(columns, rows, int32_t(estimate));
}

}  // namespace board
