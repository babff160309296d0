// The user-value extension: its start (rules from the remote keys, binding, the revenue sources), the collectors'
// accumulators, the gated and stored sends, activation, and the eCPM thresholds.
#include "services/extensions/user_value.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/io/json.h"
#include "mediation/halyard_mediation.h"
#include "purchasing/purchasing.h"
#include "services/analysis/analysis.h"
#include "services/extensions/json_client.h"
#include "services/extensions/minute_ticker.h"
#include "services/framework/service_locator.h"
#include "services/framework/utilities.h"
#include "services/remote_config/remote_config.h"

namespace services::extensions {

using framework::LogLevel;
using framework::TimeUtil;

namespace {

// Feeds ad and purchase revenue into per-rule accumulators and sends an analytics and attribution
// event when one reaches its threshold; eCPM thresholds take a separate path. Start updates the
// rules, binds the records and only then subscribes to the revenue, analytics and minute events.
// Revenue passes from a handler through a Collector and its UserValueRecord to RevenueInfo, which
// sends at once or keeps the value until activation and the report window allow it. The handlers
// commit a record after changing it. Accumulators point into the stored rule list, so that list
// must stay unchanged once bound.
void Log(std::string_view message, LogLevel level) { UserValueEventLogger().Log(message, level); }

// Rethrowing is the way to get at the message behind an exception_ptr. The pointer must not be
// null, which holds for the callers here because they pass current_exception() from inside a
// handler.
std::string What(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// True for an empty text as well, since the search then finds nothing either.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// Lets the reporter's constructor and Start work without a resolved setting. The defaults are
// static, so the returned reference stays valid.
const UserValueEventSetting& Paths(const UserValueEventSetting* setting) {
  static const UserValueEventSetting defaults;
  return setting ? *setting : defaults;
}

}  // namespace

void UserValueEventSetting::Read(const framework::SettingsReader& reader) {
  ExtensionSetting::Read(reader);
  reader.Read("RemoteConfigKey", RemoteConfigKey);
  reader.Read("UserValueRecordStoragePath", UserValueRecordStoragePath);
  reader.Read("UserValueConditionsStoragePath", UserValueConditionsStoragePath);
  reader.Read("IAPRemoteConfigKey", IAPRemoteConfigKey);
  reader.Read("IAPRecordStoragePath", IAPRecordStoragePath);
  reader.Read("IAPConditionsStoragePath", IAPConditionsStoragePath);
  reader.Read("MixRemoteConfigKey", MixRemoteConfigKey);
  reader.Read("MixRecordStoragePath", MixRecordStoragePath);
  reader.Read("MixConditionsStoragePath", MixConditionsStoragePath);
  reader.Read("ECpmRemoteConfigKey", ECpmRemoteConfigKey);
}

// The level is looked up when the holder is built, so a setting changed afterwards does not alter
// it. Without a setting nothing is asked for: the level is None.
framework::ILogger& UserValueEventLogger() {
  struct Holder {
    framework::TaggedLogger logger{"K_USER_VALUE_EVENT", [] {
                                     auto* setting = framework::K::ResolveSetting<UserValueEventSetting>();
                                     return setting ? setting->LogLevel : LogLevel::None;
                                   }()};
  };
  static engine::RunLocal<Holder> holder;
  return holder->logger;
}

// --- rules -------------------------------------------------------------------------------------------------------

bool UserValueCondition::IsInTargetPlatforms(int32_t platform) const {
  // No list accepts all platforms, while an empty list accepts none. ParseJson depends on this
  // difference when it resets the list.
  return !target_platforms ||
         std::find(target_platforms->begin(), target_platforms->end(), platform) != target_platforms->end();
}

std::string UserValueCondition::ToString() const {
  return fmt::format("value_threshold: {0}, ", value_threshold) +
         fmt::format("multi_shots_rate: {0}, ", multi_shots_rate) + "event_name: " + event_name + ", " +
         fmt::format("time_limit: {0}, ", time_limit) + fmt::format("single_event:{0}, ", single_event) +
         "activate_event_name: " + activate_event_name;
}

// --- one accumulator ---------------------------------------------------------------------------------------------

const std::string& RevenueInfo::EventKey() {
  // The fallback is written back into eventKey, and AfterRead calls this method just for that
  // effect. Init matches accumulators to rules by this key, so changing how it is formed would
  // detach stored totals.
  if (eventKey.empty()) eventKey = EventName;
  return eventKey;
}

std::string RevenueInfo::ToString() const {
  return fmt::format("{{EventName:{0}, TotalRevenue:{1}}}", EventName, TotalRevenue);
}

// Passes the value through a row of gates: bound rule, single event not yet fired, platform,
// accumulation window, threshold not negative. A value stopped by one of them is dropped for this
// rule, not kept for later. What gets through is scaled, added and compared with the threshold.
void RevenueInfo::AddValue(double addValue, double totalTime, analysis::IAnalysis* analysis, int32_t platform,
                           analysis::IAttribution* attribution) {
  const std::string name = "[" + EventName + "]";
  if (!Condition) {
    Log(name + " UserValueCondition is null", LogLevel::Debug);
    Log("UacTest: UserValueCondition为空，Return", LogLevel::Debug);
    return;
  }
  Log("UacTest: UserValueCondition不为空，正常运行", LogLevel::Debug);
  const UserValueCondition& rule = *Condition;
  if (rule.single_event && IsAced) {
    Log(name + " Is SingleEvent And IsAced", LogLevel::Debug);
    Log("UacTest:UserValueCondition触发或为单一事件，Return", LogLevel::Debug);
    return;
  }
  Log("UacTest: UserValueCondition未触发或非单一事件，正常运行", LogLevel::Debug);
  // Purchases come in with platform -1 because they belong to no ad network, and so skip the
  // platform filter.
  if (platform != -1 && !rule.IsInTargetPlatforms(platform)) {
    Log(name + "Is Not In Target Platforms", LogLevel::Debug);
    Log("UacTest:UserValueCondition不属于目标平台，返回", LogLevel::Debug);
    return;
  }
  Log("UacTest:UserValueCondition属于目标平台，正常运行", LogLevel::Debug);
  if (!rule.InAddValueRange(totalTime)) {
    Log(fmt::format("[{0}] Not In ValueRange [{1}, {2}] <- [{3}]", EventName, rule.value_begin, rule.value_end,
                    totalTime),
        LogLevel::Debug);
    Log("UacTest:不在累积的时间范围之内，正常运行", LogLevel::Debug);
    return;
  }
  Log("UacTest:在累积的时间范围之内，正常运行", LogLevel::Debug);
  // A negative threshold switches the rule off. Zero does not: it fires on any value that leaves
  // the total at zero or above.
  if (rule.value_threshold < 0) {
    Log(fmt::format("[{0}] ValueThreshold < 0 [{1}]", EventName, rule.value_threshold), LogLevel::Debug);
    return;
  }
  // With value_rate 0.5 and a threshold of 1, values of 1.5 and 0.75 bring the total to 0.75 and
  // then 1.125. The second one fires and 1.125 is the amount sent.
  TotalRevenue += double(rule.value_rate) * addValue;
  if (TotalRevenue < rule.value_threshold) return;
  Log(name + " Ac", LogLevel::Info);
  // Every shot of one firing carries the total that reached the threshold.
  const double total = TotalRevenue;
  // The whole part of the rate gives the certain shots and the fraction the chance of one more. A
  // rate of 2.25 sends twice, and a third time when the random value is below 0.25; a rate of 0.25
  // has no certain shot.
  const int32_t shots = int32_t(std::floor(rule.multi_shots_rate));
  for (int32_t i = 0; i < shots; ++i) SendEvent(analysis, attribution, total, totalTime);
  if (std::fmod(rule.multi_shots_rate, 1.f) > engine::Application::Current().Rng().Value())
    SendEvent(analysis, attribution, total, totalTime);
  Log("UacTest:价值发送成功", LogLevel::Debug);
  // Whatever exceeded the threshold is not carried over to the next round. IsAced stops further
  // counting only for rules marked single_event; others start again from zero.
  TotalRevenue = 0;
  IsAced = true;
}

// Needs a bound Condition, which AddValue has checked. A shot goes out only when the report window
// is open and the rule is activated or names no activating event; otherwise it is stored. Shots
// are stored one by one, so a single firing can take up several places.
void RevenueInfo::SendEvent(analysis::IAnalysis* analysis, analysis::IAttribution* attribution, double value,
                            double totalTime) {
  const UserValueCondition& rule = *Condition;
  if (!rule.InReportRange(totalTime)) {
    Log(fmt::format("[{0}] Not In ReportRange [{1}, {2}] <- [{3}]", EventName, rule.time_limit_begin, rule.time_limit,
                    totalTime),
        LogLevel::Debug);
    StorageRevenue(value);
    return;
  }
  if (IsActivated || rule.activate_event_name.empty()) {
    SendEvent(analysis, attribution, value);
    return;
  }
  Log("[" + EventName + "] Not Activated ", LogLevel::Debug);
  StorageRevenue(value);
}

// Sends without any gate, so callers must have checked window and activation. The two services are
// independent: a missing one is skipped, and attribution also needs the rule's adjust_key.
void RevenueInfo::SendEvent(analysis::IAnalysis* analysis, analysis::IAttribution* attribution, double value) {
  const UserValueCondition& rule = *Condition;
  if (analysis)
    analysis::AnalysisExtension::SendEvent(*analysis, rule.event_name, {{"currency", "USD"}, {"value", value}});
  if (attribution && !rule.adjust_key.empty()) attribution->TrackRevenue(rule.adjust_key, value, "USD");
}

// Once the limit is reached new values are discarded and the older ones stay.
void RevenueInfo::StorageRevenue(double value) {
  if (RevenueStorage.size() < RevenueStorageLimit) RevenueStorage.push_back(value);
}

// Sends either the whole store or nothing. True means that the store was emptied and the record
// has to be committed; false means that nothing changed.
bool RevenueInfo::TrySendStorage(analysis::IAnalysis* analysis, analysis::IAttribution* attribution, double totalTime) {
  if (RevenueStorage.empty()) return false;
  if (!Condition) {
    Log("[" + EventName + "] UserValueCondition is null", LogLevel::Debug);
    return false;
  }
  const UserValueCondition& rule = *Condition;
  if (!rule.InReportRange(totalTime) || !(IsActivated || rule.activate_event_name.empty())) return false;
  // Taken out before anything is sent: an event that comes back through the analytics module while these are
  // sent finds the list empty and cannot send them a second time.
  auto stored = std::move(RevenueStorage);
  // States the empty list outright instead of leaving it to the effect of the move.
  RevenueStorage.clear();
  for (double value : stored) SendEvent(analysis, attribution, value);
  return true;
}

// Returns true when the state changed, even if no stored value could be sent yet, so that the
// caller commits the new flag. An accumulator that is already activated answers false.
bool RevenueInfo::CheckActive(const std::string& eventName, analysis::IAnalysis* analysis,
                              analysis::IAttribution* attribution, double totalTime) {
  if (IsActivated) return false;
  if (!Condition) {
    Log("[" + EventName + "] UserValueCondition is null", LogLevel::Debug);
    return false;
  }
  const UserValueCondition& rule = *Condition;
  if (Blank(rule.activate_event_name)) {
    Log("ActivateEventName is null, [" + EventName + "] IsActivated ", LogLevel::Info);
  } else if (rule.activate_event_name == eventName) {
    Log("[" + EventName + "] IsActivated By [" + eventName + "]", LogLevel::Info);
  } else {
    return false;
  }
  // Set before sending, because TrySendStorage tests the flag. It also makes an event that comes
  // back during the sends leave at the first line of this method.
  IsActivated = true;
  TrySendStorage(analysis, attribution, totalTime);
  return true;
}

// --- a collector's record ----------------------------------------------------------------------------------------

UserValueRecord::UserValueRecord()
    : StartDateTime(TimeUtil::UtcNow()),
      Analysis(framework::K::Resolve<analysis::IAnalysis>()),
      Attribution(framework::K::Resolve<analysis::IAttribution>()) {}

// Hours since StartDateTime; the accumulation and report windows are both measured against this
// number.
double UserValueRecord::EventTime() const { return TimeUtil::HoursSince(StartDateTime); }

void UserValueRecord::BeforeWrite() { StartDateTimeString = TimeUtil::FormatInvariant(StartDateTime); }

// A start text that cannot be parsed leaves StartDateTime alone, and the constructor has set that
// to the current time, so the hours then count from there.
void UserValueRecord::AfterRead() {
  for (auto& info : RevenueInfos) (void)info.EventKey();
  if (auto start = TimeUtil::ParseInvariant(StartDateTimeString)) StartDateTime = *start;
}

// Links accumulators to rules by key and keeps the totals of those already there. It stores the
// address of each rule, so the list passed in must outlive the record's use of it and must not
// grow or be reordered afterwards.
void UserValueRecord::Init(const std::vector<UserValueCondition>& conditions) {
  ActivateEventNameSet.clear();
  std::map<std::string, size_t> existing;
  for (size_t i = 0; i < RevenueInfos.size(); ++i) {
    // Links are cleared first so that an accumulator whose rule has gone stays unlinked. It keeps
    // its total, but AddValue and TrySendStorage do nothing for it.
    RevenueInfos[i].Condition = nullptr;
    // Holds indexes, not pointers, because the push_back below can move the accumulators to new
    // memory.
    existing.emplace(RevenueInfos[i].EventKey(), i);
  }
  for (const auto& rule : conditions) {
    if (!Blank(rule.activate_event_name)) ActivateEventNameSet.insert(rule.activate_event_name);
    if (auto found = existing.find(rule.EventKey()); found != existing.end()) {
      RevenueInfos[found->second].Condition = &rule;
    } else {
      RevenueInfo made;
      made.eventKey = rule.EventKey();
      made.EventName = rule.event_name;
      made.Condition = &rule;
      RevenueInfos.push_back(std::move(made));
    }
  }
}

// The full value is offered to each accumulator; rules do not share it out among themselves.
void UserValueRecord::AddValue(double addValue, int32_t platform) {
  for (size_t i = 0; i < RevenueInfos.size(); ++i)
    RevenueInfos[i].AddValue(addValue, EventTime(), Analysis, platform, Attribution);
}

bool UserValueRecord::CheckReportTime() {
  bool sent = false;
  // The call stands before the "||" on purpose. The other way round, the first success would
  // short-circuit the rest and leave their stored values unsent.
  for (size_t i = 0; i < RevenueInfos.size(); ++i)
    sent = RevenueInfos[i].CheckReportTime(Analysis, Attribution, EventTime()) || sent;
  return sent;
}

// The name set turns away events that no rule waits for before any accumulator is looked at. This
// runs for analytics events in general, including those sent from here.
bool UserValueRecord::CheckActive(const std::string& eventName) {
  if (!ActivateEventNameSet.contains(eventName)) return false;
  bool any = false;
  for (size_t i = 0; i < RevenueInfos.size(); ++i)
    any = RevenueInfos[i].CheckActive(eventName, Analysis, Attribution, EventTime()) || any;
  return any;
}

Collector::Collector(std::string recordPath, std::string conditionsPath)
    : RecordStorage(std::move(recordPath)), ConditionsStorage(std::move(conditionsPath)) {}

// Appends only, so UpdateConditions empties the list beforehand. Growing the list can move the
// rules in memory, which is why this must happen before the record is bound.
void Collector::AddConditions(std::vector<UserValueCondition> conditions) {
  auto& list = ConditionsStorage.Data().DataList;
  list.insert(list.end(), std::make_move_iterator(conditions.begin()), std::make_move_iterator(conditions.end()));
}

// --- eCPM thresholds ---------------------------------------------------------------------------------------------

namespace {

// The shortest digits that read back as the same double, written in plain decimals while the decimal exponent
// lies in [-4, 15) and as digits, "E", a sign and at least two exponent digits outside it: 0.0005, 5E-05, 1E+15.
// The shortest text of all would make 0.0005 "5e-04", which no dashboard expects.
std::string RoundTripText(double value) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  if (ec != std::errc()) return {};
  const std::string_view scientific(text, static_cast<size_t>(end - text));
  const size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.data() + e + 1);
  if (exponent > -5 && exponent < 15) {
    auto [fixedEnd, fixedEc] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return fixedEc == std::errc() ? std::string(text, fixedEnd) : std::string();
  }
  std::string mantissa(scientific.substr(0, e));
  return fmt::format("{}E{}{:02}", mantissa, exponent < 0 ? '-' : '+', std::abs(exponent));
}

}  // namespace

