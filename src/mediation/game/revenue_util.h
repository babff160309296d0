// The game's advertising analytics over the mediation layer: RevenueUtil adds each impression's revenue to the
// stored total ("AdRevenueRecord") and reports the milestones it passes; AdvertisingEvents maps game events to
// attribution and social-network events.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "mediation/results.h"
#include "mediation/types.h"

namespace services {
struct RevenueCondition;
}

namespace mediation {

struct AdRevenueRecord {
  engine::Observable<double> TotalRevenue{0};
  std::chrono::system_clock::time_point StartDateTime;  // UTC, when the record was first made
  std::string StartDateTimeString;                      // written just before every save

  // Whole days since the start x 24 + 24, in hours.
  int32_t EventTime() const;
  void SendEvent(const services::RevenueCondition& condition);
};

class RevenueUtil {
 public:
  static constexpr std::string_view kStorageKey = "AdRevenueRecord";

  // Subscribes to the mediation's revenue callback and to changes of the total; Destroy unsubscribes.
  void Start();
  void Destroy();
  // The UacEvent handler.
  void RecordAdRevenue(ADStyle style, int32_t platformId, const AdValuePtr& adValue);
};

class AdvertisingEvents {
 public:
  void Start();
  void Destroy();
};

}  // namespace mediation
