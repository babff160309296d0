// The mini games' rules: AbsGameManager turns a type's configuration into the board size, the time limit, the
// progress shown during play and the reward. IqGameManagerImpl: an IQ value that rises with every removed pair and
// drains every clock second. HighHeelGameManagerImpl: a race against a 120-second clock. The hub picks one.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "dialogs/item_data.h"

namespace sidemodes {

struct MiniGameInfo;
struct MiniGameLevel;
struct MiniGameTypeConfig;

class AbsGameManager {
 public:
  virtual ~AbsGameManager() = default;

  virtual int32_t GetGameLimitTime() = 0;  // seconds
  virtual dialogs::ItemData GetReward(bool isVictory) = 0;
  virtual void GetGameConfig() = 0;
  virtual void ResetProgress() = 0;
  // (value, fraction of the maximum)
  virtual std::pair<float, float> IncreaseProgress() = 0;
  virtual std::pair<float, float> ReduceProgress() = 0;
  virtual std::pair<float, float> GetCurrentProgress() = 0;

  // Gold of progress x 10, truncated.
  static dialogs::ItemData GetRewardGold(float progress);
  // Reads the type's records; only the first call does anything. False (and nothing kept) while a record is absent.
  bool InitManager();
  bool IsInited() const { return isInited_; }
  int32_t RandomGameBg() const;
  int32_t RandomTileBg() const;
  int32_t RandomTileId() const;

  float CurrentProgress = 0.5f;
  int32_t MaxProgress = 300;
  float ProgressReduceUnitOfTime = 3;
  int32_t Column = 5;
  int32_t Row = 8;
  const MiniGameInfo* Info = nullptr;
  const MiniGameLevel* Level = nullptr;
  const MiniGameTypeConfig* TypeConfig = nullptr;

 protected:
  bool isInited_ = false;
  std::vector<int32_t> gameBgIdList_, tileBgIdList_, tileIdList_;
};

class IqGameManagerImpl final : public AbsGameManager {
 public:
  static IqGameManagerImpl& Instance();

  // The IQ one removed pair adds: half the maximum spread over the board's pairs.
  float IqValuePerIncrease() const;
  int32_t GetGameLimitTime() override;
  dialogs::ItemData GetReward(bool isVictory) override;
  void GetGameConfig() override;
  void ResetProgress() override;
  std::pair<float, float> IncreaseProgress() override;
  std::pair<float, float> ReduceProgress() override;
  std::pair<float, float> GetCurrentProgress() override;

  float CurrentIq() const { return currentIq_; }

 private:
  float currentIq_ = 150;
};

class HighHeelGameManagerImpl final : public AbsGameManager {
 public:
  static HighHeelGameManagerImpl& Instance();

  int32_t GetGameLimitTime() override { return 120; }
  dialogs::ItemData GetReward(bool isVictory) override;
  void GetGameConfig() override;
  void ResetProgress() override {}
  std::pair<float, float> IncreaseProgress() override { return {0.f, 0.f}; }
  std::pair<float, float> ReduceProgress() override { return {0.f, 0.f}; }
  std::pair<float, float> GetCurrentProgress() override { return {0.f, 0.f}; }
};

}  // namespace sidemodes