// Key "ecpm" and threshold 0.5 give "ecpm_exceed_0_5"; threshold 1 gives "ecpm_exceed_1".
// std::to_chars writes a point in any locale, so the replacement does not depend on the device
// language.
std::string ECpmInfo::GetEventName(double threshold) const {
  std::string number = RoundTripText(threshold);
  for (char& c : number)
    if (c == '.') c = '_';
  return key + "_exceed_" + number;
}

// The comparison is strict: a revenue equal to the threshold does not fire. One high revenue can
// pass several at once: with 0.1 and 0.5 both still open, 0.6 sends two events, each with the
// value 0.6.
bool ECpmInfo::CheckRevenue(double revenue, analysis::IAnalysis* analysis) {
  if (!Condition) {
    Log("[" + key + "] ECpmCondition is null", LogLevel::Debug);
    return false;
  }
  bool fired = false;
  for (double threshold : *Condition) {
    if (!(threshold < revenue) || IsAced(threshold)) continue;
    // Marked as reached even when there is no analytics service, so a threshold passed at that
    // time is not reported later.
    acedRevenueSet_.insert(threshold);
    const std::string name = GetEventName(threshold);
    Log("[" + name + "] Ac", LogLevel::Info);
    if (analysis) analysis::AnalysisExtension::SendEvent(*analysis, name, {{"value", revenue}});
    fired = true;
  }
  return fired;
}

