// The driver: settings survive a relaunch, a failing line ends the run non-zero and names itself.
#include "driver.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "dialogs/item_data.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "shell/base_panel.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"
#include "shop/shop_dialogs.h"
#include "support/app_fixture.h"

namespace drive {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    char pattern[] = "/tmp/tanglet-drive-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  ~DriverTest() override { std::filesystem::remove_all(dir_); }
  int Run(const std::string& script, const std::filesystem::path& data = {}) {
    harness::HarnessOptions options;
    options.dataDir = data.empty() ? dir_ : data;
    Driver driver(options, out_);
    std::istringstream in(script);
    return driver.Run(in);
  }
  // A driver started in `language` with the privacy terms agreed, after which it runs `then`.
  std::unique_ptr<Driver> StartIn(const char* language, const Command& then) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    auto driver = std::make_unique<Driver>(options, out_);
    for (const Command& c : std::initializer_list<Command>{
             {1, "set", {"key_user_language", language}}, {2, "set", {"key_privacy", "1"}}, {3, "start", {}}, then})
      driver->Execute(c);
    return driver;
  }
  std::filesystem::path dir_;
  std::ostringstream out_;
};

TEST_F(DriverTest, SettingsSurviveARelaunchAndDigitsAreIntegers) {
  EXPECT_EQ(Run("set key_level 7\nstart\nset key_name \"two words\"\nquit\nstart\nget key_level\nget key_name\n"), 0)
      << out_.str();
  EXPECT_THAT(out_.str(), HasSubstr("key_level = 7\n"));
  EXPECT_THAT(out_.str(), HasSubstr("key_name = two words\n"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "settings.json"));
}

TEST_F(DriverTest, GetBeforeStartReadsWhatIsSetOrSaved) {
  EXPECT_EQ(Run("get key_level\nset key_level 7\nget key_level\nstart\nset key_level 8\nquit\nget key_level\n"), 0)
      << out_.str();
  EXPECT_EQ(out_.str(), "key_level = (none)\nkey_level = 7\nkey_level = 8\n");
}

TEST_F(DriverTest, TreeShowsTheNodesByDepthWithTheirTextsAndRectangles) {
  harness::HarnessOptions options;
  options.dataDir = dir_;
  harness::GameHarness game(options);
  game.Start();
  engine::Node& canvas = engine::Node::Create("probe canvas");
  canvas.Add<engine::Canvas>();
  engine::Node& panel = canvas.AddChild("panel");
  panel.size = {200, 100};
  panel.Add<engine::Image>();
  panel.AddChild("caption").Add<engine::Label>().SetText("Hello");
  canvas.AddChild("hidden").SetActive(false);
  canvas.Find("hidden")->AddChild("never shown");
  game.Frames(1);
  const std::string tree = game.Tree();
  EXPECT_THAT(tree, HasSubstr("\n  probe canvas\n    panel [440,910 200x100]\n"));
  EXPECT_THAT(tree, ::testing::ContainsRegex("\n      caption \"Hello\"( \\[[^]]*\\])? [0-9]+/[0-9]+\n"));
  EXPECT_THAT(tree, HasSubstr("\n    hidden (inactive)\n"));
  EXPECT_THAT(tree, Not(HasSubstr("never shown")));
}

// Of three copies of a name, the tap takes the one that a player could tap: not the topmost, whose centre is off the
// screen, nor the one that a picture lies over, but the lowest, in plain view.
TEST_F(DriverTest, TapByNameTakesTheCopyThatATapReaches) {
  harness::HarnessOptions options;
  options.dataDir = dir_;
  harness::GameHarness game(options);
  game.Start();
  engine::Node& canvas = engine::Node::Create("probe canvas");
  canvas.Add<engine::Canvas>().sortOrder = 1000;
  int taps[3] = {};
  auto copy = [&](int i, engine::Vec2 at) {
    engine::Node& n = canvas.AddChild("Target");
    n.size = {160, 120};
    n.position = at;
    n.Add<engine::Image>();
    n.Add<engine::Button>().OnClick.Add(&n, [&taps, i] { ++taps[i]; });
  };
  copy(0, {0, -400});  // in plain view
  copy(1, {0, 0});     // under a cover
  engine::Node& cover = canvas.AddChild("cover");
  cover.size = {300, 300};
  cover.Add<engine::Image>();
  copy(2, {560, 400});  // its centre past the right edge (the canvas is 1080 wide)
  game.Frames(1);
  ASSERT_TRUE(game.Tap("Target"));
  EXPECT_EQ(taps[0], 1);
  EXPECT_EQ(taps[1] + taps[2], 0);
  EXPECT_TRUE(game.TapReachable("Target"));
  EXPECT_EQ(taps[0], 2);
  canvas.Destroy();
}

