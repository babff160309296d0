// AddressResCenter: the registry that gathers addressed-asset wrappers (base/addressed_resource.h) by the scene
// that was active when they were registered, or by a trigger name, and disposes each group together: a scene's
// when that scene is unloaded, a trigger's when it is released.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/owner.h"

namespace base {
class IDynamicResource;
}

namespace shell {

class AddressResCenter {
 public:
  static AddressResCenter& Instance();

  // Into the list of the scene active now; the first call starts following scene changes.
  void SceneCollocation(std::shared_ptr<base::IDynamicResource> resource);
  void TriggerCollocation(std::string_view trigger, std::shared_ptr<base::IDynamicResource> resource);
  // Disposes the trigger's list in order. Lists are kept: a second release disposes the same wrappers again, and
  // they ignore it.
  void TriggerRelease(std::string_view trigger);

 private:
  using List = std::vector<std::shared_ptr<base::IDynamicResource>>;
  static void DisposeAll(const List& list);
  void OnSceneLoaded(const std::string& scene);

  bool initialised_ = false;
  std::string activeScene_;  // the scene whose unloading the next scene load means
  std::map<std::string, List, std::less<>> sceneResources_;
  std::map<std::string, List, std::less<>> triggerResources_;
  engine::Lifetime lifetime_;
};

}  // namespace shell
