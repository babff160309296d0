// The world-trip map in the real game (harness: no window, manual clock, taps through hit testing): the player's
// place, old levels to replay, the map far past the last chapter, and a landmark's and a chapter's whole sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/small_utilities.h"
#include "data/game_instance.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_view.h"
#include "kit/kit.h"
#include "progression/list_points.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "progression/world_trip.h"
#include "progression/worldtrip/map.h"
#include "progression/worldtrip/map_dialogs.h"
#include "shell/event_channels.h"
#include "shell/home_controller.h"
#include "shell/ui_manager.h"
#include "support/harness/game_harness.h"

namespace progression {
namespace {

class WorldTripMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_trip_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Starts the game as a player at `level` and opens the map as the curtain does.
  void OpenMap(int32_t level, std::vector<std::pair<std::string, std::string>> settings = {}) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    game_ = std::make_unique<harness::GameHarness>(options);
    game_->Set("key_level", std::to_string(level));
    for (auto& [key, value] : settings) game_->Set(key, value);
    game_->Start();
    game_->Wait(3);
    engine::Scenes::Instance().Load(std::string(kWorldTripScene));
    game_->Frames(5);
  }
  WorldTripController& Map() {
    auto* node = engine::Scenes::Instance().FindByName("WorldTripController");
    if (!node || !node->Get<WorldTripController>()) throw std::logic_error("no map");
    return *node->Get<WorldTripController>();
  }
  // The level buttons on screen, by level.
  std::map<int32_t, WorldTripButtonView*> Buttons() {
    std::map<int32_t, WorldTripButtonView*> out;
    for (engine::Node* anchor : Map().GetListView()->GetActiveNodes())
      if (auto* b = anchor->GetInChildren<WorldTripButtonView>()) out[b->LevelValue()] = b;
    return out;
  }
  std::filesystem::path Shot(const std::string& name) {
    const auto path = dir_ / name;
    EXPECT_TRUE(game_->Shot(path));
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

TEST_F(WorldTripMapTest, TheMapShowsThePlayersPlaceAndOldLevelsCanBeReplayed) {
  OpenMap(8);
  ASSERT_TRUE(Map().ListInit);
  auto buttons = Buttons();
  ASSERT_TRUE(buttons.contains(8)) << game_->Tree();
  EXPECT_TRUE(buttons[8]->IsCurrentIndex);
  EXPECT_TRUE(buttons[7]->Unlocked());
  if (buttons.contains(9)) EXPECT_FALSE(buttons[9]->Unlocked());
  Shot("world_trip_map.png");

  // An old level opens its information and plays from there.
  buttons[5]->ToLevel();
  game_->Frames(30);
  EXPECT_TRUE(game_->Until("Level 5", 2));
  Shot("world_trip_level_info.png");
  ASSERT_TRUE(game_->Tap("Play"));
  game_->Wait(3);
  EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), 5);
  EXPECT_EQ(data::GameInstance::Instance().LastGameFromScene, data::GameInstance::GameFromScene::WorldTrip);
}

