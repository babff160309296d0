// The event's dialogs and panels: the badge panels (B: the badge flies to its point; A: a chest with reward items),
// the info dialog shown when an event starts, the description dialog, the badge reward panel, and the home entry.
#include <fmt/format.h>

#include <glm/vec3.hpp>
#include <utility>

#include "base/small_utilities.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "dialogs/generic_item.h"
#include "dialogs/item_data.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "services/analysis_util.h"
#include "shell/adaptation.h"
#include "shell/audio_controller.h"
#include "shell/home_controller.h"
#include "shell/panel_type.h"
#include "shell/theme_switch.h"
#include "shell/ui_manager.h"
#include "shop/reward_flights.h"
#include "sidemodes/activity.h"
#include "sidemodes/activity/event_parts.h"

namespace sidemodes {

namespace tween = engine::tween;

namespace {
// Null once the controller is gone, so callers test the result before playing a sound.
shell::AudioController* Audio() { return data::GameInstance::Instance().CurrentAudioController.Alive(); }
void ClickSound() {
  if (auto* audio = Audio()) audio->PlayDialogClick();
}
void RefreshAdaptation() { shell::AdaptationUtil::Instance().UpdateAllAdaptation(); }
template <class T>
void Show(const engine::Ref<T>& c, bool shown) {
  // The choice is made at compile time: a node is switched itself, a component through the node it
  // sits on. An empty reference is ignored in both cases.
  if constexpr (std::is_same_v<T, engine::Node>) {
    if (c) c->SetActive(shown);
  } else {
    if (c) c->GetNode().SetActive(shown);
  }
}
}  // namespace

// ---- badge panel B ---------------------------------------------------------------------------------------------

void ExpBadgeBPanel::Init(std::function<void()> onClickClaim, engine::Vec2 targetPosition, std::string badgeArt) {
  _onClickClaim = std::move(onClickClaim);
  _targetPosition = targetPosition;
  _sprite = std::move(badgeArt);
}

void ExpBadgeBPanel::InitWithPath(std::function<void()> onClickClaim, engine::Vec2 targetPosition, std::string) {
  // Leaves _sprite as it is; while that is empty, OnEnterBegin keeps the picture BadgeImg already
  // has.
  _onClickClaim = std::move(onClickClaim);
  _targetPosition = targetPosition;
}

void ExpBadgeBPanel::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  // The button takes no clicks until the opening sequence has finished, so a claim cannot start a
  // flight while the badge is still being scaled.
  if (ClaimBtn) ClaimBtn->SetInteractable(false);
  GetNode().SetActive(true);
  RefreshAdaptation();
  if (!BadgeImg) return;
  engine::Node& badge = BadgeImg->GetNode();
  // Starts from nothing, so the first tween makes the badge grow. This also undoes the 0.69 scale
  // a former flight left behind.
  badge.scale = {0, 0};
  if (!_sprite.empty()) BadgeImg->SetSprite(_sprite);
  badge.SetActive(true);
  Show(Mask, true);
  Show(LightImg, true);
  if (openParticle) openParticle->Play();
  Show(ClaimBtn, false);
  // The badge grows to 1.2 in 0.3 s and then gives a short punch, followed by the button's own
  // punch. The button becomes visible 0.05 s in, but is only clickable on completion. Without a
  // button, a zero-length scale to the size already reached takes its place in the chain.
  tween::Sequence(this)
      .Append(tween::Scale(BadgeImg->GetNode(), 1.2f, 0.3f))
      .Append(tween::PunchScale(BadgeImg->GetNode(), {0.2f, 0.2f}, 0.2f, 2, 0.2f))
      .InsertCallback(0.05f, this, [this] { Show(ClaimBtn, true); })
      .Append(ClaimBtn ? tween::PunchScale(ClaimBtn->GetNode(), {0.1f, 0.1f}, 0.2f, 2, 0.2f)
                       : tween::Scale(BadgeImg->GetNode(), 1.2f, 0.f))
      .OnComplete(this, [this] {
        if (ClaimBtn) ClaimBtn->SetInteractable(true);
      });
}

