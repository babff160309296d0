// The driver's view of the board: its text, taps on cells through the pointer, a board solved pair by pair, and a
// picture of a board for a person to look at.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "board/board_probe.h"
#include "board/line_or_point.h"
#include "board_fixture.h"
#include "engine/render/drawing.h"
#include "engine/ui/image.h"

namespace board::testing {
namespace {

// The probe functions read and drive the board that the fixture has built. BoardText shows its
// state, JoinablePairs lists what can be joined at that moment, and TapCell sends the taps, so a
// solver asks for the pairs again after every removal. The last test instead dresses a board with
// covers, snow, a bomb and a hint, and saves it as an image.
class ProbeTest : public BoardTest {};

TEST_F(ProbeTest, TextTapsAndPairs) {
  LevelData level = Ordinary();
  // The count is in pairs: 1 stands for the two # cells below.
  level.Stone = 1;
  Build({"ab.",  //
         "ab#",  //
         "RR#"},
        level);
  At(1, 0).SetVineTile();
  // A number is the picture, with a as 0, v marks a cover, S a stone, R a rocket and a dot an
  // empty cell. The star in the later text marks the selected tile.
  EXPECT_EQ(probe::BoardText(), "0 1v .\n0 1 S\nR R S\n");
  ASSERT_TRUE(probe::TapCell(0, 1));
  EXPECT_EQ(probe::BoardText(), "0 1v .\n0* 1 S\nR R S\n") << "the tap is answered within its frame";
  const auto pairs = probe::JoinablePairs();
  ASSERT_EQ(pairs.size(), 2u) << "the a and the rockets; a covered b is not selectable";
  EXPECT_EQ(RecordingCallback::Cell(pairs[0].first), "0,0");
  EXPECT_EQ(RecordingCallback::Cell(pairs[0].second), "0,1");
  // The columns run from 0 to 2, so 3 and -1 lie just outside on either side and the tap is
  // refused.
  EXPECT_FALSE(probe::TapCell(3, 0));
  EXPECT_FALSE(probe::TapCell(-1, 0));
}

TEST_F(ProbeTest, ABoardIsSolvedByTaps) {
  Build({"abcab",  //
         "cdeed",  //
         "fgfgh",  //
         "hiijj"});
  // Ten pairs need ten steps, which leaves ten for waiting on reshuffles. The limit ends the loop
  // if the board never opens up.
  for (int step = 0; step < 20 && !board_->IsVictory(); ++step) {
    const auto pairs = probe::JoinablePairs();
    if (pairs.empty()) {
      RunFor(0.6f);  // the board reshuffles itself
      continue;
    }
    probe::TapCell(pairs[0].first.X, pairs[0].first.Y);
    probe::TapCell(pairs[0].second.X, pairs[0].second.Y);
    RunFor(0.6f);
  }
  EXPECT_TRUE(board_->IsVictory());
  EXPECT_EQ(probe::BoardText(), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n");
}

TEST_F(ProbeTest, PictureOfABoard) {
  // The level screen's backdrop behind the board, as the play scene has it.
  engine::Node& back = kit::CanvasRoot("Backdrop", -1);
  kit::Picture(kit::Fill(back, "sky"), "backgrounds/play").preserveAspect = false;
  static constexpr const char* kFruit[] = {"1F34E", "1F350", "1F34B", "1F34C", "1F349", "1F347", "1F353",
                                           "1F352", "1F351", "1F96D", "1F34D", "1F95D", "1F33D", "1F951"};
  LevelData level = Ordinary();
  level.Wood = 1;
  std::vector<std::string_view> rows{"abcdefg",  //
                                     "hibjRkl",  //
                                     "mnac.ed",  //
                                     "ghf..lW",  //
                                     "iRjk.nm",  //
                                     "abcdefg",  //
                                     "hiW..kl",  //
                                     "mnabcde",  //
                                     "fghijkl",  //
                                     "mn...mn"};
  auto layout = Parse(rows, level);
  // Folds picture numbers into the 14 names above, so 14 becomes 0 and 15 becomes 1. Negative
  // styles are not pictures and stay as they are.
  for (int32_t& s : layout.styles)
    if (s >= 14) s %= 14;
  Build(layout, 1.2f);
  // Show the pictures of the fruit set on the tiles (the picture-set catalogue supplies them in the game).
  for (int y = 0; y < board_->ItemRow(); ++y)
    for (int x = 0; x < board_->ItemColumn(); ++x) {
      Item& t = At(x, y);
      // A negative style would index in front of the name array, so such cells are skipped along
      // with the dead ones.
      if (t.Style >= 0 && !t.IsDead)
        if (engine::Node* fore = t.ViewObject->Find("item/fore")) views::ShowPicture(*fore, kFruit[t.Style % 14]);
    }
  At(0, 1).SetVineTile();
  At(6, 4).SetSnowTile();
  At(3, 8).SetLandmine(48);
  Tap(1, 0);
  // The hint and its path as the level screen shows them: both tiles wobble, the path glows.
  board_->Finder().ClearHint();
  // Besides returning the path, the search leaves its two end tiles in HintBean, which is read
  // just below. It therefore has to succeed first.
  const auto hint = board_->Finder().FindAnyWay(board_->ActiveItemList());
  ASSERT_TRUE(hint);
  board_->Finder().HintBean()->StartItem->Hint();
  board_->Finder().HintBean()->EndItem->Hint();
  auto centre = [](const Position& p) { return engine::Vec2{float(p.PositionX()), float(p.PositionY())}; };
  for (size_t i = 0; i < hint->size(); ++i) {
    const engine::Vec2 at = centre((*hint)[i]);
    // A path of three points gets three point effects but two lines, as the last point has no
    // successor.
    if (i + 1 < hint->size()) {
      const engine::Vec2 to = centre((*hint)[i + 1]);
      engine::Node* line = engine::Assets::Instance().Instantiate(views::kLine, effects_);
      // A line is centred between its two points, made as long as their distance and then turned.
      // A step straight along positive y gives 90 degrees.
      line->position = (at + to) * 0.5f;
      line->size = {engine::Distance(at, to), board_->LineWidth};
      line->rotation = std::atan2(to.y - at.y, to.x - at.x) * 180.f / 3.14159265f;
      LineOrPoint(*line).Show(false);
    }
    engine::Node* point = engine::Assets::Instance().Instantiate(views::kPoint, effects_);
    point->position = at;
    LineOrPoint(*point).Show(false);
  }
  RunFor(0.5f);
  const auto path = DataDir() / "board.png";
  ASSERT_TRUE(engine::Drawing::Instance().SaveScreenshot(path, engine::PixelSize{540, 960}));
  // A nearly blank image would compress to far less, so the size shows that something was drawn.
  EXPECT_GT(std::filesystem::file_size(path), 20000u);
  // The image is copied only when the variable is set. Its folder must already exist, because
  // copy_file creates none and throws.
  if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
    std::filesystem::copy_file(path, std::string(keep) + "/board.png",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace board::testing
