// The game's ad revenue milestones over the mediation layer: RevenueUtil adds each paid impression's revenue to the
// stored total ("AdRevenueRecord") and sends one event for every milestone of AdRevenueCondition that the total
// passes inside its window of hours from the first start. The application connector starts and stops it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/storage.h"
#include "engine/core/event.h"
#include "engine/io/record.h"
#include "mediation/results.h"
#include "mediation/types.h"
#include "services/ad_revenue_condition.h"

namespace mediation {

struct AdRevenueRecord {
  // The stored form of the observable total.
  struct StoredValue {
    double value = 0;
  };

  AdRevenueRecord();
  AdRevenueRecord(const AdRevenueRecord& other) { *this = other; }
  // Copies the values; the total's watchers stay with this record.
  AdRevenueRecord& operator=(const AdRevenueRecord& other);

  engine::Observable<double> TotalRevenue{0};
  std::chrono::system_clock::time_point StartDateTime;  // UTC, when the record was first made
  std::string StartDateTimeString;                      // written just before every save
  StoredValue storedTotal;                              // TotalRevenue as the file holds it

  // Whole days since the start x 24 + 24, in hours: 24 on the first day, 48 on the second.
  int32_t EventTime() const;
  // "user_ad_value_{MaxTime}h_ac25_{ReachRevenue x 10 without its point}".
  void SendEvent(const services::RevenueCondition* condition) const;

  void BeforeWrite();
  // The start from its text when that parses; otherwise the windows count from now.
  void AfterRead();
};
TANGLET_RECORD(AdRevenueRecord::StoredValue, value);
TANGLET_RECORD(AdRevenueRecord, (storedTotal, "<TotalRevenue>k__BackingField"),
               (StartDateTime, "<StartDateTime>k__BackingField"),
               (StartDateTimeString, "<StartDateTimeString>k__BackingField"));

// The milestone text of a revenue: ReachRevenue x 10 written as a decimal with every "." removed (0.05 -> "05").
std::string RevenueAmountText(double reachRevenue);

class RevenueUtil {
 public:
  static constexpr std::string_view kStorageKey = "AdRevenueRecord";
  static constexpr std::string_view kConditionFile = "settings/AdRevenueCondition.csv";

  // The milestones come from the asset's file.
  RevenueUtil();
  ~RevenueUtil();

  // Subscribes to the mediation's revenue callback and to changes of the total, and saves the record; Destroy
  // unsubscribes.
  void Start();
  void Destroy();
  // The UacEvent handler.
  void RecordAdRevenue(ADStyle style, int32_t platformId, const AdValuePtr& adValue);

  services::AdRevenueCondition AdRevenueCondition;
  data::Storage<AdRevenueRecord> AdRevenueStorage{std::string(kStorageKey)};

 private:
  void CheckMilestones(double pre, double next);

  double previous_ = 0;
  engine::Lifetime lifetime_;  // the revenue subscription and the total's watcher (AdRevenueDisposable)
};

}  // namespace mediation
