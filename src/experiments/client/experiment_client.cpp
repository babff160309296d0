// The client facade: the start-up sequence (install record, settings text, local experiments, the bounded remote
// wait, the distribution list, remote experiments, reports) and the queries and developer operations over the
// opened records. The opened records live with the run.
#include "experiments/experiment_client.h"

#include <set>

#include "base/archive/object_archive.h"
#include "base/errors.h"
#include "debug/debug_box.h"
#include "engine/core/run_local.h"
#include "engine/io/json.h"
#include "experiments/client/experiment_host.h"
#include "experiments/client/experiment_logger.h"
#include "experiments/client/group_assignment.h"
#include "experiments/client/record_json.h"
#include "experiments/client/remote_client.h"
#include "experiments/experiment_panel.h"
#include "services/analysis/analysis.h"

namespace experiments {
namespace {

using base::archive::Archives;
using base::archive::IJsonArchive;

// Records are shared, so one that a caller holds outlives its removal from the list.
struct ClientState {
  std::vector<std::shared_ptr<BasicExperiment>> experiments;  // in opening order
  std::string customReportProperty;
  bool debugMode = false;
  bool initialized = false;
};

ClientState& State() {
  static engine::RunLocal<ClientState> state;
  return *state;
}

// Names are compared exactly. The returned pointer is a copy that keeps the record alive even if
// it leaves the list meanwhile.
std::shared_ptr<BasicExperiment> Find(std::string_view name) {
  for (const auto& e : State().experiments)
    if (e->experimentName == name) return e;
  return nullptr;
}

// An experiment of a name already open keeps its place in the order.
void Enter(const std::string& name, std::shared_ptr<BasicExperiment> record) {
  for (auto& e : State().experiments)
    if (e->experimentName == name) {
      // Start-up enters remote experiments after local ones, so for a name in both lists the
      // remote record takes the local one's place. Holders of the earlier record keep an object
      // that queries by name no longer reach.
      e = std::move(record);
      return;
    }
  State().experiments.push_back(std::move(record));
}

// With no analytics module the event is dropped; nothing here queues it for later.
void SendJoin(const std::string& message) {
  auto* analysis = ExperimentHost::Current().Analysis();
  if (!analysis) return;
  const services::analysis::EventParameter parameters[] = {{"current_group", message}};
  analysis->SendEvent("join_exp", false, parameters);
}

// The property's name is asked for at the time of the call, so customReportProperty must be in the
// state before the first report.
void SetReportProperty(const std::string& value) {
  if (auto* analysis = ExperimentHost::Current().Analysis())
    analysis->SetUserProperty(ExperimentClient::ReportProperty(), value);
}

// Joins the reports in opening order: id 12 in group 1 and id 30 in group 2 give "12a_30b".
std::string AllReports() {
  std::string joined;
  for (const auto& e : State().experiments) {
    if (!joined.empty()) joined += "_";
    joined += ExperimentClient::GetReportingMsg(*e);
  }
  return joined;
}

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// Holds the configuration and the service, so both live at least as long as the receiver keeps the
// handle.
class ExperimentHandleImpl final : public IExperimentHandle {
 public:
  ExperimentHandleImpl(std::shared_ptr<InitialConfiguration> configuration, std::shared_ptr<IDistributeService> service)
      : configuration_(std::move(configuration)), service_(std::move(service)) {}