void ExpBadgeBPanel::OnGetClick() {
  // Switched off first, so a second click during the flight cannot start another one and claim
  // twice.
  if (ClaimBtn) ClaimBtn->SetInteractable(false);
  ClickSound();
  // With no badge to fly, the claim and the pop follow at once, in the same order as at the end of
  // the flight.
  if (!BadgeImg) {
    if (_onClickClaim) _onClickClaim();
    shell::UIManager::Instance().Pop();
    return;
  }
  engine::Node& badge = BadgeImg->GetNode();
  const engine::Vec2 p = badge.RootPosition();
  // Without a control point the start serves as one, and the curve becomes a straight line to the
  // target.
  const engine::Vec2 c = ControlPoint ? ControlPoint->RootPosition() : p;
  const engine::Vec2 t = _targetPosition;
  // The path in the badge's parent space: each root point moved by the same amount as the badge's own.
  const engine::Vec2 local = badge.position;
  std::vector<engine::Vec2> path;
  // With the badge at root (100, 200) and local (0, 50), a target of (300, 600) becomes local (0 +
  // 300 - 100, 50 + 600 - 200) = (200, 450). This holds while the badge's parent is neither scaled
  // nor rotated against the root.
  for (const auto& q : base::CurveUtil::Bezier2Path({p.x, p.y, 0}, {c.x, c.y, 0}, {t.x, t.y, 0}, 5))
    path.push_back({local.x + q.x - p.x, local.y + q.y - p.y});
  // The shrink to 0.69 runs alongside the 0.6 s path, and the surroundings vanish almost at once,
  // so that only the badge is seen flying. The callback that claims and closes comes after the
  // landing punch.
  tween::Sequence(this)
      .Append(tween::Path(BadgeImg->GetNode(), path, 0.6f).Ease(engine::Ease::Linear))
      .Join(tween::Scale(BadgeImg->GetNode(), 0.69f, 0.6f))
      .InsertCallback(0.01f, this,
                      [this] {
                        Show(Mask, false);
                        Show(LightImg, false);
                        if (openParticle) openParticle->GetNode().SetActive(false);
                        Show(ClaimBtn, false);
                      })
      .Append(tween::PunchScale(BadgeImg->GetNode(), {0.1f, 0.1f}, 0.2f, 1, 0.1f))
      .AppendCallback(this, [this, local] {
        // The claim runs while the badge still shows at its target, so whatever the callback draws
        // there can take over before the badge is hidden. The position is then put back, since a
        // reused panel would otherwise open with the badge at the old target.
        if (_onClickClaim) _onClickClaim();
        if (BadgeImg) {
          BadgeImg->GetNode().SetActive(false);
          BadgeImg->GetNode().position = local;
        }
        shell::UIManager::Instance().Pop();
      });
}

void ExpBadgeBPanel::OnExitEnd() {
  BasePanel::OnExitEnd();
  RefreshAdaptation();
  // Undoes the activation in OnEnterBegin; it comes last, after the base class and the adaptation
  // have run.
  GetNode().SetActive(false);
}

// ---- badge panel A ---------------------------------------------------------------------------------------------

engine::Task<> ExpBadgeAPanel::Init(std::function<void()> onClose,
                                    std::vector<std::pair<dialogs::ItemType, int32_t>> rewardItems) {
  OnClose = std::move(onClose);
  std::vector<std::function<void(dialogs::GenericItem&)>> setups;
  // Both Init overloads only prepare one setup function for each reward and leave the loading to
  // AddItems. Kind and amount are captured by value because a setup runs later, once its item has
  // loaded.
  for (auto [kind, amount] : rewardItems)
    setups.push_back([kind, amount](dialogs::GenericItem& item) {
      item.Init(amount, kind, true, 1, true);
      item.SetAmount(amount);
    });
  co_await AddItems(std::move(setups));
}

engine::Task<> ExpBadgeAPanel::Init(std::function<void()> onClose, std::vector<dialogs::ItemStack> rewardItems) {
  OnClose = std::move(onClose);
  std::vector<std::function<void(dialogs::GenericItem&)>> setups;
  // Each setup keeps its own copy of the stack, and the amount is read back from the item after
  // its Init has taken that stack.
  for (auto& stack : rewardItems)
    setups.push_back([stack](dialogs::GenericItem& item) {
      item.Init(stack, true);
      item.SetAmount(item.Amount());
    });
  co_await AddItems(std::move(setups));
}

engine::Task<> ExpBadgeAPanel::AddItems(std::vector<std::function<void(dialogs::GenericItem&)>> setups) {
  // Items are loaded one after the other, so the list keeps the order of the rewards, and an
  // item's index is also its place in bottomTransforms. A load that fails is skipped and the later
  // items move up: if the second of three fails, the third takes index 1.
  GenericItemList.clear();
  for (auto& setup : setups) {
    engine::Ref<engine::Node> made =
        co_await engine::Assets::Instance().InstantiateAsync("Item/Generic", itemParent.Alive());
    if (!made) continue;
    auto* item = made->Get<dialogs::GenericItem>();
    if (!item) continue;
    setup(*item);
    GenericItemList.push_back(item);
    if (IsOpened) PopUpProps(GenericItemList.size() - 1);
  }
}

