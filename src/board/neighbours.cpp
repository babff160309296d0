// Stand-ins for what the board asks of folders that are not here yet (see neighbours.h). Each gives the concluded
// or default answer, logs what it would have sent, or plays the named clip itself; the owning folder's call
// replaces it once that folder's header lands.
#include "board/neighbours.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/cube_way_finder.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "board/level_data.h"
#include "board/tile_factory.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"

namespace board::neighbours {

namespace {

struct State {
  bool zenMode = false;
  engine::Mixer::Voice tick = 0;
  engine::Mixer::Voice uncut = 0;
};
engine::RunLocal<State> state;
engine::RunLocal<TileFactory> pictures;

void Analytics(std::string_view text) { engine::LogInfo("Analytics", "{}", text); }

}  // namespace

// --- the level controller --------------------------------------------------------------------------------------------

bool HasLevelController() { return false; }
void UpdateSelect(engine::Node& view) {
  if (ItemManager* board = ItemManager::Current()) board->OnItemClick(view);
}
void ReleaseGuideItems() {}
std::string TileBackground() { return "board/tile"; }
bool LevelRestarting() { return false; }
int32_t RealCurrentLevel() { return data::GameInstance::Instance().CurrentLevel(); }
engine::Node* HighlightLayer() { return nullptr; }
void CountToolUse(Tool) {}
void AddAccumulateCombo() {}
int32_t TakeStageMaxCombo() { return 0; }
void ComputeStarLevel() {}
std::vector<std::string> LoadPictures(int32_t pictureSet) { return pictures->LoadImg(pictureSet); }

// --- the tutorial hand and the booster effects -----------------------------------------------------------------------

void SwitchHandSelect(play::Hand*, Item*, Item*) {}

std::tuple<std::shared_ptr<play::Hand>, Item*, Item*> HandOnePair(std::string_view, CubeWayFinder&,
                                                                  std::span<Item* const>,
                                                                  std::function<void(engine::Node&)>) {
  return {};
}

void DefuseBomb(play::BombFunction&, Item& bomb, std::function<void(Item&)> done,
                std::span<const engine::Ref<engine::Node>>) {
  bomb.CleanLandmine();
  if (done) done(bomb);
}

void LaunchRockets(play::RocketFunction&, std::vector<std::function<void(int32_t)>> slots,
                   std::span<const engine::Ref<engine::Node>>) {
  // Without the launcher the rockets hit at once, in order.
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) slots[i](static_cast<int32_t>(i));
}

// --- sound -----------------------------------------------------------------------------------------------------------

void PlaySound(Sound sound) {
  static constexpr std::string_view kClips[] = {"Landmine", "LaunchRocket", "RocketBomb", "Rebirth", "m_magicUse"};
  auto& mixer = engine::Mixer::Instance();
  mixer.Play(mixer.Clip(kClips[static_cast<size_t>(sound)]), false, 1);
}

void PlayEffect(const engine::AudioClipPtr& clip, bool preemptive) {
  auto& mixer = engine::Mixer::Instance();
  if (!preemptive) mixer.Stop(state->uncut);
  const auto voice = mixer.Play(clip, false, 1);
  if (!preemptive) state->uncut = voice;
}

void PlayTick() {
  auto& mixer = engine::Mixer::Instance();
  if (mixer.IsPlaying(state->tick)) return;
  if (mixer.IsPaused(state->tick)) {
    mixer.Resume(state->tick);
    return;
  }
  state->tick = mixer.Play(mixer.Clip("Time"), true, 1);
}
void PauseTick() { engine::Mixer::Instance().Pause(state->tick); }
void StopTick() {
  engine::Mixer::Instance().Stop(state->tick);
  state->tick = 0;
}

// --- experiments and the beginner tips -------------------------------------------------------------------------------

