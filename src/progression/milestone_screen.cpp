// The milestone screen: the ladder of stages with the final prize on top, each row's reward, band progress, star
// bubble and claim state (a small state machine a row), the claim that grants a reward and records it once, the
// home screen's milestone button with its red dot, and the milestone panels. Looks: views/milestone_views.cpp.
#include <fmt/format.h>

#include <algorithm>

#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "data/settings_access.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"
#include "engine/ui/slider.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_switches.h"
#include "progression/milestone_views.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shell/home_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"

namespace progression {

namespace {

using base::statemachine::ConditionUsage;
using base::statemachine::Result;
using base::statemachine::StateActionSOOf;
using base::statemachine::StateConditionSOOf;
using base::statemachine::StateSO;
using base::statemachine::TransitionTableSO;

constexpr int32_t kOpenLevel = 13;  // the milestones open above level 12

MileStoneSaveManager& Record() { return MileStoneSaveManager::Instance(); }
int32_t Level() { return data::PlayerConfig::GetLevel(); }
shell::IntEventChannelSO* Channel(std::string_view address) {
  auto& assets = engine::Assets::Instance();
  return assets.Has(address) ? assets.Load<shell::IntEventChannelSO>(address) : nullptr;
}
engine::RunLocal<MileStoneBoxInit> boxInit;

// The row graph: locked, claimable, collected, with ways back in every direction, since a row is refilled for
// another stage when the list recycles it.
struct RowGraph {
  StateActionSOOf<LockUnHoldAction> lock{"LockUnHold"};
  StateActionSOOf<UnlockUnHoldAction> claim{"UnlockUnHold"};
  StateActionSOOf<UnlockHoldActionAction> hold{"UnlockHold"};
  StateConditionSOOf<MSUnLockCheck> unlocked{"MSUnLockCheck"};
  StateConditionSOOf<MSHoldCheck> collected{"MSHoldCheck"};
  StateSO locked{"Locked", {&lock}};
  StateSO claimable{"Claimable", {&claim}};
  StateSO done{"Collected", {&hold}};
  TransitionTableSO table{"MileStoneRow",
                          {
                              {&locked, &done, {{Result::True, &collected}}},
                              {&locked, &claimable, {{Result::True, &unlocked}}},
                              {&claimable, &done, {{Result::True, &collected}}},
                              {&claimable, &locked, {{Result::False, &unlocked}}},
                              {&done, &claimable, {{Result::False, &collected}, {Result::True, &unlocked}}},
                              {&done, &locked, {{Result::False, &collected}, {Result::False, &unlocked}}},
                          }};
};
struct BottomGraph {
  StateActionSOOf<MSBottomLockAction> lock{"MSBottomLock"};
  StateActionSOOf<MSBottomUnlockAction> unlock{"MSBottomUnlock"};
  StateConditionSOOf<MSBottomCheck> open{"MSBottomCheck"};
  StateSO locked{"Locked", {&lock}};
  StateSO unlocked{"Unlocked", {&unlock}};
  TransitionTableSO table{"MileStoneBottom", {{&locked, &unlocked, {{Result::True, &open}}}}};
};
const TransitionTableSO& RowTable() {
  static engine::RunLocal<RowGraph> graph;
  return graph->table;
}
const TransitionTableSO& BottomTable() {
  static engine::RunLocal<BottomGraph> graph;
  return graph->table;
}

void Show(const engine::Ref<engine::Node>& node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

void SetMileStoneBoxInit(MileStoneBoxInit init) { *boxInit = std::move(init); }

// ---- the machines and their states ---------------------------------------------------------------------------------

MileStoneStateMachine::MileStoneStateMachine() : StateMachine(&RowTable()) {}
MileStoneBottomStateMachine::MileStoneBottomStateMachine() : StateMachine(&BottomTable()) {}

bool MSHoldCheck::Statement() {
  return machine_ && Has(Record().GetMIUnlockState(machine_->ID), CollectState::Collect);
}
bool MSUnLockCheck::Statement() {
  return machine_ && Has(Record().GetMIUnlockState(machine_->ID), CollectState::Unlock);
}
bool MSBottomCheck::Statement() { return Level() > 12; }

void MileStoneRowAction::OnCreated(StateMachine& machine) {
  machine_ = &machine;
  machine.TryGetComponent(row_);
}
void MileStoneRowAction::OnUpdate() {
  if (machine_ && row_) machine_->ID = row_->Index();
}

void LockUnHoldAction::OnStateEnter() {
  if (!row_) return;
  Show(row_->redPointImg, false);
  Show(row_->claimObject, false);
  Show(row_->maskImg, true);
  if (row_->collectBtn) row_->collectBtn->SetInteractable(false);
}
void LockUnHoldAction::OnStateExit() {
  if (!row_) return;
  Show(row_->maskImg, false);
  Show(row_->redPointImg, false);
  Show(row_->claimObject, false);
}

void UnlockUnHoldAction::OnStateEnter() {
  if (!row_) return;
  if (!channel_) channel_ = Channel(kMileStoneItemViewChannel);
  Show(row_->redPointImg, true);
  Show(row_->claimObject, true);
  Show(row_->maskImg, false);
  ShowClaimEffect();
  if (row_->collectBtn) {
    row_->collectBtn->SetInteractable(true);
    tap_ = row_->collectBtn->OnClick.Add(row_, [this] {
      if (channel_ && machine_) channel_->RaiseEvent(machine_->ID);
      CollectEffect();
    });
  }
}
void UnlockUnHoldAction::OnStateExit() {
  if (!row_) return;
  Show(row_->redPointImg, false);
  Show(row_->maskImg, false);
  if (row_->claimObject) {
    engine::tween::Kill(row_->claimObject.Get());
    row_->claimObject->scale = {1, 1};
  }
  Show(row_->claimObject, false);
  if (row_->miniObject) engine::tween::Kill(row_->miniObject.Get(), true);
  if (row_->collectBtn) {
    row_->collectBtn->OnClick.Remove(tap_);
    row_->collectBtn->SetInteractable(false);
  }
}
void UnlockUnHoldAction::ShowClaimEffect() {
  if (!row_ || !row_->claimObject) return;
  row_->claimObject->scale = {1, 1};
  engine::tween::Scale(row_->claimObject, 1.1f, 0.3f).Loops(-1, engine::tween::LoopType::Yoyo);
}
void UnlockUnHoldAction::CollectEffect() {
  if (!row_ || !row_->miniObject) return;
  row_->miniObject->SetAsLastSibling();
  const MileStoneItemData* data = row_->GetMileStoneItemData();
  if (!data || data->HasMultiReward) return;
  row_->ShowMiniObjectMoveEffect();
}

void UnlockHoldActionAction::OnStateEnter() {
  if (!row_) return;
  if (row_->collectBtn) row_->collectBtn->SetInteractable(false);
  Show(row_->doneImg, true);
  Show(row_->maskImg, false);
}
void UnlockHoldActionAction::OnStateExit() {
  if (row_) Show(row_->doneImg, false);
}

void MSBottomLockAction::OnCreated(StateMachine& machine) { machine.TryGetComponent(button_); }
void MSBottomLockAction::OnStateEnter() {
  if (!button_) return;
  Show(button_->LockPanel, experiments::Exp20MileStone::Instance().IsExpB());
  if (button_->contentIconImgObject && button_->iconSprites.size() > 1)
    button_->contentIconImgObject->SetSprite(button_->iconSprites[1]);
  if (button_->buttonBgImgObject && button_->btnSprites.size() > 4)
    button_->buttonBgImgObject->SetSprite(button_->btnSprites[button_->IsSelected ? 3 : 4]);
}
void MSBottomLockAction::OnStateExit() {
  if (!button_) return;
  Show(button_->LockPanel, false);
  if (button_->contentIconImgObject && !button_->iconSprites.empty())
    button_->contentIconImgObject->SetSprite(button_->iconSprites[0]);
  if (button_->buttonBgImgObject && button_->btnSprites.size() > 1)
    button_->buttonBgImgObject->SetSprite(button_->btnSprites[1]);
}
void MSBottomUnlockAction::OnCreated(StateMachine& machine) { machine.TryGetComponent(button_); }
void MSBottomUnlockAction::OnStateEnter() {
  if (!button_) return;
  Show(button_->LockPanel, false);
  if (button_->contentIconImgObject && !button_->iconSprites.empty())
    button_->contentIconImgObject->SetSprite(button_->iconSprites[0]);
  if (button_->buttonBgImgObject && button_->btnSprites.size() > 2)
    button_->buttonBgImgObject->SetSprite(button_->btnSprites[button_->IsSelected ? 1 : 2]);
  if (button_->slider) {
    auto* progress = engine::Assets::Instance().Load<MileStoneStageProgressSO>(kMileStoneStageProgressAddress);
    const bool final = StarAmount().CurrentAmount() > kFinalStars - 1;
    button_->slider->GetNode().SetActive(!final);
    if (!final && progress) button_->slider->SetValue(progress->NewProgress(), false);
  }
}
void MSBottomUnlockAction::OnStateExit() {
  if (!button_) return;
  Show(button_->LockPanel, false);
  if (button_->slider) button_->slider->GetNode().SetActive(false);
}

// ---- the home button -----------------------------------------------------------------------------------------------

void MileStoneBottomButton::SetTagActive(int32_t count) {
  Show(countRedPoint, count > 0);
  if (count > 0 && countText) countText->SetText(std::to_string(count));
}
void MileStoneBottomButton::OnStart() {
  HomeButton::OnStart();
  SetTagActive(Factory().GetUnlockCount());
}
void MileStoneBottomButton::OnEnable() {
  if (auto* channel = Channel(kMileStoneBottomChannel))
    channel->OnEventRaised.Add(listening_, [this](int32_t count) { SetTagActive(count); });
}
void MileStoneBottomButton::OnDisable() {
  listening_.EndAll();
  engine::Assets::Instance().Release(kMileStoneBottomChannel);
}

// ---- rows ----------------------------------------------------------------------------------------------------------

const MileStoneItemData* MileStoneItemV2::GetMileStoneItemData() const { return Factory().Get(id); }

void MileStoneItemV2::UpdateItem(const MileStoneItemData& row) {
  id = row.Stage;
  currentStage = false;
  _currentState = CollectState::None;
  const int32_t a = StarAmount().CurrentAmount();
  if (auto* machine = GetNode().Get<MileStoneStateMachine>()) machine->ID = id;

  // The reward.
  std::string icon, text;
  const std::string x = " {0}";
  switch (row.Type) {
    case MileStoneItemData::BonusShowType::Box:
      icon = "ui/gift_box";
      text = data::MultilingualExtension::ToMultilingual("Luck Box");
      break;
    case MileStoneItemData::BonusShowType::Theme:
      icon = "ui/ribbon_band";
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("{0} Theme")),
                         fmt::format("#{}", row.BonusAmount));
      break;
    case MileStoneItemData::BonusShowType::Tile: {
      board::TileFactory tiles;
      const auto pictures = tiles.LoadImg(row.BonusAmount);
      icon = pictures.empty() ? "ui/star_gold" : pictures.front();
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("{0} Tile")),
                         tiles.GetTileName(row.BonusAmount));
      break;
    }
    case MileStoneItemData::BonusShowType::Gold:
      icon = "ui/coin_pile";
      text = fmt::format(fmt::runtime(" x" + x), row.BonusAmount);
      break;
    case MileStoneItemData::BonusShowType::Shuffle:
      icon = "🔀";
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Shuffle x") + x), row.BonusAmount);
      break;
    case MileStoneItemData::BonusShowType::Rocket:
      icon = "🖌️";
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Rocket x") + x), row.BonusAmount);
      break;
    case MileStoneItemData::BonusShowType::Hint:
      icon = "🔍";
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Hint x") + x), row.BonusAmount);
      break;
    default: break;
  }
  if (rewardImage) {
    const bool emoji = !icon.empty() && icon.find('/') == std::string::npos;
    rewardImage->GetNode().SetActive(!emoji && !icon.empty());
    if (!emoji && !icon.empty()) rewardImage->SetSprite(icon);
    if (auto* label = rewardImage->GetNode().Parent() ? rewardImage->GetNode().Parent()->Find("emoji") : nullptr)
      if (auto* glyph = label->Get<engine::Label>()) {
        label->SetActive(emoji);
        glyph->SetText(emoji ? icon : std::string());
      }
  }
  if (rewardDescText) rewardDescText->SetText(id == 0 ? std::string() : text);

  // The claim state.
  const CollectState state = Record().GetMIUnlockState(id);
  if (Has(state, CollectState::Unlock) && Has(state, CollectState::Collect)) {
    _currentState = state;
  } else if (a >= row.NeedStars) {
    _currentState = CollectState::Unlock;
    Record().SetMIUnlockState(id, CollectState::Unlock);
  }
  if (collectBtn) collectBtn->GetNode().SetActive(id != 0);

  // The band's progress.
  float value = 0;
  if (a >= row.End) {
    value = 1;
    if (row.End == row.NeedStars || (a == 20 && row.End == 20 && row.NeedStars == 0)) currentStage = true;
  } else if (a < row.NeedStars) {
    if (a > row.Start) {
      currentStage = true;
      value = float(a - row.Start) / float(row.NeedStars - row.Start) * (id == 98 ? 1.f : 0.5f);
    }
  } else if (row.NeedStars == row.Start) {
    currentStage = a >= row.Start;
    value = float(a - row.Start) / float(row.End - row.Start);
    if (row.End == 20 && value == 0) value = 0.104f;
  } else {
    currentStage = a >= row.Start;
    value = 0.5f + float(a - row.NeedStars) / float(row.End - row.NeedStars);
  }
  sliderValue_ = value;
  if (slider) slider->anchorMax.y = std::clamp(value, 0.f, 1.f);
  if (starCount) starCount->SetText(std::to_string(std::min(a, kFinalStars)));
  Show(bubble, currentStage);
  if (requiredStarCountText) requiredStarCountText->SetText(std::to_string(row.NeedStars));
}

