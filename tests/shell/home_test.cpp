// The home screens in the real game: a returning player reaches the home of their group with a usable screen, the
// tabs and swipes move between the views, the chapter map opens and shuts, and the themes change the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "board/tile_save_manager.h"
#include "board/tiles_component.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "dialogs/amount_column.h"
#include "dialogs/unlimited_time.h"
#include "engine/render/drawing.h"
#include "engine/render/space.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_switches.h"
#include "kit/kit.h"
#include "kit/palette.h"
#include "play/game_controller.h"
#include "progression/world_trip.h"
#include "shell/home_controller.h"
#include "shell/map.h"
#include "shell/new_themes_panel.h"
#include "shell/scene_controller.h"
#include "shell/theme_component.h"
#include "shell/theme_factory.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/shop_dialogs.h"
#include "sidemodes/activity.h"
#include "support/contrast.h"
#include "support/harness/game_harness.h"

namespace shell {
namespace {

class HomeSceneTest : public ::testing::Test {
 protected:
  HomeSceneTest() {
    char pattern[] = "/tmp/tanglet-home-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    const char* seed = std::getenv("HOME_SEED");
    game_ = std::make_unique<harness::GameHarness>(
        harness::HarnessOptions{.dataDir = dir_, .seed = seed ? std::strtoull(seed, nullptr, 10) : 1});
  }
  ~HomeSceneTest() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }
  // A returning player at `level` who agreed to the terms earlier.
  void StartAt(int level) {
    for (auto [key, value] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                              {"key_level", std::to_string(level)},
                              {"key_first_open", "1"},
                              {"key_daily_bonus_is_geted", "1"}})
      game_->Set(key, value);
    game_->Start();
    for (int frame = 0; frame < 8 * 60 && !HomeController::Instance(); ++frame) game_->Frames(1);
    game_->Wait(1);
  }
  // The home's events view, in German, whose tab and button words are the longest.
  void OpenTheEventsInGerman() {
    game_->Set("key_user_language", "German");
    StartAt(26);
    UIManager::Instance().PopAll();
    ASSERT_NE(HomeController::Instance(), nullptr);
    HomeController::Instance()->ToEventViewForDialog();
    game_->Wait(1);
  }
  void Shot(const std::string& name) {
    const char* seed = std::getenv("HOME_SEED");
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      game_->Shot(std::filesystem::path(keep) / (name + (seed ? seed : "") + ".png"));
  }

  // The next run in these groups of experiments 32 (A: the chapter map) and 35 (A: the classic look).
  void Regroup(bool chapterMap, bool classic) {
    using experiments::ExperimentClient;
    using experiments::ExperimentGroup;
    ExperimentClient::SwitchExperimentIntoGroupForce("worldTrip_exp_32",
                                                     chapterMap ? ExperimentGroup::A : ExperimentGroup::B, true);
    ExperimentClient::SwitchExperimentIntoGroupForce("NewHomeUI_exp_35",
                                                     classic ? ExperimentGroup::A : ExperimentGroup::B, true);
    game_->Wait(0.5f);
    game_->Quit();
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(HomeSceneTest, TheWorldTripHomePlaysTheHighestLevel) {
  StartAt(25);
  ASSERT_TRUE(experiments::Exp32Manager::Instance().IsExpB());
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "WorldTripHome");
  UIManager::Instance().PopAll();  // the day's first visit opens the daily bonus over the home
  game_->Wait(1);
  ASSERT_TRUE(game_->Tap("Level 25"));
  game_->Wait(2);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
  EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), 25);
}

TEST_F(HomeSceneTest, TheWorldTripCardShowsTheLandmarkAheadAndTheLevelsWonTowardsIt) {
  auto shows = [this](std::string_view text) {
    const auto texts = game_->Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  // Four landmarks reached: the Windmill is next, six levels after the Clock Tower's level 22; three are won.
  std::ofstream(dir_ / "WorldTripStorage") << R"({"unlockLandmarkID":5})";
  StartAt(26);
  ASSERT_EQ(engine::Scenes::Instance().ActiveName(), "WorldTripHome");
  UIManager::Instance().PopAll();
  game_->Wait(1);
  EXPECT_TRUE(shows("Windmill"));
  EXPECT_TRUE(shows("3/6"));
  EXPECT_FALSE(shows("World Trip"));
  Shot("trip_card");

  game_->Quit();
  StartAt(301);  // past the last chapter: no landmark lies ahead
  UIManager::Instance().PopAll();
  game_->Wait(1);
  EXPECT_TRUE(shows("World Trip"));
  EXPECT_FALSE(shows("Windmill"));
}

// A chapter's celebration waits on the world-trip map: back from a win, the home hands over to it when the highest
// level is the first level of its chapter (from the chapter table), and only then.
TEST_F(HomeSceneTest, AChapterToCelebrateTakesTheWorldTripHomeToTheMapAtTheChaptersFirstLevel) {
  const struct {
    int level;
    const char* scene;
  } cases[] = {{16, "WorldTrip"}, {36, "WorldTrip"}, {20, "WorldTripHome"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    StartAt(c.level);
    ASSERT_TRUE(experiments::Exp32Manager::Instance().IsExpB());
    ASSERT_EQ(engine::Scenes::Instance().ActiveName(), "WorldTripHome");
    progression::WorldTripSaveSystem::Instance().SetNeedPlayChapter(true);  // as the win that reached the level
    SceneController::Instance().ToWorldTripHome();
    game_->Wait(4);
    EXPECT_EQ(engine::Scenes::Instance().ActiveName(), c.scene);
    game_->Quit();
  }
}

TEST_F(HomeSceneTest, TheWorldTripCardNamesTheLandmarkInThePlayersLanguage) {
  const struct {
    const char* language;
    const char* name;  // the Windmill's
  } cases[] = {{"German", "Windmühle"}, {"Arabic", "طاحونة الهواء"}, {"Japanese", "風車"}};
  std::ofstream(dir_ / "WorldTripStorage") << R"({"unlockLandmarkID":5})";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    game_->Set("key_user_language", c.language);
    StartAt(26);
    ASSERT_EQ(engine::Scenes::Instance().ActiveName(), "WorldTripHome");
    UIManager::Instance().PopAll();
    game_->Wait(1);
    const auto texts = game_->Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.name), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Windmill"), texts.end());
    Shot(std::string("trip_card_") + c.language);
    game_->Quit();
  }
}

// The captions under the home's side buttons come at one size in their column, however long one of them is.
TEST_F(HomeSceneTest, TheSideButtonsCaptionsShareOneSize) {
  game_->Set("key_user_language", "Russian");
  StartAt(26);
  UIManager::Instance().PopAll();
  game_->Wait(1);
  std::vector<float> sizes;
  for (const char* key : {"Free", "Spin", "No Ads", "Rewards"}) {
    const engine::Node* slot = engine::Scenes::Instance().FindByName(key);  // its button holds the caption
    const engine::Node* caption = slot && slot->ChildCount() > 0 ? slot->Child(0).Find(key) : nullptr;
    if (caption && caption->ActiveInHierarchy()) sizes.push_back(caption->Get<engine::Label>()->Layout()->FontSize());
  }
  ASSERT_GE(sizes.size(), 2u) << game_->Tree();
  for (float size : sizes) EXPECT_FLOAT_EQ(size, sizes.front());
}

