// The mini games' configuration: one record a type in each of three tables (the type's energy settings, its
// pictures and progress, its board), each a data asset read from assets/settings/MiniGame*.json. The rules
// (mini_game_rules.h) read the records once a type; the hub (mini_game_manager.h) loads the tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/io/record.h"
#include "shell/scene_controller.h"

namespace sidemodes {

using shell::MiniGameType;

struct MiniGameTypeConfig {
  int32_t unlockLevel = 0;
  int32_t startResetTime = 0;
  int32_t resetHpInterval = 0;
  int32_t maxHp = 0;
  MiniGameType gameType = MiniGameType::iq;

  int32_t GetLockLevel() const { return unlockLevel; }
  int32_t GetStartResetTime() const { return startResetTime; }
  int32_t GetUpdateHpInterval() const { return resetHpInterval; }
  int32_t GetMaxHp() const { return maxHp; }
  MiniGameType GetGameType() const { return gameType; }
};
TANGLET_RECORD(MiniGameTypeConfig, unlockLevel, startResetTime, resetHpInterval, maxHp, gameType);

struct MiniGameInfo {
  MiniGameType gameType = MiniGameType::iq;
  int32_t spendHpOnce = 0;
  std::vector<int32_t> gameBgIdList;
  std::vector<int32_t> tileBgIdList;
  int32_t matchEffectId = 0;
  float addProgress = 0;
  float subProgress = 0;
  float timeProgress = 0;

  MiniGameType GetGameType() const { return gameType; }
  int32_t GetSendHpOnce() const { return spendHpOnce; }
  const std::vector<int32_t>& GetGameBgName() const { return gameBgIdList; }
  const std::vector<int32_t>& GetTileBgName() const { return tileBgIdList; }
  int32_t GetMatchEffectId() const { return matchEffectId; }
  float GetAddProgress() const { return addProgress; }
  float GetSubProgress() const { return subProgress; }
  float GetTimeProgress() const { return timeProgress; }
  // A random index of the list (not an element).
  int32_t RandomGameBg() const;
  int32_t RandomTileBg() const;
};
TANGLET_RECORD(MiniGameInfo, gameType, spendHpOnce, gameBgIdList, tileBgIdList, matchEffectId, addProgress, subProgress,
               timeProgress);

struct MiniGameLevel {
  MiniGameType gameType = MiniGameType::iq;
  int32_t totalTitles = 0;         // tiles on the board
  std::vector<int32_t> tilesList;  // picture sets, each one with a mini-game effect table (0, 8, 9, 24)
  int32_t maxProgress = 0;
  int32_t bombCount = 0;
  int32_t moveShift = 0;
  int32_t rebornCount = 0;
  int32_t rocketCount = 0;
  int32_t maxReward = 0;

  MiniGameType GetGameType() const { return gameType; }
  int32_t GetTotalTiles() const { return totalTitles; }
  const std::vector<int32_t>& GetTilesList() const { return tilesList; }
  int32_t GetMaxProgress() const { return maxProgress; }
  int32_t GetBombCount() const { return bombCount; }
  int32_t GetMoveShift() const { return moveShift; }
  int32_t GetRebornCount() const { return rebornCount; }
  int32_t GetRocketCount() const { return rocketCount; }
  int32_t GetMaxReward() const { return maxReward; }
  // A random element of tilesList.
  int32_t GetRandomTile() const;
};
TANGLET_RECORD(MiniGameLevel, gameType, totalTitles, tilesList, maxProgress, bombCount, moveShift, rebornCount,
               rocketCount, maxReward);

// The first row of `rows` of that type, or none.
template <class Row>
const Row* FirstOfType(const std::vector<Row>& rows, MiniGameType type) {
  for (const Row& row : rows)
    if (row.gameType == type) return &row;
  return nullptr;
}

struct MiniGameTypeConfigSo {
  static constexpr std::string_view kAddress = "MiniGame/MiniGameTypeConfigSo";
  static constexpr std::string_view kFile = "settings/MiniGameTypeConfigSo.json";
  std::vector<MiniGameTypeConfig> miniGameTypeConfigs;
  const std::vector<MiniGameTypeConfig>& GetMiniGameTypeConfigs() const { return miniGameTypeConfigs; }
  const MiniGameTypeConfig* GetGameTypeConfigViaType(MiniGameType type) const {
    return FirstOfType(miniGameTypeConfigs, type);
  }
};
TANGLET_RECORD(MiniGameTypeConfigSo, miniGameTypeConfigs);

struct MiniGameLevelSo {
  static constexpr std::string_view kAddress = "MiniGame/MiniGameLevelSo";
  static constexpr std::string_view kFile = "settings/MiniGameLevelSo.json";
  std::vector<MiniGameLevel> miniGameLevels;
  const std::vector<MiniGameLevel>& GetMiniGameLevels() const { return miniGameLevels; }
  const MiniGameLevel* GetMiniGameLevelViaType(MiniGameType type) const { return FirstOfType(miniGameLevels, type); }
};
TANGLET_RECORD(MiniGameLevelSo, miniGameLevels);

struct MiniGameInfoSo {
  static constexpr std::string_view kAddress = "MiniGame/MiniGameInfoSo";
  static constexpr std::string_view kFile = "settings/MiniGameInfoSo.json";
  std::vector<MiniGameInfo> miniGameInfos;
  const std::vector<MiniGameInfo>& GetMiniGameInfos() const { return miniGameInfos; }
  const MiniGameInfo* GetMiniGameInfoViaType(MiniGameType type) const { return FirstOfType(miniGameInfos, type); }
};
TANGLET_RECORD(MiniGameInfoSo, miniGameInfos);

// Registers the three tables and the mini games' effect tables as data assets; a file that is missing or does not
// parse registers nothing, so that the table stays absent (and a start is refused).
void RegisterMiniGameData();

}  // namespace sidemodes
