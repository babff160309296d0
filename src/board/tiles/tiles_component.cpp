// The picture-set list: TilesComponent creates one button a set in the unlock progression's order, each showing
// the level at which it unlocks; TilesButton keeps a set's switch (at least three sets stay on) and its look.
// The button's template is tiles/views/tiles_views.cpp; the stored switches are PlayerConfig's.
#include "board/tiles_component.h"

#include <fmt/format.h>

#include <functional>

#include "base/logging/log_utils.h"
#include "board/neighbours.h"
#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "progression/tile_button_states.h"
#include "purchasing/purchase_data.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"
#include "shop/shop_dialogs.h"

namespace board {
namespace {

using base::logging::LogUtils;

namespace sm = base::statemachine;

// An unset part is skipped, so a template may leave parts out.
void Show(const engine::Ref<engine::Node>& node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

// The button's transition table. From Init, the first transition that holds picks the look: a held set goes on or
// off with its toggle; a locked one shows its price, its stars or its level, by the set's kind. A locked set that
// becomes held (bought, or won on the milestone screen) goes back through Init.
struct TileButtonStateMachine::Table {
  using R = sm::Result;
  // The order of the Init rows matters. The held check stands first, so a bought set shows its
  // switch and not its price. The second row needs only the held check, because a held set whose
  // toggle is on has already left by the first. The LevelLock row expects False from a condition
  // that is always false, so it always holds and must stay last as the fallback.
  explicit Table(TileFactory& factory)
      : hold("HoldCheck", factory),
        purchase("TypeCheck Purchase", TileType::Purchase, factory),
        milestone("TypeCheck MileStone", TileType::MileStone, factory),
        goldLock("GoldLock", factory),
        table{"TileButton",
              {{&init, &on, {{R::True, &hold}, {R::True, &toggle}}},
               {&init, &off, {{R::True, &hold}}},
               {&init, &goldLocked, {{R::True, &purchase}}},
               {&init, &starLocked, {{R::True, &milestone}}},
               {&init, &levelLocked, {{R::False, &never}}},
               {&on, &off, {{R::False, &toggle}}},
               {&off, &on, {{R::True, &toggle}}},
               {&goldLocked, &init, {{R::True, &hold}}},
               {&starLocked, &init, {{R::True, &hold}}},
               {&levelLocked, &init, {{R::True, &hold}}}}} {}

  progression::HoldCheckSO hold;
  progression::TypeCheckSO purchase, milestone;
  progression::OnUseConditionSO toggle{"OnUseCondition"};
  progression::AlwaysFalseSO never{"AlwaysFalse"};
  progression::UseActionSO use{"UseAction"};
  progression::UnUseActionSO unuse{"UnUseAction"};
  progression::LevelLockActionSO levelLock{"LevelLockAction"};
  progression::MileStoneLockActionSO starLock{"MileStoneLockAction"};
  progression::GoldLockActionSO goldLock;
  sm::StateSO init{"Init", {}};
  sm::StateSO on{"On", {&use}};
  sm::StateSO off{"Off", {&unuse}};
  sm::StateSO levelLocked{"LevelLock", {&levelLock}};
  sm::StateSO starLocked{"StarLock", {&starLock}};
  sm::StateSO goldLocked{"GoldLock", {&goldLock}};
  // Declared last, because members are built in declaration order and the table points at the
  // conditions and states above. Those pointers also tie it to this object, which must therefore
  // stay at one address.
  sm::TransitionTableSO table;
};

// May be called again for the same button: the table is built once and kept, while Awake and
// OnStart run each time and start the machine afresh. The factory of the first call is the one the
// table goes on using.
void TileButtonStateMachine::InitStateMachine(int32_t id, TileFactory& factory) {
  ID = id;
  if (!table_) {
    table_ = &Keep(std::make_unique<Table>(factory));
    SetTable(&table_->table);
  }
  StateMachine::Awake();    // the runtime graph and its initial state
  StateMachine::OnStart();  // entered
}

// States are told apart by the address of the asset they were made from. On and Off both count as
// Owned; Init also stands for a machine that has not been set up.
TileButtonState TileButtonStateMachine::Current() const {
  const sm::State* state = CurrentState();
  if (!state || !table_) return TileButtonState::Init;
  const sm::StateSO* so = &state->OriginSO();
  if (so == &table_->on || so == &table_->off) return TileButtonState::Owned;
  if (so == &table_->levelLocked) return TileButtonState::LevelLock;
  if (so == &table_->starLocked) return TileButtonState::StarLock;
  if (so == &table_->goldLocked) return TileButtonState::GoldLock;
  return TileButtonState::Init;
}

void TilesButton::Awake() {
  if (Toggle) Toggle->OnValueChanged.Add(this, &TilesButton::OnToggleChange);
}

void TilesButton::OnEnable() {
  // Ends any earlier subscription first, so enabling twice doesn't make one event refresh the
  // button twice.
  refresh_.EndAll();
  if (RefreshChannel) RefreshChannel->OnEventRaised.Add(refresh_, [this](int32_t id) { RefreshSelf(id); });
}

// A disabled button hears no refresh events until OnEnable subscribes again.
void TilesButton::OnDisable() { refresh_.EndAll(); }

// The order matters: the toggle, the row and the factory are set before InitStateMachine, which
// reads them to pick the look. The factory is kept as a pointer and must outlive the button.
void TilesButton::Init(std::shared_ptr<experiments::TileLockData> row, int32_t unlockLevel, TileFactory& factory) {
  Index = row->TileId;
  UnlockLevel = unlockLevel;
  factory_ = &factory;
  UnlockStar = row->UnlockCondition;
  if (Toggle) Toggle->SetIsOn(data::PlayerConfig::IsTilesUnLocked(Index), false);
  // Moved only after the last read through row above, since the parameter is null from here on.
  row_ = std::move(row);
  if (NameText) NameText->SetText(data::MultilingualExtension::ToMultilingual(factory.GetTileName(Index)));
  // A button that is hidden at this point gets no previews from this call.
  if (GetNode().ActiveInHierarchy()) Start(ShowPreviews());
  InitStateMachine(Index);
}

// Waits a frame, then loads the pictures through the factory's cache, so Init must have set
// factory_. The shorter list sets the end: four labels and nine pictures fill four labels.
// Initialized becomes true even when no picture was found.
engine::Task<> TilesButton::ShowPreviews() {
  co_await engine::NextFrame();
  const auto pictures = factory_->LoadImg(Index);
  for (size_t k = 0; k < TileImages.size() && k < pictures.size(); ++k)
    if (TileImages[k]) TileImages[k]->SetText(pictures[k]);
  Initialized = true;
}

void TilesButton::InitStateMachine(int32_t id) {
  Index = id;
  // A clean look; the state's actions show what it needs.
  for (const auto* part : {&OnOffImage, &LockMaskImage, &LockImage, &UnlockTextPannelObject, &UnlockMSPannelObject})
    Show(*part, false);
  if (NeedBuyButton) NeedBuyButton->GetNode().SetActive(false);
  // Has to follow the loop above, which hides LockImage too; the machine comes last so that its
  // actions draw over a known look.
  UpdateUI();
  if (_stateMachine && factory_) _stateMachine->InitStateMachine(id, *factory_);
}

TileButtonState TilesButton::State() const { return _stateMachine ? _stateMachine->Current() : TileButtonState::Init; }

// Despite their names, UnLockTiles and LockTiles write the player's on and off switch, not
// ownership. Turning on is ignored while the row is locked; turning off is refused when too few
// sets would remain.
void TilesButton::OnToggleChange(bool on) {
  // The click, the analytics and the stored switch of the new state follow from the machine's switch actions.
  if (on) {
    if (row_ && !row_->IsUnlocked) return;
    data::PlayerConfig::UnLockTiles(Index);
    return;
  }
  // This set still counts here, as its switch has not been stored yet. With four playable sets,
  // turning one off leaves three and is allowed; with three it is refused. Owning fewer than four
  // sets refuses it as well.
  const bool tooFew =
      TileSaveManager::Instance().AllowList().size() < 4 || TileSaveManager::Instance().GetUnLockAmount() < 4;
  if (tooFew) {
    // The toggle has already moved, so it is put back on to agree with the stored switch, which
    // was not changed.
    if (Toggle && row_ && row_->IsUnlocked) Toggle->SetIsOn(true, false);
    // The tip appears only while the switch itself is shown.
    if (OnOffImage && OnOffImage->ActiveSelf()) shell::UIManager::Instance().ShowTextTip(false, kTooFewTip);
    return;
  }
  data::PlayerConfig::LockTiles(Index);
}

void TilesButton::RefreshSelf(int32_t id) {
  // The channel reaches every enabled button, so each one picks out its own id, then takes the
  // stored switch as its value.
  if (id == Index && Toggle) Toggle->SetIsOn(data::PlayerConfig::IsTilesUnLocked(Index), true);
}

void TilesButton::ClickBuyButton() {
  const auto* table = engine::Assets::Instance().Has(data::GameAsset::kPurchaseDatas)
                          ? data::GameAsset::Part<purchasing::PurchaseDatas>(data::GameAsset::kPurchaseDatas)
                          : nullptr;
  // Sold only when the price table has a picture-set row for the set; the dialog gets the first row of its index.
  if (!table || !table->Find(Index, purchasing::PurchaseType::Tile)) return;
  // Can be read without a check, since the search above has just found a row with this index. The
  // copy goes into the closure, which then doesn't depend on the table.
  const purchasing::PurchaseData row = *table->Find(Index);
  shell::UIManager::Instance().Push(shell::PanelType::BuyThings,
                                    [self = engine::Ref<TilesButton>(this), row](shell::BasePanel& panel) {
                                      auto* dialog = dynamic_cast<shop::BuyThingsDialog*>(&panel);
                                      if (!dialog) return;
                                      dialog->Init(
                                          [self] {
                                            // The button may be gone by the time the purchase
                                            // ends, so the reference is tested before the call.
                                            if (self) self->PurchaseCallback();
                                          },
                                          row);
                                    });
}

void TilesButton::PurchaseCallback() {
  // Ownership is asked again here: the callback alone doesn't prove that the set was bought.
  if (!data::PlayerConfig::HaveTile(Index)) return;
  if (row_) {
    auto& lock = experiments::Exp9TileLockManager::Instance();
    lock.SetOwnedNewTileState(Index, true);
    // Marks the set as new, as it has not been played yet.
    lock.SetUsedNewTileState(Index, false);
    // Set before the toggle goes on, because OnToggleChange ignores a switch to on while the row
    // is locked.
    row_->IsUnlocked = true;
  }
  if (Toggle) Toggle->SetIsOn(true, false);
  data::PlayerConfig::UnLockTiles(Index);
}

// Without a row the lock is hidden, as it is for an unlocked set.
void TilesButton::UpdateUI() { Show(LockImage, row_ && !row_->IsUnlocked); }

void TilesButton::PlayAudio() {
  if (auto& audio = data::GameInstance::Instance().CurrentAudioController) audio->PlayDialogClick();
}

void TilesButton::SendAnalysis(bool on) {
  neighbours::SendTilesClick(on, Index);
  // The click above is reported for both directions; the turn-off only when at least three sets
  // are allowed and the switch is showing.
  if (!on && row_ && TileSaveManager::Instance().AllowList().size() > 2 && OnOffImage && OnOffImage->ActiveSelf())
    neighbours::SendTileTurnOff(Index, data::GameInstance::Instance().CurrentLevel());
}

void TilesComponent::UpdateTilesButton() {
  // Fill waits for each template, so a second call could arrive while the list is still empty and
  // create every button twice. The flag turns such calls away until RunUpdate ends.
  if (IsLoading) return;
  IsLoading = true;
  engine::Start(engine::Owner(lifetime_), RunUpdate());
}

engine::Task<> TilesComponent::RunUpdate() {
  co_await Fill();
  if (TilesButtonParent)
    if (auto* grid = TilesButtonParent->Get<engine::GridLayout>()) grid->padding.bottom = 350;
  IsLoading = false;
}

engine::Task<> TilesComponent::Fill() {
  // Buttons are created only into an empty list; later runs just check the existing ones, until
  // Dispose empties it.
  if (!TilesButtonList.empty()) {
    CheckAll();
    co_return;
  }
  ++fills;
  auto& game = data::GameInstance::Instance();
  game.AllowTilesCount.Set(int32_t(game.AllowStyles().size()));
  auto& lock = experiments::Exp9TileLockManager::Instance();
  const auto rows = lock.GetAllTilesData();
  int32_t u = lock.GetUserLastUnlockTileLevel();
  LogUtils::TileOrderLog("tile buttons:user current level = {}", game.CurrentLevel());
  LogUtils::TileOrderLog("tile buttons:user last unlock level = {}", u);
  // A negative level counts as 0, so the first locked set adds up from the start; the log line
  // above keeps the raw value.
  if (u < 0) u = 0;
  for (const auto& row : rows) {
    // Levels add up along the list and unlocked rows add nothing. From level 10, locked rows with
    // conditions 5, 0 and 8 bring u to 15, 16 and 24, and their buttons get 16, 17 and 25. When
    // CheckZeroCondition holds, the 0 adds nothing, giving 15, 15 and 23.
    if (!row->IsUnlocked) u += row->UnlockCondition != 0 ? row->UnlockCondition : lock.CheckZeroCondition() ? 0 : 1;
    engine::Node* parent = TilesButtonParent ? TilesButtonParent.Get() : nullptr;
    const engine::Ref<engine::Node> made =
        co_await engine::Assets::Instance().InstantiateAsync(kButtonTemplate, parent);
    auto* button = made ? made->Get<TilesButton>() : nullptr;
    if (!button) {
      engine::LogError("Engine", "{} failed to load", kButtonTemplate);
      // Skips just this button; u already includes its row, so the later levels stay right.
      continue;
    }
    TilesButtonList.emplace_back(button);
    // The factory must be set before the list is filled, as it is used here without a check.
    button->Init(row, u + 1, *factory);
  }
}

// Changes only the place of the one button, to the position its row has in the lock manager's
// current order; its level text is left as it was. Does nothing before the buttons exist.
void TilesComponent::RefreshTileList(int32_t id) {
  if (TilesButtonList.empty()) return;
  auto it =
      std::find_if(TilesButtonList.begin(), TilesButtonList.end(), [&](const auto& b) { return b && b->Index == id; });
  if (it == TilesButtonList.end()) {
    engine::LogError("Engine", "TileButton is null!!");
    return;
  }
  const auto rows = experiments::Exp9TileLockManager::Instance().GetAllTilesData();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i]->TileId == id) (*it)->GetNode().SetSiblingIndex(i);
}

// Drops the factory's cached rows and the references to the buttons; with the list empty, the next
// Fill creates buttons again.
void TilesComponent::Dispose() {
  if (factory) factory->Dispose();
  TilesButtonList.clear();
}

}  // namespace board
