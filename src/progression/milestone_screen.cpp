// The milestone screen: the ladder of stages with the final prize on top, each row's reward, band progress, star
// bubble and claim state (a small state machine a row), the claim that grants a reward and records it once, the
// home screen's milestone button with its red dot, and the milestone panels. Looks: views/milestone_views.cpp.
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "base/small_utilities.h"
#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "data/settings_access.h"
#include "dialogs/victory_dialogs.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"
#include "engine/ui/slider.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_switches.h"
#include "progression/milestone_claims.h"
#include "progression/milestone_views.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shell/home_controller.h"
#include "shell/theme_factory.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/shop_dialogs.h"

namespace progression {

namespace {

using base::statemachine::ConditionUsage;
using base::statemachine::Result;
using base::statemachine::StateSO;
using base::statemachine::TransitionTableSO;

constexpr int32_t kOpenLevel = kMileStoneOpenLevel;

MileStoneSaveManager& Record() { return MileStoneSaveManager::Instance(); }
int32_t Level() { return data::PlayerConfig::GetLevel(); }
// Gives null when no asset is registered under the address, so the callers here test the result
// before they listen or raise. A build or test without a given channel then loses that message and
// nothing else.
shell::IntEventChannelSO* Channel(std::string_view address) {
  auto& assets = engine::Assets::Instance();
  return assets.Has(address) ? assets.Load<shell::IntEventChannelSO>(address) : nullptr;
}

// The same lookup for an asset of any type. BottomGraph passes the result straight into its unlock
// action, which is why that action tests both pointers before it reads them.
template <class T>
T* Linked(std::string_view address) {
  auto& assets = engine::Assets::Instance();
  return assets.Has(address) ? assets.Load<T>(address) : nullptr;
}

// The row graph: locked, claimable, collected, with ways back in every direction, since a row is refilled for
// another stage when the list recycles it.
struct RowGraph {
  // The states hold pointers to these members and the table holds pointers to the states, so a
  // graph has to stay where it was built: copying or moving one would leave the copy pointing into
  // the old object.
  LockUnHoldActionSO lock{"LockUnHold"};
  UnlockUnHoldActionSO claim{"UnlockUnHold"};
  UnlockHoldActionActionSO hold{"UnlockHold"};
  MSUnLockCheckSO unlocked{"MSUnLockCheck"};
  MSHoldCheckSO collected{"MSHoldCheck"};
  StateSO locked{"Locked", {&lock}};
  StateSO claimable{"Claimable", {&claim}};
  StateSO done{"Collected", {&hold}};
  // A collected stage can carry both the unlock and the collect flag, so both ways out of locked
  // can hold for it; the one to done is listed first. The two ways out of done both ask for
  // collected to be false and differ in the unlock flag, which picks between them.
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
  MSBottomLockActionSO lock{"MSBottomLock"};
  MSBottomUnlockActionSO unlock{"MSBottomUnlock", Linked<MileStoneStageProgressSO>(kMileStoneStageProgressAddress),
                                Linked<NormalStarSO>(kNormalStarSOAddress)};
  MSBottomCheckSO open{"MSBottomCheck"};
  StateSO locked{"Locked", {&lock}};
  StateSO unlocked{"Unlocked", {&unlock}};
  // One way only: the table has no row that leads from unlocked back to locked.
  TransitionTableSO table{"MileStoneBottom", {{&locked, &unlocked, {{Result::True, &open}}}}};
};
// The graph is built on first use and shared by the row machines. What belongs to a single row
// (its machine, its components, its tap handler) must therefore stay in the actions and conditions
// that work for that machine, not in the graph.
const TransitionTableSO& RowTable() {
  static engine::RunLocal<RowGraph> graph;
  return graph->table;
}
const TransitionTableSO& BottomTable() {
  static engine::RunLocal<BottomGraph> graph;
  return graph->table;
}

// A null node is skipped. The row actions rely on this: the two kinds of row have different parts,
// and Parts() leaves the ones a row lacks empty.
void Show(const engine::Ref<engine::Node>& node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

// Fills the panel if it really is a NoAdChestPanel and leaves a panel of any other type as it is.
// Both the final prize and the box rows use it as the set-up step of their push.
void InitBox(shell::BasePanel& panel, int32_t stage, std::span<const dialogs::ItemData> items) {
  if (auto* chest = dynamic_cast<shop::NoAdChestPanel*>(&panel)) chest->Init(stage, items);
}

// Opens the final prize's panel if the stars suffice and the prize is not yet collected. When it
// refuses, it does so silently and onEnd is not called, so a caller must not count on onEnd to
// continue its own flow.
void PushFinalPrize(std::function<void()> onEnd) {
  if (Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect) || StarAmount().CurrentAmount() < kFinalStars)
    return;
  const MileStoneItemData* row = Factory().Get(kFinalStage);
  if (!row) return;
  // The list has four entries whatever the row holds. Slots without a bonus type keep their
  // default value, and a type without a matching amount gets 0: three types with two amounts give
  // two full entries, one with amount 0 and one default.
  std::vector<dialogs::ItemData> list(4);
  for (size_t i = 0; i < 4 && i < row->MultiMileStoneBonusType.size(); ++i)
    list[i] = {BonusType2ItemType(base::TypeConvertUtil::Int2BonusType(row->MultiMileStoneBonusType[i])),
               i < row->MultiBonusAmount.size() ? row->MultiBonusAmount[i] : 0};
  // The set-up callback takes the list by value, as it may run after this function has returned
  // and its locals are gone.
  shell::UIManager::Instance().Push(
      shell::PanelType::NoAdChestPanel_MileStoneCupB,
      [list](shell::BasePanel& panel) { InitBox(panel, kFinalStage, list); },
      [onEnd = std::move(onEnd)](shell::BasePanel&) {
        if (onEnd) onEnd();
      });
}

// The box test comes first, so a box is reported as "gift" whatever its bonus type says. A bonus
// type without a case here is still sent, with an empty type string.
void SendClaim(const MileStoneItemData& row) {
  std::string type;
  if (row.IsBox()) {
    type = "gift";
  } else {
    switch (row.GetBonusType()) {
      case BonusType::Gold: type = "coin"; break;
      case BonusType::Tile: type = "tile"; break;
      case BonusType::Theme: type = "theme"; break;
      case BonusType::Cloth: type = "cloth"; break;
      case BonusType::Shuffle: type = "shuffle"; break;
      case BonusType::Hint: type = "hint"; break;
      default: break;
    }
  }
  services::AnalysisUtil::Instance().Send_milestone_claim(StarAmount().CurrentAmount(), row.Stage, Level(), type);
}

// ---- the machines and their states ---------------------------------------------------------------------------------

MileStoneStateMachine::MileStoneStateMachine() : StateMachine(&RowTable()) {}
MileStoneBottomStateMachine::MileStoneBottomStateMachine() : StateMachine(&BottomTable()) {}

// Reads the record afresh at each evaluation instead of keeping a copy, so a claim saved elsewhere
// moves the row on by itself. Without a machine the answer is false.
bool MSHoldCheck::Statement() {
  return machine_ && Has(Record().GetMIUnlockState(machine_->ID), CollectState::Collect);
}
bool MSUnLockCheck::Statement() {
  return machine_ && Has(Record().GetMIUnlockState(machine_->ID), CollectState::Unlock);
}
// The comparison is strict: at level 12 the button is still locked, and level 13 is the first to
// open it.
bool MSBottomCheck::Statement() { return Level() > 12; }

// Looks for both kinds of row component, since the same actions serve both; the one that the node
// lacks is not found, and Parts() chooses by what is there.
void MileStoneRowAction::OnCreated(StateMachine& machine) {
  machine_ = &machine;
  machine.TryGetComponent(row_);
  machine.TryGetComponent(rowA_);
}
// Maps either kind of row onto one set of parts, collected anew at each call. A group A row has no
// claim object and no mini object, the other kind has no circle, and those fields stay empty. The
// v2 pointer is set just for the second kind, and the actions test it where the two kinds behave
// differently.
MileStoneRowParts MileStoneRowAction::Parts() const {
  MileStoneRowParts parts;
  // The experiment names the kind of row in use; a machine on a row of the other kind (the live dialog that the
  // victory opens for a player kept in group A) takes its own row's parts, which are the only ones it has.
  if (rowA_ && (experiments::Exp23MileStoneUIOpt::Instance().IsExpA() || !row_)) {
    parts = {rowA_->RedPoint, rowA_->Mask, {}, rowA_->Circle, rowA_->Tick, {}, rowA_->CollectBtn};
    parts.id = rowA_->Index();
  } else if (row_) {
    parts = {row_->redPointImg, row_->maskImg,    row_->claimObject, {},
             row_->doneImg,     row_->miniObject, row_->collectBtn};
    parts.v2 = row_;
    parts.id = row_->Index();
  }
  return parts;
}
// Copies the row's stage into the machine, because the list reuses rows: the conditions look the
// stage up by the machine's ID, and with an old ID they would judge the row by the stage it showed
// before.
void MileStoneRowAction::OnUpdate() {
  const MileStoneRowParts parts = Parts();
  if (machine_ && parts.id >= 0) machine_->ID = parts.id;
}

void LockUnHoldAction::OnStateEnter() {
  const MileStoneRowParts row = Parts();
  Show(row.tip, false);
  Show(row.claim, false);
  Show(row.mask, true);
  if (row.collect) row.collect->SetInteractable(false);
}
// Clears the whole look, the mask included, so that the state entered next starts from a bare row
// and turns on what it needs.
void LockUnHoldAction::OnStateExit() {
  const MileStoneRowParts row = Parts();
  Show(row.mask, false);
  Show(row.tip, false);
  Show(row.claim, false);
  if (row.collect) row.collect->SetInteractable(false);
}

// Makes the row claimable: it shows the tip and the claim object, starts the pulse and listens for
// the tap. The channel is looked up once and kept for later entries. The tap pays nothing itself;
// it raises the stage on the channel, and the screen that listens there decides whether the stage
// pays.
void UnlockUnHoldAction::OnStateEnter() {
  const MileStoneRowParts row = Parts();
  if (!channel_) channel_ = Channel(kMileStoneItemViewChannel);
  Show(row.tip, true);
  Show(row.claim, true);
  Show(row.mask, false);
  Show(row.circle, true);
  ShowClaimEffect();
  if (row.collect) {
    row.collect->SetInteractable(true);
    // The button and the handler's token are kept together so that OnStateExit takes this very
    // handler off this very button. A handler left behind would be joined by another on the next
    // entry, and one tap would then raise the event twice.
    collect_ = row.collect;
    tap_ = row.collect->OnClick.Add(row.collect.Get(), [this] {
      // The ID is read when the tap comes, not when the state was entered, so it names the stage
      // that the machine holds at that moment.
      if (channel_ && machine_) channel_->RaiseEvent(machine_->ID);
      CollectEffect();
    });
  }
}
// Undoes all that the entry set up. The mask is put back here, which suits a move to locked; on
// the way to done, UnlockHoldActionAction decides whether it stays.
void UnlockUnHoldAction::OnStateExit() {
  const MileStoneRowParts row = Parts();
  Show(row.tip, false);
  Show(row.mask, true);
  if (row.claim) {
    // The pulse loops without end, so it has to be killed here. Killing leaves the scale wherever
    // it was between 1 and 1.1, hence the reset on the next line.
    engine::tween::Kill(row.claim.Get());
    row.claim->scale = {1, 1};
  }
  Show(row.claim, false);
  if (row.mini) {
    engine::tween::Kill(row.mini.Get(), true);
    if (auto* group = row.mini->Get<engine::CanvasGroup>()) engine::tween::Kill(group, true);
  }
  Show(row.circle, false);
  if (collect_) {
    collect_->OnClick.Remove(tap_);
    collect_->SetInteractable(false);
  }
  collect_ = {};
}
// Pulses the claim object between 1 and 1.1, 0.3 seconds each way, until OnStateExit kills the
// tween. The scale is set to 1 first because the tween starts from the current value. A group A
// row has no claim object and so no pulse.
void UnlockUnHoldAction::ShowClaimEffect() {
  const MileStoneRowParts row = Parts();
  if (!row.claim) return;
  row.claim->scale = {1, 1};
  engine::tween::Scale(row.claim, 1.1f, 0.3f).Loops(-1, engine::tween::LoopType::Yoyo);
}
// Plays the rising reward for rows of the second kind. A row with several rewards stops before the
// animation, as the mini object can show just one picture and one count.
void UnlockUnHoldAction::CollectEffect() {
  const MileStoneRowParts row = Parts();
  if (!row.v2 || !row.mini) return;
  row.mini->SetAsLastSibling();
  const MileStoneItemData* data = row.v2->GetMileStoneItemData();
  if (!data || data->HasMultiReward) return;
  row_->ShowMiniObjectMoveEffect();
}

void UnlockHoldActionAction::OnStateEnter() {
  const MileStoneRowParts row = Parts();
  if (row.collect) row.collect->SetInteractable(false);
  Show(row.tick, true);
  // Leaving claimable has just put the mask back. A v2 row takes it off again and shows its tick
  // alone; a group A row keeps the mask together with the tick.
  if (row.v2) Show(row.mask, false);
}
void UnlockHoldActionAction::OnStateExit() { Show(Parts().tick, false); }

void MSBottomLockAction::OnCreated(StateMachine& machine) { machine.TryGetComponent(button_); }
// The lock panel shows just in group B of its experiment, while the locked icon and background
// apply to all groups. The background test asks for five sprites because index 4 is used when the
// button is not selected and index 3 when it is.
void MSBottomLockAction::OnStateEnter() {
  if (!button_) return;
  Show(button_->LockPanel, experiments::Exp20MileStone::Instance().IsExpB());
  if (button_->contentIconImgObject && button_->iconSprites.size() > 1)
    button_->contentIconImgObject->SetSprite(button_->iconSprites[1]);
  if (button_->buttonBgImgObject && button_->btnSprites.size() > 4)
    button_->buttonBgImgObject->SetSprite(button_->btnSprites[button_->IsSelected ? 3 : 4]);
}
// Sets the open icon and background 1 without asking whether the button is selected;
// MSBottomUnlockAction sets the background again on entry, with 1 for selected and 2 for not
// selected.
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
    // For whole numbers this is the same as at least kFinalStars. With the full count the slider
    // is hidden, since there is no further progress to show. If the star asset is not linked the
    // count is taken as not full, and the slider stays.
    const bool final = _starSo && _starSo->CurrentAmount() > kFinalStars - 1;
    button_->slider->GetNode().SetActive(!final);
    if (!final && _so) button_->slider->SetValue(_so->NewProgress(), false);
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
// Reads the count from the factory directly, so the badge has a value even if no screen has raised
// the channel yet. Later changes arrive through the subscription made in OnEnable.
void MileStoneBottomButton::OnStart() {
  HomeButton::OnStart();
  SetTagActive(Factory().GetUnlockCount());
}
void MileStoneBottomButton::OnEnable() {
  if (auto* channel = Channel(kMileStoneBottomChannel))
    channel->OnEventRaised.Add(listening_, [this](int32_t count) { SetTagActive(count); });
}
// The subscription ends before the channel asset is released, so the handler, which captures this
// button, is gone from the channel first.
void MileStoneBottomButton::OnDisable() {
  listening_.EndAll();
  engine::Assets::Instance().Release(kMileStoneBottomChannel);
}

// ---- rows ----------------------------------------------------------------------------------------------------------

const MileStoneItemData* MileStoneItemV2::GetMileStoneItemData() const { return Factory().Get(id); }

// Refills a reused row for another stage, so each part must be set or cleared on each call;
// whatever is skipped would still show the previous stage. It also writes: a stage whose threshold
// has been reached is marked unlocked in the record while its row is being filled.
void MileStoneItemV2::UpdateItem(const MileStoneItemData& row) {
  id = row.Stage;
  currentStage = false;
  _currentState = CollectState::None;
  const int32_t a = StarAmount().CurrentAmount();
  // The machine gets the new stage at once rather than at its next OnUpdate, so its conditions do
  // not judge the refilled row by the old stage in between.
  if (auto* machine = GetNode().Get<MileStoneStateMachine>()) machine->ID = id;

  // The reward.
  std::string icon, text;
  // The count goes after its " x" with a space that does not break: a description on two lines keeps them together.
  const std::string x = "\u00A0{0}";
  // The boosters' pictures, in the new look's badges under its experiment.
  const bool newLook = experiments::Exp35Manager::Instance().IsExpB();
  auto booster = [newLook](std::string address) { return newLook ? address + "B" : address; };
  switch (row.Type) {
    case MileStoneItemData::BonusShowType::Box:
      icon = "ui/gift_box";
      text = data::MultilingualExtension::ToMultilingual("Luck Box");
      break;
    case MileStoneItemData::BonusShowType::Theme: {
      auto& assets = engine::Assets::Instance();
      auto* themes = assets.Has(shell::ThemeFactory::kAddress)
                         ? assets.Load<shell::ThemeFactory>(shell::ThemeFactory::kAddress)
                         : nullptr;
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("{0} Theme")),
                         themes ? themes->GetThemeName(row.BonusAmount) : fmt::format("#{}", row.BonusAmount));
      // The cache is keyed by stage, so a theme row that scrolls back into view shows its picture
      // at once and starts no second load.
      if (auto cached = themeIcons_.find(id); cached != themeIcons_.end()) {
        icon = cached->second;
        break;
      }
      // Loaded on a later frame; the row may show another stage by then (rows are reused).
      loader_ = std::make_unique<MileStoneLoader>();
      auto load = loader_->GetLoadBonusRewardSpriteAsync(row);
      if (!load) {
        // The icon is still empty here, so the ShowRewardIcon call below hides both images and the
        // row shows its text alone.
        engine::LogError("Milestone", "Task is Null!");
        break;
      }
      load->OnCompleted(this, [this, stage = id](const std::string& art) {
        // An empty result is stored as the ribbon picture, so a theme without art is not loaded
        // again each time its row comes back. The cache is filled even if the row has moved on to
        // another stage; the check on the next line concerns the display alone.
        const std::string& shown = themeIcons_[stage] = art.empty() ? std::string("ui/ribbon_band") : art;
        if (id == stage) ShowRewardIcon(shown);
      });
      break;
    }
    case MileStoneItemData::BonusShowType::Tile: {
      // The first picture of the set stands for the whole set, with a gold star if the set has
      // none. A picture may be an emoji instead of a sprite path; ShowRewardIcon tells the two
      // apart.
      board::TileFactory tiles;
      const auto pictures = tiles.LoadImg(row.BonusAmount);
      icon = pictures.empty() ? "ui/star_gold" : pictures.front();
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("{0} Tile")),
                         data::MultilingualExtension::ToMultilingual(tiles.GetTileName(row.BonusAmount)));
      break;
    }
    case MileStoneItemData::BonusShowType::Gold:
      icon = "ui/coin_pile";
      text = fmt::format(fmt::runtime(" x" + x), row.BonusAmount);
      break;
    case MileStoneItemData::BonusShowType::Shuffle:
      icon = booster("Function/Shuffle");
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Shuffle x") + x), row.BonusAmount);
      break;
    case MileStoneItemData::BonusShowType::Rocket:
      icon = booster("Function/Change");  // a rocket row grants change boosters
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Rocket x") + x), row.BonusAmount);
      break;
    case MileStoneItemData::BonusShowType::Hint:
      icon = booster("Function/Find");
      text = fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Hint x") + x), row.BonusAmount);
      break;
    default: break;
  }
  // For a theme that is still loading the icon is empty, which hides the picture of the stage this
  // row showed before until the load's callback sets the new one.
  ShowRewardIcon(icon);
  if (rewardDescText) rewardDescText->SetText(id == 0 ? std::string() : text);
  Show(card, id != 0);  // the ladder's start: its threshold star and the track, without a reward
  // The test below is a range over the enum, so it depends on the order in which the types are
  // declared: a type placed between Gold and Hint counts as a counted reward, one placed outside
  // does not.
  if (rewardCountMini) {
    // A counted reward rises with its count; a theme, a picture set or a box without one.
    const bool counted =
        row.Type >= MileStoneItemData::BonusShowType::Gold && row.Type <= MileStoneItemData::BonusShowType::Hint;
    rewardCountMini->GetNode().SetActive(counted);
    rewardCountMini->SetText(counted ? fmt::format(" x {}", row.BonusAmount) : std::string());
  }

  // The claim state.
  const CollectState state = Record().GetMIUnlockState(id);
  // Both flags together mean the stage has been paid, and the record is left alone. Otherwise
  // reaching the threshold sets the unlock flag, which MSUnLockCheck and Claimable read. Below the
  // threshold _currentState stays None and nothing is written.
  if (Has(state, CollectState::Unlock) && Has(state, CollectState::Collect)) {
    _currentState = state;
  } else if (a >= row.NeedStars) {
    _currentState = CollectState::Unlock;
    Record().SetMIUnlockState(id, CollectState::Unlock);
  }
  if (collectBtn) collectBtn->GetNode().SetActive(id != 0);

  // The band's progress.
  float value = 0;
  // A filled band is normally behind the player and not current. Two cases stay current: a band
  // whose threshold is its end, and the band with threshold 0 and end 20 at exactly 20 stars.
  if (a >= row.End) {
    value = 1;
    if (row.End == row.NeedStars || (a == 20 && row.End == 20 && row.NeedStars == 0)) currentStage = true;
  } else if (a < row.NeedStars) {
    if (a > row.Start) {
      // Below the threshold the lower half of the track fills. With Start 20, NeedStars 30 and 25
      // stars the value is 5 / 10 * 0.5 = 0.25; stage 98 uses the whole track and would give 0.5.
      // Exactly at Start the value stays 0 and the row is not current. The divisor is positive, as
      // the stars lie strictly between Start and NeedStars.
      currentStage = true;
      value = float(a - row.Start) / float(row.NeedStars - row.Start) * (id == 98 ? 1.f : 0.5f);
    }
  } else if (row.NeedStars == row.Start) {
    // The threshold sits at the band's start, so the whole track serves the way to End: from 0 to
    // 20, 5 stars give 0.25. The divisor cannot be 0, since the stars are at least Start and below
    // End here. In a band that ends at 20, a value of 0 is raised to 0.104 so that the track is
    // not empty.
    currentStage = a >= row.Start;
    value = float(a - row.Start) / float(row.End - row.Start);
    if (row.End == 20 && value == 0) value = 0.104f;
  } else {
    currentStage = a >= row.Start;
    value = 0.5f + float(a - row.NeedStars) / float(row.End - row.NeedStars);
  }
  sliderValue_ = value;
  // The fill is drawn by moving the node's upper anchor, so the value is clamped to the parent's
  // height; sliderValue_ keeps the unclamped number.
  if (slider) slider->anchorMax.y = std::clamp(value, 0.f, 1.f);
  // The count shown stops at kFinalStars even when the player owns more.
  if (starCount) starCount->SetText(std::to_string(std::min(a, kFinalStars)));
  Show(bubble, currentStage);
  if (requiredStarCountText) requiredStarCountText->SetText(std::to_string(row.NeedStars));
}

