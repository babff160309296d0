// The experiment library's model: group numbers, the read-only view of an opened experiment (IExperiment), the
// records it stores as JSON archives ("pkg_exp_" / "rem_exp_" + name, "lib_exp_distributions",
// "exp_install_meta"), and the configurations of the built-in settings text. The client (experiment_client.h)
// opens and reports them; client/group_assignment.h decides their groups.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/record.h"

namespace experiments {

// Invalidate (no group), then A = 1 ... Z = 26, each named by its letter.
enum class ExperimentGroup : int32_t {
  Invalidate = 0,
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  // clang-format on
};
enum class ExperimentMode : int32_t { Local = 0, Remote = 1 };
enum class GroupSource : int32_t { OriginGroup = 1, ForceGroup = 2, DistributeGroup = 3 };
// Who a local experiment is for.
enum class ExperimentObject : int32_t { All = 0, OnlyNewUser = 1, OnlyUpgradeUser = 2, OnlyExperimentUser = 3 };
// What opening does when the configured weights no longer fit the stored ones.
enum class GroupConflictStrategy : int32_t { NotSupported = 0, RegroupNewUser = 1, RegroupAll = 2 };
enum class DistributeObject : int32_t { All = 0, NewUser = 1, OldUser = 2 };

// The group's letter ("Invalidate" for 0); a number beyond Z, or below 0, as its decimal number.
std::string GroupText(ExperimentGroup group);
// "OriginGroup", "ForceGroup" or "DistributeGroup".
std::string GroupSourceText(GroupSource source);

class IExperiment {
 public:
  virtual ~IExperiment() = default;
  virtual std::string Name() const = 0;
  virtual ExperimentGroup Group() const = 0;  // the effective group
  virtual experiments::ExperimentMode ExperimentMode() const = 0;
  virtual int32_t GroupCount() const = 0;
  virtual int32_t Id() const = 0;
  virtual experiments::GroupSource GroupSource() const = 0;
};

// --- configurations (the settings text) ----------------------------------------------------------------------

struct Argument {
  std::string key;
  std::string value;
  const std::string& K() const { return key; }
  const std::string& V() const { return value; }
  bool operator==(const Argument&) const = default;
  size_t Hash() const;
};
TANGLET_RECORD(Argument, key, value);

struct VariantInfo {
  ExperimentGroup group = ExperimentGroup::Invalidate;
  std::vector<Argument> arguments;
  ExperimentGroup Group() const { return group; }
  const std::vector<Argument>& Arguments() const { return arguments; }
};
TANGLET_RECORD(VariantInfo, group, arguments);

struct BasicExperimentConfig {
  virtual ~BasicExperimentConfig() = default;
  // The id lies in 1..999 and the name is not blank.
  virtual bool Check() const;

  int32_t id = 0;
  std::string experimentName;  // unique among the configurations
};

struct LocalExpConfig : BasicExperimentConfig {
  bool Check() const override;  // also a weight at least
  // 1 <= group <= number of weights.
  bool IsMatched(int32_t group) const;

  std::vector<int32_t> weights;
  ExperimentObject targetObject = ExperimentObject::All;
  GroupConflictStrategy strategy = GroupConflictStrategy::NotSupported;
};
TANGLET_RECORD(LocalExpConfig, id, experimentName, weights, targetObject, strategy);

struct RemoteExpConfig : BasicExperimentConfig {
  // Also at least one variant, each with a group, arguments, and as many of them as the first.
  bool Check() const override;

  std::vector<VariantInfo> variantInfos;
};
TANGLET_RECORD(RemoteExpConfig, id, experimentName, variantInfos);

// The settings text built into the application ("ExperimentSettings").
struct ExperimentSettings {
  bool showLog = false;
  bool debugMode = false;
  std::string customReportProperty;
  std::optional<std::vector<LocalExpConfig>> localExperiments;  // none: the text has no list
  std::optional<std::vector<RemoteExpConfig>> remoteExperiments;
};
TANGLET_RECORD(ExperimentSettings, showLog, debugMode, customReportProperty, localExperiments, remoteExperiments);

// --- records -------------------------------------------------------------------------------------------------

class BasicExperiment : public IExperiment {
 public:
  BasicExperiment() = default;
  BasicExperiment(int32_t id, std::string name);

