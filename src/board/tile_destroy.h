// Removal effects: the strategies that play a removed tile's effect asset (ITileDestroy and the strategies of the
// main game; the mini games add their own) and TileDestroyLogic, the shared players of the particle, snow and vine
// effects.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace board {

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

class CurveTileDestroy : public BaseTileDestroy {
 public:
  static constexpr engine::Vec2 Direction{1, -1};

 protected:
  void OnLastAnimationBegin(engine::Node& effect) override;
};

struct DirectionTileDestroy {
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

  static void PlaySnowEffect(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale);
  static void PlayVineEffect(engine::Node& parent, engine::Vec2 worldPosition, float scale);
};

}  // namespace board
