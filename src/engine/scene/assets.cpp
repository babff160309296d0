/*
 * Keeps two tables by address: builder functions for nodes and lazily made data objects.
 * Instantiating runs a builder on a fresh node and records the node's id, which is how a later
 * release tells such a node from others. Loading makes the object once and counts each successful
 * load. The asynchronous forms post the same synchronous calls to the next frame, so lookup and
 * failure logging happen then.
 */
#include "engine/scene/assets.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
RunLocal<Assets> instance;

// Address "ui/menu/Button" gives "Button(Clone)"; an address without a slash is used whole.
std::string CloneName(std::string_view address) {
  const size_t slash = address.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? address : address.substr(slash + 1);
  return std::string(base) + "(Clone)";
}
}  // namespace

Assets& Assets::Instance() { return *instance; }

void Assets::RegisterTemplate(std::string address, TemplateBuilder builder) {
  templates_[std::move(address)] = std::move(builder);
}

bool Assets::Has(std::string_view address) const {
  return templates_.find(address) != templates_.end() || data_.find(address) != data_.end();
}

Node* Assets::Instantiate(std::string_view address, Node* parent) {
  auto it = templates_.find(address);
  if (it == templates_.end()) {
    LogWarning("assets", "no template at address {}", address);
    return nullptr;
  }
  TemplateBuilder builder = it->second;  // a builder may register more templates
  // Hooks of the components added by the builder wait until this scope, or an outer one, ends, so
  // they find the node complete.
  BuildScope scope;
  Node& node = parent ? parent->AddChild(CloneName(address)) : Node::Create(CloneName(address));
  builder(node);
  if (instances_.size() >= sweepAt_) {
    // Sweeping only at the threshold spreads its cost over many inserts: 900 records left set the
    // next sweep at 1800, 300 left set it at 1024.
    std::erase_if(instances_, [](const auto& entry) { return !detail::ResolveObject(entry.second, false); });
    sweepAt_ = std::max<size_t>(1024, 2 * instances_.size());
  }
  instances_.emplace(node.Id().serial, node.Id());
  return &node;
}

AssetLoad<Ref<Node>> Assets::InstantiateAsync(std::string_view address, Node* parent) {
  Completion<Ref<Node>> done;
  Ref<Node> parentRef(parent);
  std::string key(address);
  PostLoad([this, key, parentRef, hadParent = parent != nullptr, done]() mutable {
    // A null parent asks for a root node, so hadParent is needed to tell that from a parent that
    // has since gone.
    if (hadParent && !parentRef) {
      done.Set(Ref<Node>());
      return;
    }
    done.Set(Ref<Node>(Instantiate(key, parentRef.Alive())));
  });
  return AssetLoad<Ref<Node>>(done);
}

bool Assets::ReleaseInstance(Node& node) {
  if (!instances_.erase(node.Id().serial)) return false;
  node.Destroy();
  return true;
}

void* Assets::LoadData(std::string_view address, const std::type_info& type) {
  auto it = data_.find(address);
  if (it == data_.end()) {
    LogWarning("assets", "no data asset at address {}", address);
    return nullptr;
  }
  DataEntry& e = it->second;
  if (*e.type != type) {
    LogError("assets", "data asset {} is not of the asked type", address);
    return nullptr;
  }
  if (!e.object) e.object = e.factory();
  ++e.refs;
  return e.object.get();
}

void Assets::Release(std::string_view address) {
  auto it = data_.find(address);
  // The count stops at zero, so surplus releases do nothing.
  if (it != data_.end() && it->second.refs > 0) --it->second.refs;
  // The object itself stays: a data asset is one object an address for the whole run.
}

int Assets::RefCount(std::string_view address) const {
  auto it = data_.find(address);
  return it == data_.end() ? 0 : it->second.refs;
}

void Assets::PostLoad(std::function<void()> work) { Application::Current().PostNextFrame(std::move(work)); }

}  // namespace engine
