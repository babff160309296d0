// The daily bonus, the free-coins dialog and the theme and picture-set purchase. See shop_dialogs.h.
#include <memory>
#include <string>

#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "board/views/board_views.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "dialogs/generic_item.h"
#include "dialogs/item_cells.h"
#include "dialogs/motion.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "purchasing/purchase_data.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/daily_end_callback.h"
#include "shell/event_channels.h"
#include "shell/scene_controller.h"
#include "shell/theme_factory.h"
#include "shell/theme_switch.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/reward_flights.h"
#include "shop/shop_dialogs.h"
#include "shop/shop_items.h"

namespace shop {

using data::PlayerConfig;
using dialogs::ItemData;
using dialogs::ItemType;

namespace {
// With no audio controller the tap is silent and the action goes on.
void Click() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayDialogClick();
}
void Pop() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayDialogPop();
}
// Maps a day count to 0..6. The remainder keeps the sign of its operand in C++, hence the added 7:
// 9 gives 2, and -1 gives 6.
int32_t PositiveDay(int32_t days) { return ((days % 7) + 7) % 7; }
}  // namespace

// ---- the daily bonus -------------------------------------------------------------------------------------------

void DailyBonusDialog::Slot::Geted() const {
  // A collected day keeps its normal look under the mark, while the selected day replaces both.
  dialogs::motion::SetActive(normal, true);
  dialogs::motion::SetActive(geted, true);
  dialogs::motion::SetActive(select, false);
}

void DailyBonusDialog::Slot::Select() const {
  dialogs::motion::SetActive(select, true);
  dialogs::motion::SetActive(normal, false);
  dialogs::motion::SetActive(geted, false);
}

// `today` counts from 0. Days 0 to 5 give the one row of that index; day 6 gives all the rows
// left, so with nine rows it gives rows 6, 7 and 8. A day without a row gives an empty list.
std::vector<ItemData> DailyBonusDialog::RewardOf(std::span<const ItemData> rows, int32_t today) {
  if (today > 5) return rows.size() > 6 ? std::vector<ItemData>(rows.begin() + 6, rows.end()) : std::vector<ItemData>();
  if (today < 0 || size_t(today) >= rows.size()) return {};
  return {rows[size_t(today)]};
}

// The callback is kept as a plain pointer, not owned; OnGetClick pairs it with a handle before it
// is used later.
void DailyBonusDialog::Init(shell::IDailyEndCallback& onEndCallback) {
  endCallback_ = &onEndCallback;
  services::AnalysisUtil::Instance().Send_daily_pv(PlayerConfig::CurrentDays() % 7 + 1);
}

// OnStart marks the days up to today and leaves the later ones alone, so their look is the one set
// here.
void DailyBonusDialog::Awake() {
  BasePanel::Awake();
  for (const Slot& slot : DailyList) {
    dialogs::motion::SetActive(slot.select, false);
    dialogs::motion::SetActive(slot.geted, false);
  }
}

void DailyBonusDialog::OnStart() {
  const auto rows = data::GameInstance::Instance().DailyBonusItemDatas();
  ItemDatas.clear();
  // Stops at the shorter of the two lists, so surplus rows get no cell and surplus cells keep what
  // the template gave them.
  for (size_t i = 0; i < rows.size() && i < itemList.size(); ++i) {
    const auto format = [](int32_t amount) { return "x" + std::to_string(amount); };
    // Both variants bind the same icon and count of the slot; they differ in the cell type that
    // fills them. The cell itself lasts for one pass.
    if (variantB) {
      dialogs::ItemUINew cell;
      cell.IconImage = itemList[i].icon;
      cell.CountText = itemList[i].count;
      cell.Init(rows[i], format);
    } else {
      dialogs::ItemUI cell;
      cell.IconImage = itemList[i].icon;
      cell.CountLabel = itemList[i].count;
      cell.Init(rows[i], format);
    }
  }
  // Day 7 gives every row from the seventh on, shown or not.
  ItemDatas.assign(rows.begin(), rows.end());
  // With today_ at 2, slots 0 and 1 are marked as collected, slot 2 is selected and the rest stay
  // as Awake left them. The same value later picks the reward.
  today_ = PositiveDay(PlayerConfig::CurrentDays());
  const std::string dayText = data::MultilingualExtension::ToMultilingual("Day {0}");
  for (size_t i = 0; i < DailyList.size(); ++i) {
    if (auto* label = DailyList[i].day.Alive()) {
      std::string text = dayText;
      // The label counts from 1, so slot 0 reads "Day 1". A translation without the placeholder is
      // shown as it stands.
      if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(i + 1));
      label->SetText(text);
    }
    if (int32_t(i) < today_) DailyList[i].Geted();
    if (int32_t(i) == today_) DailyList[i].Select();
  }
}

