// The theme list (theme_component.h) and the new-theme announcement (new_themes_panel.h). Ownership is
// PlayerConfig's; the prices and unlock paths are the purchase rows'; the unlock dialog is the shop's.
#include <fmt/format.h>

#include <algorithm>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "debug/debug_controller.h"
#include "debug/home_debug_view.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "experiments/experiment_switches.h"
#include "purchasing/purchase_data.h"
#include "shell/audio_controller.h"
#include "shell/new_themes_panel.h"
#include "shell/scene_controller.h"
#include "shell/theme_component.h"
#include "shell/theme_factory.h"
#include "shell/ui_manager.h"
#include "shop/shop_dialogs.h"
#include "sidemodes/activity.h"

namespace shell {

namespace {
constexpr std::string_view kButtonTemplate = "Theme/Button";
// Theme 10 has its own case in CheckNeedBuy: it opens when owned, or without ownership while
// activity 100 is in the Doing state.
constexpr int32_t kEventTheme = 10;
constexpr int32_t kEventOfTheme10 = 100;
constexpr engine::Color kLimitGreen{0.203f, 0.427f, 0.03f, 1};

AudioController* Audio() { return data::GameInstance::Instance().CurrentAudioController.Alive(); }
void Click() {
  if (auto* audio = Audio()) audio->PlayDialogClick();
}

// An unregistered asset or a null part gives an empty span, so the loops in ThemeRows and FirstRow
// find nothing and need no check of their own.
std::span<const purchasing::PurchaseData> PurchaseRows() {
  if (!engine::Assets::Instance().Has(data::GameAsset::kPurchaseDatas)) return {};
  const auto* rows = data::GameAsset::Part<purchasing::PurchaseDatas>(data::GameAsset::kPurchaseDatas);
  return rows ? rows->Datas() : std::span<const purchasing::PurchaseData>();
}

// The theme rows of an index, in table order.
std::vector<const purchasing::PurchaseData*> ThemeRows(int32_t index) {
  // The loop below goes by reference, so the pointers aim at the table's own rows and hold only
  // while those rows stay where they are.
  std::vector<const purchasing::PurchaseData*> rows;
  for (const auto& row : PurchaseRows())
    if (row.SpriteIndex == index && row.PurchaseType == purchasing::PurchaseType::Theme) rows.push_back(&row);
  return rows;
}

// Matches on SpriteIndex alone and takes the first hit, null when there is none. Init reads the
// price from it and Buy hands it to the dialog.
const purchasing::PurchaseData* FirstRow(int32_t index) {
  for (const auto& row : PurchaseRows())
    if (row.SpriteIndex == index) return &row;
  return nullptr;
}

bool EventRunning(int32_t id) {
  return sidemodes::ActivityManager::Instance().GetActivityState(id) == sidemodes::ActivityState::Doing;
}

// Parts of the button prefab are optional: an unbound one is skipped, so callers switch parts
// without testing them first.
void ShowNode(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
template <class C>
void ShowButton(const engine::Ref<C>& part, bool shown) {
  if (part) part->GetNode().SetActive(shown);
}
}  // namespace

// --- ThemeButton ---------------------------------------------------------------------------------------------------

bool ThemeButton::Owned() const { return data::PlayerConfig::HaveBackground(Index); }

// Keeps the image hidden until there is art to show; the load callback in Init turns it on again.
void ThemeButton::Awake() {
  if (contentImage) contentImage->SetEnabled(false);
}

// Starts the picture load, then derives NeedBuy, NeedAd and IsActivityTheme from the purchase
// rows, and settles the lock state last, because UpdateLimit and CheckLock read those flags. The
// second parameter is not used.
void ThemeButton::Init(int32_t index, bool) {
  Index = index;
  engine::Assets::Instance()
      .LoadAsync<ThemeSprite>(ThemeSmallAddress(index))
      .OnCompleted(this, [this](ThemeSprite* sprite) {
        // A failed load, empty art or a missing image leaves contentImage disabled, as Awake set
        // it.
        if (!sprite || sprite->art.empty() || !contentImage) return;
        contentImage->SetSprite(sprite->art);
        contentImage->SetEnabled(true);
      });
  const auto rows = ThemeRows(index);
  const bool anyActive = std::any_of(rows.begin(), rows.end(), [](auto* r) { return r->IsActive > 0; });
  if (anyActive && LiveSymbol) LiveSymbol->GetNode().SetActive(true);
  const bool coinRow = std::any_of(rows.begin(), rows.end(), [](auto* r) { return r->IsAdPurchase <= 0; });
  if (coinRow) {
    if (const auto* first = FirstRow(index); first && purchaseText) purchaseText->SetText(std::to_string(first->Cost));
    if (experiments::Exp35Manager::Instance().IsExpB() && GoldImage) GoldImage->SetSprite("ui/coin");
  }
  // Rows with IsAdPurchase above 0 are left to the NeedAd test below; one other row is enough for
  // NeedBuy. A theme with one row of each sort ends with both flags set. IsLimit above 0 on such a
  // row marks an activity theme and does not set the button's own IsLimit, which is cleared here.
  for (const auto* row : rows) {
    if (row->IsAdPurchase > 0) continue;
    IsLimit = false;
    NeedBuy = true;
    if (row->IsLimit > 0) IsActivityTheme = true;
  }
  if (std::any_of(rows.begin(), rows.end(), [](auto* r) { return r->IsAdPurchase > 0; })) {
    NeedAd = true;
    ShowButton(needAdButton, true);
  }
  auto bound = std::find_if(rows.begin(), rows.end(), [](auto* r) { return r->BindActivityId > 0; });
  if (bound != rows.end()) {
    if (Owned()) {
      Unlock();
      return;
    }
    // While the bound activity runs, the mask and the buy button go and the method returns early:
    // CheckLock would call Lock and put the mask back over an unowned theme. When the activity is
    // not running, control falls through to CheckLock like any other theme.
    if (EventRunning((*bound)->BindActivityId)) {
      if (activitySymbol) activitySymbol->SetEnabled(false);
      ShowButton(needBuyButton, false);
      ShowNode(lockMask, false);
      return;
    }
  } else {
    UpdateLimit();
  }
  CheckLock();
}

// Puts the button in its locked look first and only then works out whether a level can be named,
// so each early return below leaves it locked without a level panel.
void ThemeButton::Lock() {
  if (button) button->SetInteractable(false);
  ShowNode(lockMask, true);
  ShowNode(UnlockLevelPanel, false);
  const data::GameAsset* asset = data::GameInstance::Instance().GameAsset;
  if (!asset) return;
  const auto& rewards = asset->ChapterDatas.RewardBackgroundList;
  const auto& finals = asset->ChapterDatas.ChapterFinalLevels;
  if (std::find(rewards.begin(), rewards.end(), Index) == rewards.end()) return;
  // The chapter data gives every reward theme i a chapter i - 3; one beyond the chapters shows no level.
  const int32_t chapter = Index - 3;
  // With five chapters, theme 3 maps to chapter 0 and theme 7 to chapter 4, while theme 2 gives -1
  // and theme 8 gives 5, and both stop here. The sign test must come before the cast to size_t,
  // which would turn -1 into a huge number.
  if (chapter < 0 || static_cast<size_t>(chapter) >= finals.size()) return;
  // The number shown is the stored final level plus 1: a stored 15 reads as 16.
  ShowNode(UnlockLevelPanel, true);
  // The level in capitals: "LV 16".
  if (UnlockLevelText)
    UnlockLevelText->SetText(fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingualUpper("Lv {0}")),
                                         finals[static_cast<size_t>(chapter)] + 1));
}

