// The core-event extension: its start (queue, fetch, rules, record, replay), the counting and firing of each rule,
// the shots and snapshots, and the minute check that sends the snapshots whose report window has opened.
#include "services/extensions/core_event.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/io/json.h"
#include "services/analysis/analysis.h"
#include "services/extensions/minute_ticker.h"
#include "services/framework/service_locator.h"
#include "services/framework/utilities.h"
#include "services/remote_config/remote_config.h"

namespace services::extensions {

using framework::LogLevel;
using framework::TimeUtil;

namespace {

void Log(std::string_view message, LogLevel level) { CoreEventLogger().Log(message, level); }

// Needs a non-null pointer, which a call from inside a catch block ensures. Throwing the exception
// again is how its text is reached after a catch of everything.
std::string What(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

void CoreEventSetting::Read(const framework::SettingsReader& reader) {
  ExtensionSetting::Read(reader);
  reader.Read("RemoteConfigKey", RemoteConfigKey);
  reader.Read("CoreEventRecordStoragePath", CoreEventRecordStoragePath);
  reader.Read("CoreEventConditionsStoragePath", CoreEventConditionsStoragePath);
}

// The level is read once, when the holder is made, so a setting changed later does not reach this
// logger. Without a setting it logs nothing.
framework::ILogger& CoreEventLogger() {
  struct Holder {
    framework::TaggedLogger logger{"K_CORE_EVENT", [] {
                                     auto* setting = framework::K::ResolveSetting<CoreEventSetting>();
                                     return setting ? setting->LogLevel : LogLevel::None;
                                   }()};
  };
  static engine::RunLocal<Holder> holder;
  return holder->logger;
}

// --- the dictionary and the texts of the logs --------------------------------------------------------------------

void CountDictionary::BeforeWrite() {
  // The map is stored as two lists that belong together by position, so both are emptied and
  // refilled as one.
  keys.clear();
  values.clear();
  for (const auto& [key, value] : Dictionary) {
    keys.push_back(key);
    values.push_back(value);
  }
}

void CountDictionary::AfterRead() {
  Dictionary.clear();
  // A key without a value gets 0: the keys "a", "b" with the single value 3 give a = 3 and b = 0.
  // Surplus values are ignored, and of a repeated key the last value holds.
  for (size_t i = 0; i < keys.size(); ++i) Dictionary[keys[i]] = i < values.size() ? values[i] : 0;
}

std::string EventCondition::ToString() const {
  return fmt::format("{{event_name:{0}, send_threshold:{1}}}", event_name, send_threshold);
}

bool CoreEventCondition::Contains(const std::string& eventName) const {
  return std::any_of(event_group.begin(), event_group.end(),
                     [&](const EventCondition& c) { return c.event_name == eventName; });
}

std::string CoreEventCondition::ToString() const {
  std::string group;
  for (size_t i = 0; i < event_group.size(); ++i) group += (i ? ", " : "") + event_group[i].ToString();
  return "{event_key:" + EventKey() + ", event_name:" + event_name + ", " +
         fmt::format("multi_shots_rate:{0}, ", multi_shots_rate) + fmt::format("time_limit:{0}, ", time_limit) +
         fmt::format("single_event:{0}, ", single_event) + "event_group:{" + group + "} }";
}

// --- one rule's state --------------------------------------------------------------------------------------------

const std::string& CoreEventInfo::EventKey() {
  // The fallback is stored and not just returned; AfterRead calls this for that effect, so that
  // states read without a key can still be matched in Init.
  if (eventKey.empty()) eventKey = EventName;
  return eventKey;
}

int32_t CoreEventInfo::Count(const std::string& eventName) const {
  auto it = CoreDict.Dictionary.find(eventName);
  return it == CoreDict.Dictionary.end() ? 0 : it->second;
}

bool CoreEventInfo::CheckEvent(const EventCondition& condition) const {
  return Count(condition.event_name) >= condition.send_threshold;
}

analysis::EventParameter CoreEventInfo::ToEventParameter(const EventCondition& condition) const {
  return {condition.event_name, int64_t(Count(condition.event_name))};
}

// For entries of a stored snapshot, where send_threshold holds the count reached at the time and
// not a threshold. ToEventParameter reads the live count instead.
analysis::EventParameter CoreEventInfo::ToMutiEventParameter(const EventCondition& condition) {
  return {condition.event_name, int64_t(condition.send_threshold)};
}

std::string CoreEventInfo::ToString() const {
  return fmt::format("{{EventKey:{0}, EventName:{1}, CoreEventCondition:{2}}}", eventKey, EventName,
                     Condition ? Condition->ToString() : "null");
}

void CoreEventInfo::RecordEvent(const std::string& eventName, double hours, analysis::ICondition* analysis,
                                analysis::IAttribution* attribution) {
  // Init leaves this null for a state in the record whose rule is no longer in the list; such a
  // state is kept but does not count.
  if (!Condition) {
    Log("[" + EventName + "] CoreEventCondition is null", LogLevel::Debug);
    return;
  }
  const CoreEventCondition& rule = *Condition;
  if (!rule.Contains(eventName)) return;
  // All the refusals from here down to the time limit come before the count is raised, so a
  // refused event leaves no trace in the record.
  if (rule.single_event && IsAced) {
    Log("[" + EventName + "] Is SingleEvent And IsAced", LogLevel::Debug);
    return;
  }
  if (!rule.InAddEventRange(hours)) {
    Log(fmt::format("[{0}] Not In ValueRange [{1}, {2}] <- [{3}]", EventName, rule.event_begin, rule.event_end, hours),
        LogLevel::Debug);
    return;
  }
  // A negative limit means none. The limit itself is already outside: with 24, an event at 24.0
  // hours is refused.
  if (rule.time_limit >= 0 && hours >= rule.time_limit) {
    Log(fmt::format("[{0}] TimeLimit [{1}]", EventName, hours), LogLevel::Debug);
    return;
  }
  // A count read back at the largest value (a damaged or very old record) stays there.
  if (int32_t& count = CoreDict.Dictionary[eventName]; count < std::numeric_limits<int32_t>::max()) ++count;
  // A rule whose own report is one of its counted events hears that report while it fires: it is counted, and
  // cleared with the rest, but cannot fire again from inside the firing.
  if (firing_) return;
  // One condition still short of its threshold ends the call, and the counts stay for the next
  // event.
  for (const auto& condition : rule.event_group)
    if (!CheckEvent(condition)) return;
  firing_ = true;
  Log("[" + EventName + "] Ac", LogLevel::Info);
  // The whole part of the rate is a fixed number of shots and the fraction is the chance of one
  // more. A rate of 2.5 gives two shots and a third when the random value is below 0.5; 0.25 gives
  // one shot in about a quarter of the firings and otherwise none.
  const float rate = rule.multi_shots_rate;
  const int32_t shots = int32_t(std::floor(rate));
  for (int32_t i = 0; i < shots; ++i) SendEvent(hours, analysis, attribution);
  if (engine::Application::Current().Rng().Value() < rate - std::floor(rate)) SendEvent(hours, analysis, attribution);
  // Cleared only after the last shot, because both a report and a snapshot read the live counts. A
  // rule that is not single_event then counts from 0 towards its next firing, even if this one
  // produced no shot.
  CoreDict.Dictionary.clear();
  IsAced = true;
  firing_ = false;
}

// Settles each shot on its own: sent at once inside the report range, otherwise kept as a snapshot
// for CheckReportTime. The rule must be set, which RecordEvent has checked.
void CoreEventInfo::SendEvent(double hours, analysis::ICondition* analysis, analysis::IAttribution* attribution) {
  const CoreEventCondition& rule = *Condition;
  if (rule.InReportRange(hours)) {
    SendEvent(analysis, attribution);
    return;
  }
  Log(fmt::format("[{0}] Not In ReportRange [{1}, {2}] <- [{3}]", EventName, rule.time_limit_begin, rule.time_limit,
                  hours),
      LogLevel::Debug);
  // When the store is full the new shot is dropped and the older snapshots stay.
  if (CoreEventGroupStorage.size() >= kStorageLimit) return;
  // The counts are copied because RecordEvent clears them right after the shots. Two shots outside
  // the range leave two snapshots.
  EventConditions snapshot;
  for (const auto& condition : rule.event_group)
    snapshot.DataList.push_back({condition.event_name, Count(condition.event_name)});
  CoreEventGroupStorage.push_back(std::move(snapshot));
}

void CoreEventInfo::SendEvent(analysis::ICondition* analysis, analysis::IAttribution* attribution) {
  const CoreEventCondition& rule = *Condition;
  std::vector<analysis::EventParameter> parameters;
  for (const auto& condition : rule.event_group) parameters.push_back(ToEventParameter(condition));
  // Either service may be absent without stopping the other, and attribution is told only of rules
  // that have a key for it.
  if (analysis) analysis->SendEvent(EventName, false, parameters);
  if (attribution && !rule.adjust_key.empty()) attribution->TrackEvent(rule.adjust_key);
}

bool CoreEventInfo::CheckReportTime(analysis::ICondition* analysis, double hours) {
  // False tells the caller that nothing changed and no save is needed.
  if (CoreEventGroupStorage.empty()) return false;
  if (!Condition) {
    Log("[" + EventName + "] CoreEventCondition is null", LogLevel::Debug);
    return false;
  }
  if (!Condition->InReportRange(hours)) return false;
  // Taken out first: a report that comes back through the analytics module finds the list empty.
  auto snapshots = std::move(CoreEventGroupStorage);
  // A moved-from vector is not guaranteed to be empty, so it is emptied explicitly.
  CoreEventGroupStorage.clear();
  IsAced = true;
  for (const auto& snapshot : snapshots) {
    std::vector<analysis::EventParameter> parameters;
    for (const auto& entry : snapshot.DataList) parameters.push_back(ToMutiEventParameter(entry));
    if (analysis) analysis->SendEvent(EventName, false, parameters);
  }
  // The snapshots have left the list, so the record must be saved; otherwise the file would still
  // hold them and a later run would report them again.
  return true;
}

// --- the record --------------------------------------------------------------------------------------------------

CoreEventRecord::CoreEventRecord()
    : StartDateTime(TimeUtil::UtcNow()),
      Analysis(framework::K::Resolve<analysis::IAnalysis>()),
      Attribution(framework::K::Resolve<analysis::IAttribution>()) {}

double CoreEventRecord::CurrentSpentHours() const { return TimeUtil::HoursSince(StartDateTime); }

void CoreEventRecord::BeforeWrite() {
  StartDateTimeString = TimeUtil::FormatInvariant(StartDateTime);
  // The count maps are written through their key and value lists, so a map skipped here would be
  // saved with old counts.
  for (auto& info : CoreEventInfos) info.CoreDict.BeforeWrite();
}

void CoreEventRecord::AfterRead() {
  for (auto& info : CoreEventInfos) {
    info.CoreDict.AfterRead();
    (void)info.EventKey();
  }
  // An unreadable start time leaves the one from the constructor, which restarts the hours.
  if (auto start = TimeUtil::ParseInvariant(StartDateTimeString)) StartDateTime = *start;
}

// Joins the saved states to the current rules by key: a known key keeps its counts, snapshots and
// IsAced, and a new key gets a fresh state. States hold pointers into `rules`, so the caller must
// keep that vector alive and unchanged until the next Init.
void CoreEventRecord::Init(const std::vector<CoreEventCondition>& rules) {
  std::map<std::string, size_t> existing;
  for (size_t i = 0; i < CoreEventInfos.size(); ++i) {
    // Pointers from an earlier list are dropped first, so a state whose rule has gone does not
    // keep a dangling one.
    CoreEventInfos[i].Condition = nullptr;
    // Positions are stored rather than pointers, as the push_back below may move the states.
    existing.emplace(CoreEventInfos[i].EventKey(), i);  // the first of a key
  }
  // Rebuilt from the current rules alone, so names counted only by removed rules are filtered out
  // early.
  CoreEventSet.clear();
  for (const auto& rule : rules) {
    if (auto found = existing.find(rule.EventKey()); found != existing.end()) {
      CoreEventInfos[found->second].Condition = &rule;
    } else {
      CoreEventInfo made;
      made.eventKey = rule.EventKey();
      made.EventName = rule.event_name;
      made.Condition = &rule;
      CoreEventInfos.push_back(std::move(made));
    }
    for (const auto& condition : rule.event_group) CoreEventSet.insert(condition.event_name);
  }
}

void CoreEventRecord::RecordEvent(const std::string& eventName) {
  // By index: a report sent from here may come back and count before this pass ends.
  for (size_t i = 0; i < CoreEventInfos.size(); ++i)
    CoreEventInfos[i].RecordEvent(eventName, CurrentSpentHours(), Analysis, Attribution);
}

bool CoreEventRecord::CheckReportTime() {
  bool sent = false;
  // The call stands before `|| sent` on purpose: the other way round, the first true would skip
  // the check of every later state.
  for (size_t i = 0; i < CoreEventInfos.size(); ++i)
    sent = CoreEventInfos[i].CheckReportTime(Analysis, CurrentSpentHours()) || sent;
  return sent;
}

// --- the extension -----------------------------------------------------------------------------------------------

CoreEventReporter::CoreEventReporter() : setting_(framework::K::ResolveSetting<CoreEventSetting>()) {}
CoreEventReporter::~CoreEventReporter() = default;

void CoreEventReporter::Init() { engine::Start(lifetime_, Start()); }

engine::Task<> CoreEventReporter::Start() {
  // A copy with the defaults where no setting is registered; it stays with the coroutine across
  // the wait for the fetch.
  const CoreEventSetting setting = setting_ ? *setting_ : CoreEventSetting();
  auto* analysis = framework::K::Resolve<analysis::IAnalysis>();
  // Subscribed before the wait below, so that events sent during the fetch are queued until the
  // rules are known.
  if (analysis)
    analysis->OnSendEvent().Add(queueLifetime_, [this](const void* sender, const analysis::EventInfo& info) {
      RecordEventToQueue(sender, info);
    });
  CoreEventRecordStorage =
      std::make_unique<framework::JsonStorage<CoreEventRecord>>(setting.CoreEventRecordStoragePath);
  CoreEventConditionsStorage =
      std::make_unique<framework::JsonStorage<CoreEventConditions>>(setting.CoreEventConditionsStoragePath);

  // Starts as a failure, so without a remote config the rules saved by an earlier run are used.
  auto fetched = remote_config::FetchResult::Failure;
  auto* remote = framework::K::Resolve<remote_config::IRemoteConfig>();
  if (remote) fetched = co_await remote->GetFetchResultAsync(remote_config::RemoteSource::Firebase);

  // A reference into the storage, not a copy: the states will point at these very elements.
  auto& rules = CoreEventConditionsStorage->Data().DataList;
  if (remote && fetched == remote_config::FetchResult::Success) {
    try {
      const std::string text =
          remote->GetValue(setting.RemoteConfigKey, remote_config::RemoteSource::Firebase)->StringValue();
      // An empty text keeps the saved rules, whereas an empty array replaces them with none.
      if (!text.empty()) {
        auto parsed = engine::ParseJson(text);
        if (!parsed.IsOk()) throw std::runtime_error(parsed.IsError() ? parsed.Error() : "no value");
        if (parsed->GetKind() != engine::Value::Kind::Array) throw std::runtime_error("the rules are not an array");
        // Read into a separate list and moved over only when complete, so that an error halfway
        // leaves the saved rules whole.
        std::vector<CoreEventCondition> read;
        engine::ReadContext context;
        if (!engine::FromValue(*parsed, read, context)) throw std::runtime_error(context.error);
        rules = std::move(read);
        CoreEventConditionsStorage->Save();
      }
    } catch (...) {
      Log(What(std::current_exception()), LogLevel::Error);
    }
  }

  auto& record = Record();
  // Must come after the last change to `rules`, since replacing the list would leave the states'
  // pointers dangling.
  record.Init(rules);
  if (analysis && record.Analysis) {
    // The queue handler goes and the counting handler comes with no wait in between, so no event
    // is handled by both.
    queueLifetime_.EndAll();
    analysis->OnSendEvent().Add(
        lifetime_, [this](const void* sender, const analysis::EventInfo& info) { RecordEvent(sender, info); });
    // Taken out before the replay; reports that the replay sends come in through the counting
    // handler and not through this list.
    auto queued = std::move(eventInfos);
    eventInfos.clear();
    for (const auto& info : queued)
      if (record.Contains(info->EventName)) {
        // A replayed event is judged by the hours at this moment, not by those when it was sent.
        record.RecordEvent(info->EventName);
        CoreEventRecordStorage->Save();
      }
  } else {
    queueLifetime_.EndAll();
    eventInfos.clear();
    Log("IAnalysis 获取失败", LogLevel::Error);
  }
  // Added last, so that the check finds the states already joined to their rules. It is added even
  // when counting could not start.
  CoreEventTicker::Instance().EveryMinuteEvent.Add(lifetime_,
                                                   [this](const void* sender) { OnCheckEventReportTimeEvent(sender); });
}

void CoreEventReporter::RecordEventToQueue(const void*, const analysis::EventInfo& info) {
  // Copied, because the entry has to outlast this call.
  eventInfos.push_back(std::make_shared<const analysis::EventInfo>(info));
}

void CoreEventReporter::RecordEvent(const void*, const analysis::EventInfo& info) {
  auto& record = Record();
  // Names that no rule counts end here, which spares a save for every unrelated event.
  if (!record.Contains(info.EventName)) return;
  record.RecordEvent(info.EventName);
  CoreEventRecordStorage->Save();
}

void CoreEventReporter::OnCheckEventReportTimeEvent(const void*) {
  if (Record().CheckReportTime()) CoreEventRecordStorage->Save();
}

}  // namespace services::extensions