// The claim and the close button share claimed_, so the first tap decides and later ones do
// nothing.
void DailyBonusDialog::OnGetClick() {
  if (claimed_) return;
  claimed_ = true;
  Click();
  // The close step holds the callback itself: this dialog is released before the reward panel closes.
  auto items = std::make_shared<std::vector<ItemData>>(RewardOf(ItemDatas, today_));
  // The callback is the home screen's controller: held by handle, so that a scene that went meanwhile is not called.
  shell::IDailyEndCallback* callback = endCallback_;
  // The cast goes across from the interface to the component that implements it. A callback that
  // is no component leaves the handle empty.
  engine::Ref<engine::Component> holder(dynamic_cast<engine::Component*>(callback));
  // Remembers whether there was a handle at all. Without it, an empty handle at closing time could
  // mean either a component that has gone, which must not be called, or a callback that was never
  // one, which still is.
  const bool held = bool(holder);
  const shell::PanelType reward = variantB ? shell::PanelType::RewardB : shell::PanelType::Reward;
  auto close = [callback, holder, held]() mutable {
    if (held && !holder) return;
    // Taking the pointer out on the first call keeps a repeated close from ending the daily step
    // twice.
    if (auto* c = std::exchange(callback, nullptr)) c->EndToHome();
  };
  // This dialog leaves the stack before the reward panel is pushed. The lambdas below therefore
  // carry the items and the callback themselves and do not touch `this`.
  PopSelf(*this);
  shell::UIManager::Instance().Push(reward,
                                    [items, close](shell::BasePanel& panel) {
                                      if (auto* rewardPanel = dynamic_cast<RewardPanel*>(&panel)) {
                                        rewardPanel->OnClose = close;
                                        // The day is recorded as collected when the reward panel
                                        // runs this hook, not at the tap here. Both hooks are set
                                        // before Init starts the panel with its items.
                                        rewardPanel->OnClaim = [] {
                                          PlayerConfig::Set(data::Flag::DailyBonusIsGot, true);
                                        };
                                        rewardPanel->Init("daily_bonus", *items);
                                      }
                                    },
                                    {});
}

// Leaves without a reward and without setting the day's flag.
void DailyBonusDialog::OnButtonClose() {
  if (claimed_) return;
  claimed_ = true;
  Pop();
  PopSelf(*this);
}

// ---- the free coins --------------------------------------------------------------------------------------------

void OpenFreeGold(std::string from, bool newLook) {
  // The new look takes the B dialog whatever the experiment says; the old look takes the first one
  // in group A alone.
  const auto kind = !newLook && experiments::Exp35Manager::Instance().IsExpA() ? shell::PanelType::FreeGold
                                                                               : shell::PanelType::FreeGoldB;
  shell::UIManager::Instance().Push(kind, [from](shell::BasePanel& panel) {
    if (auto* dialog = dynamic_cast<FreeGoldDialog*>(&panel)) dialog->SetPvname(from);
  });
}

