// Node properties by name, for keyframe clips: "position", "position.x", "position.y", "scale", "rotation", "size"
// and "active" are built in. Other layers add theirs (the renderer its "alpha" and "color") by registering a setter
// at the start of each run; a setter finds its component on the node and does nothing when it is missing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/math.h"

namespace engine {

class Node;

// A key's value; the alternative's index is its kind.
using PropertyValue = std::variant<float, Vec2, Color, bool>;

enum class PropertyKind { Float, Vec2, Color, Bool };

inline PropertyKind KindOf(const PropertyValue& v) { return static_cast<PropertyKind>(v.index()); }

struct Property {
  PropertyKind kind;
  std::function<void(Node&, const PropertyValue&)> set;  // only called with a value of `kind`
};

class Properties {
 public:
  static Properties& Instance();
  Properties();

  // Adds or replaces `name`. T is float, Vec2, Color or bool.
  template <class T, class F>
    requires std::is_invocable_v<F&, Node&, T>
  void Register(std::string name, F set) {
    Add(std::move(name),
        {KindFor<T>(), [set = std::move(set)](Node& n, const PropertyValue& v) mutable { set(n, std::get<T>(v)); }});
  }
  void Add(std::string name, Property property);
  // Stays valid for the run, also when the name is registered again.
  const Property* Find(std::string_view name) const;

 private:
  template <class T>
  static constexpr PropertyKind KindFor() {
    return static_cast<PropertyKind>(PropertyValue(T{}).index());
  }
  std::map<std::string, Property, std::less<>> properties_;
};

}  // namespace engine