TEST_F(DriverTest, FailingLineEndsTheRunAndNamesIt) {
  EXPECT_EQ(Run("start\nwait 0.5\ntap \"No Such Button\"\nwait 1\n"), 1);
  EXPECT_THAT(out_.str(), HasSubstr("line 3: tap: nothing visible is called \"No Such Button\""));
  EXPECT_THAT(out_.str(), HasSubstr("visible:"));
  std::ostringstream().swap(out_);
  EXPECT_EQ(Run("wait 1\n"), 1);
  EXPECT_THAT(out_.str(), HasSubstr("needs a running game"));
  EXPECT_EQ(Run("start\ntap \"unclosed\n"), 2);
}

// What stops the game is told as the game tells it, on the line that started it.
TEST_F(DriverTest, AFolderThatCannotBeUsedFailsTheStartInOneSentence) {
  EXPECT_EQ(Run("start\n", dir_ / std::string(300, 'n')), 1);
  EXPECT_THAT(out_.str(), HasSubstr("line 1: start: The data folder"));
  EXPECT_THAT(out_.str(), HasSubstr("File name too long"));
  std::ostringstream().swap(out_);
  std::filesystem::create_directories(dir_ / "settings.json");
  EXPECT_EQ(Run("start\n"), 1);
  EXPECT_THAT(out_.str(), HasSubstr("line 1: start: The settings file " + (dir_ / "settings.json").string() +
                                    " exists but is no readable file"));
}

TEST_F(DriverTest, NumbersOutOfRangeAreRefusedNotCast) {
  harness::HarnessOptions options;
  options.dataDir = dir_;
  Driver driver(options, out_);
  driver.Execute({1, "start", {}});
  const std::vector<std::string> lines[] = {
      {"cell", "1e20", "0"},  {"cell", "1.5", "0"}, {"monkey", "3e9"},    {"monkey", "-1"},
      {"solve", "-1e12"},     {"play", "5e9"},      {"wait", "1e30"},     {"wait", "-2"},
      {"until", "x", "1e30"}, {"advance", "1e30"},  {"advance", "-1e30"},
  };
  for (const auto& words : lines) {
    SCOPED_TRACE(words[0] + " " + words[1]);
    try {
      driver.Execute({2, words[0], {words.begin() + 1, words.end()}});
      ADD_FAILURE() << "taken";
    } catch (const CommandFailed& e) {
      EXPECT_THAT(e.what(), HasSubstr(words[0] + " wants a"));
    }
  }
}

TEST_F(DriverTest, PlayWinsThatManyLevelsFromAFreshInstallOnwards) {
  // The first of them is the tutorial, begun only once the loading is over and the terms are agreed to.
  EXPECT_EQ(Run("start\nplay 2\nget key_level\nplay 1\nget key_level\n"), 0) << out_.str();
  const std::string out = out_.str();
  const size_t first = out.find("played to level 2\nkey_level = 2\n");
  EXPECT_NE(first, std::string::npos) << out;
  const size_t second = out.find("played to level 3\nkey_level = 3\n");
  EXPECT_NE(second, std::string::npos) << out;
  EXPECT_GT(second, first);
}

