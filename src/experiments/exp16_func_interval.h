// Exp16FuncInterval: the level at which each booster and mechanism unlocks and its guide shows, from the table
// "csvFunctionOpenB".
#pragma once

#include <cstdint>

namespace experiments {

enum class FunctionType : int32_t {
  Change = 1,
  Magic = 2,
  Shuffle = 3,
  Find = 4,
  Rocket = 5,
  GotoNext = 6,
  Timer = 7,
  Rate = 8,
};

class Exp16FuncInterval {
 public:
  static Exp16FuncInterval& Instance();

  void InitExp();
  // The unlock level of the first row with that id; 0 when none.
  int32_t GetFunctionThreshold(int32_t type);
  bool CheckShuffleGuid(int32_t currentLevel);
  bool CheckMagicGuid(int32_t currentLevel);
  bool CheckFindGuid(int32_t currentLevel);
  bool CheckRocketToolGuid(int32_t currentLevel);
  bool CheckLevelRock(int32_t currentLevel);
  bool CheckLevelBomb(int32_t currentLevel);
  bool CheckLevelCountDown(int32_t currentLevel);
};

}  // namespace experiments
