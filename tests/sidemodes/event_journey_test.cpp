// The timed event played through in the real game by taps: the home check starts it with its dialog and
// background, a badge level awards its badge and the route shows it after the claim, the clock running out ends
// the event, and winning the last level clears it; none of it touches the main level or the stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "board/board_probe.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "data/game_instance.h"
#include "data/settings_access.h"
#include "engine/io/json.h"
#include "engine/render/space.h"
#include "engine/scene/scene.h"
#include "shell/home_controller.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"
#include "sidemodes/activity.h"
#include "sidemodes/activity/event_parts.h"
#include "support/harness/game_harness.h"

namespace sidemodes {
namespace {

class EventJourneyTest : public ::testing::Test {
 protected:
  EventJourneyTest() {
    char pattern[] = "/tmp/tanglet-event-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    game_ = std::make_unique<harness::GameHarness>(harness::HarnessOptions{.dataDir = dir_});
  }
  ~EventJourneyTest() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  // A returning player at main level 12, standing at event level `eventLevel`, who sees events in group B.
  void StartAt(int eventLevel, std::string group = "B") {
    for (auto [key, value] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                              {"key_level", "12"},
                              {"key_first_open", "1"},
                              {"key_daily_bonus_is_geted", "1"},
                              {"key_last_open_time", "03/15/2026 00:00:00"},  // the day's bonus already taken
                              {"exp_26", group},
                              {"key_current_activity_level_id", std::to_string(eventLevel)}})
      game_->Set(key, value);
    game_->Start();
    WaitForHome();
  }
  void WaitForHome() {
    for (int frame = 0; frame < 10 * 60 && !shell::HomeController::Instance(); ++frame) game_->Frames(1);
    ASSERT_NE(shell::HomeController::Instance(), nullptr);
    game_->Wait(1);
  }
  void Shot(const std::string& name) {
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      game_->Shot(std::filesystem::path(keep) / (name + ".png"));
  }