// These keys are the first part of the event names that GetEventName builds, so changing one
// renames its events.
ECpmRecord::ECpmRecord() : Analysis(framework::K::Resolve<analysis::IAnalysis>()) {
  interstitialInfo.key = "interstitial_ecpm";
  rewardedInfo.key = "rewarded_ecpm";
  bannerInfo.key = "banner_ecpm";
  eCpmInfo.key = "ecpm";
}

void ECpmRecord::Init(const ECpmCondition& thresholds) {
  interstitialInfo.Condition = thresholds.interstitial_ecpm_threshold;
  bannerInfo.Condition = thresholds.banner_ecpm_threshold;
  rewardedInfo.Condition = thresholds.rewarded_ecpm_threshold;
  eCpmInfo.Condition = thresholds.ecpm_threshold;
}

void ECpmCollector::Bind(const ECpmCondition& thresholds) {
  Record().Init(thresholds);
  // HandleAdRevenuePaid skips this collector until the flag is set, so without readable thresholds
  // no eCPM is checked at all.
  IsAvailable = true;
}

void ECpmCollector::Collect(double revenue, AdFormat format) {
  // While this mode is on, a random amount replaces the real one for the eCPM checks only. The ad
  // and mixed collectors have already received the real revenue.
  if (framework::K::IsInnerDebug()) {
    revenue = engine::Application::Current().Rng().Range(0.01f, 1.f);
    Log(fmt::format(" eCPM : AdFormat:{0}, [Debug]Revenue:{1}", int32_t(format), revenue), LogLevel::Info);
  }
  auto& record = Record();
  // The overall thresholds are checked for all formats, next to the format's own. Both results are
  // computed before they are combined, so neither check can cut off the other.
  const bool any = record.CheckECpmRevenue(revenue);
  bool own = false;
  switch (format) {
    case AdFormat::Reward: own = record.CheckRewardedRevenue(revenue); break;
    case AdFormat::Interstitial: own = record.CheckInterstitialRevenue(revenue); break;
    case AdFormat::Banner: own = record.CheckBannerRevenue(revenue); break;
  }
  // Without a newly reached threshold the record has not changed and needs no commit.
  if (any || own) Commit();
}

