// The fit check: what counts as a label too wide, shrunk past reading or crossing another, and what does not (a
// dialog over a screen, a faded or masked label, a text drawn twice for its outline, a picture over a tile).
#include "support/harness/fit_check.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "driver.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "support/harness/game_harness.h"

namespace harness {
namespace {

using ::testing::HasSubstr;

Drawn Text(std::string text, engine::Rect box, engine::Rect ink) {
  return {.path = "card/" + text, .text = std::move(text), .box = box, .ink = ink};
}
Drawn Text(std::string text, engine::Rect box) { return Text(std::move(text), box, box); }
Drawn Panel(engine::Rect box, float alpha = 1) { return {.path = "panel", .box = box, .ink = box, .alpha = alpha}; }

constexpr engine::Vec2 kScreen{1080, 1920};
const engine::Rect kLeft{{100, 100}, {400, 160}}, kRight{{380, 100}, {700, 160}}, kBelow{{100, 200}, {400, 260}};

struct Case {
  const char* name;
  std::vector<Drawn> drawn;
  std::vector<const char*> found;  // the start of each fault, in order
};

TEST(FitCheck, FindsWhatAPlayerSeesAmissAndNothingElse) {
  Drawn masked = Text("Level 12", kRight);
  masked.clip = engine::Rect{{500, 0}, {1080, 1920}};  // the crossing part is scrolled out of the list's window
  Drawn faded = Text("Level 12", kRight);
  faded.alpha = 0.01f;
  Drawn shrunk = Text("Daily Puzzle", kLeft);
  shrunk.shrunk = 0.45f;
  const Case cases[] = {
      {"apart", {Text("Time:", kLeft), Text("00:12", kBelow)}, {}},
      {"crossing", {Text("Time:", kLeft), Text("00:12", kRight)}, {"crosses by 20x60 px"}},
      {"touching within the slack", {Text("Time:", kLeft), Text("00:12", {{397, 100}, {700, 160}})}, {}},
      {"a dialog between hides the screen below",
       {Text("Time:", kLeft), Panel({{0, 0}, {1080, 1920}}, 0.7f), Text("00:12", kRight)},
       {}},
      {"a clear click catcher hides nothing",
       {Text("Time:", kLeft), Panel({{0, 0}, {1080, 1920}}, 0.f), Text("00:12", kRight)},
       {"crosses"}},
      {"masked", {Text("Time:", kLeft), masked}, {}},
      {"faded out", {Text("Time:", kLeft), faded}, {}},
      {"an outline drawn as a copy under its text",
       {Text("Victory", kLeft), Text("Victory", {{104, 104}, {404, 164}})},
       {}},
      {"a picture over a tile", {Text("🍋", kLeft), Text("👆", kRight)}, {}},
      {"a hand over a picture set in words", {Text("<icon=Function/Find>", kLeft), Text("👇", kRight)}, {}},
      {"a picture over words", {Text("Home", kLeft), Text("🏠", kRight)}, {"crosses"}},
      {"ink past its box", {Text("Recommencer", kLeft, {{90, 110}, {420, 150}})}, {"wider than its box by 20 px"}},
      {"shrunk past reading", {shrunk}, {"shrunk to 45 %"}},
      {"both",
       {Text("Time:", kLeft, {{90, 110}, {420, 150}}), Text("00:12", kRight)},
       {"wider than its box", "crosses"}},
  };
  for (const Case& c : cases) {
    const auto found = FindMisfits(c.drawn, kScreen);
    ASSERT_EQ(found.size(), c.found.size()) << c.name << (found.empty() ? "" : ": " + found.front().what);
    for (size_t i = 0; i < found.size(); ++i) EXPECT_THAT(found[i].what, ::testing::StartsWith(c.found[i])) << c.name;
  }
}

TEST(FitCheck, ReadsTheGlyphsOfTheLabelsDrawnOnTheScreen) {
  char pattern[] = "/tmp/tanglet-fit-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  {
    GameHarness game({.dataDir = dir});
    game.Start();
    game.Wait(4);
    const auto before = FindMisfits(DrawnNow(), {1080, 1920});
    EXPECT_TRUE(before.empty()) << before.front().what;
    // The consent dialog's title, made too long for its ribbon and no longer shrinking.
    const auto drawn = DrawnNow();
    const auto title = std::ranges::find_if(drawn, [](const Drawn& d) { return d.text == "Your privacy"; });
    ASSERT_NE(title, drawn.end());
    auto* label = const_cast<engine::Node*>(title->node)->Get<engine::Label>();
    label->shrinkToFit = false;
    label->SetText("Your privacy, your choices and your rights, in full");
    game.Frames(1);
    const auto after = FindMisfits(DrawnNow(), {1080, 1920});
    ASSERT_FALSE(after.empty());
    EXPECT_THAT(after.front().what, HasSubstr("wider than its box"));
    EXPECT_THAT(after.front().what, HasSubstr("ribbon/band/title"));
  }
  std::filesystem::remove_all(dir);
}

// The driver's tree after `script` on a fresh data folder and a screen of that shape.
// `saved` holds records to put in the folder first, by file name.
using Saved = std::vector<std::pair<std::string, std::string>>;
std::string TreeAfter(const std::string& script, app::ScreenSize screen, const Saved& saved = {}) {
  char pattern[] = "/tmp/tanglet-shape-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  for (const auto& [name, record] : saved) {
    std::filesystem::create_directories((dir / name).parent_path());
    std::ofstream(dir / name) << record;
  }
  std::ostringstream out;
  int code = 0;
  {
    HarnessOptions options{.dataDir = dir};
    options.screen = screen;
    drive::Driver driver(options, out);
    std::istringstream in("set key_privacy 1\nset key_first_open 1\n" + script + "tree\n");
    code = driver.Run(in);
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(code, 0) << out.str();
  return out.str();
}

// The rectangles of the tree's nodes called `name` (a pattern), left, top, right, bottom.
std::vector<engine::Rect> Rects(const std::string& tree, const std::string& name) {
  const std::regex line(" " + name + R"( \[(-?\d+),(-?\d+) (\d+)x(\d+)\])");
  std::vector<engine::Rect> rects;
  for (auto it = std::sregex_iterator(tree.begin(), tree.end(), line); it != std::sregex_iterator(); ++it) {
    const float x = std::stof((*it)[1]), y = std::stof((*it)[2]);
    rects.push_back({{x, y}, {x + std::stof((*it)[3]), y + std::stof((*it)[4])}});
  }
  return rects;
}

TEST(ScreenShapes, TheHomeTabsFillTheBarOnATallScreen) {
  // Taller than 9:16 the canvas settles on its width after the bar's first layout: the tabs follow it, side by side
  // from one edge to the other, four of them or five with the events.
  for (const app::ScreenSize shape : {app::ScreenSize{1080, 2340}, {1080, 2160}, {1440, 3200}}) {
    for (const bool events : {false, true}) {
      SCOPED_TRACE(std::to_string(shape.height) + (events ? " with events" : ""));
      const std::string tree =
          TreeAfter(std::string(events ? "set exp_26 B\n" : "") +
                        "set key_level 8\nset key_daily_bonus_is_geted 1\nstart\nwait 6\ntap ✕\nwait 1\n",
                    shape);
      auto tabs = Rects(tree, R"(tab_\w+)");
      ASSERT_EQ(tabs.size(), events ? 5u : 4u) << tree;
      std::sort(tabs.begin(), tabs.end(),
                [](const engine::Rect& a, const engine::Rect& b) { return a.min.x < b.min.x; });
      const auto width = static_cast<float>(shape.width);
      EXPECT_LE(tabs.front().min.x, 1);
      for (size_t i = 1; i < tabs.size(); ++i)
        EXPECT_NEAR(tabs[i].min.x, tabs[i - 1].max.x, 1) << "a gap before tab " << i;
      EXPECT_GE(tabs.back().max.x, width - 1) << "the tabs end short of the right edge";
    }
  }
}

TEST(ScreenShapes, TheEventsCountdownAndTabsReadFromTheRightInArabic) {
  // The clock leads the time left and the route's tab comes before the awards' tab, from the side the player
  // starts reading at.
  for (const auto& [language, fromRight] : {std::pair{"English", false}, {"Arabic", true}}) {
    const std::string tree = TreeAfter(std::string("set key_user_language ") + language +
                                           "\nset exp_26 B\nset key_level 12\nset key_daily_bonus_is_geted 1\n"
                                           "set key_last_open_time \"03/15/2026 00:00:00\"\nstart\nwait 6\n"
                                           "tap Go\nwait 3\n",
                                       {1080, 1920});
    const auto icons = Rects(tree, "icon"), times = Rects(tree, R"(CountDownText "[^"]*")");
    const auto route = Rects(tree, "EventBtn"), awards = Rects(tree, "AwardsBtn");
    ASSERT_FALSE(times.empty()) << tree;
    ASSERT_EQ(route.size(), 1u) << tree;
    ASSERT_EQ(awards.size(), 1u) << tree;
    const engine::Rect& time = times.back();
    // The clock is the icon on the time's row nearest to it.
    std::vector<engine::Rect> row;
    std::copy_if(icons.begin(), icons.end(), std::back_inserter(row),
                 [&](const engine::Rect& r) { return r.min.y < time.max.y && r.max.y > time.min.y; });
    const auto away = [&](const engine::Rect& r) { return std::abs(r.Center().x - time.Center().x); };
    const auto clock = std::min_element(
        row.begin(), row.end(), [&](const engine::Rect& a, const engine::Rect& b) { return away(a) < away(b); });
    ASSERT_NE(clock, row.end()) << tree;
    EXPECT_EQ(clock->min.x > time.min.x, fromRight) << language;
    EXPECT_EQ(route[0].min.x > awards[0].min.x, fromRight) << language;
  }
}

// The star record of a player who won each level below 150 with two stars.
std::string TwoStarsUpTo150() {
  std::string keys, values;
  for (int level = 1; level < 150; ++level) {
    keys += (level > 1 ? "," : "") + std::to_string(level);
    values += level > 1 ? ",2" : "2";
  }
  return R"({"VERSION":1,"LevelStarDic":{"keys":[)" + keys + R"(],"values":[)" + values +
         R"(]},"CountedStars":298,"CountedMilestoneStars":298})";
}

TEST(ScreenShapes, SettingsAndShopRowsReadFromTheRightInArabic) {
  // Each row's icon or picture leads from the side the player starts reading at, and its word, its switch or its
  // price follows; the settings' music switch comes before the vibration's.
  struct Case {
    const char* route;
    const char* lead;
    const char* follows[2];  // the first node of each name in the tree (the second where the lead has that name)
    const char* setup = "set key_level 4\n";
    Saved saved = {};  // records in the data folder before the game starts
  };
  const Saved twoStars = {{"NormalStarSaveSystem", TwoStarsUpTo150()}};
  Saved chapters = twoStars;  // the other group of the world-trip experiment has the chapter map
  chapters.emplace_back("ObjectFiles/pkg_exp_worldTrip_exp_32.json",
                        R"({"id":32,"experimentName":"worldTrip_exp_32","forceGroup":1,"group":2,"weights":[0,1]})");
  const Case cases[] = {
      {"tap ui/gear\nwait 2\n", R"(icon "🎵")", {R"re(word "(?:Music|الموسيقى)")re", R"(icon "📳")"}},
      {"tap startbutton\nwait 6\ntap pause\nwait 2\n", R"(icon "🎵")", {R"re(word "(?:Music|الموسيقى)")re", "switch"}},
      {"tap 🛍️\nwait 2\n", "Picture", {R"(Value "[^"]*")", "Free"}},
      // The pause's buttons side by side, a milestone's reward before its claim, the first of the themes.
      {"tap startbutton\nwait 6\ntap pause\nwait 2\n", "Restart", {"Home", "Home"}},
      {"tap 🏆\nwait 2\n", R"(desc "[^"]*")", {"lock", "lock"}},
      {"tap 🖼️\nwait 2\n", R"(Button\(Clone\))", {R"(Button\(Clone\))", R"(Button\(Clone\))"}},
      // The starter bundle's coins before its boosters.
      {"tap 🛍️\nwait 2\n", R"(\(unnamed\) "x 1000")", {R"(\(unnamed\) "x 3")", R"(\(unnamed\) "x 3")"}},
      // The store's sheet: the item's picture before its name, the first button before the other.
      {"tap 🛍️\nwait 2\ntap $0.99\nwait 2\n", "ItemPicture", {R"(Title "[^"]*")", "Decline"}},
      // A milestone's threshold star on the track before the row's card.
      {"tap 🏆\nwait 2\n", "need", {"card", R"(desc "[^"]*")"}},
      // The level's top bar as one row: the pause before the title and the star bar.
      {"tap startbutton\nwait 6\n", "pause", {R"(title "[^"]*")", "slot"}},
      // The mini game's question to leave: Leave first, as the pause's pair; a win's coins before their amount.
      {"tap ui/gear\nwait 2\ntap 🎮\nwait 5\ntap Play\nwait 5\ntap ✕\nwait 2\n",
       "Leave",
       {"Continue", "Continue"},
       "set key_level 101\n"},
      {"tap startbutton\nwait 5\nsolve\nwait 14\n",
       "GoldImage",
       {R"(GoldText "[^"]*")", R"(GoldText "[^"]*")"},
       "set key_level 8\n"},
      // A mini game's card: its picture before its words and its button.
      {"tap ui/gear\nwait 2\ntap 🎮\nwait 5\n", "picture", {R"(line "[^"]*")", "Play"}, "set key_level 101\n"},
      // A booster's offer: the count after the booster's picture.
      {"tap startbutton\nwait 5\ntap FindButton\nwait 3\n",
       "Tool",
       {R"(Amount "x\d+")", R"(Amount "x\d+")"},
       "set fun_find 0\nset key_level 30\n"},
      // The final prize's four rewards, the coins first.
      {"tap 🏆\nwait 3\ntap prize\nwait 3\n",
       R"(amount "X5000")",
       {R"(amount "X10")", R"(amount "X10")"},
       "set normal_stars 15000\nset key_level 200\n"},
      // A chest's rewards fly into counters set in the same order: the first reward's counter first.
      {"play 2\nuntil Get_ 20\nwait 1\ntap Get_\nuntil Continue 15\nwait 2\ntap Continue\nwait 3\ntap \"Level "
       "{0}\"\nwait 3\ntap Play\nwait 6\ntap FindButton\nwait 3\nsolve\nwait 10\ntap Get_\nwait 4\ntap "
       "FindButton\nwait 3\nsolve\nwait 11\ntap 540 1385\nwait 0.3\n",
       "counter",
       {"counter", "counter"},
       "start\nwait 4\nplay 2\nwait 3\nplay 2\nwait 8\nquit\n"},
      // The new tiles a win brings: the set's first picture first, in each of the two rows (the dialog's cells are
      // 130 wide; the victory behind shows two smaller ones of the same names).
      {"tap startbutton\nwait 5\nsolve\nwait 14\n",
       R"(tile0(?= \[\S+ 130x))",
       {R"(tile1(?= \[\S+ 130x))", R"(tile5(?= \[\S+ 130x))"},
       "start\nwait 4\nplay 2\nwait 3\nplay 2\nwait 8\nquit\nset key_level 31\n"},
      // A win of two stars lights them from the side reading starts at, as the level's star bar fills.
      {"tap startbutton\nwait 5\nsolve 1\nwait 150\nsolve\nwait 14\ntap OK\nwait 4\n",
       "star0",
       {"slot2", "star1"},
       "start\nwait 4\nplay 2\nwait 3\nplay 2\nwait 8\nquit\nset key_level 150\n"},
      // The level's start dialog lights its stars the same way.
      {"tap card\nwait 4\ntap \"Level {0}\"\nwait 3\n",
       R"(star0(?= \[\S+ 130x))",
       {R"(star1(?= \[\S+ 130x))", R"(star2(?= \[\S+ 130x))"},
       "start\nwait 4\nplay 2\nwait 3\nplay 2\nwait 8\nquit\nset key_level 150\n"},
      // The stars under a world-trip marker of a level won with two of them: the first lit at the reading side.
      {"tap card\nwait 4\n",
       R"(star0(?= \[\S+ 44x44))",
       {R"(star1(?= \[\S+ 44x44))", R"(star1(?= \[\S+ 44x44))"},
       "set key_level 150\n",
       twoStars},
      // The chapter map's island: its levels from the reading side, each entry's stars as the marker's.
      {"tap card\nwait 4\ntap 340 560\nwait 3\n",
       R"(number "1")",
       {R"(number "2")", R"(number "4")"},
       "set key_level 20\n",
       chapters},
      {"tap card\nwait 4\ntap 340 560\nwait 3\n", "star0", {"star1", "star1"}, "set key_level 20\n", chapters},
      // The language list: each row's first name at the side reading starts at.
      {"tap ui/gear\nwait 2\ntap LanguageDropdown\nwait 2\n", "English", {"Português", "Bahasa Melayu"}},
  };
  for (const Case& c : cases)
    for (const auto& [language, fromRight] : {std::pair{"English", false}, {"Arabic", true}}) {
      const std::string tree = TreeAfter(std::string("set key_user_language ") + language + "\n" + c.setup +
                                             "start\nwait 6\ntap ✕\nwait 2\n" + c.route,
                                         {1080, 1920}, c.saved);
      const auto lead = Rects(tree, c.lead);
      ASSERT_FALSE(lead.empty()) << c.route << tree;
      for (const char* name : c.follows) {
        const auto follow = Rects(tree, name);
        const size_t nth = std::string_view(name) == c.lead ? 1 : 0;
        ASSERT_GT(follow.size(), nth) << name << tree;
        EXPECT_EQ(lead[0].Center().x > follow[nth].Center().x, fromRight)
            << language << " " << c.lead << " at " << lead[0].min.x << ", " << name << " at " << follow[nth].min.x;
      }
    }
}

TEST(ScreenShapes, AWinsCoinsFlyToTheirCounterOnTheScreenInEitherReadingOrder) {
  // The coins leave their pile (at the right of the card where the language is read from the right) on a curve
  // that swings to the right before it turns to the counter at the left: the swing stays on the screen.
  std::string taps = "tap Get_\n";
  for (int i = 0; i < 12; ++i) taps += "wait 0.1\ntree\n";
  const std::regex coin(R"(Generic\(Clone\)\n(?:[^\n]*\n){0,2}?\s+icon \[(-?\d+),(-?\d+) (\d+)x(\d+)\])");
  for (const auto& language : {"English", "Arabic"}) {
    const std::string tree = TreeAfter(std::string("set key_user_language ") + language +
                                           "\nset key_level 8\nstart\nwait 6\ntap ✕\nwait 2\ntap startbutton\nwait "
                                           "5\nsolve\nwait 14\n" +
                                           taps,
                                       {1080, 1920});
    int seen = 0;
    for (auto it = std::sregex_iterator(tree.begin(), tree.end(), coin); it != std::sregex_iterator(); ++it, ++seen) {
      const int left = std::stoi((*it)[1]), right = left + std::stoi((*it)[3]);
      EXPECT_LE(right, 1080) << language << ": a coin at " << left << " to " << right;
    }
    EXPECT_GE(seen, 20) << language << tree;
  }
}

TEST(ScreenShapes, TheShopTabSwitchPointsAtTheTabShownInEitherReadingOrder) {
  // The coins' tab comes first as the player reads; a tap on either name shows its tab, and the knob points at it.
  struct Header {
    engine::Rect coins, store, knob;
  };
  // The tab names and the switch's knob (80 wide) on their row, after `taps`.
  const auto header = [](const std::string& language, const std::string& taps) {
    const std::string tree = TreeAfter(
        "set key_user_language " + language + "\nset key_level 4\nstart\nwait 6\ntap ✕\nwait 2\ntap 🛍️\nwait 2\n" + taps,
        {1080, 1920});
    std::optional<Header> found;
    for (const auto& knob : Rects(tree, "knob"))
      if (knob.Width() == 80) {
        const auto onRow = [&](const char* name) {
          for (const auto& r : Rects(tree, std::string(name) + R"( "[^"]*")"))
            if (r.min.y < knob.Center().y && knob.Center().y < r.max.y) return std::optional(r);
          return std::optional<engine::Rect>();
        };
        if (auto coins = onRow("Coins"), store = onRow("Store"); coins && store) found = Header{*coins, *store, knob};
      }
    EXPECT_TRUE(found) << tree;
    return found.value_or(Header{});
  };
  const auto tap = [](const engine::Rect& r) {
    return "tap " + std::to_string(int(r.Center().x)) + " " + std::to_string(int(r.Center().y)) + "\nwait 1\n";
  };
  for (const auto& [language, fromRight] : {std::pair{"English", false}, {"Arabic", true}}) {
    SCOPED_TRACE(language);
    const Header first = header(language, "");
    EXPECT_EQ(first.coins.Center().x > first.store.Center().x, fromRight);
    const auto pointsAt = [](const Header& h, bool store) {
      const float x = h.knob.Center().x;
      const float shown = (store ? h.store : h.coins).Center().x, other = (store ? h.coins : h.store).Center().x;
      return std::abs(x - shown) < std::abs(x - other);
    };
    EXPECT_TRUE(pointsAt(first, true)) << "the store shows first, the knob at " << first.knob.min.x;
    const Header coins = header(language, tap(first.coins));
    EXPECT_TRUE(pointsAt(coins, false)) << "after a tap on the coins, the knob at " << coins.knob.min.x;
    const Header store = header(language, tap(first.coins) + tap(first.store));
    EXPECT_TRUE(pointsAt(store, true)) << "after a tap on the store, the knob at " << store.knob.min.x;
  }
}

TEST(ScreenShapes, TheThemesToggleHangsClearOfTheTopCounters) {
  for (const app::ScreenSize shape : {app::ScreenSize{1080, 1920}, app::ScreenSize{720, 1280}}) {
    const std::string tree =
        TreeAfter("set key_level 8\nset key_daily_bonus_is_geted 1\nstart\nwait 6\ntap 🖼️\nwait 2\n", shape);
    const auto toggle = Rects(tree, R"(TopTile\(Clone\))");
    ASSERT_EQ(toggle.size(), 1u) << tree;
    int counters = 0;
    for (const auto& icon : Rects(tree, "icon"))
      if (icon.min.y < 0.05f * float(shape.height)) {  // the counters' pictures on the top bar
        ++counters;
        EXPECT_GE(toggle.front().min.y, icon.max.y) << shape.width << ": the toggle's top under a counter";
      }
    EXPECT_GE(counters, 2) << tree;
  }
}

TEST(ScreenShapes, TheWaitingFinalPrizeStandsClearOfItsRibbon) {
  // Its breath swells it by 6 %: at any moment of it the chest keeps off the ribbon's words.
  for (const char* wait : {"wait 3\n", "wait 3.7\n"}) {
    const std::string tree = TreeAfter(std::string("set normal_stars 15000\nset key_level 200\nstart\nwait 6\ntap ✕\n"
                                                   "wait 2\ntap 🏆\n") +
                                           wait,
                                       {1080, 1920});
    const auto prize = Rects(tree, "prize"), ribbon = Rects(tree, "ribbon");
    ASSERT_EQ(prize.size(), 1u) << tree;
    ASSERT_FALSE(ribbon.empty()) << tree;
    EXPECT_LE(prize.front().max.y, ribbon.back().min.y) << wait;
  }
}

TEST(ScreenShapes, ADragBetweenThePictureSetCardsScrollsTheirList) {
  // A drag that starts in the gap between two columns of cards, on the home's tiles page and on both pages of the
  // themes opened over the pause page, whose lists are drawn on an inset backdrop; right to left as well.
  const std::string home = "set key_level 30\nstart\nwait 6\ntap ✕\nwait 2\ntap 🖼️\nwait 2\ntap Tiles\nwait 2\n";
  const std::string pause =
      "set key_level 30\nstart\nwait 6\ntap ✕\nwait 2\ntap startbutton\nwait 6\ntap pause\nwait 2\ntap 🖼️\nwait 2\n";
  struct Case {
    std::string open;
    int x;  // between the first two columns
  };
  const Case cases[] = {{home, 540},
                        {pause, 415},
                        {pause + "tap tiles\nwait 2\n", 540},
                        {"set key_user_language Arabic\n" + pause, 663},
                        {"set key_user_language Arabic\n" + pause + "tap tiles\nwait 2\n", 540}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    const std::string x = std::to_string(c.x), drag = "drag " + x + " 1300 " + x + " 800\nwait 1\n";
    // The cards of the themes over the pause page, or of the home's page.
    const auto cards = [](const std::string& tree) {
      const size_t panel = tree.find(" Theme(Clone)\n");
      return Rects(panel == std::string::npos ? tree : tree.substr(panel), R"(Button\(Clone\))");
    };
    const auto before = cards(TreeAfter(c.open, {1080, 1920}));
    const auto after = cards(TreeAfter(c.open + drag, {1080, 1920}));
    ASSERT_GE(before.size(), 2u);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& card : before)
      EXPECT_FALSE(card.min.x <= float(c.x) && float(c.x) <= card.max.x && card.min.y <= 1300 && 1300 <= card.max.y)
          << "the drag starts on a card, not between two";
    EXPECT_LT(after.front().min.y, before.front().min.y - 300) << "the list did not move";
  }
}

TEST(ScreenShapes, TheMilestoneRowsKeepTheirWordsInsideAndClearOfTheClaim) {
  struct Screen {
    const char* script;
    const char* block;  // the row's card
  };
  // Long Portuguese and Japanese names; every other row of the older screen puts its words where its picture was.
  const Screen screens[] = {
      {"set key_user_language Portuguese\nset exp_23_milestone A\nset key_level 14\n", "mask"},
      {"set key_user_language Japanese\nset normal_stars 15000\nset key_level 200\n", "card"},
  };
  for (const Screen& screen : screens) {
    const std::string tree =
        TreeAfter(std::string(screen.script) + "start\nwait 6\ntap ✕\nwait 2\ntap 🏆\nwait 3\n", {1080, 1920});
    const auto blocks = Rects(tree, screen.block), claims = Rects(tree, "Claim");
    const auto across = [](const engine::Rect& a, const engine::Rect& b) {
      return a.min.y < b.max.y && b.min.y < a.max.y;
    };
    int rows = 0;
    for (const auto& words : Rects(tree, R"(desc "[^"]+")"))
      for (const auto& block : blocks)
        if (words.min.y >= block.min.y && words.max.y <= block.max.y)
          for (const auto& claim : claims)
            if (across(words, claim)) {
              ++rows;
              EXPECT_GE(words.min.x, block.min.x + 12) << screen.block << ": words at " << words.min.y << " stick out";
              EXPECT_LE(words.max.x, claim.min.x - 24)
                  << screen.block << ": words at " << words.min.y << " run into the claim";
            }
    EXPECT_GE(rows, 3) << tree;
  }
}

TEST(ScreenShapes, ThePlayersStarsStandBesideTheRowsNotOnThem) {
  // 721 stars lie in the band of the 720 row: its bubble shows on the track under that row's star.
  for (const app::ScreenSize shape : {app::ScreenSize{1080, 1920}, app::ScreenSize{720, 1280}, {1080, 2400}}) {
    const std::string tree =
        TreeAfter("set normal_stars 721\nset key_level 41\nstart\nwait 6\ntap ✕\nwait 2\ntap 🏆\nwait 3\n", shape);
    const auto bubbles = Rects(tree, "bubble"), cards = Rects(tree, "card");
    ASSERT_EQ(bubbles.size(), 1u) << tree;
    ASSERT_GE(cards.size(), 3u) << tree;
    for (const auto& card : cards)
      EXPECT_FALSE(bubbles.front().Overlaps(card)) << shape.width << "x" << shape.height << ": the bubble ends at "
                                                   << bubbles.front().max.x << " on the card from " << card.min.x;
  }
}

TEST(ScreenShapes, TheThemesOpenedFromThePausePageCoverIt) {
  // The pause page stays open under the themes: its title and close button must not show above their ribbon.
  for (const app::ScreenSize shape : {app::ScreenSize{1080, 1920}, app::ScreenSize{720, 1280}, {1080, 2400}}) {
    const std::string tree = TreeAfter(
        "set key_level 4\nstart\nwait 6\ntap ✕\nwait 2\ntap startbutton\nwait 6\ntap pause\nwait 2\ntap 🖼️\nwait 2\n",
        shape);
    const size_t split = tree.find(" Theme(Clone)\n");
    ASSERT_NE(split, std::string::npos) << tree;
    const std::string pause = tree.substr(0, split), themes = tree.substr(split);
    const auto themeCard = Rects(themes, "card"), themeBand = Rects(themes, "band");
    ASSERT_EQ(themeCard.size(), 1u) << tree;
    ASSERT_EQ(themeBand.size(), 1u) << tree;
    std::vector<engine::Rect> covered = Rects(pause, "Container");
    ASSERT_EQ(covered.size(), 1u) << tree;
    for (const char* name : {"band", "close"}) covered.push_back(Rects(pause, name).at(0));
    for (const auto& r : covered) {
      EXPECT_GE(r.min.y, themeBand.front().min.y) << shape.width << "x" << shape.height << ": a part of the pause "
                                                  << "page at " << r.min.x << "," << r.min.y << " shows above";
      EXPECT_LE(r.max.y, themeCard.front().max.y) << shape.width << "x" << shape.height;
    }
  }
}

TEST(ScreenShapes, TheLandmarksNamePlatesKeepClearOfTheLevelButtons) {
  // Level 5's button stands beside "Harbour Light", whose plate once ran 40 px under it.
  for (const app::ScreenSize shape : {app::ScreenSize{1080, 1920}, app::ScreenSize{720, 1280}}) {
    const std::string tree = TreeAfter("set key_level 8\nstart\nwait 6\ntap ✕\nwait 2\ntap card\nwait 4\n", shape);
    const auto plates = Rects(tree, "name");
    ASSERT_GE(plates.size(), 3u) << tree;
    // The buttons of the first city's levels (a row's spare buttons behind a landmark keep other numbers).
    const std::regex line(R"re(WorldTripButtonView\(Clone\) \[(-?\d+),(-?\d+) (\d+)x(\d+)\]\n\s+level "(\d+)")re");
    int buttons = 0;
    for (auto it = std::sregex_iterator(tree.begin(), tree.end(), line); it != std::sregex_iterator(); ++it) {
      if (std::stoi((*it)[5]) > 15) continue;
      ++buttons;
      const float x = std::stof((*it)[1]), y = std::stof((*it)[2]);
      const engine::Rect button{{x, y}, {x + std::stof((*it)[3]), y + std::stof((*it)[4])}};
      for (const auto& plate : plates)
        EXPECT_FALSE(plate.Overlaps(button)) << shape.width << ": the plate at " << plate.min.x << "," << plate.min.y
                                             << " runs under level " << (*it)[5] << "'s button";
    }
    EXPECT_GE(buttons, 8) << tree;
  }
}

TEST(ScreenShapes, AListUnderATitleEndsUnderItsBand) {
  // A row that scrolls out at a list's top goes under the band the title stands on, not under open sky.
  struct Screen {
    const char* script;
    const char* list;
  };
  const Screen screens[] = {
      {"set key_level 8\nstart\nwait 6\ntap ✕\nwait 2\ntap card\nwait 4\n", R"(WorldTripListView\(Clone\))"},
      {"set exp_23_milestone A\nset key_level 14\nstart\nwait 6\ntap ✕\nwait 2\ntap 🏆\nwait 3\n", "list"},
      {"set normal_stars 721\nset key_level 41\nstart\nwait 6\ntap ✕\nwait 2\ntap 🏆\nwait 3\n", "list"},
  };
  for (const Screen& screen : screens)
    for (const app::ScreenSize shape : {app::ScreenSize{1080, 2400}, app::ScreenSize{720, 1280}}) {
      const std::string tree = TreeAfter(screen.script, shape);
      const auto lists = Rects(tree, screen.list), bands = Rects(tree, "TopBand");
      ASSERT_FALSE(lists.empty()) << tree;
      const engine::Rect& list = lists.back();  // the page on show (a home tab's list lies off screen too)
      const bool under = std::any_of(bands.begin(), bands.end(), [&](const engine::Rect& band) {
        return band.min.x <= list.min.x && band.max.x >= list.max.x && band.min.y <= 0 && band.max.y >= list.min.y;
      });
      EXPECT_TRUE(under) << screen.list << " at " << shape.width << "x" << shape.height << ": its top at " << list.min.y
                         << " lies under no band" << tree;
    }
}

TEST(ScreenShapes, TheWorldTripKeepsPlatesOffTheFramesBelowThem) {
  // "Big Wheel" stands right above "Sea Gate", a row higher; a tall screen shows both.
  for (const app::ScreenSize shape : {app::ScreenSize{1080, 2400}, app::ScreenSize{1080, 1920}}) {
    const std::string tree = TreeAfter("set key_level 8\nstart\nwait 6\ntap ✕\nwait 2\ntap card\nwait 4\n", shape);
    const auto frames = Rects(tree, R"(WorldTripLandmarkView\(Clone\))"), plates = Rects(tree, "name");
    ASSERT_EQ(frames.size(), plates.size()) << tree;
    int stacked = 0;
    for (size_t i = 0; i < plates.size(); ++i)
      for (size_t j = 0; j < frames.size(); ++j)
        if (i != j && plates[i].min.x < frames[j].max.x && frames[j].min.x < plates[i].max.x &&
            frames[j].min.y >= plates[i].min.y) {
          ++stacked;
          EXPECT_GE(frames[j].min.y - plates[i].max.y, 10)
              << shape.width << "x" << shape.height << ": the plate at " << plates[i].min.y << " ends at "
              << plates[i].max.y << " on the frame from " << frames[j].min.y;
        }
    if (shape.height == 2400) EXPECT_GE(stacked, 1) << tree;
  }
}

TEST(ScreenShapes, TheOlderMilestoneRowsKeepTheirWordsClearOfTheirTiles) {
  // A picture-set reward shows three of its tiles; at these stars a row of either arrangement names a set.
  for (const char* stars : {"150", "800"}) {
    const std::string tree = TreeAfter(std::string("set exp_23_milestone A\nset key_level 14\nset normal_stars ") +
                                           stars + "\nstart\nwait 6\ntap ✕\nwait 2\ntap 🏆\nwait 3\n",
                                       {1080, 1920});
    const auto tiles = Rects(tree, R"(tile\d)");
    int rows = 0;
    for (const auto& words : Rects(tree, R"(desc "[^"]+ Tile")"))
      for (const auto& tile : tiles)
        if (tile.min.y < words.max.y && words.min.y < tile.max.y) {
          ++rows;
          EXPECT_TRUE(tile.min.x >= words.max.x + 8 || tile.max.x <= words.min.x - 8)
              << stars << ": a tile at " << tile.min.x << ".." << tile.max.x << " on the words at " << words.min.x
              << ".." << words.max.x;
        }
    EXPECT_GE(rows, 3) << stars << tree;
  }
}

TEST(ScreenShapes, TheComboCounterAndItsBannersLeaveTheBoardsTilesUncovered) {
  // Level 71's board is seven tiles wide and ten high: on a 9:16 screen it reaches up to the top bar.
  for (const app::ScreenSize shape : {app::ScreenSize{1080, 1920}, app::ScreenSize{720, 1280}, {1080, 2400}}) {
    const std::string tree = TreeAfter(
        "set key_level 71\nstart\nwait 6\ntap ✕\nwait 2\ntap startbutton\nwait 6\nsolve 4\n"
        "wait 0.1\n",
        shape);
    const size_t split = tree.find(" ComboDisplay\n");
    ASSERT_NE(split, std::string::npos) << tree;
    const auto tiles = Rects(tree.substr(0, split), "bg");  // the tiles' faces, drawn before the combo display
    const auto combo = Rects(tree.substr(split), "bg");     // the counter's, then each banner's
    ASSERT_GE(tiles.size(), 20u) << tree;
    ASSERT_GE(combo.size(), 2u) << "no banner showed" << tree;
    for (const auto& part : combo)
      for (const auto& tile : tiles)
        EXPECT_FALSE(part.min.x < tile.max.x - 1 && tile.min.x < part.max.x - 1 && part.min.y < tile.max.y - 1 &&
                     tile.min.y < part.max.y - 1)
            << shape.width << "x" << shape.height << ": the combo at " << part.min.x << "," << part.min.y
            << " covers the tile at " << tile.min.x << "," << tile.min.y;
  }
}

TEST(ScreenShapes, TheCounterThatTakesTheDailyRewardInStandsClearOfTheDialog) {
  for (const app::ScreenSize shape : {app::ScreenSize{1080, 1920}, app::ScreenSize{720, 1280}, {1080, 2400}}) {
    // The day's claim opens its reward; that reward's claim brings the counter that the coins fly into.
    const std::string tree =
        TreeAfter("set key_level 8\nstart\nwait 6\ntap Claim\nwait 1.5\ntap Claim\nwait 0.6\n", shape);
    const size_t popup = tree.find(" ItemAmout(Clone)\n");
    ASSERT_NE(popup, std::string::npos) << tree;
    const auto counters = Rects(tree.substr(popup), "counter");
    ASSERT_FALSE(counters.empty()) << tree;
    std::vector<engine::Rect> words = Rects(tree, R"(Come back tomorrow for more "[^"]+")");
    for (const char* name : {R"(amount "X\d+")", "ribbon"})
      for (const auto& r : Rects(tree, name)) words.push_back(r);
    ASSERT_GE(words.size(), 3u) << tree;
    for (const auto& w : words)
      EXPECT_FALSE(counters.front().Overlaps(w))
          << shape.width << "x" << shape.height << ": the counter on the dialog at " << w.min.x << "," << w.min.y;
  }
}

TEST(ScreenShapes, AMiniGameSpansAWideScreenAndShowsItsLowestShelf) {
  const app::ScreenSize shapes[] = {{1440, 1920}, {1080, 1620}, {1080, 1920}};
  for (const auto shape : shapes) {
    const std::string tree = TreeAfter(
        "set key_level 101\nstart\nwait 6\ntap ✕\nwait 2\ntap ui/gear\nwait 2\ntap 🎮\nwait 5\ntap Play\nwait 5\n",
        shape);
    const auto bar = Rects(tree, "band");
    ASSERT_FALSE(bar.empty()) << tree;
    EXPECT_LE(bar.front().min.x, 0) << shape.width;
    EXPECT_GE(bar.front().max.x, float(shape.width)) << shape.width;
    const auto shelves = Rects(tree, "content");  // the separators' boards, top to bottom
    ASSERT_GE(shelves.size(), 8u) << tree;
    for (const auto& shelf : shelves) {
      EXPECT_GE(shelf.min.y, bar.front().max.y) << shape.width << "x" << shape.height;
      EXPECT_LE(shelf.max.y, float(shape.height)) << shape.width << "x" << shape.height;
    }
  }
}

TEST(ScreenShapes, AMiniGamesCloseButtonKeepsClearOfTheTopBarsOtherParts) {
  const std::string lobby = "set key_level 101\nstart\nwait 6\ntap ✕\nwait 2\ntap ui/gear\nwait 2\ntap 🎮\nwait 5\n";
  const app::ScreenSize shapes[] = {{1080, 1920}, {1080, 2400}, {720, 1280}, {1080, 1620}, {1440, 1920}};
  for (const auto shape : shapes) {
    // The IQ Game's Play is the lobby's first, High Heels' its second.
    const auto plays = Rects(TreeAfter(lobby, shape), "Play");
    ASSERT_EQ(plays.size(), 2u);
    for (const auto& play : plays) {
      const engine::Vec2 at = play.Center();
      const std::string tree =
          TreeAfter(lobby + "tap " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) + "\nwait 5\n", shape);
      const auto close = Rects(tree, "close");
      ASSERT_FALSE(close.empty()) << tree;
      engine::Rect disc = close.back();
      disc.max.y += 8;  // the button's lip hangs below its face
      std::vector<engine::Rect> parts = Rects(tree, "(?:title|counter|iq|bar)");
      ASSERT_GE(parts.size(), 2u) << tree;
      for (const auto& part : parts)
        EXPECT_FALSE(disc.Overlaps(part))
            << shape.width << "x" << shape.height << ": the close at " << disc.min.x << "," << disc.min.y
            << " covers the part at " << part.min.x << "," << part.min.y;
    }
  }
}

TEST(ScreenShapes, TheShopPagesPicturesStandClearOfTheirNeighbours) {
  for (const app::ScreenSize shape : {app::ScreenSize{1080, 1920}, app::ScreenSize{720, 1280}, {1080, 2400}}) {
    const std::string tree = TreeAfter("set key_level 8\nstart\nwait 6\ntap ✕\nwait 2\ntap 🛍️\nwait 2\n", shape);
    const size_t page = tree.find(" ShopB(Clone)\n");
    ASSERT_NE(page, std::string::npos) << tree;
    const std::string shop = tree.substr(page);
    const auto title = Rects(shop, "title"), art = Rects(shop, "Art"), toggle = Rects(shop, "switch");
    ASSERT_FALSE(title.empty() || art.empty() || toggle.empty()) << shop;
    EXPECT_GE(art.front().min.y, title.front().max.y) << shape.width << "x" << shape.height;
    EXPECT_LE(art.front().max.y, toggle.front().min.y) << shape.width << "x" << shape.height;
    // The bundle's Sale tag stands above its picture, whose corner holds the crossed-out advert badge.
    const size_t bundle = shop.find(" 4B(Clone) [");
    ASSERT_NE(bundle, std::string::npos) << shop;
    const auto tag = Rects(shop.substr(bundle), R"(Off "[^"]+")"), picture = Rects(shop.substr(bundle), "Picture");
    ASSERT_FALSE(tag.empty() || picture.empty()) << shop;
    EXPECT_LE(tag.front().max.y, picture.front().min.y) << shape.width << "x" << shape.height;
  }
}

// A long name of a shop row takes two lines rather than shrinking far below its fellows, and stays clear of the
// amount under it and of the button beside it.
TEST(ScreenShapes, TheShopRowsLongNameKeepsItsSizeClearOfItsAmountAndButton) {
  for (const char* language : {"Ukrainian", "Russian", "English"}) {
    const std::string tree = TreeAfter(std::string("set key_user_language ") + language +
                                           "\nset key_level 8\nstart\nwait 6\ntap ✕\nwait 2\ntap 🛍️\nwait 2\n",
                                       {1080, 1920});
    const size_t row = tree.find(" 5B(Clone) [");
    ASSERT_NE(row, std::string::npos) << tree;
    const std::string free = tree.substr(row, tree.find("(Clone) [", row + 12) - row);
    std::smatch sizes;
    ASSERT_TRUE(std::regex_search(free, sizes, std::regex(R"(Free Coins "[^"]+" \[[^\]]+\] (\d+)/(\d+))"))) << free;
    EXPECT_GE(std::stof(sizes[1]), 0.75f * std::stof(sizes[2])) << language;
    const auto name = Rects(free, R"(Free Coins "[^"]+")");
    ASSERT_EQ(name.size(), 1u) << free;
    const auto amount = Rects(free, R"(Value "[^"]*")"), button = Rects(free, "Free");
    ASSERT_FALSE(amount.empty() || button.empty()) << free;
    EXPECT_FALSE(name.front().Overlaps(amount.front())) << language;
    EXPECT_FALSE(name.front().Overlaps(button.front())) << language;
  }
}

// A title's words keep clear of their pill's rounded ends, and, on two lines, stand on the pill's face above its lip:
// the daily puzzle's long Russian title, and the mini game's Indonesian name on its top bar.
TEST(ScreenShapes, ATitleKeepsClearOfItsPillsEndsAndStandsOnItsFace) {
  const struct {
    const char* script;
    const char* words;
    size_t count;
  } pages[] = {
      {"set key_first_open 0\nset key_user_language Russian\nset key_level 8\nstart\nwait 6\n"
       "advance 25\nquit\nstart\nwait 6\ntap ✕\nwait 2\ntap 🪴\nwait 4\n",
       R"(text "Ежедневная головоломка")", 1},
      {"set key_user_language Indonesian\nset key_level 101\nstart\nwait 6\ntap ✕\nwait 2\ntap ui/gear\nwait 2\n"
       "tap 🎮\nwait 5\ntap Play\nwait 5\n",
       R"(words "Sepatu Hak Tinggi")", 1},
  };
  for (const auto& page : pages) {
    for (const app::ScreenSize shape : {app::ScreenSize{1080, 1920}, app::ScreenSize{1080, 2400}}) {
      SCOPED_TRACE(std::string(page.words) + " " + std::to_string(shape.height));
      const std::string tree = TreeAfter(page.script, shape);
      const auto words = Rects(tree, page.words);
      ASSERT_EQ(words.size(), page.count) << tree;
      const auto pills = Rects(tree, "(?:title|ribbon)");
      for (const auto& w : words) {
        const auto pill = std::ranges::find_if(pills, [&w](const engine::Rect& p) {
          return p.min.x <= w.min.x && p.max.x >= w.max.x && p.min.y <= w.min.y && p.max.y >= w.max.y;
        });
        ASSERT_NE(pill, pills.end()) << tree;
        EXPECT_GE(w.min.x - pill->min.x, 36) << "clear of the left end";
        EXPECT_GE(pill->max.x - w.max.x, 36) << "clear of the right end";
        EXPECT_LE(w.Center().y, pill->Center().y - 3) << "on the face, above the lip";  // y grows downwards
      }
    }
  }
}

TEST(ScreenShapes, ADialogOnATallScreenKeepsTheWidthItHasAtNineBySixteen) {
  // A dialog's canvas once scaled halfway to the height: on 1080x2400 the daily bonus's card came out wider and a
  // milestone row's words lost a third of their room.
  const std::string open = "set key_level 8\nstart\nwait 6\n";
  const auto usual = Rects(TreeAfter(open, {1080, 1920}), "card");
  const auto tall = Rects(TreeAfter(open, {1080, 2400}), "card");
  ASSERT_FALSE(usual.empty());
  ASSERT_FALSE(tall.empty());
  EXPECT_NEAR(tall.back().Size().x, usual.back().Size().x, 2);  // the daily bonus, the panel canvas's last card
}

}  // namespace
}  // namespace harness
