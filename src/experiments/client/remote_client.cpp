// The remote side of the experiment library. The fetch wait is a completion that the fetch or a real-time timer
// ends, whichever comes first; the distribution list is stored when a fetch brings one and applied at the next
// opening of the local experiments.
#include "experiments/client/remote_client.h"

#include <algorithm>

#include "base/archive/object_archive.h"
#include "engine/core/run_local.h"
#include "experiments/client/experiment_host.h"
#include "experiments/client/experiment_logger.h"
#include "experiments/client/group_assignment.h"
#include "experiments/client/record_json.h"
#include "experiments/experiment_client.h"
#include "services/remote_config/remote_config.h"

namespace experiments {
namespace {

using services::remote_config::FetchResult;
using services::remote_config::RemoteSource;

// Runs the remote fetch under an optional time limit, tells registered handlers when it succeeds,
// and passes a fetched distribution list on to local experiments. One state per run is shared by
// the wait, the handlers and the callbacks, and its lifetime bounds the timers and fetch
// callbacks. The time limit ends only the caller's wait: a fetch that succeeds later still updates
// the state and runs the handlers. SyncDistribution moves the list from the remote value into an
// archive, and SyncExperiments reads only that archive, so a list from an earlier fetch still
// applies when no new one arrives.
struct RemoteState {
  RemoteDataState state = RemoteDataState::Idle;
  std::vector<std::pair<int32_t, std::function<void()>>> handlers;
  int32_t lastId = 0;
  engine::Lifetime lifetime;  // the timers and fetch callbacks of the run
};

RemoteState& Shared() {
  static engine::RunLocal<RemoteState> state;
  return *state;
}

// Read again on each call, so fetches and value lookups follow the debug mode in force at that
// moment.
RemoteSource Source() { return ExperimentClient::DebugMode() ? RemoteSource::Debug : RemoteSource::Firebase; }

// Shared by the timer coroutine and the fetch callback, so that each can see whether the other
// came first.
struct Timer {
  bool fired = false;
  bool stopped = false;
};

engine::Task<> RunTimer(float seconds, std::shared_ptr<Timer> timer, engine::Completion<FetchResult> task) {
  co_await engine::RealSeconds(seconds);
  // The fetch ended first and has already set the result, so the timer must leave it alone.
  if (timer->stopped) co_return;
  timer->fired = true;
  task.Set(FetchResult::Failure);
}

// Ends the fetch for all waiting handlers. After a failure they are dropped without being run.
void Finish(FetchResult result) {
  auto& shared = Shared();
  // Set before the handlers run, so a handler that calls Add sees Success and its new handler runs
  // at once instead of being queued.
  shared.state = result == FetchResult::Success ? RemoteDataState::Success : RemoteDataState::Failed;
  // The list is moved out before the loop because a handler may call Add or Remove, which would
  // otherwise change the vector being walked. It follows that Remove can no longer stop a handler
  // once this run has begun.
  auto handlers = std::move(shared.handlers);
  shared.handlers.clear();
  if (result != FetchResult::Success) return;
  for (auto& [id, handler] : handlers) handler();
}

// Awaits the module's fetch; a fetch that cannot start counts as a failure, leaving the handlers unrun.
void WaitFetchRemoteData(std::function<void(FetchResult)> callback) {
  auto* remote = ExperimentHost::Current().RemoteConfig();
  if (!remote) {
    ExperimentLogger::E("The remote configuration module is not available.");
    if (callback) callback(FetchResult::Failure);
    return;
  }
  engine::Completion<FetchResult> fetch;
  try {
    fetch = remote->GetFetchResultAsync(Source());
  } catch (const std::exception& e) {
    ExperimentLogger::E(e.what());
    if (callback) callback(FetchResult::Failure);
    return;
  }
  // The state and the success handlers come first: the callback resumes the waiting start at once, which must then
  // find the fetch over.
  fetch.OnDone(Shared().lifetime, [callback](const FetchResult& result) {
    Finish(result);
    if (callback) callback(result);
  });
}

}  // namespace

engine::Completion<FetchResult> RemoteClient::WaitRemoteFetchTask(int64_t timeoutMs) {
  // Set before the fetch starts, because a fetch that is already complete may move the state on
  // during the calls below.
  Shared().state = RemoteDataState::Fetching;
  engine::Completion<FetchResult> task;
  if (timeoutMs == 0) {
    // With no time to wait, the fetch still starts but gets an empty callback. The caller sees
    // Failure at once, while the handlers can still run when the fetch succeeds.
    WaitFetchRemoteData({});
    task.Set(FetchResult::Failure);
  } else if (timeoutMs > 0) {
    auto timer = std::make_shared<Timer>();
    // The limit is given in milliseconds and the timer waits in seconds: 2500 becomes 2.5. The
    // timer starts before the fetch because the fetch callback may come at once, and it then marks
    // the timer as stopped.
    engine::Start(Shared().lifetime, RunTimer(float(timeoutMs) / 1000.f, timer, task));
    WaitFetchRemoteData([timer, task](FetchResult result) mutable {
      if (!timer->fired && !timer->stopped) timer->stopped = true;
      task.Set(result);
    });
  } else {
    // A negative limit starts no timer, so the caller waits as long as the fetch takes.
    WaitFetchRemoteData([task](FetchResult result) mutable { task.Set(result); });
  }
  return task;
}

int32_t RemoteClient::OnRemoteFetchSuccessEvent::Add(std::function<void()> handler) {
  auto& shared = Shared();
  switch (shared.state) {
    case RemoteDataState::Idle:
    case RemoteDataState::Fetching:
      // Ids start at 1, which leaves 0 to mean that nothing was queued. Passing that 0 to Remove
      // matches no entry.
      shared.handlers.emplace_back(++shared.lastId, std::move(handler));
      return shared.lastId;
    case RemoteDataState::Success: handler(); return 0;
    case RemoteDataState::Failed: return 0;
  }
  throw std::out_of_range("RemoteDataState");
}

void RemoteClient::OnRemoteFetchSuccessEvent::Remove(int32_t id) {
  std::erase_if(Shared().handlers, [id](const auto& entry) { return entry.first == id; });
}

RemoteDataState RemoteClient::State() { return Shared().state; }

// A missing module, a missing value and an empty value all give an empty text.
// RemoteExperimentHelper::MatchGroup therefore treats an absent key like one whose value is empty.
std::string RemoteClient::GetRemoteValue(std::string_view key) {
  auto* remote = ExperimentHost::Current().RemoteConfig();
  if (!remote) return {};
  const auto value = remote->GetValue(key, Source());
  return value ? value->StringValue() : std::string();
}

// --- the distribution list -----------------------------------------------------------------------------------

namespace {
std::shared_ptr<base::archive::IJsonArchive<DistributionConfig>> DistributeArchive() {
  return base::archive::Archives::GetArchive<base::archive::IJsonArchive<DistributionConfig>>(
      FirebaseDistributeService::kArchiveName);
}
}  // namespace

FirebaseDistributeService::FirebaseDistributeService() { (void)DistributeArchive(); }

// Keeps the stored list unless the remote side gives a clear answer. A missing or non-remote
// value, an exception or a parse error leaves it as it is; an empty text or an empty parse result
// clears it; a parsed list replaces it.
void FirebaseDistributeService::SyncDistribution() {
  ExperimentLogger::I("Start SyncDistribution--------->");
  auto archive = DistributeArchive();
  std::string text;
  try {
    auto* remote = ExperimentHost::Current().RemoteConfig();
    // Asks the Firebase source even in debug mode, unlike GetRemoteValue.
    const auto value = remote ? remote->GetValue(kRemoteKey, RemoteSource::Firebase) : nullptr;
    // Only a fetched value counts: a built-in default must not replace what a fetch stored.
    if (!value || value->Source() != services::remote_config::ValueSource::Remote) return;
    text = value->StringValue();
  } catch (const std::exception& e) {
    ExperimentLogger::W(std::string("Get distribution failed.") + e.what());
    return;
  }
  if (text.empty()) {
    archive->Clear();
    ExperimentLogger::W("Distribution config's text is null.");
    return;
  }
  auto parsed = engine::FromJson<DistributionConfig>(text);
  if (parsed.IsError()) {
    ExperimentLogger::W("Parse distribution config failed. text:" + text + " error:" + parsed.Error());
    return;
  }
  if (parsed.IsEmpty()) {
    archive->Clear();
    return;
  }
  archive->SetValue(std::move(parsed.Value()));
  (void)archive->Save();
}

// Needs Install to have run, for the new-user answer, and the local experiments to be open, since
// entries whose experiment is not found are skipped. The distributed group is not part of the
// stored form, so this has to be applied again in each run.
void FirebaseDistributeService::SyncExperiments() {
  ExperimentLogger::I("Start SyncExperiments--------->");
  const auto list = DistributeArchive()->Value();
  if (!list) {
    ExperimentLogger::W("Distribution config is null.");
    return;
  }
  if (list->configs.empty()) {
    ExperimentLogger::W("Distribution config's length is 0.");
    return;
  }
  const bool isNew = ExperimentUserHelper::IsNewUser();
  for (const auto& entry : list->configs) {
    // A disabled entry is passed over and does not undo a group that was distributed earlier in
    // the run.
    if (!entry.enable || !IsDistributionObject(entry.distributeObject, isNew)) continue;
    if (auto local = ExperimentClient::GetLocalExperiment(entry.experimentName))
      local->DistributeGroupTo(entry.distributeGroup);
  }
}

// A target outside the three known values matches nobody, so an unknown number in the remote list
// distributes nothing.
bool FirebaseDistributeService::IsDistributionObject(DistributeObject target, bool isNewUser) {
  switch (target) {
    case DistributeObject::All: return true;
    case DistributeObject::NewUser: return isNewUser;
    case DistributeObject::OldUser: return !isNewUser;
  }
  return false;
}

}  // namespace experiments
