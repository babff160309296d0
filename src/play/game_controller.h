// GameController: the level controller of the play scene. It makes the board (board::ItemManager), receives its
// reports as the board's callback, and runs start, victory, failure, revive, pause and leaving a level with the
// result dialogs, the panel stack and the advertisement glue. One instance lives while the play scene does; its
// work is spread over game_controller*.cpp by concern, and its looks are built by views/game_scene.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/item_manager.h"
#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "play/game_top.h"
#include "shell/adaptation.h"

namespace board {
class LineOrPoint;
class TileFactory;
}  // namespace board
namespace data {
struct CsvStarLevel;
enum class RewardType : int32_t;
}  // namespace data
namespace dialogs {
enum class FailType : int32_t;
}
namespace engine {
class Animator;
class Image;
class ScrollView;
}  // namespace engine
namespace progression {
class NormalStarSaveSystem;
class NormalStarSO;
}  // namespace progression
namespace shell {
class BasePanel;
class IntEventChannelSO;
class IntVariable;
class SceneTransition;
class VoidEventChannelSO;
enum class GuideType : int32_t;
}  // namespace shell
namespace shop {
class RewardPoolFactorySO;
}

namespace play {

class BombFunction;
class ComboController;
class FindFunction;
class FunctionButton;
class Hand;
class IVisible;
class RocketFunction;

class GameController : public engine::Component, public board::ItemManager::ICallback {
 public:
  GameController();
  ~GameController() override;

  // The live controller of the play scene; nullptr outside it.
  static GameController* Instance();

  // --- the board -----------------------------------------------------------------------------------------------
  board::ItemManager* ItemManager() const { return _itemManager.get(); }
  // The record of the level on the board, or none before the first build.
  const board::LevelData* CurrentLevel() const;
  int32_t NoPairsLeft() const;
  // The board's level number: the daily puzzle's id in a daily game, -999 outside challenge mode Normal.
  int32_t GetRealCurrentLevel() const;
  bool HadLandmine() const;
  bool HadHint() const { return !HintItemList.empty(); }
  int32_t LevelItemCount() const;
  board::TileFactory* TileFactory() const { return _TileFactory; }
  bool FunctionEnable() const;
  void SetFunctionEnable(bool enable);
  // The clock text that the top bar shows.
  const std::string& GetGameTimeContent() const { return GameTop.mTextCountent; }
  SourceStarController* CurrentStarSource();
  bool GetRestarState() const { return mIsRestart; }
  // The board mask: black at half alpha and enabled, or transparent and disabled.
  void SetGameMask(bool on);
  engine::Image* GameMaskImage() const;
  // A tapped tile view, passed to the board.
  void UpdateSelect(engine::Node& view);
  // Hides every drawn error, tip and guide item and forgets them.
  void ReleaseGuideItems();
  // The background picture (address) that every tile gets.
  std::string GetTileBg() const;
  void ResetFunctionCount();
  void ClearAllFunctionCount();
  void DeathAll();
  bool MatchHintPair();
  bool RandomClick();
  bool IsGuideLevel() const;
  void ResetLandmineSound(bool play);
  void ChangeBackGround(int32_t index);
  void StopTimeRecording();
  // Left over from an older top bar: the first three do nothing, the last stops the star bar's animation.
  void DoProgressAnimation() {}
  void CheckAndGetNewTiles() {}
  void ClearSaveSystemData() {}
  void DoCloseProgressAnimation() { GameTop.DoCloseProgressAnimation(); }

  // --- start and reset ---------------------------------------------------------------------------------------------
  void FirstStartGame();
  // Every build of a level goes through here, with the tag that says why ("first", "play", "restart",
  // "pause_restart", "failure_restart", "next", "victory", "skip", "debug").
  void ResetGame(std::string from);
  void PlayLevelStartAudio();

  // --- the pause page ----------------------------------------------------------------------------------------------
  // Opens the pause page, unless the board is complete.
  void OnPauseClick();
  bool IsNeedDisplayPausePageForNoAction() const { return droneTimer <= 0; }
  void DisPlayPausePageForAction();
  // The phone's pause and return (on the desktop: losing and gaining focus).
  void OnApplicationPause(bool paused);

