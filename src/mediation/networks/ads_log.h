// The ads log of one load: an event for every request, bid, fill, impression, click and error of its single
// requests ("adslog_..."), each with the milliseconds since the step before. Each controller logic makes one and
// hands it its groups before they start; banner loads are not logged. The events leave one a frame, in order.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mediation/core.h"
#include "mediation/cs.h"

namespace mediation {

class BasicGroupRequest;

class AdsLogEventHandler {
 public:
  explicit AdsLogEventHandler(RequestParamPtr reqParam);
  ~AdsLogEventHandler();
  void SetCsConf(const CsConfProvider::Conf& csConf);
  const std::optional<CsConfProvider::Conf>& csConf() const;
  void BeforeGroupRequestListStart(const std::vector<std::shared_ptr<BasicGroupRequest>>& groupRequests);
  // "{group}_{step}_{unit id}": the follower of one single request.
  static std::string GenerateKey(const IGroupRequest* groupRequest, const AdParameter& adParam);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The queue of ads-log sends: filled from any thread, one action run a frame on the mediation's host.
struct AdsLogAnalyticsExecutor {
  static void Execute(std::function<void()> action);
  static void ExecuteOneActionByFrame();
  static size_t PendingCount();
};

}  // namespace mediation
