// IAPWaitingPanel: the waiting dialog of a purchase or a restore (PanelType::IAPWaitingPanel); it shows the state
// held in IAPWaitingStateWrapper and lets the player close it after 30 s at the latest.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/event.h"
#include "shell/base_panel.h"

namespace purchasing {

enum class IAPUIStateEnum : int32_t { Waiting = 0, Success = 1, Fail = -1, NetWorkError = -2, Start = 2 };
enum class IAPPanelType : int32_t { IAP = 0, Restore = 1 };

struct IAPWaitingStateWrapper {
  // An IAPUIStateEnum value; Waiting when first used.
  static engine::Observable<int32_t>& IAPState();
};

class IAPWaitingPanel : public shell::BasePanel {
 public:
  static constexpr float CloseCountDownSec = 30;

  // Called from the push's begin callback.
  void InitPanel(IAPPanelType kind);
  // No animation: both callbacks run at once.
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;
  IAPUIStateEnum CurrentState() const;
  void SetCurrentState(IAPUIStateEnum state);
  void ClickClose();
  void ClickRefresh();

  IAPPanelType PanelType = IAPPanelType::IAP;
};

}  // namespace purchasing
