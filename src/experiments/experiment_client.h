// ExperimentClient: opens the local and remote experiments at start-up, places the player in their groups and
// reports the groups to analytics ("join_exp" and a user property). Features do not ask it: they ask their switch
// (experiment_switches.h), which asks it. The deciding steps are in client/group_assignment.h and
// client/remote_client.h; the developer panel (experiment_panel.h) forces and closes experiments through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "experiments/experiment_model.h"

namespace experiments {

// Asked for a local experiment that has no stored record yet: the group to adopt (0, or a number beyond the
// weights, draws as usual).
using LocalExperimentMigrateCallback = std::function<int32_t(std::string_view experimentName)>;
// False leaves the experiment unopened.
using ExperimentFilter = std::function<bool(std::string_view experimentName)>;

class IExperimentHandle {
 public:
  virtual ~IExperimentHandle() = default;
};

// One callback at a time: adding replaces the one held and answers its id; removing by that id empties the slot
// while it still holds that callback.
template <class F>
class CallbackSlot {
 public:
  int32_t Add(F callback) {
    callback_ = std::move(callback);
    return ++id_;
  }
  void Remove(int32_t id) {
    if (id == id_) callback_ = nullptr;
  }
  const F& Callback() const { return callback_; }

 private:
  F callback_;
  int32_t id_ = 0;
};

// The options of ExperimentClient::Initialize.
class InitialConfiguration {
 public:
  bool ExecuteFilter(std::string_view name) const;           // true without a filter
  int32_t ExecuteMigrateGroup(std::string_view name) const;  // 0 without a callback
  bool ShouldHandleDynamic() const { return bool(DynamicExperimentEvent); }
  void ExecuteDynamicExperiment(std::shared_ptr<IExperimentHandle> handle) const;

  CallbackSlot<LocalExperimentMigrateCallback> MigrateEvent;
  CallbackSlot<ExperimentFilter> FilterEvent;
  // Receives a handle once the remote experiments are open.
  std::function<void(std::shared_ptr<IExperimentHandle>)> DynamicExperimentEvent;
  int64_t RemoteTimeoutInMs = -1;  // -1: wait for the remote configuration without limit
};

struct ExperimentClient {
  // Once at start-up; fails with the error of the failing step (the experiments opened before it stay open).
  static engine::Task<> Initialize(std::shared_ptr<InitialConfiguration> configuration = nullptr);
  static engine::Task<> Initialize(ExperimentFilter filter, LocalExperimentMigrateCallback migrate, int64_t timeoutMs);

  // The opened record's group; Invalidate when the name is not open.
  static ExperimentGroup WhichGroup(std::string_view experimentName);
  // A copy of the stored record (no distributed group, no variants), or none; usable before Initialize.
  static std::shared_ptr<IExperiment> GetExperimentArchive(std::string_view experimentName, ExperimentMode mode);
  // Removes the experiment and its stored record; at the next start it opens like a new one.
  static void CloseExperiment(std::string_view experimentName);
  // The opened experiments in opening order.
  static std::vector<std::shared_ptr<const IExperiment>> GetAllOpenedExperiments();
  // Opens the experiment panel in the developer overlay.
  static void OpenExperimentsPanel();
  static bool IsInitialized();
  static bool DebugMode();
  // Forces (0: clears) the group of an opened experiment, reports it and, when `serialized`, stores it.
  static void SwitchExperimentIntoGroupForce(std::string_view experimentName, ExperimentGroup group, bool serialized);
  static std::shared_ptr<LocalExperiment> GetLocalExperiment(std::string_view experimentName);
  // Reports one opened experiment again ("join_exp" and the user property).
  static void OnExperimentGroupChanged(const IExperiment* experiment);
  // The decimal id and the lower-case group: "5b"; a remote experiment without a group reports "n".
  static std::string GetReportingMsg(const IExperiment& experiment);
  // The user property that carries the groups: the custom one of the settings, else "game_model".
  static std::string ReportProperty();
};

}  // namespace experiments
