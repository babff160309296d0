// A board on a play-like screen for the board's tests: the repository's assets and art, the board's views, a pool
// manager, a host component, and a callback that records what the board reports. Boards are drawn as rows of
// letters ("ab.#"), so that a test shows its layout.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/object_pool_manager.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "board/level_data.h"
#include "board/views/board_views.h"
#include "data/data_fixture.h"
#include "data/game_instance.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "kit/kit.h"

namespace board::testing {

// Everything the board reports, in order, as short lines ("death 1,0 2,0 path 4 vibrate 5").
class RecordingCallback : public ItemManager::ICallback {
 public:
  // One line goes in for each event a test may need in order. Clock ticks, shuffles, tips and
  // hidden combos leave no line here; they go to the fields beside it.
  std::vector<std::string> calls;
  // One entry for each "death" line in calls, in the same order, so the n-th path belongs to the
  // n-th death. A death reported with no path adds an empty entry.
  std::vector<std::vector<Position>> deathPaths;
  std::vector<std::string> tips;
  std::vector<std::string> failures;
  int victories = 0;
  int shuffles = 0;
  int cleanedCovers = 0;
  int lastTime = 0;
  // The answer the board gets from HowToPlay(). GetLastHand() returns null whatever this says, so
  // setting it to true tests the board with the tutorial on and no hand.
  bool howToPlay = false;

  // Matches the start of a line, so a short prefix gathers several kinds: "combo" counts both
  // "combo show" and "combo 2", and "death 1" would count deaths that start at 1,0 and at 10,0.
  // Give the full cell where that matters.
  int Count(std::string_view prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.starts_with(prefix) ? 1 : 0;
    return n;
  }

  // Keeps the latest value and adds no line, so clock updates do not come between the events in
  // calls.
  void OnUpdateTime(int32_t timeSecond, bool) override { lastTime = timeSecond; }
  void OnUpdateProgress(float) override { calls.push_back("progress"); }
  void OnUpdateModeProgress(int32_t current) override { calls.push_back("snow " + std::to_string(current)); }
  void OnUpdateModeProgress(int32_t, int32_t) override { calls.push_back("mode progress 2"); }
  void OnCreateItem(const LevelData&) override { calls.push_back("create"); }
  void OnHintWay(Item& a, Item&, std::span<const Position> p) override {
    calls.push_back("hint " + Cell(a) + " path " + std::to_string(p.size()));
  }
  void OnVictory(std::string_view what) override {
    ++victories;
    calls.push_back("victory " + std::string(what));
  }
  void OnFailed(std::string_view msg) override {
    failures.emplace_back(msg);
    calls.push_back("failed " + std::string(msg));
  }
  void OnShuffle() override { ++shuffles; }
  void OnFunctionDeath() override { calls.push_back("function death"); }
  void OnClickItem(Item& item) override { calls.push_back("click " + Cell(item)); }
  void OnSelectItem(Item* before, Item* now) override {
    // A null tile is written as "-": a first selection at 1,0 reads "select - 1,0".
    calls.push_back("select " + (before ? Cell(*before) : "-") + " " + (now ? Cell(*now) : "-"));
  }
  void OnDeathError(Item& a, Item& b) override { calls.push_back("error " + Cell(a) + " " + Cell(b)); }
  void DrawErrorLine(std::span<const Position> p) override {
    calls.push_back("error line " + std::to_string(p.size()));
  }
  void DrawNoPathErrorLineAndPoint(std::span<const Position> p) override {
    calls.push_back("no path line " + std::to_string(p.size()));
  }
  void DrawErrorPoint(const Position&, const Position&) override { calls.push_back("error point"); }
  void ShowTip(std::string_view content, int32_t band) override {
    tips.push_back(std::string(content) + " @" + std::to_string(band));
  }
  void SetItemHighLight(engine::Node&) override {}
  void SetMaskActive(bool) override {}
  void SetLastHand(std::shared_ptr<play::Hand>) override {}
  play::Hand* GetLastHand() override { return nullptr; }
  bool HowToPlay() override { return howToPlay; }
  void OnDeathSuccess(bool, bool victory, int32_t combo, Item& start, Item* end, std::span<const Position> path,
                      int32_t vibrate) override {
    // The end tile is null when a tile dies without a partner, and its cell is then left out:
    // "death 3,0 combo 1 vibrate 0" against "death 0,0 0,1 combo 1 vibrate 5". Tests cut the first
    // cell out of this text by position, so the start cell must stay right after "death ".
    calls.push_back("death " + Cell(start) + (end ? " " + Cell(*end) : std::string()) + " combo " +
                    std::to_string(combo) + (victory ? " won" : "") + " vibrate " + std::to_string(vibrate));
    // The span is just a view of the board's points, so they are copied to be readable after the
    // callback returns.
    deathPaths.emplace_back(path.begin(), path.end());
  }
  void OnComboShow(bool) override { calls.push_back("combo show"); }
  void OnComboUpdate(bool, bool first, float, int32_t count) override {
    // An update not flagged as first is dropped, so a combo that is updated every frame does not
    // flood the list.
    if (first) calls.push_back("combo " + std::to_string(count));
  }
  void OnComboHidden(bool) override { ++comboHidden; }
  void OnCleanSnowTile(Item&) override { calls.push_back("clean snow"); }
  void OnCleanIceTile(Item& item) override {
    ++cleanedCovers;
    // The frozen flag is read at the moment of the call, so the line shows the tile's state as the
    // board reports it.
    calls.push_back(std::string("clean cover ") + Cell(item) + (item.IsFrozen ? " frozen" : " free"));
  }
  int comboHidden = 0;

