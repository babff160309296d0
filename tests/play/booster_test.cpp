// The boosters on the bar, tapped as a player does on a real level: each one acts on the board and takes one count,
// a tap at count 0 opens the offer without using anything, and the tools bought there arrive and close the offer.
// Magic defuses the bomb under the darkened board, and the Rocket takes two pairs with a flash at each hit.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>

#include "board/item.h"
#include "board/time_controller.h"
#include "data/day_counting.h"
#include "data/player_config.h"
#include "engine/anim/particles.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_switches.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/play_fixture.h"
#include "play/tool_functions.h"
#include "shell/guides.h"
#include "shell/panel_type.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/shop_catalogue.h"
#include "shop/shop_screen.h"

namespace play::testing {
namespace {

using shell::PanelType;

struct Booster {
  const char* button;
  data::Counter counter;
  data::RewardType reward;
  int32_t GameController::* uses;
};
const Booster kBoosters[] = {
    {"ChangeButton", data::Counter::FUN_CHANGE, data::RewardType::Change, &GameController::Cloth_use},
    {"ShuffleButton", data::Counter::FUN_SHUFFLE, data::RewardType::Shuffle, &GameController::Shuffle_use},
    {"FindButton", data::Counter::FUN_FIND, data::RewardType::Find, &GameController::Find_use},
};

class BoosterTest : public PlayTest {
 protected:
  // A player at `level` who is in `group` of `experiment` from the next start on, on a level started from the home
  // screen (after the loading that starts the experiments). `atHome` runs on the home screen first.
  void PlayFromHomeInGroup(const char* experiment, experiments::ExperimentGroup group, const std::string& level,
                           const std::function<void()>& atHome = {},
                           std::vector<std::pair<std::string, std::string>> settings = {}) {
    game_ = std::make_unique<harness::GameHarness>(harness::HarnessOptions{.dataDir = dir_});
    settings.insert(
        settings.end(),
        {{"key_privacy", "1"}, {"key_level", level}, {"key_first_open", "1"}, {"key_daily_bonus_is_geted", "1"}});
    for (const auto& [key, value] : settings) game_->Set(key, value);
    game_->Start();
    game_->Wait(3);
    experiments::ExperimentClient::SwitchExperimentIntoGroupForce(experiment, group, true);
    game_->Wait(0.5f);
    game_->Quit();
    game_->Start();
    ASSERT_TRUE(game_->Until("startbutton", 10));
    game_->Wait(1);
    shell::UIManager::Instance().PopAll();  // what the home offers at start
    game_->Wait(1);
    if (atHome) atHome();
    ASSERT_TRUE(game_->Tap("startbutton"));
    ASSERT_TRUE(game_->Until("ShuffleButton", 10));
    game_->Wait(3);
  }
  // A player at level 30 in the economy that offers the starter bundle after the booster offer (experiment 5's
  // group B), with no Shuffle left.
  void PlayFromHomeInTheBundlesEconomy(const std::function<void()>& atHome = {}) {
    ASSERT_NO_FATAL_FAILURE(
        PlayFromHomeInGroup("resourceBalance_exp_5", experiments::ExperimentGroup::B, "30", atHome));
    ASSERT_FALSE(experiments::Exp5Manager::Instance().IsExpA());
    ASSERT_FALSE(experiments::Exp35Manager::Instance().IsExpA());
    data::PlayerConfig::Count(data::Counter::FUN_SHUFFLE).SetCount(0);
    Harness().Frames(2);
  }
  bool OfferOpen() {
    const auto& stack = shell::UIManager::Instance().PanelStack();
    return std::find_if(stack.begin(), stack.end(), [](PanelType t) {
             return t == PanelType::AdReward || t == PanelType::AdRewardB;
           }) != stack.end();
  }
};

TEST_F(BoosterTest, ABoosterActsOnceAndAtZeroOpensItsOffer) {
  for (const Booster& booster : kBoosters) {
    SCOPED_TRACE(booster.button);
    OpenPlay({{"key_level", "30"}});
    shop::Consumables& count = data::PlayerConfig::Count(booster.counter);
    count.SetCount(1);
    Harness().Wait(1);  // the board has looked for a joinable pair once

    ASSERT_TRUE(Harness().Tap(booster.button));
    Harness().Frames(2);
    EXPECT_EQ(count.Count(), 0);
    EXPECT_EQ(Game().*booster.uses, 1);
    if (booster.counter == data::Counter::FUN_FIND) EXPECT_TRUE(Game().HadHint());
    EXPECT_FALSE(OfferOpen());

    Harness().Wait(2);
    ASSERT_TRUE(Harness().Tap(booster.button));
    Harness().Frames(2);
    EXPECT_TRUE(OfferOpen());
    EXPECT_EQ(count.Count(), 0);
    EXPECT_EQ(Game().*booster.uses, 1);

    // The offer has taken the coins and hands over three.
    Game().OnAdRewardBuyClick(booster.reward, 3, false);
    Harness().Wait(1);
    EXPECT_EQ(count.Count(), 3);
    EXPECT_FALSE(OfferOpen());
  }
}

TEST_F(BoosterTest, AnOfferClosedWithoutBuyingLeavesTheCountAtZero) {
  OpenPlay({{"key_level", "30"}});
  shop::Consumables& count = data::PlayerConfig::Count(data::Counter::FUN_SHUFFLE);
  count.SetCount(0);
  Harness().Frames(2);
  ASSERT_TRUE(Harness().Tap("ShuffleButton"));
  Harness().Frames(2);
  ASSERT_TRUE(OfferOpen());
  Game().OnAdRewardClose();
  Harness().Wait(1);
  EXPECT_FALSE(OfferOpen());
  EXPECT_EQ(count.Count(), 0);
  EXPECT_EQ(Game().Shuffle_use, 0);
}

TEST_F(BoosterTest, TheStarterBundleWaitsUntilTheOfferHasClosed) {
  ASSERT_NO_FATAL_FAILURE(PlayFromHomeInTheBundlesEconomy());
  auto& panels = shell::UIManager::Instance();
  auto bundles = [&] { return std::ranges::count(panels.PanelStack(), PanelType::StarterBundleB); };
  ASSERT_TRUE(Harness().Tap("ShuffleButton"));
  Harness().Wait(2);  // the offer has long come in
  ASSERT_TRUE(OfferOpen());
  EXPECT_EQ(panels.GetPeekType(), PanelType::AdRewardB) << "nothing stands over the offer";
  EXPECT_EQ(bundles(), 0);
  const auto count = [](data::RewardType type) {
    return std::to_string(data::PlayerConfig::GetAdTimes(type)) + "/" +
           std::to_string(data::PlayerConfig::GetAdMax(type));
  };
  EXPECT_TRUE(Harness().Until("Watch Ads (" + count(data::RewardType::Shuffle) + ")", 0.1f))
      << "the day's advertisements left, before any was watched";
  Game().OnAdRewardClose();
  Harness().Wait(2);
  EXPECT_FALSE(OfferOpen());
  ASSERT_TRUE(panels.IsPanelStackNotEmpty());
  EXPECT_EQ(panels.GetPeekType(), PanelType::StarterBundleB);
  EXPECT_EQ(bundles(), 1);
  // Once a day: the offer opened and closed again brings no second bundle.
  panels.Pop();
  Harness().Wait(1);
  ASSERT_TRUE(Harness().Tap("ShuffleButton"));
  Harness().Wait(2);
  Game().OnAdRewardClose();
  Harness().Wait(2);
  EXPECT_FALSE(panels.IsPanelStackNotEmpty());
}

// Where the bomb-removal experiment takes the bombs away, the Magic button has nothing to defuse: it is not on the
// bar at all (not a grey button that only ever explains itself), and the other boosters close up around the middle.
TEST_F(BoosterTest, WithoutBombsTheMagicButtonLeavesTheBar) {
  ASSERT_NO_FATAL_FAILURE(
      PlayFromHomeInGroup("BombRemove_exp_1", experiments::ExperimentGroup::B, "24", {},
                          {{"key_LevelBomb_guide_is_triggered", "1"}, {"key_MagicTool_guide_is_triggered", "1"}}));
  ASSERT_TRUE(experiments::Exp1Manager::Instance().IsExpB());
  ASSERT_TRUE(Game().MagicButton);
  EXPECT_FALSE(Game().MagicButton->GetNode().ActiveInHierarchy());
  for (const char* name : {"ChangeButton", "ShuffleButton", "FindButton"}) {
    ASSERT_NE(Find(name), nullptr) << name;
    EXPECT_TRUE(Find(name)->ActiveInHierarchy()) << name;
  }
  const float middle = engine::ScreenRect(*Find("ShuffleButton")).Center().x;
  ASSERT_NE(Find("Bottom"), nullptr);
  EXPECT_NEAR(middle, engine::ScreenRect(*Find("Bottom")).Center().x, 2);
}

// The bundle opened from the home's own button counts for the game's day, as the level's offer reads it.
TEST_F(BoosterTest, TheBundleSeenOnTheHomeIsNotOfferedAgainAfterTheBoosterOfferTheSameDay) {
  ASSERT_NO_FATAL_FAILURE(PlayFromHomeInTheBundlesEconomy([this] {
    ASSERT_TRUE(Harness().Tap("Offer"));
    Harness().Wait(1.5f);
    ASSERT_TRUE(shell::UIManager::Instance().IsPanelStackNotEmpty());
    EXPECT_EQ(shell::UIManager::Instance().GetPeekType(), PanelType::StarterBundleB);
    shell::UIManager::Instance().Pop();
    Harness().Wait(1);
  }));
  ASSERT_TRUE(Harness().Tap("ShuffleButton"));
  Harness().Wait(2);
  ASSERT_TRUE(OfferOpen());
  Game().OnAdRewardClose();
  Harness().Wait(2);
  EXPECT_FALSE(shell::UIManager::Instance().IsPanelStackNotEmpty());
}

TEST_F(BoosterTest, MagicDefusesTheBombUnderTheMaskForTwoAndAHalfSeconds) {
  OpenPlay({{"key_level", "24"}});
  data::PlayerConfig::Count(data::Counter::FUN_MAGIC).SetCount(1);
  Harness().Wait(1);
  ASSERT_TRUE(Harness().Tap("Tap to continue"));  // the level's first bomb comes with its lesson
  Harness().Wait(1);
  board::Item* bomb = Game().ItemManager()->landmineItem();
  ASSERT_TRUE(bomb);
  ASSERT_TRUE(Harness().Tap("MagicButton"));
  Harness().Frames(1);
  EXPECT_EQ(Game().Magic_use, 1);
  EXPECT_EQ(data::PlayerConfig::Count(data::Counter::FUN_MAGIC).Count(), 0);
  EXPECT_TRUE(Game().GameMaskImage()->Enabled());
  Harness().Wait(2.3f);
  EXPECT_TRUE(Game().GameMaskImage()->Enabled()) << "the defuse ends 2.5 s after the tap";
  Harness().Wait(0.4f);
  EXPECT_FALSE(Game().GameMaskImage()->Enabled());
  EXPECT_FALSE(bomb->IsLandmine);
  EXPECT_NE(Game().ItemManager()->landmineItem(), bomb);  // the next bomb sits on another tile
}

TEST_F(BoosterTest, TheRocketTakesTwoPairsAndTheMaskGoesWithTheLastHit) {
  OpenPlay({{"key_level", "30"}});
  data::PlayerConfig::Count(data::Counter::FUN_ROCKET).SetCount(1);
  Harness().Wait(1);
  board::ItemManager& board = *Game().ItemManager();
  const size_t before = board.ActiveItemList().size();
  // The bar keeps the Rocket out of sight; its slide guide uses it as this does.
  ASSERT_TRUE(Game().OnRocketClick());
  EXPECT_EQ(Game().Rocket_use, 1);
  EXPECT_TRUE(Game().GameMaskImage()->Enabled());
  Harness().Wait(2.25f);
  auto playing = [this] {
    int n = 0;
    for (const auto& hit : Game().RocketFunction->rocketHitParticles)
      for (auto* emitter : hit->GetAllInChildren<engine::ParticleEmitter>()) n += emitter->IsPlaying();
    return n;
  };
  EXPECT_GT(playing(), 0) << "each hit flashes";
  Harness().Wait(1.25f);
  EXPECT_EQ(board.ActiveItemList().size(), before - 4);
  EXPECT_FALSE(Game().GameMaskImage()->Enabled());
  for (const auto& rocket : Game().RocketFunction->rockets) EXPECT_FALSE(rocket->ActiveSelf());
  // The hits have played out and left nothing on the emptied cells.
  EXPECT_EQ(playing(), 0);
  const auto seen = Harness().Visible();
  for (std::string_view hit : {"hit0", "hit1", "hit2", "hit3"})
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [hit](const auto& item) { return item.text == hit; })) << hit;
}