// Touches the interactable state and the mask only; the buy and ad buttons are switched by the
// callers.
void ThemeButton::Unlock() {
  if (button) button->SetInteractable(true);
  ShowNode(lockMask, false);
}

// An unowned theme is locked first, and the checks after it may open it again. Theme 10 during
// activity 100 is locked by Lock and then opened by CheckNeedBuy; with the calls the other way
// round it would stay locked.
void ThemeButton::CheckLock() {
  if (Owned()) {
    Unlock();
    return;
  }
  Lock();
  // Themes 15 and 16 skip CheckNeedAd, and 16 also skips the buy check while IsLimit is set.
  if (Index == 16) {
    if (!IsLimit) CheckNeedBuy();
  } else if (Index == 15) {
    CheckNeedBuy();
  } else {
    CheckNeedAd();
    CheckNeedBuy();
  }
}

// The activity symbol is switched off before the NeedBuy test, so that happens for themes without
// a buy row too.
void ThemeButton::CheckNeedBuy() {
  if (activitySymbol) activitySymbol->SetEnabled(false);
  if (!NeedBuy) return;
  ShowButton(needBuyButton, true);
  // Shows the button first, then takes it away again for a listed theme that is open. An index not
  // listed just keeps the button.
  switch (Index) {
    case 9:
    case 12:
    case 13:
    case 15:
    case 16:
      if (Owned()) {
        ShowButton(needBuyButton, false);
        Unlock();
      }
      break;
    case kEventTheme:
      if (Owned() || EventRunning(kEventOfTheme10)) {
        ShowButton(needBuyButton, false);
        Unlock();
      }
      break;
    default: break;
  }
}

