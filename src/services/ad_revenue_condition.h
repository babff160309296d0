// The advertisement revenue milestones that the ad revenue recorder reports: a milestone is reached when the stored
// total passes ReachRevenue while the record is at most MaxTime hours old.
#pragma once

#include <cstdint>

#include "data/base_data.h"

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

}  // namespace services