void NoteTileTap() {}
void NoteOperation() {}
bool IsZenMode() { return state->zenMode; }
void OpenZenMode() {
  if (!state->zenMode) Analytics("easy_mode_switch status=1");
  state->zenMode = true;
}
bool CanShowGlobalErrorGuide() { return data::GameInstance::Instance().CurrentLevel() < 6; }
bool InNewGuide() { return data::GameInstance::Instance().CurrentLevel() == 0; }
int32_t TutorialPictureSet() { return 0; }
void ResetGuideErrors() {}
bool AddNoPathGuide() { return false; }
bool AddMoreTurnsGuide() { return false; }

// --- analytics -------------------------------------------------------------------------------------------------------

void SendAutoHint(int32_t rid) { Analytics(fmt::format("game_autohint rid={}", rid)); }
void SendAutoHintMatch(int32_t rid) { Analytics(fmt::format("game_autohint_match rid={}", rid)); }
void SendMatchSuccess(std::string_view position, int32_t turn, std::string_view duration, std::string_view interval,
                      int32_t rid) {
  Analytics(fmt::format("game_match_success position={} turn={} duration={} interval={} rid={}", position, turn,
                        duration, interval, rid));
}
void SendMatchMiss(std::string_view position, int32_t turn, std::string_view duration, std::string_view interval,
                   int32_t rid) {
  Analytics(fmt::format("game_match_miss position={} turn={} duration={} interval={} rid={}", position, turn, duration,
                        interval, rid));
}
void SendWrongMove(int32_t kind, int32_t level) {
  if (level <= 10) Analytics(fmt::format("wrong_move type={} rid={}", kind, level));
}
void SendTripleMismatch(std::string_view type) { Analytics(fmt::format("triplemismatch type={}", type)); }
void SendMismatch(int32_t rid) { Analytics(fmt::format("game_mismatch rid={}", rid)); }
void SendProgress(int32_t quarter, int32_t rid, int32_t maxCombo) {
  Analytics(fmt::format("game_progress{} rid={} combo={}", quarter * 25, rid, maxCombo));
}
void SendToolsUse(std::string_view type, int32_t current, int32_t rid, int32_t tilesLeft, int32_t tiles) {
  Analytics(
      fmt::format("tools_use type={} current={} rid={} tilesLeft={} tiles={}", type, current, rid, tilesLeft, tiles));
}
void SendMatchRepeat(int32_t count, std::string_view duration, int32_t rid) {
  Analytics(fmt::format("game_match_repeat count={} duration={} rid={}", count, duration, rid));
}

// --- side modes ------------------------------------------------------------------------------------------------------

bool IsDailyGame() { return false; }
int32_t DailyLevelId() { return 0; }
bool IsHighHeelMiniGame() { return false; }

// --- the level builder -----------------------------------------------------------------------------------------------

std::optional<data::LevelTemplate> GetTemplate(int32_t) { return std::nullopt; }

std::vector<int32_t> BuildPictures(const LevelData& level, const data::LevelTemplate*) {
  // Pairs of the first pictures over every cell, shuffled; an odd cell stays empty.
  const int32_t cells = std::max(0, level.Column * level.Row);
  std::vector<int32_t> styles(static_cast<size_t>(cells), LevelData::NoneStyle);
  for (int32_t i = 0; i + 1 < cells; i += 2)
    styles[static_cast<size_t>(i)] = styles[static_cast<size_t>(i + 1)] = (i / 2) % 21;
  auto& random = engine::Application::Current().Rng();
  for (int32_t i = cells - 1; i > 0; --i)
    std::swap(styles[static_cast<size_t>(i)], styles[static_cast<size_t>(random.Range(0, i + 1))]);
  return styles;
}

const TileData* GetTileData(int32_t, int32_t) { return nullptr; }
float LayoutBombTimePercent(int32_t, int32_t) { return 0; }

int32_t NextPictureSet(int32_t current) {
  const auto allowed = data::GameInstance::Instance().AllowStyles();
  for (int32_t set : allowed)
    if (set != current) return set;
  return current;
}

}  // namespace board::neighbours