// Counterpart of CheckNeedBuy for the ad button; only themes 11 and 14 are opened here, and only
// when owned.
void ThemeButton::CheckNeedAd() {
  if (!NeedAd) return;
  ShowButton(needAdButton, true);
  if ((Index == 11 || Index == 14) && Owned()) {
    ShowButton(needAdButton, false);
    Unlock();
  }
}

// An activity theme does not count as limited, so IsLimit is cleared and con is hidden before the
// checks run. Neither branch calls Lock, so this refresh can open a button but not close it.
void ThemeButton::UpdateLimit() {
  if (IsActivityTheme) {
    IsLimit = false;
    ShowNode(con, false);
  }
  if (IsActivityTheme) {
    CheckNeedBuy();
    CheckNeedAd();
  } else {
    CheckNeedAd();
    CheckNeedBuy();
  }
}

void ThemeButton::Update() {
  if (text) text->SetText("");
  UpdateLimit();
}

// Buy hands this to the purchase dialog as its callback. Ownership is read once, so the lock and
// the buttons agree with each other; an index not listed is left unchanged.
void ThemeButton::UpdateSelfState() {
  const bool owned = Owned();
  switch (Index) {
    case 9:
    // Themes 9 and 10 are set both ways, while the groups below are only opened and never locked
    // from here.
    case 10:
      if (owned) {
        Unlock();
      } else {
        Lock();
      }
      ShowButton(needBuyButton, !owned);
      break;
    case 11:
    case 14:
      ShowButton(needAdButton, !owned);
      if (owned) Unlock();
      break;
    case 12:
    case 13:
    case 15:
    case 16:
      ShowButton(needBuyButton, !owned);
      if (owned) Unlock();
      break;
    default: break;
  }
}

void ThemeButton::Select() {
  selected = true;
  ShowNode(usingText, true);
  if (border && !selectBorder.empty()) border->SetSprite(selectBorder);
  // The rest applies to a limited theme that is not owned: it can be highlighted but is not in
  // use, so the label shown above is hidden again, the clock and text turn green and the mask is
  // lifted. Deselect undoes those colours and the mask.
  if (!IsLimit) return;
  if (Owned()) return;
  ShowNode(usingText, false);
  if (clock) clock->color = kLimitGreen;
  if (text) text->color = kLimitGreen;
  if (bgMask) bgMask->SetEnabled(false);
}

void ThemeButton::Deselect() {
  selected = false;
  if (IsLimit) {
    if (bgMask) bgMask->SetEnabled(true);
    if (text) text->color = engine::Color{1, 1, 1, 1};
    if (clock) clock->color = engine::Color{1, 1, 1, 1};
  }
  ShowNode(usingText, false);
  if (border && !normalBorder.empty()) border->SetSprite(normalBorder);
}

// Moves FlashObject from y 300 to y -300. The running tween is killed before the position is
// reset, otherwise a quick second call would leave two tweens moving the same node.
void ThemeButton::PlayFlash() {
  if (!FlashObject) return;
  engine::tween::Kill(FlashObject);
  FlashObject->position.y = 300;
  engine::tween::MoveY(FlashObject, -300, 1);
}

// The row is looked up before the push and captured, since the panel callback runs with only the
// panel at hand. The inner callback may run long after this method has returned, so it holds a Ref
// to the button and tests it before use.
void ThemeButton::Buy() {
  const purchasing::PurchaseData* row = FirstRow(Index);
  UIManager::Instance().Push(PanelType::BuyThings, [self = engine::Ref<ThemeButton>(this), row](BasePanel& panel) {
    auto* dialog = dynamic_cast<shop::BuyThingsDialog*>(&panel);
    if (!dialog || !row) return;
    dialog->Init(
        [self] {
          if (self) self->UpdateSelfState();
        },
        *row);
  });
}