void MileStoneItemV2::ShowMiniObjectMoveEffect() {
  if (!miniObject) return;
  auto& group = miniObject->GetOrAdd<engine::CanvasGroup>();
  engine::Ref<engine::CanvasGroup> g(&group);
  const float start = miniObject->position.y;
  engine::Ref<engine::Node> mini = miniObject;
  auto alpha = [g] { return g ? g->alpha : 0.f; };
  auto setAlpha = [g](float v) {
    if (g) g->alpha = v;
  };
  engine::tween::Sequence(mini.Get())
      .Append(engine::tween::To(mini.Get(), alpha, setAlpha, 1.f, 0.1f))
      .Join(engine::tween::MoveY(mini, start + 100, 0.5f))
      .Insert(0.4f, engine::tween::To(mini.Get(), alpha, setAlpha, 0.f, 0.1f))
      .AppendCallback(mini.Get(),
                      [mini, start] {
                        if (mini) mini->position.y = start;
                      })
      .Unscaled();
}

// ---- the final prize -----------------------------------------------------------------------------------------------

bool MileStoneFinalItemV2::IsFirstShowFinalPrize() const {
  return data::settings::GetInt(KeyIsFirstShowFinalPrize, 0) != 1;
}
void MileStoneFinalItemV2::SetFinalPrizeShowFlg() { data::settings::SetInt(KeyIsFirstShowFinalPrize, 1); }
bool MileStoneFinalItemV2::IsNeedShowFinalPrizeEffect() {
  return StarAmount().CurrentAmount() > kFinalStars - 1 && IsFirstShowFinalPrize();
}