// --- the extension -----------------------------------------------------------------------------------------------

UserValueEventReporter::UserValueEventReporter()
    : setting_(framework::K::ResolveSetting<UserValueEventSetting>()),
      AdCollector(Paths(setting_).UserValueRecordStoragePath, Paths(setting_).UserValueConditionsStoragePath),
      IAPCollector(Paths(setting_).IAPRecordStoragePath, Paths(setting_).IAPConditionsStoragePath),
      MixCollector(Paths(setting_).MixRecordStoragePath, Paths(setting_).MixConditionsStoragePath),
      ECpmCollector(UserValueEventSetting().ECpmRecordStoragePath),
      Attribution(framework::K::Resolve<analysis::IAttribution>()) {}

UserValueEventReporter::~UserValueEventReporter() = default;

void UserValueEventReporter::Init() { engine::Start(lifetime_, Start()); }

// The order matters: rules are updated, then records bound, then events subscribed. Revenue
// arriving at an unbound accumulator would be dropped by AddValue.
engine::Task<> UserValueEventReporter::Start() {
  const UserValueEventSetting& setting = Paths(setting_);
  auto* remote = framework::K::Resolve<remote_config::IRemoteConfig>();
  // Starts as Failure so that a missing remote service takes the same path as a failed fetch: the
  // rule lists are left alone and the records are bound to what is already stored.
  auto fetched = remote_config::FetchResult::Failure;
  if (remote) fetched = co_await remote->GetFetchResultAsync(remote_config::RemoteSource::Firebase);
  auto text = [&](const std::string& key) {
    return remote ? remote->GetValue(key, remote_config::RemoteSource::Firebase)->StringValue() : std::string();
  };
  if (fetched == remote_config::FetchResult::Success) {
    const std::pair<Collector*, const std::string*> sources[] = {{&AdCollector, &setting.RemoteConfigKey},
                                                                 {&IAPCollector, &setting.IAPRemoteConfigKey},
                                                                 {&MixCollector, &setting.MixRemoteConfigKey}};
    for (auto [collector, key] : sources) {
      const std::string json = text(*key);
      UpdateConditions(*collector, json);
      Log("UacTest:Json" + json, LogLevel::Debug);
    }
  }
  // Read whatever the fetch result was, unlike the rule lists above. An empty text simply leaves
  // the eCPM collector unavailable.
  const std::string ecpm = text(setting.ECpmRemoteConfigKey);
  Log("UacTest:Json" + ecpm, LogLevel::Debug);
  UpdateEcpmConditions(ecpm);
  BindRecord(AdCollector);
  BindRecord(IAPCollector);
  BindRecord(MixCollector);
  RegisterMediationAdRevenue();
  RegisterIAPRevenue();
  // Registered under lifetime_ because the callback captures this and must not run after the
  // reporter is gone.
  if (auto* analysis = framework::K::Resolve<analysis::IAnalysis>())
    analysis->OnSendEvent().Add(
        lifetime_, [this](const void* sender, const analysis::EventInfo& info) { OnCheckActiveEvent(sender, info); });
  // Stored values need this tick, since a report window can open while no revenue or activating
  // event comes in.
  UserValueTicker::Instance().EveryMinuteEvent.Add(lifetime_,
                                                   [this](const void* sender) { OnCheckReportTimeEvent(sender); });
}