// A slash tells the two kinds of picture apart: "ui/coin_pile" is a sprite path, a string without
// a slash is an emoji, and an empty string hides image and label. Both the large and the mini
// image are updated, so that the rising reward matches the card. A sprite name without a slash
// would be shown as text.
void MileStoneItemV2::ShowRewardIcon(const std::string& icon) {
  const bool emoji = !icon.empty() && icon.find('/') == std::string::npos;
  // An emoji goes on the label named "emoji" beside the image.
  for (const engine::Ref<engine::Image>* image : {&rewardImage, &rewardImageMini}) {
    if (!*image) continue;
    engine::Node& node = (*image)->GetNode();
    node.SetActive(!emoji && !icon.empty());
    if (!emoji && !icon.empty()) (*image)->SetSprite(icon);
    // The label is found through the image's parent, so its name in the prefab matters. Without a
    // parent or such a label, an emoji leaves this place blank, because the image itself has been
    // switched off.
    if (auto* label = node.Parent() ? node.Parent()->Find("emoji") : nullptr)
      if (auto* glyph = label->Get<engine::Label>()) {
        label->SetActive(emoji);
        glyph->SetText(emoji ? icon : std::string());
      }
  }
}

// The sequence belongs to the row, not to the mini object or its group: the claim that starts it moves the row
// out of its claimable state on the next frame, and leaving that state stops the mini object's own tweens, which
// would end this one before it is seen. An effect still running (a row reused and claimed again) ends first, so that
// the rise starts from the mini object's place.
void MileStoneItemV2::ShowMiniObjectMoveEffect() {
  if (!miniObject) return;
  if (miniMove_.IsActive()) miniMove_.Kill(true);
  auto& group = miniObject->GetOrAdd<engine::CanvasGroup>();
  engine::Ref<engine::CanvasGroup> g(&group);
  // Taken after the kill above, once the mini object is back in its place. Read earlier, it could
  // be a height halfway up, and the object would settle higher with each repeated claim.
  const float start = miniObject->position.y;
  engine::Ref<engine::Node> mini = miniObject;
  // The tween's callbacks hold references and test them, because the row's nodes can be destroyed
  // while the effect is still running.
  auto alpha = [g] { return g ? g->alpha : 0.f; };
  auto setAlpha = [g](float v) {
    if (g) g->alpha = v;
  };
  // On the sequence's clock the fade-in runs from 0 to 0.1 s, the rise by 100 units from 0 to 0.5
  // s and the fade-out from 0.4 to 0.5 s. The last callback puts the object back at its start
  // height once it is invisible. Unscaled time keeps it moving while the game is paused.
  miniMove_ = engine::tween::Sequence(this);
  miniMove_.Append(engine::tween::To(mini.Get(), alpha, setAlpha, 1.f, 0.1f))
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
  // A setting never written reads as FinalPrizeDefaultFlg. Any value other than FinalPrizeShowFlg
  // counts as not shown yet.
  return data::settings::GetInt(KeyIsFirstShowFinalPrize, FinalPrizeDefaultFlg) != FinalPrizeShowFlg;
}
void MileStoneFinalItemV2::SetFinalPrizeShowFlg() {
  data::settings::SetInt(KeyIsFirstShowFinalPrize, FinalPrizeShowFlg);
}
// Has to be asked before FinalPrizeEnterEffect runs, since that stores the shown flag and the
// answer is false from then on. MileStoneView_V2::FinalPrize keeps to this order.
bool MileStoneFinalItemV2::IsNeedShowFinalPrizeEffect() {
  return StarAmount().CurrentAmount() > kFinalStars - 1 && IsFirstShowFinalPrize();
}

