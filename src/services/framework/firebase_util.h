// FirebaseUtil: the readiness of the analytics provider's SDK, checked once per run; the remote configuration,
// analytics, notifications and the consent flow await it.
#pragma once

#include "engine/core/task.h"
#include "services/framework/modules.h"

namespace services::framework {

class FirebaseUtil {
 public:
  static FirebaseUtil& Instance();
  // The same completion for every caller: Success when the SDK's dependencies are available.
  engine::Completion<InitResult> Init();
};

}  // namespace services::framework