TEST_F(DriverTest, APausedGameRunsNoFramesUntilItResumesWhileItsClockGoesOn) {
  harness::HarnessOptions options;
  options.dataDir = dir_;
  Driver driver(options, out_);
  driver.Execute({1, "start", {}});
  driver.Execute({2, "wait", {"2"}});
  auto& app = engine::Application::Current();
  driver.Execute({3, "pause", {}});
  const uint64_t frames = app.Time().frameCount;
  const auto paused = app.Now();
  driver.Execute({4, "wait", {"5"}});
  EXPECT_EQ(app.Time().frameCount, frames) << "the program's loop sleeps without focus";
  EXPECT_NEAR(std::chrono::duration<double>(app.Now() - paused).count(), 5, 0.05);
  driver.Execute({5, "resume", {}});
  driver.Execute({6, "wait", {"1"}});
  EXPECT_GE(app.Time().frameCount, frames + 60);
}

TEST_F(DriverTest, PlayStartsTheNextLevelFromTheHomeInAnotherLanguage) {
  // After the fourth win (the tutorial and levels 1 to 3) the world trip leaves the player on the home, whose start
  // button reads "Level 4" in no language but English.
  EXPECT_EQ(Run("set key_user_language Japanese\nstart\nplay 5\n"), 0) << out_.str();
  EXPECT_THAT(out_.str(), HasSubstr("played to level 5\n"));
}

TEST_F(DriverTest, PlayClosesTheAdvertsBetweenLevelsInAnotherLanguage) {
  // In Japanese the simulated advert's badge reads "模擬広告": play knows the page by the badge's node.
  std::ofstream(dir_ / "device.json") << R"({"ads": {"fill": 1, "delay": 1}})";
  EXPECT_EQ(Run("set key_user_language Japanese\nset key_privacy 1\nset key_level 8\nset key_first_open 1\n"
                "set key_daily_bonus_is_geted 1\nstart\nplay 3\n"),
            0)
      << out_.str();
  EXPECT_THAT(out_.str(), HasSubstr("played to level 11\n"));
  std::ifstream journal(dir_ / "journal.jsonl");
  std::stringstream sent;
  sent << journal.rdbuf();
  EXPECT_THAT(sent.str(), ::testing::ContainsRegex(R"("name":"show"[^}]*"unit":"[^"]*inter)"))
      << "no advert was shown between the levels";
}

TEST_F(DriverTest, PlayGoesOnPastAPanelKindLeftOnTheStackWithNothingShown) {
  harness::HarnessOptions options;
  options.dataDir = dir_;
  Driver driver(options, out_);
  for (const Command& c : std::initializer_list<Command>{
           {1, "start", {}}, {2, "until", {"Agree"}}, {3, "tap", {"Agree"}}, {4, "wait", {"8"}}})
    driver.Execute(c);
  ASSERT_FALSE(shell::UIManager::Instance().IsPanelStackNotEmpty()) << "the tutorial board, no dialog";
  // Pushed under a canvas that goes before the panel has loaded: the kind stays stacked, and nothing shows.
  engine::Node& doomed = engine::Node::Create("doomed canvas");
  shell::UIManager::Instance().Push(shell::PanelType::AdRewardB, doomed);
  doomed.Destroy();
  driver.Execute({5, "wait", {"1"}});
  ASSERT_TRUE(shell::UIManager::Instance().IsPanelStackNotEmpty());
  ASSERT_EQ(shell::UIManager::Instance().Panel(shell::PanelType::AdRewardB), nullptr);
  EXPECT_NO_THROW(driver.Execute({6, "play", {"1"}})) << out_.str();
  EXPECT_THAT(out_.str(), HasSubstr("played to level 1\n"));  // the tutorial won
}

// The daily bonus's reward panel with `items`; `claimed` turns true when its claim is taken.
void PushReward(std::vector<dialogs::ItemData>& items, bool& claimed) {
  shell::UIManager::Instance().Push(shell::PanelType::RewardB, [&items, &claimed](shell::BasePanel& panel) {
    auto& reward = dynamic_cast<shop::RewardPanel&>(panel);
    reward.OnClaim = [&claimed] { claimed = true; };
    reward.Init("daily_bonus", items);
  });
}

TEST_F(DriverTest, PlayClaimsARewardWhoseButtonWordsAreTranslated) {
  // In Japanese the reward's claim button reads "受け取る": play finds it by the name of the node around its words.
  auto driver = StartIn("Japanese", {4, "play", {"1"}});
  std::vector<dialogs::ItemData> items{{dialogs::ItemType::Gold, 20}};
  bool claimed = false;
  PushReward(items, claimed);
  driver->Execute({5, "wait", {"2"}});
  ASSERT_NE(shell::UIManager::Instance().Panel(shell::PanelType::RewardB), nullptr);
  EXPECT_NO_THROW(driver->Execute({6, "play", {"1"}})) << out_.str();
  EXPECT_THAT(out_.str(), HasSubstr("played to level 2\n"));
  EXPECT_TRUE(claimed) << "taken by its claim, not put away";
  EXPECT_EQ(shell::UIManager::Instance().Panel(shell::PanelType::RewardB), nullptr);
}

TEST_F(DriverTest, TapFindsAButtonOfWordsAloneByItsNameInAnotherLanguage) {
  // The reward's "Claim" draws nothing but its words, which in Arabic read "استلام": `tap Claim` still finds it.
  auto driver = StartIn("Arabic", {4, "wait", {"6"}});
  std::vector<dialogs::ItemData> items{{dialogs::ItemType::Gold, 20}};
  bool claimed = false;
  PushReward(items, claimed);
  driver->Execute({5, "wait", {"2"}});
  EXPECT_NO_THROW(driver->Execute({6, "tap", {"Claim"}})) << out_.str();
  driver->Execute({7, "wait", {"3"}});
  EXPECT_TRUE(claimed);
}

// Every file that a run left in `folder`, but the lock, with its contents.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == "tanglet.lock") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files[std::filesystem::relative(entry.path(), folder).string()] = text.str();
  }
  return files;
}