// The shop page's tab names stand white on the pale sky: their outline is what reads, dark enough on that sky.
TEST_F(HomeSceneTest, TheShopPagesTabNamesReadOnTheSky) {
  StartAt(26);
  UIManager::Instance().PopAll();
  game_->Wait(1);
  ASSERT_TRUE(game_->Tap("🛍️"));
  game_->Wait(2);
  const engine::Node* top = engine::Scenes::Instance().FindByName("ShopTop");
  const engine::Node* toggle = top ? top->Parent()->FindDeep("Tabs") : nullptr;
  ASSERT_NE(toggle, nullptr) << game_->Tree();
  constexpr auto kSky = engine::Color::Hex(0x89CAF4);  // the page's sky beside the switch, where it is palest
  for (const char* key : {"Coins", "Store"}) {
    const engine::Node* caption = toggle->FindDeep(key);
    ASSERT_NE(caption, nullptr) << key;
    const auto& label = *caption->Get<engine::Label>();
    EXPECT_GE(tanglet::testing::Contrast(label.outlineColor, kSky), 4.5f) << key;
    EXPECT_GE(label.outline, 4) << key;
  }
}

// The events' Awards tab and big button keep "Auszeichnungen" clear of their ends.
TEST_F(HomeSceneTest, TheEventsAwardsWordsKeepClearOfTheirEnds) {
  OpenTheEventsInGerman();
  if (HasFatalFailure()) return;
  const struct {
    const char* holder;  // the tab or the button
    const char* words;
    float sides;  // the least room each side of the words
  } cases[] = {
      {"AwardsBtn", "BtnTextNormal", 30}, {"AwardsBtn", "BtnTextSelected", 30}, {"ViewButton", "ShowAwardsText", 50}};
  int checked = 0;
  for (const auto& c : cases) {
    const engine::Node* holder = engine::Scenes::Instance().FindByName(c.holder);
    ASSERT_NE(holder, nullptr) << c.holder;
    const engine::Node* node = holder->FindDeep(c.words);
    ASSERT_NE(node, nullptr) << c.words;
    const auto* label = node->Get<engine::Label>();
    if (!label) label = node->FindDeep("words")->Get<engine::Label>();
    if (!node->ActiveInHierarchy()) continue;  // a tab's other state, or the button's other words
    ++checked;
    ASSERT_EQ(label->Text(), "Auszeichnungen") << c.words;
    EXPECT_LE(label->Layout()->Size().x, holder->LocalRect().Width() - 2 * c.sides) << c.words;
  }
  EXPECT_EQ(checked, 2) << "one state of the tab, and the button";
}

// The events' two tabs show their words at one size, whichever is chosen: "Route" once came larger than the
// "Auszeichnungen" beside it.
TEST_F(HomeSceneTest, TheEventsTabsShowTheirWordsAtOneSize) {
  OpenTheEventsInGerman();
  if (HasFatalFailure()) return;
  const auto shownSize = [](const char* tab) {
    const engine::Node* node = engine::Scenes::Instance().FindByName(tab);
    for (const char* look : {"BtnTextNormal", "BtnTextSelected"})
      if (const engine::Node* state = node ? node->FindDeep(look) : nullptr; state && state->ActiveInHierarchy())
        return state->FindDeep("words")->Get<engine::Label>()->Layout()->FontSize();
    return 0.0f;
  };
  for (const char* chosen : {"EventBtn", "AwardsBtn"}) {
    SCOPED_TRACE(chosen);
    engine::Scenes::Instance().FindByName(chosen)->Get<engine::Button>()->Click();
    game_->Wait(1);
    const float route = shownSize("EventBtn");
    ASSERT_GT(route, 0) << game_->Tree();
    EXPECT_FLOAT_EQ(route, shownSize("AwardsBtn"));
  }
}