void MileStoneFinalItemV2::OnStart() {
  GetNode().SetAsLastSibling();
  if (collect) collect->OnClick.Add(this, &MileStoneFinalItemV2::Collect);
  if (StarAmount().CurrentAmount() < kFinalStars) {
    Record().SetMIUnlockState(kFinalStage, CollectState::None);
    return;
  }
  Show(Circle, true);
  if (!Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect)) shake_ = false;
}

void MileStoneFinalItemV2::FinalPrizeEnterEffect() {
  const int32_t amount = StarAmount().CurrentAmount();
  const bool collected = Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect);
  if (IsFirstShowFinalPrize() && amount > kFinalStars - 1) {
    Show(Cup, false);
    Show(Prize, true);
    shake_ = true;
    SetFinalPrizeShowFlg();
    engine::LogInfo("Milestone", "Show Final Prize Enter Effect");
  } else if (amount > kFinalStars - 1 && !collected) {
    Show(Cup, false);
    Show(Prize, true);
    shake_ = true;
  } else {
    ClearCollectTipEffect();
  }
}

void MileStoneFinalItemV2::ClearCollectTipEffect() {
  shake_ = false;
  Show(Cup, true);
  Show(Prize, false);
}

void MileStoneFinalItemV2::Collect() {
  if (Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect) || StarAmount().CurrentAmount() < kFinalStars)
    return;
  const MileStoneItemData* row = Factory().Get(kFinalStage);
  if (!row) return;
  std::vector<dialogs::ItemData> list(4);
  for (size_t i = 0; i < 4 && i < row->MultiMileStoneBonusType.size(); ++i)
    list[i] = {BonusType2ItemType(base::TypeConvertUtil::Int2BonusType(row->MultiMileStoneBonusType[i])),
               i < row->MultiBonusAmount.size() ? row->MultiBonusAmount[i] : 0};
  engine::Ref<MileStoneFinalItemV2> self(this);
  shell::UIManager::Instance().Push(
      shell::PanelType::NoAdChestPanel_MileStoneCupB,
      [list](shell::BasePanel& panel) {
        if (*boxInit) (*boxInit)(panel, kFinalStage, list);
      },
      [self](shell::BasePanel&) {
        if (self) self->shake_ = false;
      });
}

