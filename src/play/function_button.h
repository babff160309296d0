// FunctionButton: one booster button of the level screen's bottom bar, bound to the booster's counter, its use
// handler and its usability check; its state follows them on every frame. A press uses the booster (taking one
// count when the handler says it was used) or, at count 0, opens the offer. Tool guides put it into guide state;
// the rocket slide tutorial locks and unlocks it. Its looks are views/tool_button_view.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/shape.h"
#include "engine/scene/component.h"
#include "shell/game_function_button_event.h"

namespace data {
enum class RewardType : int32_t;
}
namespace engine {
class Button;
class Image;
class Label;
class Node;
class ShapeGraphic;
}  // namespace engine
namespace experiments {
enum class FunctionType : int32_t;
}
namespace shop {
class Consumables;
}

namespace play {

class FunctionButton : public engine::Component, public shell::IFunctionButtonEventCallback {
 public:
  enum class ButtonState : int32_t { None = 0, Normal = 1, Disable = 2, NoCount = 3, Lock = 4, Hide = 5 };

  // onClickFunc answers whether the booster was used; onCheckFunc (may be empty) false makes the button Disable.
  void Init(shop::Consumables& consumables, int32_t price, std::function<bool()> onClickFunc,
            std::function<bool()> onCheckFunc);
  // Lock, check and count decide the state (nothing while hidden or before Init).
  void CheckState();
  ButtonState CurrentState() const { return currentState; }
  // A new state shows its visuals; the same state again changes nothing.
  void SetCurrentState(ButtonState state);
  bool IsLocked() const { return isLocked; }
  // Stores the forced lock, then CheckState.
  void SetIsLocked(bool locked);
  void HideInfo();
  void ShowInfo();
  void OnClick();
  void UnalbeOnClick();
  void ToBeGuideState();
  void ExitGuideState();
  bool IsGuideState() const { return _isGuideState; }
  void OnPointerDown() override;
  void OnPointerUp() override;
  shop::Consumables* Counter() const { return consumables_; }

  // --- scene data -------------------------------------------------------------------------------------------------
  engine::Ref<engine::Node> whiteCircleImg;  // ring while in guide state
  engine::Ref<engine::Node> giganticImg;     // enlarged highlight while in guide state
  engine::Ref<engine::ShapeGraphic> bgImg;
  engine::Ref<engine::Label> frontImg;                       // the tool's picture (an emoji)
  std::array<engine::ShapeStyle, 3> bgSprites{};             // normal, pressed, unusable
  std::array<std::string, 3> frontSprites, NewfrontSprites;  // the tool picture by the same index
  std::array<engine::Color, 3> frontColors{engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 1},
                                           engine::Color{1, 1, 1, 0.55f}};
  engine::Ref<shell::GameFunctionButtonEvent> functionButtonEvent;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> unalbeButton;  // over the button in the Disable state; its press explains why
  engine::Ref<engine::Image> functionImage;
  engine::Ref<engine::Node> countImage;  // the count badge
  // In guide state the badge shows without its number: drawn at this scale it reads as a notice dot on the lit
  // button, not as a count badge that lost its figure.
  float guideBadgeScale = 1;
  engine::Ref<engine::Label> countText;
  engine::Ref<engine::Label> unLockText;  // "Lv {0}"
  engine::Ref<engine::Node> priceObject;
  engine::Ref<engine::Label> priceText;
  engine::Ref<engine::Node> freeObject, freeImage;  // the two forms of the "free" marker at count 0
  engine::Ref<engine::Node> lockImage;
  experiments::FunctionType functionType{};
  std::string mFunctionBgname;  // the B look's picture address without its "B"
  data::RewardType rewardType{};
  bool canReward = true;

  // --- state ------------------------------------------------------------------------------------------------------
  std::function<bool()> OnCheckFunc;
  bool isLocked = false;
  bool _isGuideState = false;
  ButtonState currentState = ButtonState::None;
  int32_t mbuttonState = 0;

 protected:
  void Awake() override;
  void OnStart() override;
  void Update() override;

 private:
  void SetWithFreeMarkers(ButtonState state);
  void SetPictures(int32_t index);
  void SetToolPicture(int32_t index);
  int32_t UnlockLevel() const;

  std::function<bool()> _isOnclickFunc;
  shop::Consumables* consumables_ = nullptr;
};

}  // namespace play