void MileStoneFinalItemV2::OnStart() {
  GetNode().SetAsLastSibling();
  // The tap is connected whatever the star count is; PushFinalPrize turns it down while stars are
  // missing or after the prize has been collected.
  if (collect) collect->OnClick.Add(this, &MileStoneFinalItemV2::Collect);
  if (StarAmount().CurrentAmount() < kFinalStars) {
    // With too few stars the final stage's record is set back to None at each start, so a flag
    // stored earlier does not outlast a lower star count.
    Record().SetMIUnlockState(kFinalStage, CollectState::None);
    return;
  }
  Show(Circle, true);
  if (!Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect)) shake_ = false;
}

void MileStoneFinalItemV2::Awake() {
  if (figureGroup) figureGroup->alpha = 0;
  Show(Cup, true);
  Show(Prize, false);
}

void MileStoneFinalItemV2::OnDestroy() {
  for (const auto* group : {&cupGroup, &prizeGroup, &figureGroup})
    if (*group) engine::tween::Kill(group->Get());
}

// Chooses between three looks. The first time with enough stars, the one-off animation plays and
// the shown flag is stored; on later visits with the prize still unclaimed the loop starts at
// once; otherwise the plain cup stands there. The figure follows after 1.8 s behind the long
// animation and after 0.32 s behind the short one.
void MileStoneFinalItemV2::FinalPrizeEnterEffect() {
  const int32_t amount = StarAmount().CurrentAmount();
  const bool collected = Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect);
  if (IsFirstShowFinalPrize() && amount > kFinalStars - 1) {
    Show(Cup, false);
    Show(Prize, true);
    shake_ = true;
    Start(PlayPrize(true));
    ShowFigureEffect(1.8f);
    SetFinalPrizeShowFlg();
    engine::LogInfo("Milestone", "Show Final Prize Enter Effect");
  } else if (amount > kFinalStars - 1 && !collected) {
    Show(Cup, false);
    Show(Prize, true);
    shake_ = true;
    Start(PlayPrize(false));
    ShowFigureEffect(0.32f);
  } else {
    ClearCollectTipEffect();
  }
}

