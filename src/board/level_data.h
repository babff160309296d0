// LevelData: the parameters of one level, a row of the built-in level table or a copy that the level builder
// (level_manager.h) patches for play. The board, the level screen, the analytics and the side modes read it.
#pragma once

#include <cstdint>

#include "board/move_mode.h"

namespace board {

struct LevelData {
  // Special picture values of board cells.
  static constexpr int32_t RocketStyle = -1;
  static constexpr int32_t NoneStyle = -2;  // empty cell
  static constexpr int32_t StoneStyle = -3;
  static constexpr int32_t WoodStyle = -4;

  int32_t Level = 0;  // 0 is the tutorial level
  int32_t Column = 0;
  int32_t Row = 0;
  int32_t Time = 0;  // seconds; 0 or less (-1 on a built copy) is untimed
  int32_t LandmineCount = 0;
  int32_t RealLandmineCout = 0;  // bombs still to place
  int32_t IceCoverCount = 0;
  int32_t SnowCoverCount = 0;
  int32_t Repeat = 2;  // pairs per picture
  int32_t UpdateStyle = 0;
  int32_t Style = 0;  // picture-set id
  int32_t Rocket = 0;
  int32_t Stone = 0;
  int32_t Wood = 0;
  int32_t MoveWay = 0;  // -1 or 0 none; 1 or 4 sliding
  int32_t MoveShift = 0;
  int32_t MoveDirection = 0;
  board::MoveMode MoveMode = board::MoveMode::Fixed;
  int32_t RebirthCount = 0;
  int32_t RealRebirthCount = 0;

  bool IsGuide() const { return Level == 0; }
  bool NeedTime() const { return Time > 0; }
  bool HadLandmine() const { return RealLandmineCout > 0; }
  bool HadIceCover() const { return IceCoverCount > 0; }
  bool HadSnowCover() const { return SnowCoverCount > 0; }
  bool HadMove() const { return MoveWay > 0; }
  bool NeedRebirth() const { return RebirthCount > 0 || RealRebirthCount > 0; }
  bool NeedUpdateStyle() const { return UpdateStyle >= 0; }

  // A copy for play: the stored fields, with the counts still to place set from the row; Style, MoveShift and
  // MoveMode stay 0.
  LevelData Clone() const;
  // One bomb placed (no floor).
  void UseLandmine();
  // With MoveWay 4 the sliding direction turns one step (no wrap).
  void RefreshDirection();
};

}  // namespace board
