// Addressed template instances.
#include "base/addressed_resource.h"

namespace base {

// Creates instances of an addressed template, keeps the handle of the current one in load_, and
// releases it on Dispose. Both creating methods apply the enabled flag before they resolve the
// caller's Pending, which gets null if the node is no longer alive.
Pending<engine::Node*> AddressedSceneObject::InstantiateAsync(engine::Node* parent) {
  Pending<engine::Node*> result;
  load_ = engine::Assets::Instance().InstantiateAsync(key_, parent);
  started_ = true;
  load_.OnCompleted(lifetime_, [this, result](const engine::Ref<engine::Node>& node) mutable {
    if (engine::Node* n = node.Alive()) n->SetActive(enabled_);
    result.Resolve(node.Alive());
  });
  return result;
}

Pending<engine::Node*> AddressedSceneObject::InstantiateWithModifier(const std::string& modifier,
                                                                     engine::Node* parent) {
  Pending<engine::Node*> result;
  // Held apart from load_, so Object still returns the old instance while the variant loads.
  auto next = engine::Assets::Instance().InstantiateAsync(modifier + "-" + key_, parent);
  next.OnCompleted(lifetime_, [this, next, result](const engine::Ref<engine::Node>& node) mutable {
    // Must precede the assignment to load_, since IsFinished and Object read that handle.
    if (IsFinished())
      if (engine::Node* old = Object()) engine::Assets::Instance().ReleaseInstance(*old);
    load_ = next;
    started_ = true;
    if (engine::Node* n = node.Alive()) n->SetActive(enabled_);
    result.Resolve(node.Alive());
  });
  return result;
}

void AddressedSceneObject::Dispose() {
  engine::LogInfo("Assets", "Dispose called");
  if (!IsFinished()) {
    engine::LogInfo("Assets", "Async operation isn't completed.");
    return;
  }
  if (engine::Node* n = Object()) engine::Assets::Instance().ReleaseInstance(*n);
}

}  // namespace base