// The events view's time left stands in the room between the route's card and the play button, clear of both, on
// every shape of screen: it once sat across the card's bottom edge.
TEST_F(HomeSceneTest, TheEventsTimeLeftStandsBetweenTheCardAndThePlayButton) {
  for (const app::ScreenSize screen : {app::ScreenSize{1080, 1920}, {1080, 2400}, {720, 1280}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    game_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    game_ =
        std::make_unique<harness::GameHarness>(harness::HarnessOptions{.dataDir = dir_, .seed = 1, .screen = screen});
    game_->Set("exp_26", "B");  // the group with the timed events
    game_->Set("key_last_open_time", "03/15/2026 00:00:00");
    StartAt(26);
    UIManager::Instance().PopAll();
    ASSERT_NE(HomeController::Instance(), nullptr);
    HomeController::Instance()->ToEventViewForDialog();
    game_->Wait(1);
    const engine::Node& view = HomeController::Instance()->eventView->GetNode();
    const engine::Node* card = view.FindDeep("BgContainer");
    const engine::Node* pill = view.FindDeep("CountDown");
    const engine::Node* play = view.FindDeep("ViewButton");
    ASSERT_TRUE(card && pill && play && pill->ActiveInHierarchy());
    const engine::Rect time = engine::ScreenRect(*pill);
    for (const engine::Node* other : {card, play}) {
      const engine::Rect part = engine::ScreenRect(*other);
      EXPECT_TRUE(time.max.y <= part.min.y || part.max.y <= time.min.y)
          << other->Name() << " " << part.min.y << ".." << part.max.y << ", the time " << time.min.y << ".."
          << time.max.y;
    }
  }
}

TEST_F(HomeSceneTest, AReturningPlayerGetsAUsableHome) {
  StartAt(25);
  if (std::getenv("HOME_CLASSIC")) {
    Regroup(true, true);
    StartAt(25);
  }
  ASSERT_NE(HomeController::Instance(), nullptr);
  Shot("home");
  auto* home = HomeController::Instance();
  EXPECT_EQ(home->CurrentView.Get(), home->homeView.Get());
  home->ToThemeView();
  game_->Wait(1);
  Shot("themes");
  home->ToHomeView();
  game_->Wait(1);
  home->OnMapClick(*home->homeView->map);
  game_->Wait(1);
  Shot("map");
}

// The new look's tab highlight follows the chosen tab; on a screen taller than the layout's own it once stayed
// where the first layout had put it, above the bar.
TEST_F(HomeSceneTest, OnATallScreenTheTabHighlightSitsOnTheChosenTab) {
  game_.reset();
  game_ = std::make_unique<harness::GameHarness>(
      harness::HarnessOptions{.dataDir = dir_, .seed = 1, .screen = {1080, 2400}});
  StartAt(25);
  Regroup(false, false);
  StartAt(25);
  ASSERT_TRUE(experiments::Exp35Manager::Instance().IsExpB());
  HomeBottom* bottom = HomeController::Instance()->GetHomeBottom();
  ASSERT_TRUE(bottom && bottom->mButtonParent && bottom->mButtonParent->mSelectImage);
  for (HomeButton* tab : {bottom->mhomeButton.Get(), bottom->mshopButton.Get()}) {
    ASSERT_NE(tab, nullptr);
    SCOPED_TRACE(tab->GetNode().Name());
    if (tab == bottom->mshopButton.Get()) {
      ASSERT_TRUE(game_->Tap("🛍️"));
      game_->Wait(1);
    }
    const engine::Rect highlight = engine::ScreenRect(*bottom->mButtonParent->mSelectImage);
    const engine::Rect chosen = engine::ScreenRect(tab->GetNode());
    EXPECT_NEAR(highlight.Center().y, chosen.Center().y, 12.f);
    EXPECT_NEAR(highlight.min.x, chosen.min.x, 12.f);
    // Its pill keeps a margin inside the tab: the first tab's does not run to the screen's edge.
    const engine::Node* face = bottom->mButtonParent->mSelectImage->Find("face");
    ASSERT_NE(face, nullptr);
    const engine::Rect pill = engine::ScreenRect(*face);
    EXPECT_GE(pill.min.x, chosen.min.x + 8);
    EXPECT_LE(pill.max.x, chosen.max.x - 8);
  }
}

// The new look's separators stand between its tabs, on whichever tab is chosen: none at the screen's edges, where
// the first tab's left one and the last tab's right one once stood.
TEST_F(HomeSceneTest, TheTabBarsSeparatorsStandOnlyBetweenTabs) {
  StartAt(25);
  Regroup(false, false);
  StartAt(25);
  ASSERT_TRUE(experiments::Exp35Manager::Instance().IsExpB());
  HomeBottom* bottom = HomeController::Instance()->GetHomeBottom();
  ASSERT_TRUE(bottom);
  const float width = engine::ScreenRect(*bottom->mButtonParent->bottombgrt).Width();
  for (const char* tab : {"🏠", "🛍️", "🖼️"}) {
    SCOPED_TRACE(tab);
    if (tab != std::string_view("🏠")) {
      ASSERT_TRUE(game_->Tap(tab));
      game_->Wait(1);
    }
    int shown = 0;
    for (HomeButton* button : {bottom->mshopButton.Get(), bottom->mhomeButton.Get(), bottom->mthemeButton.Get()}) {
      ASSERT_NE(button, nullptr);
      for (engine::Image* line : {button->mLeftLine.Get(), button->mRightLine.Get()})
        if (line && line->Enabled() && line->GetNode().ActiveInHierarchy()) {
          ++shown;
          const engine::Rect at = engine::ScreenRect(line->GetNode());
          EXPECT_GT(at.min.x, 20) << button->GetNode().Name();
          EXPECT_LT(at.max.x, width - 20) << button->GetNode().Name();
        }
    }
    EXPECT_GE(shown, 2) << "the separators still stand between the tabs";
  }
}

// The milestones' tab carries a red dot with the number of stages waiting to be claimed (at 75 stars, the five
// stages up to 75), so that a player who never opens the tab still learns that rewards wait there.
TEST_F(HomeSceneTest, TheMilestonesTabCountsTheStagesWaitingToBeClaimed) {
  game_->Set("normal_stars", "75");
  StartAt(26);
  UIManager::Instance().PopAll();
  game_->Wait(1);
  const engine::Node* tab = engine::Scenes::Instance().FindByName("tab_Milestones");
  ASSERT_NE(tab, nullptr);
  const engine::Rect around = engine::ScreenRect(*tab);
  const auto seen = game_->Visible();
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const harness::Seen& item) {
    return item.label && item.text == "5" && around.Contains(item.rect.Center());
  }));
}

// The captions under the side buttons hang clear of their button's lip and of the next button, as wide as the
// column at most, their words clear of the screen's margin, one size in a column; the event's shows its name over
// its level, two lines, its name not broken ("メリークリスマ / ス", "Giáng sinh vui / vẻ", "С / Рождеством" once
// made three), and readable ("Frohe Weihnachten" on its line).
TEST_F(HomeSceneTest, TheSideCaptionsHangClearUnderTheirButtons) {
  for (const char* language : {"Russian", "Japanese", "Vietnamese", "Thai", "German"}) {
    SCOPED_TRACE(language);
    game_->Set("key_user_language", language);
    game_->Set("exp_26", "B");
    game_->Set("key_last_open_time", "03/15/2026 00:00:00");
    StartAt(40);
    UIManager::Instance().PopAll();
    game_->Wait(1);
    HomeView* home = HomeController::Instance()->homeView.Alive();
    ASSERT_TRUE(home && home->HomeActivityButton && home->HomeActivityButton->EntranceText);
    struct Caption {
      const engine::Label* label;
      int lines;
    };
    std::vector<Caption> captions;
    for (const char* key : {"Free", "Spin", "No Ads", "Rewards", "Offer"})
      if (const engine::Node* node =
              (key == std::string_view("Offer") ? home->mRightButtonParent : home->mLeftButtonParent)->FindDeep(key);
          node && node->ActiveInHierarchy())
        if (const engine::Node* words = node->Children().front()->Find(key); words && words->Get<engine::Label>())
          captions.push_back({words->Get<engine::Label>(), 1});
    const engine::Label& event = *home->HomeActivityButton->EntranceText;
    ASSERT_TRUE(event.GetNode().ActiveInHierarchy());
    captions.push_back({&event, 2});
    ASSERT_EQ(captions.size(), 6u) << game_->Tree();
    std::vector<engine::Rect> buttons;
    for (const Caption& c : captions) buttons.push_back(engine::ScreenRect(*c.label->GetNode().Parent()));
    std::optional<float> leftSize;
    for (size_t i = 0; i < captions.size(); ++i) {
      const engine::Label& label = *captions[i].label;
      SCOPED_TRACE(label.Text());
      const engine::Rect at = engine::ScreenRect(label.GetNode());
      EXPECT_GE(at.min.y, buttons[i].max.y) << "clear of its button's lip";
      for (const engine::Rect& other : buttons)
        EXPECT_FALSE(at.min.x < other.max.x && other.min.x < at.max.x && at.min.y < other.max.y &&
                     other.min.y < at.max.y)
            << "clear of the buttons";
      const auto layout = label.Layout();
      EXPECT_EQ(layout->LineCount(), captions[i].lines);
      EXPECT_LE(layout->Size().x, label.GetNode().LocalRect().Width() + 0.5f);
      EXPECT_GE(layout->FontSize(), label.size * kit::kReadableShare) << "still readable";
      // Its words keep the side columns' margin from the screen's edges ("Без рекламы" came 13 from the left).
      const float half = layout->Size().x * at.Width() / label.GetNode().LocalRect().Width() / 2;
      EXPECT_GE(at.Center().x - half, 23.5f) << "keeps the screen's margin";
      EXPECT_LE(at.Center().x + half, 1080 - 23.5f) << "keeps the screen's margin";
      if (i < 4) {
        if (!leftSize) leftSize = layout->FontSize();
        EXPECT_FLOAT_EQ(layout->FontSize(), *leftSize) << "one size in the column";
      }
    }
    game_->Quit();
  }
}

