// The milestone screen in the real game: claimable rows pay once, by a tap on their claim button, and the claim
// reaches the file at once; a locked stage pays nothing; the final prize leaves the claimable count alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "board/tile_factory.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/shape_graphic.h"
#include "experiments/experiment_switches.h"
#include "kit/kit.h"
#include "play/tool_pictures.h"
#include "progression/list_points.h"
#include "progression/milestone_views.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "shell/event_channels.h"
#include "shell/home_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/shop_dialogs.h"
#include "support/harness/game_harness.h"

namespace progression {
namespace {

class MileStoneScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_milestones_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }
  // The game on its home, on a screen of `screen`'s size.
  void Launch(int32_t level, int32_t stars, bool older = false, app::ScreenSize screen = {}) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    options.screen = screen;
    game_ = std::make_unique<harness::GameHarness>(options);
    game_->Set("key_level", std::to_string(level));
    game_->Set("normal_stars", std::to_string(stars));
    if (older) game_->Set("exp_23_milestone", "A");
    if (!language_.empty()) game_->Set("key_user_language", language_);
    // A returning player with the day's bonus taken: the home opens without pop-ups.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                                     {"key_first_open", "1"},
                                     {"key_daily_bonus_is_geted", "1"},
                                     {"key_last_open_time", "03/15/2026 00:00:00"}})
      game_->Set(key, value);
    game_->Start();
    for (int frame = 0; frame < 10 * 60 && !shell::HomeController::Instance(); ++frame) game_->Frames(1);
    ASSERT_NE(shell::HomeController::Instance(), nullptr);
    game_->Wait(1);
  }
  // The home's own milestone tab, opened by its bottom-bar button and given `seconds` to settle; null when no tab
  // opened.
  shell::BaseView* OpenTab(float seconds) {
    if (!game_->Tap("🏆")) return nullptr;
    game_->Wait(seconds);
    return shell::HomeController::Instance()->mileStoneView.Alive();
  }
  // The live screen, or with `older` the older one that the stored group A of the screen experiment selects.
  void Open(int32_t level, int32_t stars, bool older = false) {
    Launch(level, stars, older);
    // One screen listens at a time, as in the game: the home's own milestone tab is put away.
    if (auto* tab = shell::HomeController::Instance()->mileStoneView.Alive()) tab->GetNode().SetActive(false);
    engine::Node& canvas = kit::CanvasRoot("MilestoneTest", 40);
    engine::Node* built = engine::Assets::Instance().Instantiate(older ? kMileStoneViewA : "Milestone/View", &canvas);
    screen_ = built->Get<MileStoneScreen>();
    view_ = built->Get<MileStoneView_V2>();
    game_->Frames(5);
  }
  template <class T>
  static T* TopPanel() {
    auto& panels = shell::UIManager::Instance();
    return panels.IsPanelStackNotEmpty() ? dynamic_cast<T*>(panels.Panel(panels.GetPeekType())) : nullptr;
  }
  // The journal's "milestone_claim" events so far.
  std::vector<std::string> Claims() {
    std::vector<std::string> out;
    const std::string text = File("journal.jsonl");
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
      end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      if (line.find("\"milestone_claim\"") != std::string::npos &&
          line.find("\"service\":\"analytics\"") != std::string::npos)
        out.push_back(line);
    }
    return out;
  }
  void RaiseView(int32_t stage) {
    engine::Assets::Instance().Load<shell::IntEventChannelSO>(kMileStoneItemViewChannel)->RaiseEvent(stage);
    game_->Wait(0.5f);
  }
  static int32_t Coins() { return data::PlayerConfig::Count(data::Counter::Gold).Count(); }
  static CollectState State(int32_t stage) { return MileStoneSaveManager::Instance().GetMIUnlockState(stage); }
  std::string File(const std::string& name) {
    auto text = game_->App().Environment().Read(dir_ / name);
    return text ? *text : std::string();
  }
  void Shot(const std::string& name) {
    EXPECT_TRUE(game_->Shot(dir_ / name));
    if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
      std::filesystem::copy_file(dir_ / name, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  std::filesystem::path dir_;
  std::string language_;  // the player's, where a test sets one
  std::unique_ptr<harness::GameHarness> game_;
  MileStoneView_V2* view_ = nullptr;
  MileStoneScreen* screen_ = nullptr;
};

TEST_F(MileStoneScreenTest, StagesPayOnceAndTheClaimIsKeptAtOnce) {
  Open(20, 60);
  const int32_t claimable = view_->ActiveItemCount();
  EXPECT_EQ(claimable, 4);  // the stages up to 60 stars, stage 0 never counted
  Shot("milestones.png");

  const MileStoneItemData& coins = *Factory().Get(1);
  ASSERT_EQ(coins.Type, MileStoneItemData::BonusShowType::Gold);
  const int32_t before = Coins();
  engine::Assets::Instance().Load<shell::IntEventChannelSO>(kMileStoneItemViewChannel)->RaiseEvent(1);
  // The mark is written at once, and the coins it paid before it (no frame has ended yet): a kill keeps both.
  EXPECT_NE(File("settings.json").find("\"gold\": " + std::to_string(before + coins.BonusAmount)), std::string::npos)
      << File("settings.json");
  game_->Wait(0.5f);
  EXPECT_EQ(Coins(), before + coins.BonusAmount);
  EXPECT_TRUE(Has(State(1), CollectState::Collect));
  EXPECT_EQ(view_->ActiveItemCount(), claimable - 1);
  EXPECT_NE(File("MileStoneUnlock").find(R"("keys":[0,1,)"), std::string::npos) << File("MileStoneUnlock");
  EXPECT_NE(File("MileStoneUnlock").find(R"("values":[1,3,)"), std::string::npos) << File("MileStoneUnlock");

  RaiseView(1);   // a second raise for a collected stage
  RaiseView(20);  // a stage not reached: a recycled row must not pay it
  EXPECT_EQ(Coins(), before + coins.BonusAmount);
  EXPECT_EQ(State(20), CollectState::None);
  EXPECT_EQ(view_->ActiveItemCount(), claimable - 1);

  // The final prize's claim was never among the claimable rows.
  engine::Assets::Instance().Load<shell::IntEventChannelSO>(kMileStoneItemChannel)->RaiseEvent(kFinalStage);
  EXPECT_EQ(view_->ActiveItemCount(), claimable - 1);

  // By a tap: the first claim button in view pays its stage.
  game_->Frames(3);
  ASSERT_TRUE(game_->Tap("Claim")) << game_->Tree();
  game_->Frames(3);
  EXPECT_EQ(view_->ActiveItemCount(), claimable - 2);
}

TEST_F(MileStoneScreenTest, ARowRefilledForAnotherStageTakesThatStagesState) {
  Open(20, 60);
  engine::Node& canvas = kit::CanvasRoot("RowTest", 50);
  auto& row = *engine::Assets::Instance().Instantiate("Milestone/Row", &canvas)->Get<MileStoneItemV2>();
  row.UpdateItem(*Factory().Get(2));  // reached, not collected
  game_->Frames(3);
  ASSERT_EQ(Factory().Get(2)->Type, MileStoneItemData::BonusShowType::Shuffle);
  EXPECT_TRUE(row.rewardImage->GetNode().ActiveSelf());
  EXPECT_TRUE(row.rewardImage->Sprite().starts_with("Function/Shuffle")) << "a booster shows its own picture";
  // Its mini copy, that rises as it is claimed, carries the same picture and its count.
  EXPECT_EQ(row.rewardImageMini->Sprite(), row.rewardImage->Sprite());
  EXPECT_EQ(row.rewardCountMini->Text(), " x " + std::to_string(Factory().Get(2)->BonusAmount));
  // The description on two lines keeps the count with its "x": a space that does not break joins them.
  EXPECT_TRUE(row.rewardDescText->Text().ends_with("x\u00A0" + std::to_string(Factory().Get(2)->BonusAmount)))
      << row.rewardDescText->Text();
  EXPECT_TRUE(row.card->ActiveSelf());
  EXPECT_TRUE(row.collectBtn->Interactable());
  EXPECT_FALSE(row.maskImg->ActiveSelf());
  {
    // The final stage's five figures stay on the body of their star, clear of the points each side (the body is
    // about three fifths of the star's width at the figures' height).
    const std::string text = row.requiredStarCountText->Text();
    row.requiredStarCountText->SetText("15000");
    game_->Frames(1);
    const engine::Node& need = *row.requiredStarCountText->GetNode().Parent();
    EXPECT_LE(row.requiredStarCountText->Layout()->Size().x, need.size.x * 0.62f);
    row.requiredStarCountText->SetText(text);
  }
  row.UpdateItem(*Factory().Get(20));  // the list hands the row a stage far above the stars
  game_->Frames(3);
  EXPECT_FALSE(row.collectBtn->Interactable());
  EXPECT_TRUE(row.maskImg->ActiveSelf());
  RaiseView(1);
  row.UpdateItem(*Factory().Get(1));  // collected
  game_->Frames(3);
  EXPECT_TRUE(row.doneImg->ActiveSelf());
  row.UpdateItem(*Factory().Get(3));  // and back to one waiting for its claim
  game_->Frames(3);
  EXPECT_FALSE(row.doneImg->ActiveSelf());
  EXPECT_TRUE(row.collectBtn->Interactable());
  // Stage 0, the ladder's start, pays nothing: its threshold star and the track, without an empty card.
  row.UpdateItem(*Factory().Get(0));
  game_->Frames(3);
  EXPECT_FALSE(row.card->ActiveSelf());
  EXPECT_TRUE(row.requiredStarCountText->GetNode().ActiveInHierarchy());
  EXPECT_EQ(row.requiredStarCountText->Text(), "0");
  row.UpdateItem(*Factory().Get(3));
  game_->Frames(3);
  EXPECT_TRUE(row.card->ActiveSelf());
  EXPECT_TRUE(row.collectBtn->Interactable());
}

// The rewards' names down one list show at one size, on both ladders, in the rows first shown and in those the list
// makes as it scrolls: a longer name that needs a smaller size on its own ("Перемешать x 1") once stood smaller than
// the "Монеты x 50" beside it.
TEST_F(MileStoneScreenTest, TheRewardsNamesOfOneListShowAtOneSize) {
  language_ = "Russian";
  for (const bool older : {false, true}) {
    Open(20, 60, older);
    for (const float by : {0.f, 1500.f}) {
      SCOPED_TRACE(std::string(older ? "older" : "live") + " scrolled by " + std::to_string(int(by)));
      screen_->scroll->ScrollToOffset(screen_->scroll->Offset() + by);
      game_->Frames(5);
      std::vector<std::pair<std::string, float>> names;
      const auto add = [&names](const engine::Label* name) {
        if (name && name->GetNode().ActiveInHierarchy() && !name->Text().empty())
          names.emplace_back(name->Text(), name->Layout()->FontSize());
      };
      for (const MileStoneItemV2* row : screen_->scroll->content->GetAllInChildren<MileStoneItemV2>())
        add(row->rewardDescText.Get());
      for (const MileStoneItem* row : screen_->scroll->content->GetAllInChildren<MileStoneItem>())
        add(row->Description.Get());
      ASSERT_GE(names.size(), 3u);
      const auto [least, most] = std::minmax_element(names.begin(), names.end(),
                                                     [](const auto& a, const auto& b) { return a.second < b.second; });
      EXPECT_FLOAT_EQ(least->second, most->second) << least->first << " / " << most->first;
    }
  }
}

// A tap on a single reward's claim button sends the row's small copy of the reward up 100 units as it fades in and
// out, and the rise plays out although the claim turns the row to its collected state on the next frame; it ends
// where it started. A box's claim opens its chest and sends nothing up.
TEST_F(MileStoneScreenTest, AClaimedRewardsSmallCopyRisesAndFadesWhileItsRowTurnsCollected) {
  Open(20, 80);
  const struct {
    int32_t stage;
    bool rises;
  } cases[] = {{1, true}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    ASSERT_EQ(Factory().Get(c.stage)->IsBox(), !c.rises);
    const int row = int(screen_->DataList().size()) - 1 - c.stage;
    screen_->List()->ScrollToRow(row, MileStoneScreen::ScrollPos::Centre);
    game_->Frames(3);
    engine::Node* node = screen_->List()->RowAt(row);
    ASSERT_NE(node, nullptr);
    auto& item = *node->Get<MileStoneItemV2>();
    ASSERT_EQ(item.Index(), c.stage);
    ASSERT_TRUE(item.collectBtn->Interactable());
    engine::Node& mini = *item.miniObject;
    const auto& group = *mini.Get<engine::CanvasGroup>();
    const float start = mini.position.y;
    game_->TapAt(engine::ScreenRect(item.collectBtn->GetNode()).Center());
    float brightest = group.alpha, highest = mini.position.y - start;
    bool shownCollected = false;  // the effect seen on a row already in its collected state
    for (int frame = 0; frame < 45; ++frame) {
      game_->Frames(1);
      brightest = std::max(brightest, group.alpha);
      highest = std::max(highest, mini.position.y - start);
      shownCollected = shownCollected || (group.alpha > 0.5f && item.doneImg->ActiveSelf());
    }
    if (c.rises) {
      EXPECT_TRUE(Has(State(c.stage), CollectState::Collect));
      EXPECT_TRUE(shownCollected);
      EXPECT_GT(brightest, 0.95f);
      EXPECT_GT(highest, 90.f);
      EXPECT_LE(highest, 100.f);
    } else {
      EXPECT_NE(TopPanel<shop::NoAdChestPanel>(), nullptr);
      EXPECT_EQ(brightest, 0.f);
      EXPECT_EQ(highest, 0.f);
    }
    EXPECT_EQ(group.alpha, 0.f);
    EXPECT_EQ(mini.position.y, start);
  }
}

// A theme row's picture comes a frame later and is kept for its stage; a row handed another stage before it came
// does not show it.
TEST_F(MileStoneScreenTest, ARowShowsItsThemesPictureOnceLoadedAndOnlyOnItsStage) {
  Open(20, 60);
  const MileStoneItemData& theme = *Factory().Get(27);
  ASSERT_EQ(theme.Type, MileStoneItemData::BonusShowType::Theme);
  engine::Node& canvas = kit::CanvasRoot("RowTest", 50);
  auto row = [&canvas] {
    return engine::Assets::Instance().Instantiate("Milestone/Row", &canvas)->Get<MileStoneItemV2>();
  };
  MileStoneItemV2& first = *row();
  first.UpdateItem(theme);
  EXPECT_FALSE(first.rewardImage->GetNode().ActiveSelf()) << "nothing until the picture has come";
  game_->Frames(3);
  ASSERT_TRUE(first.rewardImage->GetNode().ActiveSelf());
  const std::string picture = first.rewardImage->Sprite();
  EXPECT_TRUE(engine::Art::Instance().Find(picture)) << picture;
  first.UpdateItem(*Factory().Get(2));
  first.UpdateItem(theme);
  EXPECT_EQ(first.rewardImage->Sprite(), picture) << "kept for its stage: shown at once";

  MileStoneItemV2& second = *row();
  second.UpdateItem(theme);
  second.UpdateItem(*Factory().Get(2));  // reused before the picture came
  game_->Frames(3);
  EXPECT_TRUE(second.rewardImage->Sprite().starts_with("Function/Shuffle")) << second.rewardImage->Sprite();
}

TEST_F(MileStoneScreenTest, ABoxOpensTheChestOfItsStageAndIsRecordedByTheChestsClaim) {
  Open(20, 80);
  const MileStoneItemData& box = *Factory().Get(5);
  ASSERT_TRUE(box.IsBox());
  const int32_t claimable = view_->ActiveItemCount();
  const int32_t before = Coins();
  RaiseView(5);
  auto* chest = TopPanel<shop::NoAdChestPanel>();
  ASSERT_NE(chest, nullptr);
  game_->Wait(1.5f);
  EXPECT_EQ(chest->GenericItemList.size(), box.MultiMileStoneBonusType.size()) << "the chest shows the box's items";
  EXPECT_EQ(State(5), CollectState::Unlock) << "nothing is recorded before the chest's claim";
  Shot("milestone_box.png");
  chest->OnGetClick();
  game_->Wait(3);
  EXPECT_TRUE(Has(State(5), CollectState::Collect));
  EXPECT_FALSE(Has(State(0), CollectState::Collect)) << "the claim names the box's own stage";
  EXPECT_EQ(view_->ActiveItemCount(), claimable - 1);
  EXPECT_EQ(Coins(), before + box.MultiBonusAmount[0]);
}

TEST_F(MileStoneScreenTest, TheFirstEntryWithTheFinalPrizeReachedFliesAStarToTheCup) {
  Open(200, kFinalStars);
  view_->List()->ScrollToRow(0);
  game_->Frames(3);
  ASSERT_TRUE(view_->finalItem);
  view_->CustomEnterEffect();
  game_->Wait(0.9f);  // the entry's pause, then the star's flight
  EXPECT_TRUE(view_->finalStarTrail->ActiveSelf());
  EXPECT_FALSE(view_->finalItem->Prize->ActiveSelf());
  Shot("milestone_final_trail.png");
  game_->Wait(1);
  EXPECT_FALSE(view_->finalStarTrail->ActiveSelf());
  EXPECT_TRUE(view_->finalItem->Prize->ActiveSelf());
  EXPECT_TRUE(view_->finalItem->Shaking());
  EXPECT_FALSE(view_->finalItem->IsFirstShowFinalPrize()) << "the flight is shown once";
  // The prize bursts open, then breathes; the cat beside it comes and waves.
  game_->Wait(2.5f);
  EXPECT_EQ(view_->finalItem->prizeSkeleton->Playing(), "unclaimed_2");
  EXPECT_FLOAT_EQ(view_->finalItem->figureGroup->alpha, 1.f);
  EXPECT_EQ(view_->finalItem->figureSkeleton->Playing(), "unclaimed_3");
  Shot("milestone_final_prize.png");
}

// The cup at the top of the ladder is the final prize's collect button, tapped where it is drawn: below 15000 stars
// it opens nothing; at 15000 the prize that has taken its place opens the cup's chest, whose claim pays once.
TEST_F(MileStoneScreenTest, TheCupTakesTheTapThatCollectsTheFinalPrize) {
  Open(200, kFinalStars - 1);
  view_->List()->ScrollToRow(0);
  game_->Frames(3);
  ASSERT_TRUE(game_->TapReachable("cup")) << game_->Tree();
  game_->Wait(1);
  EXPECT_EQ(TopPanel<shop::NoAdChestCupPanel>(), nullptr);
  game_->Quit();

  Open(200, kFinalStars);
  view_->List()->ScrollToRow(0);
  game_->Frames(3);
  view_->CustomEnterEffect();
  game_->Wait(4);
  ASSERT_TRUE(view_->finalItem->Prize->ActiveSelf());
  ASSERT_TRUE(game_->TapReachable("prize")) << game_->Tree();
  game_->Wait(1.5f);
  auto* chest = TopPanel<shop::NoAdChestCupPanel>();
  ASSERT_NE(chest, nullptr);
  // The final prize has one picture: the ladder's cup, the prize waiting in its place, the dialog's.
  const auto picture = [](const engine::Node* node) {
    const auto* image = node ? node->Get<engine::Image>() : nullptr;
    return image ? image->Sprite() : std::string("(none)");
  };
  EXPECT_EQ(picture(view_->finalItem->Prize.Get()), picture(view_->finalItem->Cup.Get()));
  EXPECT_EQ(picture(chest->GetNode().FindDeep("Closed")), picture(view_->finalItem->Cup.Get()));
  game_->Wait(2);  // the items fly out of the cup to their places
  Shot("milestone_final_chest.png");
  const int32_t before = Coins();
  chest->OnGetClick();
  game_->Wait(3);
  EXPECT_TRUE(Has(State(kFinalStage), CollectState::Collect));
  const int32_t paid = Coins();
  EXPECT_GT(paid, before);
  // Once collected the ladder's top takes no tap that would pay again.
  ASSERT_EQ(TopPanel<shop::NoAdChestCupPanel>(), nullptr);
  game_->Tap("cup");
  game_->Tap("prize");
  game_->Wait(1.5f);
  EXPECT_EQ(TopPanel<shop::NoAdChestCupPanel>(), nullptr);
  EXPECT_EQ(Coins(), paid);
}

TEST_F(MileStoneScreenTest, TheVictorysWidgetOpensTheMilestoneDialogAndGoesWithIt) {
  Open(20, 60);
  engine::Node& canvas = kit::CanvasRoot("FloatTest", 30);
  engine::Node* widget = engine::Assets::Instance().Instantiate("FloatPanel/MileStoneFloatPanel_New", &canvas);
  ASSERT_NE(widget, nullptr);
  engine::Ref<engine::Node> alive(widget);
  auto* panel = widget->Get<MileStoneFloatPanelNew>();
  EXPECT_FALSE(panel->Enabled()) << "armed only once it has come in";
  game_->Wait(1);
  ASSERT_TRUE(panel->Enabled());
  panel->LoadMilestonePanel();
  game_->Wait(2);
  auto* dialog = TopPanel<MileStoneDialogV2>();
  ASSERT_NE(dialog, nullptr);
  engine::Ref<engine::Node> page(&dialog->GetNode());
  ASSERT_TRUE(game_->Tap("⬅️"));
  game_->Frames(3);
  EXPECT_FALSE(alive) << "the widget goes with the dialog";
  // The page itself goes too: left on screen with the stack empty, its back button had nothing left to close.
  game_->Wait(1);
  EXPECT_TRUE(shell::UIManager::Instance().PanelStack().empty());
  EXPECT_FALSE(page) << "the closed dialog is released";
  EXPECT_FALSE(game_->Tap("⬅️"));
}

// Both milestone dialogs' landscape covers the whole page in its own shape, on a narrow screen, the reference one and
// a tall one: no band of the sky colour behind it shows above or below it, nor at its sides.
TEST_F(MileStoneScreenTest, TheMilestoneDialogsLandscapeCoversThePageInItsOwnShape) {
  for (const auto& [width, height] : {std::pair{540, 1200}, {1080, 1920}, {1080, 2400}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Launch(20, 60, false, {width, height});
    for (const shell::PanelType type : {shell::PanelType::MilestoneDialogV2, shell::PanelType::MilestoneDialog}) {
      SCOPED_TRACE(int(type));
      shell::UIManager::Instance().Push(type);
      game_->Wait(1);
      engine::Ref<engine::Image> art;
      if (auto* dialog = TopPanel<MileStoneDialogV2>()) art = dialog->background;
      if (auto* dialog = TopPanel<MileStoneDialog>()) art = dialog->background;
      ASSERT_TRUE(art);
      ASSERT_TRUE(art->GetNode().ActiveInHierarchy());
      const engine::Rect shown = engine::ScreenRect(art->GetNode());
      EXPECT_LE(shown.min.x, 0.f);
      EXPECT_LE(shown.min.y, 0.f);
      EXPECT_GE(shown.max.x, float(width));
      EXPECT_GE(shown.max.y, float(height));
      const engine::Vec2 picture = *art->NativeSize();
      EXPECT_NEAR(shown.Width() / shown.Height(), picture.x / picture.y, 0.002f);
      shell::UIManager::Instance().Pop();
      game_->Wait(1);
    }
    game_->Quit();
  }
}

// The ladder follows a drag that starts between its rows as well as on them.
TEST_F(MileStoneScreenTest, TheLadderScrollsUnderADragBetweenItsRows) {
  Open(20, 60);
  engine::ScrollView& scroll = *view_->scroll;
  const std::optional<engine::Vec2> between = testing::PointBetweenRows(scroll);
  ASSERT_TRUE(between);
  const float before = scroll.NormalizedPosition();
  game_->Drag(*between, *between + engine::Vec2{0, 500});
  game_->Wait(1);
  EXPECT_NE(scroll.NormalizedPosition(), before);
}

// The buttons back to the current stage follow the scroll, on both screens: none while its row is in view,
// DownBtn once the ladder has moved up past it toward the final prize, UpBtn once it has moved the other way; a tap
// brings the row back.
TEST_F(MileStoneScreenTest, TheUpAndDownButtonsFollowTheScrollBackToTheCurrentStage) {
  for (const bool older : {false, true}) {
    Open(200, 1850, older);
    ASSERT_EQ(Factory().CurrentIndex(), 36);
    const int currentRow = int(screen_->DataList().size()) - 1 - 36;
    ASSERT_EQ(screen_->DataList()[size_t(currentRow)].Stage, 36);
    engine::ScrollView& scroll = *screen_->scroll;
    const auto buttons = [this] { return std::pair{screen_->UpBtn->ActiveSelf(), screen_->DownBtn->ActiveSelf()}; };
    ASSERT_NE(screen_->List()->RowAt(currentRow), nullptr) << "the screen opens on the current stage";
    EXPECT_EQ(buttons(), std::pair(false, false)) << older;
    const float home = scroll.Offset();

    const struct {
      float by;
      const char* button;
      bool up, down;
    } moves[] = {{-2400, "⬇️", false, true}, {2400, "⬆️", true, false}};
    for (const auto& move : moves) {
      scroll.ScrollToOffset(home + move.by);
      game_->Frames(2);
      EXPECT_EQ(screen_->List()->RowAt(currentRow), nullptr) << move.button << older;
      EXPECT_EQ(buttons(), std::pair(move.up, move.down)) << move.button << older;
      if (move.down && !older) Shot("milestone_down_button.png");
      ASSERT_TRUE(game_->Tap(move.button));
      game_->Frames(2);
      EXPECT_NEAR(scroll.Offset(), home, 1) << move.button << older;
      EXPECT_EQ(buttons(), std::pair(false, false)) << move.button << older;
    }
    game_->Quit();
  }
}

// On the home's own milestone tab, on a narrow page, the reference one and a tall one, each button back to the
// current stage stands where a tap reaches it, clear of the title with its ribbon ends and of the place where every
// shown row has its claim button.
TEST_F(MileStoneScreenTest, TheButtonsBackToTheCurrentStageCoverNeitherTheTitleNorAClaimButton) {
  for (const auto& [width, height] : {std::pair{540, 1200}, {1080, 1920}, {1080, 2400}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Launch(200, 1850, false, {width, height});
    shell::BaseView* tab = OpenTab(2);
    ASSERT_NE(tab, nullptr);
    auto* screen = tab->GetNode().GetInChildren<MileStoneView_V2>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->topCurtainPref);
    const MileStoneTopCurtain& curtain = *screen->topCurtainPref;
    const engine::Rect page{{0, 0}, {float(width), float(height)}};
    const engine::Rect list = engine::ScreenRect(screen->scroll->GetNode());
    const float home = screen->scroll->Offset();
    const struct {
      float by;
      engine::Ref<engine::Node> MileStoneScreen::* button;
      const char* label;
    } moves[] = {{-2400, &MileStoneScreen::DownBtn, "⬇️"}, {2400, &MileStoneScreen::UpBtn, "⬆️"}};
    for (const auto& move : moves) {
      SCOPED_TRACE(move.label);
      screen->scroll->ScrollToOffset(home + move.by);
      game_->Frames(2);
      const engine::Node& button = *(screen->*move.button);
      ASSERT_TRUE(button.ActiveSelf());
      const engine::Rect place = engine::ScreenRect(button);
      EXPECT_TRUE(page.Contains(place.min) && page.Contains(place.max));
      for (const auto* part : {&curtain.leftImg, &curtain.centerImg, &curtain.rightImg})
        EXPECT_FALSE(place.Overlaps(engine::ScreenRect(**part))) << (*part)->Name();
      int shown = 0;
      for (const MileStoneItemV2* row : screen->scroll->content->GetAllInChildren<MileStoneItemV2>()) {
        const engine::Rect claim = engine::ScreenRect(row->collectBtn->GetNode());
        if (row->Index() == 0 || !claim.Overlaps(list)) continue;  // stage 0 has none; a row out of view is clipped
        ++shown;
        EXPECT_FALSE(place.Overlaps(claim)) << "stage " << row->Index();
      }
      EXPECT_GE(shown, 3);
      EXPECT_TRUE(game_->TapReachable(move.label));
      game_->Frames(2);
    }
    game_->Quit();
  }
}

// A player still on stage 0, on a narrow page, the reference one and a tall one: the list opens at its end, and the
// button back to the current stage, where it shows, leaves that stage's star bubble clear.
TEST_F(MileStoneScreenTest, TheDownButtonLeavesTheCurrentStagesBubbleClear) {
  for (const auto& [width, height] : {std::pair{540, 1200}, {1080, 1920}, {1080, 2400}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Launch(14, 9, false, {width, height});
    shell::BaseView* tab = OpenTab(3);
    ASSERT_NE(tab, nullptr);
    auto* screen = tab->GetNode().GetInChildren<MileStoneView_V2>();
    ASSERT_NE(screen, nullptr);
    int bubbles = 0;
    for (const MileStoneItemV2* row : screen->scroll->content->GetAllInChildren<MileStoneItemV2>()) {
      if (!row->bubble || !row->bubble->ActiveInHierarchy()) continue;
      ++bubbles;
      if (screen->DownBtn->ActiveInHierarchy())
        EXPECT_FALSE(engine::ScreenRect(*screen->DownBtn).Overlaps(engine::ScreenRect(*row->bubble)))
            << "stage " << row->Index();
    }
    EXPECT_EQ(bubbles, 1);
    game_->Quit();
  }
}

// The parts of a milestone screen's title: the live screen's slab with the ribbon ends beside it, or the older
// screen's slab alone.
std::vector<const engine::Node*> TitleParts(const MileStoneScreen& screen) {
  if (const auto* live = dynamic_cast<const MileStoneView_V2*>(&screen); live && live->topCurtainPref) {
    const MileStoneTopCurtain& curtain = *live->topCurtainPref;
    return {curtain.centerImg.Get(), curtain.leftImg.Get(), curtain.rightImg.Get()};
  }
  return {screen.GetNode().FindDeep("title")};
}

// On the home's tab of both screens and in both dialogs, on a narrow page, the reference one and a tall one: the
// title is the one coral slab at the top (the tab puts no heading of its own under it), the list starts below the
// title and its ribbon ends so that its top row is not partly hidden, and a dialog's back button stands clear of
// them all where a tap reaches it.
TEST_F(MileStoneScreenTest, TheTitleStandsAloneAboveTheListAndClearOfTheDialogsBackButton) {
  const auto check = [](const engine::Node& root, const engine::Rect& page) {
    const auto* screen = root.GetInChildren<MileStoneScreen>();
    ASSERT_NE(screen, nullptr);
    const std::vector<const engine::Node*> parts = TitleParts(*screen);
    ASSERT_TRUE(parts.front());
    const engine::Rect title = engine::ScreenRect(*parts.front());
    const engine::Node& list = screen->scroll->GetNode();
    const engine::Rect shown = engine::ScreenRect(list);
    for (const engine::Node* part : parts) {
      ASSERT_NE(part, nullptr);
      EXPECT_FALSE(shown.Overlaps(engine::ScreenRect(*part))) << part->Name();
    }
    const auto inList = [&list](const engine::Node& node) {
      for (const engine::Node* n = &node; n; n = n->Parent())
        if (n == &list) return true;
      return false;
    };
    for (const engine::ShapeGraphic* slab : root.GetAllInChildren<engine::ShapeGraphic>()) {
      const engine::Node& node = slab->GetNode();
      if (slab->style.face != kit::Coral.face || inList(node)) continue;
      if (engine::ScreenRect(node).Overlaps(title)) EXPECT_EQ(&node, parts.front()) << node.Name();
    }
    if (const engine::Node* back = root.Find("back")) {
      const engine::Rect place = engine::ScreenRect(*back);
      EXPECT_TRUE(page.Contains(place.min) && page.Contains(place.max));
      for (const engine::Node* part : parts) EXPECT_FALSE(place.Overlaps(engine::ScreenRect(*part))) << part->Name();
      EXPECT_FALSE(place.Overlaps(shown));
    }
  };
  for (const auto& [width, height] : {std::pair{540, 1200}, {1080, 1920}, {1080, 2400}}) {
    const engine::Rect page{{0, 0}, {float(width), float(height)}};
    for (const bool older : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (older ? " older" : ""));
      Launch(200, 1850, older, {width, height});
      shell::BaseView* tab = OpenTab(2);
      ASSERT_NE(tab, nullptr);
      check(tab->GetNode(), page);
      for (const shell::PanelType type : {shell::PanelType::MilestoneDialogV2, shell::PanelType::MilestoneDialog}) {
        if (older) break;  // the dialogs do not follow the group
        SCOPED_TRACE(int(type));
        auto& panels = shell::UIManager::Instance();
        panels.Push(type);
        game_->Wait(1);
        const engine::Node& dialog = panels.Panel(panels.GetPeekType())->GetNode();
        ASSERT_NE(dialog.Find("back"), nullptr);
        check(dialog, page);
        EXPECT_TRUE(game_->TapReachable("⬅️"));
        game_->Wait(1);
        EXPECT_TRUE(panels.PanelStack().empty());
      }
      game_->Quit();
    }
  }
}

TEST_F(MileStoneScreenTest, BelowLevel13TheScreenIsCoveredAndCountsNothing) {
  Open(12, 100);
  EXPECT_EQ(view_->ActiveItemCount(), 0);
  EXPECT_TRUE(view_->LevelMask->ActiveSelf());
}

// A row's picture loads: one a reward kind, finished a frame later with a picture that exists, and kept for the next
// ask; a picture set's pictures likewise; a kind without a picture has no load.
TEST_F(MileStoneScreenTest, TheRowLoaderFindsEachRewardsPicture) {
  Open(20, 60);
  MileStoneDatas table;
  auto row = [&table](std::string kind, std::string amount) {
    return table.Parse({"1", "0", "10", "5", std::move(kind), std::move(amount)});
  };
  MileStoneLoader loader;
  const struct {
    const char *kind, *amount, *picture;  // no picture named: the theme's own
  } cases[] = {{"3|4", "100|2", "Item/MileStoneBox"}, {"3", "200", "Shop/ShowImage/8"}, {"4", "2", "Function/Shuffle"},
               {"5", "2", "Function/Change"},         {"6", "2", "Function/Find"},      {"1", "3", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto load = loader.GetLoadBonusRewardSpriteAsync(row(c.kind, c.amount));
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->IsDone());
    game_->Frames(2);
    ASSERT_TRUE(load->IsDone());
    if (c.picture) EXPECT_EQ(load->Result(), c.picture);
    EXPECT_TRUE(engine::Art::Instance().Find(load->Result())) << load->Result();
  }
  auto again = loader.GetLoadBonusRewardSpriteAsync(row("3", "50"));
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->IsDone()) << "the coins' load is kept";
  EXPECT_FALSE(loader.GetLoadBonusRewardSpriteAsync(row("2", "1"))) << "a picture set has no single picture";

  auto sets = loader.GetLoadBonusRewardSpritesAsync(row("2", "1"));
  game_->Frames(2);
  ASSERT_TRUE(sets.IsDone());
  EXPECT_EQ(sets.Result(), board::TileFactory().LoadImg(1));
}

// ---- picture-set previews ------------------------------------------------------------------------------------------

// The older screen's announcement of a picture set: each of its six cells shows that set's picture, an emoji on
// screen as on the board, and no cell is left an empty frame.
TEST_F(MileStoneScreenTest, TheOlderPictureSetAnnouncementShowsTheSetsPictures) {
  Open(20, 60, true);
  constexpr int32_t set = 3;
  std::vector<std::string> pictures = board::TileFactory().LoadImg(set);
  ASSERT_GE(pictures.size(), 6u);
  pictures.resize(6);
  shell::UIManager::Instance().Push(shell::PanelType::NewMileStoneTile, [](shell::BasePanel& panel) {
    MileStoneItemData row;
    row.Type = MileStoneItemData::BonusShowType::Tile;
    row.BonusAmount = set;
    if (auto* announcement = dynamic_cast<NewMileStoneTTPanel*>(&panel)) announcement->Init(row);
  });
  game_->Wait(1);
  ASSERT_NE(TopPanel<NewMileStoneTTPanel>(), nullptr);
  std::vector<std::string> shown;
  for (const std::string& text : game_->Texts())
    if (std::find(pictures.begin(), pictures.end(), text) != pictures.end()) shown.push_back(text);
  EXPECT_EQ(shown, pictures);
  Shot("tile_announcement_older.png");
}

// ---- the older screen ----------------------------------------------------------------------------------------------

TEST_F(MileStoneScreenTest, TheStoredGroupABuildsTheOlderScreenInTheHome) {
  Open(20, 60, true);
  ASSERT_TRUE(experiments::Exp23MileStoneUIOpt::Instance().IsExpA());
  engine::Node& canvas = kit::CanvasRoot("ContainerTest", 45);
  auto& container = canvas.AddChild("container").Add<MileStoneViewContainer>();
  game_->Frames(3);
  EXPECT_EQ(container.GetActiveItemCount(), 4);
  bool older = false;
  for (const auto& child : container.GetNode().Children()) older = older || child->Get<MileStoneView>() != nullptr;
  EXPECT_TRUE(older);
}

TEST_F(MileStoneScreenTest, TheOlderScreenRecordsAThemeAsItsAnnouncementOpensAndACoinRowByItsPanelsClaim) {
  Open(20, 1100, true);
  const MileStoneItemData& theme = *Factory().Get(27);
  ASSERT_EQ(theme.Type, MileStoneItemData::BonusShowType::Theme);
  const size_t claims = Claims().size();
  const int32_t claimable = screen_->ActiveItemCount();
  RaiseView(27);
  auto* announcement = TopPanel<NewMileStoneTTPanel>();
  ASSERT_NE(announcement, nullptr);
  EXPECT_TRUE(announcement->isTheme);
  EXPECT_TRUE(Has(State(27), CollectState::Collect));
  EXPECT_EQ(screen_->ActiveItemCount(), claimable - 1);
  EXPECT_TRUE(data::PlayerConfig::HaveBackground(theme.BonusAmount));
  game_->Wait(1);
  ASSERT_EQ(Claims().size(), claims + 1);
  EXPECT_NE(Claims().back().find("\"theme\""), std::string::npos) << Claims().back();
  EXPECT_TRUE(announcement->VFX->ActiveSelf()) << "the theme template's own entrance has played";
  Shot("milestone_theme_older.png");
  // Its use button puts the won theme up at once; its close button then takes it away by its own exit.
  ASSERT_TRUE(game_->Tap("Use"));
  game_->Frames(2);
  EXPECT_EQ(data::GameInstance::Instance().CurrentBackground(), theme.BonusAmount);
  EXPECT_EQ(TopPanel<NewMileStoneTTPanel>(), announcement);
  engine::Ref<engine::Node> page(&announcement->GetNode());
  ASSERT_TRUE(game_->TapReachable(announcement->CloseBtn->GetNode().Name()));
  game_->Wait(1);
  EXPECT_EQ(TopPanel<NewMileStoneTTPanel>(), nullptr);
  EXPECT_FALSE(page) << "the closed announcement is released";

  // A coin row opens the reward panel; nothing is recorded until its claim raises the item channel.
  const MileStoneItemData& coins = *Factory().Get(1);
  const int32_t before = Coins();
  RaiseView(1);
  auto* reward = TopPanel<shop::NoAdRewardPanel>();
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(Has(State(1), CollectState::Collect));
  EXPECT_EQ(Coins(), before);
  game_->Wait(1);
  reward->OnGetClick();
  game_->Wait(3);
  EXPECT_TRUE(Has(State(1), CollectState::Collect));
  EXPECT_EQ(Coins(), before + coins.BonusAmount);
  EXPECT_EQ(screen_->ActiveItemCount(), claimable - 2);
}

TEST_F(MileStoneScreenTest, AnOlderRowSwapsRewardAndDescriptionOnEvenStagesAndBackWhenRefilled) {
  Open(20, 60, true);
  engine::Node& canvas = kit::CanvasRoot("RowTest", 50);
  auto& row = *engine::Assets::Instance().Instantiate("Milestone/MileStoneItem", &canvas)->Get<MileStoneItem>();
  const engine::Vec2 reward = row.RewardGO->position, description = row.Description->GetNode().position;
  row.UpdateItem(*Factory().Get(0));  // the start of the ladder has no block
  EXPECT_FALSE(row.BlockGO->ActiveSelf());
  row.UpdateItem(*Factory().Get(2));
  EXPECT_TRUE(row.BlockGO->ActiveSelf()) << "a reused row shows its block again";
  EXPECT_TRUE(row.PositionChanged());
  EXPECT_EQ(row.RewardGO->position, description);
  EXPECT_EQ(row.Description->GetNode().position, reward);
  row.UpdateItem(*Factory().Get(3));
  EXPECT_FALSE(row.PositionChanged());
  EXPECT_EQ(row.RewardGO->position, reward);
  EXPECT_EQ(row.Description->GetNode().position, description);
  // Stage 3's band (45 to 55) lies below the 60 stars: the middle fill, full, no bubble.
  EXPECT_EQ(row.SliderIndex(), 1);
  EXPECT_FLOAT_EQ(row.SliderValue(), 1.f);
  EXPECT_FALSE(row.CurrentStage());
  row.UpdateItem(*Factory().Get(4));  // 55 to 67, 60 to claim: 60 stars is exactly its threshold
  EXPECT_FLOAT_EQ(row.SliderValue(), 0.5f);
  EXPECT_TRUE(row.CurrentStage());
  EXPECT_TRUE(row.Bubbles[1]->GetNode().ActiveSelf());
  // A picture-set stage shows the set's pictures, emoji drawn as on the board.
  const MileStoneItemData& tiles = *Factory().Get(10);
  ASSERT_EQ(tiles.Type, MileStoneItemData::BonusShowType::Tile);
  row.UpdateItem(tiles);
  EXPECT_TRUE(row.TilesGO->ActiveSelf());
  for (const auto& picture : row.tileSprites) {
    auto* glyph = picture->GetNode().Get<engine::Label>();
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(glyph->Enabled() || picture->Enabled()) << "a picture, drawn one way or the other";
    EXPECT_TRUE(!glyph->Text().empty() || !picture->Sprite().empty());
  }
  row.UpdateItem(*Factory().Get(4));
  // A claimable older row shows its circle and takes the tap; a collected one its tick.
  game_->Frames(3);
  EXPECT_TRUE(row.Circle->ActiveSelf());
  EXPECT_TRUE(row.CollectBtn->Interactable());
}

// The older screen's booster rows show the booster by the picture that the tool bar and every other reward show.
TEST_F(MileStoneScreenTest, AnOlderRowShowsEachBoosterByTheToolBarsPicture) {
  Open(20, 60, true);
  engine::Node& canvas = kit::CanvasRoot("RowTest", 50);
  auto& row = *engine::Assets::Instance().Instantiate("Milestone/MileStoneItem", &canvas)->Get<MileStoneItem>();
  using Kind = MileStoneItemData::BonusShowType;
  const std::pair<Kind, data::RewardType> boosters[] = {{Kind::Shuffle, data::RewardType::Shuffle},
                                                        {Kind::Rocket, data::RewardType::Change},
                                                        {Kind::Hint, data::RewardType::Find}};
  for (const auto& [kind, tool] : boosters) {
    MileStoneItemData stage = *Factory().Get(3);  // a row of each kind (the ladder has no Cloth row)
    stage.Type = kind;
    row.UpdateItem(stage);
    std::string shown;
    for (const auto& icon : {row.ShuffleImage, row.ChangeImage, row.FindImage})
      if (icon && icon->ActiveSelf()) shown = icon->Get<engine::Image>()->Sprite();
    std::string picture(play::ToolPicture(tool));  // "<icon=ADDRESS>"
    picture = picture.substr(6, picture.size() - 7);
    EXPECT_EQ(shown, picture) << "kind " << int(kind);
  }
}

TEST_F(MileStoneScreenTest, TheOlderDialogKeepsNoCountAndItsBackClosesTheVictorysWidget) {
  Open(20, 60, true);
  shell::UIManager::Instance().Push(shell::PanelType::MilestoneDialog);
  game_->Wait(1.5f);
  auto* dialog = TopPanel<MileStoneDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->mileStoneView);
  EXPECT_EQ(dialog->mileStoneView->ActiveItemCount(), 0);
  EXPECT_FALSE(dialog->mileStoneView->LevelMask->ActiveSelf());
  engine::Node& canvas = kit::CanvasRoot("FloatTest", 30);
  engine::Node* widget = engine::Assets::Instance().Instantiate("FloatPanel/MileStoneFloatPanel", &canvas);
  ASSERT_NE(widget, nullptr);
  engine::Ref<engine::Node> alive(widget);
  game_->Wait(1);
  EXPECT_TRUE(widget->Get<MileStoneFloatPanel>()->Enabled());
  Shot("milestones_older.png");
  engine::Ref<engine::Node> page(&dialog->GetNode());
  ASSERT_TRUE(game_->Tap("⬅️"));
  game_->Frames(3);
  EXPECT_FALSE(alive) << "the widget goes with the dialog";
  game_->Wait(1);
  EXPECT_TRUE(shell::UIManager::Instance().PanelStack().empty());
  EXPECT_FALSE(page) << "the closed dialog is released";
}