  // What the main game keeps of its progress: the level and every stored star count.
  std::map<std::string, std::string> MainProgress() {
    game_->Pause();  // the save-everything step
    game_->Resume();
    game_->Frames(2);
    std::ifstream in(dir_ / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::ParseJson(text.str());
    std::map<std::string, std::string> out;
    if (!parsed.IsOk()) return out;
    for (const auto& [key, value] : parsed->AsMembers()) {
      std::string lower = key;
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (key == "key_level" || lower.find("star") != std::string::npos) out[key] = engine::WriteJson(value);
    }
    return out;
  }

  // Taps joinable pairs until the board is won.
  void SolveBoard() {
    for (int frame = 0; frame < 600 && !board::ItemManager::Current(); ++frame) game_->Frames(1);
    ASSERT_NE(board::ItemManager::Current(), nullptr) << "no board";
    for (int idle = 0; idle < 30;) {
      board::ItemManager* board = board::ItemManager::Current();
      ASSERT_NE(board, nullptr);
      if (board->IsVictory()) return;
      for (int i = 0; i < 120 && board::Item::InMove(); ++i) game_->Frames(1);
      const int before = board->NoPairsLeft();
      for (const auto& [a, b] : board::probe::JoinablePairs()) {
        board::probe::TapCell(a.X, a.Y);
        board::probe::TapCell(b.X, b.Y);
        if (board->NoPairsLeft() < before) break;
        if (const board::Item* selected = board->SelectedItem()) board::probe::TapCell(selected->X, selected->Y);
      }
      if (board->NoPairsLeft() < before) {
        idle = 0;
        game_->Wait(0.1f);
      } else {
        ++idle;
        game_->Wait(0.6f);
      }
    }
    FAIL() << "the board got stuck:\n" << board::probe::BoardText();
  }

  // After a win: the result dialog's buttons until the home screen is back.
  void LeaveTheWin() {
    for (int step = 0; step < 40 && engine::Scenes::Instance().ActiveName() == "Game"; ++step) {
      for (const char* button : {"Next", "Claim", "Continue"})
        if (game_->Tap(button)) break;
      game_->Wait(1);
    }
    WaitForHome();
  }

  // Taps `button` (the Events view's large button or the home screen's entry) and wins the event level.
  void PlayTheCurrentEventLevel(const std::string& button = "Play") {
    ASSERT_TRUE(game_->Tap(button)) << testing::PrintToString(game_->Texts());
    game_->Wait(2);
    ASSERT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
    ASSERT_TRUE(ActivityGame::Instance().IsActivityGame);
    SolveBoard();
    game_->Wait(2);
    LeaveTheWin();
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(EventJourneyTest, AnEventStartsAwardsABadgeAndEndsWithItsTime) {
  StartAt(3);
  const auto before = MainProgress();
  auto& manager = ActivityManager::Instance();
  // The home check started the event: its dialog and its background.
  ASSERT_TRUE(game_->Until("Go", 5)) << testing::PrintToString(game_->Texts());
  EXPECT_EQ(manager.GetCurrentActivityId(), 100);
  EXPECT_EQ(manager.GetActivityState(100), ActivityState::Doing);
  EXPECT_EQ(data::GameInstance::Instance().CurrentBackground(), 10);
  EXPECT_TRUE(game_->Until("Merry Christmas\nLevel 3", 1)) << "the entry shows the event and its level";
  Shot("event_info_dialog");
  ASSERT_TRUE(game_->Tap("✕"));
  game_->Wait(1);
  Shot("event_home");
  ASSERT_TRUE(game_->Tap("❔"));
  ASSERT_TRUE(game_->Until("Got it!", 2)) << "the event's description";
  ASSERT_TRUE(game_->Tap("Got it!"));
  game_->Wait(1);

  // Level 3 carries the first badge: the entry plays it, the win stores it, Next leads to the route, and the badge
  // flies there.
  PlayTheCurrentEventLevel("🎪");
  EXPECT_TRUE(manager.IsBadgeObtained(100, 3));
  EXPECT_EQ(manager.GetCurrentActivityLevelId(), 4);
  ASSERT_TRUE(game_->Until("New Badge!", 5)) << testing::PrintToString(game_->Texts());
  game_->Wait(1);  // the badge pops up before the claim button takes taps
  Shot("event_badge_panel");
  ASSERT_TRUE(game_->Tap("Claim"));
  game_->Wait(2);
  EXPECT_FALSE(game_->Until("New Badge!", 0.5f));
  Shot("event_route_claimed");
  EXPECT_NE(manager.ReadDisplayedBadgePanelId().find("3"), std::string::npos);
  ASSERT_TRUE(game_->Tap("Awards"));
  game_->Wait(1);
  Shot("event_awards");
  EXPECT_TRUE(game_->Until("Merry Christmas", 1));
  EXPECT_EQ(MainProgress(), before) << "event levels leave the main level and the stars alone";

  // Fifteen days on, the event's fourteen are over: ended, the background back to 0, the entry gone.
  game_->Quit();
  game_->Advance(15 * 24);
  game_->Set("key_last_open_time", "03/30/2026 00:00:00");
  game_->Start();
  WaitForHome();
  EXPECT_EQ(ActivityManager::Instance().GetActivityState(100), ActivityState::Ended);
  EXPECT_EQ(data::GameInstance::Instance().CurrentBackground(), 0);
  EXPECT_FALSE(game_->Until("Go", 1)) << "no second info dialog";
  EXPECT_FALSE(game_->Until("Merry Christmas\nLevel 4", 0.5f));
  ASSERT_TRUE(game_->Tap("🎉")) << "the Events tab";
  game_->Wait(1.5f);
  Shot("event_over");
  EXPECT_TRUE(game_->Until("More Events Coming Soon", 1)) << testing::PrintToString(game_->Texts());
  EXPECT_FALSE(game_->Until("Play", 0.2f)) << "the large button shows the awards";
  // The empty page's picture and words fill its card from near the top, not one small picture low in a tall card.
  const engine::Node* card = engine::Scenes::Instance().FindByName("BorderBgImg");
  const engine::Node* tip = card ? card->FindDeep("EmptyTipText") : nullptr;
  const engine::Node* picture = tip ? tip->FindDeep("picture") : nullptr;
  ASSERT_TRUE(picture && picture->ActiveInHierarchy());
  const engine::Rect room = engine::ScreenRect(*card), words = engine::ScreenRect(*tip);
  const engine::Rect art = engine::ScreenRect(*picture);
  const float spans = std::max(art.max.y, words.max.y) - std::min(art.min.y, words.min.y);
  EXPECT_GT(spans, 0.65f * room.Height()) << "from the picture's top to the words' foot";
  EXPECT_TRUE(art.min.y >= room.min.y && art.max.y <= room.max.y) << "the picture inside its card";
}

// An event that ends while the game runs: the home's entry goes when the home view comes back, and a tap on it
// before that starts no level of the ended event.
TEST_F(EventJourneyTest, AnEventThatEndsWhileTheGameRunsLeavesTheHome) {
  for (const bool tabBack : {true, false}) {
    SCOPED_TRACE(tabBack ? "back from another tab" : "a tap on the entry");
    game_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    game_ = std::make_unique<harness::GameHarness>(harness::HarnessOptions{.dataDir = dir_});
    StartAt(3);
    ASSERT_TRUE(game_->Until("Go", 5));
    ASSERT_TRUE(game_->Tap("✕"));
    game_->Wait(1);
    ASSERT_TRUE(game_->Until("🎪", 1));
    game_->Advance(15 * 24);
    game_->Wait(1);
    if (tabBack) {
      ASSERT_TRUE(game_->Tap("🛍️"));
      game_->Wait(1.5f);
      ASSERT_TRUE(game_->Tap("🏠"));
      game_->Wait(1.5f);
    } else {
      ASSERT_TRUE(game_->Tap("🎪"));
      game_->Wait(2);
      EXPECT_NE(engine::Scenes::Instance().ActiveName(), "Game");
      EXPECT_FALSE(ActivityGame::Instance().IsActivityGame);
    }
    EXPECT_EQ(ActivityManager::Instance().GetActivityState(100), ActivityState::Ended);
    EXPECT_FALSE(game_->Until("🎪", 0.5f)) << testing::PrintToString(game_->Texts());
    game_->Quit();
  }
}

TEST_F(EventJourneyTest, TheEntryShowsTheEventAndItsLevelInThePlayersLanguage) {
  game_->Set("key_user_language", "Japanese");
  StartAt(5);
  EXPECT_TRUE(game_->Until("メリークリスマス\nレベル 5", 5)) << testing::PrintToString(game_->Texts());
}

TEST_F(EventJourneyTest, OutsideTheEventGroupNoEventStartsThoughOneCould) {
  StartAt(3, "A");
  game_->Wait(2);
  auto& manager = ActivityManager::Instance();
  EXPECT_EQ(manager.GetCurrentActivityId(), ActivityConstants::ErrorNum);
  EXPECT_EQ(manager.GetActivityState(100), ActivityState::NotStart);
  EXPECT_NE(manager.GetNextCanBeStartedActivity(), nullptr) << "the event could start: only the group holds it";
  EXPECT_FALSE(game_->Until("Go", 0.5f)) << "no info dialog";
  EXPECT_FALSE(game_->Until("🎪", 0.2f)) << "no entry on the home screen";
  EXPECT_NE(data::GameInstance::Instance().CurrentBackground(), 10);
}

TEST_F(EventJourneyTest, WinningTheLastLevelClearsTheEvent) {
  StartAt(85);
  const auto before = MainProgress();
  ASSERT_TRUE(game_->Until("Go", 5));
  ASSERT_TRUE(game_->Tap("Go"));
  game_->Wait(1.5f);
  Shot("event_route");
  PlayTheCurrentEventLevel();
  auto& manager = ActivityManager::Instance();
  EXPECT_TRUE(manager.IsBadgeObtained(100, 12));
  EXPECT_TRUE(manager.IsCurrentActivityClearanceOrFinished());
  EXPECT_EQ(manager.GetActivityState(100), ActivityState::Completed);
  game_->Wait(2);  // the route past its last level scrolls to its last point
  const auto& stack = shell::UIManager::Instance().PanelStack();
  EXPECT_NE(std::find(stack.begin(), stack.end(), shell::PanelType::InAppActivityExpBadgeBPanel), stack.end())
      << "the last level's badge is shown too";
  Shot("event_cleared");
  EXPECT_TRUE(game_->Until("Awards", 1));
  EXPECT_EQ(MainProgress(), before);
}

}  // namespace
}  // namespace sidemodes