void ExpBadgeAPanel::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  GetNode().SetActive(true);
  if (skeletonView) {
    skeletonView->GetNode().SetActive(true);
    // Subscribed before the animation is played, so that no event it sends is missed. The id is
    // kept for ShowWithOpen to unsubscribe with.
    openSub_ = skeletonView->OnEvent().Add(this, [this](const std::string& event) { ShowWithOpen(event); });
    skeletonView->Play("baoxiang");
  }
  RefreshAdaptation();
}

void ExpBadgeAPanel::ShowWithOpen(const std::string&) {
  // The first event opens the chest, whatever its name. Unsubscribing here keeps further events of
  // the same animation from popping the items again.
  if (skeletonView) skeletonView->OnEvent().Remove(openSub_);
  ShowOpenBox();
}

void ExpBadgeAPanel::ShowOpenBox() {
  if (auto* audio = Audio()) audio->PlayVictoryBox(2);
  if (openParticle) openParticle->Play();
  // Sends out the items loaded by now; the list may still be growing if AddItems is waiting for a
  // load.
  for (size_t i = 0; i < GenericItemList.size(); ++i) PopUpProps(i);
}

void ExpBadgeAPanel::PopUpProps(size_t index) {
  // Items beyond the places are not popped out: with four items and three places, index 3 returns
  // here.
  if (index >= GenericItemList.size() || index >= bottomTransforms.size()) return;
  auto* item = GenericItemList[index].Alive();
  auto* place = bottomTransforms[index].Alive();
  if (item && place) item->ShowWithCurve(place->RootPosition());
}

void ExpBadgeAPanel::OnGetClick() {
  ClickSound();
  GetReward(false);
}

void ExpBadgeAPanel::GetReward(bool adDouble) {
  ClickSound();
  // The first call sets the flag and goes on; any repeat ends here, so the rewards are not flown
  // twice by quick clicks.
  if (std::exchange(claimed_, true)) return;
  // With no items there is no flight whose end could close the panel, so it is closed directly.
  if (GenericItemList.empty()) {
    shell::UIManager::Instance().Pop();
    return;
  }
  // Counted at the claim; the flights into the item pop-up only show it.
  shop::flights::Fly(
      GenericItemList, GetNode(), adDouble, shop::flights::Mode::Plain, [] { shell::UIManager::Instance().Pop(); },
      data::PopupType::ItemAmout);
}

void ExpBadgeAPanel::OnExitEnd() {
  BasePanel::OnExitEnd();
  if (skeletonView) {
    skeletonView->GetNode().SetActive(false);
    skeletonView->Play("baoxiang");
    skeletonView->Stop();
  }
  IsOpened = false;
  // The callback runs while the panel's node is still active, and it is kept afterwards: another
  // exit calls it again unless Init has replaced it.
  if (OnClose) OnClose();
  RefreshAdaptation();
  GetNode().SetActive(false);
}

// ---- the small dialogs -----------------------------------------------------------------------------------------

void InAppActivityCountDown::SetCountDownText(const std::string& text) {
  if (CountDownText) CountDownText->SetText(text);
}

void InAppActivityInfoDialog::Init(std::string_view bgImgPath, int32_t activityId) {
  engine::LogInfo("Activity", "bgImgPath = {}", bgImgPath);
  if (BgImg) LoadEventSprite(this, *BgImg, bgImgPath);
  // The event is reported to the manager as shown as soon as the dialog gets its data, not when
  // the player closes it.
  ActivityManager::Instance().SetActivityDialogShow(activityId);
}

void InAppActivityInfoDialog::OnStart() {
  StandardPanel::OnStart();
  services::AnalysisUtil::Instance().Send_event_popup_pv(kEventName);
  // Fills in the time at the start; Update then asks the manager again each time it runs, so no
  // timer is kept here.
  if (CountDown) CountDown->SetCountDownText(ActivityManager::Instance().GetCurrentActivityContinueTime());
}

void InAppActivityInfoDialog::Update() {
  if (CountDown) CountDown->SetCountDownText(ActivityManager::Instance().GetCurrentActivityContinueTime());
}

