// GameInstance: the state every scene shares while the game runs: the level being played and where it was started
// from, the play mode, the configuration asset, the interface language, the chosen background, the chapter
// bookkeeping and the daily free offers. Its stored parts go through PlayerConfig; the rest ends with the run.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/language.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/owner.h"

namespace shell {
class AudioController;
class ThemeSwitch;
}  // namespace shell
namespace dialogs {
class AmountColumn;
struct ItemData;
}  // namespace dialogs

namespace data {

struct GameAsset;
struct DrawData;

enum class ChallengeMode : int32_t { None = 0, Normal = 5 };

// Pending work of the home screen, as bit flags.
enum class GameStatus : int32_t { None = 0, ChapterReward = 1, ChapterUnlock = 2 };
struct GameStatusExtension {
  static GameStatus Add(GameStatus source, GameStatus target) { return GameStatus(int32_t(source) | int32_t(target)); }
  static GameStatus Remove(GameStatus source, GameStatus target) {
    return GameStatus(int32_t(source) & ~int32_t(target));
  }
  static bool Contain(GameStatus source, GameStatus target) {
    return (int32_t(source) & int32_t(target)) == int32_t(target);
  }
  static bool Exist(GameStatus source, GameStatus target) { return (int32_t(source) & int32_t(target)) != 0; }
};

// The shop screens' run-time state.
struct Shop {
  engine::Observable<int32_t> IsPlayingCount{0};  // busy offer views
};

class GameInstance {
 public:
  enum class GameFromScene : int32_t {
    Loading = 0,
    Home = 1,
    Map = 2,
    HowToPlay = 3,
    Game = 4,
    Challenge = 5,
    ActivityGame = 6,
    WorldTrip = 7,
  };

  // Built on first use: reads the language, levels and background from PlayerConfig, loads the configuration
  // asset and counts the picture sets in play.
  static GameInstance& Instance();
  static bool Exists();
  GameInstance();

  // ---- plain state ---------------------------------------------------------------------------------------------
  bool IsGaming = false;
  data::GameStatus GameStatus = data::GameStatus::None;
  const data::GameAsset* GameAsset = nullptr;  // the data asset "Data/GameAsset", one object for the run
  engine::Ref<shell::AudioController> CurrentAudioController;
  engine::Ref<dialogs::AmountColumn> CurrentGoldColumn;
  engine::Ref<dialogs::AmountColumn> CurrentKnapsackColumn;
  GameFromScene LastGameFromScene = GameFromScene::Loading;
  engine::Observable<Language> UserLanguage;
  bool NeedRLT = false;
  bool IsPlaying = false;
  bool IsPlayingChanging = false;
  engine::Observable<int32_t> CurrentCollect{0};
  int32_t CurrentCollectMax = 0;
  bool IsFirstArriveLevel = true;
  ChallengeMode CurrentChallengeMode = ChallengeMode::None;
  int32_t CurrentActivityLevel = 0;
  bool UseMapMode = true;
  bool UseThemeMode = true;
  bool GameToMap = false;
  bool GameToWorldTrip = false;
  bool CanBackMap = false;
  static constexpr int32_t TotalTheme = 17;  // backgrounds 0 to 16
  const std::set<int32_t> NoTopBackgroundSet{4, 6, 7, 8};
  engine::Event<int32_t> OnCurrentBackgroundChange;
  std::shared_ptr<shell::ThemeSwitch> ThemeSwitch;  // the background switcher, made with this object
  static constexpr int32_t FreeBackground[3] = {0, 1, 2};
  engine::Observable<int32_t> AllowTilesCount{0};
  engine::Observable<int32_t> AllowThemeCount{0};
  engine::Event<const void*, bool> OnFreeGoldEvent;      // (sender, another offer left)
  engine::Event<const void*, bool> OnShopFreeGoldEvent;  // (sender, another offer left)
  engine::Event<const void*, bool> OnFreeDrawEvent;      // (sender, the free draw still left)
  std::string mPurchaseSceneFlag;
  data::Shop Shop;
  std::map<int32_t, int32_t> ChapterStars;