// Replaces the list as a whole. A text that is empty or fails to parse yields no rules, so the
// stored ones are cleared and their accumulators go unlinked at the next binding.
void UserValueEventReporter::UpdateConditions(Collector& collector, const std::string& json) {
  auto conditions = ParseJson(json);
  collector.DeleteConditions();
  collector.AddConditions(std::move(conditions));
  collector.CommitConditions();
}

// All or nothing: one element that cannot be read discards the whole list. The text is read twice,
// first into typed rules and then into a generic tree, because the typed result does not show
// whether a member was written.
std::vector<UserValueCondition> UserValueEventReporter::ParseJson(const std::string& json) {
  if (json.empty()) return {};
  try {
    auto parsed = engine::ParseJson(json);
    if (parsed.IsError()) throw std::runtime_error(parsed.Error());
    if (!parsed.IsOk() || parsed->GetKind() != engine::Value::Kind::Array)
      throw std::runtime_error("the conditions are not an array");
    std::vector<UserValueCondition> conditions;
    engine::ReadContext context;
    if (!engine::FromValue(*parsed, conditions, context)) throw std::runtime_error(context.error);
    // An element that does not name "target_platforms" counts every network.
    const JsonNode tree = JsonClient::Deserialize(json);
    // Relies on both readers keeping the array order, so element i of the tree describes rule i. A
    // list that was written, even an empty one, is left as read.
    if (const auto* items = tree.AsArray())
      for (size_t i = 0; i < items->size() && i < conditions.size(); ++i)
        if ((*items)[i].AsObject() && !(*items)[i].Find(u"target_platforms")) conditions[i].target_platforms.reset();
    return conditions;
  } catch (...) {
    // Errors thrown by the second reader, such as std::overflow_error, end here too and are
    // logged, so they do not escape into Start.
    Log(What(std::current_exception()), LogLevel::Error);
    return {};
  }
}