// The amount is set before anything else because the coin view and both texts read it. Group A
// reads "100 Coins" in the player's language, the others "X 100".
void FreeGoldDialog::OnStart() {
  goldAmount = 100;
  if (watchAdButton) {
    watchAdButton->Init(data::RewardType::FreeGold);
    if (auto* watch = watchAdButton->WatchButton.Alive()) watch->OnClick.Add(this, &FreeGoldDialog::OnWatchAdClick);
  }
  Start(MakeCoins());
  if (AmountText) {
    AmountText->SetText(experiments::Exp35Manager::Instance().IsExpA()
                            ? std::to_string(goldAmount) + " " + data::MultilingualExtension::ToMultilingual("Coins")
                            : "X " + std::to_string(goldAmount));
  }
  if (DescText) {
    std::string desc = data::MultilingualExtension::ToMultilingual("Congratulations you can get xx gold coins");
    if (auto at = desc.find("xx"); at != std::string::npos) desc.replace(at, 2, std::to_string(goldAmount));
    DescText->SetText(desc);
  }
  dialogs::motion::SetActive(LightingRing, true);
}

// GenericItem stays empty until the view has been made, and also if none comes; AddGold handles
// both cases. The view's own amount is hidden, as the dialog has a label for it.
engine::Task<> FreeGoldDialog::MakeCoins() {
  GenericItem = co_await flights::MakeView(coinParent);
  if (auto* coins = GenericItem.Alive()) {
    coins->Init(goldAmount, ItemType::Golds2, false, 1, false);
    coins->SetShowAmount(false);
    coins->ShowWithScale(1);
  }
}

void FreeGoldDialog::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  services::AnalysisUtil::Instance().Send_freecion_pv(mPvfrom);
}

void FreeGoldDialog::OnExitBegin() {
  BasePanel::OnExitBegin();
  engine::Ref<engine::Node> ring = LightingRing;
  // The ring goes out 0.15 real seconds into the exit. The handle is passed as a parameter, which
  // the coroutine keeps in its frame; a capture would be lost with the temporary lambda at the
  // first wait.
  Start([](engine::Ref<engine::Node> r) -> engine::Task<> {
    co_await engine::RealSeconds(0.15f);
    dialogs::motion::SetActive(r, false);
  }(ring));
}

// claimed_ is tested here but set in AddGold, so an advertisement that brings no reward leaves the
// button usable.
void FreeGoldDialog::OnWatchAdClick() {
  if (claimed_) return;
  Click();
  const auto scene = shell::SceneController::Instance().CurrentScene;
  using Scene = shell::SceneController::Scene;
  // The report names where the player is: "outside" on either home scene, otherwise the level,
  // such as "rid_57" for a highest level of 57.
  mediation::AdHelper::UploadRewardClid(scene == Scene::Home || scene == Scene::WorldTripHome
                                            ? std::string("outside")
                                            : "rid_" + std::to_string(data::GameInstance::Instance().NormalMaxLevel()));
  // The dialog may be released while the advertisement runs; the handle then comes back empty and
  // the callback does nothing.
  engine::Ref<FreeGoldDialog> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        if (FreeGoldDialog* dialog = self.Alive()) dialog->AddGold();
      },
      "free_gold");
}

// Tests claimed_ again, since two taps can each start an advertisement before the first reward
// arrives.
void FreeGoldDialog::AddGold() {
  if (claimed_) return;
  claimed_ = true;
  auto& gold = PlayerConfig::Count(data::Counter::Gold);
  // Sent before the coins are counted, so the new balance is worked out here: 250 coins plus 100
  // reports 350.
  services::AnalysisUtil::Instance().SendCoinGet(goldAmount, "freeCoinAd", gold.Count() + goldAmount);
  // Both buttons go away for the length of the flight, whose end closes the dialog.
  dialogs::motion::SetActive(CloseButton, false);
  if (watchAdButton) watchAdButton->SetActive(false);
  data::GameInstance::Instance().TriggerFreeGold(this);
  engine::Ref<FreeGoldDialog> self(this);
  if (!GenericItem) gold.AddCount(goldAmount);  // no view to fly: the coins are counted at once
  std::vector<engine::Ref<dialogs::GenericItem>> views;
  if (GenericItem) views.push_back(GenericItem);
  // Called even with no views, because its completion callback is what pops the dialog.
  flights::Fly(
      std::move(views), GetNode(), false, flights::Mode::ManyCoins,
      [self] {
        if (FreeGoldDialog* dialog = self.Alive()) PopSelf(*dialog);
      },
      data::PopupType::ItemAmout);
}

