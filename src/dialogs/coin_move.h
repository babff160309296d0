// CoinMove: a prepared group of coin pictures (OneCoin children) that bursts from the "Control3" marker and flies
// along a curve past "Control1" to a target, crediting an amount in as many steps as coins arrive. The per-board
// victory dialog uses it; the shares of coins that cannot fly are split among those that do, so the whole amount
// always arrives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/item_data.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace dialogs {

class AmountColumn;
class OneCoin;
class RewardGrant;

class CoinMove : public engine::Component {
 public:
  // The group made last in this run.
  static CoinMove* GetCoinMove();

  void SetSprite(const std::string& sprite);
  // Forwards to DoAnimationB; the column, a and b are not used.
  void DoAnimation(ItemType itemType, AmountColumn* amountColumn, int32_t shownumber, int32_t amount, int32_t a,
                   int32_t b, engine::Vec2 end, std::function<void()> endAction, std::function<void()> particleAction);
  // min(shownumber, coins) coins fly to `end` (a point of the canvas root); each arrival credits its share (the
  // last also the remainder) and plays the coin sound, except the last, which runs endAction.
  void DoAnimationB(ItemType itemType, AmountColumn* amountColumn, int32_t shownumber, int32_t amount, int32_t a,
                    int32_t b, engine::Vec2 end, std::function<void()> endAction, std::function<void()> particleAction);
  void DoAnimationA(int32_t shownumber, int32_t amount, int32_t a, int32_t b, engine::Vec2 end,
                    std::function<void()> endAction);
  void UpdateEndAnimation(int32_t index);
  void AnimationEnd();
  void EndRound() {}

  engine::Ref<engine::Node> StartMarker;
  std::vector<engine::Ref<OneCoin>> Coins;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class OneCoin;
  void Run(ItemType kind, int32_t shownumber, int32_t amount, engine::Vec2 end, std::function<void()> endAction,
           std::function<void()> particleAction, bool withSound);
  std::shared_ptr<RewardGrant> grant_;
  std::function<void()> endAction_;
  std::function<void()> particleAction_;
  bool withSound_ = true;
};

class OneCoin : public engine::Component {
 public:
  // Coin i of a run of `lastone`: from its place to the burst point, then along the curve to `end`.
  void DoAnimation(CoinMove& control, int32_t lastone, int32_t i, engine::Vec2 start, engine::Vec2 end);
  void DoEndAnimation(CoinMove& control, int32_t now);
  void ReSetPos();
  void DoAudio() {}
  engine::Vec2 GetFirstTarget(float x, float y) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<> Fly(engine::Ref<CoinMove> control, int32_t i, engine::Vec2 end);
  engine::Vec2 anchored_;
  int32_t index_ = 0;
};

}  // namespace dialogs
