// ObjectPoolManager: the scene component that owns the board's particle pools, the board's tile pool (given by the
// board) and a cache of named effect objects made from templates by address and reused by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/object_pool.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace base {

// The board's tile pool as the manager sees it: FreeAll returns every tile in use to it.
class ITilePool {
 public:
  virtual ~ITilePool() = default;
  virtual void FreeAllTiles(engine::Node& parkUnder) = 0;
};

class ObjectPoolManager final : public engine::Component {
 public:
  using NodePool = ObjectPool<engine::Ref<engine::Node>>;

  // The registered live manager, or none.
  static ObjectPoolManager* Instance();

  // Templates by address, set by the scene's builder before the first frame.
  std::string destroyParticleTemplate;
  std::string snowDestroyParticleTemplate;
  void SetItemPool(std::shared_ptr<ITilePool> pool) { itemPool_ = std::move(pool); }
  ITilePool* ItemPool() const { return itemPool_.get(); }
  NodePool* DestroyParticlePool() const { return destroyParticles_.get(); }
  NodePool* SnowDestroyParticlePool() const { return snowParticles_.get(); }

  // An idle object of `key` (parked longest ago), placed and activated; else a new copy of the template at `path`,
  // named `key`, at the scene root; none (logged) when nothing loads.
  engine::Node* newCreateObject(const std::string& key, const std::string& path, engine::Vec2 position, float rotation);
  void CollectObject(engine::Node* object);
  void CollectObject(engine::Node* object, float delay);
  // Every named object in use becomes idle, pending delayed collects are void, and every tile goes back.
  void FreeAll();
  void SetParent(engine::Node& node) { node.SetParent(&GetNode(), false); }
  void ClearAll();

  const std::vector<engine::Ref<engine::Node>>& InUse(const std::string& key) { return cache_[key]; }
  const std::vector<engine::Ref<engine::Node>>& Idle(const std::string& key) { return idle_[key]; }

 protected:
  void Awake() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  static void AddOnce(std::vector<engine::Ref<engine::Node>>& list, engine::Node& node);
  std::map<std::string, std::vector<engine::Ref<engine::Node>>> cache_;
  std::map<std::string, std::vector<engine::Ref<engine::Node>>> idle_;
  std::vector<engine::Routine> pendingCollects_;
  std::shared_ptr<ITilePool> itemPool_;
  std::unique_ptr<NodePool> destroyParticles_;
  std::unique_ptr<NodePool> snowParticles_;
};

}  // namespace base
