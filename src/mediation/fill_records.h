// The fill records: one SQLite row for every ad that finished loading, in "lib_ad_mediation_v2.db" of the data
// folder. The request engine reads recent values back: the highest of a format's 20 newest fills (scaled by a
// remotely set rate) and the newest fills of one network. Statements run on workers behind one ready gate.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "mediation/types.h"

namespace mediation {

struct AdFillRecord {
  int64_t Id = 0;
  std::string Key;
  ADStyle AdStyle = ADStyle::UnKnown;
  std::string PlacementId;
  mediation::Platform Platform = mediation::Platform::CoreFramework;
  std::string UnitId;
  double Value = 0;
  int64_t Timestamp = 0;
  std::string ToString() const;
};

class DatabaseHandler {
 public:
  static constexpr std::string_view FileName = "lib_ad_mediation_v2.db";
  static constexpr std::string_view TABLE_NAME_AD_FILL_RECORD = "AdFillRecord";

  static DatabaseHandler& GetInstance();
  DatabaseHandler();
  ~DatabaseHandler();

  // The first call creates the table, off the main thread; every operation waits for it.
  void Init();
  bool IsInit() const { return isInit_; }
  bool IsException() const;

  engine::Task<int32_t> InsertAsync(AdFillRecord record);
  engine::Task<int32_t> InsertAsync(std::vector<AdFillRecord> records);
  engine::Task<double> FindHighestValueAdFillRecordFromRecentNAsync(ADStyle adStyle, int32_t n);
  engine::Task<std::vector<AdFillRecord>> QueryLatestNFillRecordWithPlatformDescAsync(ADStyle adStyle, int32_t n,
                                                                                      mediation::Platform platform);

 private:
  struct Connection;
  engine::Task<> CreateTable();
  std::shared_ptr<Connection> db_;
  engine::Completion<> ready_;
  bool isInit_ = false;
  engine::Lifetime lifetime_;
};

class DataLayer {
 public:
  static DataLayer& GetInstance();
  // Runs without a result to wait for; a failure ends silently.
  void SaveAdFillRecord(std::optional<AdFillRecord> record);
  // The highest of the format's 20 newest fills, times the format's dynamic-bid rate (0.9 without one).
  engine::Task<double> FindHighestValueAdFillRecordFromRecent20Async(ADStyle adStyle);

 private:
  engine::Lifetime lifetime_;
};

}  // namespace mediation
