// The level-complete dialogs: the first result of a won level. They count the level towards a chest every 7
// levels, show how far the next picture set is, and lead through the picture-set unlock, the rating prompt, the
// chest and an interstitial to the level controller's continuation. LevelCompleteDialog is experiment 35's group
// A (PanelType::LevelComplete), LevelCompleteDialogB every other group (LevelComplete_B).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/object.h"
#include "shell/base_panel.h"

namespace engine {
class Image;
class Label;
class Node;
class SkeletonView;
}  // namespace engine

namespace dialogs {

class LevelCompleteBase : public shell::BasePanel {
 public:
  static constexpr std::string_view OpenBoxCountKey = "open_box_count_key";
  static constexpr int32_t BoxCount = 7;  // levels per box
  static constexpr std::string_view MigrateBoxDataToTileLockFlgKey = "migrate_box_data_to_tile_lock_flg";

  // The levels completed towards the next box; the first read converts the old box points once.
  static int32_t GetOpenBoxCount();
  static void SaveOpenBoxCount();
  static void ResetOpenBoxCount();
  static bool IsNeedShowLevelBox() { return GetOpenBoxCount() > 6; }
  static float GetBoxLevelPercent();
  static std::string GetBoxLevelText();

  // The board's progress and the continuation; called from the level controller's begin callback.
  virtual void Init(float progress, std::function<void()> onComplete) = 0;
  // The level chest: Chest (effect group A) or ChestB with the pools of the economy group.
  void ShowBox();
  // The chest's claim has started: from here on the box is spent, even if the game ends before it closes.
  void OnChestClaim();
  void ResetBoxProgress(bool anim, float offset);
  void ResetTileUnlockBoxProgress(bool anim, int32_t offset);
  void HideBoxProgress();

  void OnPause() override;
  void OnResume() override;
  // Both appear and go at once: the entry ends after enterSpeed (with the level-complete sound), the exit after
  // exitSpeed.
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;
  void OnEnterEnd() override;

  // Template parts.
  engine::Ref<engine::Label> BoxProgressText;
  engine::Ref<engine::Image> BoxProgressImage;
  engine::Ref<engine::Node> BoxProgressTransform;
  engine::Ref<engine::Node> OtherCanvas;  // its sort order drops while another panel covers this one
  engine::Ref<engine::Label> TileUnlockBoxProgressText;
  engine::Ref<engine::Image> TileUnlockBoxProgressImage;
  engine::Ref<engine::Node> TileUnlockBoxProgressTransform;
  engine::Ref<engine::Node> TileObject;
  engine::Ref<engine::Node> BoxIcon;
  engine::Ref<engine::Node> TileIcon;
  engine::Ref<engine::Image> NextTile1, NextTile2;
  engine::Ref<engine::SkeletonView> SkeletonAnimGroupB;

  float Progress = 0;
  std::function<void()> OnLevelAnimationComplete;
  std::function<void()> OnBoxAnimationComplete;
  std::function<void()> OnCompleteAction;
  float progressDelay = 0.3f;
  float progressDuration = 0.6f;
  float tileDelay = 0.6f;
  float scaleDelay = 0;
  float scaleDuration = 0.6f;
  float scaleSize = 1.4f;
  float callbackDelay = 0;

 protected:
  // The stored count, the old box points and which completion slot runs.
  void InitCommon(float progress);
  void LoadNextTiles();
  virtual void CheckBoxAmount();
  void CheckTileAmount();
  void Pulse(engine::Node& icon, int times, float step);
  void ShowUnlockTileOrResetStatus();
  void ResetStatus();
  // The interstitial rule of the last step, then the continuation.
  void RunInterstitialThen(std::function<void()> continuation);
  bool ShowsTileProgress() const { return showsTiles_; }
  // After `delay`, both bar groups grow past their size and settle; then `then`.
  void ScaleInBars(float delay, std::function<void()> then);
  void OnDestroy() override;

  bool showsTiles_ = false;
};

class LevelCompleteDialog : public LevelCompleteBase {
 public:
  void Init(float progress, std::function<void()> onComplete) override;
  void OnEnterBegin() override;
  void OnExitBegin() override;
  void OnExitEnd() override;

  engine::Ref<engine::SkeletonView> SkeletonAnim;  // the banner of the layout with picture-set progress

 protected:
  void ShowBoxProgress();
  void Complete(const std::string& animation);
  engine::SkeletonView* Banner() const;

 private:
  void OnLevelComplete();
  void ShowGuideScoreOrBoxComplete();
  void OnBoxComplete();
  std::function<void()> onComplete_;
};

class LevelCompleteDialogB : public LevelCompleteBase {
 public:
  void Init(float progress, std::function<void()> onComplete) override;
  // Also sets a stopped game clock going and loads the coming picture set's pictures.
  void Enter(Callback begin, Callback end) override;
  void OnEnterBegin() override;
  void OnExitBegin() override;
  void OnExitEnd() override;

  bool mIsScoreGuid = false;
  std::function<void()> monComplete;

 protected:
  void ShowBoxProgress();
  void CheckBoxAmount() override;
  void Complete();

 private:
  void checkprogress();
  void OnLevelComplete();
  void ShowGuideScoreOrBoxComplete();
  // Runs the interstitial rule and the continuation once, after both the banner's chain (with its picture-set
  // unlock) and the rating prompt (when due) have ended, whichever ends last; after the prompt, also not before
  // the box bar has filled.
  void OnBoxComplete();
  void KillTweens();
  bool bannerDone_ = false;
  bool tileChainStarted_ = false;
  bool levelChainDone_ = false;
  bool ratingDone_ = false;
  bool boxFilled_ = false;
  bool completed_ = false;
};

}  // namespace dialogs
