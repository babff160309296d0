/*
 * Looks up the application's Network on each call, checking Exists first because a call may come
 * without an application.
 */
#include "device/network.h"

#include "engine/core/application.h"

namespace device {

Reachability InternetReachability() {
  if (!engine::Application::Exists()) return Reachability::ViaLocalAreaNetwork;
  const auto* state = engine::Application::Current().Service<Network>();
  return state ? state->InternetReachability() : Reachability::ViaLocalAreaNetwork;
}

}  // namespace device