TEST_F(DriverTest, TheSameSeedPlaysTheSameGameAgainInOneProcess) {
  // Each run starts on a fresh folder in this same process, so what one run left behind in memory shows too.
  struct Played {
    std::string out;
    std::map<std::string, std::string> files;
  };
  const auto play = [this](uint64_t seed) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    harness::HarnessOptions options;
    options.dataDir = dir_;
    options.seed = seed;
    std::ostringstream out;
    Driver driver(options, out);
    std::istringstream in("start\nplay 1\nmonkey 150\ntree\n");
    EXPECT_EQ(driver.Run(in), 0) << out.str();
    return Played{out.str(), FilesOf(dir_)};
  };
  const Played first = play(9), second = play(9), other = play(10);
  EXPECT_EQ(first.out, second.out);
  ASSERT_GT(first.files.size(), 10u);
  for (const auto& [name, text] : first.files) EXPECT_EQ(second.files.at(name), text) << name;
  EXPECT_EQ(first.files.size(), second.files.size());
  EXPECT_NE(first.files, other.files) << "another seed plays another game";
}

TEST_F(DriverTest, TheBoardIsShownTappedByCellAndSolved) {
  // A new player starts on the tutorial board: its fixed layout, then a tap, then every pair by taps.
  EXPECT_EQ(Run("start\nuntil Agree\ntap Agree\nwait 8\nboard\ncell 2 0\nboard\nsolve\nboard\n"), 0) << out_.str();
  EXPECT_THAT(out_.str(), HasSubstr("1 2 3 3 4\n5 6 5 7 8\n4 9 . 9 7\n10 2 . . 6\n8 10 . . 1\n"));
  EXPECT_THAT(out_.str(), HasSubstr("1 2 3* 3 4\n")) << "the tapped cell is selected within its frame";
  EXPECT_THAT(out_.str(), HasSubstr("solved 10 pairs\n. . . . .\n"));
  std::ostringstream().swap(out_);
  EXPECT_EQ(Run("start\nwait 8\ncell 5 0\n"), 1);
  EXPECT_THAT(out_.str(), HasSubstr("line 3: cell: no cell 5 0 on a board"));
  std::ostringstream().swap(out_);
  EXPECT_EQ(Run("start\nboard\n"), 1) << "the loading screen has no board";
  EXPECT_THAT(out_.str(), HasSubstr("line 2: board: no board on screen"));
}

}  // namespace
}  // namespace drive