// A booster's first lesson darkens the level and lights a copy of its button for the player to tap; the level waits
// under it, though its build ended after the lesson opened. On a phone taller than 9 by 16 the dialogs' canvas has
// another scale than the bar's: the copy must still stand on the button, and a tap on the button, where the hand
// points, uses the booster and ends the lesson.
TEST_F(BoosterTest, TheStarterBundleShowsEachBoosterByTheToolBarsPicture) {
  OpenPlay({{"key_level", "30"}});
  std::map<dialogs::ItemType, std::string> bar;
  for (const auto& [name, item] : {std::pair{"ChangeButton", dialogs::ItemType::Change},
                                   {"MagicButton", dialogs::ItemType::Magic},
                                   {"ShuffleButton", dialogs::ItemType::Shuffle},
                                   {"FindButton", dialogs::ItemType::Find}}) {
    engine::Node* node = Find(name);
    ASSERT_NE(node, nullptr) << name;
    auto* button = node->Get<FunctionButton>();
    ASSERT_TRUE(button && button->frontImg) << name;
    bar[item] = button->frontImg->Text();
  }
  shell::UIManager::Instance().Push(PanelType::StarterBundleB);
  Harness().Wait(1.5f);
  engine::Node* node = Find("StarterBundleB(Clone)");
  auto* dialog = node ? node->GetInChildren<shop::IAPDialog>() : nullptr;
  ASSERT_TRUE(dialog && dialog->iapButton.Data);
  const auto& items = dialog->iapButton.Data->Items;
  ASSERT_EQ(dialog->toolsicon.size() + 1, items.size());
  for (size_t i = 1; i < items.size(); ++i) {
    ASSERT_TRUE(bar.contains(items[i].itemType)) << int(items[i].itemType);
    ASSERT_TRUE(dialog->toolsicon[i - 1]);
    EXPECT_EQ(dialog->toolsicon[i - 1]->Text(), bar[items[i].itemType]) << "item " << i;
  }
}

