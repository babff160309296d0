// RemoteClient: the experiment library's side of the remote configuration: one bounded wait for the fetch, the
// handlers that run when it succeeded, and values by key. FirebaseDistributeService keeps the remote distribution
// list ("experiments_distribution") and applies it to the opened local experiments.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "experiments/experiment_model.h"

namespace services::remote_config {
enum class FetchResult : int32_t;
}

namespace experiments {

enum class RemoteDataState : int32_t { Idle = 0, Fetching = 1, Success = 2, Failed = 3 };

struct RemoteClient {
  // Starts the fetch; the result is Failure when `timeoutMs` (0: at once; below 0: never) passes first.
  static engine::Completion<services::remote_config::FetchResult> WaitRemoteFetchTask(int64_t timeoutMs);
  // The handlers of a successful fetch: kept until the fetch ends and run once if it succeeded; run at once after a
  // success, dropped after a failure. Add answers the id that Remove takes.
  struct OnRemoteFetchSuccessEvent {
    static int32_t Add(std::function<void()> handler);
    static void Remove(int32_t id);
  };
  static RemoteDataState State();
  // The text of a remote value from the debug source in debug mode, else the outside one; empty without one.
  static std::string GetRemoteValue(std::string_view key);
};

class IDistributeService {
 public:
  virtual ~IDistributeService() = default;
  virtual void SyncDistribution() = 0;
  virtual void SyncExperiments() = 0;
};

class FirebaseDistributeService final : public IDistributeService {
 public:
  static constexpr std::string_view kArchiveName = "lib_exp_distributions";
  static constexpr std::string_view kRemoteKey = "experiments_distribution";

  FirebaseDistributeService();
  // Stores the fetched list (or clears it for an empty text).
  void SyncDistribution() override;
  // Applies the stored list to the opened local experiments.
  void SyncExperiments() override;
  static bool IsDistributionObject(DistributeObject target, bool isNewUser);
};

}  // namespace experiments
