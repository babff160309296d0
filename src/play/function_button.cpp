/*
 * Runs one tool button: derives its state from the tool's counter and locks, paints that state and
 * handles presses. Init has to supply the consumables first; until then Update and CheckState do
 * nothing. After that Update calls CheckState on every frame, and SetCurrentState touches the
 * scene only when the state really changes. The guide state is a separate flag beside
 * currentState: it changes what a press does and holds back the free markers, while the state
 * checks go on underneath.
 */
#include "play/function_button.h"

#include <fmt/format.h>

#include "base/logging/log_utils.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "experiments/exp16_func_interval.h"
#include "experiments/exp3_props.h"
#include "experiments/experiment_switches.h"
#include "play/game_controller.h"
#include "play/sounds.h"
#include "services/analysis_util.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace play {

namespace {
// Both overloads skip a null reference, so callers can switch optional pieces without testing
// them.
void SetActive(const engine::Ref<engine::Node>& node, bool active) {
  if (node) node->SetActive(active);
}
void SetActive(const engine::Ref<engine::Label>& label, bool active) {
  if (label) label->GetNode().SetActive(active);
}
}  // namespace

// A button first shown after its set-up (the bars wait for the first build) keeps the padlock of its Lock state.
void FunctionButton::Awake() { SetActive(lockImage, isLocked || currentState == ButtonState::Lock); }

void FunctionButton::OnStart() {
  if (experiments::Exp35Manager::Instance().IsExpB()) {
    // Repaints the last picture index rather than a fixed one, so a state set before the start
    // keeps its look.
    SetToolPicture(mbuttonState);
    if (frontImg) frontImg->GetNode().size = {70, 70};
    if (!mFunctionBgname.empty() && functionImage) functionImage->SetSprite(mFunctionBgname + "B");
  }
}

int32_t FunctionButton::UnlockLevel() const {
  return experiments::Exp16FuncInterval::Instance().GetFunctionThreshold(int32_t(functionType));
}