// ---- the screen ----------------------------------------------------------------------------------------------------

void MileStoneView_V2::OnStart() {
  auto& factory = Factory();
  dataList_.clear();
  for (int32_t i = 0; i < factory.GetAllCounts(); ++i)
    if (const MileStoneItemData* row = factory.Get(i)) dataList_.insert(dataList_.begin(), *row);
  if (list) {
    list->extent = [this](int r) { return r == 0 ? finalHeight : rowHeight; };
    list->kind = [](int r) { return r == 0 ? 1 : 0; };
    list->create = [this](engine::Node& content, int kind) -> engine::Node& {
      engine::Node* row =
          engine::Assets::Instance().Instantiate(kind == 1 ? "Milestone/Final" : "Milestone/Row", &content);
      if (kind == 1 && row) finalItem = row->Get<MileStoneFinalItemV2>();
      return row ? *row : content.AddChild("row");
    };
    list->bind = [this](engine::Node& row, int r) {
      if (r == 0 || r - 1 >= int(dataList_.size())) return;
      if (auto* item = row.Get<MileStoneItemV2>()) item->UpdateItem(dataList_[size_t(r - 1)]);
    };
    list->SetCount(int(dataList_.size()) + 1);
  }
  MoveToRowInit();
  if (Level() < kOpenLevel) {
    Show(LevelMask, true);
    Show(FadeMask, false);
    return;
  }
  Show(LevelMask, false);
  if (auto* bottom = Channel(kMileStoneBottomChannel))
    activeItemCount_.Subscribe(counting_, [bottom](const int32_t& count) { bottom->RaiseEvent(count); });
  activeItemCount_.Set(factory.GetUnlockCount());
  built_ = true;
  UpdateButtons();
}

