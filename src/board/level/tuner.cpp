// GameTunerUtil: the last ten finish times per board layout and the time limit they give (a quantile of their
// log-normal fit). Its tables are Exp36/CsvGameTunerBasicTime (defaults), Exp36/CsvGameTunerTimeLimit (bounds)
// and Exp36/CsvZScoreB (the quantile by level); the level builder asks it, the level screen feeds it.
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "base/logging/log_utils.h"
#include "board/level_manager.h"
#include "board/player_ability_manager.h"
#include "data/game_instance.h"
#include "data/tables.h"
#include "engine/core/run_local.h"

namespace board {
namespace {

using base::logging::LogUtils;

using data::NamedTableManager;
// Learns a time limit for each board layout from the player's own finish times. UpdateLayoutTime
// stores a time under the layout's key, and CalculateTime fits the logarithms of the stored times,
// takes the quantile that the z table gives for the current level, rounds up to tens and clamps to
// the layout's bounds. Layouts with too few times use the default table instead. CheckTimeInRange
// applies the same fit to tell whether a new time is plausible, but stores nothing.
TANGLET_TABLE_MANAGER(CsvBasicTimeMgr, CsvBasicTime, "Exp36/CsvGameTunerBasicTime");
TANGLET_TABLE_MANAGER(CsvZScoreMgr, CsvZScore, "Exp36/CsvZScoreB");

// Mean and sample standard deviation of the logarithms, in single precision.
std::pair<float, float> LogFit(const std::vector<int32_t>& times) {
  // Needs at least two times, since the variance divides by n - 1, and all of them positive, since
  // the logarithm of 0 is not finite. Both callers ask for five or more, and UpdateLayoutTime
  // turns away times of 0 or less.
  const auto n = float(times.size());
  float m = 0;
  for (int32_t t : times) m += std::log(float(t));
  m /= n;
  float squares = 0;
  for (int32_t t : times) squares += (std::log(float(t)) - m) * (std::log(float(t)) - m);
  const float s = std::sqrt(squares / (n - 1));
  LogUtils::GameTunerLog(fmt::format("对数平均值计算为{}", m));
  LogUtils::GameTunerLog(fmt::format("对数标准差计算为{}", s));
  return {m, s};
}

int32_t ZCell(int32_t columns, int32_t rows, const CsvZScore& row) {
  if (columns == 5 && rows == 8) return row.col5row8;
  if (columns == 6 && rows == 10) return row.col6row10;
  if (columns == 7 && rows == 12) return row.col7row12;
  if (columns == 7 && rows == 10) return row.col7row10;
  // Sizes without a column of their own, such as 5 by 6 and 6 by 8, share this one.
  return row.other;
}

}  // namespace

std::string CsvBasicTime::CountToLayout(int32_t columns, int32_t rows) {
  // The key is built in one place so that the saved times, the default table and the bounds table
  // all match on the same text.
  return data::CsvGameTunerTimeLimit::CountToLayout(columns, rows);
}

GameTunerUtil& GameTunerUtil::Instance() {
  static engine::RunLocal<GameTunerUtil> instance;
  return *instance;
}

void GameTunerUtil::UpdateLayoutTime(int32_t columns, int32_t rows, int32_t time) {
  const std::string layout = CsvBasicTime::CountToLayout(columns, rows);
  LogUtils::GameTunerLog(fmt::format("尝试记录布局{}的对局时间{}", layout, time));
  // Zero or negative times would break the logarithms in LogFit for this layout.
  if (time <= 0) {
    LogUtils::GameTunerLog(fmt::format("a time of {} s is no finish time; not recorded", time));
    return;
  }
  auto& dic = Data().GameTunerDic.Dictionary();
  auto it = dic.find(layout);
  if (it == dic.end()) {
    dic[layout].timeList.push_back(time);
    LogUtils::GameTunerLog("当前布局时间尚未记录，尝试创建新的时间记录并加入本局");
    return;
  }
  auto& list = it->second.timeList;
  if (list.size() < size_t(StorageSize)) {
    LogUtils::GameTunerLog(fmt::format("当前布局时间已记录{}场，尝试加入本局记录", list.size()));
  } else {
    LogUtils::GameTunerLog(fmt::format("当前布局时间已记录{}场，尝试移除早期场次", list.size()));
    // Drops the oldest times from the front and leaves room for one. With a StorageSize of 10, a
    // list of 12 loses its first 3, and the push below brings it back to 10. An overlong saved
    // list is thus cut to size too.
    list.erase(list.begin(), list.end() - (StorageSize - 1));
  }
  list.push_back(time);
}

int32_t GameTunerUtil::GetDefaultTime(const std::string& layout) {
  const auto& rows = CsvBasicTimeMgr::Ins().GetAllModel();
  int32_t limit = 0;
  for (const auto& row : rows)
    if (row.layout == layout) limit = row.limit;
  if (limit == 0 && !rows.empty()) limit = rows.back().limit;
  LogUtils::GameTunerLog(fmt::format("取得基准时间{}", limit));
  return limit;
}

// Returns the size of the patched table row only. The size changes LevelManager::CreateLevel makes
// for experiments, debugging and templates are not applied, and no random number is drawn.
std::pair<int32_t, int32_t> GameTunerUtil::CreateLevel(int32_t wantLevel) {
  auto& manager = LevelManager::Instance();
  if (wantLevel < 0) wantLevel = data::GameInstance::Instance().CurrentLevel();
  const LevelData row = manager.GetLevelDataList()[size_t(manager.RowOf(wantLevel))].Clone();
  return {row.Column, row.Row};
}

float GameTunerUtil::GetZScore(int32_t, int32_t) {
  const int32_t current = data::GameInstance::Instance().CurrentLevel();
  // The size that picks the z column comes from the current level's row, not from the arguments.
  const auto [columns, rows] = CreateLevel(current);
  const auto& table = CsvZScoreMgr::Ins().GetAllModel();
  // A z of 0 turns the limit into exp(m), the median of the fit.
  if (table.empty()) return 0;
  int32_t cell = -1;
  for (const auto& row : table) {
    // LevelId is the last level a row covers, so the table must be in ascending order. With rows
    // 10 and 50, level 11 uses the row of 50; levels past the end use the last row.
    if (row.LevelId >= current) {
      cell = ZCell(columns, rows, row);
      break;
    }
  }
  if (cell < 0) cell = ZCell(columns, rows, table.back());
  // The table stores z as a scaled whole number, and the casts keep the fraction. With a multiple
  // of 100, a cell of 128 would be 1.28.
  const float z = float(cell) / float(CsvZScore::multiple);
  LogUtils::GameTunerLog(fmt::format("基于关卡id{}取得z分位值{}", current, z));
  return z;
}

int32_t GameTunerUtil::CalculateTime(int32_t columns, int32_t rows) {
  const std::string layout = CsvBasicTime::CountToLayout(columns, rows);
  LogUtils::GameTunerLog(fmt::format("开始计算布局[{}]的关卡时间", layout));
  auto& dic = Data().GameTunerDic.Dictionary();
  auto it = dic.find(layout);
  if (it == dic.end()) {
    LogUtils::GameTunerLog("当前布局不存在时间记录，读取默认配置");
    return GetDefaultTime(layout);
  }
  // The fit needs at least five recorded games. A default returned here or above skips the
  // rounding and the bounds below.
  if (it->second.Count() <= 4) {
    LogUtils::GameTunerLog("当前布局记录场次小于2，读取默认配置");
    return GetDefaultTime(layout);
  }
  const auto [m, s] = LogFit(it->second.timeList);
  const float z = GetZScore(columns, rows);
  // The quantile is taken on the log scale and turned back into seconds. For a median of 100 s, s
  // = 0.2 and z = 1, this is 100 * exp(0.2), about 122.
  const float limit = std::exp(m + s * z);
  int32_t t = std::numeric_limits<int32_t>::min();
  // Converting a float outside the int range is undefined in C++, so such a limit keeps the lowest
  // integer, which the bounds then raise to the minimum. 2147483520 is the largest float below
  // 2^31.
  if (std::isfinite(limit) && limit < 2147483520.f && limit > -2147483520.f) t = int32_t(limit);
  LogUtils::GameTunerLog(fmt::format("向上取整前计算时间为{}", t));
  // Rounds up to the next ten: 122 becomes 130 and 120 stays.
  if (t > 0 && t % 10 != 0) t += 10 - t % 10;
  LogUtils::GameTunerLog(fmt::format("向上取整后计算时间为{}", t));
  const auto& bounds = data::CsvGameTunerTimeLimitMgr::Ins().GetAllModel();
  // A layout missing from the bounds table uses the last row; with an empty table the time is left
  // unclamped.
  const data::CsvGameTunerTimeLimit* row = bounds.empty() ? nullptr : &bounds.back();
  for (const auto& b : bounds) {
    if (b.layout == layout) {
      row = &b;
      break;
    }
  }
  if (row) {
    LogUtils::GameTunerLog(fmt::format("取得对应布局的过关时间下界{}，上界{}", row->timeLimitMin, row->timeLimitMax));
    // Clamping comes after the rounding, so the result need not be a multiple of ten: 130 under an
    // upper bound of 125 gives 125.
    t = std::max(row->timeLimitMin, std::min(row->timeLimitMax, t));
  }
  LogUtils::GameTunerLog(fmt::format("最终所得时间为{}", t));
  return t;
}

bool GameTunerUtil::CheckTimeInRange(int32_t columns, int32_t rows, int32_t time) {
  const std::string layout = CsvBasicTime::CountToLayout(columns, rows);
  LogUtils::GameTunerLog(fmt::format("开始判断对于关卡布局[{}]，时间{}是否在限制内", layout, time));
  auto& dic = Data().GameTunerDic.Dictionary();
  auto it = dic.find(layout);
  if (it == dic.end()) {
    LogUtils::GameTunerLog("当前布局不存在时间记录，判定为可以存储");
    return true;
  }
  // With fewer than five times there is no fit to judge by, so the new time is accepted.
  if (it->second.Count() <= 4) {
    LogUtils::GameTunerLog("当前布局记录场次小于2，判定为可以存储");
    return true;
  }
  LogUtils::GameTunerLog("开始计算合理时间范围");
  const auto [m, s] = LogFit(it->second.timeList);
  // Three deviations either way on the log scale give uneven limits in seconds: a median of 100
  // with s = 0.2 accepts about 55 to 182.
  const float lower = std::exp(m - 3 * s), upper = std::exp(m + 3 * s);
  LogUtils::GameTunerLog(fmt::format("计算得到合理时间下界为{}，上界为{}", lower, upper));
  return lower < float(time) && float(time) < upper;
}

bool GameTunerUtil::SaveData() { return hold_.Save(); }

std::string GameTunerUtil::InputTimes() {
  std::string text = "当前缓存的各个布局过关时间如下：\n";
  for (const auto& [layout, list] : Data().GameTunerDic.Dictionary()) {
    text += fmt::format("布局[{}]--------------------\n", layout);
    for (size_t i = 0; i < list.timeList.size(); ++i) {
      text += fmt::format("{:>5}", list.timeList[i]);
      // Breaks the line after every fifth time.
      if (i % 5 == 4) text += "\n";
    }
    text += "\n";
  }
  LogUtils::GameTunerLog(text);
  return text;
}

}  // namespace board
