// The picture-set catalogue and store, and the picture-set screen as a person meets it: the list fills once, each
// locked set shows how it is won, at least three sets stay switched on, and a picture of the tab.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "app/launch_options.h"
#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "board/tiles/views/tiles_views.h"
#include "board/tiles_component.h"
#include "data/data_fixture.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/language.h"
#include "data/player_config.h"
#include "engine/anim/animator.h"
#include "engine/render/drawing.h"
#include "engine/render/svg.h"
#include "engine/scene/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_switches.h"
#include "kit/kit.h"
#include "shell/event_channels.h"

namespace board {
namespace {

class TilesTest : public data::testing::DataTest {
 protected:
  void SetUp() override {
    data::GameAsset::Register();
    TileCatalogue::Register();
    RegisterTileViews();
  }
};

TEST_F(TilesTest, CatalogueLookupsAndTheirFallbacks) {
  TileFactory factory;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(factory.GetTileName(77), "Error");
    EXPECT_TRUE(Logged("Engine", "Dont Match Name!!!!"));
    ClearLog();
  }
  EXPECT_EQ(factory.GetTileOrder(77), -1);
  EXPECT_EQ(factory.GetTileCondition(77), -2);
  EXPECT_EQ(factory.GetTileMultiCondition(32, 5), -2);
  EXPECT_TRUE(Logged("Engine", "Out of Index!!!!"));
  EXPECT_EQ(factory.GetTileCondition(32), 0) << "two kinds: the conditions are in the list";
  EXPECT_EQ(factory.GetTileMultiCondition(32, 0), 3600) << "coins first";
  EXPECT_EQ(factory.GetTileMultiCondition(3, 0), -2) << "an empty list of a row not yet cached";
  factory.GetTileCondition(3);
  EXPECT_EQ(factory.GetTileMultiCondition(3, 0), 0) << "the same row once cached";
  EXPECT_TRUE(Logged("Engine", "3 有问题"));
  EXPECT_EQ(TileFactory::PictureNumber("Img3_12"), 12);
  EXPECT_EQ(TileFactory::PictureNumber("p_2_x"), 2);
  EXPECT_TRUE(factory.LoadImg(77).empty());
}

TEST_F(TilesTest, PicturesLoadOnceAndSurviveDispose) {
  TileFactory factory;
  const auto first = factory.LoadImg(0);
  ASSERT_EQ(first.size(), 21u);
  EXPECT_EQ(first[0], "\xF0\x9F\x8D\x8E");  // picture 0 of set 0 is the apple
  factory.Dispose();
  EXPECT_EQ(factory.LoadImg(0), first);
  EXPECT_EQ(factory.SheetLoads(), 1);
}

TEST_F(TilesTest, StoreRecordsAndCounts) {
  auto& store = TileSaveManager::Instance();
  store.SetTileUsedState(7, true);
  EXPECT_EQ(store.GetTileSaveDataViaId(7), (TileStateData{false, true}));
  for (int32_t id : {1, 2, 3, 4}) store.SetTileUnLockState(id, true);
  store.Data().UnlockNum = 3;
  store.AddUnLockAmount(1);
  EXPECT_EQ(store.Data().UnlockNum, 5);
  EXPECT_TRUE(Logged("Analytics", "user_tile_unlock=5"));
  store.RemoveTileUnLockState(7);
  EXPECT_EQ(store.Data().UnlockNum, 4);
  store.SetUsedFixed();
  EXPECT_TRUE(store.GetTileUsedState(1));
  // A damaged file's count at either end of its range is put right, not overflowed.
  for (int32_t stored : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    store.Data().UnlockNum = stored;
    store.AddUnLockAmount(stored > 0 ? 1 : -1);
    EXPECT_EQ(store.Data().UnlockNum, 4);
    store.Data().UnlockNum = stored;
    store.SetTileUnLockState(9, true);
    store.RemoveTileUnLockState(9);
    EXPECT_EQ(store.Data().UnlockNum, stored > 0 ? stored - 1 : stored);
  }
}

class TilesScreenTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    std::string error;
    auto assets = app::FindAssets(error);
    ASSERT_TRUE(assets) << error;
    engine::Art::Instance().SetRoot(*assets / "art");
    canvas_ = &kit::CanvasRoot("PanelCanvas");
    experiments::TileLockDataSo::Register();
  }
  // The player owns these sets; the unlock progression then reads the lock table and the store.
  void Own(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
      TileSaveManager::Instance().SetTileUnLockState(id, true);
      data::PlayerConfig::UnLockTiles(id);
    }
    experiments::Exp9TileLockManager::Instance().InitExp9();
    Frames(2);
  }
  TilesTab* Open() {
    engine::Node* root = engine::Assets::Instance().Instantiate("Tiles/List", canvas_);
    return root ? root->Get<TilesTab>() : nullptr;
  }
  engine::Node* canvas_ = nullptr;
};

