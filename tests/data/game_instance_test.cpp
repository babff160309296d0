// The game-wide state: levels by play mode, chapters and their rewards, the chosen background and the free offers.
#include "data/game_instance.h"

#include "data/data_fixture.h"
#include "data/game_asset.h"
#include "data/local_storage.h"
#include "data/player_config.h"
#include "data/settings_access.h"

namespace data {
namespace {

// Checks the state that the GameInstance singleton keeps for the whole game and how far it agrees
// with what is stored. The tests act through the singleton and read the result back from it, from
// PlayerConfig, from raw settings keys, or from the events and log lines an action leaves. Chapter
// tests add a small asset with their own final levels and set the stored level directly. Where
// starting values matter, the settings must be written before the test first asks for the
// instance.
class GameInstanceTest : public testing::DataTest {
 protected:
  GameInstance& game = GameInstance::Instance();
};

TEST_F(GameInstanceTest, LevelWritesCountOnlyInNormalModeAndRaiseTheStoredLevelByOne) {
  // Normal mode has not been chosen yet, so this call marks the game as running but moves neither
  // the current nor the stored level.
  game.SetCurrentLevel(5);
  EXPECT_TRUE(game.IsGaming);
  EXPECT_EQ(game.CurrentLevel(), 0);
  EXPECT_EQ(PlayerConfig::GetLevel(), 0);

  settings::SetInt("key_level", 3);
  game.CurrentChallengeMode = ChallengeMode::Normal;
  game.IsFirstArriveLevel = false;
  // The current level jumps to 7, while the stored one goes from 3 to 4: a write above it raises
  // it by a single step, whatever the distance.
  game.SetCurrentLevel(7);
  EXPECT_EQ(game.CurrentLevel(), 7);
  EXPECT_EQ(PlayerConfig::GetLevel(), 4);
  EXPECT_TRUE(game.IsFirstArriveLevel);
  game.IsFirstArriveLevel = false;
  game.SetCurrentNormalLevel(2);  // below the stored level: only the current level moves
  EXPECT_EQ(PlayerConfig::GetLevel(), 4);
  EXPECT_FALSE(game.IsFirstArriveLevel);
}

// Has no GameInstance member on purpose: a reference like the one in GameInstanceTest would reach
// the singleton during construction, before the test body has stored its keys.
class FreshStateTest : public testing::DataTest {};

TEST_F(FreshStateTest, GameInstanceStartsFromTheStoredState) {
  settings::SetInt("key_level", 12);
  settings::SetInt("key_current_background", 5);
  settings::SetString("key_user_language", "Arabic");
  auto& fresh = GameInstance::Instance();
  EXPECT_EQ(fresh.CurrentLevel(), 12);
  EXPECT_EQ(fresh.CurrentBackground(), 5);
  EXPECT_TRUE(fresh.IsArabic());
  EXPECT_FALSE(fresh.IsNewGuideLevel());
  ASSERT_NE(fresh.GameAsset, nullptr);
}

// Chapters over a list of final levels handed in by the test.
class ChapterTest : public GameInstanceTest {
 protected:
  // The final levels split play into levels 1 to 10, 11 to 25 and 26 to 45, for chapters 0, 1 and
  // 2. The game receives the address of a fixture member, so the asset stays alive for the whole
  // test body.
  ChapterTest() {
    asset.ChapterDatas.ChapterFinalLevels = {10, 25, 45};
    asset.ChapterDatas.RewardBackgroundList = {3, 4, 5};
    game.GameAsset = &asset;
  }
  // Writes the key itself, so a test can jump to any level without the play mode check and the
  // one-step raise of SetCurrentLevel.
  void At(int32_t maxLevel) { settings::SetInt("key_level", maxLevel); }
  GameAsset asset;
  LocalStorageUtil holds;
};

TEST_F(ChapterTest, ChapterOfTheHighestLevel) {
  struct Case {
    int32_t m, chapter;
    bool first, final, chapter1Unlocked;
  };
  // Level 11 is the edge case: chapter 1 is already current, but it counts as unlocked only from
  // 12. Level 60 lies past the last final level, 45, and stays in chapter 2.
  const Case cases[] = {
      {10, 0, false, false, false}, {11, 1, true, true, false},  {12, 1, false, false, true},
      {1, 0, true, false, false},   {60, 2, false, false, true},
  };
  for (const auto& c : cases) {
    At(c.m);
    EXPECT_EQ(game.CurrentChapter(), c.chapter) << c.m;
    EXPECT_EQ(game.IsFirstLevel(), c.first) << c.m;
    EXPECT_EQ(game.IsFinalLevel(), c.final) << c.m;
    EXPECT_EQ(game.ChapterIsUnLocked(1), c.chapter1Unlocked) << c.m;
    EXPECT_TRUE(game.ChapterIsUnLocked(0));
  }
}

// Each successful call hands out one background and returns its id, so the order of the calls
// matters. At level 12 the ids 0, 1, 2 and 3 come out in turn, and the fifth call finds nothing
// and returns false with -1.
TEST_F(ChapterTest, FreeBackgroundsComeFirstThenTheRewardsOfChaptersReached) {
  At(12);
  EXPECT_EQ(game.CheckChapterReward(false), std::make_pair(true, 0));
  EXPECT_EQ(game.CheckChapterReward(false), std::make_pair(true, 1));
  EXPECT_EQ(game.CheckChapterReward(false), std::make_pair(true, 2));
  EXPECT_EQ(game.CheckChapterReward(false), std::make_pair(true, 3));  // chapter 1 reached: the first reward
  EXPECT_EQ(game.CheckChapterReward(false), std::make_pair(false, -1));
  EXPECT_TRUE(PlayerConfig::HaveBackground(3));
  EXPECT_FALSE(PlayerConfig::HaveBackground(4));

  At(26);  // the first level of chapter 2: rewards are held back when asked to
  EXPECT_TRUE(game.IsFirstLevel());
  // Holding back does not use the reward up: the next call, with false, still gets background 4.
  EXPECT_EQ(game.CheckChapterReward(true), std::make_pair(false, -1));
  EXPECT_EQ(game.CheckChapterReward(false), std::make_pair(true, 4));
}

TEST_F(ChapterTest, ChapterStarsSumTheLevelsReached) {
  At(30);
  // 99 is a marker that no recount here would produce: if it is gone after the update, the chapter
  // was recomputed, and if it remains, the chapter was skipped.
  game.ChapterStars[2] = 99;
  game.UpdateChapterStar();
  EXPECT_EQ(game.GetChapterProgress(0), 0);  // no star counts yet: each level counts 0
  EXPECT_EQ(game.GetChapterProgress(2), 0);  // reached: recomputed
  At(5);
  game.ChapterStars[2] = 99;
  game.UpdateChapterStar();
  EXPECT_EQ(game.GetChapterProgress(2), 99);  // not reached: left as it was
  // An index beyond the three chapters reads as 0.
  EXPECT_EQ(game.GetChapterProgress(7), 0);
}

TEST_F(GameInstanceTest, AnUnchangedBackgroundSendsAndRaisesNothing) {
  ListenToAnalytics();
  std::vector<int32_t> seen;
  engine::Lifetime owner;
  game.OnCurrentBackgroundChange.Add(owner, [&](int32_t v) { seen.push_back(v); });
  // 0 is already the current background, so this is the unchanged case: no event and no analytics
  // line.
  game.SetCurrentBackground(0);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(Heard("bg_apply"));
  game.SetCurrentBackground(6);
  EXPECT_EQ(seen, std::vector<int32_t>{6});
  EXPECT_TRUE(Heard("bg_apply bg_id=6"));
  EXPECT_EQ(PlayerConfig::Get(Number::CurrentBackground), 6);
  EXPECT_TRUE(game.IsNoTopBackground());
}

TEST_F(GameInstanceTest, FreeOffersFollowTheDailyCounters) {
  // The day's counters have to be filled before offers can be claimed; true means that the reset
  // took place.
  ASSERT_TRUE(PlayerConfig::TryResetDays());
  EXPECT_TRUE(game.FreeShopFreeGold());
  std::vector<bool> left;
  engine::Lifetime owner;
  game.OnShopFreeGoldEvent.Add(owner, [&](const void*, bool more) { left.push_back(more); });
  // The first claim ends the state FreeShopFreeGold reports, yet HaveShopFreeGold remains true,
  // and the event carries true because more is left.
  game.TriggerShopFreeGold(this);
  EXPECT_FALSE(game.FreeShopFreeGold());
  EXPECT_TRUE(game.HaveShopFreeGold());
  EXPECT_EQ(left, std::vector<bool>{true});

  EXPECT_TRUE(game.HaveFreeDraw());
  // Starts as true so that the false checked below can only have come from the event.
  bool drawLeft = true;
  game.OnFreeDrawEvent.Add(owner, [&](const void*, bool more) { drawLeft = more; });
  game.TriggerFreeDraw(this);
  EXPECT_FALSE(drawLeft);
  EXPECT_FALSE(game.HaveFreeDraw());

  for (int i = 0; i < 6; ++i) game.TriggerFreeGold(this);
  EXPECT_FALSE(game.HaveFreeGold());
}

TEST_F(GameInstanceTest, ChallengeVariantCyclesOverEightGameDays) {
  PlayerConfig::SetFirstOpened();
  // Each variant lasts two days, so four variants take eight: day 7 still gives 4 and day 8 starts
  // again at 1.
  const int32_t want[] = {1, 1, 2, 2, 3, 3, 4, 4, 1, 1};
  for (int32_t day = 0; day < 10; ++day) {
    EXPECT_EQ(game.GetChallengeMode(), want[day]) << day;
    NextDay();
  }
}

TEST_F(GameInstanceTest, RatingPromptComesOnTheLevelAfterTheThreshold) {
  game.CurrentChallengeMode = ChallengeMode::Normal;
  for (int32_t level : {30, 31, 32}) {
    game.SetCurrentNormalLevel(level);
    EXPECT_EQ(game.NeedScoreGuide(), level == 31) << level;
  }
  // Goes back to the one level that did prompt, so the false below is due to the completed flag
  // and not to the level.
  game.SetCurrentNormalLevel(31);
  PlayerConfig::Set(Flag::ScoreGuideCompleted, true);
  EXPECT_FALSE(game.NeedScoreGuide());
}

TEST_F(GameInstanceTest, StarterBundleDayIsTheLocalDateOfThePurchase) {
  SetDay(2026, 3, 15, 10);
  // Besides what its name says, the call records the moment as the purchase time, which isSameDay
  // then compares with the current date.
  game.ConvertDateTimeToLong(App().Now());
  EXPECT_TRUE(Logged("GameInstance", "记录本次购买时间:03/15/2026 10:00:00"));
  EXPECT_TRUE(game.isSameDay());
  EXPECT_TRUE(Logged("GameInstance", "今天已购买"));
  NextDay();
  EXPECT_FALSE(game.isSameDay());
  EXPECT_TRUE(Logged("GameInstance", "今天未购买"));
}

TEST(GameStatusFlags, CombineAsBits) {
  using S = GameStatus;
  const S both = GameStatusExtension::Add(S::ChapterReward, S::ChapterUnlock);
  EXPECT_TRUE(GameStatusExtension::Contain(both, S::ChapterUnlock));
  EXPECT_EQ(GameStatusExtension::Remove(both, S::ChapterReward), S::ChapterUnlock);
  EXPECT_FALSE(GameStatusExtension::Exist(S::ChapterReward, S::ChapterUnlock));
  // None has no bits, so any value contains it.
  EXPECT_TRUE(GameStatusExtension::Contain(S::ChapterReward, S::None));
}

}  // namespace
}  // namespace data
