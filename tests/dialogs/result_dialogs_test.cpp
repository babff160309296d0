// The victory road: the level-complete dialog's box count and chest, its chain to the continuation, and the
// milestone victory dialog's claims. A panel pays its coins once, whatever is tapped and however often; the chest
// that was claimed is spent even if the game ends before it closes, and one that was not comes back.
#include <gmock/gmock.h>

#include "data/language.h"
#include "dialogs/level_complete.h"
#include "dialogs/level_reward_panel.h"
#include "dialogs/milestone_popups.h"
#include "dialogs/victory_dialogs.h"
#include "dialogs_fixture.h"
#include "engine/scene/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "shop/shop_dialogs.h"
#include "support/contrast.h"

namespace dialogs::testing {
namespace {

using shell::PanelType;

// Steps the game a frame at a time for `seconds` and checks that the card's face is never more opaque than the
// content that leads its entry has grown (the card arrives with what stands on it), and is whole at the end.
void ExpectTheCardComesWith(harness::GameHarness& game, const engine::Node& lead, const engine::Graphic& face,
                            float seconds) {
  float grown = 0;
  for (int frame = 0; frame < int(seconds * 60); ++frame) {
    grown = std::max(grown, lead.scale.x);
    EXPECT_LE(face.color.a, grown + 1e-4f) << "frame " << frame;
    game.Frames(1);
  }
  EXPECT_FLOAT_EQ(face.color.a, 1.f);
  EXPECT_GE(lead.scale.x, 1.f);
}

class VictoryRoadTest : public DialogsTest {
 protected:
  VictoryDialogMileStoneUI* Open(int32_t gold, PanelType type = PanelType::VictoryDialog_MileStone_UI_Opt_B) {
    auto* dialog = Push<VictoryDialogMileStoneUI>(type, [gold](VictoryDialogMileStoneUI& d) { d.Init(1, gold, 24); });
    Wait(2.5f);  // stars, coins, buttons
    return dialog;
  }
};

TEST_F(VictoryRoadTest, ThePlainClaimFliesTheCoinsInAndPaysOnceHoweverOftenTapped) {
  OpenPlay({{"key_level", "24"}, {"gold", "100"}});
  auto* dialog = Open(40);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GoldText->Text(), "+ 40");
  EXPECT_EQ(dialog->LevelText->Text(), "LEVEL 24");
  ASSERT_TRUE(Tap("Get_"));
  ASSERT_FALSE(Tap("Get_"));  // the claim hides the buttons and blocks the screen
  dialog->OnNextClick();
  dialog->OnAdNextClick();
  dialog->OnAdReward();
  Wait(3);
  EXPECT_EQ(Coins(), 140);
}

TEST_F(VictoryRoadTest, TheLevelBannerIsInTheCapitalsOfThePlayersLanguage) {
  OpenPlay({{"key_level", "24"}, {"key_user_language", "Turkish"}});
  auto* dialog = Open(40);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->LevelText->Text(), "SEV\u0130YE 24");
}

TEST_F(VictoryRoadTest, TheAdvertisementClaimMultipliesOnceAndThePlainClaimThenDoesNothing) {
  OpenPlay({{"key_level", "24"}, {"gold", "0"}});
  auto* dialog = Open(25);
  ASSERT_NE(dialog, nullptr);
  const int32_t multiple = VictoryBase::AdMultiple();
  dialog->OnAdReward();  // as the advertisement wrapper runs it, closed early or not
  dialog->OnAdReward();
  dialog->OnNextClick();
  Wait(0.45f);
  EXPECT_GT(std::stoi(dialog->GoldText->Text().substr(2)), 25);  // counting up
  engine::Ref<VictoryBase> alive(dialog);
  Wait(3);
  if (alive) EXPECT_EQ(alive->GoldAmount.Value(), 25 * multiple);  // the next level may have taken its place
  EXPECT_EQ(Coins(), 25 * multiple);
}

TEST_F(VictoryRoadTest, LeavingWhileCoinsFlyStillPaysTheClaim) {
  OpenPlay({{"key_level", "24"}, {"gold", "10"}});
  auto* dialog = Open(50);
  ASSERT_TRUE(Tap("Get_"));
  Wait(0.4f);
  EXPECT_EQ(Coins(), 60) << "counted at the claim, so in its save, while the coins still fly";
  shell::UIManager::Instance().ReleaseAll();
  dialog->GetNode().Destroy();
  Harness().Frames(2);
  EXPECT_EQ(Coins(), 60);
  Wait(2);
  EXPECT_EQ(Coins(), 60);
}

