// The scene-ready signal of change_scene_complete.h.
#include "shell/change_scene_complete.h"

#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "shell/event_channels.h"

namespace shell {

// Loads the boolean channel asset at the address in channel, raises it with true and releases the
// address again; when nothing loads, it logs an error and raises nothing.
void ChangeSceneComplete::Awake() {
  auto* ready = engine::Assets::Instance().Load<BoolEventChannelSO>(channel);
  if (!ready) {
    engine::LogError("Scene", "the scene-ready channel {} is missing", channel);
    return;
  }
  ready->RaiseEvent(true);
  engine::Assets::Instance().Release(channel);
}

}  // namespace shell
