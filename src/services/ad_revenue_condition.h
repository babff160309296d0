// The game's own advertisement revenue records: the revenue milestones that the ad revenue recorder reports (a
// milestone is reached when the stored total passes ReachRevenue while the record is at most MaxTime hours old), and
// UserValueUtil, the older value events that send an event each time an accumulator's revenue reaches its
// threshold within its hours ("UserValueConditions", "UserValueRecord").
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/base_data.h"
#include "data/storage.h"
#include "engine/core/owner.h"
#include "engine/io/record.h"

namespace mediation {
struct AdValue;
}

namespace services {

struct RevenueCondition {
  int32_t MaxTime = 0;      // hours
  double ReachRevenue = 0;  // US dollars
};

// Rows "MaxTime,ReachRevenue"; a cell that does not parse gives 0.
class AdRevenueCondition : public data::BaseData<RevenueCondition> {
 public:
  RevenueCondition Parse(const data::Cells& cells) override;
};

// One rule of the game's value events.
struct UserValueCondition {
  double value_threshold = 0.02;  // US dollars
  float multi_shots_rate = 1;     // the whole part for sure, the fraction as a chance of one more
  std::string event_name;         // also the accumulator's identity
  int32_t time_limit = 24;        // hours from which the rule no longer accumulates; negative: no limit
  bool single_event = false;
  std::string ToString() const;
};
TANGLET_RECORD(UserValueCondition, value_threshold, multi_shots_rate, event_name, time_limit, single_event);

// The rules; a table row gives a rule of the defaults.
class UserValueConditions : public data::BaseData<UserValueCondition> {
 public:
  UserValueCondition Parse(const data::Cells&) override { return {}; }
};
TANGLET_RECORD(UserValueConditions, (DataList, "<DataList>k__BackingField"));

class UserValueRecord {
 public:
  struct RevenueInfo {
    std::string EventName;
    bool IsAced = false;
    double TotalRevenue = 0;
    const UserValueCondition* Condition = nullptr;  // bound by Init, not stored

    void AddValue(double addValue, double totalTime);
    std::string ToString() const;
  };

  UserValueRecord();
  // Binds each rule to the first accumulator of its name, or to a new one.
  void Init(const std::vector<UserValueCondition>& conditions);
  void AddValue(double addValue);
  bool IsAced(const std::string& eventName) const;
  double EventTime() const;
  void Test() const;

  void BeforeWrite();
  void AfterRead();

  std::chrono::system_clock::time_point StartDateTime;
  std::string StartDateTimeString;
  std::vector<RevenueInfo> RevenueInfos;
};
TANGLET_RECORD(UserValueRecord::RevenueInfo, (EventName, "<EventName>k__BackingField"),
               (IsAced, "<IsAced>k__BackingField"), (TotalRevenue, "<TotalRevenue>k__BackingField"));
TANGLET_RECORD(UserValueRecord, (StartDateTimeString, "<StartDateTimeString>k__BackingField"),
               (RevenueInfos, "<RevenueInfos>k__BackingField"));

// Owned by whoever wires it in: Start loads the rules and listens to paid impressions, Destroy stops listening.
class UserValueUtil {
 public:
  UserValueUtil();
  ~UserValueUtil();

  void Start();
  void ReSet();
  void Destroy();
  void OnAdDisplayed(int32_t style, int32_t platform, const std::shared_ptr<mediation::AdValue>& adValue);
  std::unique_ptr<UserValueConditions> CreateUserValueConditions();
  void Save();
  UserValueConditions& RunTimeUserValueConditions() { return UserValueConditionsStorage->Data(); }

  std::unique_ptr<UserValueConditions> LocalUserValueConditions;
  data::Storage<UserValueRecord> UserValueRecordStorage{"UserValueRecord"};
  std::unique_ptr<data::AssetObjectStorage<UserValueConditions>> UserValueConditionsStorage;

 private:
  engine::Lifetime lifetime_;
  std::optional<uint64_t> subscription_;
};

}  // namespace services