// The dialogs that open over the home end clear of the play button behind it, not across it with its label half
// hidden, on a screen of the layout's shape, a smaller one and a taller one: the side buttons' offers, the daily
// bonus in both its looks and the event's first dialog.
TEST_F(HomeSceneTest, TheSideButtonsOffersEndClearOfThePlayButton) {
  for (const app::ScreenSize screen : {app::ScreenSize{1080, 1920}, {720, 1280}, {1080, 2400}}) {
    SCOPED_TRACE(screen.height);
    game_.reset();
    game_ =
        std::make_unique<harness::GameHarness>(harness::HarnessOptions{.dataDir = dir_, .seed = 1, .screen = screen});
    StartAt(8);
    UIManager::Instance().PopAll();
    game_->Wait(1);
    HomeView* home = HomeController::Instance()->homeView.Alive();
    ASSERT_TRUE(home && home->GetLeftButtonView() && home->GetRightButtonView());
    const engine::Node* play = home->GetNode().FindDeep("startbutton");
    ASSERT_NE(play, nullptr);
    const engine::Rect button = engine::ScreenRect(*play);
    // The side buttons open their offers themselves, in the look their experiment gives.
    for (engine::Button* opener : {home->GetLeftButtonView()->mFreeGoldButton.mButton.Alive(),
                                   home->GetLeftButtonView()->mRemoveAdButton.mButton.Alive(),
                                   home->GetRightButtonView()->mOnceButton.mButton.Alive()}) {
      ASSERT_NE(opener, nullptr);
      opener->Click();
      game_->Wait(2);
      BasePanel* panel = UIManager::Instance().Panel(UIManager::Instance().GetPeekType());
      ASSERT_NE(panel, nullptr);
      const engine::Node* card = panel->GetNode().FindDeep("card");
      ASSERT_NE(card, nullptr);
      EXPECT_LT(engine::ScreenRect(*card).max.y, button.min.y) << panel->GetNode().Name();
      UIManager::Instance().PopAll();
      game_->Wait(1);
    }
    for (const PanelType type :
         {PanelType::DailyBonus, PanelType::DailyBonusB, PanelType::InAppActivityDescriptionDialog}) {
      SCOPED_TRACE(PanelTypeName(type));
      UIManager::Instance().Push(type);
      game_->Wait(2);
      BasePanel* panel = UIManager::Instance().Panel(type);
      ASSERT_NE(panel, nullptr);
      const engine::Node* card = panel->GetNode().FindDeep("card");
      if (!card) card = panel->GetNode().FindDeep("Container");  // a dialog of the event's own frame
      ASSERT_NE(card, nullptr);
      EXPECT_LT(engine::ScreenRect(*card).max.y, button.min.y);
      UIManager::Instance().PopAll();
      game_->Wait(1);
    }
    game_->Quit();
  }
}

// The same dialogs move into place a small step a frame from the first frame they are drawn in (the offers slide
// their body down, the coins and the daily bonus rise), and leave moving as they fade. The rule that lifts them
// clear of the play button once took hold only after that first frame: the card showed near its place, jumped up
// and moved in from there; and the event's dialog, whose body was both lifted and slid, jumped as its slide ended.
TEST_F(HomeSceneTest, TheDialogsOverTheHomeMoveInFromTheirFirstFrameAndOutAsTheyFade) {
  StartAt(8);
  UIManager::Instance().PopAll();
  game_->Wait(1);
  HomeView* home = HomeController::Instance()->homeView.Alive();
  ASSERT_TRUE(home && home->GetLeftButtonView() && home->GetRightButtonView());
  struct Drawn {
    float top, alpha;
  };
  // The card's top edge on the screen and its opacity, as drawn in the last frame.
  auto drawn = [](PanelType type) -> std::optional<Drawn> {
    BasePanel* panel = UIManager::Instance().Panel(type);
    if (!panel) return std::nullopt;
    const engine::Node* card = panel->GetNode().FindDeep("card");
    if (!card) card = panel->GetNode().FindDeep("Container");  // a dialog of the event's own frame
    if (!card) return std::nullopt;
    for (const auto& item : engine::Drawing::Instance().Items())
      if (const engine::Graphic* g = item.graphic.Alive(); g && &g->GetNode() == card)
        return Drawn{item.screenRect.min.y, item.alpha};
    return std::nullopt;
  };
  constexpr float kStep = 40;  // pixels a frame: the slides move at most about 20
  auto follow = [&](PanelType type) {
    std::vector<Drawn> seen;
    for (int frame = 0; frame < 90; ++frame) {
      game_->Frames(1);
      if (auto d = drawn(type)) seen.push_back(*d);
    }
    return seen;
  };
  const std::vector<std::pair<engine::Button*, PanelType>> openers = {
      {home->GetLeftButtonView()->mFreeGoldButton.mButton.Alive(), PanelType::FreeGoldB},
      {home->GetLeftButtonView()->mRemoveAdButton.mButton.Alive(), PanelType::RemoveAdsB},
      {home->GetRightButtonView()->mOnceButton.mButton.Alive(), PanelType::StarterBundleB},
      {nullptr, PanelType::StarterBundle},
      {nullptr, PanelType::RemoveAds},
      {nullptr, PanelType::DailyBonusB},
      {nullptr, PanelType::InAppActivityDescriptionDialog}};
  for (const auto& [opener, type] : openers) {
    SCOPED_TRACE(PanelTypeName(type));
    if (opener) {
      opener->Click();
    } else {
      UIManager::Instance().Push(type);
    }
    const std::vector<Drawn> in = follow(type);
    ASSERT_GE(in.size(), 30u);
    const float rest = in.back().top;
    EXPECT_GT(std::abs(rest - in.front().top), 100) << "its first frame shows it away from its place";
    for (size_t i = 1; i < in.size(); ++i)
      EXPECT_LT(std::abs(in[i].top - in[i - 1].top), kStep) << "frame " << i << " jumps";
    EXPECT_EQ(in.back().alpha, 1);
    UIManager::Instance().Pop();
    const std::vector<Drawn> out = follow(type);
    ASSERT_GE(out.size(), 5u);
    EXPECT_LT(std::abs(out.front().top - rest), kStep);
    for (size_t i = 1; i < out.size(); ++i) {
      EXPECT_LT(std::abs(out[i].top - out[i - 1].top), kStep) << "frame " << i << " jumps";
      EXPECT_LE(out[i].alpha, out[i - 1].alpha) << "frame " << i << ": it only fades";
    }
    EXPECT_GT(std::abs(out.back().top - rest), 50) << "it leaves moving";
    EXPECT_LT(out.back().alpha, 0.5f);
    UIManager::Instance().PopAll();
    game_->Wait(1);
  }
}

// The classic home of the chapter map: tabs, swipes, the map with its back key, the play button.
class ClassicHomeTest : public HomeSceneTest {
 protected:
  void SetUp() override {
    StartAt(level_);
    Regroup(true, true);
    StartAt(level_);
    ASSERT_TRUE(experiments::Exp32Manager::Instance().IsExpA());
    ASSERT_TRUE(experiments::Exp35Manager::Instance().IsExpA());
    home_ = HomeController::Instance();
    ASSERT_NE(home_, nullptr);
  }
  BaseView* Current() const { return home_->CurrentView.Alive(); }
  HomeController* home_ = nullptr;
  int level_ = 25;
};

