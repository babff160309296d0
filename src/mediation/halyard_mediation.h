// HalyardMediation: the ad mediation's facade, one instance for the run: it starts the mediation, serves the format
// loaders, and reports every paid impression (UacEvent, then OnAdRevenuePaidEvent for the same impression) to the
// revenue recorders; it also fronts the consent service's privacy options.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"

namespace mediation {

enum class ADStyle : int32_t { UnKnown = -1, Banner = 0, Interstitial = 1, Reward = 2 };
// The ad networks; their values are the mediation's platform ids.
enum class Platform : int32_t;

// One impression's revenue.
struct AdValue {
  int64_t Value = 0;  // millionths of the currency unit
  std::string CurrencyCode;
};

struct AdRevenuePaidInfo {
  ADStyle AdStyle = ADStyle::UnKnown;
  Platform PlatformId{};
  std::string UnitId;
  mediation::AdValue AdValue;
  std::string PlacementName;
  int32_t NetworkId = -1;   // -1 when unknown
  std::string NetworkName;  // empty when the network does not report it
  std::string NetworkPlacement;
};

class HalyardMediation {
 public:
  static HalyardMediation& Instance();

  // Whether the consent service asks for a privacy-options entry to be offered.
  bool UmpPrivacyOptionsRequired();
  void ShowUmpPrivacyOptionsForm();

  // (style, platform id, value), once for every paid impression; for AppLovin the id of the network that served.
  engine::Event<ADStyle, int32_t, const AdValue&> UacEvent;
  engine::Event<const AdRevenuePaidInfo&> OnAdRevenuePaidEvent;
};

}  // namespace mediation