void ThemeButton::ClickBuyButton() { Buy(); }
// The ad button takes the same path as the buy button; the purchase row passed to the dialog
// carries the difference.
void ThemeButton::ClickAdButton() { Buy(); }

// --- ThemeComponent ------------------------------------------------------------------------------------------------

void ThemeComponent::OnStart() {
  // The subscription is tied to lifetime_, which OnDestroy ends, so the captured this is not
  // called after that.
  data::GameInstance::Instance().OnCurrentBackgroundChange.Add(
      lifetime_, [this](int32_t index) { OnCurrentBackgroundChangeEvent(index); });
}

void ThemeComponent::OnDestroy() { lifetime_.EndAll(); }

// IsLoading keeps a second Fill from starting while the first is suspended. Fill tests
// ThemeButtonList only at its start, so two runs begun before the first button arrived would each
// create the whole set.
void ThemeComponent::UpdateThemeButton() {
  if (IsLoading) return;
  IsLoading = true;
  engine::Start(lifetime_, Update());
}

engine::Task<> ThemeComponent::Update() {
  co_await Fill();
  if (ThemeButtonParent)
    if (auto* grid = ThemeButtonParent->Get<engine::GridLayout>()) grid->padding.bottom = 350;
  IsLoading = false;
}

// The first run creates one button per theme; later runs find the list filled and only refresh it
// through CheckAll.
engine::Task<> ThemeComponent::Fill() {
  if (!ThemeButtonList.empty()) {
    CheckAll();
    co_return;
  }
  auto& game = data::GameInstance::Instance();
  for (int32_t index = 0; index < data::GameInstance::TotalTheme; ++index) {
    engine::Ref<engine::Node> node =
        co_await engine::Assets::Instance().InstantiateAsync(kButtonTemplate, ThemeButtonParent.Alive());
    auto* entry = node ? node->Get<ThemeButton>() : nullptr;
    // An index whose button could not be created is skipped, so a position in ThemeButtonList need
    // not equal the theme index. Lookups compare entry->Index instead.
    if (!entry) continue;
    ThemeButtonList.push_back(entry);
    entry->Init(index, false);
    // The current background is read again for each button, because it may change while the loop
    // waits for an instance. Selection follows Init, since Select reads the IsLimit flag that Init
    // may clear.
    if (index == game.CurrentBackground()) SetThemeSelected(entry);
    // The click only changes the game's background; the selection mark moves in
    // OnCurrentBackgroundChangeEvent when the change is announced.
    if (entry->button)
      entry->button->OnClick.Add(entry, [entry] {
        data::GameInstance::Instance().SetCurrentBackground(entry->Index);
        Click();
      });
  }
}

void ThemeComponent::CheckAll() {
  const int32_t current = data::GameInstance::Instance().CurrentBackground();
  for (auto& entry : ThemeButtonList) {
    if (!entry) continue;
    entry->CheckLock();
    if (entry->Index == current) SetThemeSelected(entry.Get());
  }
}

// An index without a button leaves the present selection as it is.
void ThemeComponent::OnCurrentBackgroundChangeEvent(int32_t index) {
  for (auto& entry : ThemeButtonList)
    if (entry && entry->Index == index) {
      SetThemeSelected(entry.Get());
      return;
    }
}

ThemeButton* ThemeComponent::ThemeSelected() const { return themeSelected.Alive(); }

// The old entry is deselected before the new one is selected. When both are the same button it
// ends up selected; the reverse order would leave it unmarked.
void ThemeComponent::SetThemeSelected(ThemeButton* entry) {
  if (ThemeButton* old = themeSelected.Alive()) old->Deselect();
  themeSelected = entry;
  if (entry) entry->Select();
}

// --- Background::ThemePanel ----------------------------------------------------------------------------------------