void FreeGoldDialog::OnCloseClick() {
  if (claimed_) return;
  Pop();
  PopSelf(*this);
}

// ---- the theme and picture-set purchase ------------------------------------------------------------------------

std::optional<int32_t> BuyThingsDialog::CoinPrice(int32_t index) {
  switch (index) {
    case 9:
    case 10:
    case 12:
    case 15:
    case 16: return 2000;
    case 13: return 1600;
    case 32:
    case 33: return 3600;
    default: return std::nullopt;
  }
}

// The kind and the index come first: the picture's address, the titles and the reports depend on
// them. A theme with index 13 loads "Theme/Small/13".
void BuyThingsDialog::Init(std::function<void()> onClose, const purchasing::PurchaseData& row) {
  OnClose = std::move(onClose);
  isTile_ = row.PurchaseType == purchasing::PurchaseType::Tile;
  purchaseType = isTile_ ? "tile" : "theme";
  Index = row.SpriteIndex;
  cost = row.Cost;
  ProductNumber = row.ProductId;
  NeedAd = row.IsAdPurchase > 0;
  Start(LoadPicture(std::string(isTile_ ? "Tile" : "Theme") + "/Small/" + std::to_string(Index)));
  if (text) text->SetText(std::to_string(cost));
  if (TitleText) {
    Untranslated(*TitleText);  // the template's ribbon word would come back over the kind's title
    TitleText->SetText(data::MultilingualExtension::ToMultilingualUpper(isTile_ ? "New Tiles" : "New Themes"));
  }
  if (DescText)
    DescText->SetText(
        data::MultilingualExtension::ToMultilingual(isTile_ ? "New Tiles Unlocked" : "Unlock New Themes"));
  // Exactly one way to pay is offered, by advertisement or by coins.
  dialogs::motion::SetActive(AdBtn, NeedAd);
  dialogs::motion::SetActive(PurchaseBtn, !NeedAd);
  // A set won by an advertisement costs no coins: its price line would read "0".
  if (text)
    if (engine::Node* price = text->GetNode().Parent()) price->SetActive(!NeedAd);
  services::AnalysisUtil::Instance().Send_things_unlock_pv(purchaseType, ProductNumber);
}

// Shows the image of the item's kind and hides the other. The result is null when the dialog has
// no image for that kind, and LoadPicture stops there.
engine::Image* BuyThingsDialog::Slot() {
  engine::Image* used = (isTile_ ? purchaseTile : purchaseTheme).Alive();
  engine::Image* other = (isTile_ ? purchaseTheme : purchaseTile).Alive();
  if (other) other->GetNode().SetActive(false);
  if (used) used->GetNode().SetActive(true);
  return used;
}

// Tries three sources in turn: the art named by a theme asset, a sprite at the address itself,
// and, for a picture set, its first pictures in the small cells. The address is taken by value
// because it must outlast the wait for the next frame.
engine::Task<> BuyThingsDialog::LoadPicture(std::string address) {
  co_await engine::NextFrame();
  engine::Image* slot = Slot();
  if (!slot) co_return;
  // A theme's small picture is an addressed asset naming its art; a picture set shows its own first pictures.
  if (const std::string art = shell::LoadThemeSprite(address); !art.empty()) {
    slot->SetSprite(art);
    co_return;
  }
  slot->SetSprite(address);
  // A sprite without a native size counts as missing, which is what leads on to the cells.
  if (slot->NativeSize()) co_return;
  slot->SetEnabled(false);  // no such picture: no empty box
  if (!isTile_) co_return;
  board::TileFactory tiles;
  const auto pictures = tiles.LoadImg(Index);
  for (size_t k = 0; k < tilePictures.size() && k < pictures.size(); ++k)
    if (engine::Node* cell = tilePictures[k].Alive()) board::views::ShowPicture(*cell, pictures[k]);
}