TEST_F(VictoryRoadTest, UnclaimedCoinsAreForfeited) {
  OpenPlay({{"key_level", "24"}, {"gold", "10"}});
  Open(50);
  Harness().Quit();
  Harness().Start();
  EXPECT_EQ(data::PlayerConfig::Count(data::Counter::Gold).Count(), 10);
}

TEST_F(VictoryRoadTest, TheFirstLevelsOfferThePlainClaimAlone) {
  OpenPlay({{"key_level", "5"}});
  auto* dialog = Push<VictoryDialogMileStoneUI>(PanelType::VictoryDialog_MileStone_UI_Opt_B,
                                                [](VictoryDialogMileStoneUI& d) { d.Init(1, 20, 5); });
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->AdReceiveObject->Find("Layout")->ActiveSelf());
  EXPECT_EQ(dialog->AdReceiveObject->Find("Get_")->position.y, 0);
}

TEST_F(VictoryRoadTest, TheCardArrivesWithItsCoins) {
  OpenPlay();
  auto* dialog = Push<VictoryDialogMileStoneUI>(PanelType::VictoryDialog_MileStone_UI_Opt_B,
                                                [](VictoryDialogMileStoneUI& d) { d.Init(1, 20, 24); });
  ASSERT_NE(dialog, nullptr);
  ExpectTheCardComesWith(Harness(), *dialog->GoldImage, *dialog->Container->Get<engine::ShapeGraphic>(), 2.5f);
}

// The time's and the combo's titles read as one line: a language whose time title is the longer ("Thời gian:")
// shows both at the size that one fits at, not one smaller than the other.
TEST_F(VictoryRoadTest, TheTimeAndComboTitlesShowAtOneSize) {
  OpenPlay({{"key_level", "24"}, {"key_user_language", "Vietnamese"}});
  auto* dialog = Open(40);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->ExtraVictoryDialog);
  const auto& extra = *dialog->ExtraVictoryDialog;
  ASSERT_EQ(extra.timeTitle->Text(), "Thời gian:");
  const float time = extra.timeTitle->Layout()->FontSize(), combo = extra.comboTitle->Layout()->FontSize();
  EXPECT_LT(extra.timeTitle->OwnLayout()->FontSize(), extra.comboTitle->OwnLayout()->FontSize() - 1)
      << "the fixture needs the tighter title";
  EXPECT_FLOAT_EQ(time, combo);
}

TEST_F(DialogsTest, TheLevelRewardPanelSaysItsCoinsAndPaysItsClaimOnce) {
  OpenPlay({{"key_level", "24"}, {"gold", "100"}, {"fun_change", "0"}});
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled);
    auto* panel = engine::Assets::Instance().Instantiate<LevelRewardPanel>(
        LevelRewardPanel::kAddress, shell::UIManager::Instance().PanelCanvas.Alive());
    ASSERT_NE(panel, nullptr);
    std::vector<ItemData> rewards{{ItemType::Gold, 50}, {ItemType::Change, 2}};
    panel->Enter([&](shell::BasePanel&) { panel->Init("daily_bonus", rewards); }, {});
    Wait(1);
    EXPECT_EQ(panel->AmoutText->Text(), "50 Coins");
    EXPECT_EQ(panel->GenericItemList.size(), 2u) << "the second item has its view too";
    EXPECT_TRUE(panel->AdButtonObject->ActiveInHierarchy());
    if (!doubled) EXPECT_GT(Shot("level_reward.png"), 20000u);
    const int32_t before = Coins();
    if (doubled) {
      panel->GetReward(true);  // as the advertisement's reward runs it
    } else {
      ASSERT_TRUE(Tap("Claim"));
    }
    Tap("Claim");
    panel->OnGetClick();
    Wait(3);
    EXPECT_EQ(Coins(), before + (doubled ? 100 : 50));
    EXPECT_EQ(panel->AmoutText->Text(), doubled ? "100 Coins" : "50 Coins");
    panel->GetNode().Destroy();
    Wait(0.2f);
  }
  EXPECT_EQ(data::PlayerConfig::Count(data::Counter::FUN_CHANGE).Count(), 6);
}

