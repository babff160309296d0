// The loading controller of load_module.h: creation settles consent and builds the chain, the start runs the fixed
// sequence of checks, and every frame the bar follows the chain's progress.
#include <fmt/format.h>

#include "base/logging/log_utils.h"
#include "board/tile_factory.h"
#include "board/tile_save_manager.h"
#include "data/game_instance.h"
#include "data/local_storage.h"
#include "data/player_config.h"
#include "debug/debug_controller.h"
#include "dialogs/small_dialogs.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "experiments/exp16_func_interval.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_module.h"
#include "experiments/experiment_switches.h"
#include "kit/kit.h"
#include "mediation/game/ad_helper.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "purchasing/iap_util.h"
#include "services/analysis_util.h"
#include "services/framework/container.h"
#include "services/framework/service_locator.h"
#include "shell/adaptation.h"
#include "shell/audio_controller.h"
#include "shell/base_panel.h"
#include "shell/load_module.h"
#include "shell/theme_switch.h"
#include "shop/consumables.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace shell {

namespace {
// Three situations lead into loading: consent is already stored, no consent menu can be shown, or
// the player agrees and the menu has hidden. All of them meet in ToLoading, where started_ lets
// the first call through and drops the rest. consentShowing_ limits the agree button and the text
// links to the time the menu waits for an answer. Awake must come before OnStart, because it
// queues the modules that ToLoading starts and finds the nodes that UpdateProgress writes to.
// Returning players also get their older tile and star records carried over, each pass guarded by
// a saved flag.
engine::RunLocal<engine::Ref<LoadingController>> current;

// Ids of the two tile sets whose ownership InheritTileStates also reads from a counter, TILE_32 or
// TILE_33.
constexpr int32_t kTileSet32 = 32;
constexpr int32_t kTileSet33 = 33;
// OnStart replaces this background with background 0 once the current activity is cleared or
// finished.
constexpr int32_t kEventBackground = 10;
constexpr float kBackgroundAspect = 1080.f / 1920.f;  // the loading picture's width over height

// The flags a first opening sets, so that the features they guard start in their new-player state.
constexpr data::Flag kNewPlayerFlags[] = {
    data::Flag::HaveCloseFestivalTest, data::Flag::ScoreGuideFlag, data::Flag::LandMineFlag,
    data::Flag::RewardResourceFlag,    data::Flag::ReduceItemFlag, data::Flag::BottomFunctionFlag,
    data::Flag::FirstExp22Flag,
};

void PlayClick() {
  if (auto* audio = data::GameInstance::Instance().CurrentAudioController.Alive()) audio->PlayDialogClick();
}
}  // namespace

// OnDestroy leaves current as it is; the Alive() test is what turns the answer to null once the
// controller has gone.
LoadingController* LoadingController::GetLoadingController() { return current->Alive(); }

int32_t LoadingController::GetStarsNyLevel(int32_t level) { return progression::StarStore().GetLevelStars(level); }

void LoadingController::Awake() {
  *current = this;
  if (data::PlayerConfig::IsAgreePrivacy()) {
    // A player who agreed in an earlier run never receives the new player's stock.
    data::PlayerConfig::Set(data::Flag::NeedInitConfig, false);
  } else {
    if (auto* privacy = services::framework::K::Resolve<services::analysis::IPrivacy>()) {
      // Tells OnDestroy that there is something to release. It is set before the page loads, so
      // the release also runs when LoadPrivacyWeb returned null.
      privacyResolved_ = true;
      if (auto* web = privacy->LoadPrivacyWeb()) {
        web->OnAgreeEvent().Add(this, [privacy] { privacy->SetPrivacyIsRefused(false); });
        web->OnRefuseEvent().Add(this, [privacy] { privacy->SetPrivacyIsRefused(true); });
      }
    }
  }
  // The four weights, 20 + 30 + 10 + 40, add up to 100, the full scale that UpdateProgress divides
  // by. Keep that sum when adding a module or changing a weight.
  moduleManager_.AppendModule(std::make_shared<LoadSystem::RemoteConfigModule>(kRemoteWeight));
  moduleManager_.AppendModule(std::make_shared<experiments::ExperimentModule>(kExperimentWeight));
  moduleManager_.AppendModule(std::make_shared<ConfigModule>(kConfigWeight));
  // Kept as a member besides being queued, because ToLoading launches the scene through it and
  // ScenePreload hands it out.
  sceneModule_ = std::make_shared<SceneLoadModule>(kSceneWeight);
  moduleManager_.AppendModule(sceneModule_);

  auto& game = data::GameInstance::Instance();
  game.UseMapMode = true;
  game.UseThemeMode = true;

  // A scene without the bar still loads: both references then stay empty.
  if (engine::Node* bar = engine::Scenes::Instance().FindByName("loading-progress")) {
    progressFill_ = bar->Find("fill");
    if (engine::Node* caption = bar->Find("caption")) progressCaption_ = caption->Get<engine::Label>();
  }
}