  std::string Name() const override { return experimentName; }
  int32_t Id() const override { return id; }
  // The forced group when there is one, else the drawn one.
  ExperimentGroup Group() const override;
  experiments::GroupSource GroupSource() const override;
  // Takes over id and name from a configuration; whether either changed.
  virtual bool Sync(const BasicExperimentConfig* config);

  ExperimentGroup ForceGroup() const { return forceGroup; }
  // 0 clears the forced group; 1..GroupCount forces it; whether it changed. Throws for any other group.
  bool SetForceGroup(ExperimentGroup newGroup);

  // Stored fields, in the stored order.
  int32_t id = 0;
  std::string experimentName;
  ExperimentGroup forceGroup = ExperimentGroup::Invalidate;  // forced from the developer panel
  ExperimentGroup group = ExperimentGroup::Invalidate;       // drawn (local) or matched (remote)
};

class LocalExperiment : public BasicExperiment {
 public:
  LocalExperiment() = default;
  explicit LocalExperiment(const LocalExpConfig& config);

  // The distributed group outranks the forced one, which outranks the drawn one.
  ExperimentGroup Group() const override;
  experiments::ExperimentMode ExperimentMode() const override { return ExperimentMode::Local; }
  int32_t GroupCount() const override { return int32_t(weights.size()); }
  experiments::GroupSource GroupSource() const override;
  // Also replaces the weights when they differ.
  bool Sync(const BasicExperimentConfig* config) override;

  // A group outside 1..GroupCount is only logged.
  void DistributeGroupTo(ExperimentGroup newGroup);
  // The drawn group lies in 1..GroupCount.
  bool IsMatched() const;
  // Whether the stored weights no longer fit `otherWeights` (whole multiples of each other do).
  bool IsConflict(const std::vector<int32_t>& otherWeights) const;

  std::vector<int32_t> weights;  // weight i belongs to group i + 1
  // From the distribution list; kept in memory only.
  ExperimentGroup DistributeGroup = ExperimentGroup::Invalidate;
};
TANGLET_RECORD(LocalExperiment, id, experimentName, forceGroup, group, weights);

class RemoteExperiment : public BasicExperiment {
 public:
  RemoteExperiment() = default;
  explicit RemoteExperiment(const RemoteExpConfig& config);

  experiments::ExperimentMode ExperimentMode() const override { return ExperimentMode::Remote; }
  int32_t GroupCount() const override { return int32_t(VariantInfos.size()); }
  // Always takes the variants; whether id or name changed.
  bool Sync(const BasicExperimentConfig* config) override;

  bool IsMatched(ExperimentGroup newGroup) const;
  // "key=value" lines of the variant of the effective group; empty without one.
  std::string GetEntriesDesc() const;
  // Clears a drawn or forced group outside 1..GroupCount; whether it did.
  bool Correct();

  // Taken from the configuration each time the experiment opens; never stored.
  std::vector<VariantInfo> VariantInfos;
};
TANGLET_RECORD(RemoteExperiment, id, experimentName, forceGroup, group);

// The remote distribution list, which can override the group of a local experiment.
struct DistributionConfig {
  struct Config {
    std::string experimentName;
    bool enable = false;
    ExperimentGroup distributeGroup = ExperimentGroup::Invalidate;
    experiments::DistributeObject distributeObject = experiments::DistributeObject::All;
  };
  std::vector<Config> configs;
};
TANGLET_RECORD(DistributionConfig::Config, experimentName, enable, distributeGroup, distributeObject);
TANGLET_RECORD(DistributionConfig, configs);

struct LibraryMeta {
  std::string installVersion;  // the application version with which the library first ran here
};
TANGLET_RECORD(LibraryMeta, installVersion);

struct ExperimentUtil {
  // The group as a lower-case letter; "default" for no group.
  static std::string ToSingle(ExperimentGroup group);
};

}  // namespace experiments
