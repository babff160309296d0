// The ad revenue milestones of revenue_util.h: the stored total, its watcher and the milestone events.
#include "mediation/game/revenue_util.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "mediation/halyard_mediation.h"
#include "services/analysis_util.h"
#include "services/framework/utilities.h"

namespace mediation {

using services::framework::TimeUtil;

// Adds each impression's revenue to a stored total and sends an event when the total reaches a
// milestone in time. Start connects the mediation callback to RecordAdRevenue and puts a watcher
// on the total. RecordAdRevenue only writes the total; that change wakes the watcher, which hands
// the old and new totals to CheckMilestones. The record works with live values, and BeforeWrite
// and AfterRead convert them to and from their stored forms.
AdRevenueRecord::AdRevenueRecord() : StartDateTime(TimeUtil::UtcNow()) {}

// The copy constructor runs through here too, so a field added to the record has to be copied here
// as well.
AdRevenueRecord& AdRevenueRecord::operator=(const AdRevenueRecord& other) {
  if (this == &other) return *this;
  TotalRevenue = other.TotalRevenue.Value();
  StartDateTime = other.StartDateTime;
  StartDateTimeString = other.StartDateTimeString;
  storedTotal = other.storedTotal;
  return *this;
}

int32_t AdRevenueRecord::EventTime() const {
  // The cast drops the part day: 30 hours after the start is 1 day, which gives 48.
  const auto days = std::chrono::duration_cast<std::chrono::days>(TimeUtil::UtcNow() - StartDateTime).count();
  return static_cast<int32_t>(days) * 24 + 24;
}

std::string RevenueAmountText(double reachRevenue) {
  // Fifteen significant digits, so that 0.07 x 10 reads 0.7 and not its binary neighbour.
  std::string text = fmt::format("{:.15g}", reachRevenue * 10);
  // 0.07 gives "0.7" and then "07"; 2 gives "20", which has no point to remove.
  std::erase(text, '.');
  return text;
}

void AdRevenueRecord::SendEvent(const services::RevenueCondition* condition) const {
  engine::LogInfo("engine", "SendEvent Revenue{}", TotalRevenue.Value());
  if (!condition) return;
  services::AnalysisUtil::Instance().SendEvent(
      fmt::format("user_ad_value_{}h_ac25_{}", condition->MaxTime, RevenueAmountText(condition->ReachRevenue)));
}

void AdRevenueRecord::BeforeWrite() {
  StartDateTimeString = TimeUtil::FormatInvariant(StartDateTime);
  storedTotal.value = TotalRevenue.Value();
}

// Fills the live fields from the stored ones. A start text that does not parse reopens the first
// 24 hour window while the total is kept.
void AdRevenueRecord::AfterRead() {
  TotalRevenue = storedTotal.value;
  const auto start = TimeUtil::ParseInvariant(StartDateTimeString);
  StartDateTime = start ? *start : TimeUtil::UtcNow();
}

RevenueUtil::RevenueUtil() {
  auto& app = engine::Application::Current();
  const auto text = app.Environment().Read(app.Options().assetDir / kConditionFile);
  if (text) {
    AdRevenueCondition.OnGenerateData(*text);
  } else {
    // Revenue is still added and saved in this case.
    engine::LogWarning("engine", "AdRevenueCondition is missing: no revenue milestones");
  }
}

RevenueUtil::~RevenueUtil() = default;

void RevenueUtil::Start() {
  // Ends earlier subscriptions first; a second Start would otherwise count each impression twice.
  Destroy();
  HalyardMediation::Instance().UacEvent().Add(
      engine::Owner(lifetime_),
      [this](ADStyle style, int32_t platformId, AdValuePtr adValue) { RecordAdRevenue(style, platformId, adValue); });
  auto& record = AdRevenueStorage.Data();
  previous_ = record.TotalRevenue.Value();
  // Every later change, not the value current now, is checked against the milestones.
  auto first = std::make_shared<bool>(true);
  record.TotalRevenue.Subscribe(engine::Owner(lifetime_), [this, first](double next) {
    if (std::exchange(*first, false)) return;
    const double pre = previous_;
    // Moved on before the check, so a further change compares against this total.
    previous_ = next;
    CheckMilestones(pre, next);
  });
  engine::LogInfo("engine", "StartDateTime{}", TimeUtil::FormatInvariant(record.StartDateTime));
  AdRevenueStorage.Save();
}

// Both handlers belong to the lifetime, so ending it unsubscribes them without reaching the facade.
void RevenueUtil::Destroy() { lifetime_.EndAll(); }

void RevenueUtil::RecordAdRevenue(ADStyle style, int32_t, const AdValuePtr& adValue) {
  // Value counts millionths: 2500 adds 0.0025. A missing value adds nothing.
  const double revenue = adValue ? static_cast<double>(adValue->Value) * 0.000001 : 0.0;
  engine::LogInfo("engine", "current : Revenue : {} : {}", Name(style), revenue);
  auto& record = AdRevenueStorage.Data();
  record.TotalRevenue = record.TotalRevenue.Value() + revenue;
  AdRevenueStorage.Save();
}

void RevenueUtil::CheckMilestones(double pre, double next) {
  engine::LogInfo("engine", "SendEvent Revenue ---");
  const auto& record = AdRevenueStorage.Data();
  const int32_t hours = record.EventTime();
  // The lower bound is exclusive and the upper inclusive, so no milestone is sent twice as the
  // total grows: a step from 0.4 to 1 sends 0.5 and 1, and the next step starts at 1 and skips
  // both. On the second day hours is 48, so rows with MaxTime 24 have expired.
  for (const auto& row : AdRevenueCondition.Datas())
    if (row.MaxTime >= hours && pre < row.ReachRevenue && row.ReachRevenue <= next) record.SendEvent(&row);
}

}  // namespace mediation