// The landmarks' plates along the map show their names at one size, and a large one: in Indonesian, "Mercusuar
// Pelabuhan" once went on two lines at a smaller size than "Gerbang Laut", and then every plate shared that small
// size, while Thai "ประตูกลางทะเล" ran from end to end of its plate. A plate widens for its name within its room:
// clear of the level buttons beside it and of the screen's edges, its words clear of its rounded ends.
TEST_F(WorldTripMapTest, TheLandmarksPlatesShowTheirNamesAtOneLargeSize) {
  // At level 40 the list keeps a row it has put away, faded out, whose plate had no room ("Оперный театр").
  for (const auto& [language, level] :
       {std::pair{"Indonesian", 8}, {"Thai", 8}, {"Russian", 8}, {"English", 8}, {"Russian", 40}}) {
    SCOPED_TRACE(language);
    SCOPED_TRACE(level);
    game_.reset();
    OpenMap(level, {{"key_user_language", language}});
    game_->Wait(1);
    std::vector<std::pair<std::string, float>> names;
    std::vector<engine::Rect> buttons;
    for (const auto& [level, button] : Buttons())
      if (button->Visible()) buttons.push_back(engine::ScreenRect(button->GetNode()));
    const float width = engine::ScreenRect(*engine::Scenes::Instance().FindByName("LevelMap")).Width();
    for (const auto* view :
         engine::Scenes::Instance().FindByName("LevelMap")->GetAllInChildren<WorldTripLandmarkView>()) {
      const engine::Label* name = view->_name.Get();
      if (!name || !name->GetNode().ActiveInHierarchy() || name->Text().empty() || !view->Visible()) continue;
      SCOPED_TRACE(name->Text());
      const auto layout = name->Layout();
      names.emplace_back(name->Text(), layout->FontSize());
      const engine::Node& plate = *name->GetNode().Parent();
      const engine::Rect at = engine::ScreenRect(plate);
      EXPECT_LE(layout->Size().x, plate.LocalRect().Width() - 2 * 12) << "clear of the plate's rounded ends";
      EXPECT_GE(at.min.x, 16);
      EXPECT_LE(at.max.x, width - 16);
      for (const engine::Rect& button : buttons)
        EXPECT_FALSE(at.min.x < button.max.x && button.min.x < at.max.x && at.min.y < button.max.y &&
                     button.min.y < at.max.y)
            << "clear of the level button at " << button.min.x << "," << button.min.y;
    }
    ASSERT_GE(names.size(), 3u);
    const auto [least, most] = std::minmax_element(names.begin(), names.end(),
                                                   [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_FLOAT_EQ(least->second, most->second) << least->first << " / " << most->first;
    EXPECT_GE(least->second, kit::type::Small * kit::kButtonWrapShare) << least->first << " large";
  }
}

TEST_F(WorldTripMapTest, TheMapWorksFarPastTheLastChapter) {
  OpenMap(420);
  auto buttons = Buttons();
  ASSERT_TRUE(buttons.contains(420)) << game_->Tree();
  EXPECT_TRUE(buttons[420]->IsCurrentIndex);
  // Scrolling to the top end grows the map by rows of four levels.
  const int32_t before = Map().AllContentCount();
  Map().GetListView()->scroll->SetNormalizedPosition(0);
  game_->Frames(5);
  EXPECT_GT(Map().AllContentCount(), before);
  // Dragged on up the map, the player's bubble goes with the button of level 420 that the list puts away: it is not
  // left over the levels in view.
  for (int i = 0; i < 3; ++i) {
    game_->Drag({540, 500}, {540, 1500});
    game_->Wait(1);
  }
  ASSERT_FALSE(Buttons().contains(420));
  auto* bubble = engine::Scenes::Instance().FindByName("CatBubble");
  ASSERT_NE(bubble, nullptr);
  EXPECT_FLOAT_EQ(bubble->Get<engine::CanvasGroup>()->alpha, 0.f);
  Shot("world_trip_far.png");
}

// The map follows a drag that starts anywhere on it, between its buttons as well as on them.
TEST_F(WorldTripMapTest, TheMapScrollsUnderADragBetweenItsButtons) {
  OpenMap(16);
  engine::ScrollView& scroll = *Map().GetListView()->scroll;
  const std::optional<engine::Vec2> empty = testing::PointBetweenRows(scroll);
  ASSERT_TRUE(empty);
  for (float dy : {-500.f, 500.f}) {
    const float before = scroll.NormalizedPosition();
    game_->Drag(*empty, *empty + engine::Vec2{0, dy});
    game_->Wait(1);
    EXPECT_NE(scroll.NormalizedPosition(), before) << dy;
  }
}

// The home's entrance loader: the full entrance inside the chapters, the plain one past them; either way its button
// becomes the home's world-trip entrance, and a tap on it opens the map.
TEST_F(WorldTripMapTest, TheEntranceLoaderHandsItsEntranceToTheHome) {
  for (int32_t level : {8, 420}) {
    SCOPED_TRACE(level);
    game_.reset();
    harness::HarnessOptions options;
    options.dataDir = dir_;
    game_ = std::make_unique<harness::GameHarness>(options);
    game_->Set("key_level", std::to_string(level));
    for (auto [key, value] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                              {"key_first_open", "1"},
                              {"key_daily_bonus_is_geted", "1"},
                              {"key_last_open_time", "03/15/2026 00:00:00"}})
      game_->Set(key, value);
    game_->Start();
    for (int frame = 0; frame < 10 * 60 && !shell::HomeController::Instance(); ++frame) game_->Frames(1);
    ASSERT_NE(shell::HomeController::Instance(), nullptr);
    shell::UIManager::Instance().PopAll();
    game_->Wait(1);
    engine::Node& canvas = kit::CanvasRoot("EntranceTest", 60);
    auto& loader = kit::Place(canvas, "loader", {0.5f, 0.5f}, {420, 520}).Add<WorldTripEntranceLoader>();
    game_->Frames(2);
    ASSERT_TRUE(loader.Entrance());
    EXPECT_EQ(shell::HomeController::Instance()->Entrance, loader.Entrance());
    auto* entrance = loader.GetNode().GetInChildren<WorldTripEntanceUnlimit>();
    ASSERT_NE(entrance, nullptr);
    auto* full = dynamic_cast<WorldTripEntrance*>(entrance);
    EXPECT_EQ(full && full->landmarkName, level == 8) << "the full entrance names the landmark ahead";
    game_->TapAt(engine::ScreenRect(loader.Entrance()->GetNode()).Center());
    game_->Wait(4);
    EXPECT_EQ(engine::Scenes::Instance().ActiveName(), kWorldTripScene);
  }
}

}  // namespace
}  // namespace progression

