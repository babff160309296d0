// Exp16FuncInterval: the level at which each booster unlocks and its one-time guide shows, from the table
// "csvFunctionOpenB", and the one-time guides of the level mechanisms. The tool buttons and the level controller
// ask it; the guides themselves set their flags.
#pragma once

#include <cstdint>
#include <vector>

#include "experiments/game_experiment.h"

namespace data {
struct CsvFunctionOpen;
}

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

class Exp16FuncInterval : public ExperimentSingleton<Exp16FuncInterval> {
 public:
  // Takes the table's rows (the table manager's own, so that a change one reader makes is seen by all).
  void InitExp();
  // The unlock level of the first row with that id; 0 when none.
  int32_t GetFunctionThreshold(int32_t type);
  // True on exactly the tool's unlock level while its guide has not run (and then reports the guide).
  bool CheckShuffleGuid(int32_t currentLevel);
  bool CheckMagicGuid(int32_t currentLevel);
  bool CheckFindGuid(int32_t currentLevel);
  // Always false: the rocket's sliding guide could not be closed, so it is never shown.
  bool CheckRocketToolGuid(int32_t currentLevel);
  // True on a level with rockets, bombs or regenerating tiles while that guide has not run.
  bool CheckLevelRock(int32_t currentLevel);
  bool CheckLevelBomb(int32_t currentLevel);
  bool CheckLevelCountDown(int32_t currentLevel);

 private:
  friend class ExperimentSingleton<Exp16FuncInterval>;
  Exp16FuncInterval() = default;
  void InitFunctionData();
  const std::vector<data::CsvFunctionOpen>* _csvFunctionOpens = nullptr;
};

}  // namespace experiments
