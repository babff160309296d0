// What level building and the picture sets ask of folders that are not here yet: experiment groups, the side modes'
// own level records, the developer level form, the picture-set unlock progression and analytics. Each body in
// pending.cpp stands in for a call to the owning folder's single instance, which replaces it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace board {
struct LevelData;
}

namespace board::level::pending {

// experiments (concluded or default groups)
bool Exp1IsB();                     // bomb removal: client-driven, A until placed
bool Exp4IsA();                     // templates off: concluded A
bool Exp4IsC();                     // false
bool Exp37IsA();                    // concluded C: false
bool Exp37IsC();                    // true
bool Exp38IsB();                    // concluded A: false
int32_t Exp34GetLevelDataRepeat();  // 2

// side modes: the record of the event level or of the daily puzzle being played, and the event's picture set
std::optional<LevelData> ActivityLevelData(int32_t level);
std::optional<LevelData> DailyLevelData();
int32_t ActivityStyleId();

// the developer level form: overwrites size, time, rockets, bombs, picture set and move way when it is on
void ApplyDebugLevel(LevelData& level);

// the picture-set unlock progression: the set of a new normal level (-1: draw one), and the owned sets not
// switched off
int32_t OneTileForCurrentLevel();
std::vector<int32_t> OwnedUsableTileIds();
// The ids the picture-set list offers, and the number of sets the player owns.
std::vector<int32_t> ShowListIndex();
int32_t OwnedTileCount();

// analytics
void SetUserProperty(std::string_view name, std::string_view value);

}  // namespace board::level::pending

namespace experiments {
struct TileLockData;
}
namespace board::level::pending {

// The unlock progression's rows of every set in display order (owned first), its last unlock level, and whether
// its zero condition holds; the purchase path marks a set owned and new.
std::vector<std::shared_ptr<experiments::TileLockData>> AllTilesData();
int32_t LastUnlockTileLevel();
bool CheckZeroCondition();
void SetOwnedNewTile(int32_t id);
// An analytics event with text parameters.
void SendEvent(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string>> params);

}  // namespace board::level::pending