void LoadingController::OnStart() {
  if (background) AdaptationUtil::Instance().DoAdaptationBg(*background, kBackgroundAspect);
  auto& game = data::GameInstance::Instance();
  game.CurrentChallengeMode = data::ChallengeMode::None;
  data::UserUpgradeManager::Instance().CheckGameVersion();
  experiments::Exp9TileLockManager::Instance().InitExp9();
  experiments::Exp16FuncInterval::Instance().InitExp();

  if (data::PlayerConfig::IsFirstOpen()) {
    // FirstExp22Flag is among these, so FirstGetStars returns at once on this player's later
    // starts. TileStateInheritFlag is not, so the tile pass still runs at the first start that
    // counts as a return.
    for (data::Flag flag : kNewPlayerFlags) data::PlayerConfig::Set(flag, true);
    data::PlayerConfig::Run().IsNewPlayer = true;
    data::VersionLogic::SetInstallVersion();
  } else {
    // The tile pass waits a frame before it touches anything, so the rest of OnStart runs before
    // any tile is unlocked by it.
    Start(InheritTileStates());
    FirstGetStars();
    if (experiments::Exp20MileStone::Instance().IsExpB())
      data::PlayerConfig::MileStoneUnlockCheck(data::PlayerConfig::Count(data::Counter::NORMAL_StoneStar).Count());
  }
  experiments::ExpManager::Instance().InitExp();

  services::AnalysisUtil::Instance().SetUserProperty(
      "user_star", std::to_string(data::PlayerConfig::Count(data::Counter::NORMAL_StoneStar).Count()));
  services::AnalysisUtil::Instance().SetUserProperty(
      "user_levelstar", std::to_string(data::PlayerConfig::Count(data::Counter::NORMAL_STARS).Count()));
  services::AnalysisUtil::Instance().SetUserProperty("removeAds", data::PlayerConfig::AdRemoved() ? "True" : "False");
  // The desktop loop already paces 60 frames a second; only the log switch is ours to set.
  base::logging::LogUtils::SetLogEnabled(debug::DebugController::isDebugMode());
  services::AnalysisUtil::Instance().send_app_open();

  if (data::PlayerConfig::IsAgreePrivacy()) {
    ToLoading();
  } else if (ShowConsentMenu()) {
    // From here the chain waits for OnAgree, while the remaining steps of OnStart still run.
    consentShowing_ = true;
  } else {
    // No consent menu in this build: the game goes on, asking again at the next start.
    engine::LogInfo("Load Module", "no consent menu; loading goes on");
    ToLoading();
  }
  mediation::AdHelper::Initialize();
  purchasing::IAPUtil::Instance().Init();

  // The body is empty because the condition does the work. The loop ends only when first comes
  // back false, so CheckChapterReward(true) must reach that answer or the start never finishes.
  if (game.UseMapMode)
    while (game.CheckChapterReward(true).first) {
    }
  if (game.CurrentBackground() == kEventBackground &&
      sidemodes::ActivityManager::Instance().IsCurrentActivityClearanceOrFinished())
    game.SetCurrentBackground(0);
  // Comes after the reset above, so the theme switch sees background 0 and not the event
  // background just dropped.
  if (game.ThemeSwitch) game.ThemeSwitch->Check(game.CurrentBackground());
  sidemodes::DailyPuzzleManager::Instance().OnLoading();
}

// Also runs while the consent menu holds the chain back, so the manager gets updates before
// BoostEngine has been called.
void LoadingController::Update() { moduleManager_.UpdateProgress(); }

void LoadingController::OnDestroy() {
  if (!privacyResolved_) return;
  if (auto* privacy = services::framework::K::Resolve<services::analysis::IPrivacy>()) privacy->ReleasePrivacyWeb();
}

void LoadingController::ToLoading() {
  if (started_) return;
  started_ = true;
  // The launch callback holds its own share of the scene module, so the module outlives this
  // controller if the callback does.
  moduleManager_.BoostEngine(
      *this, [this](int32_t progress) { UpdateProgress(progress); },
      [module = sceneModule_] { module->LaunchScene(); });
}

