// The mini games' removal effects and pools. MiniGameTileDestroyLogic plays a removed tile's animation (by the
// picture set's strategy), its sound and its particle burst; ScreenCenterDestroy flies the animation to the scene's
// centre point. MiniGameObjectPoolManager, in the entrance scene and kept across scenes, holds the mini-game tiles.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/object_pool.h"
#include "base/singleton.h"
#include "board/item.h"
#include "board/tile_data.h"
#include "board/tile_destroy.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "sidemodes/minigame/mini_game_level.h"

namespace sidemodes {

// Flies the last animation to MiniGameManager::GetGameCenterPosition over 0.7 s.
class ScreenCenterDestroy : public board::BaseTileDestroy {
 protected:
  void OnLastAnimationBegin(engine::Node& effect) override;
};

struct MiniGameTileDestroyLogic {
  static board::ITileDestroy& NormalDestroy();
  static board::ITileDestroy& LeftDestroy();
  static board::ITileDestroy& RightDestroy();
  static board::ITileDestroy& CurveDestroy();
  static ScreenCenterDestroy& CenterDestroy();
  // The strategy of a picture set: 0 flies to the centre, the main game's sets keep theirs; none for the rest.
  static board::ITileDestroy* StrategyFor(int32_t pictureSet);

  // The row's animation through the set's strategy, then its sound; nothing without either.
  static void PlayAnimationEffect(const board::TileData& tileData, engine::Node& parent, engine::Vec2 worldPosition,
                                  float scale, int32_t pictureSet);
  static void TryPlaySoundEffect(const engine::AudioClipPtr& clip);
  // A burst from the level screen's particle pool; a particle destroyed before its time is up leaves the pool.
  static void PlayParticleEffect(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale);
  static void PlaySnowEffect(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale);
  static void PlayParticleWrapper(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale,
                                  base::ObjectPool<engine::Ref<engine::Node>>* pool);
  // The frozen cover's and the vine's break, played once and released.
  static void PlayIceEffect(engine::Node& parent, engine::Vec2 worldPosition, float scale);
  static void PlayVineEffect(engine::Node& parent, engine::Vec2 worldPosition, float scale);
};

class MiniGameObjectPoolManager final : public base::SceneSingleton<MiniGameObjectPoolManager> {
 public:
  static constexpr int32_t kPrefilled = 100;
  using NodePool = base::ObjectPool<engine::Ref<engine::Node>>;

  // A free tile whose view still exists (made when none is free), in use from now on.
  board::Item* TakeItem();
  SeparatorItem* TakeSeparator();
  // Every tile and separator in use goes back, parked deactivated under the manager.
  void FreeAll();
  void SetParent(engine::Node& node);
  bool Ready() const { return itemPool_ != nullptr; }

  base::ObjectPool<board::Item*>* ItemPool() const { return itemPool_.get(); }
  base::ObjectPool<SeparatorItem*>* SeparatorItemPool() const { return separatorPool_.get(); }
  NodePool* ItemSelectPool() const { return selectPool_.get(); }
  NodePool* DestroyParticlePool() const { return particlePool_.get(); }

  board::Item* CreateItem();
  SeparatorItem* CreateSeparatorItem();
  engine::Ref<engine::Node> CreateSelect();
  engine::Ref<engine::Node> CreateDestroyParticle();

 protected:
  void OnStart() override;

 private:
  engine::Task<> SetUp();

  std::vector<std::unique_ptr<board::Item>> items_;
  std::vector<std::unique_ptr<SeparatorItem>> separators_;
  std::unique_ptr<base::ObjectPool<board::Item*>> itemPool_;
  std::unique_ptr<base::ObjectPool<SeparatorItem*>> separatorPool_;
  std::unique_ptr<NodePool> selectPool_;
  std::unique_ptr<NodePool> particlePool_;
};

}  // namespace sidemodes