void UserValueEventReporter::UpdateEcpmConditions(const std::string& json) {
  if (auto thresholds = ParseECpmConditionJson(json)) ECpmCollector.Bind(*thresholds);
}

// An empty text counts as not configured and is passed over without a log line; only a text that
// cannot be read is logged as an error.
std::optional<ECpmCondition> UserValueEventReporter::ParseECpmConditionJson(const std::string& json) {
  if (json.empty()) return std::nullopt;
  auto parsed = engine::FromJson<ECpmCondition>(json);
  if (parsed.IsOk()) return std::move(*parsed);
  Log(parsed.IsError() ? parsed.Error() : "no eCPM thresholds", LogLevel::Error);
  return std::nullopt;
}

void UserValueEventReporter::BindRecord(Collector& collector) {
  collector.Bind();
  // Values kept from an earlier run are tried at once instead of waiting for the first minute
  // tick.
  collector.CheckReportTime();
  // Committed whatever the check returned, unlike in the event handlers, since binding may itself
  // have changed the record.
  collector.CommitRecord();
}

void UserValueEventReporter::RegisterMediationAdRevenue() {
  mediation::HalyardMediation* made = nullptr;
  try {
    made = &mediation::HalyardMediation::Instance();
  } catch (...) {
    // Without the mediation layer only its revenue is missing; purchases and activations still count.
    Log("HalyardMediation 获取失败: " + What(std::current_exception()), LogLevel::Error);
    return;
  }
  auto& mediation = *made;
  // The two mediation events serve different ends: this one feeds the thresholds, the next only
  // passes the payment on to attribution. Neither handler touches the other's target, so an
  // impression is not added twice.
  mediation.UacEvent().Add(lifetime_, [this](mediation::ADStyle style, int32_t platform, mediation::AdValuePtr value) {
    OnUacEvent(int32_t(style), platform, value);
  });
  mediation.OnAdRevenuePaidEvent().Add(
      lifetime_, [this](std::shared_ptr<mediation::AdRevenuePaidInfo> info) { OnAdRevenuePaid(info); });
  Log("Register Mediation Ad Revenue", LogLevel::Info);
}

