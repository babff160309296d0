// The on-screen part of the Rocket, Magic and Find boosters. The board's booster operations decide what goes and
// call these: RocketFunction flies up to four rockets from the bottom bar onto the targets and reports each hit,
// BombFunction plays the defuse of the bomb tile, FindFunction keeps the Find particles still between levels.
// While an effect plays the level controller's board mask darkens the board.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class Image;
class Node;
}  // namespace engine
namespace board {
class Item;
}

namespace play {

class RocketFunction : public engine::Component {
 public:
  static constexpr const char* ShowRocekt = "showRocekt";
  static constexpr const char* HideRocekt = "hideRocekt";

  // Stores the targets, resets the progress, shows the rockets and the board mask; rocket i runs OnComplete[i]
  // when it hits.
  void Launch(std::span<const engine::Ref<engine::Node>> targets);
  // Called by the show animation: every slot rises, turns and flies, 0.1 s after the slot before.
  void RandomLaunch();
  int32_t Progress() const { return progress; }
  // At TaskProgress hits the board mask goes off.
  void SetProgress(int32_t value);
  int32_t LaunchProgress() const { return launchProgress; }
  // At TaskProgress rises the rockets hide ("hideRocekt").
  void SetLaunchProgress(int32_t value);

  std::vector<engine::Ref<engine::Node>> bigRockets;          // rise from the bar, one per slot
  std::vector<engine::Ref<engine::Node>> rockets;             // fly to the tiles, one per slot
  std::vector<engine::Ref<engine::Node>> rocketHitParticles;  // the hit of each slot
  std::array<engine::Vec2, 4> velocitys{};
  std::vector<engine::Ref<engine::Node>> Targets;
  // One entry per rocket slot; the board fills entries 0 to n - 1 before a launch.
  std::vector<std::function<void(int32_t)>> OnComplete;
  engine::Ref<engine::Animator> Animator;
  std::vector<engine::Vec2> RocketSourcePostion;     // canvas positions of the flying rockets at the start
  std::vector<engine::Vec2> BigRocketSourcePostion;  // and of the rising ones
  int32_t progress = 0;
  int32_t launchProgress = 0;
  int32_t TaskProgress = 0;

 protected:
  void Awake() override;
  void OnStart() override;

 private:
  void LaunchSlot(int32_t index);
  engine::Task<> Fly(int32_t index, float duration);
};

class BombFunction : public engine::Component {
 public:
  // Fades the board mask in, shows the tile's magic mask, plays the magic effect and sound, clears the bomb, hides
  // the mask and then calls onComplete with the tile: 2.5 s in all. targets is not used.
  void Disposal(board::Item& bomb, std::function<void(board::Item&)> onComplete,
                std::span<const engine::Ref<engine::Node>> targets);
  void KillAnimation();
  int32_t Progress() const { return progress; }
  // Above 0 the board mask goes off.
  void SetProgress(int32_t value);

  int32_t progress = 0;
  engine::Ref<engine::Image> optinBombimage;  // the bomb tile's magic mask picture during a defuse

 protected:
  void OnDestroy() override;
};

class FindFunction : public engine::Component {
 public:
  // Hides both particle objects.
  void ResetObject();
  void AnimationKill();

  engine::Ref<engine::Node> startParticle;
  engine::Ref<engine::Node> endParticle;

 protected:
  void Awake() override;
};

}  // namespace play
