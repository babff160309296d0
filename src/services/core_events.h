// The game's key-event tracker: it counts the analytics events that its rule groups name and, when a group's counts
// are all reached within its hours since the record began, sends the group's achievement event once per install.
// The rules live in "CoreEventCondition_1" (the remote key "core_events" overwrites them), the counts in
// "CoreEventRecord". The remote-key reader (remote_config_util.h) owns it. A count is written at the end of its
// frame on a worker (whole, by write, sync, rename), and at once when a group fires, when the game pauses or
// closes, and when Save is asked for: a lost count is one event, an achievement is sent once.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/base_data.h"
#include "data/serializable_dictionary.h"
#include "data/storage.h"
#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "engine/io/record.h"

namespace services::analysis {
class IAnalysis;
struct EventInfo;
}  // namespace services::analysis

namespace services {

struct EventCondition {
  std::string EventName;
  int32_t EventTimes = 0;  // the count the event needs
};
TANGLET_RECORD(EventCondition, (EventName, "<EventName>k__BackingField"), (EventTimes, "<EventTimes>k__BackingField"));

struct EventGroup {
  std::string AcEventName;  // the achievement event
  int32_t MaxTime = 0;      // hours since the record began
  std::vector<EventCondition> EventList;
};
TANGLET_RECORD(EventGroup, (AcEventName, "<AcEventName>k__BackingField"), (MaxTime, "<MaxTime>k__BackingField"),
               (EventList, "<EventList>k__BackingField"));

// The rule groups; EventSet, the counted names, is rebuilt after every read.
class CoreEventCondition : public data::BaseData<EventGroup> {
 public:
  // Cell 0 the achievement name, cell 1 the hours, then pairs of name and count up to the first blank name.
  EventGroup Parse(const data::Cells& cells) override;
  bool Contains(const std::string& eventName) const { return EventSet.contains(eventName); }
  void AfterRead() { RebuildEventSet(); }
  void RebuildEventSet();
  std::string ToString() const;

  std::set<std::string> EventSet;
};
TANGLET_RECORD(CoreEventCondition, (DataList, "<DataList>k__BackingField"));

class CoreEventRecord {
 public:
  CoreEventRecord();

  // Counts one more; a count read back at the largest value stays there.
  void RecordEvent(const std::string& eventName) {
    int32_t& count = CoreDict.Dictionary()[eventName];
    if (count < std::numeric_limits<int32_t>::max()) ++count;
  }
  // Sends the achievement of every group that is due, in list order.
  void TrySendEvent(const std::vector<EventGroup>& groups);
  bool IsAced(const std::string& eventName) const { return AcedEventSet.contains(eventName); }
  bool CheckEvent(const EventCondition& condition) const { return Count(condition.EventName) >= condition.EventTimes; }
  int32_t Count(const std::string& eventName) const;
  // Hours since StartDateTime.
  double EventTime() const;

  void BeforeWrite();
  void AfterRead();

  std::chrono::system_clock::time_point StartDateTime;
  std::string StartDateTimeString;
  data::SerializableDictionary<std::string, int32_t> CoreDict;
  std::vector<std::string> AcedEventList;
  std::set<std::string> AcedEventSet;
};
TANGLET_RECORD(CoreEventRecord, (StartDateTimeString, "<StartDateTimeString>k__BackingField"),
               (CoreDict, "<CoreDict>k__BackingField"), (AcedEventList, "<AcedEventList>k__BackingField"));

class CoreEvents {
 public:
  // Makes the record storage; nothing is read.
  CoreEvents();
  ~CoreEvents();

  // Resolves the analytics module, writes the rules file at once and starts counting.
  void Start();
  void Destroy();
  void SendCore(const std::string& eventName);
  // The record file, then the rules file, now.
  void Save();

  CoreEventCondition& RunTimeCoreEventCondition();
  CoreEventRecord& RunTimeCoreEventRecord() { return CoreEventRecordStorage.Data(); }
  // The built-in rules, used only where the rules file does not exist yet.
  std::unique_ptr<CoreEventCondition> ConfiguredCondition;

  data::Storage<CoreEventRecord> CoreEventRecordStorage{"CoreEventRecord"};
  std::unique_ptr<data::AssetObjectStorage<CoreEventCondition>> CoreEventConditionStorage;

 private:
  struct RecordWriter;

  void FilterEvent(const void* sender, const analysis::EventInfo& info);
  // Writes the record now, after any write under way, unless the file already holds it.
  void FlushRecord();
  engine::Task<> WriteLoop();
  void Written(uint64_t generation, bool ok, const std::string& error);

  analysis::IAnalysis* Analysis = nullptr;
  std::shared_ptr<RecordWriter> writer_;  // shared with a write in flight on a worker
  uint64_t changes_ = 0;                  // counts changes; the file holds the record as of `saved_`
  uint64_t saved_ = 0;
  engine::Lifetime lifetime_;
};

// The game's built-in key-event rules (assets/jsondata/CoreEventCondition.json); none when missing or unreadable.
std::unique_ptr<CoreEventCondition> LoadBuiltInCoreEventCondition();

}  // namespace services