void MileStoneView_V2::OnEnable() {
  if (auto* view = Channel(kMileStoneItemViewChannel))
    view->OnEventRaised.Add(listening_, [this](int32_t id) { OnShowRewardDialog(id); });
  if (auto* item = Channel(kMileStoneItemChannel)) {
    item->OnEventRaised.Add(listening_, [this](int32_t id) { OnUpdateMileStoneState(id); });
    item->OnEventRaised.Add(listening_, [this](int32_t id) { SendAnalysis(id); });
  }
  if (scroll) scroll->OnValueChanged.Add(listening_, [this](float) { UpdateButtons(); });
}

void MileStoneView_V2::OnDisable() { listening_.EndAll(); }

void MileStoneView_V2::MoveToRowInit() {
  if (!list) return;
  // The row of the current stage, just below the top of the view.
  const int32_t current = Factory().CurrentIndex();
  list->ScrollTo(int(dataList_.size()) - current, true);
}

void MileStoneView_V2::UpdateButtons() {
  if (!list || !scroll || !UpBtn || !DownBtn) return;
  const int32_t current = Factory().CurrentIndex();
  const float top = list->RowTop(int(dataList_.size()) - current);
  const float view = list->GetNode().LocalRect().Height();
  const float offset = scroll->Offset();
  // Up when the current stage's row lies above the view, down when below; none when it is in view.
  UpBtn->SetActive(top < offset - rowHeight * 0.5f);
  DownBtn->SetActive(top > offset + view - rowHeight * 0.5f);
}

