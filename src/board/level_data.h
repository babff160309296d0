// LevelData: the parameters of one level, a row of the built-in level table or a copy that the level builder
// (level_manager.h) patches for play. The board, the level screen, the analytics and the side modes read it.
// LevelDatas is the table of built-in rows, the data asset "Data/LevelDatas" (assets/settings/LevelDatas.csv).
#pragma once

#include <cstdint>
#include <string_view>

#include "board/move_mode.h"
#include "data/base_data.h"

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

// The built-in level rows; row i is level i. The rows come from the authoring lines of the asset file, one a level:
// level, size as columns*rows, time, bombs, move way, pairs per picture, picture-set switch, rocket pairs,
// regrowing tiles, stone pairs, wood pairs, vine-covered tiles, snow-covered tiles.
class LevelDatas : public data::BaseData<LevelData> {
 public:
  static constexpr std::string_view kFile = "settings/LevelDatas.csv";
  // Registers the asset at data::GameAsset::kLevelDatas. A line that fails is logged and left out.
  static void Register();

  // One authoring line. A cell that is no integer gives 0; each side is at least 2; rockets, stone and wood are
  // lowered to half the cells. Throws std::invalid_argument for fewer than 13 cells or a size without a star.
  LevelData Parse(const data::Cells& cells) override;
  // The same over every line, leaving out (and logging) the lines that fail.
  void OnGenerateData(std::string_view text) override;
};

}  // namespace board
