// What the board asks of its neighbours (see neighbours.h): calls to their single instances.
#include "board/neighbours.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/cube_way_finder.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "board/level_data.h"
#include "board/level_manager.h"
#include "board/tile_data.h"
#include "board/tile_factory.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/guide_config.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"
#include "experiments/exp3_props.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_switches.h"
#include "play/combo_controller.h"
#include "play/game_controller.h"
#include "play/hand.h"
#include "play/tool_functions.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/level_guide_error_manager.h"
#include "sidemodes/daily_puzzle_manager.h"
#include "sidemodes/mini_game_manager.h"

namespace board::neighbours {

namespace {

// Voices that this file started on the mixer itself, kept between calls so that a later call can
// stop, pause or resume them. They are used only while no sound controller is alive. 0 means that
// no voice is held: it is the starting value and what StopTick writes back.
struct State {
  engine::Mixer::Voice tick = 0;
  engine::Mixer::Voice uncut = 0;
};
engine::RunLocal<State> state;
// The fallback picture loader of LoadPictures, kept between calls and used when no level
// controller offers a factory of its own.
engine::RunLocal<TileFactory> pictures;

// The text goes in as an argument of "{}" and not as the format itself, so braces inside a report
// are printed as they are.
void Analytics(std::string_view text) { engine::LogInfo("Analytics", "{}", text); }

}  // namespace

// --- the level controller --------------------------------------------------------------------------------------------

bool HasLevelController() { return play::GameController::Instance() != nullptr; }

// Routes a tap to one receiver. The order decides: a level controller takes the tap even if a
// current board exists as well, a board gets it only without a controller, and the mini games get
// what is left.
void UpdateSelect(engine::Node& view) {
  if (auto* controller = play::GameController::Instance()) {
    controller->UpdateSelect(view);
  } else if (ItemManager* board = ItemManager::Current()) {
    board->OnItemClick(view);  // a board on its own (the developer tools and tests)
  } else {
    sidemodes::MiniGameManager::Instance().UpdateSelect(view);
  }
}

void ReleaseGuideItems() {
  if (auto* controller = play::GameController::Instance()) controller->ReleaseGuideItems();
}

// Falls back to "board/tile" in two cases: there is no level controller, or the controller answers
// with an empty name. The caller therefore gets a non-empty picture name either way.
std::string TileBackground() {
  std::string picture;
  if (auto* controller = play::GameController::Instance()) picture = controller->GetTileBg();
  return picture.empty() ? std::string("board/tile") : picture;
}

// Without a level controller nothing counts as restarting, so the answer is false.
bool LevelRestarting() {
  auto* controller = play::GameController::Instance();
  return controller && controller->mIsRestart;
}

// The controller's own level number wins while a level screen exists; otherwise the game-wide
// current level stands in, so a board on its own still has a number to report.
int32_t RealCurrentLevel() {
  if (auto* controller = play::GameController::Instance()) return controller->GetRealCurrentLevel();
  return data::GameInstance::Instance().CurrentLevel();
}

// Null has two causes that the caller can't tell apart: no level controller, or a controller whose
// highlight node is no longer alive.
engine::Node* HighlightLayer() {
  auto* controller = play::GameController::Instance();
  return controller ? controller->HighLightContiner.Alive() : nullptr;
}

// Adds one use to the controller's counter for this tool. Without a level controller nothing is
// counted.
void CountToolUse(Tool tool) {
  auto* controller = play::GameController::Instance();
  if (!controller) return;
  // The position in this list is the numeric value of Tool, so the list must keep the enum's
  // order: value 0 raises Cloth_use, value 3 raises Find_use. A new tool needs its counter added
  // at the matching place, because the index below is used without a range check and must lie
  // within 0 to 5.
  int32_t* counters[] = {&controller->Cloth_use, &controller->Magic_use,  &controller->Shuffle_use,
                         &controller->Find_use,  &controller->Rocket_use, &controller->Next_use};
  ++*counters[static_cast<size_t>(tool)];
}

void AddAccumulateCombo() {
  if (auto* controller = play::GameController::Instance())
    if (auto* combo = controller->ComboController.Alive()) combo->AddAccumulateCombo();
}

// 0 when there is no level controller or its combo controller is no longer alive.
int32_t TakeStageMaxCombo() {
  if (auto* controller = play::GameController::Instance())
    if (auto* combo = controller->ComboController.Alive()) return combo->GetStageMaxCombo();
  return 0;
}

void ComputeStarLevel() {
  if (auto* controller = play::GameController::Instance()) controller->GetStarLevel();
}

// Prefers the level controller's factory and uses the one held here when the controller is absent
// or has no factory, so a board on its own still gets its pictures.
std::vector<std::string> LoadPictures(int32_t pictureSet) {
  if (auto* controller = play::GameController::Instance())
    if (auto* factory = controller->TileFactory()) return factory->LoadImg(pictureSet);
  return pictures->LoadImg(pictureSet);
}

// --- the tutorial hand and the booster effects -----------------------------------------------------------------------

void SwitchHandSelect(play::Hand* hand, Item* before, Item* now) {
  // No hand, or one whose view has gone: nothing to move.
  if (hand && hand->ViewObject) hand->SwitchSelect(before, now);
}

std::tuple<std::shared_ptr<play::Hand>, Item*, Item*> HandOnePair(std::string_view handTemplate, CubeWayFinder& finder,
                                                                  std::span<Item* const> tiles,
                                                                  std::function<void(engine::Node&)> highlight) {
  return play::NoviceGuideLogic::HandOnePair(handTemplate, finder, tiles, std::move(highlight));
}

void DefuseBomb(play::BombFunction& tool, Item& bomb, std::function<void(Item&)> done,
                std::span<const engine::Ref<engine::Node>> targets) {
  tool.Disposal(bomb, std::move(done), targets);
}

// Slot i becomes the launcher's completion callback i. The callbacks are moved in before Launch,
// so they are in place when the rockets start.
void LaunchRockets(play::RocketFunction& launcher, std::vector<std::function<void(int32_t)>> slots,
                   std::span<const engine::Ref<engine::Node>> targets) {
  // The list grows but never shrinks. With three entries and two new slots, entries 0 and 1 are
  // replaced and entry 2 keeps its earlier callback.
  if (launcher.OnComplete.size() < slots.size()) launcher.OnComplete.resize(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) launcher.OnComplete[i] = std::move(slots[i]);
  launcher.Launch(targets);
}

// --- sound -----------------------------------------------------------------------------------------------------------

namespace {
// Looked up afresh on each call and not stored, because the controller may go away; null then
// sends the callers to the mixer.
shell::AudioController* Audio() { return data::GameInstance::Instance().CurrentAudioController.Alive(); }

// Without the scene's sound controller (a board on its own) the clip plays on the mixer.
void PlayClip(std::string_view name) {
  auto& mixer = engine::Mixer::Instance();
  mixer.Play(mixer.Clip(name), false, 1);
}
}  // namespace

// Each sound has two routes, the controller's method or a clip played by name, and a new Sound
// value needs both in a case of its own here. The clip name need not match the enumerator:
// MagicUse plays "m_magicUse".
void PlaySound(Sound sound) {
  shell::AudioController* audio = Audio();
  switch (sound) {
    case Sound::Landmine: audio ? audio->PlayLandmine() : PlayClip("Landmine"); break;
    case Sound::LaunchRocket: audio ? audio->PlayLaunchRocket() : PlayClip("LaunchRocket"); break;
    case Sound::RocketBomb: audio ? audio->PlayRocketBomb() : PlayClip("RocketBomb"); break;
    case Sound::Rebirth: audio ? audio->PlayRebirth() : PlayClip("Rebirth"); break;
    case Sound::MagicUse: audio ? audio->PlayMagicUse() : PlayClip("m_magicUse"); break;
  }
}

// On the mixer, a clip with preemptive false replaces the previous clip of that sort, so at most
// one of them sounds at a time. A clip with preemptive true neither stops that voice nor is
// remembered, so it sounds alongside.
void PlayEffect(const engine::AudioClipPtr& clip, bool preemptive) {
  if (shell::AudioController* audio = Audio()) {
    audio->PlaySE(clip, preemptive);
    return;
  }
  auto& mixer = engine::Mixer::Instance();
  // Must come before the new voice is stored below, since the old handle is lost then.
  if (!preemptive) mixer.Stop(state->uncut);
  const auto voice = mixer.Play(clip, false, 1);
  if (!preemptive) state->uncut = voice;
}

// May be called repeatedly while the clock runs: a sounding tick is left alone, a paused one goes
// on where it stopped, and a new voice starts only when neither holds. Without the first check,
// repeated calls would pile up voices.
void PlayTick() {
  if (shell::AudioController* audio = Audio()) {
    audio->PlayTime();
    return;
  }
  auto& mixer = engine::Mixer::Instance();
  if (mixer.IsPlaying(state->tick)) return;
  if (mixer.IsPaused(state->tick)) {
    mixer.Resume(state->tick);
    return;
  }
  state->tick = mixer.Play(mixer.Clip("Time"), true, 1);
}

void PauseTick() {
  if (shell::AudioController* audio = Audio()) {
    audio->PauseTime();
    return;
  }
  // The handle stays in the state, which is what lets PlayTick find the paused voice and resume
  // it.
  engine::Mixer::Instance().Pause(state->tick);
}

void StopTick() {
  if (shell::AudioController* audio = Audio()) {
    audio->StopTime();
    return;
  }
  engine::Mixer::Instance().Stop(state->tick);
  // Forgetting the handle makes the next PlayTick start a new voice instead of looking at the
  // stopped one.
  state->tick = 0;
}

// --- experiments and the beginner tips -------------------------------------------------------------------------------

void NoteTileTap() {
  auto& props = experiments::Exp3Props::Instance();
  props.StopTipAnimation(experiments::KillTipAnimationType::ClickItem);
  props.UpdateUserOperateInterval(props.IsGroupC());
}
// Updates the operation interval as NoteTileTap does, but leaves a running tip animation alone.
void NoteOperation() {
  auto& props = experiments::Exp3Props::Instance();
  props.UpdateUserOperateInterval(props.IsGroupC());
}
bool IsZenMode() { return experiments::Exp23ZenMode::Instance().IsZenMode(); }
void OpenZenMode() { experiments::Exp23ZenMode::Instance().OpenZenMode(); }
bool CanShowGlobalErrorGuide() { return experiments::NoviceGuideExpManager::IsCanShowGlobalErrorGuide(); }
bool InNewGuide() { return experiments::NoviceGuideExpManager::InNewGuide(); }
int32_t TutorialPictureSet() { return experiments::Exp9TileLockManager::Instance().GetPreferredTileId(); }
// This answer and the next three each depend on a single experiment and are true only in its group
// B.
bool FailRebuild() { return experiments::Exp42Manager::Instance().IsExpB(); }
bool CountdownRemoval() { return experiments::Exp43Manager::Instance().IsExpB(); }
bool BombTimeFromLayout() { return experiments::Exp39Manager::Instance().IsExpB(); }
bool LoopSliding() { return experiments::Exp31Manager::Instance().IsExpB(); }
void ResetGuideErrors() { shell::LevelGuideErrorManager::Instance().Reset(); }
bool AddNoPathGuide() { return shell::LevelGuideErrorManager::Instance().AddNoPathCount(); }
bool AddMoreTurnsGuide() { return shell::LevelGuideErrorManager::Instance().AddMoreTurnsCount(); }

// --- analytics -------------------------------------------------------------------------------------------------------
// Every report goes to the game's event catalogue; a line on the "Analytics" log says what the board sent.

namespace {
services::AnalysisUtil& Catalogue() { return services::AnalysisUtil::Instance(); }
}  // namespace

void SendAutoHint(int32_t rid) {
  Analytics(fmt::format("game_autohint rid={}", rid));
  Catalogue().send_game_autohint(rid);
}
void SendAutoHintMatch(int32_t rid) {
  Analytics(fmt::format("game_autohint_match rid={}", rid));
  Catalogue().send_game_autohint_match(rid);
}
// Duration and interval arrive as finished text, so their format is the caller's choice and is the
// same in the log and in the event.
void SendMatchSuccess(std::string_view position, int32_t turn, std::string_view duration, std::string_view interval,
                      int32_t rid) {
  Analytics(fmt::format("game_match_success position={} turn={} duration={} interval={} rid={}", position, turn,
                        duration, interval, rid));
  Catalogue().send_game_match_success(position, turn, duration, interval, rid);
}
void SendMatchMiss(std::string_view position, int32_t turn, std::string_view duration, std::string_view interval,
                   int32_t rid) {
  Analytics(fmt::format("game_match_miss position={} turn={} duration={} interval={} rid={}", position, turn, duration,
                        interval, rid));
  Catalogue().send_game_match_miss(position, turn, duration, interval, rid);
}
// The catalogue is called at every level; only the log line is held back, so that the log doesn't
// show events that are dropped. Level 10 is logged, level 11 is not. The number in kind is cast
// unchecked, so it must follow the numbering of GuideConfig::ErrorGuideType.
void SendWrongMove(int32_t kind, int32_t level) {
  // The catalogue drops it above level 10.
  if (level <= 10) Analytics(fmt::format("wrong_move type={} rid={}", kind, level));
  Catalogue().SendWrongMove(static_cast<data::GuideConfig::ErrorGuideType>(kind), level);
}
// Sent by event name through the general SendEvent, with the type as its one parameter.
void SendTripleMismatch(std::string_view type) {
  Analytics(fmt::format("triplemismatch type={}", type));
  const services::EventParameter parameters[] = {{"type", type}};
  Catalogue().SendEvent("triplemismatch", parameters);
}
void SendMismatch(int32_t rid) {
  Analytics(fmt::format("game_mismatch rid={}", rid));
  Catalogue().send_game_mismatch(rid);
}
// quarter is 1, 2 or 3 and picks the event; the log name is worked out from it, so quarter 2 gives
// game_progress50. Any other value leaves a log line but sends no event.
void SendProgress(int32_t quarter, int32_t rid, int32_t maxCombo) {
  Analytics(fmt::format("game_progress{} rid={} combo={}", quarter * 25, rid, maxCombo));
  auto& catalogue = Catalogue();
  if (quarter == 1) catalogue.send_game_progress25(rid, maxCombo);
  if (quarter == 2) catalogue.send_game_progress50(rid, maxCombo);
  if (quarter == 3) catalogue.send_game_progress75(rid, maxCombo);
}
void SendToolsUse(std::string_view type, int32_t current, int32_t rid, int32_t tilesLeft, int32_t tiles) {
  Analytics(
      fmt::format("tools_use type={} current={} rid={} tilesLeft={} tiles={}", type, current, rid, tilesLeft, tiles));
  Catalogue().SendToolsUse(type, current, rid, tilesLeft, tiles);
}
void SendMatchRepeat(int32_t count, std::string_view duration, int32_t rid) {
  Analytics(fmt::format("game_match_repeat count={} duration={} rid={}", count, duration, rid));
  Catalogue().send_game_match_repeat(count, duration, rid);
}
void SendTilesClick(bool on, int32_t set) {
  Analytics(fmt::format("tiles_click status={} tiles_style={}", on ? "on" : "off", set));
  Catalogue().Send_tiles_click(on ? "on" : "off", set);
}
// The catalogue takes both numbers as text here. The origin is fixed to unlock_tile, matching the
// literal in the log line.
void SendTileTurnOff(int32_t set, int32_t rid) {
  Analytics(fmt::format("tile_turn_off id={} rid={} from=unlock_tile", set, rid));
  Catalogue().SendTileTurnOff(std::to_string(set), std::to_string(rid), services::TurnOffTileFrom::unlock_tile);
}
void SetUserProperty(std::string_view name, std::string_view value) {
  Analytics(fmt::format("{}={}", name, value));
  Catalogue().SetUserProperty(name, value);
}

// --- side modes ------------------------------------------------------------------------------------------------------

bool IsDailyGame() { return sidemodes::DailyPuzzleManager::Instance().IsDailyGame; }
int32_t DailyLevelId() { return sidemodes::DailyPuzzleManager::Instance().LevelId; }
// The Exists test has to stay on the left: when it is false, the mini-game manager isn't touched
// at all.
bool IsHighHeelMiniGame() {
  // Cell geometry is also worked out outside a run (no run, no mini game).
  return engine::Application::Exists() && sidemodes::MiniGameManager::Instance().IsHighHeelMiniGame();
}

// --- the level builder -----------------------------------------------------------------------------------------------

std::optional<data::LevelTemplate> GetTemplate(int32_t level) { return LevelManager::Instance().GetTemplate(level); }

// The builder's std::invalid_argument, for a board that needs more than 21 pictures, passes
// through to the caller.
std::vector<int32_t> BuildPictures(const LevelData& level, const data::LevelTemplate* layout) {
  return LevelBuildLogic::Build(level, layout);
}

// Null when the cell has no row: a negative style (rocket, empty, stone, wood), a set without
// rows, or a style past the end of the list. With 21 rows, style 20 gives the last row and style
// 21 gives null. The result points into the builder's list, so the caller doesn't own it.
const TileData* GetTileData(int32_t pictureSet, int32_t style) {
  // Testing the sign first spares special cells the lookup, which logs when a set has no entry,
  // and keeps a negative value out of the size_t cast below.
  const TileDatas* rows = style >= 0 ? LevelBuildLogic::GetTileDatas(pictureSet) : nullptr;
  return rows && static_cast<size_t>(style) < rows->size() ? &(*rows)[static_cast<size_t>(style)] : nullptr;
}

float LayoutBombTimePercent(int32_t columns, int32_t rows) {
  return LevelBuildLogic::GetLayoutBombTimePercent(columns, rows);
}

// current is a local copy that GetRandomStylePath overwrites through its reference. The sheet path
// it returns is dropped and the new id is the result; the caller's own variable doesn't change.
// The id is 0 when the player has no picture set.
int32_t NextPictureSet(int32_t current) {
  LevelManager::Instance().GetRandomStylePath(current);
  return current;
}

}  // namespace board::neighbours