void LoadingController::UpdateProgress(int32_t current) {
  // The cast comes first because an integer division would give 0 for every value below 100. A
  // progress of 45 fills 0.45 of the bar and reads "45%".
  const float fill = static_cast<float>(current) / 100.f;
  kit::Bar{nullptr, progressFill_.Alive(), nullptr}.Set(fill);
  if (auto* caption = progressCaption_.Alive()) caption->SetText(fmt::format("{}%", current));
}

void LoadingController::OnAgree() {
  if (!consentShowing_) return;
  // Cleared before anything else happens, so a second tap during the hiding does not report or
  // store the consent again.
  consentShowing_ = false;
  services::AnalysisUtil::Instance().send_app_privacy();
  PlayClick();
  data::PlayerConfig::AgreePrivacy();
  if (auto* privacy = services::framework::K::Resolve<services::analysis::IPrivacy>())
    privacy->SetPrivacyIsRefused(false);
  // Runs when the view has finished hiding, by which time the controller may be gone; hence the
  // reference that is tested, not a plain this.
  auto next = [self = engine::Ref<LoadingController>(this)] {
    if (self) self->ToLoading();
  };
  // With no view to hide, the last branch goes on at once, so the chain does not wait for a
  // callback nobody would make.
  if (data::GameInstance::Instance().PrivacyPolicyABTest() && PrivacyDialogB) {
    PrivacyDialogB->Exit(nullptr, [next](BasePanel&) { next(); });
  } else if (consentMenu_) {
    consentMenu_->Hidden(next);
  } else {
    next();
  }
}

void LoadingController::OpenTermsOfService() {
  OpenPrivacyWeb(services::analysis::PrivacyAgreementType::TermsOfService);
}
void LoadingController::OpenPrivacyPolicy() { OpenPrivacyWeb(services::analysis::PrivacyAgreementType::PrivacyPolicy); }

void LoadingController::OpenPrivacyWeb(services::analysis::PrivacyAgreementType type) {
  if (auto* privacy = services::framework::K::Resolve<services::analysis::IPrivacy>()) privacy->OpenPrivacyWeb(type);
}

// False means that the caller should load without asking: either the asset is absent or what it
// created carries no MenuDialog.
bool LoadingController::ShowConsentMenu() {
  auto& assets = engine::Assets::Instance();
  if (!assets.Has(kConsentMenuAddress)) return false;
  engine::Node* menu = assets.Instantiate(kConsentMenuAddress, &GetNode());
  auto* dialog = menu ? menu->Get<dialogs::MenuDialog>() : nullptr;
  if (!dialog) return false;
  consentMenu_ = dialog;
  dialog->Show({});
  return true;
}

void LoadingController::OnConsentTextClick(const std::optional<std::string>& link) {
  if (!consentShowing_ || !link) return;
  if (*link == "0") OpenTermsOfService();
  if (*link == "1") OpenPrivacyPolicy();
}

// Rebuilds the star total from the player's level, once. The flag is written after the total, so
// an interrupted pass is repeated at the next start.
void LoadingController::FirstGetStars() {
  if (data::PlayerConfig::Get(data::Flag::FirstExp22Flag)) return;
  progression::StarStore().SetToTolStar(data::PlayerConfig::GetLevel());
  data::PlayerConfig::Set(data::Flag::FirstExp22Flag, true);
}

engine::Task<> LoadingController::InheritTileStates() {
  if (data::PlayerConfig::Get(data::Flag::TileStateInheritFlag)) co_return;
  co_await engine::NextFrame();
  auto& saved = board::TileSaveManager::Instance();
  board::TileFactory catalogue;
  const bool own32 = data::PlayerConfig::Count(data::Counter::TILE_32).Count() > 0;
  const bool own33 = data::PlayerConfig::Count(data::Counter::TILE_33).Count() > 0;
  for (const auto& row : experiments::Exp9TileLockManager::Instance().GetAllTilesData()) {
    if (!row) continue;
    const int32_t id = row->TileId;
    // Any one source is enough. With a TILE_32 count of 1, tile 32 counts as unlocked even if the
    // catalogue and the saved states both say no; other ids depend on those two alone.
    const bool unlocked = catalogue.GetUnlockState(id) || saved.GetTileUnLockState(id) || (id == kTileSet32 && own32) ||
                          (id == kTileSet33 && own33);
    // Tiles for which IsTileDefault is false are left as they are.
    if (unlocked && data::PlayerConfig::IsTileDefault(id)) data::PlayerConfig::UnLockTiles(id);
  }
  // Set after the whole list, so a run that ends during the frame's wait starts the pass again
  // next time.
  data::PlayerConfig::Set(data::Flag::TileStateInheritFlag, true);
}

}  // namespace shell
