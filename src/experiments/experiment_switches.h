// The experiment switches: one small class for each experiment, asked by a feature at the moment it branches. A switch
// turns its experiment's source (the client's group, its stored archive, a stored setting, or nothing once the
// experiment is over) into a letter and answers IsExpA, IsExpB and IsExpC by comparing it. The behaviours that
// need more than a letter live beside them (exp9_tile_lock_manager.h, exp3_props.h, exp16_func_interval.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace experiments {

// --- live switches -----------------------------------------------------------------------------------------------

// "BombRemove_exp_1": B has no bombs and no Magic booster.
class Exp1Manager {
 public:
  static Exp1Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// "themeRemove_exp_2": B has no theme entries.
class Exp2Manager {
 public:
  static Exp2Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// "resourceBalance_exp_5": the economy; A also for a player outside it.
class Exp5Manager {
 public:
  static Exp5Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
  bool IsExpC();
};

// "worldTrip_exp_32" (stored archive): A the chapter-map home, B the world-trip home (B while unknown).
class Exp32Manager {
 public:
  static Exp32Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// "dailyPuzzle_exp_33" (stored archive): B opens the daily puzzle.
class Exp33Manager {
 public:
  static Exp33Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// "NewHomeUI_exp_35" (stored archive): B the new home, shop and coin interface.
class Exp35Manager {
 public:
  static Exp35Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// --- switches read from stored settings or fixed at start-up ---------------------------------------------------

// "exp_14": start-up stores B; no feature asks it.
class Exp14ReduceItem {
 public:
  static Exp14ReduceItem& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// "exp_17": the level layout table (A "csvLevelLayout1", B "2", C "3").
class Exp17Manager {
 public:
  static Exp17Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
  bool IsExpC();
  // Stored "exp_17" (A stored when empty): "a", "b", "c", else "e".
  static std::string Exp17();
};

// "exp_20": start-up sets B (milestones live).
class Exp20MileStone {
 public:
  static Exp20MileStone& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
  static std::string Exp20();
};

// "exp_22": no feature asks it.
class Exp22Manager {
 public:
  static Exp22Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
  static std::string Exp22();
};

// "exp_23": automatic zen mode.
class Exp23ZenMode {
 public:
  static Exp23ZenMode& Instance();
  void ReadExpGroup();
  bool IsExpA();
  bool IsExpB();
  bool IsExpC();
  bool ShouldOpenZenMode();
  // Zen mode is on (the player setting).
  bool IsZenMode();
  // Unless the player set the mode himself: B turns it on, C marks it to be offered.
  void OpenZenMode();
  // The stored group for analytics: "a", "b", "c" or "Null".
  static std::string Exp23();
  int32_t mExp23Flag = -1;  // 1 once a stored group was read, 0 when none was, -1 before reading
};

// Fixed to B: the milestone items of the second kind and the victory milestone pop-up.
class Exp23MileStoneUIOpt {
 public:
  static Exp23MileStoneUIOpt& Instance();
  void InitExp();
  bool IsExpA();
  bool IsExpB();
  // "milestone/popup/victory_start_collect" in B, else "Popup/MileStonePopUp".
  std::string GetMileStoneVictoryPrefAddress();
  static std::string Exp23MSUIOpt();
};

// "exp_26": A hides the in-app events.
class LocalExp26 {
 public:
  static LocalExp26& Instance();
  void InitExp();
  bool IsExpA();
  bool IsExpB();
  // The stored group for analytics: "a", "b" or "Null".
  static std::string Exp26();
  int32_t flag = -1;  // 1 once a stored group was read, else -1
};

// --- switches concluded on a constant answer -----------------------------------------------------------------------

// Concluded on B (the multiplier layout).
class Exp3Manager {
 public:
  static Exp3Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on A (no board templates).
class Exp4Manager {
 public:
  static Exp4Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
  bool IsExpC();
};

// Concluded on A (the A set of tile effects); start-up asks "effect_exp_25" and sets the known flag.
class Exp25Effect {
 public:
  static Exp25Effect& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
  bool IsExpC();
  static std::string Exp25();
};

// Concluded on B (the failure, revive and time-over flows).
class Exp30Manager {
 public:
  static Exp30Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on A (the _exp31_A mechanism and move tables).
class Exp31Manager {
 public:
  static Exp31Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on A.
class Exp34Manager {
 public:
  static Exp34Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
  // Pairs per picture of every level row: 2.
  int32_t GetLevelDataRepeat();
};

// Concluded on B; no feature asks it.
class Exp36Manager {
 public:
  static Exp36Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on C (untimed first levels, bigger boards for levels 2 and 3).
class Exp37Manager {
 public:
  static Exp37Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
  bool IsExpC();
};

// Concluded on A.
class Exp38Manager {
 public:
  static Exp38Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on B (bomb time from the layout share).
class Exp39Manager {
 public:
  static Exp39Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on B (victory with milestone information).
class Exp40Manager {
 public:
  static Exp40Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
  bool IsExpC();
};

// Concluded on B (the global error guide below level 6).
class Exp41Manager {
 public:
  static Exp41Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on B ("difficultyReduce_exp_42": the easier rebuild after a failure).
class Exp42Manager {
 public:
  static Exp42Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on B ("removeTimer_exp_43": the countdown removal).
class Exp43Manager {
 public:
  static Exp43Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on A ("tileBackground_exp_44": the old tile background).
class Exp44Manager {
 public:
  static Exp44Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// Concluded on B (boosters sold in threes).
class Exp45Manager {
 public:
  static Exp45Manager& Instance();
  void InitExp();
  bool GetIsInit() const;
  bool IsExpA();
  bool IsExpB();
};

// The novice-guide checks.
struct NoviceGuideExpManager {
  // The game-wide current level is 0.
  static bool InNewGuide();
  // The current level is below 6 and experiment 41 answers B.
  static bool IsCanShowGlobalErrorGuide();
};

// The older stored groups: the settings-store text under the experiment's name.
class ExperimentGroupManager {
 public:
  static ExperimentGroupManager& Instance();
  // The stored group, storing and answering `defaultGroup` when none is stored.
  std::string ReadUserExperimentGroup(std::string_view experimentName, std::string_view defaultGroup);
  // Draws one of the first two, three or four names, stores it and answers it.
  std::string GetUserExperimentGroup(std::string_view experimentName, std::span<const std::string> groups);
};

}  // namespace experiments
