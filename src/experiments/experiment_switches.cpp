// The shared shapes of the switches and the few switches with a behaviour of their own: the stored-setting reads,
// their analytics letters, the milestone and zen-mode switches and the novice-guide checks.
#include "experiments/experiment_switches.h"

#include <fmt/format.h>

#include "base/logging/log_utils.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/core/log.h"
#include "experiments/experiment_client.h"
#include "services/analysis_util.h"

namespace experiments {
namespace {

constexpr std::string_view kLog = "Experiments";

// Through the older group storage, so that the read is logged as every stored group is.
std::string StoredGroup(std::string_view key, std::string_view fallback) {
  return ExperimentGroupManager::Instance().GetUserExperimentGroup(key, fallback);
}

// Only a single character found in `letters` is lowered, and `letters` must hold capitals: "B"
// within "AB" becomes 'B' - 'A' + 'a' = 'b'. Empty text, longer text and the "*" fallback all give
// `otherwise`.
std::string LowerOr(const std::string& letter, std::string_view letters, std::string_view otherwise) {
  if (letter.size() == 1 && letters.find(letter[0]) != std::string_view::npos)
    return std::string(1, char(letter[0] - 'A' + 'a'));
  return std::string(otherwise);
}

}  // namespace

// Groups from 4 up share `other`, so with the mapping A, B, C, A group 3 gives C and group 5 gives
// A. The switches here handle Invalidate before they call this.
char GroupMapping::Of(ExperimentGroup group) const {
  switch (int32_t(group)) {
    case 1: return g1;
    case 2: return g2;
    case 3: return g3;
    default: return other;
  }
}

// --- shapes --------------------------------------------------------------------------------------------------

void ClientSwitchCore::InitExp() {
  const ExperimentGroup group = ExperimentClient::WhichGroup(row_.name);
  if (row_.logInit) base::logging::LogUtils::ExpLog(fmt::format("{} init as {}", row_.name, GroupText(group)));
  // known_ stays false here, so the next query asks the client again and an early question does
  // not fix the fallback letter for the run.
  if (group == ExperimentGroup::Invalidate) {
    letter_ = std::string(1, row_.unknown);
    return;
  }
  known_ = true;
  letter_ = std::string(1, row_.mapping.Of(group));
}

// Once the group is known, queries stop asking the client. A group forced later therefore does not
// reach this switch until InitExp is called again or the game restarts.
bool ClientSwitchCore::Ask(char letter) {
  if (!known_) InitExp();
  return Is(letter);
}

void ArchiveSwitchCore::InitExp() {
  const auto stored = ExperimentClient::GetExperimentArchive(row_.name, ExperimentMode::Local);
  if (!stored) {
    // The row decides whether a missing record is final. Exp33Manager settles on A for the run,
    // while Exp32Manager answers B and looks again at the next query.
    known_ = row_.missingKnown;
    letter_ = std::string(1, row_.missing);
    return;
  }
  const ExperimentGroup group = stored->Group();
  if (!row_.logTag.empty())
    base::logging::LogUtils::ExpLog(fmt::format("{} 历史分组为 {}", row_.name, GroupText(group)), row_.logTag);
  // A record without a group leaves known_ unset, so a group stored later is still picked up.
  if (group == ExperimentGroup::Invalidate) {
    letter_ = std::string(1, row_.zero);
    return;
  }
  known_ = true;
  letter_ = std::string(1, row_.mapping.Of(group));
}

bool ArchiveSwitchCore::Ask(char letter) {
  if (!known_) InitExp();
  return Is(letter);
}

void ConstantSwitchCore::InitExp() {
  // The constructor has already set the answer, and nothing here changes letter_. Rows that do not
  // ask keep known_ false, so their queries pass through here each time at no cost; rows that ask
  // call the client until it reports a group.
  if (!row_.asks) return;
  const ExperimentGroup group = ExperimentClient::WhichGroup(row_.name);
  if (!row_.logPrefix.empty()) base::logging::LogUtils::ExpLog(std::string(row_.logPrefix) + GroupText(group));
  if (group != ExperimentGroup::Invalidate) known_ = true;
}

bool ConstantSwitchCore::Ask(char letter) {
  if (!known_) InitExp();
  return Is(letter);
}

// --- stored settings -----------------------------------------------------------------------------------------

void Exp14ReduceItem::InitExp() {
  auto& groups = ExperimentGroupManager::Instance();
  // Written before the read, so a group stored earlier does not decide the letter.
  groups.SaveUserExperimentGroup("exp_14", "B");
  letter_ = groups.ReadUserExperimentGroup("exp_14", "B");
  known_ = true;
  engine::LogInfo(kLog, "User Guide Exp has ended");
}

void Exp17Manager::InitExp() {
  const std::string stored = StoredGroup("exp_17", "");
  // Empty text counts as group A and still marks the switch known, unlike Exp22Manager, which
  // stays unknown without a stored group.
  letter_ = stored.empty() ? "A" : stored;
  known_ = true;
  engine::LogInfo(kLog, "Exp_17:{}", letter_);
}

// Reads the storage rather than letter_, so it can differ from what IsExpA, IsExpB and IsExpC
// answer when InitExp has not run.
std::string Exp17Manager::Exp17() {
  return LowerOr(ExperimentGroupManager::Instance().ReadUserExperimentGroup("exp_17", "A"), "ABC", "e");
}

// Ignores the storage: features get B even where Exp20 reports "a" or "Null" from the stored text.
void Exp20MileStone::InitExp() {
  letter_ = "B";
  known_ = true;
}

std::string Exp20MileStone::Exp20() { return LowerOr(StoredGroup("exp_20", "*"), "AB", "Null"); }

void Exp22Manager::InitExp() {
  const std::string stored = StoredGroup("exp_22", "");
  // Without a stored group the player counts as A for features, but known_ stays false and no user
  // property is sent.
  if (stored.empty()) {
    mExp22Flag = 0;
    letter_ = "A";
    return;
  }
  mExp22Flag = 1;
  letter_ = stored;
  known_ = true;
  // Sends the text as stored, for example "B", whereas Exp22 answers "b".
  services::AnalysisUtil::Instance().SetUserProperty("exp_22", stored);
}

std::string Exp22Manager::Exp22() { return LowerOr(StoredGroup("exp_22", "*"), "AB", "Null"); }

// Has to run before IsExpB or IsExpC can answer true: these queries do not load the group
// themselves, and the letter starts as A.
void Exp23ZenMode::ReadExpGroup() {
  const std::string stored = StoredGroup("exp_23", "");
  if (stored.empty()) {
    mExp23Flag = 0;
    letter_ = "A";
    return;
  }
  mExp23Flag = 1;
  letter_ = stored;
  known_ = true;
  services::AnalysisUtil::Instance().SetUserProperty("exp_23", stored);
}

std::string Exp23ZenMode::Exp23() { return LowerOr(StoredGroup("exp_23", "*"), "ABC", "Null"); }

bool Exp23ZenMode::ShouldOpenZenMode() { return IsExpC() && data::PlayerConfig::IsShouldZenMode(); }

bool Exp23ZenMode::IsZenMode() { return data::PlayerConfig::IsZenMode(); }

void Exp23ZenMode::OpenZenMode() {
  using data::PlayerConfig;
  // The player's own choice comes first and ends the call for every group. After it, group A
  // matches neither branch and nothing changes.
  if (PlayerConfig::IsUserSetZenMode()) {
    base::logging::LogUtils::ZenModeLog("用户主动设置过ZenMode，保留用户设置不触发自动开启");
    return;
  }
  if (IsExpB()) {
    base::logging::LogUtils::ZenModeLog("B组直接开启ZenMode");
    PlayerConfig::SetZenMode(true);
    PlayerConfig::SetZenModeSetting();
  } else if (IsExpC() && !PlayerConfig::IsZenModeSettingOpened()) {
    base::logging::LogUtils::ZenModeLog("C组标记ZenMode待开启");
    // Group C does not get the mode switched on here; it only leaves the mark, and only while the
    // zen mode setting has not been opened.
    PlayerConfig::SetShouldZenMode(true);
  }
}

// Only the exact text "A" selects A; empty text and anything else give B. known_ is not touched,
// so GetIsInit stays false even after this call.
void Exp23MileStoneUIOpt::InitExp() { letter_ = StoredGroup("exp_23_milestone", "") == "A" ? "A" : "B"; }

std::string Exp23MileStoneUIOpt::GetMileStoneVictoryPrefAddress() const {
  return IsExpB() ? "milestone/popup/victory_start_collect" : "Popup/MileStonePopUp";
}

// Asks the client on each call and does not look at letter_, so the result may differ from IsExpB.
// An experiment that is not open, or a group beyond B, gives "e".
std::string Exp23MileStoneUIOpt::Exp23MSUIOpt() {
  switch (ExperimentClient::WhichGroup("UI_exp_32")) {
    case ExperimentGroup::A: return "a";
    case ExperimentGroup::B: return "b";
    default: return "e";
  }
}

void LocalExp26::InitExp() {
  const std::string stored = StoredGroup("exp_26", "");
  // `flag` keeps its -1 here, where the other stored switches set theirs to 0, so it cannot tell
  // "not read" from "nothing stored".
  if (stored.empty()) {
    letter_ = "A";
    return;
  }
  flag = 1;
  letter_ = stored;
  known_ = true;
  services::AnalysisUtil::Instance().SetUserProperty("exp_26", stored);
}

std::string LocalExp26::Exp26() { return LowerOr(StoredGroup("exp_26", "*"), "AB", "Null"); }

// --- concluded -----------------------------------------------------------------------------------------------

void Exp25Effect::InitExp() {
  // Only membership is recorded. The group does not affect IsExpA, IsExpB or IsExpC, which are
  // fixed.
  if (ExperimentClient::WhichGroup("effect_exp_25") != ExperimentGroup::Invalidate) known_ = true;
}

std::string Exp25Effect::Exp25() {
  switch (ExperimentClient::WhichGroup("effect_exp_25")) {
    // Group A is reported only after InitExp has seen the player in the experiment; before that it
    // gives "Null". Groups B and C are reported without this check.
    case ExperimentGroup::A: return Instance().IsInExp() ? "a" : "Null";
    case ExperimentGroup::B: return "b";
    case ExperimentGroup::C: return "c";
    default: return "Null";
  }
}

// --- novice guides -------------------------------------------------------------------------------------------

bool NoviceGuideExpManager::InNewGuide() { return data::GameInstance::Instance().CurrentLevel() == 0; }

// Experiment 41 is fixed on B, so the level decides: 5 still allows the guide and 6 does not.
bool NoviceGuideExpManager::IsCanShowGlobalErrorGuide() {
  return data::GameInstance::Instance().CurrentLevel() < 6 && Exp41Manager::Instance().IsExpB();
}

}  // namespace experiments