// The reward panels' line under the rewards reads at its size in every language: a long translation ("Возвращайтесь
// завтра за новыми подарками") takes two lines rather than one small one.
TEST_F(DialogsTest, TheRewardPanelsLineKeepsItsSize) {
  for (data::Language language : data::AllLanguages()) {
    const std::string name(data::LanguageName(language));
    SCOPED_TRACE(name);
    OpenPlay({{"key_user_language", name}});
    auto* level = engine::Assets::Instance().Instantiate<LevelRewardPanel>(
        LevelRewardPanel::kAddress, shell::UIManager::Instance().PanelCanvas.Alive());
    ASSERT_NE(level, nullptr);
    std::vector<ItemData> coins{{ItemType::Gold, 50}};
    level->Enter([&](shell::BasePanel&) { level->Init("daily_bonus", coins); }, {});
    Wait(1);
    const auto line = [](const shell::BasePanel& panel, const char* key) {
      const engine::Node* node = panel.GetNode().FindDeep(key);
      return node ? node->Get<engine::Label>() : nullptr;
    };
    const engine::Label* thanks = line(*level, "Well played! Here are your coins.");
    ASSERT_NE(thanks, nullptr);
    EXPECT_GE(thanks->Layout()->FontSize(), thanks->size * 0.9f) << thanks->Text();
    level->GetNode().Destroy();
    for (PanelType kind : {PanelType::Reward, PanelType::RewardB}) {
      auto* panel = Push<shell::BasePanel>(kind);
      ASSERT_NE(panel, nullptr);
      Wait(1);
      const engine::Label* tomorrow = line(*panel, "Come back tomorrow for more");
      ASSERT_NE(tomorrow, nullptr);
      EXPECT_GE(tomorrow->Layout()->FontSize(), tomorrow->size * 0.9f) << tomorrow->Text();
      shell::UIManager::Instance().PopAll();
      Wait(1);
    }
    ClearData();
  }
}

// --- the level-complete dialogs ---------------------------------------------------------------------------------

class LevelCompleteTest : public DialogsTest {
 protected:
  template <class D>
  D* Open(PanelType type, float progress, int* continued) {
    return Push<D>(type, [progress, continued](D& d) { d.Init(progress, [continued] { ++*continued; }); });
  }
  static int32_t Count() { return data::settings::GetInt(LevelCompleteBase::OpenBoxCountKey, 0); }
  // The card of the rating level (the prompt is due right after the rating threshold's level, 30 by default), one
  // level into the box, left until the prompt stands on it; `lastUnlock`, when given, is the level of the last
  // picture set.
  LevelCompleteDialogB* OpenTheRatingLevel(int* continued, const char* lastUnlock = nullptr) {
    std::vector<std::pair<std::string, std::string>> settings{
        {"key_level", "31"}, {"migrate_box_data_to_tile_lock_flg", "0"}, {"open_box_count_key", "1"}};
    if (lastUnlock) settings.emplace_back("last_unlock_tile_level_key", lastUnlock);
    OpenPlay(settings);
    data::GameInstance::Instance().SetCurrentLevel(31);
    EXPECT_TRUE(data::GameInstance::Instance().NeedScoreGuide());
    auto* dialog = Open<LevelCompleteDialogB>(PanelType::LevelComplete_B, 1, continued);
    Wait(5);
    return dialog;
  }
};

TEST_F(LevelCompleteTest, OldBoxPointsConvertOnceAndEachLevelCounts) {
  struct Row {
    int points;
    int32_t stored;  // after the first dialog
  };
  for (const Row r : {Row{20, 7}, Row{0, 1}}) {
    OpenPlay({{"key_level", "30"}, {"box", std::to_string(r.points)}});
    int continued = 0;
    Open<LevelCompleteDialogB>(PanelType::LevelComplete_B, 1, &continued);
    EXPECT_EQ(Count(), r.stored) << r.points << " points";
    EXPECT_EQ(data::settings::GetInt(LevelCompleteBase::MigrateBoxDataToTileLockFlgKey, -1), 0);
    // Box points: 3 a level and 1 for each star mark below the progress (all three at 1).
    EXPECT_EQ(data::PlayerConfig::Count(data::Counter::FUN_BOX).Count(), r.points + 6);
    ClearData();
  }
}

