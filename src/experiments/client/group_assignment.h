// Deciding a player's groups: new or upgrading user (ExperimentUserHelper), opening a local experiment from its
// stored record, a migrated group or a weighted draw (LocalExperimentHelper), and opening a remote experiment by
// matching the remote values against its variants (RemoteExperimentHelper). The client facade calls these while
// it starts and when the developer panel changes groups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "experiments/experiment_model.h"

namespace experiments {

class InitialConfiguration;

struct ExperimentUserHelper {
  // Reads the install record, writing it on the first run (adopting the older setting "lib_first_install_ver").
  static engine::Task<> Install();
  // New by the analytics profile and still on the version the library first ran with.
  static bool IsNewUser();
  static bool NewUserByLibRecord();
};

struct LocalExperimentHelper {
  // The opened record, stored when needed; none when the player is outside the experiment's audience.
  static engine::Task<std::shared_ptr<LocalExperiment>> Open(LocalExpConfig config,
                                                             std::shared_ptr<InitialConfiguration> initial);
  // A weighted random draw: the 1-based position drawn.
  static int32_t Regroup(const std::vector<int32_t>& weights);
  static bool IsExperimentObject(ExperimentObject target);
  // Sets the record into its archive and starts the save.
  static void UpdateExperiment(const LocalExperiment* experiment);
  static void Close(const LocalExperiment& experiment);
  static void ClearForceGroup(LocalExperiment& experiment);
};

struct RemoteExperimentHelper {
  static std::shared_ptr<RemoteExperiment> Open(const RemoteExpConfig& config);
  // The group of the first variant equal to the current remote values; 0 for none.
  static int32_t MatchGroup(const std::vector<VariantInfo>& variants);
  static void UpdateExperiment(const RemoteExperiment* experiment);
  static void Close(const RemoteExperiment& experiment);
  static void ClearForceGroup(RemoteExperiment& experiment);
};

// The archive names of the records.
std::string LocalArchiveName(std::string_view experimentName);
std::string RemoteArchiveName(std::string_view experimentName);

}  // namespace experiments