// The victory opens the live milestone dialog for every player; for one kept in group A of the screen experiment
// its rows still take their states: a reached stage is claimable by a tap and pays once, the others stay covered.
TEST_F(MileStoneScreenTest, TheLiveDialogOfAPlayerKeptInGroupAShowsItsRowsStates) {
  Launch(20, 60, true);
  // The victory opens it over the level, where no other milestone screen listens: the home's tab is put away.
  if (auto* tab = shell::HomeController::Instance()->mileStoneView.Alive()) tab->GetNode().SetActive(false);
  shell::UIManager::Instance().Push(shell::PanelType::MilestoneDialogV2);
  game_->Wait(1.5f);
  auto* dialog = TopPanel<MileStoneDialogV2>();
  ASSERT_NE(dialog, nullptr);
  const MileStoneItemV2* reached = nullptr;
  int locked = 0;
  for (const MileStoneItemV2* row : dialog->GetNode().GetAllInChildren<MileStoneItemV2>()) {
    if (row->Index() == 0) continue;
    const bool claimable = StarAmount().CurrentAmount() >= row->GetMileStoneItemData()->NeedStars;
    SCOPED_TRACE(row->Index());
    EXPECT_EQ(row->collectBtn->Interactable(), claimable);
    EXPECT_EQ(row->maskImg->ActiveSelf(), !claimable);
    if (claimable && row->Index() == 1) reached = row;
    locked += claimable ? 0 : 1;
  }
  EXPECT_GT(locked, 0);
  ASSERT_NE(reached, nullptr);
  const int32_t before = Coins();
  game_->TapAt(engine::ScreenRect(reached->collectBtn->GetNode()).Center());
  game_->Wait(1);
  EXPECT_EQ(Coins(), before + Factory().Get(1)->BonusAmount);
  EXPECT_TRUE(Has(State(1), CollectState::Collect));
  EXPECT_EQ(Claims().size(), 1u);
}

// The picture-set unlock dialog shows the set's pictures, which are glyphs: put on images they showed nothing.
TEST_F(MileStoneScreenTest, TheTileUnlockDialogShowsTheSetsPictures) {
  Open(20, 60);
  bool closed = false;
  shell::UIManager::Instance().Push(shell::PanelType::UnlockTile, [&closed](shell::BasePanel& panel) {
    if (auto* dialog = dynamic_cast<UnlockTileDialog*>(&panel)) dialog->Init([&closed] { closed = true; }, 1);
  });
  game_->Wait(1.5f);
  auto* dialog = TopPanel<UnlockTileDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->TileImages.size(), 6u);
  const auto pictures = board::TileFactory().LoadImg(1);
  ASSERT_FALSE(pictures.empty());
  for (size_t i = 0; i < dialog->TileImages.size() && i < pictures.size(); ++i)
    EXPECT_EQ(dialog->TileImages[i]->Text(), pictures[i]) << i;
  Shot("tile_unlock.png");
  dialog->OnCloseClick();
  game_->Wait(1);
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace progression