void UserValueEventReporter::RegisterIAPRevenue() {
  auto* purchasing = framework::K::Resolve<purchasing::IPurchasing>();
  if (!purchasing) {
    Log("IPurchasing 获取失败", LogLevel::Error);
    // Leaves only purchase revenue uncounted; Start goes on to register the activation and minute
    // listeners.
    return;
  }
  purchasing->RevenuePaid().Add(lifetime_, [this](const void* sender, const purchasing::RevenuePaidEventArgs& args) {
    OnPurchasingRevenuePaid(sender, args);
  });
}

// Covers the three styles that have thresholds of their own. For any other the empty result makes
// OnUacEvent drop the impression.
std::optional<AdFormat> UserValueEventReporter::GetAdFormat(int32_t style) {
  switch (mediation::ADStyle(style)) {
    case mediation::ADStyle::Banner: return AdFormat::Banner;
    case mediation::ADStyle::Interstitial: return AdFormat::Interstitial;
    case mediation::ADStyle::Reward: return AdFormat::Reward;
    default: return std::nullopt;
  }
}

void UserValueEventReporter::OnUacEvent(int32_t style, int32_t platform,
                                        const std::shared_ptr<mediation::AdValue>& adValue) {
  // Value counts millionths, so 2500000 becomes 2.5. A missing value is treated as 0 and still
  // goes through the collectors.
  const double revenue = adValue ? double(adValue->Value) * 0.000001 : 0.0;
  Log(fmt::format("Revenue : Mediation :{0} : {1}", style, revenue), LogLevel::Debug);
  const auto format = GetAdFormat(style);
  if (!format) {
    // Logged and skipped here: thrown, it would stop inside the mediation layer's own event.
    Log(fmt::format("adStyle {0} is no known format: the impression is not counted", style), LogLevel::Error);
    return;
  }
  HandleAdRevenuePaid(revenue, *format, platform);
}

