// What game data asks of folders that are not here yet: experiment groups, analytics, the side modes, the home
// screen and the save steps of other records. Each function's body in pending.cpp is a stand-in that the owning
// folder replaces by a call to its single instance (and then deletes the line here).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace data::pending {

// experiments
bool Exp5IsA();   // "resourceBalance_exp_5" group A (stand-in: true, the group while unplaced)
bool Exp17IsB();  // stand-in: false (nothing stored: group A)
bool Exp17IsC();  // stand-in: false
bool Exp31IsB();  // concluded: false
bool Exp35IsB();  // stand-in: false
// The stored group of an experiment, storing `fallback` when none is stored.
std::string ReadUserExperimentGroup(std::string_view experiment, std::string_view fallback);
// Draws a group among `groups`, stores and returns it.
std::string GetUserExperimentGroup(std::string_view experiment, std::initializer_list<std::string_view> groups);

// analytics: the event catalogue's senders and the user properties
void SendToolClick(std::string_view sender);  // send_gamecloth_click ... send_next_click
void SendBgApply(int32_t background);
void SendMilestoneUnlock(int32_t userStars, int32_t stage, int32_t level);
void SendZenModeSwitch(bool open);
void SendToJsonError(std::string_view path);
void SendSaveError(std::string_view path, std::string_view error);
void SetUserProperty(std::string_view name, std::string_view value);

// side modes
bool IsDailyGame();
bool IsActivityGame();
void UpdateActivityLevel(int32_t level);

// the home screen's best stars of a level
int32_t StarCountByLevel(int32_t level);

// picture sets: how many the configuration lists, and the size of the allow list at start
int32_t TileSetCount();
int32_t AllowTilesListSize();
// picture-set unlock data: record the amounts once (the migration's step 3)
bool RecordTileAmount();
// picture-set unlock data: drop the record of set -1 and make each used mark equal its unlock mark
void FixRecordTileAmount();

// the records that the save-everything step writes after the holds, in order; each answers whether it saved
bool SaveTileUnlock();
bool SavePlayerAbility();
bool SaveMileStone();
bool SaveInAppActivity();
bool SaveDailyPuzzle();
bool SaveWorldTrip();
bool SaveGameTuner();
bool SaveToolsUse();

}  // namespace data::pending