// A player whose last win took them to the first level of the second chapter.
class ChapterStartTest : public ClassicHomeTest {
 protected:
  ChapterStartTest() { level_ = 16; }
};

TEST_F(ClassicHomeTest, TabsAndLongSwipesMoveBetweenTheViews) {
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Home");
  ASSERT_TRUE(game_->Tap("🖼️"));
  game_->Wait(0.5f);
  EXPECT_EQ(Current(), home_->themeView.Get());
  EXPECT_EQ(home_->GetHomeBottom()->GetCurrentSelectid(), BottomButtonType::mTheme);
  EXPECT_TRUE(game_->Until("Themes", 1)) << "the theme tab's caption shows";
  ASSERT_TRUE(game_->Tap("🏠"));
  game_->Wait(0.5f);
  EXPECT_EQ(Current(), home_->homeView.Get());

  // 0.44 of the width or less switches nothing; a long swipe to the left moves one view right, once. The swipes
  // run along the logo, where no button takes them.
  game_->Drag({800, 300}, {400, 300});
  game_->Wait(0.5f);
  EXPECT_EQ(Current(), home_->homeView.Get());
  // Without the milestone tab (experiment 20's A) the theme view is the home's right neighbour; without the event
  // tab (local experiment 26's A) the shop is its left one.
  const bool noMilestone = experiments::Exp20MileStone::Instance().IsExpA();
  const bool noEvent = experiments::LocalExp26::Instance().IsExpA();
  auto swipe = [this](bool left) {
    game_->Drag(left ? engine::Vec2{1000, 300} : engine::Vec2{80, 300},
                left ? engine::Vec2{80, 300} : engine::Vec2{1000, 300}, 0.4f);
    game_->Wait(0.5f);
  };
  swipe(true);
  EXPECT_EQ(Current(), noMilestone ? home_->themeView.Get() : home_->mileStoneView.Get());
  swipe(false);
  EXPECT_EQ(Current(), home_->homeView.Get());
  swipe(false);
  if (!noEvent) {
    EXPECT_EQ(Current(), home_->eventView.Get());
    swipe(false);
  }
  EXPECT_EQ(Current(), home_->mshopView.Get()) << "the shop, created by the end of the start, is the leftmost";
  swipe(false);
  EXPECT_EQ(Current(), home_->mshopView.Get()) << "nothing lies left of the shop";
  swipe(true);
  EXPECT_EQ(Current(), noEvent ? home_->homeView.Get() : home_->eventView.Get());
}

// The classic bar, like the new one, has no Events tab while there are no events (local experiment 26's A), and
// its other tabs share the bar; with events it has all five. Its Events tab once showed, and opened an empty view,
// for every player of the classic look.
TEST_F(ClassicHomeTest, TheClassicBarHasAnEventsTabOnlyWithEvents) {
  for (const bool events : {false, true}) {
    SCOPED_TRACE(events ? "events" : "no events");
    if (events) {
      game_->Quit();
      game_->Set("exp_26", "B");
      StartAt(level_);
      ASSERT_TRUE(experiments::LocalExp26::Instance().IsExpB());
    }
    UIManager::Instance().PopAll();
    game_->Wait(1);
    HomeBottom* bottom = HomeController::Instance()->GetHomeBottom();
    ASSERT_TRUE(bottom && bottom->meventButton);
    EXPECT_EQ(bottom->meventButton->GetNode().ActiveInHierarchy(), events);
    const auto texts = game_->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "🎉"), events ? 1 : 0);
    // The tabs shown stand side by side from the bar's left edge to its right one.
    float left = 1e9f, right = -1e9f, widths = 0;
    for (HomeButton* tab : {bottom->mshopButton.Get(), bottom->meventButton.Get(), bottom->mhomeButton.Get(),
                            bottom->millstoneButton.Get(), bottom->mthemeButton.Get()}) {
      if (!tab || !tab->GetNode().ActiveInHierarchy()) continue;
      const engine::Rect at = engine::ScreenRect(tab->GetNode());
      left = std::min(left, at.min.x);
      right = std::max(right, at.max.x);
      widths += at.Width();
    }
    const float bar = engine::ScreenRect(bottom->GetNode()).Width();
    EXPECT_NEAR(left, engine::ScreenRect(bottom->GetNode()).min.x, 2.f);
    EXPECT_NEAR(right - left, bar, 2.f);
    EXPECT_NEAR(widths, bar, 2.f) << "no gap where a tab was left out";
  }
}

TEST_F(ClassicHomeTest, TheMapOpensFromItsCardAndTheBackKeyClosesItUnlessASequenceRuns) {
  ASSERT_TRUE(game_->Tap("Blossom Pond")) << "the card names the current chapter";
  game_->Wait(0.5f);
  EXPECT_TRUE(home_->MapShowing);
  EXPECT_TRUE(data::GameInstance::Instance().CanBackMap);
  Shot("classic_map");
  auto& game = data::GameInstance::Instance();
  game.GameStatus = data::GameStatusExtension::Add(game.GameStatus, data::GameStatus::ChapterUnlock);
  game_->Back();
  game_->Wait(0.3f);
  EXPECT_TRUE(home_->MapShowing) << "closing is refused while an unlock runs";
  game.GameStatus = data::GameStatus::None;
  game_->Back();
  game_->Wait(0.5f);
  EXPECT_FALSE(home_->MapShowing);
  EXPECT_FALSE(game.CanBackMap);

  // The level list of a chapter: its target / 3 levels, those above the highest shown as "X".
  home_->OnMapClick(*home_->homeView->map);
  game_->Wait(0.5f);
  Island& island = *home_->homeView->map->islands[1];
  home_->homeView->map->ShowChapterInfo(island);
  game_->Wait(0.3f);
  Shot("classic_levels");
  const auto& buttons = home_->homeView->map->chapterInfo->levelButtonPool;
  int shown = 0;
  for (const auto& button : buttons)
    if (button && button->GetNode().ActiveSelf()) ++shown;
  EXPECT_EQ(shown, 20);
  EXPECT_EQ(buttons[9]->Level(), 25);
  EXPECT_EQ(buttons[9]->levelText->Text(), "25");
  EXPECT_EQ(buttons[10]->levelText->Text(), "X");
  buttons[10]->OnLevelButtonClick();
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Home") << "a locked level does nothing";
  buttons[3]->OnLevelButtonClick();
  game_->Wait(2);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
  EXPECT_EQ(game.CurrentLevel(), 19);
  EXPECT_EQ(game.LastGameFromScene, data::GameInstance::GameFromScene::Map);
}

// The map's bar counts the stars, then the flags, as the player reads.
TEST_F(ClassicHomeTest, TheMapsCountsReadFromTheRightInArabic) {
  for (const auto& [language, fromRight] : {std::pair{"English", false}, {"Arabic", true}}) {
    SCOPED_TRACE(language);
    game_->Quit();
    game_->Set("key_user_language", language);
    StartAt(level_);
    home_ = HomeController::Instance();
    ASSERT_NE(home_, nullptr);
    home_->OnMapClick(*home_->homeView->map);
    game_->Wait(1);
    const MapTop* top = home_->homeTop ? home_->homeTop->mapTop.Alive() : nullptr;
    ASSERT_TRUE(top && top->starText && top->flagText);
    const float stars = engine::ScreenRect(top->starText->GetNode()).Center().x;
    const float flags = engine::ScreenRect(top->flagText->GetNode()).Center().x;
    EXPECT_EQ(stars > flags, fromRight) << "stars at " << stars << ", flags at " << flags;
  }
}

