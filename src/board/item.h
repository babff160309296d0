// Item: one tile of the board, a pooled object placed on a cell by the board (item_manager.h) and by the mini-game
// board of the side modes. It owns its flags and drives its own view: selection, hint, moves, removal and the
// hazards it carries (cover, snow, bomb, rocket, the Magic booster's mask). The view is the "Board/Item" template
// (views/tile_views.cpp); its parts are found by name.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "board/item_base.h"
#include "engine/anim/tween.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/core/task.h"

namespace engine {
class CanvasGroup;
class Component;
class Image;
class Label;
}  // namespace engine
namespace shell {
class AudioController;
}

namespace board {

class Item : public ItemBase {
 public:
  // Finds the view's parts; `picture` is the address (art) or text (emoji) of the style's picture.
  Item(engine::Node& view, float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y,
       int32_t style, std::string picture);
  ~Item();
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;

  // Places a pooled tile on a cell and shows it with the picture.
  void Init(float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y, int32_t style,
            std::string picture);

  // --- predicates (the style constants are LevelData's) ------------------------------------------------------------
  // Not dead, locked, a rocket target, an obstacle or frozen.
  bool CanSelect() const;
  // Style is stone or wood.
  bool IsObstacle() const;
  bool IsRocket() const;
  // Not stone and not frozen (dead tiles and wood are movable).
  bool Movable() const;
  // Can take a cover: live, not covered, snowed, bombed, targeted, an obstacle or a rocket.
  bool Freezable() const;
  bool IsSame(const ItemBase& other) const { return X == other.X && Y == other.Y; }
  bool IsSame(int32_t x, int32_t y) const { return X == x && Y == y; }

  // --- view ------------------------------------------------------------------------------------------------------
  void SetItemBg(const std::string& picture);
  void ShowBg(bool show);
  float RelativeScale() const { return relativeScale_; }
  // Stores the factor and gives it to the picture, background, selection frame and effects.
  void SetRelativeScale(float scale);
  // The view's size on the board layer.
  void SetViewSize(engine::Vec2 size);
  // The selection frame of a live tile, with a scale bounce when `animate`.
  void SetSelect(bool select, bool animate);
  // The selection frame without bounce, unless the tile is dead (the second tile of a pair).
  void ChooseNext();
  // The hint frame and the "CubeHint" wobble; ClearHint removes them (nothing for a removed tile).
  void Hint();
  void ClearHint();
  // Moves the view to the tile's cell, animated after `delay` seconds when `animate`.
  void MoveToReal(bool animate, float delay);
  // Takes the cell (also a dead tile) and brings a live tile's view there: animType 0 slides in 0.55 s, 1 pops
  // (shrinks and fades, jumps, grows back). Moves queue up: a later one starts 0.06 s after the one before.
  void MoveToReal(int32_t x, int32_t y, bool animate, float delay, int32_t animType);
  // The grown tile's entrance: scale 0 to 1.2 to 1. Its delay is set by the caller before it plays.
  engine::tween::Sequence ScaleIn();
  // The flash strip runs across the tile.
  void PlayFlash();
  // The picture of the tile's style from `pictures`, changed with a half turn (nothing for a removed tile).
  void ChangeSprite(const std::vector<std::string>& pictures);
  // Deselects, clears the hint, marks the tile dead and plays the removal.
  void Death(bool animate);
  // True while any tile's queued moves play.
  static bool InMove();
  // Gives every overlay and effect back to the pool manager, before the tile goes back to its own pool.
  void ReleaseEffects();

  // --- hazards ---------------------------------------------------------------------------------------------------
  // The vine cover: frozen at once, the cover grows in when it has loaded.
  void SetVineTile();
  void CleanFrozenTile();
  void SetSnowTile();
  void CleanSnowTile();
  // A bomb of `time` seconds (nothing when the tile has one); its countdown waits for StartLandmine.
  void SetLandmine(float time);
  // Starts the countdown, or resumes it; it runs only while the level clock runs.
  void StartLandmine();
  void DoLandmine(bool play);
  // Only on a bomb tile: clears the flag, resets the bomb's clock display, hides the bomb, stops the tick.
  void CleanLandmine();
  // The bomb's tick: paused, or resumed when 5 s or less are left.
  void PauseTimeSoundEffects();
  void ResumeTimeSoundEffects();
  void SetMagicMask();
  // Gives the magic mask back to its pool.
  void CleanMagicMask();
  // The magic particle (back to its pool after 1.1 s) and the magic-use sound.
  void PLayMagic(shell::AudioController& audio);
  // Turns an obstacle into a normal tile of `style` with a flip.
  void CleanObstacle(int32_t style, std::string picture);
  // The part of the bomb's time still left, 1 full to 0 empty.
  float LandmineFill() const;

