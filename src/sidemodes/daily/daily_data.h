// The daily puzzle's records and tables: the won days of each month (DailyPuzzleStorage in a JSON file of its own,
// kept by DailyPuzzleSaveManager), the plant of each month and the board size of each daily level
// (assets/csv/DailyPuzzle, written by tools/dailygen).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/serializable_dictionary.h"
#include "data/storage.h"
#include "data/tables.h"
#include "engine/io/record.h"

namespace sidemodes {

// One month: the plant of that month when its last day was added (0 before any) and its won days, in the order
// they were added, without repeats.
struct DailyPuzzleData {
  int32_t plantID = 0;
  std::vector<int32_t> days;
  int32_t Count() const { return int32_t(days.size()); }
  bool Contains(int32_t day) const;
};
TANGLET_RECORD(DailyPuzzleData, plantID, days);

// Months by year x 100 + month (March 2023 is 202303).
struct DailyPuzzleStorage {
  data::SerializableDictionary<int32_t, DailyPuzzleData> dailyDic;
};
TANGLET_RECORD(DailyPuzzleStorage, dailyDic);

// One file of month records, named by its key.
class DailyPuzzleSaveManager {
 public:
  explicit DailyPuzzleSaveManager(std::string key) : DailyHold(std::move(key)) {}

  DailyPuzzleStorage& DailyDataSet() { return DailyHold.Data(); }
  // The month's record; a month without one gets an empty record (which is saved with the file).
  DailyPuzzleData& GetData(int32_t year, int32_t month);
  // Adds the day with the plant; a day already there changes nothing.
  void AddData(int32_t year, int32_t month, int32_t day, int32_t plantID);
  // (key, record) pairs in dictionary order.
  std::vector<std::pair<int32_t, DailyPuzzleData>> GetAllData();
  // Months with at least one day; days of all months.
  int32_t GetTotalMonths();
  int32_t TotalMonth() { return GetTotalMonths(); }
  int32_t GetToTalWins();
  int32_t TotalWins() { return GetToTalWins(); }
  bool SaveData();

  data::Storage<DailyPuzzleStorage> DailyHold;
};

struct CsvPlantData {
  int32_t plantID = 0;
  std::string plantName;
  int32_t year = 0;
  int32_t month = 0;  // 1 to 12
  std::string Key() const { return std::to_string(plantID); }
};
TANGLET_RECORD(CsvPlantData, plantID, plantName, year, month);

struct CsvDailyLevelData {
  int32_t rid = 0;     // the daily level number
  std::string layout;  // "columns*rows"
  std::string Key() const { return std::to_string(rid); }
  // (rows, columns); nothing usable in a text without a '*' and two numbers: (0, 0).
  std::pair<int32_t, int32_t> GetLayout() const;
};
TANGLET_RECORD(CsvDailyLevelData, rid, layout);

class CsvPlantDataMgr : public data::NamedTableManager<CsvPlantData, CsvPlantDataMgr> {
 public:
  static std::string_view TableName() { return "DailyPuzzle/CsvPlantData"; }
};
class CsvDailyLevelDataMgr : public data::NamedTableManager<CsvDailyLevelData, CsvDailyLevelDataMgr> {
 public:
  static std::string_view TableName() { return "DailyPuzzle/CsvDailyLevel"; }
};

}  // namespace sidemodes
