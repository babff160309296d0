// The addressed-resource registry. The engine announces only the scene that loads; the one it replaced is the
// scene this registry saw last, so that is the one whose wrappers go.
#include "shell/address_res_center.h"

#include "base/addressed_resource.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/scene.h"

namespace shell {

AddressResCenter& AddressResCenter::Instance() {
  static engine::RunLocal<AddressResCenter> instance;
  return *instance;
}

void AddressResCenter::SceneCollocation(std::shared_ptr<base::IDynamicResource> resource) {
  if (!initialised_) {
    initialised_ = true;
    // The current scene is recorded before the first load event can arrive, so that event disposes
    // the list of the scene being left.
    activeScene_ = engine::Scenes::Instance().ActiveName();
    engine::Scenes::Instance().OnSceneLoaded.Add(lifetime_, [this](const std::string& scene) { OnSceneLoaded(scene); });
  }
  sceneResources_[engine::Scenes::Instance().ActiveName()].push_back(std::move(resource));
}

void AddressResCenter::TriggerCollocation(std::string_view trigger, std::shared_ptr<base::IDynamicResource> resource) {
  auto it = triggerResources_.find(trigger);
  // The map's transparent comparison lets find take the string_view; a std::string is built only
  // for a new trigger.
  if (it == triggerResources_.end()) it = triggerResources_.emplace(std::string(trigger), List{}).first;
  it->second.push_back(std::move(resource));
}

void AddressResCenter::TriggerRelease(std::string_view trigger) {
  engine::LogInfo("engine", "[address]: trigger is {}", trigger);
  if (auto it = triggerResources_.find(trigger); it != triggerResources_.end()) DisposeAll(it->second);
}

void AddressResCenter::DisposeAll(const List& list) {
  // Iterates over a copy: a Dispose that registers another resource could otherwise grow the same
  // vector and invalidate the loop. The copy also keeps the wrappers alive meanwhile.
  for (const auto& resource : List(list))
    if (resource) resource->Dispose();
}

void AddressResCenter::OnSceneLoaded(const std::string& scene) {
  // Stores the new name and yields the old one in a single step. Going from scene A to B disposes
  // A's list, which stays in the map afterwards.
  const std::string unloaded = std::exchange(activeScene_, scene);
  if (auto it = sceneResources_.find(unloaded); it != sceneResources_.end()) DisposeAll(it->second);
}

}  // namespace shell