  // --- victory ---------------------------------------------------------------------------------------------------
  // The stars (1 to 3) of the level just won, computed once and then kept.
  int32_t GetStarLevel();
  int32_t GetGameStar();
  // Stars for a level from 100 on finished in `duration` seconds: 3 without a row, else by its two limits.
  static int32_t StarsFor(int32_t duration, const data::CsvStarLevel* row);
  int32_t GetIndexByAbility();
  // The coins of a won level, one draw from the reward pools.
  int32_t GetGold();
  // The reward pool of the victory coins for an average booster use.
  static int32_t GoldPoolFor(float averageToolUse, bool economyA);
  // Stars that the last victory added to the milestone counter (0 when none).
  uint8_t BSaveMileStone() const { return mSaveMileStone; }
  void UpdateVictoryInfo();
  // Tile stars from the cells of a removed pair; the winning pair's last star lets the board finish.
  void AddStar(std::span<const board::Position> positions, bool victory);
  void AddTimeStar(bool last);
  void RefrushTimeStarData(bool last);
  void ClearStar();
  void ClearCombo();
  void CheckChapterUnlock();
  void CheckLandmarkUnlock();
  void ShowVictoryPanel();
  void ShowVictoryPanelWithInfo();
  void OnNextGameClick();
  void NextGame();
  void FromGameToMap();
  void FromGameToWorldTrip();
  int32_t GetSaveLastStar(int32_t level);
  bool SetSaveLastStar(int32_t level, int32_t star);

  // --- failure, revive, continue ---------------------------------------------------------------------------------
  // Half the level's time, raised to the next multiple of 10.
  static int32_t ReviveSeconds(int32_t levelTime);
  void OnIncentiveTimeOver();
  // A rewarded advertisement for the placement `from`; on reward, `reward` then the revive; `cancel` on failure.
  void OnResurrectionClick(std::string from, std::function<void()> reward, std::function<void()> cancel);
  void OnCoinResurrectionClick(std::function<void()> reward);
  void Resurrection();
  // Closes the top panel and plays on; `action` (may be empty) runs when the panel has closed.
  void ResumeGame(std::function<void()> action = {});
  void OnSkipLevelClick(std::string from, std::function<void()> cancel);
  void SkipLevel();
  void OnFailRestartClick();
  void OnPauseRestartClick();
  void OnRestartClick(std::string from);
  void OnUnlimitedResumeClick();
  // Adds 60 s to the clock and plays on.
  void GainTime();
  void LoadAdRewardWapper(std::function<void()> action, std::string impressionScene, std::string from,
                          std::function<void()> cancel);

  // --- the pause page and leaving --------------------------------------------------------------------------------
  void OnResumeClose();
  void OnResumeClick();
  void OnHomeClick();
  void OnThemeClick();
  void GoHome();
  void OnMapInfoClick();
  void BackToHomeForInAppActivity();
  void BackToHomeForDailyPuzzle();
  // More than 59 999 ms since the last pause-page interstitial.
  bool IsCanShowPausePageInterstitialAd();
  void ResetPausePageInterstitialAdInterval();

  // --- boosters and their offers ---------------------------------------------------------------------------------
  bool OnChangeClick();
  bool OnMagicClick();
  bool OnMagicCheck();
  bool OnShuffleClick();
  bool OnFindClick();
  bool OnRocketClick();
  bool OnGoToNextClick();
  // Change, Magic, Shuffle and Find uses in this level (also kept in mAllToolscount).
  int32_t AllToolUse() { return mAllToolscount = Cloth_use + Magic_use + Shuffle_use + Find_use; }
  int32_t AllToolsHave() const;
  void OnAdRewardButtonClick(data::RewardType type);
  void OnAdRewardBuyClick(data::RewardType type, int32_t amount, bool isAd);
  void OnAdRewardClose();
  void OnAdRewardContinueClick(data::RewardType type, std::string impressionScene, std::string from, int32_t amount);
  void GetReward(data::RewardType type, int32_t amount, bool isAd);
  void PropsTip();

  // --- tutorials and developer shortcuts -------------------------------------------------------------------------
  engine::Node* GuideParent() const { return DialogParent.Get(); }
  // Makes the guide at `address` over the panel canvas; the bomb tick and the level clock pause meanwhile.
  engine::AssetLoad<engine::Ref<engine::Node>> InstantiateGuideWrapper(std::string_view address);
  // Closes a tool guide.
  void GuideClose(engine::Node& guide);
  // The guided booster is used for free and the guide closes.
  void UseFunctionAndCloseGuide(engine::Node& guide, shell::GuideType type);
  void ChangeFunctionButtonState();
  void LoadGuideSkipView();
  void GuideSkip();
  // In debug mode: the developer view under its container.
  engine::Task<> InitDebugView();
  // Normal mode: the current level becomes max(1, level), stored when above the highest; restarts with "debug".
  void ToLevel(int32_t level);
  void ToActivityLevel(int32_t level);
  void RandomFunctionClick();