  // ---- levels --------------------------------------------------------------------------------------------------
  int32_t CurrentLevel() const { return currentLevel_; }
  // Marks IsGaming; in mode Normal passes the value to SetCurrentNormalLevel, otherwise drops it.
  void SetCurrentLevel(int32_t level);
  int32_t CurrentNormalLevel() const { return currentLevel_; }
  // Stores the level; in mode Normal outside a daily game raises the stored highest level by one when below it.
  void SetCurrentNormalLevel(int32_t level);
  bool HasFailedRetry() const { return hasFailRetry_; }
  void SetHasFailedRetry(bool failed);
  bool IsTimeFailedLevel() const;
  void SetIsTimeFailedLevel(bool failed);
  int32_t NormalMaxLevel() const;
  int32_t ActivityMaxLevel() const;
  bool IsNormalMode() const { return CurrentChallengeMode == ChallengeMode::Normal; }
  bool IsActivityMode() const { return false; }
  bool IsArabic() const { return UserLanguage.Value() == Language::Arabic; }
  bool IsNewGuideLevel() const { return currentLevel_ == 0; }
  bool GuideABTest() const { return true; }
  bool DestroyEffectABTest() const { return true; }
  bool RebirthModeABTest() const { return true; }
  bool LevelTemplateModeABTest() const { return false; }
  bool PrivacyPolicyABTest() const { return false; }
  int32_t ChallengeABTest() const;
  // "Merry Christmas" in an event game, "daily" in a daily puzzle, else "main".
  std::string GetGameMode() const;
  // 1 to 4 over each eight game days (not a ChallengeMode name; analytics use the number).
  int32_t GetChallengeMode() const;

  // ---- backgrounds ---------------------------------------------------------------------------------------------
  int32_t CurrentBackground() const { return currentBackground_; }
  // A new value is stored, sent as "bg_apply" and raised through OnCurrentBackgroundChange.
  void SetCurrentBackground(int32_t index);
  bool IsNoTopBackground() const { return NoTopBackgroundSet.count(currentBackground_) > 0; }
  bool UnlockChapterPlayed() const;
  void SetUnlockChapterPlayed(bool played);

  // ---- chapters ------------------------------------------------------------------------------------------------
  const std::vector<int32_t>& ChapterTargetProgressList() const;
  const std::vector<int32_t>& ChapterFinalLevels() const;
  int32_t CurrentChapter() const;
  bool IsFinalLevel() const;
  // The level just finished closed a chapter, and not the last one (past which the chapters run out).
  bool CheckMapAmount() const;
  bool IsFirstLevel() const;
  bool ChapterIsUnLocked(int32_t chapter) const;
  void UpdateChapterStar();
  int32_t GetChapterProgress(int32_t chapter) const;
  // Grants the first free background not owned, else the first chapter-reward background reached and not owned.
  std::pair<bool, int32_t> CheckChapterReward(bool ignoreFirst);
  bool TryGetChapterReward(int32_t background);

  // ---- picture sets and the asset's lists ----------------------------------------------------------------------
  int32_t TileMaxStyle() const;
  std::vector<int32_t> AllTilesIndex() const;
  std::vector<int32_t> AllowStyles() const;  // the sets not locked, evaluated at each call
  // The shop catalogues and the purchase rows are the shop's and purchasing's data assets (GameAsset::Part).
  std::span<const DrawData> HappyDrawItemDatas() const;
  std::span<const dialogs::ItemData> DailyBonusItemDatas() const;

  // ---- free offers ---------------------------------------------------------------------------------------------
  bool HaveFreeGold() const;
  bool HaveShopFreeGold() const;
  bool FreeShopFreeGold() const;  // the day's first shop claim, which needs no advertisement
  bool HaveFreeDraw() const;
  void TriggerFreeGold(const void* sender);
  void TriggerShopFreeGold(const void* sender);
  void TriggerFreeDraw(const void* sender);
  bool NeedScoreGuide() const;

  // ---- the starter bundle's day --------------------------------------------------------------------------------
  // Stores the local seconds since 1970-01-01 of `time` as a 32-bit float ("key_starter_bundle_bought_time").
  void ConvertDateTimeToLong(std::chrono::system_clock::time_point time);
  bool isSameDay() const;

  // Loads the configuration asset again.
  void Init();

 private:
  engine::Lifetime lifetime_;  // owns the text language's subscription
  int32_t currentLevel_ = 0;
  bool hasFailRetry_ = false;
  int32_t currentBackground_ = 0;
};

}  // namespace data