// Plays the opening animation if asked and then the loop. The skeleton is held by reference and
// tested again after the wait, because the item may be destroyed meanwhile. If the opening reports
// failure, the loop is not started.
engine::Task<> MileStoneFinalItemV2::PlayPrize(bool first) {
  engine::Ref<engine::SkeletonView> prize = prizeSkeleton;
  if (!prize) co_return;
  if (first && !co_await prize->Play("unclaimed_1")) co_return;
  if (prize) prize->Play("unclaimed_2", true);
}

// Fades the figure in after the delay and starts its loop when the fade has ended. The tween is
// registered on the figure's group, and that is how HideFigure and OnDestroy can stop it even
// while it is still waiting.
void MileStoneFinalItemV2::ShowFigureEffect(float delay) {
  if (!figureGroup) return;
  engine::Ref<engine::CanvasGroup> group = figureGroup;
  engine::Ref<engine::SkeletonView> figure = figureSkeleton;
  engine::tween::To(
      group.Get(), [group] { return group ? group->alpha : 0.f; },
      [group](float a) {
        if (group) group->alpha = a;
      },
      1.f, 0.05f)
      .Delay(delay)
      .Unscaled()
      .OnComplete(this, [figure] {
        if (figure) figure->Play("unclaimed_3", true);
      });
}

