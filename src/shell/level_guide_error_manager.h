// LevelGuideErrorManager: the budget of wrong-move tips on the first levels. The board asks it after drawing a tip
// and ignores the answer; the level reset initialises it.
#pragma once

namespace shell {

class LevelGuideErrorManager {
 public:
  static LevelGuideErrorManager& Instance();

  void Init();
  // Does nothing.
  void Reset();
  void ResetMoreTurnsCount();
  void ResetNoPathCount();
  // On levels up to 5 while budget is left: uses one unit and answers whether a tip is still due.
  bool AddMoreTurnsCount();
  bool AddNoPathCount();
  void Destroy();
};

}  // namespace shell
