// The experiment library's model: group numbers, the read-only view of an opened experiment (IExperiment) and the
// records it stores as JSON archives ("pkg_exp_" / "rem_exp_" + name, "lib_exp_distributions",
// "exp_install_meta"). The client (experiment_client.h) opens and reports them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
enum class DistributeObject : int32_t { All = 0, NewUser = 1, OldUser = 2 };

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

// The stored fields common to both kinds of record.
struct BasicExperimentRecord {
  int32_t id = 0;
  std::string experimentName;
  ExperimentGroup forceGroup = ExperimentGroup::Invalidate;  // forced from the developer panel
  ExperimentGroup group = ExperimentGroup::Invalidate;       // drawn (local) or matched (remote)
};

struct LocalExperiment : BasicExperimentRecord {
  std::vector<int32_t> weights;  // weight i belongs to group i + 1
};

struct RemoteExperiment : BasicExperimentRecord {};

struct DistributionConfig {
  struct Config {
    std::string experimentName;
    bool enable = false;
    ExperimentGroup distributeGroup = ExperimentGroup::Invalidate;
    experiments::DistributeObject distributeObject = experiments::DistributeObject::All;
  };
  std::vector<Config> configs;
};

struct LibraryMeta {
  std::string installVersion;  // the application version with which the library first ran here
};

struct ExperimentUtil {
  // The group as a lower-case letter; "default" for no group.
  static std::string ToSingle(ExperimentGroup group);
};

}  // namespace experiments
