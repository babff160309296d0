// GameFunctionButtonEvent: the booster button's pointer relay, a button of its own (so a press still dips it) that
// also reports press and release to the booster button that set itself as its callback.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/pointer.h"

namespace shell {

class IFunctionButtonEventCallback {
 public:
  virtual ~IFunctionButtonEventCallback() = default;
  virtual void OnPointerDown() = 0;
  virtual void OnPointerUp() = 0;
};

class GameFunctionButtonEvent : public engine::Button {
 public:
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  // Set by the booster button, which outlives it on the same template.
  IFunctionButtonEventCallback* FunctionButtonEventCallback = nullptr;
};

}  // namespace shell
