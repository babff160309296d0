// The core-event extension: it counts the analytics events that remotely configured rules name and, when a rule's
// counts all reach their thresholds inside its counting window, sends one compound event named after the rule (and
// its attribution token). A report that falls before the rule's report window waits as a snapshot for the minute
// tick that falls inside it. Hours count from the record's first creation on the device. The rules come from the
// remote key "core_event_config" and are kept in the rules file; counts and states in the record file.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/owner.h"
#include "engine/io/record.h"
#include "services/framework/json_storage.h"
#include "services/framework/logging.h"
#include "services/framework/modules.h"

namespace services::analysis {
class IAnalysis;
class IAttribution;
class ICondition;
struct EventInfo;
}  // namespace services::analysis

namespace services::extensions {

class CoreEventSetting final : public framework::ExtensionSetting {
 public:
  static constexpr std::string_view kAssetName = "CoreEventSetting";
  std::string RemoteConfigKey = "core_event_config";
  // The game's key-event tracker keeps its own record under "CoreEventRecord": this one has a name of its own.
  std::string CoreEventRecordStoragePath = "K_Storage_CoreEventRecord";
  std::string CoreEventConditionsStoragePath = "CoreEventConditions";
  void Read(const framework::SettingsReader& reader) override;
};

// The extension's own dictionary: two parallel lists as stored, the map as used.
struct CountDictionary {
  std::vector<std::string> keys;
  std::vector<int32_t> values;
  std::map<std::string, int32_t> Dictionary;  // not stored; std::map keeps a fixed enumeration order
  void BeforeWrite();
  void AfterRead();
};
TANGLET_RECORD(CountDictionary, keys, values);

struct EventCondition {
  std::string event_name;
  int32_t send_threshold = 0;  // in a snapshot: the count reached
  std::string ToString() const;
};
TANGLET_RECORD(EventCondition, event_name, send_threshold);

struct CoreEventCondition {
  std::string event_key;
  std::string event_name;
  double event_begin = 0;
  double event_end = -1;
  double time_limit_begin = 0;
  double time_limit = -1;
  float multi_shots_rate = 1;
  std::string adjust_key;
  bool single_event = false;
  std::vector<EventCondition> event_group;

  const std::string& EventKey() const { return event_key.empty() ? event_name : event_key; }
  bool Contains(const std::string& eventName) const;
  bool InAddEventRange(double hours) const { return hours >= event_begin && (event_end < 0 || hours <= event_end); }
  bool InReportRange(double hours) const {
    return hours >= time_limit_begin && (time_limit < 0 || hours <= time_limit);
  }
  std::string ToString() const;
};
TANGLET_RECORD(CoreEventCondition, event_key, event_name, event_begin, event_end, time_limit_begin, time_limit,
               multi_shots_rate, adjust_key, single_event, event_group);

struct CoreEventConditions {
  std::vector<CoreEventCondition> DataList;
};
TANGLET_RECORD(CoreEventConditions, (DataList, "<DataList>k__BackingField"));

struct EventConditions {
  std::vector<EventCondition> DataList;
};
TANGLET_RECORD(EventConditions, (DataList, "<DataList>k__BackingField"));

class CoreEventInfo {
 public:
  static constexpr size_t kStorageLimit = 50;

  const std::string& EventKey();
  void RecordEvent(const std::string& eventName, double hours, analysis::ICondition* analysis,
                   analysis::IAttribution* attribution);
  // One shot: sent now inside the report window, else kept as a snapshot.
  void SendEvent(double hours, analysis::ICondition* analysis, analysis::IAttribution* attribution);
  // The immediate report with the current counts.
  void SendEvent(analysis::ICondition* analysis, analysis::IAttribution* attribution);
  bool CheckReportTime(analysis::ICondition* analysis, double hours);
  bool CheckEvent(const EventCondition& condition) const;
  int32_t Count(const std::string& eventName) const;
  std::string ToString() const;

  std::string eventKey;
  std::string EventName;
  CountDictionary CoreDict;
  bool IsAced = false;
  const CoreEventCondition* Condition = nullptr;  // linked anew at every start; not stored
  std::vector<EventConditions> CoreEventGroupStorage;

 private:
  bool firing_ = false;  // not stored
};
TANGLET_RECORD(CoreEventInfo, eventKey, (EventName, "<EventName>k__BackingField"),
               (CoreDict, "<CoreDict>k__BackingField"), (IsAced, "<IsAced>k__BackingField"), CoreEventGroupStorage);

class CoreEventRecord {
 public:
  CoreEventRecord();

  void Init(const std::vector<CoreEventCondition>& rules);
  bool Contains(const std::string& eventName) const { return CoreEventSet.contains(eventName); }
  void RecordEvent(const std::string& eventName);
  bool CheckReportTime();
  double CurrentSpentHours() const;

  void BeforeWrite();
  void AfterRead();

  std::chrono::system_clock::time_point StartDateTime;
  std::string StartDateTimeString;
  std::vector<CoreEventInfo> CoreEventInfos;
  std::set<std::string> CoreEventSet;
  analysis::IAnalysis* Analysis = nullptr;
  analysis::IAttribution* Attribution = nullptr;
};
TANGLET_RECORD(CoreEventRecord, (StartDateTimeString, "<StartDateTimeString>k__BackingField"),
               (CoreEventInfos, "<CoreEventInfos>k__BackingField"));

// "K_CORE_EVENT", its mask from the setting (0 without one).
framework::ILogger& CoreEventLogger();

class CoreEventReporter final : public framework::IExtension {
 public:
  CoreEventReporter();
  ~CoreEventReporter() override;

  framework::ExtensionSetting* ExtensionSetting() override { return setting_; }
  void Init() override;

  void RecordEventToQueue(const void* sender, const analysis::EventInfo& info);
  void RecordEvent(const void* sender, const analysis::EventInfo& info);
  void OnCheckEventReportTimeEvent(const void* sender);

  CoreEventRecord& Record() { return CoreEventRecordStorage->Data(); }
  std::unique_ptr<framework::JsonStorage<CoreEventRecord>> CoreEventRecordStorage;
  std::unique_ptr<framework::JsonStorage<CoreEventConditions>> CoreEventConditionsStorage;

 private:
  engine::Task<> Start();

  CoreEventSetting* setting_;
  std::vector<std::shared_ptr<const analysis::EventInfo>> eventInfos;
  engine::Lifetime lifetime_;
  engine::Lifetime queueLifetime_;
};

}  // namespace services::extensions
