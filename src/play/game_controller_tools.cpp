// The level controller's boosters (the use handlers behind the six tool buttons, the offer at count 0, the idle
// tool tip's target), the tool guides that a level opens (a guided booster is free, and its button stays in guide
// state), the first tutorial's skip, and the developer shortcuts.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "base/addressed_resource.h"
#include "board/item.h"
#include "board/time_controller.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "data/player_config_keys.h"
#include "data/settings_access.h"
#include "debug/debug_controller.h"
#include "dialogs/small_dialogs.h"
#include "engine/core/application.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "experiments/exp16_func_interval.h"
#include "experiments/exp3_props.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/hand.h"
#include "play/sounds.h"
#include "play/tool_functions.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/guide_type.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"

namespace play {

namespace {
data::GameInstance& Game() { return data::GameInstance::Instance(); }
// Gives the counter itself, not a copy, so AddCount through it changes the player's stored tools.
shop::Consumables& Count(data::Counter counter) { return data::PlayerConfig::Count(counter); }
// In this experiment group the button updates, the idle tip and the guides pass over the magic
// button.
bool NoBombs() { return experiments::Exp1Manager::Instance().IsExpB(); }

// The counter and the analytics name of each kind of offer; Rocket and Next send no "tools_get".
struct Offer {
  data::Counter counter;
  const char* description;  // the offer's analytics source
  const char* getName;      // "tools_get" type, or none
};
// Kinds that give no tool have no offer. The caller must handle that: the offer dialog falls back
// to KindName for its analytics, and GetReward adds nothing.
std::optional<Offer> OfferOf(data::RewardType type) {
  switch (type) {
    case data::RewardType::Change: return Offer{data::Counter::FUN_CHANGE, "replace", "Change"};
    case data::RewardType::Magic: return Offer{data::Counter::FUN_MAGIC, "magic", "Magic"};
    case data::RewardType::Shuffle: return Offer{data::Counter::FUN_SHUFFLE, "rearrange", "Shuffle"};
    case data::RewardType::Find: return Offer{data::Counter::FUN_FIND, "show", "Find"};
    case data::RewardType::Rocket: return Offer{data::Counter::FUN_ROCKET, "rocket", nullptr};
    case data::RewardType::Next: return Offer{data::Counter::FUN_Next, "next", nullptr};
    default: return std::nullopt;
  }
}

// The kinds of offer that give no tool are described by their names.
std::string KindName(data::RewardType type) {
  switch (type) {
    case data::RewardType::FreeDraw: return "FreeDraw";
    case data::RewardType::FreeGold: return "FreeGold";
    case data::RewardType::ShopFreeGold: return "ShopFreeGold";
    // A kind without a name here is reported as its number, so the analytics source is never
    // empty.
    default: return std::to_string(int32_t(type));
  }
}

// Tools given by an offer (three at a time).
constexpr int32_t kOfferAmount = 3;
}  // namespace

// --- use handlers -----------------------------------------------------------------------------------------------

bool GameController::OnChangeClick() {
  // At count 0 the click opens the offer and ends with false. The handlers in this part only test
  // the count and do not lower it.
  if (!Count(data::Counter::FUN_CHANGE).HasCount()) {
    OnAdRewardButtonClick(data::RewardType::Change);
    return false;
  }
  if (!_itemManager) return false;
  _itemManager->StartGame();
  return _itemManager->FunctionChangeSprite();
}

bool GameController::OnMagicClick() {
  if (!_itemManager || !BombFunction) return false;
  // The count decides only whether the game is started here; the magic function is reached either
  // way and its answer is returned.
  if (Count(data::Counter::FUN_MAGIC).HasCount()) _itemManager->StartGame();
  return _itemManager->FunctionMagicLandmine(*BombFunction);
}

bool GameController::OnMagicCheck() { return HadLandmine(); }

bool GameController::OnShuffleClick() {
  if (!_itemManager) return false;
  // On level 13 the count is not asked, so the shuffle works even at 0. On other levels an empty
  // count ends the click without opening an offer.
  if (GetRealCurrentLevel() != 13 && !Count(data::Counter::FUN_SHUFFLE).HasCount()) return false;
  _itemManager->StartGame();
  return _itemManager->FunctionShuffleItem(false);
}

bool GameController::OnFindClick() {
  const auto now = engine::Application::Current().Now();
  if (mIsUseOnfindClick) {
    // The gap is cut to whole seconds and taken without sign, so a clock set back cannot make it
    // negative. A gap of 0.9 s counts as 0 and the click is dropped before its sound; 1.2 s counts
    // as 1 and passes.
    mFindClickDuraTime = int32_t(std::chrono::duration_cast<std::chrono::seconds>(
                                     now > mFindClickTime ? now - mFindClickTime : mFindClickTime - now)
                                     .count());
    if (mFindClickDuraTime == 0) return false;
    mIsUseOnfindClick = false;
  }
  sound::Click();
  // A hint already on the board blocks another one. Level 7 does not ask for a count.
  if (HadHint() || (GetRealCurrentLevel() != 7 && !Count(data::Counter::FUN_FIND).HasCount())) return false;
  // Only an accepted click sets the time, so dropped clicks do not lengthen the pause: after one
  // at 10.0 s, a click at 10.6 is ignored and one at 11.1 passes.
  mFindClickTime = now;
  mIsUseOnfindClick = true;
  if (!_itemManager) return false;
  _itemManager->StartGame();
  return _itemManager->FunctionShowHint(false);
}

bool GameController::OnRocketClick() {
  // No count is tested here; the call needs only the item manager and the rocket function.
  if (!_itemManager || !RocketFunction) return false;
  _itemManager->StartGame();
  return _itemManager->FunctionLaunchRocket(*RocketFunction);
}

bool GameController::OnGoToNextClick() {
  // Whichever button is being guided leaves guide state first, and the reference is cleared so
  // that a later GuideClose does not put it back.
  if (guideFunctionButton) {
    guideFunctionButton->ExitGuideState();
    guideFunctionButton.Reset();
  }
  if (!_itemManager) return false;
  _itemManager->StartGame();
  return _itemManager->FunctionGoToNext();
}

int32_t GameController::AllToolsHave() const {
  // Rockets and next-level tools are not part of the sum. Four counters at 2147483647 make
  // 8589934588, which fits in 64 bits and is then clamped back to 2147483647.
  int64_t sum = 0;  // four counters of the settings file, each up to the integer's limit
  for (auto counter :
       {data::Counter::FUN_CHANGE, data::Counter::FUN_MAGIC, data::Counter::FUN_SHUFFLE, data::Counter::FUN_FIND})
    sum += Count(counter).Count();
  return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void GameController::ResetFunctionCount() {
  // Missing buttons, and the magic button in the group without bombs, are null in this list and
  // are skipped by the test in the loop.
  for (auto* button : {ChangeButton.Get(), NoBombs() ? nullptr : MagicButton.Get(), ShuffleButton.Get(),
                       FindButton.Get(), RocketButton.Get(), GotoNextButton.Get()})
    if (button) button->CheckState();
  // Outside normal mode the run's level copy is left as it was.
  if (Game().IsNormalMode()) data::PlayerConfig::Run().LevelCopy = Game().NormalMaxLevel();
}

// --- the offer at count 0 ---------------------------------------------------------------------------------------

void GameController::OnAdRewardButtonClick(data::RewardType type) {
  // The item manager can refuse the offer; nothing is sent, played or paused in that case.
  if (!_itemManager || !_itemManager->CheckFunction()) return;
  const auto offer = OfferOf(type);
  const std::string from = offer ? offer->description : KindName(type);
  services::AnalysisUtil::Instance().Send_tools_click_for_free(from, MatchLeft());
  sound::Pop();
  // The background music stops while the offer is open. Both ways out, GetReward and
  // OnAdRewardClose, end in ResumeGame.
  if (auto* audio = Game().CurrentAudioController.Alive()) audio->PauseBg();
  ResetLandmineSound(false);
  // The type is captured by value because the panel may be set up after this method has returned.
  // The cast leaves a panel of another class untouched.
  auto init = [type](shell::BasePanel& panel) {
    if (auto* dialog = dynamic_cast<dialogs::AdRewardDialog*>(&panel)) dialog->Init(type, kOfferAmount);
  };
  // This group gets the plain offer, with no starter bundle after it.
  if (experiments::Exp35Manager::Instance().IsExpA()) {
    shell::UIManager::Instance().Push(shell::PanelType::AdReward, init);
    return;
  }
  // The starter bundle may follow the offer once it has closed: opened any sooner it would stand over the offer, and
  // the player would have to close it to reach the tools.
  shell::UIManager::Instance().Push(shell::PanelType::AdRewardB, [init](shell::BasePanel& panel) {
    init(panel);
    panel.NextAction = [] {
      // The bundle is skipped for this experiment group, for a player who already has it, and when
      // isSameDay reports true. These are tested when the offer closes, so a purchase made
      // meanwhile counts.
      if (experiments::Exp5Manager::Instance().IsExpA() || data::PlayerConfig::Get(data::Flag::StarterBundleBought) ||
          Game().isSameDay())
        return;
      services::AnalysisUtil::Instance().Send_starterbundle_pv("outOfTools");
      shell::UIManager::Instance().Push(shell::PanelType::StarterBundleB);
      Game().ConvertDateTimeToLong(engine::Application::Current().Now());
    };
  });
}

// The unnamed text is ignored; only the source name goes on to the ad. Nothing is given here
// directly: the tools come from the callback that is handed to the ad wrapper.
void GameController::OnAdRewardContinueClick(data::RewardType type, std::string, std::string from, int32_t amount) {
  sound::Click();
  // With no ad views left for this kind, the click does nothing beyond its sound.
  if (!data::PlayerConfig::HasAdTimes(type)) return;
  mediation::AdHelper::UploadRewardClid(fmt::format("rid_{}", GetRealCurrentLevel()));
  // The controller may be gone by the time the ad ends. The callback therefore tests this
  // reference: the ad view is still taken off, but the reward needs a living controller.
  engine::Ref<GameController> self(this);
  mediation::AdHelper::RewardWrapper(
      [self, type, amount] {
        data::PlayerConfig::AdTimesDecrease(type);
        if (self) self->GetReward(type, amount, true);
      },
      from);
}

void GameController::OnAdRewardBuyClick(data::RewardType type, int32_t amount, bool isAd) {
  sound::Click();
  // The flag changes only the source named in the analytics, not the amount given.
  GetReward(type, amount, isAd);
}

void GameController::GetReward(data::RewardType type, int32_t amount, bool isAd) {
  // The count is sent after the addition: 1 tool plus 3 reports 4. A kind without an offer skips
  // this block, yet the buttons are still refreshed and the game still resumes.
  if (const auto offer = OfferOf(type)) {
    shop::Consumables& counter = Count(offer->counter);
    counter.AddCount(amount);
    if (offer->getName)
      services::AnalysisUtil::Instance().SendToolsGet(offer->getName, amount, counter.Count(),
                                                      isAd ? "freeToolAd" : "coinBuy");
  }
  // Runs after the counter has changed, so the buttons check themselves against the new count.
  ResetFunctionCount();
  ResumeGame();
}

void GameController::OnAdRewardClose() {
  sound::Pop();
  ResumeGame();
}

// --- the idle tool tip ------------------------------------------------------------------------------------------

void GameController::PropsTip() {
  auto& tip = experiments::Exp3Props::Instance();
  // No tip plays while a guide's mask is showing; GuideClose clears that flag.
  if (!tip.IsNeedPropsTip() || isNormalGuideMaskShow) return;
  // The two tools are not substitutes: when the tip is for scissors and the magic button cannot be
  // used, the method ends without trying shuffle. Either tip needs a button with its picture, a
  // count above 0 and an unlocked tool.
  if (tip.IsTipScissors()) {
    shop::Consumables& magic = Count(data::Counter::FUN_MAGIC);
    if (MagicButton && MagicButton->frontImg && magic.HasCount() && !magic.IsLocked() && !NoBombs())
      tip.PlayTipAnimation(MagicButton->frontImg->GetNode(), experiments::GamePropsType::Magic);
    return;
  }
  shop::Consumables& shuffle = Count(data::Counter::FUN_SHUFFLE);
  if (ShuffleButton && ShuffleButton->frontImg && shuffle.HasCount() && !shuffle.IsLocked())
    tip.PlayTipAnimation(ShuffleButton->frontImg->GetNode(), experiments::GamePropsType::Shuffle);
}

// --- tool guides ------------------------------------------------------------------------------------------------

void GameController::GuideClose(engine::Node& guide) {
  // Held at 0, so closing a guide that was not counted cannot leave a negative number of open
  // lessons.
  openLessons_ = std::max(0, openLessons_ - 1);
  board::TimeController::ResumeTime("guide close");
  sound::Click();
  base::ComponentExtension::Release(guide);
  // The order matters here. All buttons go back to normal and check their counts first, and only
  // then does the guided one enter guide state; done earlier, that state would be overwritten by
  // this loop.
  for (auto* button : {ChangeButton.Get(), NoBombs() ? nullptr : MagicButton.Get(), ShuffleButton.Get(),
                       FindButton.Get(), RocketButton.Get(), GotoNextButton.Get()})
    if (button) button->SetCurrentState(FunctionButton::ButtonState::Normal);
  ResetFunctionCount();
  if (guideFunctionButton && !(guideFunctionButton == MagicButton && NoBombs())) guideFunctionButton->ToBeGuideState();
  isNormalGuideMaskShow = false;
}

// Uses the taught tool at once, without looking at its count, then remembers its button.
// GuideClose, called last, reads that button to put it in guide state, so the assignment must come
// before it.
void GameController::UseFunctionAndCloseGuide(engine::Node& guide, shell::GuideType type) {
  sound::Click();
  auto normal = [](const engine::Ref<FunctionButton>& button) {
    if (button) button->SetCurrentState(FunctionButton::ButtonState::Normal);
  };
  if (_itemManager) switch (type) {
      case shell::GuideType::Find:
        normal(FindButton);
        // The guide passes true where the button's own handler passes false.
        _itemManager->FunctionShowHint(true);
        guideFunctionButton = FindButton;
        break;
      case shell::GuideType::Magic:
        // Without bombs nothing is used and no button is remembered, but the guide below still
        // closes.
        if (NoBombs()) break;
        _itemManager->StartGame();
        normal(MagicButton);
        if (BombFunction) _itemManager->FunctionMagicLandmine(*BombFunction);
        guideFunctionButton = MagicButton;
        break;
      case shell::GuideType::Shuffle:
        normal(ShuffleButton);
        _itemManager->FunctionShuffleItem(false);
        guideFunctionButton = ShuffleButton;
        break;
      case shell::GuideType::Rocket:
        normal(RocketButton);
        if (RocketFunction) _itemManager->FunctionLaunchRocket(*RocketFunction);
        guideFunctionButton = RocketButton;
        break;
    }
  // Reached for every type, and also when there is no item manager, so the guide cannot stay open.
  GuideClose(guide);
}

void GameController::ChangeFunctionButtonState() {
  const int32_t n = GetRealCurrentLevel();
  auto& unlock = experiments::Exp16FuncInterval::Instance();
  auto follow = [&](const engine::Ref<FunctionButton>& button, experiments::FunctionType type) {
    if (!button) return;
    // Only the exact level counts: with a threshold of 7 the button is guided on level 7 and
    // leaves guide state on 6 or 8. The change and next buttons are not handled here.
    if (n == unlock.GetFunctionThreshold(int32_t(type)))
      button->ToBeGuideState();
    else
      button->ExitGuideState();
  };
  follow(FindButton, experiments::FunctionType::Find);
  if (!NoBombs()) follow(MagicButton, experiments::FunctionType::Magic);
  follow(RocketButton, experiments::FunctionType::Rocket);
  follow(ShuffleButton, experiments::FunctionType::Shuffle);
}

// --- the first tutorial's skip ----------------------------------------------------------------------------------

void GameController::LoadGuideSkipView() {
  if (!GuideSkipContainer) return;
  // The container is switched on before the load begins, so the button's parent is already active
  // when it arrives.
  GuideSkipContainer->SetActive(true);
  Start(LoadGuideSkipTask());
}

engine::Task<> GameController::LoadGuideSkipTask() {
  const engine::Ref<engine::Node>& skip =
      co_await engine::Assets::Instance().InstantiateAsync("Guide/GuideSkip", GuideSkipContainer.Get());
  // If the item does not load, the tutorial goes on without a skip button.
  if (!skip) co_return;
  if (auto* button = skip->GetInChildren<engine::Button>(true)) button->OnClick.Add(this, &GameController::GuideSkip);
}

void GameController::GuideSkip() {
  // The skip is reported only when the tutorial was opened from the home screen's how-to-play.
  if (FromHomeHowToPlay) services::AnalysisUtil::Instance().send_guide_tutorial_skip(guideStep);
  sound::Click();
  // Only a player still at level 0 is moved on by one; for anyone further on, the current level is
  // left alone.
  if (data::PlayerConfig::GetLevel() == 0) Game().SetCurrentLevel(Game().CurrentLevel() + 1);
  if (TipContiner) TipContiner->SetActive(false);
  SetGameMask(false);
  // The hand, tips and guide layers are taken away before OnVictory, so nothing of the tutorial is
  // left over the result.
  ReleaseHand();
  ReleaseGuideItems();
  if (ContentGuide) ContentGuide->SetActive(false);
  if (HighLightContiner) HighLightContiner->SetActive(false);
  if (GuideSkipContainer) GuideSkipContainer->SetActive(false);
  OnVictory("skip");
}

// --- developer shortcuts ----------------------------------------------------------------------------------------

engine::Task<> GameController::InitDebugView() {
  // Outside debug mode, or without the container, nothing is loaded.
  if (!debug::DebugController::isDebugMode() || !DebugViewContainer) co_return;
  DebugViewContainer->SetActive(true);
  co_await engine::Assets::Instance().InstantiateAsync(debug::kDebugViewAddress, DebugViewContainer.Get());
}

void GameController::ToLevel(int32_t level) {
  auto& game = Game();
  if (game.IsNormalMode()) {
    const int32_t to = std::max(1, level);
    game.SetCurrentLevel(to);
    // The stored level is only ever raised. With a best level of 40, a jump to 12 plays level 12
    // and keeps 40. Zero and negative input becomes level 1.
    if (to > game.NormalMaxLevel()) data::settings::SetInt(data::keys::kLevel, to);
  } else if (game.IsActivityMode()) {
    ToActivityLevel(level);
  }
  // The reset follows in any mode, so in a mode that is neither normal nor activity the current
  // level simply starts again.
  ResetGame("debug");
}

void GameController::ToActivityLevel(int32_t level) {
  auto& game = Game();
  const int32_t to = std::max(1, level);
  game.CurrentActivityLevel = to;
  // Follows the same rule as normal mode: the current level may go down, while the stored one only
  // goes up.
  if (to > game.ActivityMaxLevel()) data::settings::SetInt(data::keys::kActivityLevel, to);
}

void GameController::RandomFunctionClick() {
  if (!_itemManager) return;
  // The values 0 to 4 each pick one tool and any other value does nothing. The tools are called
  // directly, so neither counts nor the offer at 0 come into play.
  switch (engine::Application::Current().Rng().Range(0, 6)) {
    case 0: _itemManager->FunctionChangeSprite(); break;
    case 1:
      if (BombFunction) _itemManager->FunctionMagicLandmine(*BombFunction);
      break;
    case 2: _itemManager->FunctionShuffleItem(false); break;
    case 3: _itemManager->FunctionShowHint(false); break;
    case 4:
      if (RocketFunction) _itemManager->FunctionLaunchRocket(*RocketFunction);
      break;
    default: break;
  }
}

}  // namespace play