  // --- drawn paths, hints and errors -------------------------------------------------------------------------------
  // A hint path (move false: stays until cleared) or a removal path (move true: fades in and out by itself).
  void AddLine(std::span<const board::Position> path, bool move);
  // The tutorial's path: pieces, end points and numbered turn markers that fade after a short while.
  void AddGuideLine(std::span<const board::Position> path, bool move, bool victory);
  void ClearHint(bool force);
  void ClearEffect();
  void ShowErrorPoint(const board::Position& position);
  // The corner cells of a path: its ends and every cell where it turns.
  static std::vector<board::Position> Corners(std::span<const board::Position> path);

  // --- the board's callback ----------------------------------------------------------------------------------------
  void OnUpdateTime(int32_t timeSecond, bool starMode) override;
  void OnUpdateProgress(float progress) override;
  void OnUpdateModeProgress(int32_t current) override;
  void OnUpdateModeProgress(int32_t current, int32_t target) override;
  void OnCreateItem(const board::LevelData& level) override;
  void OnHintWay(board::Item& startItem, board::Item& endItem, std::span<const board::Position> positions) override;
  void OnVictory(std::string_view what) override;
  // "bomb" records the bomb failure; any other text is time over.
  void OnFailed(std::string_view msg) override;
  void OnShuffle() override;
  void OnFunctionDeath() override;
  void OnClickItem(board::Item& item) override;
  void OnSelectItem(board::Item* beforeSelect, board::Item* nowSelect) override;
  void OnDeathError(board::Item& start, board::Item& end) override;
  void DrawErrorLine(std::span<const board::Position> positions) override;
  void DrawNoPathErrorLineAndPoint(std::span<const board::Position> positions) override;
  void DrawErrorPoint(const board::Position& start, const board::Position& end) override;
  void ShowTip(std::string_view content, int32_t position) override;
  void SetItemHighLight(engine::Node& view) override;
  void SetMaskActive(bool active) override;
  void SetLastHand(std::shared_ptr<Hand> hand) override;
  Hand* GetLastHand() override;
  bool HowToPlay() override;
  void OnDeathSuccess(bool isGuide, bool victory, int32_t comboCount, board::Item& start, board::Item* end,
                      std::span<const board::Position> path, int32_t vibrate) override;
  void OnComboShow(bool isGuide) override;
  void OnComboUpdate(bool isGuide, bool first, float progress, int32_t count) override;
  void OnComboHidden(bool isGuide) override;
  void OnCleanSnowTile(board::Item& item) override;
  void OnCleanIceTile(board::Item& item) override;

  // --- scene data (set by the scene's builder) ----------------------------------------------------------------------
  engine::Ref<engine::Node> DebugViewContainer;
  std::string _changeSceneEndChannelRef = "Channel/ChangeSceneEnd";
  std::string _worldTripChapterChannelRef = "Channel/WorldTripChapter";
  std::string _worldTripLandmarkChannelRef = "Channel/WorldTripLandmark";
  std::string _factoryRef = "Data/RewardPoolFactory";
  std::string _TileFactoryRef = "Data/TileFactory";
  std::string _saveSystemRef = "Data/NormalStarSaveSystem";
  std::string StarSORef = "Data/NormalStarSO";
  std::string _timeInfoRef = "Variable/TimeInfo";
  std::string _comboInfoRef = "Variable/ComboInfo";
  float _guideShowTime = 0.4f;
  float _hiddenTime = 0.2f;
  float _hiddenDelay = 0.2f;
  int32_t lineSize = 10;
  engine::Ref<shell::SceneTransition> SceneTransition;
  shell::CanvasAdaptation CanvasAdaptation;  // the canvas scaler that the board's cell-size fit reads
  play::GameTop GameTop;
  engine::Ref<engine::Image> mPauseImage;
  std::string oldTileBg = "board/tile";
  engine::Ref<engine::Animator> ShakeAnimation;  // clip "PlaneShake"
  engine::Ref<engine::Node> ContentMask, ContentGuide;
  engine::Ref<engine::Node> CubeContiner, StarContiner, LineContiner, HintContiner, ComboContiner, HighLightContiner,
      EffectContiner, TipContiner, GuideObjContainer, VFXContainer;
  engine::Ref<engine::Node> GuideSkipContainer;
  engine::Ref<engine::Node> GuideLevelComplete;  // the tutorial's completion banner, with an image
  engine::Ref<engine::Image> gameMask;
  engine::Ref<play::ComboController> ComboController;
  engine::Ref<engine::Node> Top, Bottom, BottomCanvas;
  engine::Ref<engine::ScrollView> BottomScrollView;
  engine::Ref<engine::Node> PopupParent, DialogParent;
  engine::Ref<FunctionButton> ChangeButton, MagicButton, ShuffleButton, FindButton, RocketButton, GotoNextButton;
  engine::Ref<engine::Image> BackgroundImage, SlideBackgroundImage;
  engine::Ref<play::RocketFunction> RocketFunction;
  engine::Ref<play::BombFunction> BombFunction;
  engine::Ref<play::FindFunction> FindFunction;

