// LevelGuideErrorManager: the budget of wrong-move tips on the first levels. The board asks it after drawing a tip
// and ignores the answer; the level reset initialises it.
#pragma once

#include <cstdint>
#include <map>

#include "data/guide_config.h"

namespace shell {

class LevelGuideErrorManager {
 public:
  static LevelGuideErrorManager& Instance();

  // Counts 0 and three tips of each kind: every level start and reset.
  void Init();
  // Does nothing.
  void Reset();
  void ResetMoreTurnsCount();
  void ResetNoPathCount();
  // On levels up to 5 while budget is left: uses one unit and answers true.
  bool AddMoreTurnsCount();
  bool AddNoPathCount();
  void Destroy();

 private:
  using Kind = data::GuideConfig::ErrorGuideType;
  // `separator` comes between the flag and the count: the two lines write it differently.
  bool Add(Kind kind, const char* line, const char* separator);
  std::map<Kind, int32_t> counts_;
  std::map<Kind, int32_t> tipsLeft_;
};

}  // namespace shell
