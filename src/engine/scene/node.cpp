// Nodes and components: hierarchy, activation, hooks and destruction at the end of the frame.
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "engine/core/internals.h"
#include "engine/core/run_local.h"
#include "engine/scene/scene.h"

namespace engine {

// --- affine ---------------------------------------------------------------------------------------------------

Affine Affine::operator*(const Affine& o) const {
  // The right operand acts first, so its translation passes through this map's linear part.
  // Translate by (10, 0) times scale by 2 takes (1, 0) to (12, 0); the other order gives (22, 0).
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  // A map that flattens space, such as one with a zero scale, has no inverse; the identity comes
  // back instead of infinities.
  if (det == 0 || !std::isfinite(det)) return {};
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The inverse translation is the old one negated and taken through the inverted linear part.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Rotate(float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.f;
  const float cs = std::cos(r), sn = std::sin(r);
  // The values go in column by column: 90 degrees takes (1, 0) to about (0, 1), which is
  // counter-clockwise with y up.
  return {cs, sn, -sn, cs, 0, 0};
}

// --- hooks ----------------------------------------------------------------------------------------------------

void CallHook(Component& c, void (*hook)(Component&), const char* where) {
  // An exception from a hook is reported and stops here, so the caller's loop goes on to the
  // remaining components.
  try {
    hook(c);
  } catch (...) {
    Application::Current().Report(std::current_exception(), where);
  }
}

struct SceneInternals {
  // Takes a component that goes out of the lists of the frame loop; the sweep closes the gaps.
  static void Unregister(Application::Internals& in, Component& c) {
    // The slot is emptied, not erased, because the other components hold their own indexes into
    // the list. Comparing the pointer guards against clearing a slot that now belongs to another
    // component. The gap keeps the lowest emptied index.
    if (c.registryIndex_ < in.components.size() && in.components[c.registryIndex_] == &c) {
      in.components[c.registryIndex_] = nullptr;
      in.componentGap = std::min(in.componentGap, c.registryIndex_);
    }
    // A component that never joined the updaters has SIZE_MAX as its index and fails the range
    // test.
    if (c.updaterIndex_ < in.updaters.size() && in.updaters[c.updaterIndex_] == &c) {
      in.updaters[c.updaterIndex_] = nullptr;
      in.updaterGap = std::min(in.updaterGap, c.updaterIndex_);
    }
  }

  static void QueueStart(Component& c) {
    // Switching a component off and on again before its start has run must not queue it twice.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    Application::Current().In().startQueue.emplace_back(&c);
  }

  static void Enable(Component& c) {
    if (c.enableCalled_ || !c.IsActiveAndEnabled()) return;
    // The flag is set before the hook runs, so a hook that gets back here does not run OnEnable
    // again. It also pairs the hooks: Disable does nothing unless OnEnable was the last of the
    // two.
    c.enableCalled_ = true;
    CallHook(c, [](Component& x) { x.OnEnable(); }, "enable hook");
    // The hook may have switched its own component off; the start is then left to a later enable.
    if (c.enableCalled_) QueueStart(c);
  }

  static void Disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    CallHook(c, [](Component& x) { x.OnDisable(); }, "disable hook");
  }

  static void Awake(Component& c) {
    // The component's own enabled flag is not asked: one that is switched off on an active node
    // still gets Awake, but no OnEnable. On an inactive node Awake stays due until the node
    // becomes active.
    if (c.awoken_ || !c.IsAlive() || !c.GetNode().ActiveInHierarchy()) return;
    c.awoken_ = true;
    CallHook(c, [](Component& x) { x.Awake(); }, "creation hook");
  }

  static void AwakeAndEnable(Component& c) {
    Awake(c);
    if (c.awoken_) Enable(c);
  }
  static void FlushPendingAwake(Application::Internals& in);
  static void RunDestroyHooks(Node& n);
  static void FinishDestroy(ObjectId id);
};

void AwakeAndEnable(Component& c) { SceneInternals::AwakeAndEnable(c); }

void FlushPendingAwake(Application::Internals& in) { SceneInternals::FlushPendingAwake(in); }

// Each turn gives Awake to its whole batch before enabling it, so an enable hook can rely on its
// active neighbours being awake. The batch is swapped out first because hooks may add to the list
// while it is walked. The Refs skip components destroyed by an earlier hook.
void SceneInternals::FlushPendingAwake(Application::Internals& in) {
  std::vector<Ref<Component>> pending;
  while (!in.pendingAwake.empty()) {
    // What the hooks build meanwhile waits in the list, which takes this turn's emptied room, for the next turn.
    pending.clear();
    pending.swap(in.pendingAwake);
    for (auto& r : pending)
      if (Component* c = r.Alive()) SceneInternals::Awake(*c);
    for (auto& r : pending)
      if (Component* c = r.Alive(); c && c->awoken_) SceneInternals::Enable(*c);
  }
  // The list keeps the larger room for the next build, which would otherwise grow it step by step again.
  if (pending.capacity() > in.pendingAwake.capacity()) {
    pending.clear();
    in.pendingAwake.swap(pending);
  }
}

BuildScope::BuildScope() { ++Application::Current().In().buildDepth; }

BuildScope::~BuildScope() {
  auto& in = Application::Current().In();
  // The depth reaches zero before the flush, so a component added by one of these hooks outside a
  // new scope is woken at once.
  if (--in.buildDepth == 0) FlushPendingAwake(in);
}

// --- component ------------------------------------------------------------------------------------------------

void Component::Update() { baseUpdate_ = true; }

bool Component::IsActiveAndEnabled() const { return enabled_ && IsAlive() && node_ && node_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // During a build only the flag changes; for a component waiting in the pending list, the flush
  // reads it when it decides on OnEnable.
  if (Application::Current().In().buildDepth > 0) return;
  if (enabled) {
    AwakeAndEnable(*this);
  } else {
    SceneInternals::Disable(*this);
  }
}

void Component::Destroy() {
  if (!IsAlive()) return;
  // The object tests as gone from here on, but its memory and its last hooks wait for
  // FinishDestroy, so pointers held by code further up the call stack stay usable meanwhile.
  alive_ = false;
  detail::MarkDestroyed(Id());
  Application::Current().In().destroyQueue.push_back(Id());
}

// --- node -----------------------------------------------------------------------------------------------------

Node::Node(std::string name, Node* parent, Scene* scene) : name_(std::move(name)), parent_(parent), scene_(scene) {
  activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
}

Node::~Node() {
  // Children and components go first; they may look at their node while they are destroyed.
  children_.clear();
  auto& in = Application::Current().In();
  // The frame lists hold plain pointers, so the components must leave them before they are freed.
  for (auto& c : components_) SceneInternals::Unregister(in, *c);
  components_.clear();
}

Node& Node::Create(std::string name) {
  auto& in = Application::Current().In();
  Scene* scene = in.activeScene ? in.activeScene.get() : in.persistent.get();
  auto node = std::unique_ptr<Node>(new Node(std::move(name), nullptr, scene));
  Node& ref = *node;
  scene->roots_.push_back(std::move(node));
  return ref;
}

Node& Node::AddChild(std::string name) {
  auto node = std::unique_ptr<Node>(new Node(std::move(name), this, scene_));
  Node& ref = *node;
  children_.push_back(std::move(node));
  return ref;
}

// The component gets its node, its places in the frame lists and its owner before any hook can
// run, so a hook can already find it through the node. The reference stays good after the move
// because only the owning pointer changes hands.
void Node::Attach(std::unique_ptr<Component> component) {
  auto& in = Application::Current().In();
  Component& c = *component;
  c.node_ = this;
  c.registryIndex_ = in.components.size();
  in.components.push_back(&c);
  // The lookup uses the component's dynamic type; a type known to have no Update of its own stays
  // off the updaters.
  if (!in.idleTypes.contains(&typeid(c))) {
    c.updaterIndex_ = in.updaters.size();
    in.updaters.push_back(&c);
  }
  components_.push_back(std::move(component));
  if (in.buildDepth > 0) {
    in.pendingAwake.emplace_back(&c);
  } else if (ActiveInHierarchy()) {
    // On an inactive node nothing runs now; UpdateActiveInHierarchy wakes the component when the
    // node is switched on.
    AwakeAndEnable(c);
  }
}

Node& Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

// Each turn takes one name and steps to the first living child that bears it: "a/b" looks for a,
// then for b below it. There is no going back, so if the first a lacks a b, a second a is not
// tried. Inactive children count, and an empty path gives this node itself.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& child : n->children_)
      if (child->IsAlive() && child->name_ == part) {
        next = child.get();
        break;
      }
    n = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(n);
}

