// The chapter map over the home view: islands in chapter order on a scroll view, each with a flag that counts the
// chapter's stars, and the level list of a tapped island from which any reached level is played again. The home
// controller opens and closes it and runs the chapter unlock and reward on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "shell/adaptation.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Label;
class Node;
class ScrollView;
}  // namespace engine

namespace shell {

class Flag : public engine::Component {
 public:
  int32_t Progress() const { return progressInt; }
  // At or above the target: onComplete, and the target is shown; then "{0}/{1}" and the state image.
  void SetProgress(int32_t value);
  int32_t TargetProgress = 45;
  // 0 no stars, 1 in progress (jumping), 2 complete.
  int32_t State() const;
  // A complete flag never jumps.
  void TryPlayJump(bool jump);
  void PlayJump(bool jump);

  engine::Ref<engine::Animator> animator;  // bool "jump"
  StateImage stateImage;
  engine::Ref<engine::Label> progressText;
  int32_t progressInt = 0;
  engine::Event<> onComplete;
  engine::Ref<engine::Node> FlagOther;

 protected:
  void Awake() override;
};

class Island : public engine::Component {
 public:
  // "unlocked" once the chapter's first level is passed, or at once for the newest chapter whose unlock played.
  void Init();
  // The newest chapter's one unlock animation, with what follows its end.
  void Unlock(std::function<void()> action);
  // The end event of "unlock".
  void OnUnlock();

  engine::Ref<engine::Node> MyRect;
  engine::Ref<Flag> flag;
  engine::Ref<engine::Animator> Animator;  // "unlocked", "unlock"
  int32_t Index = 0;
  engine::Ref<Island> PreviousIsland, NextIsland;
  engine::Ref<engine::Button> IslandButton;
  std::string title;
  engine::Ref<engine::Label> titleText;
  static constexpr std::string_view UnlockAnimationId = "unlock";
  std::function<void()> OnUnlockAction;
  bool Inited = false;

 protected:
  void Awake() override;
  void OnEnable() override;
};

class LevelButton : public engine::Component {
 public:
  // Level startLevel + level; "X" and the locked sprite above the highest level; star i lit when i < progress.
  void Init(int32_t startLevel, int32_t level, int32_t progress);
  void OnLevelButtonClick();
  int32_t Level() const { return levelInt; }
  void SetLevel(int32_t level);
  bool IsUnLocked() const;

  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Label> levelText;
  int32_t levelInt = 0;
  ConditionImage levelIcon;
  std::vector<engine::Ref<engine::Image>> stars;

 protected:
  void Awake() override;
};

class ChapterInfo : public engine::Component {
 public:
  // The level list of the island's chapter: target / 3 levels in order.
  void Init(Island& island);
  void Close();
  std::string Title() const;
  void SetTitle(const std::string& title);

  engine::Ref<engine::Label> TitleText;
  engine::Ref<engine::Node> levelButtonParent;  // the pool's parent
  std::string levelButtonTemplate = "Map/LevelButton";
  std::vector<engine::Ref<LevelButton>> levelButtonPool;
};

class Map : public engine::Component {
 public:
  // Centres the scroll on the current chapter's island.
  void Redirect();
  static void Redirect(engine::ScrollView& scroll, engine::Node& target);
  void ShowMap();
  void HideMap();
  // Refused after the newest unlock has played; otherwise blocks the map until the island's unlock ends.
  void PlayIslandUnlock(std::function<void()> action);
  void ShowChapterInfo(Island& island);
  void Init();
  // The island of the current chapter.
  Island* LastIsland() const;
  const std::vector<engine::Ref<Island>>& Islands() const { return islands; }

  std::vector<engine::Ref<Island>> islands;
  engine::Ref<ChapterInfo> chapterInfo;
  engine::Ref<engine::Animator> Animator;  // "enter", "exit"
  engine::Ref<engine::ScrollView> mapScrollRect;
  engine::Ref<engine::CanvasGroup> CanvasGroup;

 protected:
  void Awake() override;
  void OnStart() override;
};

// Keeps the map centred while the animator state it watches plays.
class MapRedirect : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::string state;  // the watched state
  Map* GetMap() const { return map_.Alive(); }

 protected:
  void Update() override;

 private:
  engine::Ref<Map> map_;
  bool entered_ = false;
};

class MapTop : public engine::Component {
 public:
  void Show();
  void Hide();
  void OnBackClick();
  void SetStarAmount(int32_t amount);
  void SetFlagAmount(int32_t amount);

  engine::Ref<engine::Label> starText, flagText;
  engine::Ref<engine::Animator> Animator;
};

}  // namespace shell
