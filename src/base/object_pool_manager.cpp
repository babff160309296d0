// The board's pool manager and its cache of named effects.
#include "base/object_pool_manager.h"

#include "engine/core/run_local.h"

namespace base {

namespace {
engine::RunLocal<engine::Ref<ObjectPoolManager>> registered;

engine::Task<> CollectLater(ObjectPoolManager& manager, engine::Ref<engine::Node> object, float delay) {
  co_await engine::Seconds(delay);
  manager.CollectObject(object.Alive());
}
}  // namespace

ObjectPoolManager* ObjectPoolManager::Instance() { return registered->Alive(); }

void ObjectPoolManager::Awake() {
  // A destroyed manager counts as none, so the one of a newly loaded scene takes over.
  if (ObjectPoolManager* live = registered->Alive(); live && live != this) {
    Destroy();
    return;
  }
  *registered = engine::Ref<ObjectPoolManager>(this);
}

void ObjectPoolManager::OnStart() {
  // Nothing is made in advance; the copies are children of the manager's node.
  auto copies = [this](const std::string* address) {
    return std::make_unique<NodePool>([this, address] {
      return engine::Ref<engine::Node>(engine::Assets::Instance().Instantiate(*address, &GetNode()));
    });
  };
  destroyParticles_ = copies(&destroyParticleTemplate);
  snowParticles_ = copies(&snowDestroyParticleTemplate);
}

void ObjectPoolManager::OnDestroy() { ClearAll(); }

void ObjectPoolManager::AddOnce(std::vector<engine::Ref<engine::Node>>& list, engine::Node& node) {
  if (std::find(list.begin(), list.end(), engine::Ref<engine::Node>(node)) == list.end()) list.emplace_back(node);
}

engine::Node* ObjectPoolManager::newCreateObject(const std::string& key, const std::string& path, engine::Vec2 position,
                                                 float rotation) {
  engine::Node* object = nullptr;
  auto& idle = idle_[key];
  while (!idle.empty() && !object) {  // an idle object destroyed meanwhile is dropped
    object = idle.front().Alive();
    idle.erase(idle.begin());
  }
  if (object) {
    object->SetRootPosition(position);
    object->rotation = rotation;
    object->SetActive(true);  // it keeps its parent
  } else {
    if (!engine::Assets::Instance().Has(path)) {
      engine::LogError("Pool", "此路径对象加载失败！Res +{}", path);
      return nullptr;
    }
    object = engine::Assets::Instance().Instantiate(path, nullptr);
    object->SetRootPosition(position);
    object->rotation = rotation;
    object->SetName(key);  // a later collect finds the lists of its key
  }
  AddOnce(cache_[key], *object);
  return object;
}

void ObjectPoolManager::CollectObject(engine::Node* object) {
  if (!object || !object->IsAlive() || !object->ActiveSelf()) return;
  object->SetParent(&GetNode(), true);
  object->SetActive(false);
  std::erase(cache_[object->Name()], engine::Ref<engine::Node>(object));
  AddOnce(idle_[object->Name()], *object);
}

void ObjectPoolManager::CollectObject(engine::Node* object, float delay) {
  std::erase_if(pendingCollects_, [](const engine::Routine& r) { return r.Done(); });
  pendingCollects_.push_back(Start(CollectLater(*this, engine::Ref<engine::Node>(object), delay)));
}

void ObjectPoolManager::FreeAll() {
  // A collect still pending would park an object again after the next holder took it.
  for (auto& r : pendingCollects_) r.Stop();
  pendingCollects_.clear();
  for (auto& [key, used] : cache_) {
    for (auto& ref : used)
      if (engine::Node* n = ref.Alive()) AddOnce(idle_[n->Name()], *n);
    used.clear();
  }
  if (itemPool_) itemPool_->FreeAllTiles(GetNode());
}

void ObjectPoolManager::ClearAll() {
  cache_.clear();
  idle_.clear();
}

}  // namespace base
