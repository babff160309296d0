// The in-level tutorials that the level controller lays over the board: GenericGuide (clock, rockets, bombs,
// countdown tiles: a mask that closes on a tap), TimeGuide (the clock copy inside the clock tutorial),
// FunctionGuideButton (the tool tutorials: only the tool copy closes them), SlideRocketGuide (the three-step rocket
// tutorial), FrozenTileGuide and the panels GuideVine and GuideBush, and GuideExpManager (a concluded experiment).
// Each tutorial ends by handing its node back to the level controller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "shell/base_panel.h"
#include "shell/guide_type.h"

namespace board {
class GameTime;
}
namespace engine {
class Animator;
class Image;
class Label;
class Node;
class ScrollView;
class ShapeGraphic;
class SkeletonView;
}  // namespace engine
namespace play {
class FunctionButton;
}

namespace shell {

class GenericGuide : public engine::Component {
 public:
  // The trigger "close", the click when a dialog, the tutorial's stored flag by the node's name; it closes at once
  // without an animator, else half a second later. A second tap while it closes is ignored.
  void OnMaskClick();

  bool isDialog = false;
  engine::Ref<engine::Animator> animator;  // its own node's
  // Where the tutorial goes when it closes: the level controller's GuideClose unless set.
  std::function<void(engine::Node&)> closeGuide;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Close();
  bool closing_ = false;
};

class TimeGuide : public engine::Component {
 public:
  engine::Ref<engine::Node> timeParent;
  engine::Ref<board::GameTime> mGameTime;

 protected:
  // The clock view ("General/GameTime" or "General/GameTimeB") with the level's clock text.
  void Awake() override;
};

class FunctionGuideButton : public engine::Component {
 public:
  // The tool pictures by address: art, or a glyph drawn as text.
  static std::string_view PictureOf(std::string_view address);

  // Points at the tool button at `target` (canvas units of the root), with the tool's translated description and
  // picture ("Function/{0}Button", "Function/{0}ButtonB" in experiment 35's group B).
  void Init(GuideType guideType, engine::Vec2 target);
  // The count badge of the real button, which the mask dims: the copy shows it as the button does. Empty: none.
  void ShowCount(const std::string& count);
  // Keeps the copy over the real `button` and its badge over the real `realBadge` (when given) as they move on the
  // screen, as the bar does when it rises for a banner, so that nothing of the dimmed button shows beside them.
  void Follow(engine::Node& button, engine::Node* realBadge);
  // Stores the tool's flag, then the level controller uses the tool once and closes the tutorial.
  void OnFunctionClick();
  // Does nothing: only the tool copy closes the tutorial.
  void OnMaskClick() {}
  void UpdateFunctionGuideTriggerState();

  engine::Ref<engine::Image> buttonImage;
  engine::Ref<engine::Label> toolPicture;  // the tool's picture where it is a glyph
  engine::Ref<engine::Node> buttonTransform;
  engine::Ref<engine::Label> desc;
  engine::Ref<engine::Node> circleImage;
  engine::Ref<engine::ShapeGraphic> slab;  // the copy's face: round in experiment 35's group B, as the bar's are
  engine::Ref<engine::Node> badge;
  engine::Ref<engine::Label> badgeCount;
  GuideType mGuideType = GuideType::Find;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The copy and its badge over what they follow, through the screen (the guide's canvas may be scaled otherwise).
  void PlaceOverTheRealButton();

  bool used_ = false;
  engine::Ref<engine::Node> follows_;
  engine::Ref<engine::Node> followsBadge_;
};

class SlideRocketGuide : public engine::Component {
 public:
  void Init(engine::Node* bottomCanvas, engine::ScrollView* scrollRect, engine::Node* targetTransform,
            play::FunctionButton& rocketButton);
  // From step 3 on: scrolling back on and the tutorial closes (the tool copy also uses the rocket).
  void OnMaskClick();
  void OnFunctionClick();
  // The tutorial's animation: the next step.
  void OnRocketAnimation();
  int32_t Step() const { return step; }
  void SetStep(int32_t value);

  engine::Ref<engine::Node> buttonTransform;
  engine::Ref<engine::Label> Desc;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Node> TargetTransform;
  engine::Ref<engine::ScrollView> BottomScrollRect;
  engine::Ref<play::FunctionButton> FunctionButton;
  int32_t step = 0;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnScroll();
  engine::Ref<engine::Node> bottomCanvas_;
  std::optional<int> oldSortOrder_;
  bool listening_ = false;
  bool closed_ = false;
};

class FrozenTileGuide : public engine::Component {
 public:
  void PlayAnim();
  engine::Ref<engine::SkeletonView> skeleton;

 protected:
  void Awake() override;
};

class GuideVine : public BasePanel {
 public:
  void Init();
  void FreezeVine();
  void UnFreezeVine();
  void ClosePanel();
  engine::Ref<engine::SkeletonView> breakVine;
};

class GuideBush : public BasePanel {
 public:
  void Init() {}
  void ClosePanel();
};

// Experiment "exp_8", concluded in group A.
class GuideExpManager {
 public:
  static GuideExpManager& Instance();
  static inline const std::vector<std::string> ExpGroups{"A", "B"};

  void InitExp();
  void ReadExpGroup();
  void DivideExpGroup();
  bool IsExpA() const { return group_ == "A"; }
  bool IsNewUserGuide() const { return true; }
  // Below level 6, while the stored "is_need_global_error_guide" is 1.
  bool IsCanShowGlobalErrorGuide() const;

  std::string ExpName = "exp_8";
  bool IsInExp = false;
  bool IsNeedGlobalErrorGuide = false;
  bool SpreadExp = false;

 private:
  std::string group_ = "A";
};

}  // namespace shell