TEST_F(LevelCompleteTest, BelowTheChestTheChainEndsInTheContinuationOnce) {
  OpenPlay({{"key_level", "30"}, {"migrate_box_data_to_tile_lock_flg", "0"}, {"open_box_count_key", "2"}});
  int continued = 0;
  auto* dialog = Open<LevelCompleteDialogB>(PanelType::LevelComplete_B, 0.6f, &continued);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->BoxProgressText->Text(), "3/7");
  Wait(6);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(Count(), 3);
  EXPECT_FLOAT_EQ(dialog->BoxProgressImage->fillAmount, 3.f / 7);
}

TEST_F(LevelCompleteTest, AStoredCountOutOfRangeCountsOnFromTheNearestSensibleOne) {
  struct Row {
    const char* stored;
    int32_t read, saved;
  };
  for (const Row r : {Row{"2147483647", 2147483647, 8}, Row{"-2147483648", 0, 1}, Row{"9", 9, 8}}) {
    OpenPlay({{"key_level", "30"}, {"migrate_box_data_to_tile_lock_flg", "0"}, {"open_box_count_key", r.stored}});
    EXPECT_EQ(LevelCompleteBase::GetOpenBoxCount(), r.read) << r.stored;
    LevelCompleteBase::SaveOpenBoxCount();
    EXPECT_EQ(Count(), r.saved) << r.stored;
    ClearData();
  }
}

TEST_F(LevelCompleteTest, TheCardArrivesWithItsBars) {
  OpenPlay({{"key_level", "30"}, {"migrate_box_data_to_tile_lock_flg", "0"}, {"open_box_count_key", "2"}});
  int continued = 0;
  auto* dialog = Open<LevelCompleteDialogB>(PanelType::LevelComplete_B, 0.6f, &continued);
  ASSERT_NE(dialog, nullptr);
  const engine::Node& bars = *dialog->BoxProgressTransform;
  ExpectTheCardComesWith(Harness(), bars, *bars.Parent()->Get<engine::ShapeGraphic>(), 3);
}

// A bar's count reads on the yellow fill and on the dark track alike, and so across the fill's end ("4/7"): its
// white letters on the track, their ink edge, thick enough to read, on the fill.
TEST_F(LevelCompleteTest, TheBarsCountsReadOnTheFillAndOnTheTrack) {
  OpenPlay({{"key_level", "30"}, {"migrate_box_data_to_tile_lock_flg", "0"}, {"open_box_count_key", "2"}});
  int continued = 0;
  auto* dialog = Open<LevelCompleteDialogB>(PanelType::LevelComplete_B, 0.6f, &continued);
  ASSERT_NE(dialog, nullptr);
  constexpr auto kFill = engine::Color::Hex(0xFFCB45);  // the fill's art, measured on a picture of the dialog
  for (engine::Label* count : {dialog->BoxProgressText.Get(), dialog->TileUnlockBoxProgressText.Get()}) {
    ASSERT_NE(count, nullptr);
    const auto* track = count->GetNode().Parent()->Get<engine::ShapeGraphic>();
    ASSERT_NE(track, nullptr);
    EXPECT_GE(tanglet::testing::Contrast(count->color, track->style.face), 4.5f)
        << count->GetNode().Parent()->Parent()->Name();
    EXPECT_GE(tanglet::testing::Contrast(count->outlineColor, kFill), 4.5f)
        << count->GetNode().Parent()->Parent()->Name();
    EXPECT_GE(count->outline, 4.f) << count->GetNode().Parent()->Parent()->Name();
  }
}

