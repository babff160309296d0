// LevelData's copy and counters, the analytics name of a move mode, and the level table's authoring reader and
// asset. The level builder (level_manager.cpp) reads the rows; the board consumes the counters of its copy.
#include "board/level_data.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

#include "base/logging/log_utils.h"
#include "board/level_data_20.h"
#include "data/game_asset.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/scene/assets.h"

namespace board {

using base::logging::LogUtils;

// Turns authored text cells into level rows and hands out per-game copies of them. Register ties
// the asset name to a loader that reads the table file and passes its text to OnGenerateData,
// which parses row by row into DataList. The level manager takes its own list from there and calls
// Clone for the level to play, so play changes the copy's counters while the row stays as
// authored. LevelData_20 follows the same parse-and-clone path with a different column order.
LevelData LevelData::Clone() const {
  LevelData copy;
  copy.Level = Level;
  copy.Column = Column;
  copy.Row = Row;
  copy.Time = Time;
  copy.LandmineCount = LandmineCount;
  copy.RealLandmineCout = LandmineCount;
  copy.IceCoverCount = IceCoverCount;
  copy.SnowCoverCount = SnowCoverCount;
  copy.MoveDirection = MoveDirection;
  copy.Repeat = Repeat;
  copy.UpdateStyle = UpdateStyle;
  copy.Rocket = Rocket;
  copy.MoveWay = MoveWay;
  copy.RebirthCount = RebirthCount;
  copy.RealRebirthCount = RebirthCount;
  copy.Stone = Stone;
  copy.Wood = Wood;
  // Style, MoveShift and MoveMode are the builder's to set on every copy.
  copy.Style = 0;
  copy.MoveShift = 0;
  copy.MoveMode = board::MoveMode::Fixed;
  return copy;
}

// Only the remaining count goes down; LandmineCount keeps the authored number, from which Clone
// fills RealLandmineCout again. There is no floor at zero here.
void LevelData::UseLandmine() { --RealLandmineCout; }

void LevelData::RefreshDirection() {
  // The value grows without wrapping, so readers must reduce it themselves: 5 stands for direction
  // 1.
  if (MoveWay == 4) ++MoveDirection;  // the sliding modules take it modulo 4
  LogUtils::MoveLog("in refresh direction, move is {}, shift is {}, direction is {}", MoveWay, MoveShift,
                    MoveDirection);
}

std::string MoveModeExtension::GetModeChar(MoveMode mode) {
  switch (mode) {
    case MoveMode::Move_1: return "move-1";
    case MoveMode::Move_4: return "move-4";
    case MoveMode::Shift_1: return "shift-1";
    // Fixed, and any mode without a case of its own, gets this name.
    default: return "fixed";
  }
}

namespace {

// Bad text never stops a row: an empty cell, trailing characters ("12a"), a leading space or a
// number beyond 32 bits all give 0. The index must be below cells.size(), which both Parse methods
// check first.
int32_t Cell(const data::Cells& cells, size_t i) {
  std::string_view text = cells[i];
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return 0;
  return value;
}

int32_t Side(std::string_view text) {
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) value = 0;
  // A side is at least 2, so unreadable text, 0 and negative numbers all become 2 and the board
  // has cells for at least one pair.
  return std::max(value, 2);
}

}  // namespace

