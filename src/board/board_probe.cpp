// The driver's view of the board: text, taps through the pointer, and the joinable pairs.
#include "board/board_probe.h"

#include "board/item.h"
#include "board/item_manager.h"
#include "engine/core/application.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"

namespace board::probe {

namespace {

// Turns the current board into text and pair lists, and drives it by real pointer events followed
// by one frame. Each entry point fetches the current board anew and gives an empty result or false
// when there is none. The text and pair functions walk the tiles without changing them; the tap
// needs the board's container to map a cell to the screen.
std::string Code(const Item& tile, const Item* selected) {
  std::string code;
  // A dead tile ends here, so no mark ever follows its dot; a live, selected, snowed tile of style
  // 4 reads "4s*".
  if (tile.IsDead) return ".";
  switch (tile.Style) {
    case LevelData::RocketStyle: code = "R"; break;
    case LevelData::StoneStyle: code = "S"; break;
    case LevelData::WoodStyle: code = "W"; break;
    default: code = std::to_string(tile.Style);
  }
  if (tile.IsFrozen) code += 'v';
  if (tile.IsSnow) code += 's';
  if (tile.IsLandmine) code += 'b';
  if (tile.IsHitByRocket) code += 't';
  if (tile.IsLocked) code += 'k';
  if (&tile == selected) code += '*';
  return code;
}

}  // namespace

std::string BoardText() {
  const ItemManager* board = ItemManager::Current();
  if (!board) return {};
  std::string text;
  for (const auto& row : board->Grid()) {
    std::string line;
    for (const Item* tile : row) {
      if (!line.empty()) line += ' ';
      line += tile ? Code(*tile, board->SelectedItem()) : "?";
    }
    text += line + '\n';
  }
  return text;
}

bool TapCell(int column, int row) {
  ItemManager* board = ItemManager::Current();
  if (!board || column < 0 || row < 0 || column >= board->ItemColumn() || row >= board->ItemRow()) return false;
  // The position is local to the cube container, and the event system takes screen points, hence
  // the conversion below.
  const Position cell(board->ItemWidth(), board->ItemWidth(), board->ItemColumn(), board->ItemRow(), column, row);
  const engine::Vec2 local{static_cast<float>(cell.PositionX()), static_cast<float>(cell.PositionY())};
  const engine::Vec2 screen = engine::LocalToScreen(board->CubeContainer()).Apply(local);
  auto& events = engine::EventSystem::Instance();
  events.PointerDown(screen);
  events.PointerUp(screen);
  engine::Application::Current().Frame(1.f / 60.f);
  return true;
}

std::vector<std::pair<Position, Position>> JoinablePairs() {
  std::vector<std::pair<Position, Position>> pairs;
  ItemManager* board = ItemManager::Current();
  if (!board) return pairs;
  const auto tiles = board->ActiveItemList();
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i]->CanSelect()) continue;
    // Starting at i + 1 leaves out self-pairs and mirrored pairs: tiles 0 and 2 appear only as (0,
    // 2).
    for (size_t j = i + 1; j < tiles.size(); ++j)
      if (tiles[j]->CanSelect() && tiles[j]->Style == tiles[i]->Style && board->Finder().CanJoin(tiles[i], tiles[j]))
        pairs.emplace_back(tiles[i]->Position(), tiles[j]->Position());
  }
  return pairs;
}

}  // namespace board::probe
