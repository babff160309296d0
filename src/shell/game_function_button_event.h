// GameFunctionButtonEvent: the booster button's pointer relay; it reports press and release to the booster button
// that set itself as its callback.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace shell {

class IFunctionButtonEventCallback {
 public:
  virtual ~IFunctionButtonEventCallback() = default;
  virtual void OnPointerDown() = 0;
  virtual void OnPointerUp() = 0;
};

class GameFunctionButtonEvent : public engine::Component,
                                public engine::PointerDownHandler,
                                public engine::PointerUpHandler {
 public:
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  IFunctionButtonEventCallback* FunctionButtonEventCallback = nullptr;
};

}  // namespace shell
