// The older local groups: a letter under the experiment's name in the settings store, drawn once and kept; an
// empty stored text counts as none.
#include "experiments/game_experiment.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/settings_store.h"
#include "experiments/experiment_client.h"
#include "services/analysis_util.h"

namespace experiments {
namespace {

constexpr std::string_view kLog = "Experiments";

// A function rather than a namespace-scope reference, so that the store is first asked for when a
// group is needed and not during static initialisation.
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

std::string Stored(std::string_view name) { return Store().GetString(name); }

}  // namespace

// --- stored groups -------------------------------------------------------------------------------------------

void ExperimentGroupManager::SaveUserExperimentGroup(std::string_view experimentName, std::string_view group) {
  engine::LogInfo(kLog, "Save Exp {} group {}", experimentName, group);
  // Replaces whatever is stored without comparing, so callers that want to keep an earlier draw
  // must read first.
  Store().SetString(experimentName, group);
}

std::string ExperimentGroupManager::ReadUserExperimentGroup(std::string_view experimentName,
                                                            std::string_view defaultGroup) {
  // Tests the text and not the key: a stored empty text falls through and is overwritten by the
  // default.
  if (std::string stored = Stored(experimentName); !stored.empty()) return stored;
  SaveUserExperimentGroup(experimentName, defaultGroup);
  engine::LogInfo(kLog, "Read Exp {} group {}", experimentName, defaultGroup);
  return std::string(defaultGroup);
}

std::string ExperimentGroupManager::GetUserExperimentGroup(std::string_view experimentName,
                                                           std::span<const std::string> groups) {
  // Of a longer list only the first four can be drawn.
  const int32_t count = groups.size() == 3 ? 3 : groups.size() == 2 ? 2 : 4;
  // The upper bound is excluded: with three names the index is 0, 1 or 2.
  const int32_t index = engine::Application::Current().Rng().Range(0, count);
  // The size test keeps a short list from being read past its end. With one name, index 0 gives
  // that name and 1 to 3 give an empty text, which is stored too and leads
  // ReadUserExperimentGroupAndReDivide to draw again next time.
  const std::string group = size_t(index) < groups.size() ? groups[size_t(index)] : std::string();
  engine::LogInfo(kLog, "Random Exp {} group {}", experimentName, group);
  SaveUserExperimentGroup(experimentName, group);
  return group;
}

std::string ExperimentGroupManager::GetUserExperimentGroup(std::string_view experimentName,
                                                           std::string_view defaultGroup) {
  // Only reads: the default is answered but not stored, so a later call with another default may
  // answer differently.
  return Store().HasKey(experimentName) ? Stored(experimentName) : std::string(defaultGroup);
}

std::string ExperimentGroupManager::ReadUserExperimentGroupAndReDivide(std::string_view experimentName,
                                                                       std::span<const std::string> groups) {
  if (std::string stored = Stored(experimentName); !stored.empty()) return stored;
  return GetUserExperimentGroup(experimentName, groups);
}

void ExperimentGroupManager::ExchangeGroup(std::string_view experimentName, std::string_view group) {
  engine::LogInfo(kLog, "Exchange Exp {} group {}", experimentName, group);
  // Changes the store only. A switch that has already read its group keeps the old letter in
  // userExpGroup until it reads again.
  Store().SetString(experimentName, group);
}

// These three only draw: nothing is stored, so two calls may differ and the caller has to keep the
// index.
int32_t ExperimentGroupManager::GetGroupIndexForABTest() { return engine::Application::Current().Rng().Range(0, 2); }
int32_t ExperimentGroupManager::GetGroupIndexForABCTest() { return engine::Application::Current().Rng().Range(0, 3); }
int32_t ExperimentGroupManager::GetGroupIndexForABCDTest() { return engine::Application::Current().Rng().Range(0, 4); }

// --- the switches of the older kind --------------------------------------------------------------------------

void GameExperimentBase::Init(std::string_view experimentName, std::vector<std::string> groups) {
  expName = experimentName;
  expGroups = std::move(groups);
  // Must come last, since the read uses both the name and the groups set above. The call is
  // virtual, so a switch that overrides ReadExpGroup gets its own version.
  ReadExpGroup();
}

void GameExperimentBase::Init(std::string_view experimentName, std::vector<std::string> groups,
                              std::string_view defaultGroup) {
  expName = experimentName;
  expGroups = std::move(groups);
  expDefault = defaultGroup;
  // Stored before the read so that the read finds it and draws nothing; an empty default counts as
  // none and still leads to a draw.
  ExperimentGroupManager::Instance().SaveUserExperimentGroup(expName, expDefault);
  // The variant without analytics: a group fixed this way is not reported as a user property here.
  ReadExpGroupWithOutSet();
}

void GameExperimentBase::ReadExpGroup() {
  // Refreshes userExpGroup first, as the property below is set from it.
  ReadExpGroupWithOutSet();
  services::AnalysisUtil::Instance().SetUserProperty(expName, userExpGroup);
}

void GameExperimentBase::ReadExpGroupWithOutSet() {
  userExpGroup = ExperimentGroupManager::Instance().ReadUserExperimentGroupAndReDivide(expName, expGroups);
}

std::string GameExperimentBase::ExpGroupName() const {
  // Compares with the letters themselves, while IsGroupA and its siblings compare by position in
  // expGroups. With groups {"X", "Y"} and "X" stored, IsGroupA is true but the name is "e"; a
  // stored "D" also gives "e".
  if (userExpGroup == "A") return "a";
  if (userExpGroup == "B") return "b";
  if (userExpGroup == "C") return "c";
  return "e";
}

// Asks the client on each call and keeps no copy, unlike the switches above with their
// userExpGroup.
ExperimentGroup GameLocalExperiment::GetGroup() const { return ExperimentClient::WhichGroup(name_); }

}  // namespace experiments
