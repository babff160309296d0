// The experiment switches: one small class for each experiment, asked by a feature at the moment it branches. A switch
// turns its experiment's source (the client's group, its stored archive, a stored setting, or nothing once the
// experiment is over) into a letter and answers IsExpA, IsExpB and IsExpC by comparing it. Most switches are one
// row over a shared shape (ClientSwitch, ArchiveSwitch, ConstantSwitch); the stored-setting ones carry a little
// behaviour of their own. The behaviours that need more than a letter live beside them (exp9_tile_lock_manager.h,
// exp3_props.h, exp16_func_interval.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/singleton.h"
#include "experiments/experiment_model.h"
#include "experiments/game_experiment.h"

namespace experiments {

// The letter of each group number: groups 1, 2 and 3, and any other number.
struct GroupMapping {
  char g1 = 'A';
  char g2 = 'B';
  char g3 = 'A';
  char other = 'A';
  char Of(ExperimentGroup group) const;
};

// What every switch holds: the current letter and whether the group is known. IsExpA, IsExpB and IsExpC compare
// the letter with "A", "B" and "C".
class SwitchLetter {
 public:
  bool GetIsInit() const { return known_; }

 protected:
  bool Is(char letter) const { return letter_.size() == 1 && letter_[0] == letter; }
  std::string letter_ = "A";
  bool known_ = false;
};

// --- the shapes ----------------------------------------------------------------------------------------------

// The client's current group of `name`. While the client knows none the switch answers `unknown` and asks again
// at the next query; once known the letter stays for the run.
struct ClientRow {
  std::string_view name;
  GroupMapping mapping;
  char unknown = 'A';
  bool logInit = false;  // "{name} init as {group}" on the experiment channel
};

class ClientSwitchCore : public SwitchLetter {
 public:
  void InitExp();
  bool IsExpA() { return Ask('A'); }
  bool IsExpB() { return Ask('B'); }
  bool IsExpC() { return Ask('C'); }
  std::string_view ExpName() const { return row_.name; }

 protected:
  explicit ClientSwitchCore(const ClientRow& row) : row_(row) {}

 private:
  bool Ask(char letter);
  const ClientRow& row_;
};

template <class T>
class ClientSwitch : public ClientSwitchCore, public base::Singleton<T> {
 public:
  using base::Singleton<T>::Instance;

 protected:
  ClientSwitch() : ClientSwitchCore(T::kRow) {}
};

// The stored record of a local experiment, readable before the client has started. A missing record gives
// `missing` (known or not, by `missingKnown`); a record without a group gives `zero` and is asked again.
struct ArchiveRow {
  std::string_view name;
  GroupMapping mapping;
  char missing = 'A';
  bool missingKnown = false;
  char zero = 'A';
  std::string_view logTag;  // with a tag: "{name} 历史分组为 {group}" on the experiment channel
};

class ArchiveSwitchCore : public SwitchLetter {
 public:
  void InitExp();
  bool IsExpA() { return Ask('A'); }
  bool IsExpB() { return Ask('B'); }
  std::string_view ExpName() const { return row_.name; }

 protected:
  explicit ArchiveSwitchCore(const ArchiveRow& row) : row_(row) {}

 private:
  bool Ask(char letter);
  const ArchiveRow& row_;
};

template <class T>
class ArchiveSwitch : public ArchiveSwitchCore, public base::Singleton<T> {
 public:
  using base::Singleton<T>::Instance;

 protected:
  ArchiveSwitch() : ArchiveSwitchCore(T::kRow) {}
};

// A concluded experiment: one answer for good. A switch with a client name still asks it on a query while its
// flag is unset, which only sets the flag.
struct ConstantRow {
  char answer = 'A';
  std::string_view name;       // the client's name of the experiment, where it had one
  bool asks = false;           // a query asks the client for `name` while the flag is unset
  std::string_view logPrefix;  // logged before the group when it asks
};

class ConstantSwitchCore : public SwitchLetter {
 public:
  void InitExp();
  bool IsExpA() { return Ask('A'); }
  bool IsExpB() { return Ask('B'); }
  bool IsExpC() { return Ask('C'); }
  std::string_view ExpName() const { return row_.name; }

 protected:
  explicit ConstantSwitchCore(const ConstantRow& row) : row_(row) { letter_ = std::string(1, row.answer); }

 private:
  bool Ask(char letter);
  const ConstantRow& row_;
};

template <class T>
class ConstantSwitch : public ConstantSwitchCore, public base::Singleton<T> {
 public:
  using base::Singleton<T>::Instance;

