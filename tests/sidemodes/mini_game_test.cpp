// The mini games: the rules' arithmetic, the daily energy, the level build, and both games played in the real game
// (harness: no window, manual clock, taps through hit testing) from the settings dialog to a win, a loss and a quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "base/object_pool_manager.h"
#include "board/item.h"
#include "board/tile_data.h"
#include "data/game_instance.h"
#include "data/language.h"
#include "data/player_config.h"
#include "engine/io/env.h"
#include "engine/io/settings_store.h"
#include "engine/render/drawing.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "experiments/experiment_client.h"
#include "shell/home_controller.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "sidemodes/mini_game_manager.h"
#include "sidemodes/minigame/mini_game_config.h"
#include "sidemodes/minigame/mini_game_destroy.h"
#include "sidemodes/minigame/mini_game_dialogs.h"
#include "sidemodes/minigame/mini_game_item_manager.h"
#include "sidemodes/minigame/mini_game_level.h"
#include "sidemodes/minigame/mini_game_rules.h"
#include "sidemodes/minigame/mini_game_scenes.h"
#include "support/app_fixture.h"
#include "support/harness/game_harness.h"

namespace sidemodes {
namespace {

using tanglet::testing::AppTest;

// --- rules -------------------------------------------------------------------------------------------------------

class MiniGameRulesTest : public AppTest {};

// One pair is worth the maximum divided by the number of tiles, 300 / (5 * 8) = 7.5. The 20 pairs
// of the board therefore add 150, which is exactly the way from the starting half to the full 300.
// The time limit is one second more than the 300 / 3 = 100 that a full bar takes to drain.
TEST_F(MiniGameRulesTest, TheIqGameRisesPerPairDrainsToZeroAndPaysItsFraction) {
  auto& iq = IqGameManagerImpl::Instance();
  iq.MaxProgress = 300;
  iq.ProgressReduceUnitOfTime = 3;
  iq.Column = 5;
  iq.Row = 8;
  EXPECT_FLOAT_EQ(iq.IqValuePerIncrease(), 7.5f);
  EXPECT_EQ(iq.GetGameLimitTime(), 101);
  iq.ResetProgress();
  EXPECT_EQ(iq.GetCurrentProgress(), (std::pair{150.f, 0.5f}));
  EXPECT_EQ(iq.IncreaseProgress().first, 157.5f);
  // Drained past zero it stops at zero, never below.
  for (int i = 0; i < 60; ++i) iq.ReduceProgress();
  // Sixty drains of 3 would take 180 from the 157.5 reached above, so the last of them run against
  // the floor.
  EXPECT_EQ(iq.GetCurrentProgress(), (std::pair{0.f, 0.f}));

  // The coins are ten times the fraction, rounded down: 0.97 pays 9. The fraction is not capped at
  // 1, so 1.35 pays 13.
  const struct {
    float fraction;
    int32_t gold;
  } rewards[] = {{0.97f, 9}, {1.35f, 13}, {0.5f, 5}, {0.f, 0}};
  for (const auto& row : rewards) {
    iq.CurrentProgress = row.fraction;
    // A loss in this game is paid by the same fraction as a win. A lost game usually pays nothing
    // because the bar is empty by then, not because it was lost.
    EXPECT_EQ(iq.GetReward(false).Amount, row.gold) << row.fraction;
    EXPECT_EQ(iq.GetReward(true).itemType, dialogs::ItemType::Gold);
  }
  // Twenty pairs and ten drains end at 270 IQ, nine tenths of the maximum, though the summed fraction is a little
  // below 0.9: the board pays 9 coins, not 8.
  iq.ResetProgress();
  iq.ReduceProgress();
  // One drain before the loop and nine inside it make ten: 150 - 30 + 150 = 270. Mixing the drains
  // with the gains adds the fractions up in small steps, as in play, and that is where the
  // rounding error comes from.
  for (int i = 0; i < 20; ++i) {
    iq.IncreaseProgress();
    if (i < 9) iq.ReduceProgress();
  }
  ASSERT_EQ(iq.GetCurrentProgress().first, 270.f);
  EXPECT_EQ(iq.GetReward(true).Amount, 9);
  auto& heel = HighHeelGameManagerImpl::Instance();
  // The high-heel game has no bar: its limit is fixed and its reward is all or nothing.
  EXPECT_EQ(heel.GetGameLimitTime(), 120);
  EXPECT_EQ(heel.GetReward(true).Amount, 10);
  EXPECT_EQ(heel.GetReward(false).Amount, 0);
}

// --- energy ------------------------------------------------------------------------------------------------------

class MiniGameEnergyTest : public AppTest {
 protected:
  MiniGameManager& Hub() { return MiniGameManager::Instance(); }
  engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
  // Moves the test's wall clock by whole days. A negative number sets it back.
  void NextDays(int days) { Wall().Advance(std::chrono::hours(24 * days)); }
};

// Energy lives in two settings, the count and the day it was last spent. The refill compares that
// day with today, so the test changes the count directly and moves the clock to get at each case.
TEST_F(MiniGameEnergyTest, FiveADaySpentOneAStartAndRefilledOnlyOnAnotherDayOfTheYear) {
  EXPECT_EQ(Hub().GetPhCount(), 5);  // first run: written back
  // The default of -1 tells a stored 5 from a key that was never written.
  EXPECT_EQ(Store().GetInt(MiniGameManager::PhCountKey, -1), 5);
  ASSERT_TRUE(Hub().IsCanPlayMiniGame());
  Hub().ConsumeOnePh();
  // Spending and stamping the day are two separate calls. The refill relies on the stamp, so a
  // spend has to be followed by it.
  Hub().SetConsumePhTime();
  EXPECT_EQ(Hub().GetPhCount(), 4);
  EXPECT_EQ(Store().GetInt(MiniGameManager::PhUpdateKey, -1), MiniGameManager::Today());

  Store().SetInt(MiniGameManager::PhCountKey, 0);
  EXPECT_FALSE(Hub().IsCanPlayMiniGame()) << "no energy left today";
  EXPECT_EQ(Hub().GetPhCount(), 0);

  Store().SetInt(MiniGameManager::PhCountKey, 2);
  NextDays(1);
  EXPECT_TRUE(Hub().IsCanPlayMiniGame());
  EXPECT_EQ(Hub().GetPhCount(), 5) << "a new day refills to five, whatever was left";

  // Only the day of the year counts: the same day a year later finds no refill.
  Hub().SetConsumePhTime();
  Store().SetInt(MiniGameManager::PhCountKey, 1);
  const int32_t today = MiniGameManager::Today();
  // After 365 days the day of the year is the same again, unless a 29 February lay in between;
  // then it is one short and the next line adds the missing day.
  NextDays(365);
  if (MiniGameManager::Today() != today) NextDays(1);  // a leap year in between
  ASSERT_EQ(MiniGameManager::Today(), today);
  EXPECT_TRUE(Hub().IsCanPlayMiniGame());
  EXPECT_EQ(Hub().GetPhCount(), 1);
}

// Moving the clock back and forth must not win energy. A refill needs a day later than the latest
// one seen, so another day of the year is not enough by itself.
TEST_F(MiniGameEnergyTest, AClockSetBackRefillsNothing) {
  ASSERT_TRUE(data::PlayerConfig::TryResetDays());  // the home's daily check: today is the latest day seen
  ASSERT_TRUE(Hub().IsCanPlayMiniGame());
  Hub().ConsumeOnePh();
  Hub().SetConsumePhTime();
  Store().SetInt(MiniGameManager::PhCountKey, 1);
  // The steps end one day before the start: back, forward to the latest day, back again. The count
  // stays at 1 throughout.
  for (int days : {-1, 1, -1}) {
    NextDays(days);
    ASSERT_TRUE(Hub().IsCanPlayMiniGame());
    EXPECT_EQ(Hub().GetPhCount(), 1);
  }
  Hub().ConsumeOnePh();  // spent on the day set back
  Hub().SetConsumePhTime();
  NextDays(1);
  EXPECT_FALSE(Hub().IsCanPlayMiniGame()) << "back on the latest day: still spent";
  // This is the first day beyond the latest one seen, and so the first that refills.
  NextDays(1);
  EXPECT_TRUE(Hub().IsCanPlayMiniGame());
  EXPECT_EQ(Hub().GetPhCount(), 5);
}

// The refusal comes before anything is spent: no game is current, the count is whole and no day
// has been stamped.
TEST_F(MiniGameEnergyTest, AStartBeforeTheTablesHaveLoadedIsRefusedAndSpendsNothing) {
  Hub().PlayMiniGame(nullptr, MiniGameType::iq);
  EXPECT_FALSE(Hub().CurrentGameType.has_value());
  EXPECT_EQ(Hub().GetPhCount(), 5);
  EXPECT_FALSE(Store().HasKey(MiniGameManager::PhUpdateKey));
}

// The bar starts at half of 300. The first of the four updates reports that 150 untouched, and the
// other three take 3 each. The time played counts all four, the first included.
TEST_F(MiniGameEnergyTest, TheFirstReportAfterAResetShowsTheStartWithoutDraining) {
  struct Seen : MiniGameManager::IMiniGameManagerCallback {
    std::vector<float> values;
    void UpdateProgress(float value, float) override { values.push_back(value); }
  } seen;
  auto& iq = IqGameManagerImpl::Instance();
  iq.MaxProgress = 300;
  iq.ProgressReduceUnitOfTime = 3;
  Hub().InitGameConfig(MiniGameType::iq);  // no tables: the rules keep their values
  Hub().SetCallback(&seen);
  Hub().Reset();
  for (int i = 0; i < 4; ++i) Hub().TimeUpdate();
  EXPECT_EQ(seen.values, (std::vector<float>{150, 147, 144, 141}));
  EXPECT_EQ(Hub().UserCostTimeSeconds(), 4);
  // The hub is a singleton that outlives this test, while the callback is a local object, so it is
  // unhooked before it goes out of scope.
  Hub().SetCallback(nullptr);
  Hub().CloseGame();
  EXPECT_FALSE(Hub().IsHighHeelMiniGame());
  EXPECT_EQ(Hub().GetGameCenterPosition(), (engine::Vec2{0, 0})) << "no scene answers the origin";
}

// --- the level build ---------------------------------------------------------------------------------------------

class MiniGameLevelTest : public AppTest {};

// The cells are filled with four of a kind until the board is full. 40 cells take 10 pictures; 30
// take 7 and leave a pair of an eighth. 84 cells use up all 21 pictures, so the 12 cells left of
// 96 start over and three pictures appear eight times.
TEST_F(MiniGameLevelTest, EveryPictureComesInFoursAndStartsOverWhenThePicturesRunOut) {
  const struct {
    int32_t columns, rows;
    std::map<int32_t, int32_t> counts;  // how many pictures appear that many times
  } sizes[] = {
      {5, 8, {{4, 10}}}, {5, 6, {{4, 7}, {2, 1}}}, {6, 8, {{4, 12}}}, {7, 12, {{4, 21}}}, {8, 12, {{8, 3}, {4, 18}}}};
  for (const auto& size : sizes) {
    board::LevelData level;
    level.Column = size.columns;
    level.Row = size.rows;
    level.Style = 24;
    const auto cells = MiniGameLevelBuildLogic::Build(level, nullptr);
    ASSERT_EQ(cells.size(), size_t(size.columns * size.rows));
    std::map<int32_t, int32_t> perPicture;
    for (int32_t c : cells) ++perPicture[c];
    // Turns the tally round, from picture to times into times to number of pictures. Which
    // pictures were picked may differ from build to build, but this shape may not.
    std::map<int32_t, int32_t> counts;
    for (auto [picture, n] : perPicture) {
      EXPECT_GE(picture, 0);
      EXPECT_LT(picture, 21);
      ++counts[n];
    }
    EXPECT_EQ(counts, size.counts) << size.columns << "x" << size.rows;
  }
}

// The board has 20 cells, which is five pictures in fours, exactly as many as there are animated
// ones. Any other picture in the result means that the preference failed.
TEST_F(MiniGameLevelTest, PicturesWithARemovalAnimationComeFirst) {
  // Set 0 (the first table) with five animated pictures among 21: a board of five pictures takes exactly those.
  const std::set<int32_t> animated{2, 5, 11, 17, 20};
  // The table is registered before the first build, which looks it up by this name. Only the five
  // chosen indices get a removal animation.
  engine::Assets::Instance().RegisterData<board::TileDatasList>("MiniGame/TileDatasList", [animated] {
    auto list = std::make_unique<board::TileDatasList>(1);
    for (int32_t k = 0; k < 21; ++k) list->front().push_back({animated.count(k) ? "TileDestroy/FlyCenter" : "", {}});
    return list;
  });
  board::LevelData level;
  level.Column = 5;
  level.Row = 4;
  level.Style = 0;
  // Several builds, so that one lucky pick of five out of 21 cannot pass for the rule.
  for (int round = 0; round < 5; ++round) {
    const auto cells = MiniGameLevelBuildLogic::Build(level, nullptr);
    EXPECT_EQ(MiniGameLevelBuildLogic::TilesSet(), animated);
    EXPECT_EQ(std::set<int32_t>(cells.begin(), cells.end()), animated);
  }
}

TEST_F(MiniGameLevelTest, APathIsDrawnFromItsCorners) {
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
  // Turns cells into positions and the corners back into cells. The ends of a path count as
  // corners, and a cell in between stays only where the direction changes. The fourth path below
  // passes through y = -1, as a line may run round the outside of the board.
  auto corners = [](const Cells& cells) {
    std::vector<board::Position> path;
    for (auto [x, y] : cells) path.emplace_back(100.f, 100.f, 5, 8, x, y);
    Cells out;
    for (const auto& p : BaseMiniGame::Corners(path)) out.emplace_back(p.X, p.Y);
    return out;
  };
  const struct {
    Cells cells, corners;
  } rows[] = {
      {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
      {{{0, 0}, {0, 1}, {0, 2}}, {{0, 0}, {0, 2}}},
      {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}, {{0, 0}, {0, 3}, {2, 3}}},
      {{{1, 0}, {1, -1}, {2, -1}, {3, -1}, {3, 0}}, {{1, 0}, {1, -1}, {3, -1}, {3, 0}}},
      {{{0, 2}, {1, 2}, {1, 3}, {1, 4}, {2, 4}}, {{0, 2}, {1, 2}, {1, 4}, {2, 4}}},
  };
  for (const auto& row : rows) EXPECT_EQ(corners(row.cells), row.corners);
}

// --- playing in the real game ---------------------------------------------------------------------------------

class MiniGamePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side out of each other's data. What an
    // earlier run may have left there is removed first.
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_minigame_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    harness::HarnessOptions options;
    options.dataDir = dir_;
    game_ = std::make_unique<harness::GameHarness>(options);
    for (auto [key, value] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                              {"key_level", "120"},
                              {"key_first_open", "1"},
                              {"key_daily_bonus_is_geted", "1"}})
      game_->Set(key, value);
    // The settings dialog offers the mini games in the new look (experiment 35's group B), from level 101.
    game_->Start();
    game_->Wait(1);
    // The group can be forced only in a running game. The game is then quit and started again, so
    // that the home screen is built with the group already in place.
    experiments::ExperimentClient::SwitchExperimentIntoGroupForce("NewHomeUI_exp_35", experiments::ExperimentGroup::B,
                                                                  true);
    game_->Wait(0.5f);
    game_->Quit();
    game_->Start();
    for (int frame = 0; frame < 8 * 60 && !shell::HomeController::Instance(); ++frame) game_->Frames(1);
    game_->Wait(2);
  }
  void TearDown() override {
    // The game goes first, so that nothing still writes into the folder while it is deleted.
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  MiniGameManager& Hub() { return MiniGameManager::Instance(); }
  // Reads the stored count and not the hub's getter, which may write a first value itself. It is
  // -1 while nothing has been stored.
  int32_t Energy() { return engine::SettingsStore::Instance().GetInt(MiniGameManager::PhCountKey, -1); }
  int32_t Coins() { return data::PlayerConfig::Count(data::Counter::Gold).Count(); }
  shell::SceneController::Scene Current() { return shell::SceneController::Instance().CurrentScene; }

  // Home, the settings dialog, its mini-game button: the entrance with its energy.
  void OpenEntrance() {
    // Up to three dialogs may cover the home screen. The loop ends early once no close button
    // shows up within half a second.
    for (int i = 0; i < 3 && game_->Until("✕", 0.5f); ++i) {  // the day's offers first
      game_->Tap("✕");
      game_->Wait(1);
    }
    ASSERT_TRUE(game_->Tap("ui/gear"));
    ASSERT_TRUE(game_->Until("Mini Games", 5)) << ::testing::PrintToString(game_->Texts());
    ASSERT_TRUE(game_->Tap("Mini Games"));
    ASSERT_TRUE(game_->Until("IQ Game", 10)) << ::testing::PrintToString(game_->Texts());
    game_->Wait(1.5f);
    ASSERT_EQ(Current(), shell::SceneController::Scene::MiniGameEntrance);
  }
  // Taps the play button of the game's card and waits for its board.
  void TapPlay(MiniGameType type, int taps = 1) {
    // Does not insist that a board appears, so it also serves the case where the start is refused.
    // Play builds on it for the starts that must succeed.
    auto* card = engine::Scenes::Instance().FindByName(type == MiniGameType::iq ? "IqGame" : "HighHeelGame");
    EXPECT_NE(card, nullptr);
    auto* button = card ? card->FindDeep("Play") : nullptr;
    EXPECT_NE(button, nullptr);
    for (int tap = 0; tap < taps; ++tap) {
      // The place is looked up again before each tap, and a button that is no longer drawn gets
      // none.
      if (auto at = button ? Centre(*button) : std::nullopt) game_->TapAt(*at);
      game_->Frames(2);
    }
    game_->Wait(2.5f);
  }
  BaseMiniGame& Play(MiniGameType type, int taps = 1) {
    TapPlay(type, taps);
    BaseMiniGame* scene = type == MiniGameType::iq ? static_cast<BaseMiniGame*>(IQMiniGame::Instance())
                                                   : static_cast<BaseMiniGame*>(HighHeelMiniGame::Instance());
    // Throws instead of asserting, as a fatal assertion can only be used in a function that
    // returns void and this one returns a reference.
    if (!scene || !scene->Board()) throw std::logic_error("no game scene: " + game_->Tree());
    return *scene;
  }
  // Where a node was drawn: the centre of the first graphic on it or below it, in screen pixels.
  static std::optional<engine::Vec2> Centre(const engine::Node& node) {
    // Goes through what was really drawn and climbs from each graphic to its ancestors until it
    // meets the node. A node that is hidden or has no graphic gives no place, so a tap cannot land
    // on something the player would not see.
    for (const auto& item : engine::Drawing::Instance().Items()) {
      engine::Graphic* g = item.graphic.Alive();
      if (!g) continue;
      for (const engine::Node* n = &g->GetNode(); n; n = n->Parent())
        if (n == &node) return item.screenRect.Center();
    }
    return std::nullopt;
  }
  // Taps both tiles of a joinable pair, found by the board's own finder.
  bool TapPair(MiniGameItemManager& board) {
    // The finder leaves the two tiles in its hint, and the hint is cleared once both are tapped.
    // False means that no pair can be joined right now or that a tile is not drawn, and callers
    // then wait and try again.
    const auto pair = board.Finder().FindAnyWay(board.ActiveItemList());
    const auto& hint = board.Finder().HintBean();
    if (!pair || !hint) return false;
    for (board::Item* tile : {hint->StartItem, hint->EndItem}) {
      engine::Node* view = tile->ViewObject.Alive();
      engine::Node* face = view ? view->FindDeep("bg") : nullptr;
      const auto at = face ? Centre(*face) : std::nullopt;
      if (!at) return false;
      game_->TapAt(*at);
      game_->Frames(1);
    }
    board.Finder().ClearHint();
    return true;
  }
  void Clear(MiniGameItemManager& board) {
    // NoPairsLeft counts tiles, not pairs: a full board of 5 by 8 gives 40 and loses 2 with a
    // pair. Twenty turns are enough to clear it, and the rest of the 60 allow for waits.
    for (int guard = 0; guard < 60 && board.NoPairsLeft() > 0; ++guard) {
      if (!TapPair(board)) game_->Wait(0.6f);  // the dead-end check reshuffles
    }
  }
  // Counts events by searching the text of the journal, which gives 0 when there is no journal
  // yet. One result may be logged more than once, so the tests ask for more than 0 or compare with
  // an earlier count.
  int Events(std::string_view name) {
    auto text = game_->App().Environment().Read(dir_ / "journal.jsonl");
    if (!text) return 0;
    int count = 0;
    const std::string needle = "\"name\":\"" + std::string(name) + "\"";
    for (size_t at = text->find(needle); at != std::string::npos; at = text->find(needle, at + 1)) ++count;
    return count;
  }
  MiniGameRewardPanel* RewardPanel() {
    // The cast gives null both when there is no such panel and when it is of another type.
    return dynamic_cast<MiniGameRewardPanel*>(shell::UIManager::Instance().Panel(shell::PanelType::MiniGameReward));
  }
  void Shot(const std::string& name) {
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS")) game_->Shot(std::filesystem::path(keep) / name);
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(MiniGamePlayTest, BothGamesAreWonLostAndQuitByTapsWithEnergySpentAndRefilled) {
  // The main level and the stars are kept from before the first game and compared at the very end,
  // after wins, losses and a quit.
  const std::string level = game_->Get("key_level");
  const std::string stars = game_->Get("normal_stars");
  OpenEntrance();
  Shot("minigame_entrance.png");
  EXPECT_EQ(Energy(), 5);
  auto* pools = MiniGameObjectPoolManager::Instance();
  ASSERT_TRUE(pools && pools->Ready());
  EXPECT_EQ(pools->ItemPool()->FreeQueue().size(), 100u) << "the tiles are made before the first board";
  EXPECT_TRUE(pools->ItemPool()->UsingSet().empty());

  // The IQ game, won: 10 different pictures four times each, cleared pair by pair. A second tap on the play
  // button before the first start has gone through starts nothing more.
  BaseMiniGame& iq = Play(MiniGameType::iq, 2);
  // Two taps on the play button cost one energy, 5 to 4. The board's 40 tiles come out of the 100
  // made in advance.
  EXPECT_EQ(Current(), shell::SceneController::Scene::IQMiniGame);
  EXPECT_EQ(Energy(), 4);
  EXPECT_EQ(iq.Board()->NoPairsLeft(), 40);
  EXPECT_EQ(pools->ItemPool()->UsingSet().size(), 40u);
  Shot("minigame_iq.png");
  {
    // The clock's pill and its stopwatch keep clear of the title in the top band.
    engine::Node* top = iq.TopTransform.Alive();
    ASSERT_NE(top, nullptr);
    engine::Node* title = top->Find("title");
    engine::Node* time = top->Find("time");
    engine::Node* clock = time ? time->FindDeep("icon") : nullptr;
    ASSERT_TRUE(title && clock);
    EXPECT_FALSE(engine::ScreenRect(*title).Overlaps(engine::ScreenRect(*clock)));
    EXPECT_FALSE(engine::ScreenRect(*title).Overlaps(engine::ScreenRect(*time)));
  }
  Clear(*iq.Board());
  EXPECT_TRUE(iq.Board()->IsVictory());
  ASSERT_TRUE(game_->Until("Collect", 5)) << ::testing::PrintToString(game_->Texts());
  game_->Wait(1);
  Shot("minigame_iq_won.png");
  ASSERT_NE(RewardPanel(), nullptr);
  EXPECT_GT(RewardPanel()->GoldCount(), 5) << "the IQ fraction rose above a half";
  // The current game is cleared as soon as the result is in, while the reward panel is still open.
  EXPECT_FALSE(Hub().CurrentGameType.has_value());
  // Both numbers are read before the tap: the coins must not have been paid yet, and the panel
  // goes away with it.
  const int32_t coins = Coins();
  const int32_t gold = RewardPanel()->GoldCount();
  ASSERT_TRUE(game_->Tap("Collect"));
  ASSERT_TRUE(game_->Until("High Heels", 15)) << ::testing::PrintToString(game_->Texts());
  game_->Wait(1.5f);
  EXPECT_EQ(Current(), shell::SceneController::Scene::MiniGameEntrance);
  EXPECT_EQ(Coins(), coins + gold) << "the won gold is paid once";
  const int wins = Events("mini_game_win");
  EXPECT_GT(wins, 0);
  EXPECT_EQ(Events("mini_game_over"), 0);

  // The high-heel game, lost when the clock runs out: no coins.
  BaseMiniGame& heel = Play(MiniGameType::highHeel);
  EXPECT_EQ(Energy(), 3);
  Shot("minigame_heel.png");
  ASSERT_TRUE(TapPair(*heel.Board()));  // the first tap starts the clock
  // One second more than the game's limit of 120, counted from the tap that started the clock.
  game_->Wait(121);
  ASSERT_TRUE(heel.ResultHandled());
  ASSERT_TRUE(game_->Until("No coins this time. Try again!", 5)) << ::testing::PrintToString(game_->Texts());
  Shot("minigame_heel_lost.png");
  EXPECT_EQ(RewardPanel()->GoldCount(), 0);
  const int overs = Events("mini_game_over");
  EXPECT_GT(overs, 0);
  EXPECT_EQ(Events("mini_game_win"), wins);
  const int32_t before = Coins();
  ASSERT_TRUE(game_->Tap("Collect"));
  ASSERT_TRUE(game_->Until("IQ Game", 15));
  game_->Wait(1.5f);
  EXPECT_EQ(Coins(), before) << "a lost high-heel game pays nothing";

  // The IQ game, quit through its dialog: nothing paid, nothing returned.
  BaseMiniGame& quit = Play(MiniGameType::iq);
  EXPECT_EQ(Energy(), 2);
  ASSERT_TRUE(game_->Tap("✕"));
  ASSERT_TRUE(game_->Until("Leave", 5));
  Shot("minigame_quit.png");
  // The dialog is opened twice: the first time the player stays, which must set the clock going
  // again, and the second time they leave.
  ASSERT_TRUE(game_->Tap("Continue"));
  game_->Wait(1);
  EXPECT_FALSE(board::TimeController::IsPause()) << "the clock runs again";
  ASSERT_TRUE(game_->Tap("✕"));
  ASSERT_TRUE(game_->Until("Leave", 5));
  ASSERT_TRUE(game_->Tap("Leave"));
  ASSERT_TRUE(game_->Until("High Heels", 15));
  game_->Wait(1.5f);
  (void)quit;
  EXPECT_EQ(Current(), shell::SceneController::Scene::MiniGameEntrance);
  // The energy was spent at the start, and leaving does not give it back.
  EXPECT_EQ(Energy(), 2);
  EXPECT_EQ(Events("mini_game_win") + Events("mini_game_over"), wins + overs) << "a quit sends no result";

  // The IQ game, lost: 150 - 3 at the first tap, + 7.5 for its pair, then 3 a clock second: 0 at the 52nd.
  auto& drained = static_cast<IQMiniGame&>(Play(MiniGameType::iq));
  EXPECT_EQ(Energy(), 1);
  ASSERT_TRUE(TapPair(*drained.Board()));
  // After the pair the bar holds 150 - 3 + 7.5 = 154.5. Fifty clock seconds take 150 of it and
  // leave 4.5, so the game is still on. The 51st leaves 1.5 and the 52nd reaches the floor, within
  // the two seconds waited next.
  game_->Wait(50.5f);
  EXPECT_FALSE(drained.ResultHandled()) << drained.IqValue();
  EXPECT_EQ(drained.IqValue(), 4.5f);
  game_->Wait(2);
  ASSERT_TRUE(drained.ResultHandled()) << drained.IqValue();
  EXPECT_EQ(drained.IqValue(), 0);
  ASSERT_TRUE(game_->Until("No coins this time. Try again!", 5)) << ::testing::PrintToString(game_->Texts());
  EXPECT_GT(Events("mini_game_over"), overs);
  ASSERT_TRUE(game_->Tap("Collect"));
  ASSERT_TRUE(game_->Until("High Heels", 15));
  game_->Wait(1.5f);

  // Spent down to nothing: the start is refused; the next day refills.
  engine::SettingsStore::Instance().SetInt(MiniGameManager::PhCountKey, 0);
  // TapPlay and not Play, since no board comes up here and Play would throw.
  TapPlay(MiniGameType::iq);
  EXPECT_EQ(Current(), shell::SceneController::Scene::MiniGameEntrance);
  EXPECT_EQ(Energy(), 0);
  game_->Advance(24);
  // The app is sent to the background and back with the entrance still open, and the new day's
  // energy must show there without leaving the screen.
  game_->Pause();
  game_->Resume();
  game_->Frames(3);
  EXPECT_EQ(Energy(), 5);
  EXPECT_TRUE(game_->Until("5/5", 2)) << ::testing::PrintToString(game_->Texts());
  EXPECT_EQ(game_->Get("key_level"), level) << "the mini games leave the main levels alone";
  EXPECT_EQ(game_->Get("normal_stars"), stars);
}

// Leaving sends no result, even when the clock, running again behind the way out's advert, ends there.
TEST_F(MiniGamePlayTest, AGameLeftInItsLastSecondsEndsWithoutAResultBehindTheAdvert) {
  game_->Quit();
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before the game starts. It makes adverts available, and the way out needs one here.
  std::ofstream(dir_ / "device.json") << R"({"ads": {"fill": 1, "delay": 0.5}})";
  game_->Start();
  for (int frame = 0; frame < 8 * 60 && !shell::HomeController::Instance(); ++frame) game_->Frames(1);
  game_->Wait(2);
  OpenEntrance();
  BaseMiniGame& heel = Play(MiniGameType::highHeel);
  MiniGameItemManager& board = *heel.Board();
  ASSERT_TRUE(TapPair(board));  // the first tap starts the clock
  while (board.Timer.SurplusTimeF() > 2.5f) game_->Frames(1);
  ASSERT_TRUE(game_->Tap("✕"));
  ASSERT_TRUE(game_->Until("Leave", 5));
  ASSERT_TRUE(game_->Tap("Leave"));
  ASSERT_TRUE(game_->Until("SIMULATED AD", 8)) << "no advert on the way out";
  // Fewer than 2.5 seconds were left on the clock when the quit dialog was opened, so six are
  // enough for it to run out while the advert is still up.
  game_->Wait(6);  // the clock's end passes behind it
  EXPECT_EQ(RewardPanel(), nullptr);
  EXPECT_EQ(Events("mini_game_over"), 0);
  ASSERT_TRUE(game_->Tap("Close"));
  ASSERT_TRUE(game_->Until("High Heels", 15));
  game_->Wait(1.5f);
  EXPECT_EQ(Current(), shell::SceneController::Scene::MiniGameEntrance);
  EXPECT_EQ(Events("mini_game_win") + Events("mini_game_over"), 0) << "a quit sends no result";
  // No reward panel may be waiting on the stack either, where it would show up over the entrance.
  EXPECT_FALSE(shell::UIManager::Instance().IsPanelStackNotEmpty());
}

// The game's name in the top band keeps its size in every language: a long one ("Sepatu Hak Tinggi") widens its
// ribbon away from the close button, still clear of it and of the clock's pill.
TEST_F(MiniGamePlayTest, TheGamesNameKeepsItsSizeClearOfTheCloseButtonAndTheClock) {
  OpenEntrance();
  BaseMiniGame& heel = Play(MiniGameType::highHeel);
  engine::Node* top = heel.TopTransform.Alive();
  ASSERT_NE(top, nullptr);
  engine::Node* title = top->Find("title");
  ASSERT_NE(title, nullptr);
  const auto* words = title->Find("words")->Get<engine::Label>();
  for (data::Language language : data::AllLanguages()) {
    // The language changes while the board is open, so the same label and ribbon are laid out
    // again for each language and are measured a few frames later.
    data::GameInstance::Instance().UserLanguage.Set(language);
    game_->Frames(3);
    SCOPED_TRACE(words->Text());
    // The label may shrink by up to 5 percent. A longer name has to be met by a wider ribbon, not
    // by smaller letters.
    EXPECT_GE(words->Layout()->FontSize(), words->size * 0.95f);
    const engine::Rect ribbon = engine::ScreenRect(*title);
    for (const char* part : {"close", "time"})
      EXPECT_FALSE(ribbon.Overlaps(engine::ScreenRect(*top->Find(part)))) << part;
  }
}

TEST_F(MiniGamePlayTest, AHighHeelBoardClearedInItsLastSecondIsWonOnce) {
  OpenEntrance();
  BaseMiniGame& heel = Play(MiniGameType::highHeel);
  MiniGameItemManager& board = *heel.Board();
  // Stops at two tiles, which is one last pair, and keeps it for the end of the clock.
  for (int guard = 0; guard < 60 && board.NoPairsLeft() > 2; ++guard)
    if (!TapPair(board)) game_->Wait(0.6f);
  ASSERT_EQ(board.NoPairsLeft(), 2);
  while (board.Timer.SurplusTimeF() > 0.4f) game_->Frames(1);
  ASSERT_FALSE(heel.ResultHandled());
  ASSERT_TRUE(TapPair(board));  // the last pair, in the final second
  ASSERT_TRUE(board.IsVictory());
  // The three seconds cover the removal of the last pair and also run past the 0.4 seconds that
  // were left, so a loss by the clock would have had time to be reported.
  game_->Wait(3);
  ASSERT_TRUE(heel.ResultHandled());
  ASSERT_NE(RewardPanel(), nullptr);
  EXPECT_EQ(RewardPanel()->GoldCount(), 10);
  EXPECT_GT(Events("mini_game_win"), 0);
  EXPECT_EQ(Events("mini_game_over"), 0) << "a won board is never also lost";
}

TEST_F(MiniGamePlayTest, PairsTakenOffWithoutAPathKeepTheSelectionUnlessItWent) {
  OpenEntrance();
  MiniGameItemManager& board = *Play(MiniGameType::iq).Board();
  // A copy of the list, as the removals below change the board's own. The helper leaves out dead
  // tiles and the selected one, and gives null when nothing fits.
  std::vector<board::Item*> tiles(board.ActiveItemList().begin(), board.ActiveItemList().end());
  board::Item* selected = tiles[0];
  auto other = [&](auto wanted) {
    for (board::Item* tile : tiles)
      if (!tile->IsDead && tile != selected && wanted(*tile)) return tile;
    return static_cast<board::Item*>(nullptr);
  };
  // The first pair has another picture than the selected tile, so taking it off has no reason to
  // touch the selection.
  board::Item* b = other([&](const board::Item& t) { return t.Style != selected->Style; });
  board::Item* c = other([&](const board::Item& t) { return t.Style == b->Style && &t != b; });
  ASSERT_TRUE(b && c);
  board.OnItemClick(*selected->ViewObject);
  ASSERT_EQ(board.SelectedItem(), selected);

  // The board starts with 40 tiles and this takes two. The pair is removed directly, without a
  // path being searched or drawn.
  board.DeathNoPositions({{b, c}});
  EXPECT_TRUE(b->IsDead && c->IsDead);
  EXPECT_EQ(board.NoPairsLeft(), 38);
  EXPECT_EQ(board.SelectedItem(), selected) << "the selection was not taken";

  // One of a pair already gone: the other goes alone.
  board::Item* d = other([&](const board::Item& t) { return t.Style == selected->Style; });
  ASSERT_NE(d, nullptr);
  // One tile of this pair is dead already and must not be counted a second time, so the number
  // falls by one, to 37, and turns odd.
  board.DeathNoPositions({{b, d}});
  EXPECT_TRUE(d->IsDead);
  EXPECT_EQ(board.NoPairsLeft(), 37);
  EXPECT_EQ(board.SelectedItem(), selected);

  // The partner is simply the first live tile found. The pictures need not match for a pair
  // removed in this way.
  board.DeathNoPositions({{selected, other([](const board::Item&) { return true; })}});
  EXPECT_EQ(board.NoPairsLeft(), 35);
  EXPECT_EQ(board.SelectedItem(), nullptr) << "the selection went with its tile";
}

TEST_F(MiniGamePlayTest, AParticleWhoseNodeWentIsDroppedFromThePoolNotFreedIntoIt) {
  OpenEntrance();
  BaseMiniGame& iq = Play(MiniGameType::iq);
  auto* pools = base::ObjectPoolManager::Instance();
  ASSERT_NE(pools, nullptr);
  ASSERT_TRUE(TapPair(*iq.Board()));
  // Long enough for the burst to begin and short enough for it to be still playing, so the pool
  // counts its particles as in use.
  game_->Frames(20);
  auto* particles = pools->DestroyParticlePool();
  ASSERT_NE(particles, nullptr);
  ASSERT_FALSE(particles->UsingSet().empty()) << "a removal plays its burst";
  // Destroys the nodes behind the pool's back, while it still expects to get them back when the
  // burst ends.
  for (auto& member : particles->UsingSet())
    if (engine::Node* node = member.Alive()) node->Destroy();
  game_->Wait(1.5f);
  EXPECT_TRUE(particles->UsingSet().empty());
  // A dead member in the free queue would be handed out for a later burst. It has to leave the
  // used set without coming back here.
  for (const auto& member : particles->FreeQueue()) EXPECT_TRUE(member.Alive());
}

}  // namespace
}  // namespace sidemodes
