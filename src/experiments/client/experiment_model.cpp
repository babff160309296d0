// The records' and configurations' own rules: effective groups and their sources, forcing, syncing with a
// configuration, the weight-conflict test and the checks of the settings text.
#include "experiments/experiment_model.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "base/errors.h"
#include "experiments/client/experiment_logger.h"

namespace experiments {
namespace {

// An empty text counts as blank, as all_of is true for no characters. The lambda takes unsigned
// char because isspace is undefined for negative values, which a plain char may hold.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Groups count from 1, so Invalidate (0) is never in range, and a count of 0 admits no group.
bool InRange(ExperimentGroup group, int32_t count) { return int32_t(group) >= 1 && int32_t(group) <= count; }

}  // namespace

// 1 gives "A" and 26 gives "Z"; numbers beyond the letters are written out, so 27 gives "27".
std::string GroupText(ExperimentGroup group) {
  const auto n = int32_t(group);
  if (n == 0) return "Invalidate";
  if (n >= 1 && n <= 26) return std::string(1, char('A' + n - 1));
  return std::to_string(n);
}

std::string GroupSourceText(GroupSource source) {
  switch (source) {
    case GroupSource::OriginGroup: return "OriginGroup";
    case GroupSource::ForceGroup: return "ForceGroup";
    case GroupSource::DistributeGroup: return "DistributeGroup";
  }
  // Reached by a number that has no name above, as a cast or stored value may have.
  return std::to_string(int32_t(source));
}

// The form used in reports: group 1 gives "a", no group gives "default".
std::string ExperimentUtil::ToSingle(ExperimentGroup group) {
  if (group == ExperimentGroup::Invalidate) return "default";
  std::string text = GroupText(group);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

size_t Argument::Hash() const {
  const std::hash<std::string> h;
  // The key's hash is multiplied first, so that swapping key and value normally changes the
  // result; a bare xor would give 0 whenever the two are equal. Overflow wraps, as size_t is
  // unsigned.
  return (h(key) * 397) ^ h(value);
}

// --- configurations ------------------------------------------------------------------------------------------

bool BasicExperimentConfig::Check() const { return id >= 1 && id <= 999 && !Blank(experimentName); }

bool LocalExpConfig::Check() const { return BasicExperimentConfig::Check() && !weights.empty(); }

// There is one weight per group: three weights admit groups 1 to 3.
bool LocalExpConfig::IsMatched(int32_t group) const { return group >= 1 && group <= int32_t(weights.size()); }

bool RemoteExpConfig::Check() const {
  if (!BasicExperimentConfig::Check() || variantInfos.empty()) return false;
  // The first variant sets the number of arguments for the rest: counts of 2, 2, 3 fail at the
  // third, and a first variant without arguments fails at once.
  const size_t count = variantInfos.front().arguments.size();
  for (const auto& variant : variantInfos) {
    if (variant.group == ExperimentGroup::Invalidate) {
      ExperimentLogger::E(
          "After version v2.0.1, the `ExperimentGroup.Benchmark` has been deleted. If this error occurs, please "
          "reconfigure the remote configuration experiment and try to run it again");
      return false;
    }
    if (variant.arguments.empty() || variant.arguments.size() != count) return false;
  }
  return true;
}

// --- records -------------------------------------------------------------------------------------------------

BasicExperiment::BasicExperiment(int32_t id_, std::string name) : id(id_), experimentName(std::move(name)) {}

// A forced group hides the original one without overwriting it, so lifting the force brings the
// original back.
ExperimentGroup BasicExperiment::Group() const {
  return forceGroup != ExperimentGroup::Invalidate ? forceGroup : group;
}

// Must test the same condition as Group(), or the logged source would not belong to the logged
// group.
GroupSource BasicExperiment::GroupSource() const {
  return forceGroup != ExperimentGroup::Invalidate ? GroupSource::ForceGroup : GroupSource::OriginGroup;
}

// Takes over id and name and tells whether either differed; a null config changes nothing.
bool BasicExperiment::Sync(const BasicExperimentConfig* config) {
  if (!config) return false;
  bool changed = false;
  if (config->id != id) {
    id = config->id;
    changed = true;
  }
  if (config->experimentName != experimentName) {
    experimentName = config->experimentName;
    changed = true;
  }
  return changed;
}

// True means the forced group changed. Invalidate is accepted and lifts the force; any other group
// must lie within GroupCount(), and a refused one throws with the old force still in place.
bool BasicExperiment::SetForceGroup(ExperimentGroup newGroup) {
  if (newGroup == forceGroup) return false;
  if (newGroup == ExperimentGroup::Invalidate || InRange(newGroup, GroupCount())) {
    forceGroup = newGroup;
    return true;
  }
  throw base::ArgumentError("New group value [" + GroupText(newGroup) + "] exception.");
}

LocalExperiment::LocalExperiment(const LocalExpConfig& config)
    : BasicExperiment(config.id, config.experimentName), weights(config.weights) {}

// Distributed comes before forced, and forced before original: with group 1, force 2 and
// distributed 3 the answer is 3.
ExperimentGroup LocalExperiment::Group() const {
  return DistributeGroup != ExperimentGroup::Invalidate ? DistributeGroup : BasicExperiment::Group();
}

GroupSource LocalExperiment::GroupSource() const {
  return DistributeGroup != ExperimentGroup::Invalidate ? GroupSource::DistributeGroup : BasicExperiment::GroupSource();
}

bool LocalExperiment::Sync(const BasicExperimentConfig* config) {
  // The cast fails for null and for a remote configuration alike, and the record is then left
  // untouched.
  const auto* local = dynamic_cast<const LocalExpConfig*>(config);
  if (!local) return false;
  // Kept, so that a new id or name is still told when the weights are equal.
  const bool changed = BasicExperiment::Sync(config);
  if (local->weights == weights) return changed;
  weights = local->weights;
  return true;
}

void LocalExperiment::DistributeGroupTo(ExperimentGroup newGroup) {
  if (newGroup == DistributeGroup) return;
  // A bad group is logged and ignored here, where SetForceGroup throws. Invalidate is out of range
  // too, so this method cannot take a distributed group back.
  if (!InRange(newGroup, GroupCount())) {
    ExperimentLogger::W("Distribute experiment [" + experimentName + "] to new group [" + GroupText(newGroup) +
                        "] exception.");
    return;
  }
  DistributeGroup = newGroup;
}

// Looks at the original group only; a forced or distributed one does not count.
bool LocalExperiment::IsMatched() const { return InRange(group, GroupCount()); }

// Compares the weights after scaling, so {1, 1} and {50, 50} agree: the factor is 50 and 50 = 50 *
// 1. {1, 3} and {50, 50} conflict, as 150 is not 50. A different number of weights is a conflict,
// two empty lists are not.
bool LocalExperiment::IsConflict(const std::vector<int32_t>& otherWeights) const {
  if (weights.size() != otherWeights.size()) return true;
  if (weights.empty()) return false;
  // The array with the smaller first weight is scaled up to the other; on a tie the configured one is "small".
  const bool storedSmaller = weights.front() < otherWeights.front();
  const auto& small = storedSmaller ? weights : otherWeights;
  const auto& large = storedSmaller ? otherWeights : weights;
  int64_t factor = 1;
  // A zero first weight cannot be divided by. If the other is zero too, the factor stays 1 and the
  // remaining weights must be equal.
  if (small.front() == 0) {
    if (large.front() != 0) return true;
  } else {
    factor = int64_t(large.front()) / small.front();
  }
  // The product is taken in 64 bits, where two 32-bit weights cannot overflow.
  for (size_t k = 1; k < small.size(); ++k)
    if (int64_t(large[k]) != factor * small[k]) return true;
  return false;
}

RemoteExperiment::RemoteExperiment(const RemoteExpConfig& config)
    : BasicExperiment(config.id, config.experimentName), VariantInfos(config.variantInfos) {}

bool RemoteExperiment::Sync(const BasicExperimentConfig* config) {
  const auto* remote = dynamic_cast<const RemoteExpConfig*>(config);
  if (!remote) return false;
  // The variants are replaced without a comparison; the result speaks of id and name only.
  VariantInfos = remote->variantInfos;
  return BasicExperiment::Sync(config);
}

bool RemoteExperiment::IsMatched(ExperimentGroup newGroup) const { return InRange(newGroup, GroupCount()); }

std::string RemoteExperiment::GetEntriesDesc() const {
  const ExperimentGroup effective = Group();
  // Guards the index below: with no effective group the text is empty.
  if (VariantInfos.empty() || !InRange(effective, GroupCount())) return {};
  std::string text;
  // The variant is chosen by its place in the list, not by its own `group` field: group 2 reads
  // entry 1.
  for (const auto& argument : VariantInfos[size_t(effective) - 1].arguments)
    text += argument.key + "=" + argument.value + "\n";
  return text;
}

// Drops groups that no longer fit the variants, such as group 3 when GroupCount() is 2, and tells
// whether it dropped one. The two are judged apart, so a valid original group takes over again
// when only the forced one goes.
bool RemoteExperiment::Correct() {
  bool cleared = false;
  if (group != ExperimentGroup::Invalidate && !IsMatched(group)) {
    group = ExperimentGroup::Invalidate;
    cleared = true;
  }
  if (forceGroup != ExperimentGroup::Invalidate && !IsMatched(forceGroup)) {
    forceGroup = ExperimentGroup::Invalidate;
    cleared = true;
  }
  return cleared;
}

}  // namespace experiments