void InAppActivityInfoDialog::ClickChallengeBtn() {
  services::AnalysisUtil::Instance().Send_event_popup_click(kEventName);
  // The move to the Events view is handed to Pop as a callback. The home controller is looked up
  // only when that runs, and may be missing by then.
  shell::UIManager::Instance().Pop({}, [](shell::BasePanel&) {
    if (auto* home = shell::HomeController::Instance()) home->ToEventViewForDialog();
  });
}

void InAppActivityInfoDialog::ClickCloseBtn() { shell::UIManager::Instance().Pop(); }

void InAppActivityInfoDialog::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  RefreshAdaptation();
}

void InAppActivityInfoDialog::OnExitEnd() {
  BasePanel::OnExitEnd();
  RefreshAdaptation();
}

void InAppActivityDescriptionDialog::ClickGotItBtn() { shell::UIManager::Instance().Pop(); }

void InAppActivityRewardPanel::Init(const ActivityBadgeModel& badgeModel, std::function<void()> endAction) {
  // Stored before the image check, so the claim still has its action when the panel has no
  // picture.
  _popAction = std::move(endAction);
  if (!RewardImg) return;
  // The picture arrives later, so the callback holds a reference it can test instead of a bare
  // pointer to the image.
  engine::Ref<engine::Image> image(RewardImg);
  LoadEventSprite(this, *RewardImg,
                  "InAppActivity/ShortTrip/in_app_activity_short_trip_badge_" + std::to_string(badgeModel.badgeId),
                  [image] {
                    if (image) image->GetNode().SetActive(true);
                  });
}

void InAppActivityRewardPanel::ClickGetAward() {
  // The callback may run when the panel is already gone; the reference then tests false and the
  // action is dropped.
  engine::Ref<InAppActivityRewardPanel> self(this);
  shell::UIManager::Instance().Pop({}, [self](shell::BasePanel&) {
    if (!self || !self->_popAction) return;
    // Moved out and cleared before it is called, so it runs at most once for each Init, and the
    // action may itself destroy the panel or set it up again.
    auto action = std::move(self->_popAction);
    self->_popAction = nullptr;
    action();
  });
}

// ---- the home entry --------------------------------------------------------------------------------------------

void HomeActivityButton::CheckActivityState() {
  auto& manager = ActivityManager::Instance();
  if (manager.IsNoActivityFunc()) {
    InitButton(nullptr);
    return;
  }
  const ActivityModel* event = manager.GetCurrentDoingActivityModel();
  // A running event is only shown on the button. Otherwise the next one that can start is started
  // here, which also pushes its dialog and changes the background; so a mere check can change the
  // state of the game.
  if (!event) {
    event = manager.GetNextCanBeStartedActivity();
    if (event) {
      const ActivityModel started = *event;
      manager.StartNextActivity(started);
      shell::UIManager::Instance().Push(shell::PanelType::InAppActivityInfoDialog,
                                        [id = started.id](shell::BasePanel& panel) {
                                          if (auto* dialog = dynamic_cast<InAppActivityInfoDialog*>(&panel))
                                            dialog->Init(kInfoDialogBg, id);
                                        });
      data::GameInstance::Instance().SetCurrentBackground(started.bgId);
    }
  }
  // Null when no event is running and none can start, which hides the entry.
  InitButton(event);
}

void HomeActivityButton::InitButton(const ActivityModel* model) {
  engine::Node& root = Root ? *Root : GetNode();
  if (model) {
    root.SetActive(true);
    // The translated pattern is known only at run time, hence fmt::runtime; it must be a valid fmt
    // pattern. "Level {0}" with level 7 gives "Level 7" on the line under the title.
    if (EntranceText)
      EntranceText->SetText(data::MultilingualExtension::ToMultilingual(model->title) + "\n" +
                            fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Level {0}")),
                                        ActivityManager::Instance().GetCurrentActivityLevelId()));
    return;
  }
  // Once the entry is hidden, the theme switch, if there is one, looks at the current background
  // again.
  root.SetActive(false);
  auto& game = data::GameInstance::Instance();
  if (game.ThemeSwitch) game.ThemeSwitch->Check(game.CurrentBackground());
}

void HomeActivityButton::ClickEntranceBtn() {
  // An event that ended while the home was showing starts no level: as the Events view's button does, the entry
  // looks again (and goes, or shows the next event).
  if (!ActivityManager::Instance().GetCurrentDoingActivityModel()) {
    CheckActivityState();
    return;
  }
  ActivityGame::Instance().StartOnActivityGame();
}

void HomeActivityButton::ClickTipBtn() {
  shell::UIManager::Instance().Push(shell::PanelType::InAppActivityDescriptionDialog);
}

}  // namespace sidemodes