// The map opens scrolled to the island of the highest level: the first chapter's, a middle one's and the last one's
// lie whole inside the map's viewport, with their names.
// The islands' names read at the size of a card's words: they were once set at the small size of a caption, hard to
// read under the islands.
TEST_F(ClassicHomeTest, TheIslandsNamesReadAtTheSizeOfACardsWords) {
  home_->OnMapClick(*home_->homeView->map);
  game_->Wait(0.5f);
  const auto& islands = home_->homeView->map->islands;
  ASSERT_FALSE(islands.empty());
  for (const auto& island : islands) {
    const engine::Label& name = *island->titleText;
    SCOPED_TRACE(name.Text());
    EXPECT_FLOAT_EQ(name.Layout()->FontSize(), kit::type::Body);
  }
}

TEST_F(ClassicHomeTest, TheMapOpensOnTheIslandOfTheCurrentChapter) {
  const auto rootRect = [](const engine::Node& node) {
    const engine::Rect local = node.LocalRect();
    const engine::Affine toRoot = node.LocalToRoot();
    const engine::Vec2 a = toRoot.Apply(local.min), b = toRoot.Apply(local.max);
    return engine::Rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  };
  for (int level : {1, 100, 300}) {
    SCOPED_TRACE(level);
    game_->Quit();
    StartAt(level);
    home_ = HomeController::Instance();
    ASSERT_NE(home_, nullptr);
    Map& map = *home_->homeView->map;
    home_->OnMapClick(map);
    game_->Wait(1);
    ASSERT_TRUE(home_->MapShowing);
    Island* island = map.LastIsland();
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->Index, data::GameInstance::Instance().CurrentChapter());
    const engine::Rect view = rootRect(map.mapScrollRect->GetNode());
    const engine::Rect shown = rootRect(*island->MyRect);
    EXPECT_GE(shown.min.y, view.min.y - 1) << "the island reaches below the map";
    EXPECT_LE(shown.max.y, view.max.y + 1) << "the island reaches above the map";
    const engine::Rect title = rootRect(island->titleText->GetNode());
    EXPECT_GE(title.min.y, view.min.y - 1) << "the chapter's name is cut off";
  }
  EXPECT_EQ(data::GameInstance::Instance().CurrentChapter(),
            static_cast<int32_t>(data::GameInstance::Instance().ChapterFinalLevels().size()) - 1)
      << "the last level tried lies in the last chapter";
}

TEST_F(ClassicHomeTest, AThemeFromTheListDressesTheHomeAndALockedOneCannotBeChosen) {
  auto& game = data::GameInstance::Instance();
  home_->ToThemeView();
  game_->Wait(1);
  home_->ToHomeView();
  game_->Wait(0.5f);
  home_->ToThemeView();
  game_->Wait(1);
  auto& list = home_->themeView->ThemeComponent;
  ASSERT_EQ(list.ThemeButtonList.size(), 17u) << "made once, on the first opening";
  Shot("classic_themes");
  ThemeButton& meadow = *list.ThemeButtonList[1];
  ThemeButton& dusk = *list.ThemeButtonList[4];
  EXPECT_TRUE(meadow.button->Interactable()) << "a free theme is owned";
  EXPECT_FALSE(dusk.button->Interactable()) << "a chapter theme of a later chapter is locked";
  EXPECT_EQ(dusk.UnlockLevelText->Text(), "LV 36");
  const engine::Rect padlock = engine::ScreenRect(*dusk.lockMask->Find("padlock"));
  EXPECT_LT(padlock.max.y, engine::ScreenRect(*dusk.UnlockLevelPanel).min.y) << "the padlock stands clear of the level";
  game_->TapAt(engine::ScreenRect(dusk.GetNode()).Center());
  game_->Wait(0.3f);
  EXPECT_EQ(game.CurrentBackground(), 0);
  game_->TapAt(engine::ScreenRect(meadow.GetNode()).Center());
  game_->Wait(0.3f);
  EXPECT_EQ(game.CurrentBackground(), 1);
  EXPECT_EQ(list.ThemeSelected(), &meadow);
  EXPECT_EQ(home_->backgroundImage->Sprite(), LoadThemeSprite(ThemeBigAddress(1)));
  EXPECT_FALSE(home_->topImage->Enabled() && home_->topImage->Sprite().empty());

  // Chosen elsewhere: a theme without a top band lifts the toggle and the lists and hides the band at once.
  game.SetCurrentBackground(4);
  EXPECT_EQ(list.ThemeSelected(), &dusk) << "the list follows a choice made elsewhere";
  EXPECT_FLOAT_EQ(home_->themeView->mTitleToggle->GetNode().position.y, -140);
  EXPECT_FALSE(home_->topImage->Enabled());
  game.SetCurrentBackground(1);
  EXPECT_FLOAT_EQ(home_->themeView->mTitleToggle->GetNode().position.y, -192);

  // The picture-set tab.
  home_->themeView->mTitleToggle->SetIsOn(true);
  game_->Wait(1);
  EXPECT_FALSE(home_->themeView->ThemeObject->ActiveSelf());
  EXPECT_TRUE(home_->themeView->TilesObject->ActiveSelf());
  EXPECT_GT(home_->themeView->mTitleToggle->GetNode().Find("knob")->position.x, 360) << "the knob stands on Tiles";
  Shot("classic_tiles");
}

// The theme page's switch names the themes first as the player reads, and its knob stands under the page shown, in
// a language read from the right too.
TEST_F(HomeSceneTest, TheThemesSwitchReadsFromTheReadingSideAndPointsAtThePageShown) {
  for (const auto& [language, fromRight] : {std::pair{"English", false}, {"Arabic", true}}) {
    SCOPED_TRACE(language);
    game_->Set("key_user_language", language);
    StartAt(25);
    HomeController* home = HomeController::Instance();
    ASSERT_NE(home, nullptr);
    home->ToThemeView();
    game_->Wait(1);
    engine::Toggle* toggle = home->themeView->mTitleToggle.Alive();
    ASSERT_NE(toggle, nullptr);
    const engine::Node& bar = toggle->GetNode();
    const auto centre = [&](const char* name) { return engine::ScreenRect(*bar.Find(name)).Center().x; };
    EXPECT_EQ(centre("Themes") > centre("Tiles"), fromRight);
    EXPECT_NEAR(centre("knob"), centre("Themes"), 3) << "the knob under the themes, the page shown first";
    toggle->SetIsOn(true);
    game_->Wait(1);
    EXPECT_NEAR(centre("knob"), centre("Tiles"), 3) << "the knob under the picture sets once they show";
    toggle->SetIsOn(false);
    game_->Wait(1);
    EXPECT_NEAR(centre("knob"), centre("Themes"), 3) << "and back";
    game_->Quit();
  }
}