TEST_F(LevelCompleteTest, TheChestIsSpentWhenItsClaimStartsAndOtherwiseComesBack) {
  OpenPlay({{"key_level", "30"}, {"migrate_box_data_to_tile_lock_flg", "0"}, {"open_box_count_key", "6"}});
  // The chest as the shop makes it, down to what this dialog hands it.
  auto& assets = engine::Assets::Instance();
  if (!assets.Has("Panel/Chest"))
    assets.RegisterTemplate("Panel/Chest", [](engine::Node& root) { root.Add<shop::ChestPanel>(); });
  int continued = 0;
  Open<LevelCompleteDialogB>(PanelType::LevelComplete_B, 1, &continued);
  EXPECT_EQ(Count(), 7);
  Wait(6);
  auto& panels = shell::UIManager::Instance();
  ASSERT_FALSE(panels.PanelStack().empty());
  EXPECT_EQ(panels.PanelStack().back(), PanelType::Chest);
  // The game ends before the chest is claimed: the chest is still owed.
  Harness().Quit();
  Harness().Start();
  EXPECT_EQ(Count(), 7);
  // Now it is claimed, and the game ends before the chest closes: it is spent.
  if (!engine::Assets::Instance().Has("Panel/Chest"))
    engine::Assets::Instance().RegisterTemplate("Panel/Chest",
                                                [](engine::Node& root) { root.Add<shop::ChestPanel>(); });
  engine::Scenes::Instance().Load("Game");
  Harness().Frames(3);
  Open<LevelCompleteDialogB>(PanelType::LevelComplete_B, 1, &continued);
  Wait(6);
  auto* chest = dynamic_cast<shop::ChestPanel*>(shell::UIManager::Instance().Panel(PanelType::Chest));
  ASSERT_NE(chest, nullptr);
  ASSERT_TRUE(chest->OnClaim);
  chest->OnClaim();
  Harness().Quit();
  Harness().Start();
  EXPECT_EQ(Count(), 0);
}

TEST_F(LevelCompleteTest, WithTheRatingDueTheChainWaitsForItAndEndsOnce) {
  int continued = 0;
  ASSERT_NE(OpenTheRatingLevel(&continued), nullptr);
  auto& panels = shell::UIManager::Instance();
  ASSERT_EQ(panels.PanelStack().back(), PanelType::ScoreGuide);
  EXPECT_EQ(continued, 0);
  ASSERT_TRUE(Tap("Later"));
  Wait(3);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(panels.PanelStack().back(), PanelType::LevelComplete_B);
  Wait(3);
  EXPECT_EQ(continued, 1);
}

TEST_F(LevelCompleteTest, WithTheRatingDueTheBarFillsBeforeTheDialogGoesOn) {
  // On the rating level the bars wait for the prompt; once it has closed the box bar fills in view, and only then
  // may the interstitial and the continuation follow. One picture set due or none: the same.
  for (const char* lastUnlock : {"30", "0"}) {
    int continued = 0;
    auto* dialog = OpenTheRatingLevel(&continued, lastUnlock);
    ASSERT_NE(dialog, nullptr);
    auto& panels = shell::UIManager::Instance();
    ASSERT_EQ(panels.PanelStack().back(), PanelType::ScoreGuide);
    ASSERT_TRUE(Tap("Later"));
    const engine::Ref<engine::Image> bar = dialog->BoxProgressImage;
    for (int frame = 0; frame < 4 * 60 && continued == 0; ++frame) {
      if (panels.PanelStack().back() == PanelType::UnlockTile && Tap("OK")) continue;
      Harness().Frames(1);
      if (continued) {
        ASSERT_TRUE(bar);
        EXPECT_FLOAT_EQ(bar->fillAmount, 2.f / 7)
            << "the dialog went on at frame " << frame << ", last unlock " << lastUnlock;
      }
    }
    EXPECT_EQ(continued, 1) << lastUnlock;
    Wait(3);
    EXPECT_EQ(continued, 1) << lastUnlock;
    ClearData();
  }
}

TEST_F(LevelCompleteTest, WithTheRatingAndAPictureSetBothDueEachShowsInTurnAndTheChainEndsOnce) {
  // Thirty levels since the last picture set: set 1 (three levels) is due along with the rating prompt.
  int continued = 0;
  ASSERT_NE(OpenTheRatingLevel(&continued, "0"), nullptr);
  auto& panels = shell::UIManager::Instance();
  ASSERT_EQ(panels.PanelStack().back(), PanelType::ScoreGuide);
  ASSERT_TRUE(Tap("Later"));
  Wait(2);
  ASSERT_EQ(panels.PanelStack().back(), PanelType::UnlockTile);  // the picture set comes once the prompt has gone
  EXPECT_EQ(continued, 0);
  ASSERT_TRUE(Tap("OK"));
  Wait(3);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(panels.PanelStack().back(), PanelType::LevelComplete_B);
  Wait(3);
  EXPECT_EQ(continued, 1);
}

}  // namespace
}  // namespace dialogs::testing