  // --- state, all cleared on a tile fresh from the pool ----------------------------------------------------------
  int32_t Style = 0;  // picture index >= 0, or a style constant of LevelData
  bool IsDead = false;
  bool DiedComplete = false;
  bool IsLocked = false;
  bool IsFrozen = false;
  bool IsSnow = false;
  bool IsLandmine = false;
  float LandmineTime = 0;  // seconds
  bool LandmineIsStarted = false;
  bool IsHitByRocket = false;
  Item* TargetItem = nullptr;  // on a rocket tile: the tile its rocket flies to
  std::function<void()> OnSpecialDeath;
  // Run once during the removal fade: (world position, scale).
  std::function<void(engine::Vec2, float)> ShowDestroyParticle;
  // Run a second after the bomb went off, while the view still exists: the board ends the level.
  std::function<void()> OnLandmineExploded;
  bool HadHint = false;
  bool DestroyParticleIsPlayed = false;
  bool RocketLaunched = false;
  engine::Ref<engine::Node> magicMask;  // the Magic booster's mask while shown
  // Runs the tile's waits and flights (the level controller's component); without one they do not happen.
  engine::Ref<engine::Component> Host;
  std::string Picture;  // what the tile shows

 private:
  void FindParts();
  void ShowPicture(const std::string& picture);
  void SetAlpha(float alpha);
  float Alpha() const;
  engine::tween::Tween FadeOut(float seconds);
  void MoveDone(uint64_t placement);
  void OnMoveEnd();
  void SetAnimating(bool animating);
  void Destroy();
  void RunOnHost(engine::Task<> task);
  void PlayEntrance();
  // Turns `node` about the vertical axis to 89°, runs `atHalf`, then turns it back from 271° (after `delay` s).
  void Flip(engine::Node& node, float baseScale, float delay, std::function<void()> atHalf);
  engine::Node* TakeEffect(const std::string& name, engine::Node& under, float scale, engine::Vec2 position);
  static void GiveBack(engine::Ref<engine::Node>& effect);
  void ShowRocketParticle(bool show);
  void HideEffects();
  void LaunchRocket();
  engine::Task<> Flight();
  void Explode();
  engine::Task<> ReportExplosion();
  engine::Task<> WaitDestroy();

  engine::Ref<engine::Node> holder_;  // "item": picture holder, scaled, faded and wobbled as a whole
  engine::Ref<engine::Node> bg_, fore_, flash_, flashStrip_, snow_, hintParent_, rocketParent_;
  engine::Ref<engine::Node> select_, hintFrame_, cover_, attachment_;
  engine::Ref<engine::Node> landmine_, landmineParticle_, magicParticle_, rocket_, rocketParticle_;
  engine::Vec2 rocketStart_;
  float rocketStartRotation_ = 0;
  engine::Vec2 rocketVelocity_;
  engine::tween::Tween countdown_;
  engine::SubscriptionId pauseListener_ = 0;
  // Queued moves, the playing one first: a slide is a tween, the pop move a sequence.
  struct QueuedMove {
    engine::tween::Tween slide;
    engine::tween::Sequence pop;
    void Play();
    void Kill();
  };
  std::deque<QueuedMove> moves_;
  bool animating_ = false;
  bool entrancePlayed_ = false;
  uint64_t placement_ = 0;  // counts Init calls: late callbacks of an earlier placement do nothing
  float relativeScale_ = 1;
  float flipAngle_ = 0;  // degrees about the vertical axis, shown as a horizontal squeeze
  engine::Lifetime lifetime_;
};

}  // namespace board
