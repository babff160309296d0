// What the level controller draws on the board: hint paths (pieces and corner points that stay until cleared),
// removal paths (pieces that fade by themselves), the tutorial's guide path (pieces, end points, numbered turns),
// and the red feedback of a wrong pair (segments, a corner, numbered points, the error point), which one release
// takes away.
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "board/item.h"
#include "board/item_base.h"
#include "board/item_manager.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "play/game_controller.h"
#include "play/guide_items.h"
#include "play/play_fixture.h"

namespace play::testing {
namespace {

// Cells by (column, row) on a grid of 100-unit cells.
std::vector<board::Position> Cells(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
  std::vector<board::Position> path;
  for (auto [x, y] : cells) {
    board::Position p(100, 100, 7, 12, x, y);
    p.X = x;
    p.Y = y;
    path.push_back(p);
  }
  return path;
}

class DrawingTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    OpenPlay({{"key_level", "30"}});
    Game().ClearHint(false);
    Game().ReleaseGuideItems();
    Harness().Wait(1);
  }
  // The layer's children that pass `test`.
  int Count(const engine::Ref<engine::Node>& layer, const std::function<bool(engine::Node&)>& test) {
    int n = 0;
    for (const auto& child : layer->Children())
      if (child->IsAlive() && test(*child)) ++n;
    return n;
  }
  int Children(const engine::Ref<engine::Node>& layer) {
    return Count(layer, [](engine::Node&) { return true; });
  }
  template <class C>
  int With(const engine::Ref<engine::Node>& layer) {
    return Count(layer, [](engine::Node& n) { return n.Get<C>() != nullptr; });
  }
  engine::Node* ErrorPoint() {
    for (const auto& child : Game().LineContiner->Children())
      if (child->IsAlive() && child->Find("mark")) return child->Find("mark");
    return nullptr;
  }
};

