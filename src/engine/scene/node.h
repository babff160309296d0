// Node: a thing in a scene with a 2D transform, children and components, which it owns. Canvas nodes lay out
// through anchors, a pivot and a size in canvas units (y up); world nodes use only position, scale and rotation in
// world units. Destroy removes a node with all below it at the end of the frame; Refs test absent at once.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {

class Scene;

// Defers creation and enable hooks until the outermost scope ends, so that a whole template or scene exists before
// any of them runs. Templates and scenes are built inside one.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;  // this after o
  Affine Inverse() const;
  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine Rotate(float degrees);
};

class Node final : public Object {
 public:
  ~Node() override;

  // A new root node in the active scene (or among the persistent nodes when no scene is loaded).
  static Node& Create(std::string name);
  Node& AddChild(std::string name = {});

  template <class T, class... A>
  T& Add(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T& GetOrAdd() {
    if (T* t = Get<T>()) return *t;
    return Add<T>();
  }
  // The first T on this node or below, depth first; inactive nodes only when asked.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Visit(includeInactive, [&](const Node& n) {
      if (!found) found = n.Get<T>();
      return !found;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Visit(includeInactive, [&](const Node& n) {
      for (auto& c : n.components_)
        if (c->IsAlive())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->Get<T>()) return t;
    return nullptr;
  }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  Node* Parent() const { return parent_; }
  Node& Root();
  size_t ChildCount() const { return children_.size(); }
  Node& Child(size_t i) const { return *children_.at(i); }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // A direct child by name, or a path of names separated by '/'.
  Node* Find(std::string_view path) const;
  // This node or any below it with that name, depth first.
  Node* FindDeep(std::string_view name, bool includeInactive = true) const;
  // Moves this node under `parent` (nullptr: a root of its scene), keeping its world placement when asked.
  void SetParent(Node* parent, bool keepWorldPosition = false);
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_ && IsAlive(); }
  void SetActive(bool active);

  void Destroy();
  // Keeps this root node across scene loads.
  void MakePersistent();
  Scene* GetScene() const { return scene_; }

  // --- transform -------------------------------------------------------------------------------------------------
  Vec2 position;  // canvas: of the pivot from the anchors' reference point; world: local position
  Vec2 scale{1, 1};
  float rotation = 0;  // degrees, counter-clockwise
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};           // canvas: added to the anchors' span ("size delta"); world: the node's own extent
  std::optional<int> sortOrder;  // draws this subtree in a later pass, ordered by this value

  // The rectangle in local coordinates (origin at the pivot).
  Rect LocalRect() const;
  // Local coordinates -> the parent's local coordinates (its origin at its pivot).
  Affine LocalToParent() const;
  // The rectangle's size: worked out from the root, or from the parent's size when that is known (a walk down the
  // tree passes it along, so that each node costs one step instead of its depth).
  Vec2 RectSize() const;
  Vec2 RectSize(Vec2 parentSize) const;
  // The local rectangle of a node of size `s`, and LocalToParent given the parent's LocalRect.
  Rect RectOfSize(Vec2 s) const;
  Affine LocalToParent(const Rect& parentRect) const;
  // The steps up the tree that RectSize() has taken in this run: a measure of the cost of walks that do not pass
  // the parent's size along.
  static uint64_t RectSizeSteps();
  // Local coordinates -> the root's space (canvas units or world units).
  Affine LocalToRoot() const;
  Vec2 RootPosition() const { return LocalToRoot().Apply({0, 0}); }
  // Sets `position` so that the pivot sits at `p` in the root's space.
  void SetRootPosition(Vec2 p);

 private:
  friend class Component;
  friend class Scene;
  friend class Application;
  friend struct SceneInternals;
  friend class Scenes;
  Node(std::string name, Node* parent, Scene* scene);
  void Rescene(Scene* scene);

  void Attach(std::unique_ptr<Component> component);
  template <class F>
  void Visit(bool includeInactive, F&& f) const {
    if (!IsAlive() || (!includeInactive && !ActiveInHierarchy())) return;
    if (!f(*this)) return;
    for (auto& child : children_) child->Visit(includeInactive, f);
  }
  void UpdateActiveInHierarchy(bool parentActive);
  void MarkDestroyed();

  std::string name_;
  std::string tag_;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

// The root maps of many children of one node, found without walking up from each: the maps of the node and its
// ancestors are worked out once, and a child's own map composed on them in LocalToRoot's order, so that the result
// is LocalToRoot's to the bit. It holds while no node of that chain moves, resizes or changes parent.
class ChildFrames {
 public:
  explicit ChildFrames(const Node& parent);
  // The parent's LocalToRoot, and its inverse.
  const Affine& ParentToRoot() const { return parentToRoot_; }
  const Affine& RootToParent() const { return rootToParent_; }
  // LocalToRoot of `child`, a child of the parent.
  Affine ChildToRoot(const Node& child) const;

 private:
  std::array<Affine, 63> maps_{};  // the parent's map first; one short of LocalToRoot's chain, for the child
  size_t depth_ = 0;               // 0: the chain is too deep, each child walks it
  Rect parentRect_;
  Affine parentToRoot_, rootToParent_;
};

}  // namespace engine
