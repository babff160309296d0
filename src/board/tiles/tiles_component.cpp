// The picture-set list: TilesComponent creates one button a set in the unlock progression's order, each showing
// the level at which it unlocks; TilesButton keeps a set's switch (at least three sets stay on) and its look.
// The button's template is tiles/views/tiles_views.cpp; the stored switches are PlayerConfig's.
#include "board/tiles_component.h"

#include <fmt/format.h>

#include "board/neighbours.h"
#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "shell/audio_controller.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"

namespace board {
namespace {

using experiments::TileLockType;

bool HasType(const experiments::TileLockData& row, TileLockType type) {
  return std::find(row.LockTypes.begin(), row.LockTypes.end(), type) != row.LockTypes.end();
}

void Show(const engine::Ref<engine::Node>& node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

void TilesButton::Awake() {
  if (Toggle) Toggle->OnValueChanged.Add(this, &TilesButton::OnToggleChange);
}

void TilesButton::OnEnable() {
  // The shop's buy dialog raises the bought set's id on the refresh channel; the theme view forwards it here.
  refresh_.EndAll();
}

void TilesButton::OnDisable() { refresh_.EndAll(); }

void TilesButton::Init(std::shared_ptr<experiments::TileLockData> row, int32_t unlockLevel, TileFactory& factory) {
  Index = row->TileId;
  UnlockLevel = unlockLevel;
  factory_ = &factory;
  UnlockStar = row->UnlockCondition;
  if (Toggle) Toggle->SetIsOn(data::PlayerConfig::IsTilesUnLocked(Index), false);
  row_ = std::move(row);
  if (NameText) NameText->SetText(factory.GetTileName(Index));
  if (GetNode().ActiveInHierarchy()) Start(ShowPreviews());
  InitStateMachine(Index);
}

engine::Task<> TilesButton::ShowPreviews() {
  co_await engine::NextFrame();
  const auto pictures = factory_->LoadImg(Index);
  for (size_t k = 0; k < TileImages.size() && k < pictures.size(); ++k)
    if (TileImages[k]) TileImages[k]->SetText(pictures[k]);
  Initialized = true;
}

void TilesButton::InitStateMachine(int32_t id) {
  Index = id;
  const bool owned = !row_ || row_->IsUnlocked || TileSaveManager::Instance().GetTileUnLockState(id);
  if (owned)
    state_ = TileButtonState::Owned;
  else if (HasType(*row_, TileLockType::Gold))
    state_ = TileButtonState::GoldLock;
  else if (HasType(*row_, TileLockType::MileStone))
    state_ = TileButtonState::StarLock;
  else
    state_ = TileButtonState::LevelLock;
  ShowState();
}

void TilesButton::ShowState() {
  const bool owned = state_ == TileButtonState::Owned;
  Show(OnOffImage, owned);
  Show(LockMaskImage, !owned);
  Show(UnlockTextPannelObject, state_ == TileButtonState::LevelLock);
  Show(UnlockMSPannelObject, state_ == TileButtonState::StarLock);
  if (NeedBuyButton) NeedBuyButton->GetNode().SetActive(state_ == TileButtonState::GoldLock);
  if (Toggle) Toggle->interactable = owned;
  if (UnlockText) UnlockText->SetText(fmt::format("Lv {}", UnlockLevel));
  if (UnlockStarText) UnlockStarText->SetText(std::to_string(UnlockStar));
  if (PriceText && factory_) PriceText->SetText(std::to_string(factory_->GetTileMultiCondition(Index, 0)));
  UpdateUI();
}

void TilesButton::OnToggleChange(bool on) {
  if (on) {
    if (row_ && !row_->IsUnlocked) return;
    data::PlayerConfig::UnLockTiles(Index);
    PlaySwitch(true);
    return;
  }
  const bool tooFew =
      TileSaveManager::Instance().AllowList().size() < 4 || TileSaveManager::Instance().GetUnLockAmount() < 4;
  if (tooFew) {
    if (Toggle && row_ && row_->IsUnlocked) Toggle->SetIsOn(true, false);
    if (OnOffImage && OnOffImage->ActiveSelf()) shell::UIManager::Instance().ShowTextTip(false, kTooFewTip);
    return;
  }
  data::PlayerConfig::LockTiles(Index);
  PlaySwitch(false);
}

void TilesButton::PlaySwitch(bool on) {
  // The switch's "Left" and "Right" clips of the original template are the toggle's own knob here.
  PlayAudio();
  SendAnalysis(on);
}

void TilesButton::RefreshSelf(int32_t id) {
  if (id == Index && Toggle) Toggle->SetIsOn(data::PlayerConfig::IsTilesUnLocked(Index), true);
}

void TilesButton::ClickBuyButton() {
  if (!factory_ || !HasFlag(factory_->GetTileType(Index), TileType::Purchase)) return;
  shell::UIManager::Instance().Push(shell::PanelType::BuyThings,
                                    [self = engine::Ref<TilesButton>(this)](shell::BasePanel&) {
                                      if (self) self->PurchaseCallback();
                                    });
}

void TilesButton::PurchaseCallback() {
  if (!data::PlayerConfig::HaveTile(Index)) return;
  if (row_) {
    auto& lock = experiments::Exp9TileLockManager::Instance();
    lock.SetOwnedNewTileState(Index, true);
    lock.SetUsedNewTileState(Index, false);
    row_->IsUnlocked = true;
  }
  if (Toggle) Toggle->SetIsOn(true, false);
  data::PlayerConfig::UnLockTiles(Index);
  InitStateMachine(Index);
}

void TilesButton::UpdateUI() { Show(LockImage, row_ && !row_->IsUnlocked); }

void TilesButton::PlayAudio() {
  if (auto& audio = data::GameInstance::Instance().CurrentAudioController) audio->PlayDialogClick();
}

void TilesButton::SendAnalysis(bool on) {
  neighbours::SendTilesClick(on, Index);
  if (!on && row_ && TileSaveManager::Instance().AllowList().size() > 2 && OnOffImage && OnOffImage->ActiveSelf())
    neighbours::SendTileTurnOff(Index, data::GameInstance::Instance().CurrentLevel());
}

void TilesComponent::UpdateTilesButton() {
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
  if (u < 0) u = 0;
  for (const auto& row : rows) {
    if (!row->IsUnlocked) u += row->UnlockCondition != 0 ? row->UnlockCondition : lock.CheckZeroCondition() ? 0 : 1;
    engine::Node* parent = TilesButtonParent ? TilesButtonParent.Get() : nullptr;
    const engine::Ref<engine::Node> made =
        co_await engine::Assets::Instance().InstantiateAsync(kButtonTemplate, parent);
    auto* button = made ? made->Get<TilesButton>() : nullptr;
    if (!button) {
      engine::LogError("Engine", "{} failed to load", kButtonTemplate);
      continue;
    }
    TilesButtonList.emplace_back(button);
    button->Init(row, u + 1, *factory);
  }
}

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

void TilesComponent::Dispose() {
  if (factory) factory->Dispose();
  TilesButtonList.clear();
}

}  // namespace board