  // --- state ---------------------------------------------------------------------------------------------------------
  // Uses of each booster in this level; the board adds 1 per use (Change counts as Cloth_use).
  int32_t Cloth_use = 0;
  int32_t Magic_use = 0;
  int32_t Shuffle_use = 0;
  int32_t Find_use = 0;
  int32_t Rocket_use = 0;
  int32_t Next_use = 0;
  int32_t Retycount = 0;  // continues taken in this level
  int32_t mAllToolscount = 0;
  bool mIsRestart = false;  // a restart is under way; a dead tile then shows no hint
  dialogs::FailType CurrentFailType{};
  bool NeedResurrection = false;
  bool isRestartForTimeOver = false;
  bool isNormalGuideMaskShow = false;
  int32_t openLessons_ = 0;  // lessons opened and not yet closed
  engine::Ref<FunctionButton> guideFunctionButton;
  std::vector<board::Item*> HintItemList;
  std::vector<std::shared_ptr<board::LineOrPoint>> HintLineList;
  std::vector<std::shared_ptr<IVisible>> GuideItemList;
  std::shared_ptr<Hand> LastHand;
  bool FromHomeHowToPlay = false;
  bool mIsInitAd = false;
  std::string mFrom;
  float mTimeCount = 0;
  bool isRePlayCompletedLevel = false;
  bool audioFirstPlayed = false;
  bool mIsUseOnfindClick = false;
  engine::WallTime mFindClickTime{};
  int32_t mFindClickDuraTime = 0;
  int32_t guideStep = 0;
  float mProgressvalue = 0.512f;
  bool mStarLevelbool = false;
  int32_t mStarLevel = 0;
  float mTargerProgress = 0;
  uint8_t mSaveMileStone = 0;
  int32_t VibrateCounter = 0;
  float droneTimer = 60;
  int32_t usedTime = 0;
  int32_t LastStarTime = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

 private:
  void InitFunctionButtons();
  void CreateItem();
  void CheckFirstGuide();
  void CheckNormalGuide();
  void CheckZenMode();
  void OpenToolGuide(FunctionButton& button, shell::GuideType type);
  engine::Task<> ShowToolGuide(engine::AssetLoad<engine::Ref<engine::Node>> load, shell::GuideType type,
                               engine::Ref<FunctionButton> button);
  void OpenSlideRocketGuide();
  void LevelCompletePanel();
  void PlayGuideLevelComplete(std::string from);
  void SendWin(int32_t score);
  void SendGameOver(std::string_view errorInfo);
  int32_t MatchLeft() const;
  bool ChapterMapCheck() const;
  bool LandmarkCheck() const;
  bool ChallengeCheck() const;
  // Pops the top panel and, when it has begun to leave, switches home (or to the world-trip home).
  void PopAndGoHome(std::function<void()> beforeSwitch = {});
  static void SwitchHome();
  void ResetIdleTip(bool restartCorrect);
  void ReleaseHand();
  void DrawGuideItem(std::string_view address, engine::Node& layer, std::function<void(engine::Node&)> setUp);
  engine::Task<> DrawErrorLineTask(std::vector<board::Position> positions);
  engine::Task<> DrawNoPathTask(std::vector<board::Position> positions);
  engine::Task<> ShowErrorPointTask(board::Position position, float showSeconds);
  engine::Task<> ShowTipTask(std::string content, int32_t layout);
  // Sizes the tips' layer: the room below the board's tiles, or above them, when a tip fits there; else the space
  // between the bars.
  void PlaceTipLayer();
  engine::Task<> LoadGuideSkipTask();
  std::shared_ptr<IVisible> ErrorPointAt(engine::Node& point, engine::Vec2 at);
  void StartCheckBannerDelay();
  void PlayAudioDelay();

  std::unique_ptr<board::ItemManager> _itemManager;
  shell::VoidEventChannelSO* _changeSceneEndChannel = nullptr;
  shell::IntEventChannelSO* _worldTripChapterChannel = nullptr;
  shell::IntEventChannelSO* _worldTripLandmarkChannel = nullptr;
  shop::RewardPoolFactorySO* _factory = nullptr;
  board::TileFactory* _TileFactory = nullptr;
  progression::NormalStarSaveSystem* _saveSystem = nullptr;
  progression::NormalStarSO* StarSO = nullptr;
  shell::IntVariable* _timeInfo = nullptr;
  shell::IntVariable* _comboInfo = nullptr;
  std::unique_ptr<board::TileFactory> tileFactory_;
  engine::Lifetime listeners_;  // the subscriptions of OnEnable, ended by OnDisable
};

}  // namespace play