 protected:
  ConstantSwitch() : ConstantSwitchCore(T::kRow) {}
};

// --- live switches -------------------------------------------------------------------------------------------

// B has no bombs and no Magic booster.
class Exp1Manager : public ClientSwitch<Exp1Manager> {
 public:
  static constexpr ClientRow kRow{"BombRemove_exp_1", {'A', 'B', 'A', 'A'}, 'A', true};
};

// B has no theme entries.
class Exp2Manager : public ClientSwitch<Exp2Manager> {
 public:
  static constexpr ClientRow kRow{"themeRemove_exp_2", {'A', 'B', 'A', 'A'}, 'A', true};
};

// The economy; A also for a player outside it.
class Exp5Manager : public ClientSwitch<Exp5Manager> {
 public:
  static constexpr ClientRow kRow{"resourceBalance_exp_5", {'A', 'B', 'C', 'A'}, 'A', false};
};

// A the chapter-map home, B the world-trip home (B while unknown).
class Exp32Manager : public ArchiveSwitch<Exp32Manager> {
 public:
  static constexpr ArchiveRow kRow{"worldTrip_exp_32", {'A', 'B', 'A', 'A'}, 'B', false, 'B', {}};
};

// B opens the daily puzzle.
class Exp33Manager : public ArchiveSwitch<Exp33Manager> {
 public:
  static constexpr ArchiveRow kRow{"dailyPuzzle_exp_33", {'A', 'B', 'A', 'A'}, 'A', true, 'A', "exp33"};
};

// B the new home, shop and coin interface.
class Exp35Manager : public ArchiveSwitch<Exp35Manager> {
 public:
  static constexpr ArchiveRow kRow{"NewHomeUI_exp_35", {'A', 'B', 'B', 'B'}, 'B', true, 'B', "exp35"};
};

// --- switches read from stored settings or fixed at start-up ---------------------------------------------------

// "exp_14": start-up stores B; no feature asks it.
class Exp14ReduceItem : public SwitchLetter, public base::Singleton<Exp14ReduceItem> {
 public:
  void InitExp();
  bool IsExpA() const { return Is('A'); }
  bool IsExpB() const { return Is('B'); }
};

// "exp_17": the level layout table (A "csvLevelLayout1", B "2", C "3"). Nothing at start-up reads it, so it is A.
class Exp17Manager : public SwitchLetter, public base::Singleton<Exp17Manager> {
 public:
  void InitExp();
  bool IsExpA() const { return Is('A'); }
  bool IsExpB() const { return Is('B'); }
  bool IsExpC() const { return Is('C'); }
  // Stored "exp_17" (A stored when empty): "a", "b", "c", else "e".
  static std::string Exp17();
};

// Start-up sets B (milestones live).
class Exp20MileStone : public SwitchLetter, public base::Singleton<Exp20MileStone> {
 public:
  void InitExp();
  bool IsExpA() const { return Is('A'); }
  bool IsExpB() const { return Is('B'); }
  // Stored "exp_20" ("*" when absent): "a", "b", else "Null".
  static std::string Exp20();
};

// "exp_22": no feature asks it.
class Exp22Manager : public SwitchLetter, public base::Singleton<Exp22Manager> {
 public:
  void InitExp();
  bool IsExpA() const { return Is('A'); }
  bool IsExpB() const { return Is('B'); }
  static std::string Exp22();
  int32_t mExp22Flag = -1;  // 1 once a stored group was read, 0 when none was, -1 before reading
};

// "exp_23": automatic zen mode.
class Exp23ZenMode : public SwitchLetter, public base::Singleton<Exp23ZenMode> {
 public:
  void ReadExpGroup();
  void InitExp() { ReadExpGroup(); }
  bool IsExpA() const { return Is('A'); }
  bool IsExpB() const { return Is('B'); }
  bool IsExpC() const { return Is('C'); }
  // Group C with zen mode marked to be offered.
  bool ShouldOpenZenMode();
  // Zen mode is on (the player setting).
  bool IsZenMode();
  // Unless the player set the mode himself: B turns it on, C marks it to be offered.
  void OpenZenMode();
  // The stored group for analytics: "a", "b", "c" or "Null".
  static std::string Exp23();
  int32_t mExp23Flag = -1;  // 1 once a stored group was read, 0 when none was, -1 before reading
};

// B for every player: the milestone items of the second kind and the victory milestone pop-up. A text "A" stored
// under "exp_23_milestone" selects the older milestone screen from the next start.
class Exp23MileStoneUIOpt : public SwitchLetter, public base::Singleton<Exp23MileStoneUIOpt> {
 public:
  Exp23MileStoneUIOpt() { letter_ = "B"; }
  void InitExp();
  bool IsExpA() const { return !IsExpB(); }
  bool IsExpB() const { return Is('B'); }
  // "milestone/popup/victory_start_collect" in B, else "Popup/MileStonePopUp".
  std::string GetMileStoneVictoryPrefAddress() const;
  // The client's group of "UI_exp_32": "a", "b", else "e".
  static std::string Exp23MSUIOpt();
};

// "exp_26": A hides the in-app events.
class LocalExp26 : public SwitchLetter, public base::Singleton<LocalExp26> {
 public:
  void InitExp();
  bool IsExpA() const { return Is('A'); }
  bool IsExpB() const { return Is('B'); }
  // The stored group for analytics: "a", "b" or "Null".
  static std::string Exp26();
  int32_t flag = -1;  // 1 once a stored group was read, else -1
};

// --- switches concluded on a constant answer -----------------------------------------------------------------

// The multiplier layout.
class Exp3Manager : public ConstantSwitch<Exp3Manager> {
 public:
  static constexpr ConstantRow kRow{'B', "x2Remove_exp_3", false, {}};
};

// No board templates.
class Exp4Manager : public ConstantSwitch<Exp4Manager> {
 public:
  static constexpr ConstantRow kRow{'A', "levelTemplate_exp_4", false, {}};
};

// The A set of tile effects. Start-up asks "effect_exp_25" only to know whether the player is in it.
class Exp25Effect : public SwitchLetter, public base::Singleton<Exp25Effect> {
 public:
  void InitExp();
  // The client has placed the player in the experiment.
  bool IsInExp() const { return known_; }
  bool IsExpA() const { return true; }
  bool IsExpB() const { return false; }
  bool IsExpC() const { return false; }
  static std::string Exp25();
};

// The failure, revive and time-over flows of B.
class Exp30Manager : public ConstantSwitch<Exp30Manager> {
 public:
  static constexpr ConstantRow kRow{'B', {}, false, {}};
};

// The _exp31_A mechanism and move tables.
class Exp31Manager : public ConstantSwitch<Exp31Manager> {
 public:
  static constexpr ConstantRow kRow{'A', {}, false, {}};
};

// Two pairs of each picture.
class Exp34Manager : public ConstantSwitch<Exp34Manager> {
 public:
  static constexpr ConstantRow kRow{'A', "tileMultiplier_exp_34", false, {}};
  // Pairs per picture of every level row.
  int32_t GetLevelDataRepeat() const { return 2; }
};

// No feature asks it.
class Exp36Manager : public ConstantSwitch<Exp36Manager> {
 public:
  static constexpr ConstantRow kRow{'B', "gameTuner_exp_36", false, {}};
};

// Untimed first levels, bigger boards for levels 2 and 3.
class Exp37Manager : public ConstantSwitch<Exp37Manager> {
 public:
  static constexpr ConstantRow kRow{'C', {}, false, {}};
};

// Bomb levels 100 to 200 keep their tile movement.
class Exp38Manager : public ConstantSwitch<Exp38Manager> {
 public:
  static constexpr ConstantRow kRow{'A', {}, false, {}};
};

// Bomb time from the layout's share of the level time.
class Exp39Manager : public ConstantSwitch<Exp39Manager> {
 public:
  static constexpr ConstantRow kRow{'B', {}, false, {}};
};

// Victory with milestone information.
class Exp40Manager : public ConstantSwitch<Exp40Manager> {
 public:
  static constexpr ConstantRow kRow{'B', {}, false, {}};
};

// The global error guide below level 6.
class Exp41Manager : public ConstantSwitch<Exp41Manager> {
 public:
  static constexpr ConstantRow kRow{'B', {}, false, {}};
};

// The easier rebuild after a failure.
class Exp42Manager : public ConstantSwitch<Exp42Manager> {
 public:
  static constexpr ConstantRow kRow{'B', "difficultyReduce_exp_42", true, {}};
};

// The countdown removal.
class Exp43Manager : public ConstantSwitch<Exp43Manager> {
 public:
  static constexpr ConstantRow kRow{'B', "removeTimer_exp_43", true, {}};
};

// The old tile background.
class Exp44Manager : public ConstantSwitch<Exp44Manager> {
 public:
  static constexpr ConstantRow kRow{'A', "tileBackground_exp_44", true, "Exp 44 init as "};
};

// Boosters sold in threes.
class Exp45Manager : public ConstantSwitch<Exp45Manager> {
 public:
  static constexpr ConstantRow kRow{'B', "toolMultipleBuy_exp_45", false, {}};
};

// The novice-guide checks.
struct NoviceGuideExpManager {
  // The game-wide current level is 0.
  static bool InNewGuide();
  // The current level is below 6 and experiment 41 answers B.
  static bool IsCanShowGlobalErrorGuide();
};

}  // namespace experiments
