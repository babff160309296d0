// The top bar: the clock's text, the star indicators lit by the bar's fill at the star marks, the indicator a star
// flies to, and the daily puzzle's hidden title.
#include <gmock/gmock.h>

#include "board/game_time.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "play/game_top.h"
#include "play/play_fixture.h"

namespace play::testing {
namespace {

class TopBarTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    OpenPlay();
  }
  GameTop& Top() { return Game().GameTop; }
  std::vector<bool> Lit() {
    std::vector<bool> lit;
    for (auto& star : Top().SourceStarList) lit.push_back(star->m_star->ActiveSelf());
    return lit;
  }
};

TEST_F(TopBarTest, ClockShowsMinutesAndTwoDigitSeconds) {
  const std::pair<int32_t, const char*> cases[] = {{65, "1:05"}, {600, "10:00"}, {0, "0:00"}, {9, "0:09"}};
  for (auto [seconds, text] : cases) {
    Game().OnUpdateTime(seconds, false);
    EXPECT_EQ(Top().mGameTime->NormalTimeText->Text(), text);
    EXPECT_EQ(Game().GetGameTimeContent(), text);
  }
}

TEST_F(TopBarTest, StarsLightAtTheirMarksAndOnlyResetHidesThem) {
  using L = std::vector<bool>;
  Top().UpdateProgress(0);
  EXPECT_EQ(Lit(), (L{false, false, false}));
  Top().UpdateProgress(0.512f);
  EXPECT_EQ(Lit(), (L{true, false, false}));
  Top().UpdateProgress(0.715f);
  EXPECT_EQ(Lit(), (L{true, true, false}));
  Top().UpdateProgress(0.9f);
  EXPECT_EQ(Lit(), (L{true, true, true}));
  EXPECT_FLOAT_EQ(Top().ProgressImage->fillAmount, 0.9f);
  Top().UpdateProgress(0.1f);
  EXPECT_EQ(Lit(), (L{true, true, true}));
  Top().Reset();
  EXPECT_EQ(Lit(), (L{false, false, false}));
}

TEST_F(TopBarTest, AStarFliesToTheIndicatorOfItsMark) {
  // The effect switch is concluded on A, where each mark has its indicator; its other groups use a single one.
  const bool marks = experiments::Exp25Effect::Instance().IsExpA();
  const std::pair<float, int> cases[] = {{0.f, 0}, {0.512f, 0}, {0.5121f, 1}, {0.715f, 1}, {0.716f, 2}, {1.f, 2}};
  for (auto [progress, index] : cases)
    EXPECT_EQ(Top().GetTargetStarSource(progress),
              marks ? Top().SourceStarList[size_t(index)].Get() : Top().BtargetSourceStar.Get())
        << progress;
}

TEST_F(TopBarTest, TheDailyPuzzleHidesTheTitleButStillWritesIt) {
  Top().InitAsDailyPuzzleMode();
  Top().UpdateLevelTitle(12);
  EXPECT_EQ(Top().LevelText->Text(), "Level 12");
  EXPECT_FLOAT_EQ(Top().LevelText->color.a, 0);
}

TEST_F(TopBarTest, TheClockShowsOnlyForATimedLevel) {
  Top().SetTopTimeActive(false);
  EXPECT_FALSE(Top().mGameTime->NormalTimeRoot->ActiveSelf());
  EXPECT_FALSE(Top().ProgressTimeRoot->ActiveSelf());  // normal mode never shows the draining bar
  Top().SetTopTimeActive(true);
  EXPECT_TRUE(Top().mGameTime->NormalTimeRoot->ActiveSelf());
}

TEST_F(TopBarTest, TheDrainingBarEmptiesOverTheTimeLeft) {
  auto& bar = *Top().ProgressTimeProgress;
  Top().UpdateTime(10, 10, false, false);  // not started: full
  EXPECT_FLOAT_EQ(bar.fillAmount, 1);
  EXPECT_EQ(Top().ProgressTimeText->Text(), "10s");
  Top().UpdateTime(10, 10, true, false);  // the countdown begins: linear to 0 over 10 s
  Harness().Wait(5);
  EXPECT_NEAR(bar.fillAmount, 0.5f, 0.03f);
  Top().UpdateTime(5, 10, true, true);  // star mode: the rest goes in 1 s
  Harness().Wait(1.1f);
  EXPECT_FLOAT_EQ(bar.fillAmount, 0);
  Top().UpdateTime(10, 10, false, false);
  EXPECT_FLOAT_EQ(bar.fillAmount, 1);
  EXPECT_FALSE(Top().starModeBegin);
}

TEST_F(TopBarTest, TheBarFillsToAStarMarkAndLightsTheStarsOnTheWay) {
  Top().ProgressTimeProgress->fillAmount = 0;
  Top().SetTOpProgressToTargetStar(2, nullptr);
  Harness().Wait(1.2f);
  EXPECT_FLOAT_EQ(Top().ProgressTimeProgress->fillAmount, 0.715f);
  EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
}

TEST_F(TopBarTest, TheTwinOwnsItsClock) {
  engine::Node& node = Game().GetNode().AddChild("twin");
  auto& twin = node.Add<GameTopNew>();
  twin.NormalTimeRoot = node.AddChild("clock");
  twin.NormalTimeText = twin.NormalTimeRoot->Add<engine::Label>();
  twin.UpdateTime(65);
  EXPECT_EQ(twin.NormalTimeText->Text(), "1:05");
  EXPECT_EQ(twin.mTextCountent, "1:05");
  twin.SetTopTimeActive(false);
  EXPECT_FALSE(twin.NormalTimeRoot->ActiveSelf());
}

}  // namespace
}  // namespace play::testing