LevelData LevelDatas::Parse(const data::Cells& cells) {
  // Throwing here makes OnGenerateData drop this one row and go on with the rest.
  if (cells.size() < 13) throw std::invalid_argument(fmt::format("a level row needs 13 cells, not {}", cells.size()));
  std::string_view size = cells[1];
  const size_t star = size.find('*');
  if (star == std::string_view::npos) throw std::invalid_argument(fmt::format("size \"{}\" has no star", size));
  LevelData row;
  row.Level = Cell(cells, 0);
  row.Column = Side(size.substr(0, star));
  row.Row = Side(size.substr(star + 1));
  // Half the cell count is the number of pairs, and caps rockets, stones and wood below. For "5*6"
  // it is 15, so an authored 20 becomes 15; negative values pass through unchanged.
  const int32_t half = row.Column * row.Row / 2;
  row.Time = Cell(cells, 2);
  row.LandmineCount = Cell(cells, 3);
  row.MoveWay = Cell(cells, 4);
  row.Repeat = Cell(cells, 5);
  row.UpdateStyle = Cell(cells, 6);
  row.Rocket = std::min(Cell(cells, 7), half);
  row.RebirthCount = Cell(cells, 8);
  row.Stone = std::min(Cell(cells, 9), half);
  row.Wood = std::min(Cell(cells, 10), half);
  row.IceCoverCount = Cell(cells, 11);
  row.SnowCoverCount = Cell(cells, 12);
  return row;
}

LevelData_20 LevelData_20::Clone() const {
  LevelData_20 copy;
  // Assigns just the base part of the copy. LevelData::Clone knows nothing of LimitStyle and hands
  // back a Style of 0, so both are written after it.
  static_cast<LevelData&>(copy) = LevelData::Clone();
  copy.LimitStyle = LimitStyle;
  copy.Style = Style;
  return copy;
}

LevelData_20 LevelDatas_20::Parse(const data::Cells& cells) {
  if (cells.size() < 13) throw std::invalid_argument(fmt::format("a level row needs 13 cells, not {}", cells.size()));
  // The size comes first in this table and there is no level cell, so Level keeps its default and
  // the cells up to the move settings sit one place earlier than in LevelDatas::Parse.
  std::string_view size = cells[0];
  const size_t star = size.find('*');
  if (star == std::string_view::npos) throw std::invalid_argument(fmt::format("size \"{}\" has no star", size));
  LevelData_20 row;
  row.Column = Side(size.substr(0, star));
  row.Row = Side(size.substr(star + 1));
  const int32_t half = row.Column * row.Row / 2;
  row.Time = Cell(cells, 1);
  row.LandmineCount = Cell(cells, 2);
  row.MoveWay = Cell(cells, 3);
  row.Repeat = Cell(cells, 4);
  row.LimitStyle = Cell(cells, 5);
  row.Style = Cell(cells, 6);
  row.Rocket = std::min(Cell(cells, 7), half);
  row.RealRebirthCount = Cell(cells, 8);
  row.Stone = std::min(Cell(cells, 9), half);
  row.Wood = std::min(Cell(cells, 10), half);
  row.IceCoverCount = Cell(cells, 11);
  row.SnowCoverCount = Cell(cells, 12);
  return row;
}

LevelData LevelFactorySO::Create() { throw std::logic_error("LevelFactorySO.Create is not implemented"); }

void LevelDatas::OnGenerateData(std::string_view text) {
  // Clearing first lets the method run again without doubling rows. Order matters, since the level
  // manager picks rows by position.
  DataList.clear();
  for (const data::Cells& cells : data::TextAssetExtension::GetDatas(text)) {
    try {
      DataList.push_back(Parse(cells));
    } catch (const std::invalid_argument& e) {
      engine::LogError("LevelDatas", "level row {} left out: {}", cells.empty() ? "" : cells[0], e.what());
    }
  }
}

void LevelDatas::Register() {
  engine::Assets::Instance().RegisterData<LevelDatas>(std::string(data::GameAsset::kLevelDatas), [] {
    auto table = std::make_unique<LevelDatas>();
    auto& app = engine::Application::Current();
    auto text = app.Environment().Read(app.Options().assetDir / kFile);
    if (!text) {
      engine::LogError("LevelDatas", "{} is missing", kFile);
      // A missing file gives an empty table, not a null one; LevelManager::CreateLevel then throws
      // because its list is empty.
      return table;
    }
    table->OnGenerateData(*text);
    return table;
  });
}

}  // namespace board