void MileStoneFinalItemV2::HideFigure() {
  if (figureGroup) {
    // The kill comes before the alpha is reset. A fade still waiting for its delay would otherwise
    // run later and bring the figure back over the plain cup.
    engine::tween::Kill(figureGroup.Get());
    figureGroup->alpha = 0;
  }
  if (figureSkeleton) figureSkeleton->Stop();
}

// Cross-fades from cup to prize in a tenth of a second: the cup fades over 0.1 s, while the prize
// waits 0.05 s and appears in the next 0.05 s, so both end together. The cup's node stays active
// and is merely transparent.
void MileStoneFinalItemV2::ShowPrize() {
  Show(Prize, true);
  auto fade = [](const engine::Ref<engine::CanvasGroup>& group, float to, float duration) {
    engine::Ref<engine::CanvasGroup> g = group;
    return engine::tween::To(
        g.Get(), [g] { return g ? g->alpha : 0.f; },
        [g](float a) {
          if (g) g->alpha = a;
        },
        to, duration);
  };
  if (cupGroup) fade(cupGroup, 0, 0.1f).Unscaled();
  if (prizeGroup) {
    prizeGroup->alpha = 0;
    fade(prizeGroup, 1, 0.05f).Delay(0.05f).Unscaled();
  }
}

// Returns to the resting look with the cup and without prize or figure. It serves both the entry
// without an open prize and the moment after the final claim, so it must work whether or not an
// animation is running.
void MileStoneFinalItemV2::ClearCollectTipEffect() {
  shake_ = false;
  Show(Cup, true);
  Show(Prize, false);
  if (prizeSkeleton) prizeSkeleton->Stop();
  HideFigure();
}

// The callback holds a reference instead of the bare pointer, as the panel can outlive this item,
// for instance when the screen is closed under it.
void MileStoneFinalItemV2::Collect() {
  engine::Ref<MileStoneFinalItemV2> self(this);
  PushFinalPrize([self] {
    if (!self) return;
    self->shake_ = false;
    if (self->collect) self->collect->SetInteractable(false);  // the cup, its glow and its ribbon take no more taps
  });
}

// ---- the screen ----------------------------------------------------------------------------------------------------

void MileStoneScreen::OnStart() {
  auto& factory = Factory();
  dataList_.clear();
  // Each stage goes in at the front, so the highest ends up in row 0, as
  // MileStoneListGeometry::RowOfStage expects: with three stages, stage 0 is in row 2. Stages that
  // the factory does not know are left out.
  for (int32_t i = 0; i < factory.GetAllCounts(); ++i)
    if (const MileStoneItemData* row = factory.Get(i)) dataList_.insert(dataList_.begin(), *row);
  MileStoneList* list = List();
  engine::Node* content = scroll ? scroll->content.Get() : nullptr;
  if (list && content) {
    list->_so = &factory;
    list->create = [this](engine::Node& parent, int) -> engine::Node& {
      // If the row's prefab cannot be made, a bare node takes its place, so the list still gets
      // the node it must have. FillRow finds no item on it and leaves it empty.
      engine::Node* row = engine::Assets::Instance().Instantiate(RowAddress(), &parent);
      return row ? *row : parent.AddChild("row");
    };
    // The final prize stands above the rows for good; the list keeps it at the content's top.
    if (engine::Node* final = engine::Assets::Instance().Instantiate(FinalAddress(), content)) {
      final->size.y = finalHeight;
      list->FinalItem = final;
      OnFinalMade(*final);
    }
    // The count is given last, when the row maker and the final prize are in place, so that the
    // list does not lay out rows without them.
    list->SetCount(int(dataList_.size()));
  }
  MoveToRowInit();
  // A screen that keeps no count ends here. It shows no lock and publishes nothing, and built_
  // stays as it was, so LowerCount leaves its count alone.
  if (!KeepsCount()) {
    Show(LevelMask, false);
    UpdateButtons();
    return;
  }
  // Below the opening level the ladder stands behind the lock mask. The method returns before the
  // count is published, so the home badge hears nothing from a locked screen.
  if (Level() < kOpenLevel) {
    Show(LevelMask, true);
    Show(FadeMask, false);
    return;
  }
  Show(LevelMask, false);
  // The subscription comes before the first Set, so that the starting count reaches the home
  // button's badge as well as the later ones.
  if (auto* bottom = Channel(kMileStoneBottomChannel))
    activeItemCount_.Subscribe(counting_, [bottom](const int32_t& count) { bottom->RaiseEvent(count); });
  activeItemCount_.Set(factory.GetUnlockCount());
  built_ = true;
  UpdateButtons();
}