void MileStoneView_V2::CustomEnterEffect() {
  BaseView::CustomEnterEffect();
  if (finalItem) finalItem->FinalPrizeEnterEffect();
}

void MileStoneView_V2::CustomExitEffect(std::function<void()> action) {
  BaseView::CustomExitEffect({});
  if (action) action();
}

void MileStoneView_V2::OnShowRewardDialog(int32_t id) {
  const MileStoneItemData* row = Factory().Get(id);
  // Only a stage waiting for its claim pays: a recycled row must not hand out another stage's reward again.
  if (!row) return;
  const CollectState state = Record().GetMIUnlockState(id);
  if (!Has(state, CollectState::Unlock) || Has(state, CollectState::Collect)) return;
  const auto list = row->RewardList();
  if (row->IsBox()) {
    shell::UIManager::Instance().Push(shell::PanelType::NoAdChest_MSBox, [id, list](shell::BasePanel& panel) {
      if (*boxInit) (*boxInit)(panel, id, list);
    });
    return;
  }
  switch (row->Type) {
    case MileStoneItemData::BonusShowType::Theme: data::PlayerConfig::AddBackground(row->BonusAmount); break;
    case MileStoneItemData::BonusShowType::Tile: HandleRewardTile(row->BonusAmount); break;
    default:
      for (const auto& item : list)
        if (auto* counter = dialogs::ItemExtension::GetConsumables(item.itemType)) counter->AddCount(item.Amount);
      break;
  }
  if (auto* channel = Channel(kMileStoneItemChannel)) channel->RaiseEvent(id);
}

void MileStoneView_V2::HandleRewardTile(int32_t set) {
  experiments::Exp9TileLockManager::Instance().UnlockNextTileViaId(set);
  auto& tiles = board::TileSaveManager::Instance();
  tiles.SetTileUsedState(set, false);
  tiles.SetTileUnLockState(set, true);
  tiles.SaveData();
  data::PlayerConfig::UnLockTiles(set);
  for (auto address : {"Channel/RefreshTileChannelSO", "Channel/RefreshTileListChannelSO"})
    if (auto* channel = Channel(address)) channel->RaiseEvent(set);
}

void MileStoneView_V2::OnUpdateMileStoneState(int32_t id) {
  Record().SetMIUnlockState(id, CollectState::Collect);
  // Kept at once: a process that ends before the next pause must not pay this stage again.
  Record().SaveData();
  if (id == kFinalStage) {
    // The final prize was never among the claimable rows the count holds.
    if (finalItem) finalItem->ClearCollectTipEffect();
  } else if (built_) {
    activeItemCount_.Set(std::max(0, activeItemCount_.Value() - 1));
  }
  if (list) list->Refresh();
}

void MileStoneView_V2::SendAnalysis(int32_t id) {
  const MileStoneItemData* row = Factory().Get(id);
  if (!row) return;
  auto& analysis = services::AnalysisUtil::Instance();
  std::string type;
  if (row->IsBox()) {
    type = "gift";
  } else {
    switch (row->GetBonusType()) {
      case BonusType::Gold:
        analysis.SendCoinGet(row->BonusAmount, "milestone", data::PlayerConfig::Count(data::Counter::Gold).Count());
        type = "coin";
        break;
      case BonusType::Tile: type = "tile"; break;
      case BonusType::Theme: type = "theme"; break;
      case BonusType::Cloth:
        analysis.SendToolsGet("Change", row->BonusAmount, data::PlayerConfig::Count(data::Counter::FUN_CHANGE).Count(),
                              "milestone");
        type = "cloth";
        break;
      case BonusType::Shuffle:
        analysis.SendToolsGet("Shuffle", row->BonusAmount,
                              data::PlayerConfig::Count(data::Counter::FUN_SHUFFLE).Count(), "milestone");
        type = "shuffle";
        break;
      case BonusType::Hint:
        analysis.SendToolsGet("Find", row->BonusAmount, data::PlayerConfig::Count(data::Counter::FUN_FIND).Count(),
                              "milestone");
        type = "hint";
        break;
      default: break;
    }
  }
  analysis.Send_milestone_claim(StarAmount().CurrentAmount(), id, Level(), type);
}

