// FunctionButton: one booster button of the level screen's bottom bar, bound to the booster's counter, its use
// handler and its usability check. The rocket slide tutorial locks and unlocks it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/component.h"
#include "shell/game_function_button_event.h"

namespace data {
enum class RewardType : int32_t;
}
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
  void CheckState();
  ButtonState CurrentState() const;
  void SetCurrentState(ButtonState state);
  bool IsLocked() const;
  // Stores the forced lock, then CheckState.
  void SetIsLocked(bool locked);
  void HideInfo();
  void ShowInfo();
  void OnClick();
  void UnalbeOnClick();
  void ToBeGuideState();
  void ExitGuideState();
  void OnPointerDown() override;
  void OnPointerUp() override;

  experiments::FunctionType functionType{};
  data::RewardType rewardType{};
  bool canReward = true;
};

}  // namespace play