TEST_F(BoosterTest, TheLessonLightsTheBoosterWhereItStandsOnEveryScreen) {
  struct Lesson {
    const char* level;
    const char* button;
    const char* tip;
    data::Flag learnt;
  };
  const Lesson lessons[] = {
      {"7", "FindButton", "Tap to reveal a connectable pair.", data::Flag::FindToolGuideIsTriggered},
      {"13", "ShuffleButton", "Tap to rearrange the tiles.", data::Flag::ShuffleToolGuideIsTriggered},
  };
  for (const app::ScreenSize screen : {app::ScreenSize{1080, 1920}, app::ScreenSize{540, 1200}}) {
    for (const Lesson& lesson : lessons) {
      SCOPED_TRACE(std::string(lesson.button) + " on " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      game_.reset();  // a new player each time: the lesson shows once
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directories(dir_);
      // The rockets' own lesson, which a player meets on level 8, is behind them.
      std::vector<std::string> artWarnings;
      engine::Lifetime listening;
      onStart_ = [&](engine::Application& app) {
        app.AddLogSink(listening, [&artWarnings](const engine::LogLine& line) {
          if (line.category == "art") artWarnings.push_back(line.text);
        });
      };
      OpenPlay({{"key_level", lesson.level}, {"key_LevelRock_guide_is_triggered", "1"}}, screen);
      StandInPanels({PanelType::Quit});
      shell::SceneController::Instance().CurrentScene = shell::SceneController::Scene::Game;  // as the switch sets
      ASSERT_TRUE(Harness().Until(lesson.tip));
      Harness().Wait(0.5f);
      engine::Node* guide = Find("Function(Clone)");
      ASSERT_NE(guide, nullptr);
      auto* lessonView = guide->Get<shell::FunctionGuideButton>();
      ASSERT_TRUE(lessonView && lessonView->buttonTransform);
      // The copy shows the booster's glyph, and no picture was asked for that does not exist.
      ASSERT_TRUE(lessonView->toolPicture);
      EXPECT_TRUE(lessonView->toolPicture->IsActiveAndEnabled());
      EXPECT_FALSE(lessonView->toolPicture->Text().empty());
      EXPECT_THAT(artWarnings, ::testing::IsEmpty());
      engine::Node* button = Find(lesson.button);
      ASSERT_NE(button, nullptr);
      // The copy looks like the button that the mask dims: as round, and with its count.
      auto* real = button->Get<FunctionButton>();
      ASSERT_TRUE(real && real->bgImg && real->countImage && real->countText && lessonView->slab);
      EXPECT_NEAR(lessonView->slab->style.radius / lessonView->buttonTransform->size.x,
                  real->bgImg->style.radius / button->size.x, 0.05f);
      ASSERT_TRUE(real->countImage->ActiveInHierarchy());
      ASSERT_TRUE(lessonView->badge && lessonView->badgeCount);
      EXPECT_TRUE(lessonView->badge->ActiveInHierarchy());
      EXPECT_EQ(lessonView->badgeCount->Text(), real->countText->Text());
      const engine::Vec2 at = engine::ScreenRect(*button).Center();
      const engine::Vec2 lit = engine::ScreenRect(*lessonView->buttonTransform).Center();
      EXPECT_NEAR(lit.x, at.x, 2);
      EXPECT_NEAR(lit.y, at.y, 2);
      // The copy and its badge cover the real ones, and stay over them when the bar moves (it rises for a banner).
      const auto coversTheRealButton = [&] {
        for (const auto& [copy, original] :
             {std::pair{&*lessonView->buttonTransform, button}, std::pair{&*lessonView->badge, &*real->countImage}}) {
          const engine::Vec2 on = engine::ScreenRect(*original).Center();
          const engine::Vec2 over = engine::ScreenRect(*copy).Center();
          EXPECT_NEAR(over.x, on.x, 2) << copy->Name();
          EXPECT_NEAR(over.y, on.y, 2) << copy->Name();
        }
      };
      coversTheRealButton();
      button->Parent()->position.y += 40;
      Harness().Wait(0.2f);
      coversTheRealButton();
      button->Parent()->position.y -= 40;
      Harness().Wait(0.2f);
      EXPECT_TRUE(board::TimeController::IsPause()) << "the level waits under its lesson";
      shell::UIManager::Instance().Push(PanelType::Quit);  // a dialog opened over the lesson and closed again
      Harness().Wait(1);
      shell::UIManager::Instance().Pop();
      Harness().Wait(1);
      EXPECT_TRUE(board::TimeController::IsPause()) << "the lesson still holds the level";
      Harness().TapAt(at);
      Harness().Wait(1);
      EXPECT_FALSE(board::TimeController::IsPause());
      EXPECT_TRUE(data::PlayerConfig::Get(lesson.learnt)) << "the tap reached the lit booster";
      EXPECT_EQ(Find("Function(Clone)"), nullptr) << "the lesson closes with the tap";
    }
  }
}

}  // namespace
}  // namespace play::testing
