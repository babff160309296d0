// The game's advertisement revenue milestones and its own value events.
#include "services/ad_revenue_condition.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/text.h"
#include "mediation/halyard_mediation.h"
#include "services/analysis_util.h"
#include "services/framework/utilities.h"

namespace services {

using framework::TimeUtil;

RevenueCondition AdRevenueCondition::Parse(const data::Cells& cells) {
  RevenueCondition row;
  if (!cells.empty()) {
    row.MaxTime = engine::text::ParseInt<int32_t>(cells[0]).value_or(0);
  }
  if (cells.size() > 1) row.ReachRevenue = engine::text::ParseDouble(cells[1]).value_or(0);
  return row;
}

// --- rules and record --------------------------------------------------------------------------------------------

std::string UserValueCondition::ToString() const {
  return fmt::format("value_threshold:{},multi_shots_rate:{},event_name:{},time_limit:{},single_event:{}",
                     value_threshold, multi_shots_rate, event_name, time_limit, single_event);
}

std::string UserValueRecord::RevenueInfo::ToString() const {
  return fmt::format("EventName:{},TotalRevenue:{}", EventName, TotalRevenue);
}

void UserValueRecord::RevenueInfo::AddValue(double addValue, double totalTime) {
  if (!Condition) {
    engine::LogWarning("engine", "UserValueCondition is Null");
    return;
  }
  const UserValueCondition& rule = *Condition;
  if (rule.single_event && IsAced) {
    engine::LogInfo("engine", " SingleEvent && IsAced");
    return;
  }
  if (rule.time_limit >= 0 && totalTime >= rule.time_limit) {
    engine::LogInfo("engine", " TimeLimit");
    return;
  }
  TotalRevenue += addValue;
  if (TotalRevenue < rule.value_threshold) return;
  const int32_t loops = int32_t(std::floor(rule.multi_shots_rate));
  engine::LogInfo("engine", "{}loopTimes{}", rule.multi_shots_rate, loops);
  auto send = [&] {
    engine::LogInfo("engine", "{0} Send : {1}", rule.event_name, TotalRevenue);
    AnalysisUtil::Instance().SendEvent(
        rule.event_name, false, std::vector<analysis::EventParameter>{{"currency", "USD"}, {"value", TotalRevenue}});
  };
  for (int32_t i = 0; i < loops; ++i) send();
  if (std::fmod(rule.multi_shots_rate, 1.f) > engine::Application::Current().Rng().Value()) send();
  TotalRevenue = 0;
  IsAced = true;
}

UserValueRecord::UserValueRecord() : StartDateTime(TimeUtil::UtcNow()) {}

void UserValueRecord::Init(const std::vector<UserValueCondition>& conditions) {
  for (auto& info : RevenueInfos) info.Condition = nullptr;
  for (const auto& rule : conditions) {
    auto found = std::find_if(RevenueInfos.begin(), RevenueInfos.end(),
                              [&](const RevenueInfo& info) { return info.EventName == rule.event_name; });
    if (found != RevenueInfos.end()) {
      found->Condition = &rule;
    } else {
      RevenueInfo made;
      made.EventName = rule.event_name;
      made.Condition = &rule;
      RevenueInfos.push_back(std::move(made));
    }
  }
}

void UserValueRecord::AddValue(double addValue) {
  for (auto& info : RevenueInfos) info.AddValue(addValue, EventTime());
  std::string texts;
  for (const auto& info : RevenueInfos) texts += info.ToString();
  engine::LogInfo("engine", "RevenueInfos : {0}", texts);
}

bool UserValueRecord::IsAced(const std::string& eventName) const {
  return std::any_of(RevenueInfos.begin(), RevenueInfos.end(),
                     [&](const RevenueInfo& info) { return info.EventName == eventName && info.IsAced; });
}

double UserValueRecord::EventTime() const { return TimeUtil::HoursSince(StartDateTime); }

void UserValueRecord::Test() const {
  for (const auto& info : RevenueInfos) engine::LogInfo("engine", "{}", info.ToString());
}

void UserValueRecord::BeforeWrite() { StartDateTimeString = TimeUtil::FormatInvariant(StartDateTime); }

void UserValueRecord::AfterRead() {
  if (auto start = TimeUtil::ParseInvariant(StartDateTimeString)) StartDateTime = *start;
}

// --- the component -----------------------------------------------------------------------------------------------

UserValueUtil::UserValueUtil() = default;
UserValueUtil::~UserValueUtil() { Destroy(); }

std::unique_ptr<UserValueConditions> UserValueUtil::CreateUserValueConditions() {
  return LocalUserValueConditions ? std::make_unique<UserValueConditions>(*LocalUserValueConditions)
                                  : std::make_unique<UserValueConditions>();
}

void UserValueUtil::Start() {
  UserValueConditionsStorage = std::make_unique<data::AssetObjectStorage<UserValueConditions>>(
      "UserValueConditions", [this] { return CreateUserValueConditions(); });
  UserValueConditionsStorage->Save();
  ReSet();
  subscription_ = mediation::HalyardMediation::Instance().UacEvent().Add(
      lifetime_, [this](mediation::ADStyle style, int32_t platform, mediation::AdValuePtr value) {
        OnAdDisplayed(int32_t(style), platform, value);
      });
}

void UserValueUtil::ReSet() { UserValueRecordStorage.Data().Init(RunTimeUserValueConditions().DataList); }

void UserValueUtil::Destroy() {
  if (!subscription_) return;
  mediation::HalyardMediation::Instance().UacEvent().Remove(*subscription_);
  subscription_.reset();
}

void UserValueUtil::OnAdDisplayed(int32_t style, int32_t, const std::shared_ptr<mediation::AdValue>& adValue) {
  const double revenue = adValue ? double(adValue->Value) * 0.000001 : 0.0;
  engine::LogInfo("engine", "current : Revenue : {0} : {1}", style, revenue);
  UserValueRecordStorage.Data().AddValue(revenue);
  UserValueRecordStorage.Save();
}

void UserValueUtil::Save() {
  if (UserValueConditionsStorage) UserValueConditionsStorage->Save();
  UserValueRecordStorage.Save();
}

}  // namespace services
