// The mini games' hub: energy in the settings store, the start of a game, the configuration tables, the progress
// reports to the running scene, the play count, the analytics events and the interstitials.
#include "sidemodes/mini_game_manager.h"

#include <chrono>

#include "data/player_config.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/settings_store.h"
#include "engine/scene/assets.h"
#include "mediation/game/ad_helper.h"
#include "services/analysis_util.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "sidemodes/minigame/mini_game_config.h"
#include "sidemodes/minigame/mini_game_rules.h"
#include "sidemodes/minigame/mini_game_scenes.h"

namespace sidemodes {

namespace {
constexpr std::string_view kChannel = "MiniGame";
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
}  // namespace

MiniGameManager& MiniGameManager::Instance() {
  static engine::RunLocal<MiniGameManager> instance;
  return *instance;
}

// --- energy ----------------------------------------------------------------------------------------------------------

int32_t MiniGameManager::Today() {
  using namespace std::chrono;
  // The offset is added before the day is cut off, so the day changes at local midnight: 23:30 UTC
  // at an offset of +3600 seconds already counts as the next day. January 1 gives 1 and February 1
  // gives 32.
  auto& app = engine::Application::Current();
  const auto now = app.Now();
  const auto local = now + seconds(app.Wall().UtcOffsetSeconds(now));
  const auto day = floor<days>(local);
  const year_month_day date(day);
  const sys_days newYear = year_month_day(date.year(), January, std::chrono::day(1));
  return int32_t((day - newYear).count()) + 1;
}

int32_t MiniGameManager::GetPhCount() {
  // -1 stands for a count that was never stored; the first read then writes the full amount, so
  // later reads find a real number.
  int32_t count = Store().GetInt(PhCountKey, -1);
  if (count == -1) {
    count = MaxPh;
    Store().SetInt(PhCountKey, count);
  }
  engine::LogInfo(kChannel, "Ph count {}", count);
  return count;
}

// Only the day of the year is kept; a clock set back behind the last daily reset counts as the day already had, so
// that moving it back and forth refills nothing.
bool MiniGameManager::IsCanPlayMiniGame() {
  // A new day refills as a side effect of asking. The refill does not store the date, so the
  // answer stays true and the count full until a started game records today. With no date stored,
  // GetLastConsumePhDate returns today and the count decides.
  if (Today() == GetLastConsumePhDate() || data::PlayerConfig::IsClockSetBack()) return GetPhCount() > 0;
  ResetPh();
  return true;
}

int32_t MiniGameManager::GetLastConsumePhDate() { return Store().GetInt(PhUpdateKey, Today()); }

void MiniGameManager::SetConsumePhTime() {
  // While the clock is set back the old date stays, so the earlier day is not recorded as the last
  // one played. The flush also writes out the count that ConsumeOnePh has just lowered.
  if (!data::PlayerConfig::IsClockSetBack()) Store().SetInt(PhUpdateKey, Today());
  Store().Flush();
}

// Has no lower bound of its own; PlayMiniGame calls it only after IsCanPlayMiniGame has agreed.
void MiniGameManager::ConsumeOnePh() { Store().SetInt(PhCountKey, Store().GetInt(PhCountKey, MaxPh) - 1); }

void MiniGameManager::ResetPh() { Store().SetInt(PhCountKey, MaxPh); }

void MiniGameManager::ShowPhTip(engine::Node* parent, bool isSuccess) {
  shell::UIManager::Instance().ShowTextTip(isSuccess, kPhTip, parent, true);
}

// --- starting a game -------------------------------------------------------------------------------------------------

void MiniGameManager::PlayMiniGame(engine::Node* parent, MiniGameType gameType) {
  // Asked first because this call may also refill the energy for a new day.
  if (!IsCanPlayMiniGame()) {
    ShowPhTip(parent, false);
    return;
  }
  // The rules read all three tables at their first start; without them the game cannot be built.
  if (!ConfigLoaded()) {
    engine::LogWarning(kChannel, "the mini-game tables have not loaded; the start of {} is refused",
                       TypeName(gameType));
    // Asks again for the tables still absent, so a later tap can succeed. No energy has been spent
    // at this point.
    LoadGameConfigData();
    return;
  }
  InitGameConfig(gameType);
  // InitManager fails when one of the type's three records is absent. InitGameConfig has already
  // set the type by then, so it is cleared again before the refusal.
  if (!absGameManager_ || !absGameManager_->IsInited()) {
    engine::LogWarning(kChannel, "no configuration for {}; the start is refused", TypeName(gameType));
    CurrentGameType.reset();
    return;
  }
  // Energy is paid only past both refusals. The count goes down before SetConsumePhTime, whose
  // flush then stores count and date together.
  shell::SceneController::Instance().ToMiniGame(gameType);
  ConsumeOnePh();
  SetConsumePhTime();
}

// Picks the rules object that the getters and progress calls below forward to. The choice outlives
// CloseGame, which clears just the type, so a reward can still be asked for.
void MiniGameManager::InitGameConfig(MiniGameType gameType) {
  CurrentGameType = gameType;
  if (gameType == MiniGameType::iq)
    absGameManager_ = &IqGameManagerImpl::Instance();
  else
    absGameManager_ = &HighHeelGameManagerImpl::Instance();
  absGameManager_->InitManager();
}

// With no type set this falls through to the high-heel scene. Either Instance may return null when
// its scene is not open, which is why the callers here test the result.
BaseMiniGame* MiniGameManager::GameController() const {
  if (CurrentGameType == MiniGameType::iq) return IQMiniGame::Instance();
  return HighHeelMiniGame::Instance();
}

bool MiniGameManager::IsHighHeelMiniGame() const { return CurrentGameType == MiniGameType::highHeel; }

void MiniGameManager::UpdateSelect(engine::Node& view) {
  if (BaseMiniGame* game = GameController()) game->UpdateSelect(view);
}

void MiniGameManager::CloseGame() { CurrentGameType.reset(); }

// --- configuration ---------------------------------------------------------------------------------------------------

namespace {
template <class So>
void LoadOne(const So*& slot, std::string_view name, const engine::Lifetime& owner) {
  // A filled slot is left alone, so LoadGameConfigData may be called repeatedly and asks just for
  // the tables it still lacks.
  if (slot) return;
  if (!engine::Assets::Instance().Has(So::kAddress)) {
    engine::LogWarning(kChannel, "{} opHandler Failed {}", name, "no such asset");
    return;
  }
  auto load = engine::Assets::Instance().LoadAsync<So>(So::kAddress);
  // The callback writes through a reference to the hub's member, so the slot must still exist when
  // the load ends; the hub's own lifetime is passed as the owner. An empty result leaves the slot
  // null, and ConfigLoaded stays false.
  load.OnCompleted(owner, [&slot, name](So* const& result) {
    if (result)
      slot = result;
    else
      engine::LogWarning(kChannel, "{} opHandler  None", name);
  });
}
}  // namespace

void MiniGameManager::LoadGameConfigData() {
  LoadOne(miniGameTypeConfigSo_, "MiniGameTypeConfigSo", lifetime_);
  LoadOne(miniGameLevelSo_, "MiniGameLevelSo", lifetime_);
  LoadOne(miniGameInfoSo_, "MiniGameInfoSo", lifetime_);
}

bool MiniGameManager::ConfigLoaded() const { return miniGameTypeConfigSo_ && miniGameLevelSo_ && miniGameInfoSo_; }

// Null stands for an absent table here and in the next two getters; InitManager takes a null
// record as a reason to fail.
const MiniGameTypeConfig* MiniGameManager::GetMiniGameTypeConfig(MiniGameType type) const {
  return miniGameTypeConfigSo_ ? miniGameTypeConfigSo_->GetGameTypeConfigViaType(type) : nullptr;
}
const MiniGameInfo* MiniGameManager::GetMiniGameInfo(MiniGameType type) const {
  return miniGameInfoSo_ ? miniGameInfoSo_->GetMiniGameInfoViaType(type) : nullptr;
}
const MiniGameLevel* MiniGameManager::GetMiniGameLevel(MiniGameType type) const {
  return miniGameLevelSo_ ? miniGameLevelSo_->GetMiniGameLevelViaType(type) : nullptr;
}

board::LevelData MiniGameManager::GetMiniGameLevelData() const {
  board::LevelData level;
  // Before a game type has been chosen the board is 5 x 8, the same as the rules' defaults.
  level.Column = absGameManager_ ? absGameManager_->Column : 5;
  level.Row = absGameManager_ ? absGameManager_->Row : 8;
  level.Time = 120;
  return level;
}

int32_t MiniGameManager::GetGameBg() const { return absGameManager_ ? absGameManager_->RandomGameBg() : 0; }
// Draws at random on each call, so two calls may differ; a caller that needs one picture set must
// keep the result.
int32_t MiniGameManager::GetTileStyle() const { return absGameManager_ ? absGameManager_->RandomTileId() : 0; }
int32_t MiniGameManager::GetGameLimitTime() const {
  return absGameManager_ ? absGameManager_->GetGameLimitTime() : 120;
}
dialogs::ItemData MiniGameManager::GetReward(bool isVictory) const {
  return absGameManager_ ? absGameManager_->GetReward(isVictory) : dialogs::ItemData{dialogs::ItemType::Gold, 0};
}

// --- scene forwarding ------------------------------------------------------------------------------------------------

engine::Vec2 MiniGameManager::GetGameCenterPosition() const {
  BaseMiniGame* game = GameController();
  return game ? game->GetGameCenter() : engine::Vec2{0, 0};
}

void MiniGameManager::SetGameSeparators(const std::vector<std::pair<float, float>>& positions) {
  if (BaseMiniGame* game = GameController()) game->SetGameSeparators(positions);
}

void MiniGameManager::SetGameCenterPositions(const board::ItemBase& start, const board::ItemBase& end) {
  if (BaseMiniGame* game = GameController()) game->SetCenterPositions(start, end);
}

// --- progress --------------------------------------------------------------------------------------------------------

void MiniGameManager::Report(std::pair<float, float> progress) {
  // The callback is the running scene, set in its Awake and removed in its OnDestroy; between
  // scenes reports are dropped.
  if (callback_) callback_->UpdateProgress(progress.first, progress.second);
}

// The seconds must return to 0 with the progress, because TimeUpdate uses them to find the first
// tick and the end events send them as the duration.
void MiniGameManager::Reset() {
  if (absGameManager_) absGameManager_->ResetProgress();
  userCostTimeSeconds_ = 0;
}

void MiniGameManager::TimeUpdate() {
  // Called once for each clock update. The first one after Reset reports the starting value
  // without a drain; from the second on the rules drain. With a drain of 3 the IQ reads 150, then
  // 147, then 144.
  ++userCostTimeSeconds_;
  if (userCostTimeSeconds_ >= 2)
    ReduceProgress();
  else if (absGameManager_)
    Report(absGameManager_->GetCurrentProgress());
}

void MiniGameManager::ReduceProgress() {
  // The high-heel rules return (0, 0), yet the report still matters: the scene's UpdateProgress is
  // where it checks whether its time has run out.
  if (absGameManager_) Report(absGameManager_->ReduceProgress());
}

void MiniGameManager::IncreaseProgress() {
  if (absGameManager_) Report(absGameManager_->IncreaseProgress());
}

// --- counting and analytics ------------------------------------------------------------------------------------------

int32_t MiniGameManager::GetMiniGameCount() const { return Store().GetInt(MiniGameCountKey, 0); }
void MiniGameManager::UpdateMiniGameCount() { Store().SetInt(MiniGameCountKey, GetMiniGameCount() + 1); }

// An unset type gives an empty name, so the events below must be sent before CloseGame or a quit
// clears the type.
std::string_view MiniGameManager::TypeName(std::optional<MiniGameType> type) {
  if (!type) return "";
  return *type == MiniGameType::iq ? "iq" : *type == MiniGameType::highHeel ? "highHeel" : "";
}

// Despite the name, this and the next two serve both games: the type sent is the current one. The
// count has to be raised before the start event, so that the first game is sent as 1.
void MiniGameManager::SendIqGameStart() { SendMiniGameStart(TypeName(CurrentGameType), GetMiniGameCount()); }
void MiniGameManager::SendIqGameOver() { SendMiniGameOver(TypeName(CurrentGameType), userCostTimeSeconds_); }
void MiniGameManager::SendIqGameWin() { SendMiniGameWin(TypeName(CurrentGameType), userCostTimeSeconds_); }

void MiniGameManager::SendMiniGameStart(std::string_view type, int32_t count) {
  const services::EventParameter parameters[] = {{"type", type}, {"count", count}};
  services::AnalysisUtil::Instance().SendEvent("mini_game_start", parameters);
}

void MiniGameManager::SendMiniGameOver(std::string_view type, int32_t duration) {
  const services::EventParameter parameters[] = {{"type", type}, {"duration", std::to_string(duration)}};
  services::AnalysisUtil::Instance().SendEvent("mini_game_over", parameters);
}

void MiniGameManager::SendMiniGameWin(std::string_view type, int32_t duration) {
  const services::EventParameter parameters[] = {{"type", type}, {"duration", std::to_string(duration)}};
  services::AnalysisUtil::Instance().SendEvent("mini_game_win", parameters);
}

void MiniGameManager::SendMiniGamePV(std::string_view from) {
  const services::EventParameter parameter{"from", from};
  services::AnalysisUtil::Instance().SendEvent("mini_game_pv", std::span(&parameter, 1));
}

// --- advertisements ------------------------------------------------------------------------------------------------

void MiniGameManager::ShowBanner() { mediation::AdHelper::ShowBanner("mini_game"); }

void MiniGameManager::ShowQuitInterstitial(std::function<void()> action) {
  mediation::AdHelper::UploadInterClid("outside");
  mediation::AdHelper::InterstitialWrapper("minigame_quit", std::move(action), false);
  // Cleared as soon as the wrapper returns, not inside the action, so the action must not rely on
  // the type still being set.
  CurrentGameType.reset();
}

// Leaves the type alone: HandleResult has already called CloseGame before the reward panel can
// lead here.
void MiniGameManager::ShowVictoryInterstitial(std::function<void()> action) {
  mediation::AdHelper::UploadInterClid("outside");
  mediation::AdHelper::InterstitialWrapper("minigame_win", std::move(action), false);
}

void MiniGameManager::ShowFailInterstitial(std::function<void()> action) {
  mediation::AdHelper::UploadInterClid("outside");
  mediation::AdHelper::InterstitialWrapper("minigame_over", std::move(action), false);
}

}  // namespace sidemodes
