// The ads log of one load: an event for every request, bid, fill, impression, click and error of its single
// requests. Each controller logic makes one and hands it its groups before they start.
#pragma once

#include <memory>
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
  void BeforeGroupRequestListStart(const std::vector<std::shared_ptr<BasicGroupRequest>>& groupRequests);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace mediation
