// Error counts behind the beginner tips: the first three errors of a kind show a tip.
#include "data/guide_config.h"

#include <fmt/format.h>

#include "base/logging/log_utils.h"

namespace data {
std::string_view ErrorGuideTypeName(GuideConfig::ErrorGuideType type) {
  switch (type) {
    case GuideConfig::ErrorGuideType::MoreTurns: return "MoreTurns";
    case GuideConfig::ErrorGuideType::NoSame: return "NoSame";
    case GuideConfig::ErrorGuideType::NoPath: return "NoPath";
  }
  // Reached only by a number outside the enum, which a cast can produce.
  return "Unknown";
}

bool GuideConfig::TryTriggerErrorGuide(ErrorGuideType type) {
  auto& counts = ErrorGuideTimes.Dictionary();
  int32_t& count = counts[type];  // a missing kind starts at 0
  base::logging::LogUtils::NoviceGuideLog("GuideConfig {} :{}", ErrorGuideTypeName(type), count);
  const int32_t before = count;
  // `count` refers to the map's entry, so this updates the saved record in place. Counting goes on
  // after the tips have stopped.
  count = before + 1;
  // Earlier counts of 0, 1 and 2 give true, so the fourth error is the first without a tip.
  return before < 3;
}

// Stays true until both kinds have been counted three times: 3 and 3 give false, 3 and 2 true. It
// looks up with find, so asking adds no entry.
bool GuideConfig::NeedFindFullWay() {
  const auto& counts = ErrorGuideTimes.Dictionary();
  const auto moreTurns = counts.find(ErrorGuideType::MoreTurns);
  const auto noPath = counts.find(ErrorGuideType::NoPath);
  if (moreTurns == counts.end() || noPath == counts.end()) return true;
  base::logging::LogUtils::NoviceGuideLog("GuideConfig More Turns :{}", moreTurns->second);
  base::logging::LogUtils::NoviceGuideLog("GuideConfig No Path :{}", noPath->second);
  return moreTurns->second <= 2 || noPath->second < 3;
}

}  // namespace data
