// MiniGameManager: the mini games' hub. It holds the three configuration tables, the daily energy, the type of the
// game being played and its rules object, the mini games' analytics and their interstitials. The board's tile tap
// listener hands it taps when no main-board level controller exists; the entrance and game scenes
// (minigame/mini_game_scenes.h) call everything else.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "board/level_data.h"
#include "dialogs/item_data.h"
#include "engine/core/math.h"
#include "engine/core/owner.h"

namespace engine {
class Node;
}
namespace shell {
enum class MiniGameType : int32_t;
}
namespace board {
class ItemBase;
}

namespace sidemodes {

using shell::MiniGameType;

class AbsGameManager;
class BaseMiniGame;
struct MiniGameTypeConfig;
struct MiniGameInfo;
struct MiniGameLevel;
struct MiniGameTypeConfigSo;
struct MiniGameInfoSo;
struct MiniGameLevelSo;

class MiniGameManager {
 public:
  // The running game scene, told of every progress change.
  class IMiniGameManagerCallback {
   public:
    virtual ~IMiniGameManagerCallback() = default;
    virtual void UpdateProgress(float iqValue, float percent) = 0;
  };

  static constexpr std::string_view PhUpdateKey = "Mini_game_ph_time_key";
  static constexpr std::string_view PhCountKey = "Mini_game_ph_count_key";
  static constexpr std::string_view MiniGameCountKey = "Mini_Game_Count_Key";
  static constexpr int32_t MaxPh = 5;
  static constexpr std::string_view kPhTip = "Energy recover daily at 0a.m.";

  static MiniGameManager& Instance();

  // --- energy ----------------------------------------------------------------------------------------------------
  // The stored energy; absent, 5 is written and returned.
  int32_t GetPhCount();
  // A new day (of the year, local clock) refills to 5 and allows play; the same day allows play while energy is left.
  bool IsCanPlayMiniGame();
  int32_t GetLastConsumePhDate();
  void SetConsumePhTime();
  void ConsumeOnePh();
  void ResetPh();
  void ShowPhTip(engine::Node* parent, bool isSuccess);
  // Today's day of the year, 1 to 366, by the local clock.
  static int32_t Today();

  // --- starting and identifying a game ----------------------------------------------------------------------------
  // Refused (the failure tip) without energy, and refused without spending before the three tables have loaded.
  void PlayMiniGame(engine::Node* parent, MiniGameType gameType);
  void InitGameConfig(MiniGameType gameType);
  // The running game's scene, or none.
  BaseMiniGame* GameController() const;
  bool IsHighHeelMiniGame() const;
  // A tapped tile view, for the mini-game board.
  void UpdateSelect(engine::Node& view);
  void CloseGame();
  std::optional<MiniGameType> CurrentGameType;

  // --- configuration -----------------------------------------------------------------------------------------------
  // Starts the load of each table that is still absent.
  void LoadGameConfigData();
  bool ConfigLoaded() const;
  const MiniGameTypeConfig* GetMiniGameTypeConfig(MiniGameType type) const;
  const MiniGameInfo* GetMiniGameInfo(MiniGameType type) const;
  const MiniGameLevel* GetMiniGameLevel(MiniGameType type) const;
  // A fresh level record: the rules' size and 120 s.
  board::LevelData GetMiniGameLevelData() const;
  int32_t GetGameBg() const;
  int32_t GetTileStyle() const;
  int32_t GetGameLimitTime() const;
  dialogs::ItemData GetReward(bool isVictory) const;
  AbsGameManager* Rules() const { return absGameManager_; }

  // --- scene forwarding ----------------------------------------------------------------------------------------------
  // The point a removal animation flies to; the origin when no game scene is there (after CloseGame, say).
  engine::Vec2 GetGameCenterPosition() const;
  void SetGameSeparators(const std::vector<std::pair<float, float>>& positions);
  void SetGameCenterPositions(const board::ItemBase& start, const board::ItemBase& end);

  // --- progress ----------------------------------------------------------------------------------------------------
  void Reset();
  void ResetProgress() { Reset(); }
  // One time report of the board; the first after a reset shows the progress without draining.
  void TimeUpdate();
  void ReduceProgress();
  void IncreaseProgress();
  void SetCallback(IMiniGameManagerCallback* callback) { callback_ = callback; }
  IMiniGameManagerCallback* Callback() const { return callback_; }
  int32_t UserCostTimeSeconds() const { return userCostTimeSeconds_; }

  // --- play counting and analytics ------------------------------------------------------------------------------
  int32_t GetMiniGameCount() const;
  void UpdateMiniGameCount();
  void SendIqGameStart();
  void SendIqGameOver();
  void SendIqGameWin();
  static void SendMiniGameStart(std::string_view type, int32_t count);
  static void SendMiniGameOver(std::string_view type, int32_t duration);
  static void SendMiniGameWin(std::string_view type, int32_t duration);
  // "mini_game_pv" with "from".
  void SendMiniGamePV(std::string_view from);
  static std::string_view TypeName(std::optional<MiniGameType> type);

  // --- advertisements --------------------------------------------------------------------------------------------
  void ShowBanner();
  // The quit interstitial, then `action`; the running type is emptied.
  void ShowQuitInterstitial(std::function<void()> action);
  void ShowVictoryInterstitial(std::function<void()> action);
  void ShowFailInterstitial(std::function<void()> action);

 private:
  void Report(std::pair<float, float> progress);

  IMiniGameManagerCallback* callback_ = nullptr;
  const MiniGameTypeConfigSo* miniGameTypeConfigSo_ = nullptr;
  const MiniGameInfoSo* miniGameInfoSo_ = nullptr;
  const MiniGameLevelSo* miniGameLevelSo_ = nullptr;
  AbsGameManager* absGameManager_ = nullptr;
  int32_t userCostTimeSeconds_ = 0;
  engine::Lifetime lifetime_;
};

}  // namespace sidemodes
