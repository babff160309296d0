// The month records of the daily puzzle and the layout text of its levels (daily_data.h).
#include "sidemodes/daily/daily_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "base/logging/log_utils.h"

namespace sidemodes {

namespace {
int32_t MonthKey(int32_t year, int32_t month) { return year * 100 + month; }
}  // namespace

bool DailyPuzzleData::Contains(int32_t day) const { return std::find(days.begin(), days.end(), day) != days.end(); }

DailyPuzzleData& DailyPuzzleSaveManager::GetData(int32_t year, int32_t month) {
  auto& record = DailyDataSet().dailyDic.Dictionary()[MonthKey(year, month)];
  base::logging::LogUtils::DailyPuzzleLog("get date: {}-{}, day count is {}", year, month, record.Count());
  return record;
}

void DailyPuzzleSaveManager::AddData(int32_t year, int32_t month, int32_t day, int32_t plantID) {
  auto& record = DailyDataSet().dailyDic.Dictionary()[MonthKey(year, month)];
  if (record.Contains(day)) return;
  base::logging::LogUtils::DailyPuzzleLog("save date: {}-{}-{}", year, month, day);
  record.plantID = plantID;
  record.days.push_back(day);
}

std::vector<std::pair<int32_t, DailyPuzzleData>> DailyPuzzleSaveManager::GetAllData() {
  std::vector<std::pair<int32_t, DailyPuzzleData>> out;
  for (const auto& [key, record] : DailyDataSet().dailyDic.Dictionary()) out.emplace_back(key, record);
  return out;
}

int32_t DailyPuzzleSaveManager::GetTotalMonths() {
  int32_t months = 0;
  for (const auto& [key, record] : DailyDataSet().dailyDic.Dictionary())
    if (record.Count() > 0) ++months;
  return months;
}

int32_t DailyPuzzleSaveManager::GetToTalWins() {
  int32_t wins = 0;
  for (const auto& [key, record] : DailyDataSet().dailyDic.Dictionary()) wins += record.Count();
  return wins;
}

bool DailyPuzzleSaveManager::SaveData() {
  base::logging::LogUtils::DailyPuzzleLog("Save Data");
  return DailyHold.Save();
}

std::pair<int32_t, int32_t> CsvDailyLevelData::GetLayout() const {
  const auto star = layout.find('*');
  if (star == std::string::npos) return {0, 0};
  auto number = [](std::string_view text, int32_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size() && out > 0;
  };
  int32_t columns = 0;
  int32_t rows = 0;
  const std::string_view text = layout;
  if (!number(text.substr(0, star), columns) || !number(text.substr(star + 1), rows)) return {0, 0};
  return {rows, columns};
}

}  // namespace sidemodes
