// GuideConfig: how often the player has made each kind of wrong pairing, behind the board's beginner tips. Saved as
// the JSON file "GuideConfig", held by PlayerConfig and written when the game is paused or closed.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/serializable_dictionary.h"

namespace data {

struct GuideConfig {
  enum class ErrorGuideType : int32_t {
    MoreTurns = 0,  // a path with too many turns (counted by the board)
    NoSame = 1,     // a second tile with another picture
    NoPath = 2,     // two equal tiles with no path at all
  };

  // Counts one more error of `type`; true while fewer than three were counted before it.
  bool TryTriggerErrorGuide(ErrorGuideType type);
  // Whether the board should look for a full path to explain a failed pairing.
  bool NeedFindFullWay();

  // Stored under "<ErrorGuideTimes>k__BackingField", kinds as numbers.
  SerializableDictionary<ErrorGuideType, int32_t> ErrorGuideTimes;
};

TANGLET_RECORD(GuideConfig, (ErrorGuideTimes, "<ErrorGuideTimes>k__BackingField"));

std::string_view ErrorGuideTypeName(GuideConfig::ErrorGuideType type);

}  // namespace data