Node* Node::FindDeep(std::string_view name, bool includeInactive) const {
  Node* found = nullptr;
  // Returning false only stops the descent below that node; its siblings are still visited, so the
  // test of found keeps the first match.
  Visit(includeInactive, [&](const Node& n) {
    if (!found && n.name_ == name) found = const_cast<Node*>(&n);
    return !found;
  });
  return found;
}

namespace {
std::unique_ptr<Node>* FindOwner(std::vector<std::unique_ptr<Node>>& list, const Node* node) {
  for (auto& p : list)
    if (p.get() == node) return &p;
  return nullptr;
}
}  // namespace

void Node::SetParent(Node* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so parenting a node to itself throws too. It comes
  // before any change, which leaves the tree intact on failure.
  for (Node* p = parent; p; p = p->parent_)
    if (p == this) throw std::logic_error("a node cannot become a child of its own descendant");
  // This must be read while the old ancestors still apply.
  const Vec2 rootPosition = keepWorldPosition ? RootPosition() : Vec2{};
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto* owner = FindOwner(siblings, this);
  // Ownership is taken out before the slot is erased; erasing a slot that still owned the node
  // would delete it and all below it.
  std::unique_ptr<Node> self = std::move(*owner);
  siblings.erase(siblings.begin() + (owner - siblings.data()));
  parent_ = parent;
  Scene* scene = parent ? parent->scene_ : scene_;
  Rescene(scene);
  (parent ? parent->children_ : scene->roots_).push_back(std::move(self));
  // Only the position is adjusted; rotation and scale keep their local values and so may look
  // different under the new parent.
  if (keepWorldPosition) SetRootPosition(rootPosition);
  // This comes last because it can run hooks, which then see the node in its new place.
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

size_t Node::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  return 0;
}