// A claim travels over two channels. A row's tap arrives on the view channel and leads to
// OnShowRewardDialog, which pays; the item channel then reports the stage as paid, which records
// it and sends the analytics. The recording handler is added before the analytics one.
void MileStoneScreen::OnEnable() {
  if (auto* view = Channel(kMileStoneItemViewChannel))
    view->OnEventRaised.Add(listening_, [this](int32_t id) { OnShowRewardDialog(id); });
  if (auto* item = Channel(kMileStoneItemChannel)) {
    item->OnEventRaised.Add(listening_, [this](int32_t id) { OnUpdateMileStoneState(id); });
    item->OnEventRaised.Add(listening_, [this](int32_t id) { SendAnalysis(id); });
  }
  if (MileStoneList* list = List()) {
    list->bind = [this](engine::Node& row, int r) { PopulateItem(row, r); };
    list->ScrollChangedCallback = [this] { UpdateButtons(); };
  }
}

// The bind and scroll callbacks capture this screen, so they are cleared along with the channel
// subscriptions. OnEnable sets them all again.
void MileStoneScreen::OnDisable() {
  listening_.EndAll();
  if (MileStoneList* list = List()) {
    list->bind = nullptr;
    list->ScrollChangedCallback = nullptr;
  }
}

// Rows outside the data are ignored, so a request made while the list is empty or has shrunk
// leaves the node as it is.
void MileStoneScreen::PopulateItem(engine::Node& item, int row) {
  if (row < 0 || row >= int(dataList_.size())) return;
  FillRow(item, dataList_[size_t(row)]);
}

// The callback runs at once after the scroll request, and also when there is no list; it does not
// tell that a movement has ended.
void MileStoneScreen::MoveToRow(int row, ScrollPos type, const std::function<void()>& callback) {
  if (MileStoneList* list = List()) list->ScrollToRow(row, type);
  if (callback) callback();
}

void MileStoneScreen::MoveToRowInit() { MoveToRow(int(dataList_.size()) - Factory().CurrentIndex(), ScrollPos::Top); }

void MileStoneScreen::ShowButtons(bool up, bool down) {
  Show(UpBtn, up);
  Show(DownBtn, down);
}

void MileStoneView_V2::UpdateButtons() {
  if (!_mileStoneListViewV2) return;
  const int state = _mileStoneListViewV2->ShowBtnState();
  // State 0 means the stage's row lies above the view and shows the up button, 1 means below and
  // shows the down button. State 2, in view, shows neither.
  ShowButtons(state == 0, state == 1);
}

// The gate against paying twice: the stage must be unlocked and not yet collected.
// OnShowRewardDialog asks it right before the grant, since a tap may come from a row whose look is
// not up to date.
bool MileStoneScreen::Claimable(int32_t id) {
  const CollectState state = Record().GetMIUnlockState(id);
  return Has(state, CollectState::Unlock) && !Has(state, CollectState::Collect);
}

void MileStoneScreen::HandleRewardTile(int32_t set) { GrantMileStoneTile(set); }

// Unlocks a picture set everywhere it is kept: the experiment's lock manager, the tile save and
// the player's config. The set is stored as unlocked but not in use, so the player's present
// choice stays. The refresh channels come last, so that listeners which read the save find the new
// state.
void GrantMileStoneTile(int32_t set) {
  experiments::Exp9TileLockManager::Instance().UnlockNextTileViaId(set);
  auto& tiles = board::TileSaveManager::Instance();
  tiles.SetTileUsedState(set, false);
  tiles.SetTileUnLockState(set, true);
  tiles.SaveData();
  data::PlayerConfig::UnLockTiles(set);
  for (auto address : {"Channel/RefreshTileChannelSO", "Channel/RefreshTileListChannelSO"})
    if (auto* channel = Channel(address)) channel->RaiseEvent(set);
}

// Counts one claimed row off, never below zero. Before OnStart has published a count, built_ is
// false and the call does nothing, so a claim cannot overwrite a count that was never set.
void MileStoneScreen::LowerCount() {
  if (built_) activeItemCount_.Set(std::max(0, activeItemCount_.Value() - 1));
}

void MileStoneView_V2::FillRow(engine::Node& row, const MileStoneItemData& data) {
  if (auto* item = row.Get<MileStoneItemV2>()) item->UpdateItem(data);
}

void MileStoneTopCurtain::ResetImgState() { GetNode().SetActive(false); }
// Lifts the three pieces by 160 units and lets them drop back to where they stood in 0.35 s, with
// a slight overshoot. The callback runs as soon as the tweens have been started, not when the
// curtain has landed.
void MileStoneTopCurtain::PlayEnterAnimation(std::function<void()> callback) {
  GetNode().SetActive(true);
  for (const auto* part : {&leftImg, &rightImg, &centerImg})
    if (*part) {
      const float y = (*part)->position.y;
      (*part)->position.y = y + 160;
      engine::tween::MoveY(*part, y, 0.35f).Ease(engine::Ease::OutBack).Unscaled();
    }
  if (callback) callback();
}
void MileStoneTopCurtain::PlayExitAnimation(std::function<void()> callback) {
  if (callback) callback();
}

void MileStoneView_V2::OnStart() {
  if (topCurtainPref) topCurtainPref->ResetImgState();
  MileStoneScreen::OnStart();
  Show(finalStarTrail, false);
}

void MileStoneView_V2::OnDisable() {
  MileStoneScreen::OnDisable();
  if (finalStarTrail) engine::tween::Kill(finalStarTrail.Get());
}

void MileStoneView_V2::AllContentToEnterState() {
  if (topCurtainPref) topCurtainPref->ResetImgState();
}

void MileStoneView_V2::CustomEnterEffect() {
  BaseView::CustomEnterEffect();
  Start(FinalPrize(0.7f));
  if (topCurtainPref) topCurtainPref->PlayEnterAnimation({});
}