// ---- the container and the dialog ----------------------------------------------------------------------------------

void MileStoneViewContainer::OnStart() {
  engine::Node* parent = _container ? _container.Get() : &GetNode();
  if (engine::Node* built = engine::Assets::Instance().Instantiate("Milestone/View", parent)) {
    view_ = built->Get<MileStoneView_V2>();
    if (view_) view_->SetFadeMask(fadeMask);
  }
}
int32_t MileStoneViewContainer::GetActiveItemCount() { return view_ ? view_->ActiveItemCount() : 0; }
void MileStoneViewContainer::CustomEnterEffect() {
  BaseView::CustomEnterEffect();
  if (view_) view_->CustomEnterEffect();
}
void MileStoneViewContainer::CustomExitEffect(std::function<void()> action) {
  if (view_) view_->CustomExitEffect(std::move(action));
}

void MileStoneDialogV2::OnStart() { SendMilePV(); }
void MileStoneDialogV2::OnBack() {
  shell::UIManager::Instance().Pop();
  services::AnalysisUtil::Instance().Send_milestone_back();
}
void MileStoneDialogV2::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetAsLastSibling();
}
void MileStoneDialogV2::OnEnterEnd() {
  BasePanel::OnEnterEnd();
  auto& app = engine::Application::Current();
  if (app.Time().timeScale < 0.1f) app.SetTimeScale(1);
  if (_mileStoneViewV2) _mileStoneViewV2->CustomEnterEffect();
}
void MileStoneDialogV2::OnExitBegin() {
  BasePanel::OnExitBegin();
  if (_mileStoneViewV2) _mileStoneViewV2->CustomExitEffect([] {});
}
void MileStoneDialogV2::SendMilePV() {
  std::string state;
  if (Level() < kOpenLevel)
    state = "lock";
  else
    state = Factory().GetUnlockCount() > 0 ? "claim" : "progress";
  const int32_t amount = StarAmount().CurrentAmount();
  if (Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect) || amount == kFinalStars) state = "pass";
  services::AnalysisUtil::Instance().Send_milestone_pv(state, amount, Level());
}

// ---- the theme and picture-set panel, the unlock dialog ------------------------------------------------------------

void NewMileStoneTTPanel::Init(const MileStoneItemData& row) {
  msIndex = row.Stage;
  dataIndex = row.BonusAmount;
}
void NewMileStoneTTPanel::OnEnterBegin() {
  GetNode().SetAsLastSibling();
  BasePanel::OnEnterBegin();
  if (isTheme)
    data::PlayerConfig::AddBackground(dataIndex);
  else {
    experiments::Exp9TileLockManager::Instance().UnlockNextTileViaId(dataIndex);
    auto& tiles = board::TileSaveManager::Instance();
    tiles.SetTileUsedState(dataIndex, false);
    tiles.SetTileUnLockState(dataIndex, true);
    tiles.SaveData();
    data::PlayerConfig::UnLockTiles(dataIndex);
  }
}
void NewMileStoneTTPanel::OnCheck() {
  shell::UIManager::Instance().Pop();
  if (auto* home = shell::HomeController::Instance()) home->ToThemeView();
}

void UnlockTileDialog::Init(std::function<void()> onClose, int32_t tileId) {
  OnClose = std::move(onClose);
  Start(LoadTargetImg(tileId));
}
engine::Task<> UnlockTileDialog::LoadTargetImg(int32_t tileId) {
  board::TileFactory tiles;
  co_await engine::NextFrame();
  const auto pictures = tiles.LoadImg(tileId);
  for (size_t i = 0; i < TileImages.size() && i < pictures.size(); ++i)
    if (TileImages[i]) TileImages[i]->SetSprite(pictures[i]);
}
void UnlockTileDialog::OnCloseClick() {
  if (auto* audio = data::GameInstance::Instance().CurrentAudioController.Alive()) audio->PlayDialogPop();
  shell::UIManager::Instance().Pop();
}
void UnlockTileDialog::OnExitEnd() {
  BasePanel::OnExitEnd();
  // Once, even when closed before the pictures came.
  if (auto close = std::exchange(OnClose, nullptr)) close();
}

}  // namespace progression