TEST_F(DrawingTest, AHintDrawsAPiecePerLegAndAPointPerCorner) {
  struct Case {
    std::vector<board::Position> path;
    int pieces;
  };
  const Case cases[] = {
      {Cells({{1, 2}, {2, 2}}), 1},
      {Cells({{1, 1}, {1, 2}, {1, 3}, {2, 3}}), 2},
      {Cells({{0, 0}, {0, -1}, {1, -1}, {2, -1}, {2, 0}}), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    Game().AddLine(c.path, false);
    Harness().Wait(1);
    EXPECT_EQ(Children(Game().HintContiner), 2 * c.pieces + 1);
    EXPECT_EQ(Game().HintLineList.size(), size_t(2 * c.pieces + 1));
    Game().ClearHint(true);  // transparent at once, still in the layer
    EXPECT_TRUE(Game().HintLineList.empty());
    Harness().Wait(1);
    EXPECT_EQ(Children(Game().HintContiner), 2 * c.pieces + 1);
    for (const auto& child : Game().HintContiner->Children()) child->Destroy();
    Harness().Frames(1);
  }
  Game().AddLine(Cells({{1, 1}, {1, 2}, {1, 3}, {2, 3}}), false);
  Harness().Frames(2);
  Game().ClearHint(false);  // fades and goes
  Harness().Wait(1);
  EXPECT_EQ(Children(Game().HintContiner), 0);
}

TEST_F(DrawingTest, ARemovalPathFadesAwayByItself) {
  Game().AddLine(Cells({{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}}), true);
  Harness().Frames(2);
  EXPECT_EQ(Children(Game().LineContiner), 2);  // pieces only
  EXPECT_TRUE(Game().HintLineList.empty());
  Harness().Wait(1);
  EXPECT_EQ(Children(Game().LineContiner), 0);
}

TEST_F(DrawingTest, AGuidePathNumbersItsTurns) {
  Game().AddGuideLine(Cells({{0, 0}, {0, -1}, {1, -1}, {2, -1}, {2, 0}}), false, false);
  Harness().Frames(2);
  std::vector<std::string> numbers;
  for (const auto& child : Game().GuideObjContainer->Children())
    if (auto* marker = child->Get<GreenPoint>()) numbers.push_back(marker->NumberText->Text());
  EXPECT_THAT(numbers, ::testing::ElementsAre("1", "2"));
  EXPECT_EQ(Children(Game().GuideObjContainer), 3 + 2 + 2);  // pieces, end points, turns
  Harness().Wait(2);
  EXPECT_EQ(Children(Game().GuideObjContainer), 0);

  Game().AddGuideLine(Cells({{0, 0}, {1, 0}, {2, 0}}), false, false);
  Harness().Frames(2);
  EXPECT_EQ(With<GreenPoint>(Game().GuideObjContainer), 0);
}

TEST_F(DrawingTest, ABlockedLinkShowsItsPathAndWhereItIsBlocked) {
  // Straight: one segment and the error point half-way.
  Game().DrawNoPathErrorLineAndPoint(Cells({{1, 4}, {5, 4}}));
  Harness().Wait(0.5f);
  EXPECT_EQ(With<RedLine>(Game().LineContiner), 1);
  EXPECT_EQ(With<RedTurnLine>(Game().LineContiner), 0);
  const auto straight = Cells({{3, 4}})[0];
  ASSERT_NE(ErrorPoint(), nullptr);
  EXPECT_EQ(ErrorPoint()->position, engine::Vec2(float(straight.PositionX()), float(straight.PositionY())));
  Game().ReleaseGuideItems();
  Harness().Wait(1);
  EXPECT_EQ(Children(Game().LineContiner), 0);

  // One turn: two segments, the corner, and the error point on it.
  const auto corner = Cells({{1, 1}, {1, 5}, {4, 5}});
  Game().DrawNoPathErrorLineAndPoint(corner);
  Harness().Wait(0.5f);
  EXPECT_EQ(With<RedLine>(Game().LineContiner), 2);
  EXPECT_EQ(With<RedTurnLine>(Game().LineContiner), 1);
  ASSERT_NE(ErrorPoint(), nullptr);
  EXPECT_EQ(ErrorPoint()->position, engine::Vec2(float(corner[1].PositionX()), float(corner[1].PositionY())));
  EXPECT_EQ(Game().GuideItemList.size(), 4u);
  Game().ReleaseGuideItems();
  Harness().Wait(1);
  EXPECT_EQ(Children(Game().LineContiner), 0);
}

TEST_F(DrawingTest, APathWithTooManyTurnsNumbersTheTurnsFromItsEnd) {
  Game().DrawErrorLine(Cells({{0, 0}, {0, 2}}));
  Harness().Wait(0.5f);
  EXPECT_EQ(With<RedLine>(Game().LineContiner), 1);
  EXPECT_EQ(With<RedPoint>(Game().LineContiner), 0);
  Game().ReleaseGuideItems();
  Harness().Wait(1);

  const auto path = Cells({{0, 0}, {0, 2}, {3, 2}, {3, 5}, {5, 5}});
  Game().DrawErrorLine(path);
  Harness().Wait(0.5f);
  EXPECT_EQ(With<RedLine>(Game().LineContiner), 4);
  EXPECT_EQ(With<RedBgPoint>(Game().LineContiner), 1);
  std::vector<std::string> numbers;
  for (const auto& child : Game().LineContiner->Children())
    if (auto* point = child->Get<RedPoint>()) {
      numbers.push_back(point->NumberText->Text());
      const auto& at = path[point->NumberText->Text() == "1" ? 3 : 2];  // counted from the end
      EXPECT_EQ(point->PointImage->GetNode().position, engine::Vec2(float(at.PositionX()), float(at.PositionY())));
    }
  EXPECT_THAT(numbers, ::testing::UnorderedElementsAre("1", "2"));
}

TEST_F(DrawingTest, ATipKeepsItsTextAndGoesWithTheRelease) {
  Game().ShowTip("Path blocked by other tiles", 2);
  Harness().Wait(0.5f);  // made, started and faded in
  ASSERT_EQ(With<GuideTip>(Game().TipContiner), 1);
  const auto& tip = Game().TipContiner->Children().back();
  EXPECT_EQ(tip->Get<GuideTip>()->ContentText->Text(), "Path blocked by other tiles");
  EXPECT_EQ(tip->anchorMin, engine::Vec2(0.5f, 0));  // the bottom of the tip layer
  Game().ReleaseGuideItems();
  Harness().Wait(1);
  EXPECT_EQ(With<GuideTip>(Game().TipContiner), 0);
}

// The first level of a new player, on a narrow page, the reference one and a tall one: its tutorial's tip, which the
// board places in the band clear of the pair it shows, covers no other tile either, and stays on the screen.
using TipPlacementTest = PlayTest;
TEST_F(TipPlacementTest, TheTutorialsTipCoversNoTile) {
  for (const auto& [width, height] : {std::pair{540, 960}, {1080, 1920}, {1080, 2400}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    harness::HarnessOptions options;
    options.dataDir = dir_;
    options.screen = {width, height};
    game_ = std::make_unique<harness::GameHarness>(options);
    game_->Start();
    ASSERT_TRUE(game_->Until("Agree"));
    ASSERT_TRUE(game_->Tap("Agree"));
    game_->Wait(8);
    ASSERT_NE(play::GameController::Instance(), nullptr);
    const auto& tips = Game().TipContiner->Children();
    ASSERT_FALSE(tips.empty());
    const engine::Rect tip = engine::ScreenRect(*tips.back());
    EXPECT_GE(tip.min.y, 0);
    EXPECT_LE(tip.max.y, float(height));
    int tiles = 0;
    for (const board::Item* item : Game().ItemManager()->ActiveItemList()) {
      const engine::Node* view = item->ViewObject.Alive();
      if (!view) continue;
      ++tiles;
      EXPECT_FALSE(tip.Overlaps(engine::ScreenRect(*view))) << "tile " << item->X << "," << item->Y;
    }
    EXPECT_GT(tiles, 0);
    game_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
}
}  // namespace
}  // namespace play::testing
