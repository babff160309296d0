// The phone's push-messaging service as far as the framework reaches it: the device's registration token.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace device {

class PushMessaging {
 public:
  virtual ~PushMessaging() = default;
  // `done` gets the token, or nothing when the service could not give one.
  virtual void GetToken(std::function<void(std::optional<std::string>)> done) = 0;
};

}  // namespace device