void Node::SetSiblingIndex(size_t index) {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  const size_t from = SiblingIndex();
  // The list holds at least this node, so size minus one cannot wrap around.
  index = std::min(index, siblings.size() - 1);
  if (from == index) return;
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<long>(from));
  // The index is the final place, counted after the removal: in A B C D, moving A to 2 leaves B C
  // D and inserts to give B C A D.
  siblings.insert(siblings.begin() + static_cast<long>(index), std::move(self));
}

void Node::SetAsLastSibling() {
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(siblings.size() - 1);
}

void Node::Rescene(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->Rescene(scene);
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk, since everything below depends only on this flag and its
  // own. Switching a parent on therefore leaves a child that is itself switched off, and its
  // subtree, alone.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // During a build the flags still change, but the hooks are left out.
  const bool deferred = Application::Current().In().buildDepth > 0;
  if (!deferred && IsAlive()) {
    // Enable reaches parents before children; disable reaches children before parents.
    if (now) {
      // The loop runs over a copy of the list, because a hook may add a component and move the
      // vector's storage. The copied pointers hold because Destroy only queues.
      for (auto& c : std::vector<Component*>([&] {
             std::vector<Component*> v;
             for (auto& p : components_) v.push_back(p.get());
             return v;
           }()))
        if (c->IsAlive()) AwakeAndEnable(*c);
    }
  }
  for (auto& child : children_) child->UpdateActiveInHierarchy(now);
  if (!deferred && !now)
    for (auto& c : components_)
      if (c->IsAlive()) SceneInternals::Disable(*c);
}

// Flags the whole subtree at once without running hooks. A child that is already marked was marked
// with all below it, so it can be skipped.
void Node::MarkDestroyed() {
  alive_ = false;
  detail::MarkDestroyed(Id());
  for (auto& c : components_)
    if (c->IsAlive()) {
      c->alive_ = false;
      detail::MarkDestroyed(c->Id());
    }
  for (auto& child : children_)
    if (child->IsAlive()) child->MarkDestroyed();
}

void Node::Destroy() {
  if (!IsAlive()) return;
  MarkDestroyed();
  // Only the top node is queued; what lies below is freed with it.
  Application::Current().In().destroyQueue.push_back(Id());
}

void Node::MakePersistent() {
  if (parent_) throw std::logic_error("only a root node can be kept across scenes");
  auto& in = Application::Current().In();
  if (scene_ == in.persistent.get()) return;
  auto* owner = FindOwner(scene_->roots_, this);
  auto self = std::move(*owner);
  // The erase goes through scene_, so it has to precede Rescene, which points that at the
  // persistent scene.
  scene_->roots_.erase(scene_->roots_.begin() + (owner - scene_->roots_.data()));
  self->Rescene(in.persistent.get());
  in.persistent->roots_.push_back(std::move(self));
}

// --- transform ------------------------------------------------------------------------------------------------

namespace {
RunLocal<uint64_t> rectSizeSteps;
}  // namespace