// An index without a coin price and a purchase already made both end here, before any report is
// sent.
void BuyThingsDialog::OnPurchaseClick() {
  const auto price = CoinPrice(Index);
  if (!price || done_) return;
  auto& analysis = services::AnalysisUtil::Instance();
  if (isTile_) {
    analysis.Send_tile_unlock_click(ProductNumber);
  } else {
    analysis.Send_theme_unlock_click(ProductNumber);
  }
  auto& gold = PlayerConfig::Count(data::Counter::Gold);
  // With 1500 coins against a price of 2000 the free-coins dialog opens on top. done_ stays false
  // and this dialog stays open, so the player can come back and buy.
  if (gold.Count() < *price) {
    Pop();
    OpenFreeGold(Index == 10 ? "props" : "buy_things");
    return;
  }
  // Set before the coins are taken, so a second tap while the dialog closes cannot charge again.
  // The cost is reported after the spending: 5000 coins less 2000 reports a balance of 3000.
  done_ = true;
  gold.UseCount(*price);
  analysis.SendCoinCost(*price, isTile_ ? "buyTile" : "buyTheme", gold.Count());
  auto& game = data::GameInstance::Instance();
  // Themes 9 and 10 and sets 32 and 33 are owned through counters of their own. The other priced
  // indices, 12, 13, 15 and 16, join the list of backgrounds. Sets 32 and 33 leave the current
  // background as it is.
  switch (Index) {
    case 9:
      PlayerConfig::Count(data::Counter::THEME_9).AddCount(1);
      game.SetCurrentBackground(9);
      if (game.ThemeSwitch) game.ThemeSwitch->Check(9);
      break;
    case 10:
      PlayerConfig::Count(data::Counter::THEME_10).AddCount(1);
      game.SetCurrentBackground(10);
      break;
    case 32: PlayerConfig::Count(data::Counter::TILE_32).AddCount(1); break;
    case 33: PlayerConfig::Count(data::Counter::TILE_33).AddCount(1); break;
    default:
      PlayerConfig::AddBackground(Index);
      game.SetCurrentBackground(Index);
      break;
  }
  shell::UIManager::Instance().ShowTextTip(true, "Unlock Successfully");
  OnCloseClick();
  analysis.Send_things_unlock_success(purchaseType, ProductNumber);
  if (isTile_) UpdateTileState(Index);
}

// Indices 11 and 14 are the ones won by an advertisement, and neither has a coin price, so an item
// cannot be paid for both ways.
void BuyThingsDialog::OnAdClick() {
  if (done_ || (Index != 11 && Index != 14)) return;
  mediation::AdHelper::UploadRewardClid("outside");
  engine::Ref<BuyThingsDialog> self(this);
  mediation::AdHelper::RewardWrapper(
      [self] {
        BuyThingsDialog* dialog = self.Alive();
        // Tested again because an earlier advertisement may have unlocked the item meanwhile.
        if (!dialog || dialog->done_) return;
        dialog->done_ = true;
        PlayerConfig::AddBackground(dialog->Index);
        shell::UIManager::Instance().ShowTextTip(true, "Unlock Successfully");
        data::GameInstance::Instance().SetCurrentBackground(dialog->Index);
        dialog->OnCloseClick();
      },
      "unlock_bg");
}

void BuyThingsDialog::OnCloseClick() {
  Pop();
  PopSelf(*this);
}

// The set's new state is saved before the channel is raised, so a list that refreshes on it finds
// the set unlocked. The set is unlocked but not put to use.
void BuyThingsDialog::UpdateTileState(int32_t id) {
  experiments::Exp9TileLockManager::Instance().UnlockNextTileViaId(id);
  auto& tiles = board::TileSaveManager::Instance();
  tiles.SetTileUsedState(id, false);
  tiles.SetTileUnLockState(id, true);
  tiles.SaveData();
  if (RefreshListChannel) RefreshListChannel->RaiseEvent(id);
}

// Runs after a purchase and after a plain close alike. The hook is moved to a local first, so it
// stays alive during its own call even if that call releases the dialog.
void BuyThingsDialog::OnExitEnd() {
  BasePanel::OnExitEnd();
  if (auto close = std::move(OnClose)) close();
}

}  // namespace shop
