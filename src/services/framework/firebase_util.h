// FirebaseUtil: the readiness of the outside SDKs' shared dependencies, checked once per run; the remote
// configuration, analytics, attribution's push token, notifications and the consent flow await it.
#pragma once

#include <optional>

#include "engine/core/task.h"
#include "services/framework/modules.h"

namespace services::framework {

class FirebaseUtil {
 public:
  static FirebaseUtil& Instance();
  // The same completion for every caller: the first call starts the check; Success only when the dependencies are
  // available. A check that cannot start (no SDK on this device) is logged and fails.
  engine::Completion<InitResult> Init();

 private:
  std::optional<engine::Completion<InitResult>> task_;
};

}  // namespace services::framework