void UserValueEventReporter::HandleAdRevenuePaid(double revenue, AdFormat adFormat, int32_t platform) {
  Log(fmt::format("UacTest:HandleAdRevenuePaid,curPlatform：{}", platform), LogLevel::Debug);
  // Negative amounts are dropped before any collector sees them, as they would lower the running
  // totals. Zero goes through.
  if (revenue < 0) {
    Log(fmt::format("RevenueWarn : {0}", revenue), LogLevel::Warn);
    return;
  }
  AdCollector.Collect(revenue, platform);
  AdCollector.CommitRecord();
  // The mixed collector adds up ads and purchases. An ad of 0.5 and a purchase of 2 reach it as
  // 2.5 in all, before value_rate, while the ad and purchase collectors see 0.5 and 2.
  MixCollector.Collect(revenue, platform);
  MixCollector.CommitRecord();
  if (ECpmCollector.IsAvailable) ECpmCollector.Collect(revenue, adFormat);
}

void UserValueEventReporter::OnPurchasingRevenuePaid(const void*, const purchasing::RevenuePaidEventArgs& args) {
  const double revenue = args.Revenue.ToDouble();  // the collectors add up in doubles
  Log(fmt::format("Revenue : Purchasing : {0} : {1}", args.IsoCurrencyCode, revenue), LogLevel::Debug);
  // The -1 tells RevenueInfo::AddValue to leave out the platform filter, so rules limited to
  // certain ad platforms still count purchases.
  IAPCollector.Collect(revenue, -1);
  IAPCollector.CommitRecord();
  MixCollector.Collect(revenue, -1);
  MixCollector.CommitRecord();
}

void UserValueEventReporter::OnAdRevenuePaid(const std::shared_ptr<mediation::AdRevenuePaidInfo>& info) {
  // Without an attribution service there is nothing to do here, because this path does not feed
  // the collectors.
  if (!info || !Attribution) return;
  device::AdRevenue revenue;
  revenue.source = "applovin_max_sdk";
  // In single precision, as the attribution record takes it.
  revenue.revenue = info->Value ? double(float(info->Value->Value) * 0.000001f) : 0.0;
  // Without a value the amount is 0 and the currency keeps its initial content, but the record is
  // still sent with network, unit and placement.
  if (info->Value) revenue.currency = info->Value->CurrencyCode;
  revenue.network = info->NetworkName;
  revenue.unit = info->UnitId;
  revenue.placement = info->PlacementName;
  Attribution->TrackAdRevenue(revenue);
}

// Sends made by the collectors can lead back here while an outer call is still running. The
// activation flag and the emptied store keep that from sending a stored value twice.
void UserValueEventReporter::OnCheckActiveEvent(const void*, const analysis::EventInfo& eventInfo) {
  for (Collector* collector : {&AdCollector, &IAPCollector, &MixCollector})
    if (collector->CheckActive(eventInfo.EventName)) collector->CommitRecord();
}

// Collectors are checked one by one and only those that sent something are committed, so an idle
// minute commits nothing.
void UserValueEventReporter::OnCheckReportTimeEvent(const void*) {
  for (Collector* collector : {&AdCollector, &IAPCollector, &MixCollector})
    if (collector->CheckReportTime()) collector->CommitRecord();
}

}  // namespace services::extensions