// Both branches end in FinalPrizeEnterEffect; the first showing merely sends the star trail ahead
// and calls it when the trail arrives. The view may have no final item, which is tested after the
// wait.
engine::Task<> MileStoneView_V2::FinalPrize(float delay) {
  co_await engine::Seconds(delay);
  if (!finalItem) co_return;
  if (finalItem->IsNeedShowFinalPrizeEffect())
    PlayFinalRewardSmear();
  else
    finalItem->FinalPrizeEnterEffect();
}

// If the trail or one of its two targets is missing, the flight is left out and the prize's entry
// effect runs directly, so the prize still appears.
void MileStoneView_V2::PlayFinalRewardSmear() {
  if (!finalStarTrail || !trailTargetObject || !secondTargetObject) {
    if (finalItem) finalItem->FinalPrizeEnterEffect();
    return;
  }
  engine::Ref<engine::Node> trail = finalStarTrail;
  trail->SetAsLastSibling();
  const engine::Vec2 home = trail->position;
  const engine::Vec2 control = secondTargetObject->position, end = trailTargetObject->position;
  std::vector<engine::Vec2> points;
  // The trail flies along a curve from its own place to the target, with the second target as the
  // control point that bends the path.
  for (const glm::vec3& p :
       base::CurveUtil::Bezier2Path({home.x, home.y, 0}, {control.x, control.y, 0}, {end.x, end.y, 0}, 5))
    points.push_back({p.x, p.y});
  engine::Ref<engine::Node> boom = BoomEffect;
  // At normal speed the burst appears at 0.3 s, while the trail is still on its way: its flight
  // starts after 0.1 s and ends at 0.7 s.
  engine::tween::Sequence(this).AppendInterval(0.3f).AppendCallback(this, [boom] { Show(boom, true); });
  engine::Ref<MileStoneView_V2> self(this);
  engine::tween::Path(trail, points, 0.6f)
      .Ease(engine::Ease::OutCubic)
      .Delay(0.1f)
      .Unscaled()
      .OnStart(this, [trail] { Show(trail, true); })
      .OnComplete(this, [self, trail, home] {
        if (trail) {
          trail->SetActive(false);
          // The trail goes back to its starting place after it has been hidden, because the next
          // flight takes its start point from the node's current position.
          trail->position = home;
        }
        if (self && self->finalItem) self->finalItem->FinalPrizeEnterEffect();
      });
}

void MileStoneView_V2::CustomExitEffect(std::function<void()> action) {
  BaseView::CustomExitEffect({});
  if (action) action();
}

// Pays a row's reward and then reports the stage on the item channel. A box is different: its
// panel receives the stage and the list, and the method returns without granting anything or
// raising the channel here.
void MileStoneView_V2::OnShowRewardDialog(int32_t id) {
  const MileStoneItemData* row = Factory().Get(id);
  // Only a stage waiting for its claim pays: a recycled row must not hand out another stage's reward again.
  if (!row || !Claimable(id)) return;
  const auto list = row->RewardList();
  if (row->IsBox()) {
    shell::UIManager::Instance().Push(shell::PanelType::NoAdChest_MSBox,
                                      [id, list](shell::BasePanel& panel) { InitBox(panel, id, list); });
    return;
  }
  switch (row->Type) {
    case MileStoneItemData::BonusShowType::Theme: data::PlayerConfig::AddBackground(row->BonusAmount); break;
    case MileStoneItemData::BonusShowType::Tile: HandleRewardTile(row->BonusAmount); break;
    default:
      // Counted rewards go to their counters, and an item type without a counter is skipped.
      for (const auto& item : list)
        if (auto* counter = dialogs::ItemExtension::GetConsumables(item.itemType)) counter->AddCount(item.Amount);
      break;
  }
  // Raised after the grant, never before: the handler saves the stage as collected together with
  // the counters, which must already hold the reward by then.
  if (auto* channel = Channel(kMileStoneItemChannel)) channel->RaiseEvent(id);
}

void MileStoneView_V2::OnUpdateMileStoneState(int32_t id) {
  // Kept at once, with what it paid (counted already): a process that ends before the next pause must not pay this
  // stage again, nor lose its pay.
  Record().SaveCollected(id);
  if (id == kFinalStage) {
    // The final prize was never among the claimable rows the count holds.
    if (finalItem) finalItem->ClearCollectTipEffect();
  } else {
    LowerCount();
  }
  if (MileStoneList* list = List()) list->Refresh();
}

// The totals are read here, after the grant, so they already include this reward. Cloth is
// reported as the "Change" tool with the change counter's total. A box sends no gain of its own
// from here, just the claim event at the end.
void MileStoneView_V2::SendAnalysis(int32_t id) {
  const MileStoneItemData* row = Factory().Get(id);
  if (!row) return;
  auto& analysis = services::AnalysisUtil::Instance();
  if (!row->IsBox()) {
    switch (row->GetBonusType()) {
      case BonusType::Gold:
        analysis.SendCoinGet(row->BonusAmount, "milestone", data::PlayerConfig::Count(data::Counter::Gold).Count());
        break;
      case BonusType::Cloth:
        analysis.SendToolsGet("Change", row->BonusAmount, data::PlayerConfig::Count(data::Counter::FUN_CHANGE).Count(),
                              "milestone");
        break;
      case BonusType::Shuffle:
        analysis.SendToolsGet("Shuffle", row->BonusAmount,
                              data::PlayerConfig::Count(data::Counter::FUN_SHUFFLE).Count(), "milestone");
        break;
      case BonusType::Hint:
        analysis.SendToolsGet("Find", row->BonusAmount, data::PlayerConfig::Count(data::Counter::FUN_FIND).Count(),
                              "milestone");
        break;
      default: break;
    }
  }
  SendClaim(*row);
}

// ---- the container and the dialog ----------------------------------------------------------------------------------

MileStoneViewContainer::MileStoneViewContainer()
    : IsExp4GroupA(experiments::Exp23MileStoneUIOpt::Instance().IsExpA()) {}