TEST_F(TilesScreenTest, FillsOnceAndShowsHowEachSetIsWon) {
  Own({0, 1, 2, 3});
  TilesTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  tab->list.UpdateTilesButton();  // a second open while the first fill runs
  Frames(60);
  EXPECT_EQ(tab->list.fills, 1);
  auto& buttons = tab->list.TilesButtonList;
  ASSERT_EQ(buttons.size(), 34u);
  EXPECT_EQ(buttons[0]->State(), TileButtonState::Owned);
  // Owned sets 0 to 3 first; then set 4, due 20 - 14 = 6 levels after the last unlock (none: 0), and so on.
  EXPECT_EQ(buttons[4]->Index, 4);
  EXPECT_EQ(buttons[4]->State(), TileButtonState::LevelLock);
  EXPECT_EQ(buttons[4]->UnlockLevel, 7);
  EXPECT_EQ(buttons[5]->UnlockLevel, 14);
  auto state = [&](int32_t id) {
    for (auto& b : buttons)
      if (b->Index == id) return b->State();
    return TileButtonState::Owned;
  };
  EXPECT_EQ(state(26), TileButtonState::StarLock);
  EXPECT_EQ(state(32), TileButtonState::GoldLock);
  EXPECT_TRUE(buttons[0]->Initialized);
  tab->list.RefreshTileList(99);
  EXPECT_TRUE(Logged("Engine", "TileButton is null!!"));
}

TEST_F(TilesScreenTest, AtLeastThreeSetsStaySwitchedOn) {
  Own({0, 1, 2, 3, 4});
  data::PlayerConfig::LockTiles(4);  // owned, switched off before the screen opens
  TilesTab* tab = Open();
  Frames(60);
  auto& buttons = tab->list.TilesButtonList;
  ASSERT_GE(buttons.size(), 5u);
  // What the switch's label says.
  const auto says = [](TilesButton& b) { return b.Toggle->GetNode().GetInChildren<engine::Label>()->Text(); };
  ASSERT_EQ(buttons[4]->Index, 4);
  EXPECT_EQ(says(*buttons[4]), "OFF");
  EXPECT_EQ(says(*buttons[3]), "ON");
  buttons[3]->Toggle->SetIsOn(false);
  EXPECT_TRUE(data::PlayerConfig::TilesIsLocked(3)) << "four on: one may go";
  EXPECT_EQ(says(*buttons[3]), "OFF");
  buttons[2]->Toggle->SetIsOn(false);
  EXPECT_TRUE(buttons[2]->Toggle->IsOn()) << "three on: it snaps back";
  EXPECT_TRUE(data::PlayerConfig::IsTilesUnLocked(2));
  EXPECT_EQ(says(*buttons[2]), "ON") << "the switch says how the set stands";
  buttons[3]->Toggle->SetIsOn(true);
  EXPECT_TRUE(data::PlayerConfig::IsTilesUnLocked(3));
  EXPECT_EQ(says(*buttons[3]), "ON");
}