void FunctionButton::Init(shop::Consumables& consumables, int32_t price, std::function<bool()> onClickFunc,
                          std::function<bool()> onCheckFunc) {
  // Stored before CheckState runs below, which already asks it.
  OnCheckFunc = std::move(onCheckFunc);
  // Kept as a bare pointer and read on every frame, so the consumables must outlive the button's
  // updates.
  consumables_ = &consumables;
  _isOnclickFunc = std::move(onClickFunc);
  data::PlayerConfig::Run().LevelCopy = data::PlayerConfig::GetLevel();
  if (unLockText)
    unLockText->SetText(
        fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Lv {0}")), UnlockLevel()));
  if (priceText) priceText->SetText(std::to_string(price));
  CheckState();
  if (functionButtonEvent) functionButtonEvent->FunctionButtonEventCallback = this;
}

// The state follows the counter, the lock and the check on every frame.
void FunctionButton::Update() {
  if (!consumables_) return;
  if (countText) countText->SetText(std::to_string(consumables_->Count()));
  CheckState();
}

void FunctionButton::CheckState() {
  // Hide is left alone here, so a hidden button stays hidden until ShowInfo.
  if (!consumables_ || currentState == ButtonState::Hide) return;
  consumables_->LockedLevel = UnlockLevel();
  // The order sets the priority: a lock beats a failed check, and a failed check beats an empty
  // counter. With 0 uses and a failing OnCheckFunc the button is therefore Disable, not NoCount,
  // and offers no ad. A missing OnCheckFunc counts as passed.
  if (consumables_->IsLocked() || isLocked)
    SetCurrentState(ButtonState::Lock);
  else if (OnCheckFunc && !OnCheckFunc())
    SetCurrentState(ButtonState::Disable);
  else
    SetWithFreeMarkers(consumables_->Count() > 0 ? ButtonState::Normal : ButtonState::NoCount);
  if (countText) countText->SetText(std::to_string(consumables_->Count()));
}

void FunctionButton::SetWithFreeMarkers(ButtonState state) {
  SetCurrentState(state);
  // The markers are set on each pass, even when the state has not changed. That brings them back
  // after a guide, which hides them while currentState may stay NoCount; during the guide this
  // return keeps them hidden.
  if (_isGuideState || state != ButtonState::NoCount) return;
  if (experiments::Exp5Manager::Instance().IsExpA()) {
    SetActive(freeObject, true);
    SetActive(freeImage, false);
  } else {
    SetActive(freeImage, true);
    SetActive(freeObject, false);
    SetActive(countImage, false);
  }
}

void FunctionButton::SetCurrentState(ButtonState state) {
  // Besides saving work per frame, this lets the pressed picture from OnPointerDown survive the
  // checks of the following frames.
  if (state == currentState) return;
  currentState = state;
  base::logging::LogUtils::Print(
      "Function", fmt::format("ButtonState: {}FunctionType {}", int32_t(state), int32_t(functionType)), {});
  auto pressable = [this](bool on) {
    if (button) button->SetInteractable(on);
  };
  auto badge = [this](bool on) {
    SetActive(countImage, on);
    SetActive(countText, on);
  };
  auto lock = [this](bool on) {
    SetActive(lockImage, on);
    SetActive(unLockText, on);
  };
  auto free = [this](bool on) {
    SetActive(freeObject, on);
    SetActive(freeImage, on);
  };
  auto disabled = [this](bool on) {
    if (unalbeButton) unalbeButton->GetNode().SetActive(on);
  };
  switch (state) {
    case ButtonState::Normal:
      pressable(true), badge(true), lock(false), free(false), disabled(false);
      SetPictures(0);
      break;
    case ButtonState::Disable:
      // The one state that switches unalbeButton on, while the normal button stops taking presses.
      pressable(false), badge(true), lock(false), free(false), disabled(true);
      SetPictures(2);
      break;
    case ButtonState::NoCount:
      // With no uses left a press asks for an ad reward instead of using the tool, so the button
      // takes presses only where canReward allows that.
      pressable(canReward);
      SetActive(countText, true);
      SetActive(countImage, !canReward);
      lock(false), disabled(false);
      if (canReward) {
        const bool a = experiments::Exp5Manager::Instance().IsExpA();
        SetActive(freeObject, a);
        SetActive(freeImage, !a);
      }
      break;
    case ButtonState::Lock:
      pressable(false), badge(false), lock(true), free(false), disabled(false);
      SetPictures(2);
      break;
    case ButtonState::Hide: pressable(false), badge(false), lock(false), free(false), disabled(false); break;
    case ButtonState::None: break;
  }
  if (state != ButtonState::None) SetActive(priceObject, false);
}

void FunctionButton::SetIsLocked(bool locked) {
  // Adds to the level lock and does not replace it: passing false leaves the button locked while
  // the consumables still are. On a hidden button the flag is just stored and takes effect after
  // ShowInfo.
  isLocked = locked;
  CheckState();
}

void FunctionButton::HideInfo() { SetCurrentState(ButtonState::Hide); }
// Normal is merely the way out of Hide; once Init has run, the next check replaces it with the
// state that applies, such as Lock.
void FunctionButton::ShowInfo() { SetCurrentState(ButtonState::Normal); }

// --- pictures ---------------------------------------------------------------------------------------------------

void FunctionButton::SetPictures(int32_t index) {
  // The index is not range-checked. The values in use are 0 at rest, 1 pressed and 2 disabled or
  // locked.
  if (bgImg) bgImg->style = bgSprites[size_t(index)];
  SetToolPicture(index);
}

void FunctionButton::SetToolPicture(int32_t index) {
  mbuttonState = index;
  if (!frontImg) return;
  // Outside group A the new picture is used where one is given; an empty entry falls back to the
  // old one at the same index.
  const bool newLook = !experiments::Exp35Manager::Instance().IsExpA() && !NewfrontSprites[size_t(index)].empty();
  frontImg->SetText(newLook ? NewfrontSprites[size_t(index)] : frontSprites[size_t(index)]);
  frontImg->color = frontColors[size_t(index)];
}

void FunctionButton::OnPointerDown() {
  if (currentState == ButtonState::Disable || currentState == ButtonState::Lock) return;
  base::logging::LogUtils::Print("Function", "OnPointerDown before bg", {});
  SetPictures(1);
}

void FunctionButton::OnPointerUp() {
  // Without this test a release would paint picture 0 over the picture 2 of these states, and
  // SetCurrentState would not repaint it, as the state is unchanged.
  if (currentState == ButtonState::Disable || currentState == ButtonState::Lock) return;
  SetPictures(0);
}

// --- presses ----------------------------------------------------------------------------------------------------

void FunctionButton::OnClick() {
  sound::Click();
  GameController* game = GameController::Instance();
  if (!_isGuideState) {
    // An empty button goes to the ad reward and returns, so neither the tool's callback nor the
    // interval update at the end runs.
    if (currentState == ButtonState::NoCount) {
      data::PlayerConfig::TryResetDays();
      if (game) game->OnAdRewardButtonClick(rewardType);
      return;
    }
    if (currentState != ButtonState::Normal) return;
  }
  if (game) game->ReleaseGuideItems();
  if (_isGuideState) {
    // A guide press ignores the callback's result and takes no use from the counter here.
    if (_isOnclickFunc) _isOnclickFunc();
    auto& analysis = services::AnalysisUtil::Instance();
    switch (functionType) {
      case experiments::FunctionType::Magic: analysis.send_removebomb_click(); break;
      case experiments::FunctionType::Shuffle: analysis.send_switchposition_click(); break;
      case experiments::FunctionType::Find: analysis.send_zoomin_clcik(); break;
      default: break;
    }
  } else if (_isOnclickFunc && _isOnclickFunc()) {
    // A use is spent only when the callback reports success. The check that follows at once can
    // turn the button to NoCount after the last use, without waiting for Update.
    if (consumables_) consumables_->UseCount(1);
    CheckState();
  }
  experiments::Exp3Props::Instance().UpdateUserOperateIntervalForFunctionButton();
}

void FunctionButton::UnalbeOnClick() {
  shell::UIManager::Instance().ShowTextTip(false, "Can only be used when a bomb in game");
}

// --- guide state ------------------------------------------------------------------------------------------------

void FunctionButton::ToBeGuideState() {
  // Activity and daily puzzle games never enter the guide state, so their presses take the normal
  // path.
  if (sidemodes::ActivityGame::Instance().IsActivityGame || sidemodes::DailyPuzzleManager::Instance().IsDailyGame)
    return;
  _isGuideState = true;
  SetActive(whiteCircleImg, true);
  SetActive(countText, false);
  SetActive(countImage, true);
  if (countImage) countImage->scale = {guideBadgeScale, guideBadgeScale};
  SetActive(giganticImg, true);
  SetActive(freeObject, false);
  SetActive(freeImage, false);
}

void FunctionButton::ExitGuideState() {
  // Cleared before CheckState below, because SetWithFreeMarkers would otherwise leave the free
  // markers hidden.
  _isGuideState = false;
  SetActive(whiteCircleImg, false);
  SetActive(countText, true);
  if (countImage) countImage->scale = {1, 1};
  SetActive(giganticImg, false);
  CheckState();
}

}  // namespace play