 private:
  std::shared_ptr<InitialConfiguration> configuration_;
  std::shared_ptr<IDistributeService> service_;
};

}  // namespace

// --- options -------------------------------------------------------------------------------------------------

bool InitialConfiguration::ExecuteFilter(std::string_view name) const {
  // With no callback added, the name passes.
  const auto& filter = FilterEvent.Callback();
  return !filter || filter(name);
}
int32_t InitialConfiguration::ExecuteMigrateGroup(std::string_view name) const {
  // With no callback the answer is 0, the number of Invalidate, which means no group.
  const auto& migrate = MigrateEvent.Callback();
  return migrate ? migrate(name) : 0;
}
void InitialConfiguration::ExecuteDynamicExperiment(std::shared_ptr<IExperimentHandle> handle) const {
  if (DynamicExperimentEvent) DynamicExperimentEvent(std::move(handle));
}

// --- start-up ------------------------------------------------------------------------------------------------

engine::Task<> ExperimentClient::Initialize(ExperimentFilter filter, LocalExperimentMigrateCallback migrate,
                                            int64_t timeoutMs) {
  auto configuration = std::make_shared<InitialConfiguration>();
  // An empty callback is not added, so that the Execute methods see none and use their defaults.
  if (filter) configuration->FilterEvent.Add(std::move(filter));
  if (migrate) configuration->MigrateEvent.Add(std::move(migrate));
  configuration->RemoteTimeoutInMs = timeoutMs;
  co_await Initialize(std::move(configuration));
}

// The order of the steps matters: settings come before anything that logs or reports, local
// records are open before the remote wait, and reports go out once both lists are done. An
// exception on the way leaves the records opened so far in the state and does not reach the line
// that sets `initialized`.
engine::Task<> ExperimentClient::Initialize(std::shared_ptr<InitialConfiguration> configuration) {
  if (!configuration) configuration = std::make_shared<InitialConfiguration>();
  co_await ExperimentUserHelper::Install();

  const auto text = ExperimentHost::Current().SettingsText();
  if (!text) throw base::FileNotFound("Error loading experiment configuration file: asset not found");
  auto parsed = engine::FromJson<ExperimentSettings>(*text);
  if (!parsed) throw base::FormatError("Error loading experiment configuration file: parsing to object failed");
  // Lives in the coroutine's frame, so the references `config` and `name` taken from it stay valid
  // across the co_await in the loop below.
  const ExperimentSettings settings = std::move(parsed.Value());
  // Set before the first message below, which would otherwise follow the switch's earlier state.
  ExperimentLogger::SetDebugLog(settings.showLog);
  State().customReportProperty = settings.customReportProperty;
  State().debugMode = settings.debugMode;

  // A missing list earns a warning; a list that is present but empty just logs a count of 0.
  if (!settings.localExperiments) {
    ExperimentLogger::W("There is no localExperiments.");
  } else {
    ExperimentLogger::I("Local experiment's count = " + std::to_string(settings.localExperiments->size()));
    for (const auto& config : *settings.localExperiments) {
      const std::string& name = config.experimentName;
      // Check runs first, so the filter is asked only about entries with a usable name and id, and
      // Open runs last, so a refused entry is never opened. A refused entry is logged and the loop
      // goes on with the next.
      if (!config.Check()) {
        ExperimentLogger::W("experiment:[" + name + "] is not correct!filter it");
      } else if (!configuration->ExecuteFilter(name)) {
        ExperimentLogger::W("experiment:[" + name + "] is filtered by delegate.");
      } else if (auto record = co_await LocalExperimentHelper::Open(config, configuration)) {
        Enter(name, std::move(record));
      } else {
        ExperimentLogger::W("experiment:[" + name + "] is not matched experiment object.");
      }
    }
  }

  ExperimentLogger::I("Start fetch remote data--------->");
  auto service = std::make_shared<FirebaseDistributeService>();
  (void)co_await RemoteClient::WaitRemoteFetchTask(configuration->RemoteTimeoutInMs);
  // The wait's result is dropped, so start-up goes on whether or not the remote data came in time.
  // The lambda captures the service by value: the subscription may outlast this coroutine and
  // needs the service alive.
  RemoteClient::OnRemoteFetchSuccessEvent::Add([service] { service->SyncDistribution(); });
  service->SyncExperiments();
  ExperimentLogger::I("End fetch remote data,Start load remote experiment.");

  if (settings.remoteExperiments) {
    for (const auto& config : *settings.remoteExperiments) {
      const std::string& name = config.experimentName;
      // The same two gates as for local entries, but opening a remote record does not suspend.
      if (!config.Check()) {
        ExperimentLogger::W("remoteExperiment:[" + name + "] is not correct!filter it");
      } else if (!configuration->ExecuteFilter(name)) {
        ExperimentLogger::W("remoteExperiment:[" + name + "] is filtered by delegate.");
      } else {
        Enter(name, RemoteExperimentHelper::Open(config));
      }
    }
  }

  // Comes before the reports, so a record entered by the time this returns is checked and reported
  // with the others.
  if (configuration->ShouldHandleDynamic())
    configuration->ExecuteDynamicExperiment(std::make_shared<ExperimentHandleImpl>(configuration, service));

  // Ids must differ across local and remote experiments together, since a report tells experiments
  // apart by id alone. With ids 5, 7, 5 the third insert fails and start-up throws before the user
  // property is set.
  std::set<int32_t> ids;
  std::string reports;
  for (const auto& record : State().experiments) {
    if (!ids.insert(record->id).second)
      throw base::InvalidOperation("In experiments conducted in the same batch, the id [" + std::to_string(record->id) +
                                   "] cannot be repeated.");
    const std::string message = GetReportingMsg(*record);
    if (!reports.empty()) reports += "_";
    reports += message;
    SendJoin(message);
    ExperimentLogger::I("Experiment:[name:" + record->experimentName + ",id:" + std::to_string(record->id) +
                        "] is grouped into " + GroupText(record->Group()) + ",grouped by " +
                        GroupSourceText(record->GroupSource()));
  }
  // With nothing open the property is the word "null", not an empty text.
  SetReportProperty(State().experiments.empty() ? "null" : reports);
  // Set last, so a true answer from IsInitialized means that a start-up in this run went through
  // all its steps.
  State().initialized = true;
  ExperimentLogger::I("ExperimentClient initialized succeed!");
}

// --- queries -------------------------------------------------------------------------------------------------

ExperimentGroup ExperimentClient::WhichGroup(std::string_view experimentName) {
  // Invalidate has two meanings here: the name is not open, or it is open without a group.
  auto record = Find(experimentName);
  return record ? record->Group() : ExperimentGroup::Invalidate;
}

// Reads the stored record, not the opened one, so the name need not be open. The result is a new
// object: changing it leaves the opened record alone. nullptr when nothing is stored.
std::shared_ptr<IExperiment> ExperimentClient::GetExperimentArchive(std::string_view experimentName,
                                                                    ExperimentMode mode) {
  if (mode == ExperimentMode::Local) {
    auto stored = Archives::GetArchive<IJsonArchive<LocalExperiment>>(LocalArchiveName(experimentName))->Value();
    return stored ? std::make_shared<LocalExperiment>(std::move(*stored)) : nullptr;
  }
  auto stored = Archives::GetArchive<IJsonArchive<RemoteExperiment>>(RemoteArchiveName(experimentName))->Value();
  return stored ? std::make_shared<RemoteExperiment>(std::move(*stored)) : nullptr;
}

std::vector<std::shared_ptr<const IExperiment>> ExperimentClient::GetAllOpenedExperiments() {
  // The list is a snapshot but the records are shared: a later group change shows through it, a
  // later opening does not.
  return {State().experiments.begin(), State().experiments.end()};
}

std::shared_ptr<LocalExperiment> ExperimentClient::GetLocalExperiment(std::string_view experimentName) {
  // The cast gives nullptr for a remote experiment as well as for a name that is not open.
  return std::dynamic_pointer_cast<LocalExperiment>(Find(experimentName));
}

bool ExperimentClient::IsInitialized() { return State().initialized; }
bool ExperimentClient::DebugMode() { return State().debugMode; }

std::string ExperimentClient::ReportProperty() {
  const auto& custom = State().customReportProperty;
  return Blank(custom) ? "game_model" : custom;
}

// Builds the id followed by the group in lower case, such as "12b" for id 12 in group 2.
std::string ExperimentClient::GetReportingMsg(const IExperiment& experiment) {
  ExperimentGroup group = experiment.Group();
  if (group == ExperimentGroup::Invalidate) {
    // A local experiment must have a group by the time it is reported; without one this throws,
    // and start-up with it. A remote one may still lack a group and is then reported as group N.
    if (experiment.ExperimentMode() != ExperimentMode::Remote)
      throw base::InvalidOperation("Local experiment can not be group to [ExperimentGroup.Invalidate].");
    group = ExperimentGroup::N;
  }
  return std::to_string(experiment.Id()) + ExperimentUtil::ToSingle(group);
}

// --- reports and developer operations ------------------------------------------------------------------------

void ExperimentClient::OnExperimentGroupChanged(const IExperiment* experiment) {
  // The test is by name, not by address, so another object bearing an open experiment's name
  // passes too.
  if (!experiment || !Find(experiment->Name())) return;
  // The join event carries the changed experiment only, the user property the reports of all open
  // ones.
  SendJoin(GetReportingMsg(*experiment));
  SetReportProperty(AllReports());
}

void ExperimentClient::SwitchExperimentIntoGroupForce(std::string_view experimentName, ExperimentGroup group,
                                                      bool serialized) {
  auto record = Find(experimentName);
  if (!record) throw base::ArgumentError("You should open the experiment [" + std::string(experimentName) + "] first!");
  // Forcing the group that is already forced neither reports nor saves. A group outside the
  // experiment's range throws from here, before anything has changed.
  if (!record->SetForceGroup(group)) return;
  // Reports the effective group: a local experiment with a distributed group still reports that
  // one, whatever is forced.
  OnExperimentGroupChanged(record.get());
  // Without `serialized` the switch is made in the opened record and not handed on for storing.
  if (!serialized) return;
  if (auto* local = dynamic_cast<LocalExperiment*>(record.get()))
    LocalExperimentHelper::UpdateExperiment(local);
  else if (auto* remote = dynamic_cast<RemoteExperiment*>(record.get()))
    RemoteExperimentHelper::UpdateExperiment(remote);
}

void ExperimentClient::CloseExperiment(std::string_view experimentName) {
  auto record = Find(experimentName);
  if (!record) return;
  // `record` still holds a reference, so the object survives the erase and can be used below.
  std::erase(State().experiments, record);
  // Cleared for the sake of whoever still holds the record: its Group() then answers Invalidate.
  record->group = ExperimentGroup::Invalidate;
  record->forceGroup = ExperimentGroup::Invalidate;
  if (auto* local = dynamic_cast<LocalExperiment*>(record.get())) {
    // A distributed group outranks the other two, so a local record would keep answering it if it
    // were left set.
    local->DistributeGroup = ExperimentGroup::Invalidate;
    LocalExperimentHelper::Close(*local);
  } else if (auto* remote = dynamic_cast<RemoteExperiment*>(record.get())) {
    RemoteExperimentHelper::Close(*remote);
  }
}

void ExperimentClient::OpenExperimentsPanel() { debug::DebugBox::OpenPanel<ExperimentPanel>(); }

}  // namespace experiments