  static std::string Cell(const ItemBase& i) { return std::to_string(i.X) + "," + std::to_string(i.Y); }
};

// The level controller's stand-in: it hosts the board's routines and runs its per-frame step.
class Host : public engine::Component {
 public:
  // Not owned. BoardTest sets it once the board is ready and clears it before the board is
  // destroyed.
  ItemManager* board = nullptr;

 protected:
  void Update() override {
    // A null board is skipped, and so is any frame in which onCreate() is true, so the board's
    // step waits until creation is over.
    if (board && !board->onCreate()) board->Update();
  }
};

// A board of rows of letters: 'a'.. pictures 0.., '.' empty, 'R' rocket, '#' stone, 'W' wood.
struct Layout {
  LevelData level;
  // Row by row from the top: the cell x,y is at index y * Column + x.
  std::vector<int32_t> styles;
};

// An ordinary level's record: untimed, no mechanisms.
inline LevelData Ordinary(int32_t number = 30) {
  LevelData level;
  level.Level = number;
  return level;
}

// Row and Column are overwritten from the text, whatever the caller's record holds. The width
// comes from the first row and cells are appended without padding, so all rows must have the same
// length. {"ab", "#."} gives 2 rows, 2 columns and the styles 0, 1, stone, none.
inline Layout Parse(std::vector<std::string_view> rows, LevelData level = Ordinary()) {
  Layout out;
  level.Row = static_cast<int32_t>(rows.size());
  level.Column = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
  for (auto row : rows)
    for (char c : row) {
      // A character that matches no case below stays empty, not just '.'. Pictures are lower case,
      // which keeps them apart from 'R' and 'W': 'c' is picture 2.
      int32_t style = LevelData::NoneStyle;
      if (c >= 'a' && c <= 'z') style = c - 'a';
      if (c == 'R') style = LevelData::RocketStyle;
      if (c == '#') style = LevelData::StoneStyle;
      if (c == 'W') style = LevelData::WoodStyle;
      out.styles.push_back(style);
    }
  out.level = level;
  return out;
}

class BoardTest : public data::testing::DataTest {
 protected:
  void SetUp() override {
    engine::Art::Instance().SetRoot(AssetDir() / "art");
    board::RegisterViews();
    auto& game = data::GameInstance::Instance();
    // The game instance is reached through a shared accessor, so mode and level are set again for
    // every test. Build() does not change this level: a test that depends on the level number sets
    // it here as well as in the LevelData.
    game.CurrentChallengeMode = data::ChallengeMode::Normal;
    game.SetCurrentLevel(30);
    canvas_ = &kit::CanvasRoot("PlayCanvas");
    engine::Node& pools = engine::Node::Create("Pools");
    auto& manager = pools.Add<base::ObjectPoolManager>();
    manager.destroyParticleTemplate = std::string(views::kDestroyParticle);
    manager.snowDestroyParticleTemplate = std::string(views::kSnowParticle);
    layer_ = &canvas_->AddChild("cubes");
    layer_->size = {0, 0};
    effects_ = &canvas_->AddChild("effects");
    effects_->size = {0, 0};
    host_ = &engine::Node::Create("Controller").Add<Host>();
    board_ = std::make_unique<ItemManager>(*host_, callback_, *layer_);
    board_->EffectContainer = effects_;
    // Handed over last, when the effect container is in place, because from here on each frame of
    // the host steps the board.
    host_->board = board_.get();
    Frames(1);
  }
  void TearDown() override {
    // The host lets go first, so that no frame can step a board that is gone.
    host_->board = nullptr;
    board_.reset();
  }

  // Builds the layout and lets the tiles settle.
  void Build(const Layout& layout, float settle = 1.f) {
    // The same board takes each new layout, so a test may build many times. The callback's records
    // are not cleared between builds.
    board_->CreateItem(layout.level, layout.styles);
    RunFor(settle);
  }
  void Build(std::vector<std::string_view> rows, LevelData level = Ordinary(), float settle = 1.f) {
    Build(Parse(std::move(rows), level), settle);
  }

  Item& At(int x, int y) {
    // The cell must lie on the grid. A '.' cell has an item too, one with IsDead set, so tests can
    // read empty cells and even bring them to life.
    Item* tile = board_->GetItem(x, y);
    EXPECT_NE(tile, nullptr) << x << "," << y;
    return *tile;
  }
  // The centre of a cell on the screen, in pixels.
  engine::Vec2 ScreenOf(int x, int y) {
    // The item width is passed for both sides of the cell, which makes cells square.
    const Position cell(board_->ItemWidth(), board_->ItemWidth(), board_->ItemColumn(), board_->ItemRow(), x, y);
    const engine::Vec2 local{static_cast<float>(cell.PositionX()), static_cast<float>(cell.PositionY())};
    return engine::LocalToScreen(*layer_).Apply(local);
  }
  // A player's tap on a cell: pointer down and up through the event system.
  void Tap(int x, int y) {
    auto& events = engine::EventSystem::Instance();
    // Down and up fall in separate frames, so the board runs a step while the pointer is held.
    events.PointerDown(ScreenOf(x, y));
    Frames(1);
    events.PointerUp(ScreenOf(x, y));
    Frames(1);
  }
  void TapPair(int x1, int y1, int x2, int y2) {
    Tap(x1, y1);
    Tap(x2, y2);
  }
  int Live() const { return board_->NoPairsLeft(); }

  engine::Node* canvas_ = nullptr;
  engine::Node* layer_ = nullptr;
  engine::Node* effects_ = nullptr;
  Host* host_ = nullptr;
  RecordingCallback callback_;
  // Declared after callback_, so it is destroyed before the callback it reports to. The raw
  // pointers above are not deleted by the fixture.
  std::unique_ptr<ItemManager> board_;
};

}  // namespace board::testing