uint64_t Node::RectSizeSteps() { return *rectSizeSteps; }

Vec2 Node::RectSize(Vec2 parentSize) const {
  if (!parent_) return size;
  // With anchors 0 and 1 under a parent 200 wide, a size of -20 gives 180. With equal anchors the
  // parent adds nothing and the size stands alone.
  return (anchorMax - anchorMin) * parentSize + size;
}

Vec2 Node::RectSize() const {
  // From the root down: each size is the parent's spanned by the anchors, plus the node's own.
  const Node* chain[64];
  size_t depth = 0;
  // The chain leaves out the root, whose size needs no parent. For a node three levels below the
  // root it holds three nodes, and the root's own size starts the walk down.
  for (const Node* n = this; n->parent_ && depth < std::size(chain); n = n->parent_) chain[depth++] = n;
  const Node* top = depth ? chain[depth - 1]->parent_ : this;
  Vec2 s = top->parent_ ? top->RectSize() : top->size;  // a chain deeper than the buffer goes on from its top
  *rectSizeSteps += depth;
  while (depth > 0) s = chain[--depth]->RectSize(s);
  return s;
}

// The pivot becomes the origin: size 100 by 40 with pivot (0.5, 0) spans x from -50 to 50 and y
// from 0 to 40.
Rect Node::RectOfSize(Vec2 s) const { return {-(pivot * s), (Vec2{1, 1} - pivot) * s}; }

Rect Node::LocalRect() const { return RectOfSize(RectSize()); }

Affine Node::LocalToParent() const { return parent_ ? LocalToParent(parent_->LocalRect()) : LocalToParent(Rect{}); }

Affine Node::LocalToParent(const Rect& parentRect) const {
  Vec2 origin = position;
  if (parent_) {
    const Rect& pr = parentRect;
    const Vec2 amin = pr.min + anchorMin * pr.Size();
    const Vec2 amax = pr.min + anchorMax * pr.Size();
    // The reference point lies between the two anchor points, at the pivot's fraction. In a parent
    // spanning x from -100 to 100, both anchors at 1 give 100, and a position of -10 puts the
    // pivot at 90.
    origin = Lerp(amin, amax, 0) + (amax - amin) * pivot + position;
  }
  // Most nodes are not turned: the same map without the products (a scale that is not finite takes them, so that
  // it spoils the map the same way).
  if (rotation == 0 && std::isfinite(scale.x) && std::isfinite(scale.y))
    return {scale.x, 0, 0, scale.y, origin.x, origin.y};
  // Read from the right: scale, turn, then move. Local coordinates start at the pivot, so scaling
  // and turning happen about it.
  return Affine::Translate(origin) * Affine::Rotate(rotation) * Affine::Scale(scale);
}

Affine Node::LocalToRoot() const {
  // Each map needs its parent's rectangle, whose size is worked out from the root: the sizes are found once from the
  // root down, then the maps composed from this node up, in the order (and so to the bit) of a map a step.
  const Node* chain[64];
  size_t depth = 0;
  // Unlike the chain in RectSize, this one includes the root, because the root's own map belongs
  // to the product.
  for (const Node* n = this; n && depth < std::size(chain); n = n->parent_) chain[depth++] = n;
  if (chain[depth - 1]->parent_) {  // deeper than the buffer
    Affine m = LocalToParent();
    for (const Node* p = parent_; p; p = p->parent_) m = p->LocalToParent() * m;
    return m;
  }
  Vec2 sizes[std::size(chain)];
  sizes[depth - 1] = chain[depth - 1]->size;
  // Runs from the node below the root to this one: with a depth of 3, sizes[2] is the root's, then
  // sizes[1] and sizes[0] follow.
  for (size_t i = depth - 1; i-- > 0;) sizes[i] = chain[i]->RectSize(sizes[i + 1]);
  // The root ignores the rectangle it is given, so an empty one will do.
  const auto step = [&](size_t i) {
    return i + 1 < depth ? chain[i]->LocalToParent(chain[i + 1]->RectOfSize(sizes[i + 1]))
                         : chain[i]->LocalToParent(Rect{});
  };
  Affine m = step(0);
  for (size_t i = 1; i < depth; ++i) m = step(i) * m;
  return m;
}