namespace Background {

void ThemePanel::Awake() {
  if (!Animator) Animator = GetNode().Get<engine::Animator>();
  // Position i stands for theme i in both lists, and the shorter one sets the limit: six sprites
  // and four buttons fill four buttons.
  for (size_t i = 0; i < backGroundSprites.size() && i < themeButtonPool.size(); ++i) {
    ThemeButton* entry = themeButtonPool[i].Alive();
    if (!entry) continue;
    entry->Index = static_cast<int32_t>(i);
    if (entry->contentImage) {
      entry->contentImage->SetSprite(backGroundSprites[i]);
      entry->contentImage->SetEnabled(true);
    }
    if (entry->button)
      entry->button->OnClick.Add(this, [this, entry, i] {
        data::GameInstance::Instance().SetCurrentBackground(static_cast<int32_t>(i));
        // Unlike ThemeComponent, this panel does not listen for background changes, so the click
        // moves the selection itself.
        SetThemeSelected(entry);
        Click();
      });
  }
}

void ThemePanel::SetThemeSelected(ThemeButton* entry) {
  if (ThemeButton* old = themeSelected.Alive()) old->Deselect();
  themeSelected = entry;
  if (entry) entry->Select();
}

// Runs on each Show, so themes gained since the last opening are unlocked and the mark follows the
// current background.
void ThemePanel::Init() {
  const int32_t current = data::GameInstance::Instance().CurrentBackground();
  int32_t count = 0;
  for (auto& ref : themeButtonPool) {
    ThemeButton* entry = ref.Alive();
    if (!entry) continue;
    if (data::PlayerConfig::HaveBackground(count)) {
      entry->Unlock();
    } else {
      entry->Lock();
    }
    if (count == current) SetThemeSelected(entry);
    ++count;
  }
}

void ThemePanel::Show() {
  GetNode().SetAsLastSibling();
  GetNode().SetActive(true);
  if (auto* audio = Audio()) audio->PlayDialogPop();
  Init();
  if (Animator) Animator->SetTrigger("enter");
}

void ThemePanel::Hide() {
  Click();
  if (Animator) Animator->SetTrigger("exit");
}

}  // namespace Background

// --- NewThemesPanel ------------------------------------------------------------------------------------------------

void NewThemesPanel::Awake() {
  if (!Animator) Animator = GetNode().Get<engine::Animator>();
  // The index is read when the check runs, not when this is assigned; Init therefore stores the
  // new index before it calls Check.
  backgroundImage.CheckState = [this] { return CurrentShowBackgroundIndex; };
}

void NewThemesPanel::Init(int32_t index) {
  CurrentShowBackgroundIndex = index;
  // An index outside sourceSprites keeps the picture already shown.
  if (index >= 0 && static_cast<size_t>(index) < backgroundImage.sourceSprites.size()) backgroundImage.Check();
}

// Blocks the way back to the map and adds the ChapterReward status; Hide reverts both, so each
// Show needs a Hide.
void NewThemesPanel::Show() {
  auto& game = data::GameInstance::Instance();
  game.CanBackMap = false;
  game.GameStatus = data::GameStatusExtension::Add(game.GameStatus, data::GameStatus::ChapterReward);
  if (Animator) Animator->SetTrigger("enter");
}

void NewThemesPanel::Hide() {
  Click();
  auto& game = data::GameInstance::Instance();
  game.CanBackMap = true;
  game.GameStatus = data::GameStatusExtension::Remove(game.GameStatus, data::GameStatus::ChapterReward);
  if (Animator) Animator->SetTrigger("exit");
  // Raised last, so listeners find the map and the game status already restored.
  OnHidden.Raise();
}

void NewThemesPanel::StartLevel() {
  // In debug mode the IgnoreToGame switch keeps the panel's buttons from leaving for the game
  // scene.
  if (debug::DebugController::isDebugMode() && debug::DebugMap::IgnoreToGame()) return;
  data::GameInstance::Instance().LastGameFromScene = data::GameInstance::GameFromScene::Map;
  SceneController::Instance().ToGame();
}

// Hide comes before StartLevel here and in the two handlers below, so CanBackMap and GameStatus
// are restored before the scene change. Only this handler applies the theme shown.
void NewThemesPanel::OnUse() {
  data::GameInstance::Instance().SetCurrentBackground(CurrentShowBackgroundIndex);
  Hide();
  StartLevel();
}

void NewThemesPanel::OnThanks() {
  Hide();
  StartLevel();
}

void NewThemesPanel::OnClose() {
  Hide();
  StartLevel();
  AdaptationUtil::Instance().UpdateAllAdaptation();
}

}  // namespace shell