namespace progression {
namespace {

class WorldTripSequenceTest : public WorldTripMapTest {
 protected:
  // The map opened as the curtain opens it: loaded, then the curtain's end announced.
  void OpenAfterCurtain() {
    engine::Scenes::Instance().Load(std::string(kWorldTripScene));
    game_->Frames(5);
    engine::Assets::Instance().Load<shell::VoidEventChannelSO>(kChangeSceneEndChannel)->RaiseEvent();
    game_->Frames(2);
  }
  WorldTripDialogController& Sequence() {
    return *engine::Scenes::Instance().FindByName("WorldTripDialogController")->Get<WorldTripDialogController>();
  }
  AnimationController& Animation() {
    return *engine::Scenes::Instance().FindByName("AnimationController")->Get<AnimationController>();
  }
  void Start(int32_t level, const std::string& language = "English") {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    game_ = std::make_unique<harness::GameHarness>(options);
    game_->Set("key_level", std::to_string(level));
    game_->Set("key_user_language", language);
    game_->Start();
    game_->Wait(3);
  }
  // The record of a player who has just finished the first city: its landmarks unlocked, the next chapter open and
  // the city's sequence due.
  WorldTripSaveSystem& FinishedFirstCity() {
    auto& trip = WorldTripSaveSystem::Instance();
    trip.UnlockChapter(1);
    trip.UnlockChapter(2);
    for (const auto& landmark : data::CsvLandMarkMgr::Ins().mModelArray)
      if (landmark.chapter_info == 1) {
        trip.UnlockLandmark(landmark.landmark_id);
        trip.AddUnlockLandmarkID();
      }
    trip.SetNeedPlayChapter(true);
    return trip;
  }
  // A fresh install's data folder, then Start.
  void StartAfresh(int32_t level, const std::string& language) {
    game_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Start(level, language);
  }
  // How many texts on screen read `name`, once it has shown and up to `seconds` later for a second time.
  long ShownTwice(const char* name, float seconds) {
    const auto named = [this, name] {
      const auto texts = game_->Texts();
      return std::count(texts.begin(), texts.end(), name);
    };
    if (!game_->Until(name, seconds)) return 0;
    for (int frame = 0; frame < 8 * 60 && named() < 2; ++frame) game_->Frames(1);
    return named();
  }
};

TEST_F(WorldTripSequenceTest, ALandmarkPlaysItsWholeSequenceAndHandsBackControl) {
  Start(4);  // landmark 1 stands on level 3, just won
  auto& trip = WorldTripSaveSystem::Instance();
  trip.UnlockChapter(1);
  trip.UnlockLandmark(1);
  trip.AddUnlockLandmarkID();
  trip.SetNeedPlayLandmark(true);
  OpenAfterCurtain();
  ASSERT_TRUE(Sequence().Playing());
  ASSERT_TRUE(game_->Until("New landmark!", 6)) << game_->Tree();
  game_->Wait(0.5f);
  EXPECT_TRUE(Animation().IsPlayingAnim());  // the map is covered meanwhile
  EXPECT_FALSE(trip.NeedPlayLandmark());     // shown once, even if the player leaves now
  Shot("world_trip_landmark.png");
  ASSERT_TRUE(game_->Tap("Continue"));
  game_->Wait(6);
  EXPECT_FALSE(Sequence().Playing());
  EXPECT_FALSE(Animation().IsPlayingAnim());
  EXPECT_TRUE(Sequence().HasPlayedLandmark);
  EXPECT_FALSE(Sequence().HasPlayedChapter);
  // Control is back: the current level's button opens its dialog.
  ASSERT_TRUE(Buttons().contains(4));
  EXPECT_TRUE(Buttons()[4]->IsCurrentIndex);
  EXPECT_TRUE(Buttons()[4]->Unlocked());
}

// A player who taps the map's level button as the curtain lets go, and on, still sees what is due: the sequence
// covers the map from the curtain's end to its own, and the button opens nothing meanwhile.
TEST_F(WorldTripSequenceTest, TapsAsTheCurtainOpensNeitherStartALevelNorSkipTheSequence) {
  const struct {
    const char* name;
    int32_t level;
    bool chapter;
  } cases[] = {{"landmark", 6, false}, {"landmark and city", 16, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh(c.level, "English");
    auto& trip = WorldTripSaveSystem::Instance();
    trip.UnlockChapter(1);
    for (const auto& landmark : data::CsvLandMarkMgr::Ins().mModelArray)
      if (landmark.condition_global < c.level) {
        trip.UnlockLandmark(landmark.landmark_id);
        trip.AddUnlockLandmarkID();
      }
    if (c.chapter) trip.UnlockChapter(2);
    trip.SetNeedPlayLandmark(true);
    trip.SetNeedPlayChapter(c.chapter);
    ChangeScenePanel::Ensure().ShowChangeScenePanel(int32_t(ChangeSceneType::WorldTrip));
    bool landmarkShown = false, cityShown = false, levelOpened = false;
    for (int frame = 0; frame < 30 * 60 && !(c.chapter ? cityShown : landmarkShown); ++frame) {
      // Tapping on at the button wherever it is (the sequence moves it below the screen's edge, where a click on
      // the window's border below the picture still lands); any dialog of the sequence is answered.
      if (!game_->Tap("Level " + std::to_string(c.level))) game_->Frames(1);
      levelOpened = levelOpened || engine::Scenes::Instance().FindObjectOfType<WorldTripLevelInfoView>();
      const auto texts = game_->Texts();
      const auto shows = [&texts](const char* text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
      };
      if (shows("New landmark!") && !landmarkShown) {
        landmarkShown = true;
        game_->Wait(1);
        game_->Tap("Continue");
      }
      cityShown = cityShown || shows("City complete!");
    }
    EXPECT_FALSE(levelOpened);
    EXPECT_TRUE(landmarkShown);
    EXPECT_EQ(cityShown, c.chapter);
    EXPECT_FALSE(trip.NeedPlayLandmark());
    EXPECT_FALSE(trip.NeedPlayChapter());
  }
}

// The background that a finished city gives is announced last, on the map; its Thanks starts the next level with
// the map's cover off and the start noted as a theme unlock's.
TEST_F(WorldTripSequenceTest, AFinishedCityAnnouncesItsThemeLastAndThanksStartsTheLevel) {
  Start(16);
  auto& trip = FinishedFirstCity();
  trip.SetNeedPlayTheme(true);
  trip.SetNeedPlayThemeIndex(3);
  OpenAfterCurtain();
  ASSERT_TRUE(game_->Until("City complete!", 8)) << game_->Tree();
  game_->Wait(0.5f);
  EXPECT_FALSE(game_->Until("New Themes", 0.1f)) << "the theme waits for the city";
  ASSERT_TRUE(game_->Tap("Continue"));
  ASSERT_TRUE(game_->Until("New Themes", 20)) << ::testing::PrintToString(game_->Texts());
  EXPECT_FALSE(trip.NeedPlayTheme());
  EXPECT_TRUE(Animation().IsPlayingNewThemeAnim());
  game_->Wait(1);
  ASSERT_TRUE(game_->TapReachable("Thanks"));
  EXPECT_FALSE(Animation().IsPlayingNewThemeAnim()) << "the cover goes with the notice";
  EXPECT_EQ(SceneFrom().value, "theme_unlock");
  game_->Wait(3);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Game");
  EXPECT_EQ(data::GameInstance::Instance().CurrentLevel(), 16);
}

TEST_F(WorldTripSequenceTest, TheLandmarkIsNamedInThePlayersLanguageInItsDialogAndOnTheMap) {
  const struct {
    const char* language;
    const char* name;  // the Harbour Light's
  } cases[] = {{"German", "Hafenleuchtturm"}, {"Arabic", "منارة الميناء"}, {"Japanese", "港の灯台"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    StartAfresh(4, c.language);
    auto& trip = WorldTripSaveSystem::Instance();
    trip.UnlockChapter(1);
    trip.UnlockLandmark(1);
    trip.AddUnlockLandmarkID();
    trip.SetNeedPlayLandmark(true);
    OpenAfterCurtain();
    // The landmark's piece on the map, then the reward dialog over it: the name twice, never in English.
    EXPECT_EQ(ShownTwice(c.name, 6), 2) << game_->Tree();
    const auto texts = game_->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Harbour Light"), 0);
    game_->Wait(1);  // the dialog fully in
    Shot(std::string("world_trip_landmark_") + c.language + ".png");
  }
}

TEST_F(WorldTripSequenceTest, TheChapterIsNamedInThePlayersLanguageInItsDialogAndOnItsTitle) {
  const struct {
    const char* language;
    const char* name;  // the Harbour Bay's
  } cases[] = {{"German", "Hafenbucht"}, {"Arabic", "خليج الميناء"}, {"Japanese", "港の入り江"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    StartAfresh(16, c.language);
    FinishedFirstCity();
    OpenAfterCurtain();
    // The finished city's title on the map, then its dialog over it: the name twice, never in English.
    EXPECT_EQ(ShownTwice(c.name, 8), 2) << game_->Tree();
    const auto texts = game_->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Harbour Bay"), 0);
    game_->Wait(1);
    Shot(std::string("world_trip_city_") + c.language + ".png");
  }
}

TEST_F(WorldTripSequenceTest, AFinishedChapterPlaysItsWholeSequenceAndHandsBackControl) {
  Start(16);
  const auto& first = *CsvWorldTripChapterMgr::Ins().GetModel("1");
  ASSERT_EQ(first.end_lv, 15);
  auto& trip = FinishedFirstCity();
  OpenAfterCurtain();
  ASSERT_TRUE(game_->Until("City complete!", 8)) << game_->Tree();
  game_->Wait(0.5f);
  EXPECT_FALSE(trip.NeedPlayChapter());
  Shot("world_trip_city.png");
  ASSERT_TRUE(game_->Tap("Continue"));
  // Two scrolls of three seconds, the title, the path and the bubble. Meanwhile the next city's title is the one
  // that unlocks, on the row the list shows after the scroll (not the finished city's, nor a recycled piece).
  const int32_t next = Map().GetLatestCityTitleContentIndex(2);
  bool nextUnlocked = false;
  for (int frame = 0; frame < 12 * 60; ++frame) {
    game_->Frames(1);
    auto title = [this](int32_t row) -> CityTitleItemView* {
      WorldTripContentController* content = Map().GetListView()->RowOf(row);
      return content ? content->CityTitle() : nullptr;
    };
    if (CityTitleItemView* view = title(next); view && !view->MoveNext) nextUnlocked = true;
  }
  EXPECT_TRUE(nextUnlocked);
  EXPECT_FALSE(Sequence().Playing());
  EXPECT_FALSE(Animation().IsPlayingAnim());
  EXPECT_TRUE(Sequence().HasPlayedChapter);
  Shot("world_trip_after_city.png");
  // The finished city's title shows its bar full.
  WorldTripContentController* finished = Map().GetListView()->RowOf(Map().GetLatestCityTitleContentIndex(1));
  ASSERT_TRUE(finished && finished->CityTitle());
  EXPECT_FLOAT_EQ(finished->CityTitle()->ProgressFilled(), 1.f);
  EXPECT_TRUE(finished->CityTitle()->_progressFill->ActiveInHierarchy());
  auto buttons = Buttons();
  ASSERT_TRUE(buttons.contains(first.end_lv + 1));
  EXPECT_TRUE(buttons[first.end_lv + 1]->IsCurrentIndex);
  EXPECT_TRUE(buttons[first.end_lv + 1]->Unlocked());
  // The map comes to rest with the current level's button whole inside the map, under the title ribbon.
  const engine::Rect area = engine::ScreenRect(Map().GetListView()->scroll->GetNode());
  const engine::Rect button = engine::ScreenRect(buttons[first.end_lv + 1]->GetNode());
  EXPECT_GE(button.min.y, area.min.y) << button.min.y << " above the map's top " << area.min.y;
  EXPECT_LE(button.max.y, area.max.y) << button.max.y << " below the map's foot " << area.max.y;
}

}  // namespace
}  // namespace progression

namespace progression {
namespace {

TEST_F(WorldTripSequenceTest, TheSceneChangeCurtainCoversTheScreenAboveEverything) {
  Start(4);
  ChangeScenePanel::Ensure().ShowChangeScenePanel(int32_t(ChangeSceneType::WorldTrip));
  game_->Wait(0.2f);  // fading in
  const auto seen = game_->Visible();
  const auto at = [&](const std::string& name) {
    return std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.text == name; });
  };
  const auto cover = at("cover"), loading = at("Loading...");
  ASSERT_NE(cover, seen.end()) << game_->Tree();
  ASSERT_NE(loading, seen.end());
  // In screen pixels, as the screen is: not a canvas's units taken for the world's.
  EXPECT_EQ(cover->rect.Width(), 1080);
  EXPECT_EQ(cover->rect.Height(), 1920);
  EXPECT_LT(loading->rect.Width(), 1080);
  // Drawn after every text of the home, so above it.
  const auto lastHomeText = std::find_if(
      seen.rbegin(), seen.rend(), [](const auto& s) { return s.label && s.text != "Loading..." && s.text != "✈️"; });
  ASSERT_NE(lastHomeText, seen.rend());
  EXPECT_GT(cover - seen.begin(), seen.rend() - lastHomeText - 1) << lastHomeText->text << " is drawn over the curtain";
}

}  // namespace
}  // namespace progression
