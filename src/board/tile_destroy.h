// Removal effects: the strategies that play a removed tile's effect asset (ITileDestroy and the strategies of the
// main game; the mini games add their own), TileDestroyLogic, the shared players of the particle, snow and vine
// effects, and PlayLogic, which picks the removed cells where tiles grow again.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
template <class T>
class Ref;
}  // namespace engine
namespace base {
template <class T>
class ObjectPool;
}

namespace board {

class Item;
struct TileData;
using ItemGrid = std::vector<std::vector<Item*>>;

class ITileDestroy {
 public:
  virtual ~ITileDestroy() = default;
  // `effect` is the address of the effect asset.
  virtual void Play(engine::Node& parent, engine::Vec2 worldPosition, std::string_view effect, float scale) = 0;
};

// Instantiates the effect under the parent (asynchronously), places and scales it, plays all its skeletal
// animations in order, calls OnLastAnimationBegin when the last starts and releases it after 5 s.
class BaseTileDestroy : public ITileDestroy {
 public:
  void Play(engine::Node& parent, engine::Vec2 worldPosition, std::string_view effect, float scale) override;

 protected:
  virtual void OnPlay(engine::Node& effect);
  virtual void OnLastAnimationBegin(engine::Node& effect);
};

class NormalTileDestroy : public BaseTileDestroy {
 protected:
  void OnPlay(engine::Node& effect) override;
};

// Flies off along a curve past the screen centre toward the far side.
class CurveTileDestroy : public BaseTileDestroy {
 public:
  static constexpr engine::Vec2 Direction{1, -1};

 protected:
  void OnLastAnimationBegin(engine::Node& effect) override;
};

struct DirectionTileDestroy {
  // Slide left or right by the camera's half height.
  class LeftTileDestroy : public BaseTileDestroy {
   protected:
    void OnLastAnimationBegin(engine::Node& effect) override;
  };
  class RightTileDestroy : public BaseTileDestroy {
   protected:
    void OnLastAnimationBegin(engine::Node& effect) override;
  };
};

struct TileDestroyLogic {
  // The four shared strategies.
  static NormalTileDestroy& NormalDestroy();
  static DirectionTileDestroy::LeftTileDestroy& LeftDestroy();
  static DirectionTileDestroy::RightTileDestroy& RightDestroy();
  static CurveTileDestroy& CurveDestroy();
  // The strategy of a picture set, or none for sets without a removal animation.
  static ITileDestroy* StrategyFor(int32_t levelStyle);

  // A pooled burst at a world (root) position, back to its pool when it has played.
  static void PlayParticleEffect(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale);
  static void PlaySnowEffect(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale);
  static void PlayVineEffect(engine::Node& parent, engine::Vec2 worldPosition, float scale);
  static void PlayIceEffect(engine::Node& parent, engine::Vec2 worldPosition, float scale);
  // A burst taken from `pool` (made when none is free), freed back into it when it has played.
  static void PlayParticleWrapper(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale,
                                  base::ObjectPool<engine::Ref<engine::Node>>* pool);
  // The picture set's removal animation and sound for a removed tile; nothing for sets or pictures without one.
  static void PlayAnimationEffect(const TileData& tileData, engine::Node& parent, engine::Vec2 worldPosition,
                                  float scale, int32_t levelStyle, int32_t itemStyle);
};

// One pick among removed tiles.
class IFindItem {
 public:
  virtual ~IFindItem() = default;
  virtual Item* Find(const std::vector<Item*>& tiles) = 0;
};

struct FindDestroyedItem {
  // A tile at a random place in the first 30 % of the list.
  class FindLeft final : public IFindItem {
   public:
    Item* Find(const std::vector<Item*>& tiles) override;
  };
  // A tile at a random place in the last 30 % of the list.
  class FindRight final : public IFindItem {
   public:
    Item* Find(const std::vector<Item*>& tiles) override;
  };
};

struct PlayLogic {
  // Two removed, unlocked tiles whose removal has finished, in grid order: one from the first 30 %, one from the
  // last 30 %. Both none without candidates; with few candidates both may be the same tile.
  static std::pair<Item*, Item*> FindDestroyedTwo(const ItemGrid& grid);
};

}  // namespace board
