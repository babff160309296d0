// The reward and quit dialogs of the mini games.
#include "sidemodes/minigame/mini_game_dialogs.h"

#include <algorithm>

#include "board/time_controller.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "dialogs/generic_item.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "shell/adaptation.h"
#include "shell/audio_controller.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "shop/reward_flights.h"
#include "sidemodes/mini_game_manager.h"
#include "sidemodes/minigame/mini_game_scenes.h"

namespace sidemodes {

namespace {
// Gives null when no audio controller is alive, so callers test the result and go on without the
// sound.
shell::AudioController* Audio() { return data::GameInstance::Instance().CurrentAudioController.Alive(); }
}  // namespace

// --- the reward panel ----------------------------------------------------------------------------------------------

void MiniGameRewardPanel::Init(std::string_view scene, std::span<const dialogs::ItemData> rewards) {
  // Rearms the claim button, so a panel that is filled a second time can be claimed again.
  isClickGet_ = false;
  // Just the first reward's amount counts as the gold. Zero, or an empty list, turns the panel
  // into the "leave" version and sends GetReward down its no-payment branch.
  goldCount_ = rewards.empty() ? 0 : rewards.front().Amount;
  GenericItemList.clear();
  Scene = std::string(scene);
  if (GetText) GetText->SetActive(goldCount_ != 0);
  if (LeaveText) LeaveText->SetActive(goldCount_ == 0);
  const float t = rewards.empty() ? 0.f : float(1 / int32_t(rewards.size()));
  const float imageScale = 1 + (ImageMaxScale - 1) * t;
  const float textScale = 1 + (TextMaxScale - 1) * t;
  // The span is copied into a vector because LoadViews is a coroutine that goes on after Init
  // returns, when the caller's array may be gone.
  Start(LoadViews({rewards.begin(), rewards.end()}, imageScale, textScale));
}

// Loads the reward views one after another under itemParent and skips those that did not survive
// loading. The scales multiply what the view already has. GenericItemList is what GetReward later
// flies from.
engine::Task<> MiniGameRewardPanel::LoadViews(std::vector<dialogs::ItemData> rewards, float imageScale,
                                              float textScale) {
  for (const auto& reward : rewards) {
    auto view = co_await shop::flights::MakeView(itemParent);
    dialogs::GenericItem* item = view.Alive();
    if (!item) continue;
    item->Init(reward.Amount, reward.itemType, true, 1, true);
    item->SetShowAmount(ShowAmount);
    if (engine::Node* icon = item->ContentImageTransform()) icon->scale = icon->scale * imageScale;
    if (engine::Node* text = item->AmountTextTransform()) text->scale = text->scale * textScale;
    GenericItemList.push_back(view);
  }
  // Shown in a second pass, after the last load, so that the views appear together and not one by
  // one as they arrive.
  for (auto& view : GenericItemList)
    if (dialogs::GenericItem* item = view.Alive()) item->ShowWithScale(1);
}

void MiniGameRewardPanel::OnEnterBegin() {
  StandardPanel::OnEnterBegin();
  shell::AdaptationUtil::Instance().UpdateAllAdaptation();
}

void MiniGameRewardPanel::OnEnterEnd() { StandardPanel::OnEnterEnd(); }

// The flag is set before GetReward, whose work ends in a later callback; a second tap in between
// would pay the reward twice.
void MiniGameRewardPanel::OnGetClick() {
  if (isClickGet_) return;
  if (auto* audio = Audio()) audio->PlayDialogClick();
  isClickGet_ = true;
  GetReward(false);
}

// Both branches end by popping the panel from a callback: without gold after the fail
// interstitial, otherwise after the flight.
void MiniGameRewardPanel::GetReward(bool adDouble) {
  if (goldCount_ == 0) {
    MiniGameManager::Instance().ShowFailInterstitial([] { shell::UIManager::Instance().Pop(); });
    return;
  }
  // The flight can outlast the panel, so its callback holds a reference and pops only while the
  // panel still exists.
  engine::Ref<MiniGameRewardPanel> self(this);
  shop::flights::Fly(
      GenericItemList, GetNode(), adDouble, shop::flights::Mode::ManyCoins,
      [self] {
        if (self) shell::UIManager::Instance().Pop();
      },
      data::PopupType::ItemAmout);
}

void MiniGameRewardPanel::OnExitEnd() {
  StandardPanel::OnExitEnd();
  engine::LogInfo("MiniGame", "OnClose : OnExitEnd");
  // OnClose is emptied before it is called, so it runs once even if the handler leads back here.
  if (auto close = std::exchange(OnClose, nullptr)) close();
  shell::AdaptationUtil::Instance().UpdateAllAdaptation();
}

// --- the quit dialog -------------------------------------------------------------------------------------------------

void MiniGameQuitDialog::OnNoClick() {
  // Both buttons share this flag: the first answer wins, and taps during the closing are ignored.
  if (answered_) return;
  answered_ = true;
  shell::UIManager::Instance().Pop();
  if (auto* audio = Audio()) audio->PlayDialogPop();
  board::TimeController::ResumeTime("");
}

void MiniGameQuitDialog::OnYesClick() {
  if (answered_) return;
  answered_ = true;
  if (auto* game = dynamic_cast<BaseMiniGame*>(MiniGameManager::Instance().Callback())) game->Quit();
  if (auto* audio = Audio()) audio->PlayDialogPop();
  // The steps are chained: the dialog pops, then the quit interstitial runs, and its callback
  // loads the entrance scene. The game itself was told to quit before that.
  shell::UIManager::Instance().Pop({}, [](shell::BasePanel&) {
    MiniGameManager::Instance().ShowQuitInterstitial(
        [] { shell::SceneController::Instance().ToMiniGameEntrance("minigame"); });
  });
}

void MiniGameQuitDialog::OnExitEnd() {
  StandardPanel::OnExitEnd();
  shell::AdaptationUtil::Instance().UpdateAllAdaptation();
}

}  // namespace sidemodes