ChildFrames::ChildFrames(const Node& parent) {
  // The same chain, sizes and steps as the child's LocalToRoot, less the child's own step.
  const Node* chain[std::tuple_size_v<decltype(maps_)>];
  size_t depth = 0;
  for (const Node* n = &parent; n && depth < std::size(chain); n = n->Parent()) chain[depth++] = n;
  // Leaving depth_ at 0 is the signal on which ChildToRoot falls back to a full walk for each
  // child.
  if (chain[depth - 1]->Parent()) {  // deeper than the child's buffer
    parentToRoot_ = parent.LocalToRoot();
    rootToParent_ = parentToRoot_.Inverse();
    return;
  }
  Vec2 sizes[std::size(chain)];
  sizes[depth - 1] = chain[depth - 1]->size;
  for (size_t i = depth - 1; i-- > 0;) sizes[i] = chain[i]->RectSize(sizes[i + 1]);
  // The maps are kept one by one because float products depend on grouping: multiplying a child's
  // map by the finished parentToRoot_ could differ in the last bits from LocalToRoot.
  for (size_t i = 0; i < depth; ++i)
    maps_[i] = i + 1 < depth ? chain[i]->LocalToParent(chain[i + 1]->RectOfSize(sizes[i + 1]))
                             : chain[i]->LocalToParent(Rect{});
  depth_ = depth;
  parentRect_ = parent.RectOfSize(sizes[0]);
  parentToRoot_ = maps_[0];
  for (size_t i = 1; i < depth; ++i) parentToRoot_ = maps_[i] * parentToRoot_;
  rootToParent_ = parentToRoot_.Inverse();
}

Affine ChildFrames::ChildToRoot(const Node& child) const {
  if (depth_ == 0) return child.LocalToRoot();
  Affine m = child.LocalToParent(parentRect_);
  // Goes outwards from the parent to the root, with each ancestor's map on the left.
  for (size_t i = 0; i < depth_; ++i) m = maps_[i] * m;
  return m;
}

// Position is simply added in the parent's space, so shifting it by the pivot's error there is
// enough, whatever the anchors. Under a parent scaled by 2 and moved by (10, 0), target (30, 0) is
// (10, 0) in its space; a pivot now at (4, 0) needs a shift of (6, 0).
void Node::SetRootPosition(Vec2 p) {
  const Affine parentToRoot = parent_ ? parent_->LocalToRoot() : Affine{};
  const Vec2 inParent = parentToRoot.Inverse().Apply(p);
  const Vec2 current = LocalToParent().Apply({0, 0});
  position += inParent - current;
}

// --- destruction ----------------------------------------------------------------------------------------------

void SceneInternals::RunDestroyHooks(Node& n) {
  // Children get their last hooks before their parent's components do, while the whole subtree
  // still exists.
  for (auto& child : n.Children()) RunDestroyHooks(*child);
  for (auto& c : n.Components()) {
    Disable(*c);
    // A component that never had Awake gets no OnDestroy either.
    if (c->awoken_) CallHook(*c, [](Component& x) { x.OnDestroy(); }, "destroy hook");
  }
}

void FinishDestroy(ObjectId id) { SceneInternals::FinishDestroy(id); }

void SceneInternals::FinishDestroy(ObjectId id) {
  // The object is already marked destroyed, so the lookup must still find such objects. It gives
  // nothing when the object has been freed meanwhile, for example along with its parent.
  Object* o = detail::ResolveObject(id, false);
  if (!o) return;
  auto& in = Application::Current().In();
  if (auto* c = dynamic_cast<Component*>(o)) {
    Disable(*c);
    if (c->awoken_) CallHook(*c, [](Component& x) { x.OnDestroy(); }, "destroy hook");
    Node& node = c->GetNode();
    // The order matters: the hooks need the component whole, the frame lists must let go of its
    // pointer, and only then does the erase free it.
    Unregister(in, *c);
    std::erase_if(node.components_, [c](const auto& p) { return p.get() == c; });
    return;
  }
  auto* n = static_cast<Node*>(o);
  // Hooks for the whole subtree run before the erase, whose destructors then take each component
  // out of the frame lists.
  RunDestroyHooks(*n);
  auto& siblings = n->Parent() ? n->Parent()->children_ : n->GetScene()->roots_;
  std::erase_if(siblings, [n](const auto& p) { return p.get() == n; });
}

// --- scene ----------------------------------------------------------------------------------------------------

Scene::~Scene() { roots_.clear(); }

Node* Scene::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->IsAlive() && r->Name() == name) return r.get();
  return nullptr;
}

void Scene::DestroyAll() {
  // Destroy only marks and queues, so the list of roots does not change under this loop.
  for (auto& r : roots_) r->Destroy();
}

}  // namespace engine
