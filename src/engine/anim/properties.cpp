// The property registry of the run and the node's own properties.
#include "engine/anim/properties.h"

#include "engine/core/run_local.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {
RunLocal<Properties> instance;
}

Properties& Properties::Instance() { return *instance; }

Properties::Properties() {
  Register<Vec2>("position", [](Node& n, Vec2 v) { n.position = v; });
  Register<float>("position.x", [](Node& n, float v) { n.position.x = v; });
  Register<float>("position.y", [](Node& n, float v) { n.position.y = v; });
  Register<Vec2>("scale", [](Node& n, Vec2 v) { n.scale = v; });
  Register<float>("rotation", [](Node& n, float v) { n.rotation = v; });
  Register<Vec2>("size", [](Node& n, Vec2 v) { n.size = v; });
  Register<bool>("active", [](Node& n, bool v) { n.SetActive(v); });
  // The drawn look: a group's alpha (else the graphic's colour alpha), and the graphic's colour.
  Register<float>("alpha", [](Node& n, float v) {
    // The group wins when a node has both, and the graphic's own alpha is then left alone. With
    // neither, nothing happens.
    if (auto* group = n.Get<CanvasGroup>()) {
      group->alpha = v;
    } else if (auto* g = n.Get<Graphic>()) {
      g->color.a = v;
    }
  });
  Register<Color>("color", [](Node& n, Color v) {
    if (auto* g = n.Get<Graphic>()) g->color = v;
  });
}

// Replacing assigns into the existing map element instead of erasing it, so pointers handed out by
// Find stay valid and clips already bound use the new setter from their next Pose.
void Properties::Add(std::string name, Property property) {
  auto it = properties_.find(name);
  if (it != properties_.end()) {
    it->second = std::move(property);
  } else {
    properties_.emplace(std::move(name), std::move(property));
  }
}

const Property* Properties::Find(std::string_view name) const {
  // The map's transparent comparison looks up the string_view without building a string. A null
  // result is what makes ClipPlayer::Bind skip the track with a warning.
  auto it = properties_.find(name);
  return it == properties_.end() ? nullptr : &it->second;
}

}  // namespace engine