// A picture set and a theme sold for coins: each entry shows its price, its button opens the purchase dialog with
// the price row (the title names the kind), and Buy takes the coins and hands the item over.
TEST_F(ClassicHomeTest, APictureSetAndAThemeSoldForCoinsShowTheirPriceAndCanBeBought) {
  auto& coins = data::PlayerConfig::Count(data::Counter::Gold);
  auto& panels = UIManager::Instance();
  home_->ToThemeView();
  game_->Wait(1);
  struct Case {
    bool tiles;
    int32_t index;
    int32_t price;
    const char* title;
  } cases[] = {{true, 32, 3600, "NEW TILES"}, {false, 13, 1600, "NEW THEMES"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    coins.SetCount(5000);
    home_->themeView->mTitleToggle->SetIsOn(c.tiles);
    game_->Wait(1);
    engine::Button* buy = nullptr;
    engine::Label* price = nullptr;
    board::TilesButton* set = nullptr;
    if (c.tiles) {
      for (auto& b : home_->themeView->TilesComponent.TilesButtonList)
        if (b->Index == c.index) {
          std::tie(buy, price) = std::pair{b->NeedBuyButton.Get(), b->PriceText.Get()};
          set = b.Get();
        }
    } else {
      for (auto& b : home_->themeView->ThemeComponent.ThemeButtonList)
        if (b->Index == c.index) std::tie(buy, price) = std::pair{b->needBuyButton.Get(), b->purchaseText.Get()};
    }
    ASSERT_TRUE(buy && price);
    ASSERT_TRUE(buy->GetNode().ActiveInHierarchy());
    EXPECT_EQ(price->Text(), std::to_string(c.price));
    buy->OnClick.Raise();
    game_->Wait(1);
    ASSERT_TRUE(panels.IsPanelStackNotEmpty());
    ASSERT_EQ(panels.GetPeekType(), PanelType::BuyThings);
    auto* dialog = dynamic_cast<shop::BuyThingsDialog*>(panels.Panel(PanelType::BuyThings));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text->Text(), std::to_string(c.price));
    EXPECT_EQ(dialog->TitleText->Text(), c.title);
    ASSERT_TRUE(game_->TapReachable("Buy"));
    game_->Wait(1.5f);
    EXPECT_FALSE(panels.IsPanelStackNotEmpty());
    EXPECT_EQ(coins.Count(), 5000 - c.price);
    if (c.tiles) {
      EXPECT_TRUE(board::TileSaveManager::Instance().GetTileUnLockState(c.index));
      EXPECT_TRUE(data::PlayerConfig::IsTilesUnLocked(c.index)) << "a bought set is switched on";
      EXPECT_FALSE(buy->GetNode().ActiveSelf());
      // The open list moves the bought set among the owned ones, where the next opening of the list puts it.
      const auto order = experiments::Exp9TileLockManager::Instance().GetAllTilesData();
      const auto place = std::find_if(order.begin(), order.end(), [&](auto& row) { return row->TileId == c.index; });
      ASSERT_NE(place, order.end());
      EXPECT_LT(place - order.begin(), 10) << "the experiment's order puts a bought set among the owned ones";
      EXPECT_EQ(set->GetNode().SiblingIndex(), size_t(place - order.begin()));
    } else {
      EXPECT_TRUE(data::PlayerConfig::HaveBackground(c.index));
      EXPECT_EQ(data::GameInstance::Instance().CurrentBackground(), c.index);
    }
  }
}

// The lantern theme is sold for coins, and open to everyone while the lantern event runs: its entry follows the
// event every frame, while the lock comes back only with the next check of the list.
TEST_F(ClassicHomeTest, TheLanternThemeIsOpenWhileItsEventRuns) {
  home_->ToThemeView();
  game_->Wait(1);
  auto& list = home_->themeView->ThemeComponent;
  ASSERT_EQ(list.ThemeButtonList.size(), 17u);
  ThemeButton& lanterns = *list.ThemeButtonList[10];
  ASSERT_FALSE(data::PlayerConfig::HaveBackground(10));
  EXPECT_TRUE(lanterns.needBuyButton->GetNode().ActiveSelf());
  EXPECT_FALSE(lanterns.button->Interactable());

  auto& events = sidemodes::ActivityManager::Instance();
  events.SetActivityState(sidemodes::ActivityState::Doing, 100);
  game_->Frames(1);
  EXPECT_FALSE(lanterns.needBuyButton->GetNode().ActiveSelf());
  EXPECT_TRUE(lanterns.button->Interactable());

  events.SetActivityState(sidemodes::ActivityState::Completed, 100);
  game_->Frames(1);
  EXPECT_TRUE(lanterns.needBuyButton->GetNode().ActiveSelf()) << "the price is back on the next frame";
  home_->ToHomeView();
  game_->Wait(0.5f);
  home_->ToThemeView();
  game_->Wait(1);
  EXPECT_FALSE(lanterns.button->Interactable()) << "and the lock with the next opening";
  EXPECT_EQ(list.ThemeButtonList.size(), 17u);
}

TEST_F(ChapterStartTest, TheMapOpensWithTheIslandUnlockThenTheRewardAndNoDailyBonus) {
  auto& game = data::GameInstance::Instance();
  EXPECT_TRUE(home_->MapShowing) << "the hand-off opens the map";
  EXPECT_FALSE(UIManager::Instance().PanelAny()) << "and no daily bonus over it";
  EXPECT_TRUE(game.UnlockChapterPlayed());
  game_->Back();
  EXPECT_TRUE(home_->MapShowing) << "not while the island unlocks";
  game_->Wait(2);
  ASSERT_TRUE(home_->newThemesPanel->GetNode().ActiveSelf()) << "the chapter's theme is announced";
  EXPECT_EQ(home_->newThemesPanel->CurrentShowBackgroundIndex, 3);
  EXPECT_TRUE(data::PlayerConfig::HaveBackground(3));
  Shot("classic_new_theme");
  game_->Back();
  EXPECT_TRUE(home_->MapShowing) << "not while the reward is shown";
  ASSERT_TRUE(game_->Tap("Use"));
  EXPECT_EQ(game.CurrentBackground(), 3);
  game_->Wait(2);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
  EXPECT_EQ(game.LastGameFromScene, data::GameInstance::GameFromScene::Map);
}

TEST_F(ChapterStartTest, ThanksForANewThemeStartsTheLevelAndKeepsTheBackground) {
  game_->Wait(2);
  ASSERT_TRUE(home_->newThemesPanel->GetNode().ActiveSelf());
  const int32_t before = data::GameInstance::Instance().CurrentBackground();
  ASSERT_TRUE(game_->Tap("Thanks"));
  game_->Wait(2);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
  EXPECT_EQ(data::GameInstance::Instance().CurrentBackground(), before);
  EXPECT_TRUE(data::PlayerConfig::HaveBackground(3)) << "the theme is owned all the same";
}

