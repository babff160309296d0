// Item: one tile of the board, a pooled object placed on a cell by the board (item_manager.h) and by the mini-game
// board of the side modes. It owns its flags and drives its own view: selection, hint, moves, removal and the
// hazards it carries (cover, snow, bomb, rocket, the Magic booster's mask).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "board/item_base.h"
#include "engine/core/math.h"

namespace shell {
class AudioController;
}

namespace board {

class Item : public ItemBase {
 public:
  // Finds the view's parts; `picture` is the address of the style's sprite.
  Item(engine::Node& view, float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y,
       int32_t style, std::string picture);

  // Places a pooled tile on a cell and shows it with the picture.
  void Init(float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y, int32_t style,
            std::string picture);

  // --- predicates (the style constants are LevelData's) ------------------------------------------------------------
  // Not dead, locked, a rocket target, an obstacle or frozen.
  bool CanSelect() const;
  // Style is stone or wood.
  bool IsObstacle() const;
  // Not stone and not frozen (dead tiles and wood are movable).
  bool Movable() const;

  // --- view ------------------------------------------------------------------------------------------------------
  void ShowBg(bool show);
  float RelativeScale() const { return relativeScale_; }
  // Stores the factor and gives it to the picture, background, selection frame and effects.
  void SetRelativeScale(float scale);
  // The selection frame of a live tile, with a scale bounce when `animate`.
  void SetSelect(bool select, bool animate);
  // The selection frame without bounce, unless the tile is dead (the second tile of a pair).
  void ChooseNext();
  // The hint frame and the "CubeHint" wobble; ClearHint removes them (nothing for a removed tile).
  void Hint();
  void ClearHint();
  // Moves the view to the tile's cell, animated after `delay` seconds when `animate`.
  void MoveToReal(bool animate, float delay);
  // Deselects, clears the hint, marks the tile dead and plays the removal.
  void Death(bool animate);
  // True while any tile's queued moves play.
  static bool InMove();

  // --- hazards ---------------------------------------------------------------------------------------------------
  void StartLandmine();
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
  bool HadHint = false;
  bool DestroyParticleIsPlayed = false;
  bool RocketLaunched = false;
  engine::Ref<engine::Node> magicMask;  // the Magic booster's mask while shown

 private:
  float relativeScale_ = 1;
};

}  // namespace board
