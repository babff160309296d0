// What the board asks of other folders: the level controller and its tutorial hand and booster effects, sounds,
// experiment switches, the beginner-tip budget, analytics, the side modes and the level builder's operations. Each
// body in neighbours.cpp calls that folder's single instance.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}
namespace play {
class BombFunction;
class Hand;
class RocketFunction;
}  // namespace play
namespace data {
struct LevelTemplate;
}

namespace board {

class CubeWayFinder;
class Item;
struct LevelData;
struct TileData;

namespace neighbours {

// --- the level controller ----------------------------------------------------------------------------------------
bool HasLevelController();
// A tapped tile view: to the level controller, else to the mini game's board.
void UpdateSelect(engine::Node& view);
void ReleaseGuideItems();
// The background picture every tile gets (an art address).
std::string TileBackground();
// The level controller restarts its level (a dead tile then shows no hint).
bool LevelRestarting();
int32_t RealCurrentLevel();
engine::Node* HighlightLayer();
enum class Tool { Change, Magic, Shuffle, Find, Rocket, Next };
// One more use of a booster in this level.
void CountToolUse(Tool tool);
void AddAccumulateCombo();
// The highest combo since it was last taken.
int32_t TakeStageMaxCombo();
void ComputeStarLevel();
// The picture addresses of a picture set, in picture order.
std::vector<std::string> LoadPictures(int32_t pictureSet);

// --- the tutorial hand and the booster effects -------------------------------------------------------------------
void SwitchHandSelect(play::Hand* hand, Item* before, Item* now);
// A hand on a playable pair, or no hand.
std::tuple<std::shared_ptr<play::Hand>, Item*, Item*> HandOnePair(std::string_view handTemplate, CubeWayFinder& finder,
                                                                  std::span<Item* const> tiles,
                                                                  std::function<void(engine::Node&)> highlight);
void DefuseBomb(play::BombFunction& tool, Item& bomb, std::function<void(Item&)> done,
                std::span<const engine::Ref<engine::Node>> targets);
// Fills the launcher's completion slots (slot i runs when rocket i hits) and fires at the targets.
void LaunchRockets(play::RocketFunction& launcher, std::vector<std::function<void(int32_t)>> slots,
                   std::span<const engine::Ref<engine::Node>> targets);

// --- sound ---------------------------------------------------------------------------------------------------------
enum class Sound { Landmine, LaunchRocket, RocketBomb, Rebirth, MagicUse };
void PlaySound(Sound sound);
// A clip on the uncut channel (a new one takes the place of one still playing) unless preemptive.
void PlayEffect(const engine::AudioClipPtr& clip, bool preemptive);
// The clock tick of the last seconds of a bomb, on the ambience channel.
void PlayTick();
void PauseTick();
void StopTick();

// --- experiments and the beginner tips -----------------------------------------------------------------------------
// The idle tip of the first levels: a tile was tapped (stops it), or any operation (restarts its interval).
void NoteTileTap();
void NoteOperation();
bool IsZenMode();
void OpenZenMode();
bool CanShowGlobalErrorGuide();
// The tutorial runs (the game-wide current level is 0).
bool InNewGuide();
// The picture set the tutorial and the first level show.
int32_t TutorialPictureSet();
// The concluded experiments the board branches on: the easier rebuild after a failure (42), the countdown
// removal (43), the bomb time from the layout's share (39), and the wrap-around sliding (31).
bool FailRebuild();
bool CountdownRemoval();
bool BombTimeFromLayout();
bool LoopSliding();
void ResetGuideErrors();
bool AddNoPathGuide();
bool AddMoreTurnsGuide();

// --- analytics -------------------------------------------------------------------------------------------------------
void SendAutoHint(int32_t rid);
void SendAutoHintMatch(int32_t rid);
void SendMatchSuccess(std::string_view position, int32_t turn, std::string_view duration, std::string_view interval,
                      int32_t rid);
void SendMatchMiss(std::string_view position, int32_t turn, std::string_view duration, std::string_view interval,
                   int32_t rid);
// kind: 0 more turns, 2 no path.
void SendWrongMove(int32_t kind, int32_t level);
void SendTripleMismatch(std::string_view type);
void SendMismatch(int32_t rid);
// quarter: 1, 2 or 3 (25, 50, 75 per cent).
void SendProgress(int32_t quarter, int32_t rid, int32_t maxCombo);
void SendToolsUse(std::string_view type, int32_t current, int32_t rid, int32_t tilesLeft, int32_t tiles);
void SendMatchRepeat(int32_t count, std::string_view duration, int32_t rid);
// The picture-set list's switch of a set, and a set switched off from the unlock dialog's list.
void SendTilesClick(bool on, int32_t set);
void SendTileTurnOff(int32_t set, int32_t rid);
void SetUserProperty(std::string_view name, std::string_view value);

// --- side modes ------------------------------------------------------------------------------------------------------
bool IsDailyGame();
int32_t DailyLevelId();
bool IsHighHeelMiniGame();

// --- the level builder -----------------------------------------------------------------------------------------------
std::optional<data::LevelTemplate> GetTemplate(int32_t level);
// The picture values of the record's cells, row by row.
std::vector<int32_t> BuildPictures(const LevelData& level, const data::LevelTemplate* layout);
// The removal effect of a picture of a set, or none.
const TileData* GetTileData(int32_t pictureSet, int32_t style);
// The bomb's share of the level time for the board's size (0 for sizes without one).
float LayoutBombTimePercent(int32_t columns, int32_t rows);
// Another picture set the player owns, for the Change booster.
int32_t NextPictureSet(int32_t current);

}  // namespace neighbours
}  // namespace board
