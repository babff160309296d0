// Opening experiments: the stored record wins while it fits the configuration; otherwise a migrated group or a
// weighted draw decides, and what changed is stored. Errors end the opening with a fixed English message.
#include "experiments/client/group_assignment.h"

#include <algorithm>
#include <limits>

#include "base/archive/object_archive.h"
#include "base/errors.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/io/settings_store.h"
#include "experiments/client/experiment_host.h"
#include "experiments/client/experiment_logger.h"
#include "experiments/client/record_json.h"
#include "experiments/client/remote_client.h"
#include "experiments/experiment_client.h"
#include "services/framework/modules.h"
#include "services/remote_config/remote_config.h"

namespace experiments {
namespace {

using base::archive::Archives;
using base::archive::IJsonArchive;

// Turns an experiment configuration into a record with a group, and keeps that record in a JSON
// archive named after the experiment. Install has to finish before a local experiment opens,
// because the audience check and the regrouping of new users read the flag it sets. Local groups
// come from a migration or from Regroup; remote groups come from comparing current remote values
// with the variants. Both Open methods validate the configuration, load the stored record, bring
// it in line and write it back through StoredForm, which strips the parts that live only in
// memory. The update, close and clear methods work on records that were opened earlier.
constexpr std::string_view kInstallArchive = "exp_install_meta";
constexpr std::string_view kOlderInstallKey = "lib_first_install_ver";

// Install sets this once it knows the recorded version; until then the answer of IsNewUser does
// not rest on the install record. The flag belongs to the current run.
bool& NewByRecord() {
  static engine::RunLocal<bool> flag;
  return *flag;
}

// An empty text is blank too: find_first_not_of finds nothing in it and returns npos, just as for
// a text of spaces and tabs.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// Both Open methods call this before they touch an archive, so a refused configuration leaves
// nothing stored. Ids 1 and 999 pass, 0 and 1000 throw.
void CheckIdAndName(const BasicExperimentConfig& config) {
  if (config.id < 1 || config.id > 999)
    throw base::ArgumentError("Experiment's id [" + std::to_string(config.id) + "] is not allowed!");
  if (Blank(config.experimentName)) throw base::ArgumentError("Experiment's name can not be null or empty.");
}

std::shared_ptr<IJsonArchive<LocalExperiment>> LocalArchive(std::string_view name) {
  return Archives::GetArchive<IJsonArchive<LocalExperiment>>(LocalArchiveName(name));
}
std::shared_ptr<IJsonArchive<RemoteExperiment>> RemoteArchive(std::string_view name) {
  return Archives::GetArchive<IJsonArchive<RemoteExperiment>>(RemoteArchiveName(name));
}

// What the archives hold is the stored form: no distributed group, no variants.
LocalExperiment StoredForm(const LocalExperiment& record) {
  // Works on a copy, so the caller's record keeps its distributed group and only the archived one
  // loses it. Writing a record to its archive without this step would make a distribution outlast
  // the run.
  LocalExperiment stored = record;
  stored.DistributeGroup = ExperimentGroup::Invalidate;
  return stored;
}
RemoteExperiment StoredForm(const RemoteExperiment& record) {
  RemoteExperiment stored = record;
  stored.VariantInfos.clear();
  return stored;
}

// Starts a fresh record from the configuration. Regroup's 1-based position is used directly as the
// group value, so the order of the weights decides which group each weight belongs to. A throwing
// draw leaves the archive untouched, as callers store the record afterwards.
std::shared_ptr<LocalExperiment> Drawn(const LocalExpConfig& config) {
  auto record = std::make_shared<LocalExperiment>(config);
  record->group = ExperimentGroup(LocalExperimentHelper::Regroup(config.weights));
  return record;
}

}  // namespace

// The prefixes keep the two kinds apart: a local and a remote experiment both called "shop" use
// "pkg_exp_shop" and "rem_exp_shop". Records are found by these names alone, so changing a prefix
// loses sight of everything already stored.
std::string LocalArchiveName(std::string_view experimentName) { return "pkg_exp_" + std::string(experimentName); }
std::string RemoteArchiveName(std::string_view experimentName) { return "rem_exp_" + std::string(experimentName); }

// --- new or upgrading user -----------------------------------------------------------------------------------

engine::Task<> ExperimentUserHelper::Install() {
  auto archive = co_await Archives::GetArchiveAsync<IJsonArchive<LibraryMeta>>(kInstallArchive);
  const std::string current = ExperimentHost::Current().AppVersion();
  auto record = archive->Value();
  // Only the first run gets in here. Later runs keep the recorded version, which is what lets an
  // app update show up as a difference below.
  if (!record) {
    auto& store = engine::SettingsStore::Instance();
    record.emplace();
    if (store.HasKey(kOlderInstallKey)) {
      // A version left under the older key wins over the current one, so a player who installed
      // with an earlier version is not taken for new.
      record->installVersion = store.GetString(kOlderInstallKey);
      store.DeleteKey(kOlderInstallKey);
    } else {
      record->installVersion = current;
    }
    archive->SetValue(record);
    co_await archive->Save();
  }
  // With 1.2.0 recorded, the player counts as new while the app is 1.2.0 and as upgrading once it
  // is 1.3.0.
  NewByRecord() = record->installVersion == current;
}

bool ExperimentUserHelper::NewUserByLibRecord() { return NewByRecord(); }

// Both sources must agree. If either says no, the player counts as an upgrading user, since
// OnlyUpgradeUser is the plain negation of this.
bool ExperimentUserHelper::IsNewUser() { return ExperimentHost::Current().IsNewInstallUser() && NewByRecord(); }

// --- local experiments ---------------------------------------------------------------------------------------

bool LocalExperimentHelper::IsExperimentObject(ExperimentObject target) {
  switch (target) {
    case ExperimentObject::All: return true;
    case ExperimentObject::OnlyNewUser: return ExperimentUserHelper::IsNewUser();
    case ExperimentObject::OnlyUpgradeUser: return !ExperimentUserHelper::IsNewUser();
    default:
      // Only players who already hold a record go on.
      return false;
  }
}

// Draws a number below the sum of the weights and walks the running total until it passes that
// number. For weights {1, 3} the factor is 21474836 / 2 = 10737418, giving 10737418 and 32212254
// with a sum of 42949672. A draw of 10737417 is below the first total and returns 1; a draw of
// 10737418 is not, and returns 2.
int32_t LocalExperimentHelper::Regroup(const std::vector<int32_t>& weights) {
  if (weights.empty()) throw base::ArgumentError("Weights array can't be null or empty.");
  constexpr auto kOverflow = "Arithmetic operation resulted in an overflow.";
  // The arithmetic runs in 64 bits and is checked against the 32-bit range, because the draw takes
  // a 32-bit bound.
  const auto fits = [](int64_t v) {
    return v <= std::numeric_limits<int32_t>::max() && v >= std::numeric_limits<int32_t>::min();
  };
  std::vector<int64_t> scaled(weights.begin(), weights.end());
  // Small weights are spread over the whole range, so that the draw is as fine as the generator allows.
  if (std::all_of(scaled.begin(), scaled.end(), [](int64_t w) { return w < 100; })) {
    // Dividing by the number of weights keeps the sum in range: with each weight at most 99, the
    // scaled sum is at most 99 * 21474836 = 2126008764, below the 32-bit limit of 2147483647. One
    // weight of 100 or more turns the scaling off for the whole list, and the weights are then
    // used as given.
    const auto factor = int64_t(21474836u / uint32_t(scaled.size()));
    if (factor != 0)
      for (auto& w : scaled) {
        w *= factor;
        if (!fits(w)) throw std::overflow_error(kOverflow);
      }
  }
  int64_t sum = 0;
  for (int64_t w : scaled) {
    sum += w;
    if (!fits(sum)) throw std::overflow_error(kOverflow);
  }
  const int32_t r = engine::Application::Current().Rng().Range(0, int32_t(sum));
  int64_t running = 0;
  for (size_t i = 0; i < scaled.size(); ++i) {
    running += scaled[i];
    // The comparison is strict, so a weight of 0 adds no range of its own and its position cannot
    // be drawn.
    if (r < running) return int32_t(i + 1);
  }
  throw std::out_of_range("Index was outside the bounds of the array.");
}

engine::Task<std::shared_ptr<LocalExperiment>> LocalExperimentHelper::Open(
    LocalExpConfig config, std::shared_ptr<InitialConfiguration> initial) {
  CheckIdAndName(config);
  if (config.weights.empty()) throw base::ArgumentError("Local experiment's weights array can not be null or empty.");

  auto archive = LocalArchive(config.experimentName);
  if (!archive) throw base::ArgumentError("archive");
  // A copy, so the SetValue calls below do not change what the branches compare against.
  const std::optional<LocalExperiment> stored = archive->Value();
  std::shared_ptr<LocalExperiment> record;
  bool mustSave = false;

  if (!stored) {
    // The audience is checked only for players without a record; one who already holds a record
    // goes on even if the audience has since been narrowed. Nothing is stored here, so the next
    // opening checks again.
    if (!IsExperimentObject(config.targetObject)) co_return nullptr;
    // Without an initial configuration the migrated group is 0. Whatever number comes back must
    // still pass IsMatched, otherwise the weighted draw decides.
    const int32_t migrated = initial ? initial->ExecuteMigrateGroup(config.experimentName) : 0;
    if (config.IsMatched(migrated)) {
      record = std::make_shared<LocalExperiment>(config);
      record->group = ExperimentGroup(migrated);
    } else {
      record = Drawn(config);
    }
    archive->SetValue(StoredForm(*record));
    mustSave = true;
  } else if (!stored->IsMatched()) {
    // A group the stored weights cannot hold: start again from the configuration.
    record = Drawn(config);
    archive->SetValue(StoredForm(*record));
    mustSave = true;
  } else {
    record = std::make_shared<LocalExperiment>(*stored);
    // Asked before Sync runs, so the conflict is judged on the record as it was stored and not on
    // one already brought in line with the configuration.
    const bool conflict = record->IsConflict(config.weights);
    const bool changed = record->Sync(&config);
    mustSave = changed;
    if (conflict) {
      switch (config.strategy) {
        case GroupConflictStrategy::RegroupNewUser:
          // An upgrading user keeps the old group despite the conflict; the record is then saved
          // only if Sync changed something.
          if (ExperimentUserHelper::IsNewUser()) {
            record->group = ExperimentGroup(Regroup(config.weights));
            mustSave = true;
          }
          break;
        case GroupConflictStrategy::RegroupAll:
          record->group = ExperimentGroup(Regroup(config.weights));
          mustSave = true;
          break;
        // Throws before the record reaches the archive, so the stored one stays as it was and the
        // next opening meets the same conflict.
        case GroupConflictStrategy::NotSupported: throw base::InvalidOperation("Grouping Conflict!");
        default:
          throw base::NotSupported("GroupConflictStrategy's value " + std::to_string(int32_t(config.strategy)) +
                                   " is not supported.");
      }
    }
    if (mustSave) archive->SetValue(StoredForm(*record));
  }

  // The save is awaited here, unlike in UpdateExperiment, so the caller gets the record only after
  // the save has ended.
  if (mustSave) co_await archive->Save();
  co_return record;
}

// The archive takes the new value at once, while the save is started and not waited for. A null
// record is ignored.
void LocalExperimentHelper::UpdateExperiment(const LocalExperiment* experiment) {
  if (!experiment) return;
  auto archive = LocalArchive(experiment->experimentName);
  archive->SetValue(StoredForm(*experiment));
  (void)archive->Save();
}

void LocalExperimentHelper::Close(const LocalExperiment& experiment) {
  // A blank name is turned away because it would still form an archive name, the bare prefix
  // "pkg_exp_".
  if (Blank(experiment.experimentName)) {
    ExperimentLogger::W("Experiment's name can not be null or empty.");
    return;
  }
  // Cleared first, so that a save still in flight deletes the file instead of writing it back.
  LocalArchive(experiment.experimentName)->Clear();
  Archives::DeleteArchive<IJsonArchive<LocalExperiment>>(LocalArchiveName(experiment.experimentName));
}

// Drops only the forced group; the assigned group stays. With nothing forced it returns early and
// spares a save.
void LocalExperimentHelper::ClearForceGroup(LocalExperiment& experiment) {
  if (experiment.forceGroup == ExperimentGroup::Invalidate) return;
  experiment.forceGroup = ExperimentGroup::Invalidate;
  UpdateExperiment(&experiment);
}

// --- remote experiments --------------------------------------------------------------------------------------

int32_t RemoteExperimentHelper::MatchGroup(const std::vector<VariantInfo>& variants) {
  // The first variant supplies the keys to look up, so the other variants need the same arguments
  // in the same order to be matched. Without variants or arguments the result is 0.
  if (variants.empty() || variants.front().arguments.empty()) return 0;
  std::vector<Argument> current;
  for (const auto& argument : variants.front().arguments)
    current.push_back({argument.key, RemoteClient::GetRemoteValue(argument.key)});
  for (const auto& variant : variants) {
    if (variant.arguments.size() != current.size()) {
      ExperimentLogger::W("VariantInfo's argument count matched error.");
      continue;
    }
    // If the variants are {color=red} and {color=blue} and the remote value of color is blue, the
    // second variant's group is returned. When several variants are equal, the earliest wins.
    if (variant.arguments == current) return int32_t(variant.group);
  }
  return 0;
}

std::shared_ptr<RemoteExperiment> RemoteExperimentHelper::Open(const RemoteExpConfig& config) {
  CheckIdAndName(config);
  if (config.variantInfos.empty()) {
    ExperimentLogger::W("Experiment[" + config.experimentName + "] config is null.");
    // This record comes straight from the configuration and is not stored; an archived record for
    // the same name is neither read nor changed.
    return std::make_shared<RemoteExperiment>(config);
  }
  auto archive = RemoteArchive(config.experimentName);
  const std::optional<RemoteExperiment> stored = archive->Value();
  const bool isNew = !stored;
  auto record = isNew ? std::make_shared<RemoteExperiment>(config) : std::make_shared<RemoteExperiment>(*stored);
  if (isNew) archive->SetValue(StoredForm(*record));
  const bool changed = record->Sync(&config);

  auto* remote = ExperimentHost::Current().RemoteConfig();
  // Remote values are matched only once the module is initialized. Matching earlier could yield 0
  // and overwrite a good stored group.
  if (remote && remote->CurrentStatus() == services::framework::ModuleStatus::Initialized) {
    const auto matched = ExperimentGroup(MatchGroup(config.variantInfos));
    // A result of 0 also counts as a difference, so a player whose values no longer fit a variant
    // loses the stored group.
    if (matched != record->group) {
      record->group = matched;
      // The result of Correct is not needed here, as the new group makes the save necessary
      // anyway. The stored record also carries what Sync changed.
      record->Correct();
      archive->SetValue(StoredForm(*record));
      (void)archive->Save();
      return record;
    }
  }
  // Without fresh remote values the stored group stays in force.
  const bool corrected = record->Correct();
  // An opening that changed nothing writes nothing.
  if (isNew || changed || corrected) {
    archive->SetValue(StoredForm(*record));
    (void)archive->Save();
  }
  return record;
}

void RemoteExperimentHelper::UpdateExperiment(const RemoteExperiment* experiment) {
  if (!experiment) return;
  auto archive = RemoteArchive(experiment->experimentName);
  archive->SetValue(StoredForm(*experiment));
  (void)archive->Save();
}

void RemoteExperimentHelper::Close(const RemoteExperiment& experiment) {
  if (Blank(experiment.experimentName)) {
    ExperimentLogger::W("Experiment's name can not be null or empty.");
    return;
  }
  // Same order as for local experiments: clear the value, then delete the archive.
  RemoteArchive(experiment.experimentName)->Clear();
  Archives::DeleteArchive<IJsonArchive<RemoteExperiment>>(RemoteArchiveName(experiment.experimentName));
}

void RemoteExperimentHelper::ClearForceGroup(RemoteExperiment& experiment) {
  if (experiment.forceGroup == ExperimentGroup::Invalidate) return;
  experiment.forceGroup = ExperimentGroup::Invalidate;
  UpdateExperiment(&experiment);
}

}  // namespace experiments