TEST_F(TilesScreenTest, EachButtonsMachineFollowsItsToggleAndAPurchase) {
  Own({0, 1, 2, 3, 4});
  TilesTab* tab = Open();
  Frames(60);
  auto& buttons = tab->list.TilesButtonList;
  ASSERT_GE(buttons.size(), 34u);
  auto sent = [&](std::string_view text) {
    const auto lines = Lines("Analytics");
    return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(sent("tiles_click"), 0) << "the first state of each button is silent";
  TilesButton& four = *buttons[4];
  ASSERT_EQ(four.State(), TileButtonState::Owned);
  EXPECT_FALSE(four.LockMaskImage->ActiveSelf());

  // Off: the switch is stored at once; the machine then dims the set and reports the click, once.
  const std::string off = fmt::format("tiles_click status=off tiles_style={}", four.Index);
  const std::string on = fmt::format("tiles_click status=on tiles_style={}", four.Index);
  four.Toggle->SetIsOn(false);
  EXPECT_TRUE(data::PlayerConfig::TilesIsLocked(four.Index));
  Frames(2);
  EXPECT_TRUE(four.LockMaskImage->ActiveSelf());
  EXPECT_EQ(sent(off), 1);
  EXPECT_EQ(sent("tile_turn_off"), 1);
  four.Toggle->SetIsOn(true);
  Frames(2);
  EXPECT_FALSE(four.LockMaskImage->ActiveSelf());
  EXPECT_EQ(sent(on), 1);
  EXPECT_TRUE(data::PlayerConfig::IsTilesUnLocked(four.Index));

  // A set switched elsewhere: its button follows when the refresh channel names it.
  data::PlayerConfig::LockTiles(four.Index);
  auto* channel = engine::Assets::Instance().Load<shell::IntEventChannelSO>(TilesButton::kRefreshChannel);
  ASSERT_NE(channel, nullptr);
  channel->RaiseEvent(four.Index + 1);
  EXPECT_TRUE(four.Toggle->IsOn()) << "another set's id";
  channel->RaiseEvent(four.Index);
  EXPECT_FALSE(four.Toggle->IsOn());
  Frames(2);
  EXPECT_TRUE(four.LockMaskImage->ActiveSelf());
  four.Toggle->SetIsOn(true);
  Frames(2);

  // A bought set leaves its price for the switch, on.
  TilesButton* sold = nullptr;
  for (auto& b : buttons)
    if (b->Index == 32) sold = b.Get();
  ASSERT_NE(sold, nullptr);
  ASSERT_EQ(sold->State(), TileButtonState::GoldLock);
  EXPECT_TRUE(sold->NeedBuyButton->GetNode().ActiveSelf());
  EXPECT_FALSE(sold->Toggle->interactable);
  // Its price stands beside the game's coin; the new home look shows its own coin there.
  ASSERT_TRUE(sold->GoldImage);
  EXPECT_EQ(sold->GoldImage->Sprite(), experiments::Exp35Manager::Instance().IsExpB() ? "Item/NewGold" : "ui/coin");
  data::PlayerConfig::AddTile(32);
  sold->PurchaseCallback();
  Frames(3);
  EXPECT_EQ(sold->State(), TileButtonState::Owned);
  EXPECT_FALSE(sold->NeedBuyButton->GetNode().ActiveSelf());
  EXPECT_TRUE(sold->Toggle->interactable);
  EXPECT_TRUE(sold->Toggle->IsOn());
  EXPECT_TRUE(data::PlayerConfig::IsTilesUnLocked(32));
}

// The sets' names share one size, and a long one takes its two lines rather than one small line: in every language
// the names read near their size (they were at 0.6 of it, held by "Bezienswaardigheden" on one line).
TEST_F(TilesScreenTest, TheSetsNamesKeepTheirSize) {
  Own({0, 1, 2, 3});
  for (data::Language language : data::AllLanguages()) {
    SCOPED_TRACE(data::LanguageName(language));
    data::GameInstance::Instance().UserLanguage.Set(language);
    TilesTab* tab = Open();
    ASSERT_NE(tab, nullptr);
    Frames(60);
    ASSERT_FALSE(tab->list.TilesButtonList.empty());
    for (auto& button : tab->list.TilesButtonList) {
      const engine::Label& name = *button->NameText;
      EXPECT_GE(name.Layout()->FontSize(), name.size * 0.8f) << name.Text();
    }
    tab->GetNode().Destroy();
    Frames(1);
  }
}

TEST_F(TilesScreenTest, PictureOfTheTab) {
  Own({0, 1, 2, 3});
  TilesTab* tab = Open();
  ASSERT_NE(tab, nullptr);
  tab->GetNode().Get<engine::Animator>()->SetTrigger("Enter");
  RunFor(1.0f);
  const auto path = DataDir() / "picture_sets.png";
  ASSERT_TRUE(engine::Drawing::Instance().SaveScreenshot(path, engine::PixelSize{540, 960}));
  EXPECT_GT(std::filesystem::file_size(path), 10000u);
  if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
    std::filesystem::copy_file(path, std::string(keep) + "/picture_sets.png",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace board