TEST_F(ClassicHomeTest, PlayStartsTheHighestLevelOnce) {
  ASSERT_TRUE(game_->Tap("Level 25"));
  game_->Frames(1);
  home_->OnHomeMenuStartClick();  // a second tap while the game starts
  game_->Wait(2);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
  auto& game = data::GameInstance::Instance();
  EXPECT_EQ(game.CurrentLevel(), 25);
  EXPECT_EQ(game.LastGameFromScene, data::GameInstance::GameFromScene::Home);
}

TEST_F(HomeSceneTest, TheClockTutorialOfLevelFiveClosesOnATapAndIsNotShownAgain) {
  StartAt(5);
  HomeController::Instance()->OnHomeMenuStartClick();
  ASSERT_TRUE(game_->Until("Beat the clock", 5)) << "the first arrival at level 5 shows the clock tutorial";
  game_->Wait(0.5f);
  Shot("clock_tutorial");
  ASSERT_TRUE(game_->Tap("Tap to continue"));
  game_->Wait(1);
  EXPECT_FALSE(game_->Until("Beat the clock", 0.1f));
  EXPECT_EQ(game_->Get("key_Time_guide_is_triggered"), "1");
}

// The side button that opens the lucky spin shows the wheel that the dialog turns, in each look of the dialog.
TEST_F(HomeSceneTest, TheSpinButtonShowsTheLuckyWheel) {
  StartAt(6);
  auto* left = HomeController::Instance()->homeView->GetLeftButtonView();
  ASSERT_NE(left, nullptr);
  const engine::Node* icon = left->mHappyDrawButton.GetbuButton()->GetNode().FindDeep("icon");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->Get<engine::Image>(), nullptr) << "a picture, not a glyph";
  for (PanelType type : {PanelType::HappyDraw, PanelType::HappyDrawB}) {
    auto& stack = UIManager::Instance();
    stack.Push(type);
    game_->Wait(1);
    BasePanel* panel = stack.Panel(type);
    ASSERT_NE(panel, nullptr) << PanelTypeName(type);
    const engine::Node* root = &panel->GetNode();
    while (root->Parent() && !root->FindDeep("Face")) root = root->Parent();
    const engine::Node* face = root->FindDeep("Face");
    ASSERT_NE(face, nullptr) << PanelTypeName(type);
    EXPECT_EQ(icon->Get<engine::Image>()->Sprite(), face->Get<engine::Image>()->Sprite()) << PanelTypeName(type);
  }
}

TEST_F(HomeSceneTest, TheOffersWaitForLevelSix) {
  for (auto [level, shown] : {std::pair{5, false}, {6, true}}) {
    StartAt(level);
    auto* left = HomeController::Instance()->homeView->GetLeftButtonView();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->mFreeGoldButton.GetbuButton()->GetNode().ActiveSelf(), shown) << level;
    EXPECT_EQ(left->mRemoveAdButton.GetbuButton()->GetNode().ActiveSelf(), shown) << level;
    EXPECT_TRUE(left->mGetRewardButton.GetbuButton()->GetNode().ActiveSelf()) << "the event reward stays";
    if (shown) {
      ASSERT_TRUE(game_->Tap("Free"));
      game_->Wait(1);
      auto& stack = UIManager::Instance();
      ASSERT_TRUE(stack.IsPanelStackNotEmpty()) << "a tap on the caption under a side button is the button's";
      EXPECT_EQ(stack.GetPeekType(),
                experiments::Exp35Manager::Instance().IsExpA() ? PanelType::FreeGold : PanelType::FreeGoldB);
    }
    game_->Quit();
  }
}

// The Shop tab's bundle: its coins and boosters are in the saves at Pay, and the counters at the top count them as
// they land, the boosters on a column of their own beside the coins.
TEST_F(HomeSceneTest, TheShopTabsBundleIsSavedAtPayAndItsCountersCountUpAsItLands) {
  StartAt(7);
  UIManager::Instance().PopAll();
  game_->Wait(1);
  ASSERT_TRUE(game_->Tap("🛍️"));
  game_->Wait(2);
  const int32_t gold = std::stoi(game_->Get("gold"));
  const int32_t change = std::stoi(game_->Get("fun_change"));
  ASSERT_TRUE(game_->Tap("$1.99")) << game_->Tree();
  ASSERT_TRUE(game_->Until("Pay", 3)) << ::testing::PrintToString(game_->Texts());
  ASSERT_TRUE(game_->Tap("Pay"));
  game_->Frames(2);
  EXPECT_EQ(std::stoi(game_->Get("gold")), gold + 1000);
  EXPECT_EQ(std::stoi(game_->Get("fun_change")), change + 3);
  auto* tools = data::GameInstance::Instance().CurrentKnapsackColumn.Alive();
  auto* coins = data::GameInstance::Instance().CurrentGoldColumn.Alive();
  ASSERT_TRUE(tools && tools->countText && coins && coins->countText);
  EXPECT_EQ(tools->countText->Text(), std::to_string(change)) << "nothing has landed yet";
  EXPECT_EQ(coins->countText->Text(), std::to_string(gold));
  game_->Wait(1.2f);
  EXPECT_EQ(tools->countText->Text(), std::to_string(change)) << "the boosters set off after the coins";
  game_->Wait(2);
  EXPECT_EQ(tools->countText->Text(), std::to_string(change + 3));
  EXPECT_EQ(coins->countText->Text(), std::to_string(gold + 1000));
}

// The home's own time-limit removal: from level 6 on, an advert, and the level that it starts plays untimed.
TEST_F(HomeSceneTest, TheHomeOffersToPlayTheNextLevelUntimedFromLevelSix) {
  std::ofstream(dir_ / "device.json") << R"({"ads": {"fill": 1, "delay": 0.5}})";
  for (auto [level, shown] : {std::pair{5, false}, {6, true}}) {
    StartAt(level);
    game_->Wait(3);
    const auto entry = [] { return engine::Scenes::Instance().FindByName("unlimited_entry"); };
    ASSERT_NE(entry(), nullptr) << game_->Tree();
    const engine::Node* face = entry()->Find("entry");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->ActiveInHierarchy(), shown) << level;
    if (shown) {
      const engine::Node* ring = face->Find("ring");
      ASSERT_NE(ring, nullptr);
      EXPECT_FALSE(ring->ActiveInHierarchy()) << "no countdown runs at home: no full red ring";
      game_->TapAt(engine::ScreenRect(*face).Center());
      game_->Wait(1);
      auto& stack = UIManager::Instance();
      ASSERT_TRUE(stack.IsPanelStackNotEmpty());
      EXPECT_EQ(stack.GetPeekType(), PanelType::UnlimitedTime);
      ASSERT_TRUE(game_->Tap("Remove timer"));
      ASSERT_TRUE(game_->Until("SIMULATED AD", 8)) << "no ad was shown";
      game_->Wait(6);
      ASSERT_TRUE(game_->Tap("Close"));
      game_->Wait(4);
      auto* game = play::GameController::Instance();
      ASSERT_NE(game, nullptr) << "the level starts";
      EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), level);
      auto* clock = game->GameTop.UnlimitedGameTime.Alive();
      ASSERT_NE(clock, nullptr);
      EXPECT_TRUE(clock->GetNode().ActiveInHierarchy()) << "untimed";
    }
    game_->Quit();
  }
}

}  // namespace
}  // namespace shell