// Builds the screen that fits the player's experiment group, under the container's node or,
// without one, under its own. If the prefab or its screen component is missing, view_ stays null
// and GetActiveItemCount answers 0.
void MileStoneViewContainer::OnStart() {
  engine::Node* parent = _container ? _container.Get() : &GetNode();
  const char* address = IsExp4GroupA ? kMileStoneViewA : "Milestone/View";
  if (engine::Node* built = engine::Assets::Instance().Instantiate(address, parent)) {
    view_ = built->Get<MileStoneScreen>();
    if (auto* group = built->Get<engine::CanvasGroup>()) group->alpha = 1;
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

// Scales the picture to cover the page and centres it, keeping its proportions. The larger of the
// two ratios is used: a 1000 by 1000 picture on a 1080 by 1920 page gives 1.08 and 1.92, so it
// becomes 1920 by 1920 and sticks out 420 on the left and right. The negated comparisons also turn
// away sizes that are not numbers.
void CoverPage(engine::Image& art) {
  engine::Node& node = art.GetNode();
  const engine::Node* page = node.Parent();
  const std::optional<engine::Vec2> picture = art.NativeSize();
  if (!page || !picture || !(picture->x > 0) || !(picture->y > 0)) return;
  const engine::Vec2 room = page->LocalRect().Size();
  const float scale = std::max(room.x / picture->x, room.y / picture->y);
  node.anchorMin = node.anchorMax = node.pivot = {0.5f, 0.5f};
  node.position = {0, 0};
  node.size = *picture * scale;
}

void MileStoneDialogV2::OnStart() {
  StandardPanel::OnStart();
  if (background) CoverPage(*background);
  SendMilePV();
}
void MileStoneDialogV2::OnBack() {
  auto& assets = engine::Assets::Instance();
  // Raised before the dialog is popped; the floating widget listens on this channel and closes
  // itself with the dialog.
  if (assets.Has(kMileStoneCloseChannel)) assets.Load<shell::VoidEventChannelSO>(kMileStoneCloseChannel)->RaiseEvent();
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
  // A game left almost at a standstill gets its normal speed back before the view's entry effect,
  // because the wait in MileStoneView_V2::FinalPrize uses engine::Seconds and not the real-time
  // wait.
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
  // Tested last, so "pass" replaces any of the three states chosen above, "lock" included.
  if (Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect) || amount == kFinalStars) state = "pass";
  services::AnalysisUtil::Instance().Send_milestone_pv(state, amount, Level());
}

// ---- the floating widget and the tip -------------------------------------------------------------------------------

void MileStoneFloatPanelNew::Awake() {
  enabled_ = false;
  Show(mScreenButton, false);
}
void MileStoneFloatPanelNew::OnEnable() {
  auto& assets = engine::Assets::Instance();
  if (assets.Has(kMileStoneCloseChannel))
    assets.Load<shell::VoidEventChannelSO>(kMileStoneCloseChannel)->OnEventRaised.Add(listening_, [this] {
      CloseSelf();
    });
  if (assets.Has(dialogs::channels::kCancel))
    assets.Load<shell::VoidEventChannelSO>(dialogs::channels::kCancel)->OnEventRaised.Add(listening_, [this] {
      CancelEvent();
    });
  Show(mEffectobj, true);
  mIsNoClick = false;
}
void MileStoneFloatPanelNew::OnDisable() { listening_.EndAll(); }
// Grows a widget from nothing to full size in 0.35 s with a slight overshoot and then runs armed.
// Completion is tied to the widget, and unscaled time lets it appear while the game is paused.
void ComeIn(engine::Component& widget, std::function<void()> armed) {
  widget.GetNode().scale = {0, 0};
  engine::tween::Scale(engine::Ref<engine::Node>(&widget.GetNode()), 1.f, 0.35f)
      .Ease(engine::Ease::OutBack)
      .Unscaled()
      .OnComplete(&widget, std::move(armed));
}
void MileStoneFloatPanelNew::PlayEnter() {
  ComeIn(*this, [this] { SetEvent(); });
}
void MileStoneFloatPanelNew::SetParentNoclickGet() { Show(mScreenButton, true); }
// Takes the first tap after the widget has come in and ignores the rest until OnEnable clears
// mIsNoClick. The flag is set before the exit starts, since the shrinking takes several frames in
// which further taps can come.
void MileStoneFloatPanelNew::LoadMilestonePanel() {
  if (!enabled_ || mIsNoClick) return;
  mIsNoClick = true;  // one dialog a tap
  Show(mScreenButton, true);
  Start(PlayExit());
}
// Shrinks the widget, waits a moment in real time and then opens the milestone dialog, so the
// dialog does not appear over a widget that is still moving.
engine::Task<> MileStoneFloatPanelNew::PlayExit() {
  engine::Ref<engine::Node> self(&GetNode());
  co_await engine::tween::Scale(self, 0.f, 0.3f).Ease(engine::Ease::InBack).Unscaled();
  co_await engine::RealSeconds(0.08f);
  Exit();
}
void MileStoneFloatPanelNew::Exit() {
  engine::LogInfo("Milestone", "Float Exit");
  shell::UIManager::Instance().Push(shell::PanelType::MilestoneDialogV2);
}

// Each tap makes the button bounce, but a new bubble starts only when none is showing.
void MilestoneTip::OnTap() {
  if (tipButton)
    engine::tween::Sequence(this)
        .Append(engine::tween::Scale(tipButton, 0.8f, 0.2f))
        .Append(engine::tween::Scale(tipButton, 1.f, 0.2f))
        .Unscaled();
  if (!isShowing) Start(ShowBubble());
}
engine::Task<> MilestoneTip::ShowBubble() {
  // Stays set for the whole cycle, 0.5 s of fading in, 3 s of standing and 0.5 s of fading out, so
  // taps within those 4 seconds do not start a second fade on the same group.
  isShowing = true;
  engine::Ref<engine::CanvasGroup> g = group;
  auto get = [g] { return g ? g->alpha : 0.f; };
  auto set = [g](float a) {
    if (g) g->alpha = a;
  };
  co_await engine::tween::To(this, get, set, 1.f, 0.5f).Unscaled();
  co_await engine::RealSeconds(3);
  co_await engine::tween::To(this, get, set, 0.f, 0.5f).Unscaled();
  isShowing = false;
}

// ---- the picture-set unlock dialog ------------------------------------------------------------

void UnlockTileDialog::Init(std::function<void()> onClose, int32_t tileId) {
  OnClose = std::move(onClose);
  Start(LoadTargetImg(tileId));
}
// Fills the labels a frame after Init. The shorter of the two lists sets the limit: with four
// labels and three pictures the fourth label keeps its content.
engine::Task<> UnlockTileDialog::LoadTargetImg(int32_t tileId) {
  board::TileFactory tiles;
  co_await engine::NextFrame();
  const auto pictures = tiles.LoadImg(tileId);
  for (size_t i = 0; i < TileImages.size() && i < pictures.size(); ++i)
    if (TileImages[i]) TileImages[i]->SetText(pictures[i]);
}
// The close callback is not run here but in OnExitEnd, when the panel has finished leaving, so the
// caller goes on after the dialog is gone.
void UnlockTileDialog::OnCloseClick() {
  if (auto* audio = data::GameInstance::Instance().CurrentAudioController.Alive()) audio->PlayDialogPop();
  shell::UIManager::Instance().Pop();
}
// The callback is taken out of the member before it is called, so a callback that leads back here
// finds the member empty and does not run again.
void UnlockTileDialog::OnExitEnd() {
  BasePanel::OnExitEnd();
  // Once, even when closed before the pictures came.
  if (auto close = std::exchange(OnClose, nullptr)) close();
}

}  // namespace progression
