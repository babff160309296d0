// The home screen's and tutorials' parts on their own: the theme catalogue's rows and lookups, the background
// switcher, the group B bar's width tables, the chapter flag, the wrong-move tip budget and the mask tutorial.
#include <gtest/gtest.h>

#include "base/logging/log_utils.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/anim/animator.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "shell/guides.h"
#include "shell/home_controller.h"
#include "shell/level_guide_error_manager.h"
#include "shell/map.h"
#include "shell/theme_factory.h"
#include "shell/theme_switch.h"
#include "shell/views/home_views.h"
#include "shell_fixture.h"
#include "support/contrast.h"

namespace shell {
namespace {

// Drives single parts of the home screen directly and reads back their fields, events and log
// lines. The fixture registers the home views when it is constructed, before a test body loads or
// builds its part. Frames and RunFor move the engine on where a result arrives later; a check with
// neither before it pins down what happens inside the call itself. The game instance, the asset
// store and the tip manager are reached through shared instances, so a test sets the level or mode
// it depends on before using them.
class HomePartsTest : public testing::ShellTest {
 protected:
  HomePartsTest() { views::RegisterHomeViews(); }
  static data::GameInstance& Game() { return data::GameInstance::Instance(); }
};

TEST_F(HomePartsTest, AThemeKindRowReadsItsKindsAndConditions) {
  ThemeTypeDataSo table;
  const ThemeTypeData several = table.Parse({"7", "2|8", "3|5", "0", "1"});
  EXPECT_EQ(several.ID, 7);
  // The kinds in a cell combine into one number, here 2 and 8 into 10, while the third cell stays
  // a list of separate conditions.
  EXPECT_EQ(several.Type, 10);
  EXPECT_EQ(several.UnlockCondidionList, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(several.UnlockCondidion, 0);
  EXPECT_EQ(several.Extra, 1);
  // The two bad cells end differently: "x" in the list column leaves the list empty, not holding a
  // 0, while "note" in the single-number column becomes 0.
  const ThemeTypeData one = table.Parse({"4", "16", "x", "note", "2"});
  EXPECT_EQ(one.Type, 16);
  EXPECT_EQ(one.UnlockCondidion, 0) << "a cell that is no number reads 0";
  EXPECT_TRUE(one.UnlockCondidionList.empty());
  // Four cells are one short of a full row. That throws, unlike an unreadable cell, which is
  // tolerated.
  EXPECT_THROW(table.Parse({"1", "2", "3", "4"}), std::invalid_argument);
}

TEST_F(HomePartsTest, TheFactoryNamesEveryListedThemeAndFallsBackForOthers) {
  auto* factory = engine::Assets::Instance().Load<ThemeFactory>(ThemeFactory::kAddress);
  ASSERT_NE(factory, nullptr);
  for (int32_t id = 0; id < data::GameInstance::TotalTheme; ++id) {
    EXPECT_NE(factory->GetThemeName(id), "Error") << id;
    EXPECT_FALSE(factory->LoadBigImg(id).empty()) << id;
    EXPECT_EQ(factory->GetTileOrder(id), id);
  }
  // Id 40 stands for a theme outside the catalogue. Lookups answer with a fallback and do not
  // throw: the name "Error", an empty picture, condition -2 and an invalid handle.
  EXPECT_EQ(factory->GetThemeName(40), "Error");
  EXPECT_TRUE(Logged("Dont Match Name!!!!"));
  EXPECT_TRUE(factory->LoadSmallImg(40).empty());
  EXPECT_EQ(factory->GetThemeCondition(40), -2);
  EXPECT_EQ(factory->GetTileMultiCondition(10, 1), 100) << "the lantern theme's event";
  // Position 1 exists for theme 10 and position 2 does not; the answer is the same -2 that an
  // unknown theme gives, so only the log line tells the two apart.
  EXPECT_EQ(factory->GetTileMultiCondition(10, 2), -2);
  EXPECT_TRUE(Logged("Out of Index!!!!"));
  EXPECT_FALSE(factory->LoadBigImgAsync(40).Valid());
}

TEST_F(HomePartsTest, TheSwitcherAnnouncesLoadedPicturesAndTopBandsOnlyWhereThemesHaveOne) {
  ThemeSwitch themes;
  std::vector<std::string> big, top;
  // Declared after the vectors and so destroyed before them: the handlers registered with it hold
  // the vectors by reference.
  engine::Lifetime life;
  themes.OnSwitchBig.Add(life, [&](const std::string& art) { big.push_back(art); });
  themes.OnSwitchTop.Add(life, [&](const std::string& art) { top.push_back(art); });
  themes.Load(5);
  EXPECT_TRUE(big.empty()) << "a picture arrives on a later frame";
  Frames(2);
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(big[0], LoadThemeSprite(ThemeBigAddress(5)));
  ASSERT_EQ(top.size(), 1u);
  EXPECT_FALSE(top[0].empty()) << "theme 5 has a top band";
  // The comparison above loads only the big picture's address, so this single reference to the top
  // band is the switcher's own.
  EXPECT_EQ(engine::Assets::Instance().RefCount(ThemeTopAddress(5)), 1);

  themes.Load(4);
  // No frame has run since Load(4), so the empty announcement and the release of theme 5's band
  // both happen inside the call; only the big picture needs the frames further down.
  ASSERT_EQ(top.size(), 2u) << "a theme without a band says so at once";
  EXPECT_TRUE(top[1].empty());
  EXPECT_EQ(engine::Assets::Instance().RefCount(ThemeTopAddress(5)), 0) << "the old band is released";
  Frames(2);
  EXPECT_EQ(themes.BigReference, LoadThemeSprite(ThemeBigAddress(4)));

  // A new scene asks again: what is held comes back without a load.
  themes.Check(4);
  // Again no frame in between: Check raised the third announcement itself.
  ASSERT_EQ(big.size(), 3u);
  EXPECT_EQ(big[2], themes.BigReference);
}

TEST_F(HomePartsTest, TheGroupBBarSharesItsWidthForEveryNumberOfHiddenTabs) {
  engine::Node& bar = kit::CanvasRoot("bar");
  engine::Node& row = kit::Place(bar, "row", {0.5f, 0.5f}, {1000, 132});
  auto& layout = row.Add<BottomBtnVisable>();
  layout.bottombgrt = &row;
  struct Case {
    int32_t hidden, width, extra;
  };
  // floor(floor(1000 / shown) x 0.89), and what is left over for the chosen tab.
  const Case cases[] = {{0, 178, 110}, {1, 222, 112}, {2, 296, 112}, {3, 445, 110}};
  // With two tabs hidden, three share 1000: 333 each, times 0.89 is 296.37, cut to 296, and 1000 -
  // 3 x 296 leaves 112. The hidden count must be set before Measure, which fills that count's
  // entry, and Init then makes the entry current.
  for (Case c : cases) {
    layout.mHideButtonCount = c.hidden;
    layout.Measure();
    EXPECT_EQ(layout.mButtonWidths[static_cast<size_t>(c.hidden)], c.width) << c.hidden;
    EXPECT_EQ(layout.mSelectSizes[static_cast<size_t>(c.hidden)], c.extra) << c.hidden;
    layout.Init();
    EXPECT_EQ(layout.mCurrentWidth * layout.showbutton + layout.currentselectsize, 1000) << "the tabs fill the bar";
  }
  // Each count has its own entry: measuring three hidden tabs overwrote nothing measured before.
  for (Case c : cases) {
    EXPECT_EQ(layout.mButtonWidths[static_cast<size_t>(c.hidden)], c.width) << c.hidden;
    EXPECT_EQ(layout.mSelectSizes[static_cast<size_t>(c.hidden)], c.extra) << c.hidden;
  }
}

TEST_F(HomePartsTest, AFlagShowsItsChapterStarsUpToTheTarget) {
  engine::Node& node = kit::CanvasRoot("flag");
  auto& flag = node.Add<Flag>();
  auto& text = kit::Figure(node, "");
  flag.progressText = text;
  Frames(1);
  flag.TargetProgress = 45;
  int completed = 0;
  engine::Lifetime life;
  flag.onComplete.Add(life, [&] { ++completed; });
  struct Case {
    int32_t given, shown, state;
    const char* text;
  };
  // The states run from 0 with no stars, through 1 on the way, to 2 at the target. The last case
  // gives 60 against a target of 45, so progress and text both stop at 45.
  for (Case c : {Case{0, 0, 0, "0/45"}, Case{12, 12, 1, "12/45"}, Case{60, 45, 2, "45/45"}}) {
    flag.SetProgress(c.given);
    EXPECT_EQ(flag.Progress(), c.shown);
    EXPECT_EQ(flag.State(), c.state);
    EXPECT_EQ(text.Text(), c.text);
  }
  // 0 and 12 fall short of 45, so the one completion comes from the capped 60.
  EXPECT_EQ(completed, 1);
}

TEST_F(HomePartsTest, TheFirstLevelsGiveThreeNoPathTipsAnAttemptAndLaterOnesNone) {
  auto& tips = LevelGuideErrorManager::Instance();
  auto& game = Game();
  game.CurrentChallengeMode = data::ChallengeMode::Normal;
  // The level is set before Init here and again below, where level 6 gets no tips at all.
  game.SetCurrentLevel(3);
  tips.Init();
  base::logging::LogUtils::SetLogEnabled(true);  // the debug lines
  EXPECT_TRUE(tips.AddNoPathCount());
  EXPECT_TRUE(tips.AddNoPathCount());
  EXPECT_TRUE(tips.AddMoreTurnsCount()) << "each kind has its own three";
  // The logged number is the count before the call: More Turns has been asked for just once, and
  // its line reads 0.
  EXPECT_TRUE(Logged("Guide Level No Path Error isNeedTip = True,count = 0"));
  EXPECT_TRUE(Logged("Guide Level More Turns Error isNeedTip = True\uff0ccount = 0")) << "its comma is full width";
  EXPECT_TRUE(tips.AddNoPathCount());
  // The fourth request since Init is refused; the More Turns request in between used up none of
  // these three.
  EXPECT_FALSE(tips.AddNoPathCount());
  tips.Init();  // a restart
  EXPECT_TRUE(tips.AddNoPathCount());
  game.SetCurrentLevel(6);
  tips.Init();
  EXPECT_FALSE(tips.AddNoPathCount());
  EXPECT_FALSE(tips.AddMoreTurnsCount());
}

TEST_F(HomePartsTest, AMaskTutorialClosesOnceHalfASecondAfterItsTapAndStoresItsFlag) {
  engine::Node* guide = engine::Assets::Instance().Instantiate("Guide/Time");
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->Name(), "time(Clone)");
  auto* mask = guide->Get<GenericGuide>();
  ASSERT_NE(mask, nullptr);
  int closed = 0;
  // This handler only counts and leaves the node in place, so the mask can still be tapped and
  // watched afterwards.
  mask->closeGuide = [&](engine::Node&) { ++closed; };
  Frames(1);
  mask->OnMaskClick();
  RunFor(0.2f);
  mask->OnMaskClick();  // a second tap while it closes
  EXPECT_EQ(closed, 0);
  // Now 0.6 s after the first tap but 0.4 s after the second. The guide has closed, so the second
  // tap did not restart the half second.
  RunFor(0.4f);
  EXPECT_EQ(closed, 1);
  // A second close queued by the second tap would fall due at 0.7 s, within this further second.
  RunFor(1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(data::PlayerConfig::Get(data::Flag::TimeGuideIsTriggered));

  // The other mask tutorials store their own flags; one of another name stores none.
  for (auto [address, flag] : {std::pair{"Guide/Rocket", data::Flag::LevelRockGuideIsTriggered},
                               {"Guide/Bomb_B", data::Flag::LevelBombGuideIsTriggered},
                               {"Guide/Countdown", data::Flag::LevelCountDownGuideIsTriggered}}) {
    engine::Node* other = engine::Assets::Instance().Instantiate(address);
    ASSERT_NE(other, nullptr);
    other->Get<GenericGuide>()->closeGuide = [](engine::Node&) {};
    Frames(1);
    other->Get<GenericGuide>()->OnMaskClick();
    // Read straight after the tap with no time run: the flag is stored at the tap, not when the
    // guide closes half a second later.
    EXPECT_TRUE(data::PlayerConfig::Get(flag)) << address;
  }
}

// A lesson's "Tap to continue" reads at the size of the card's words and dark enough on the cream card.
TEST_F(HomePartsTest, AMaskTutorialsTapToContinueReadsOnItsCard) {
  engine::Node* guide = engine::Assets::Instance().Instantiate("Guide/Bomb_B");
  ASSERT_NE(guide, nullptr);
  Frames(1);
  engine::Node* words = guide->FindDeep("Tap to continue");
  ASSERT_NE(words, nullptr);
  // The search by name gives the node, and its label may sit on a child, hence the lookup through
  // the children.
  const auto* label = words->GetInChildren<engine::Label>();
  ASSERT_NE(label, nullptr);
  // Compares the size after layout, which can be smaller than the size asked for, and allows one
  // unit below Body.
  EXPECT_GE(label->Layout()->FontSize(), kit::type::Body - 1);
  EXPECT_GE(tanglet::testing::Contrast(label->color, kit::Cream), 4.5f);
}

}  // namespace
}  // namespace shell
