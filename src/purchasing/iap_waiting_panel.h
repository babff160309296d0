// IAPWaitingPanel: the waiting dialog of a purchase or a restore (PanelType::IAPWaitingPanel). It follows the state
// held in IAPWaitingStateWrapper: a spinning picture with "Loading", then a success, failure or network picture with
// one line, closing itself 1.5 s after a result (once, however many results arrive). The close button shows after
// 30 s of waiting at the latest.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "shell/base_panel.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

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
  static constexpr float ResultSeconds = 1.5f;  // a result stays this long; the network check waits as long
  static constexpr std::string_view StateImgTweenId = "IAP_Waiting";
  static constexpr std::string_view WaitingTextForStart = "Loading";
  static constexpr std::string_view RestoreSuccessText = "Restore success";
  static constexpr std::string_view IAPSuccessText = "Purchase success";
  static constexpr std::string_view RestoreFailText = "Sorry,nothing to restore";
  static constexpr std::string_view IAPFailText = "Sorry,nothing to Purchase";
  static constexpr std::string_view NetWorkErrorText = "Please check connect and try later.";
  static constexpr std::string_view WaitingSpritePath = "Images/IAP/ic_iap_waiting";
  static constexpr std::string_view RestoreSuccessSpritePath = "Images/IAP/ic_iap_success";
  static constexpr std::string_view RestoreFailSpritePath = "Images/IAP/ic_iap_fail";
  static constexpr std::string_view NetWorkErrorSpritePath = "Images/IAP/ic_iap_network_error";

  // Called from the push's begin callback.
  void InitPanel(IAPPanelType kind);
  // No animation: both callbacks run at once.
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;
  IAPUIStateEnum CurrentState() const { return currentState_; }
  void SetCurrentState(IAPUIStateEnum state);
  void ClickClose();
  void ClickRefresh();
  // Moves the shared state along Waiting, Success, Fail, NetWorkError, Start.
  void ClickTestButton();

  IAPPanelType PanelType = IAPPanelType::IAP;

  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> refreshBtn;
  engine::Ref<engine::Image> stateImg;
  engine::Ref<engine::Label> stateText;

  float CloseCountDownLeft() const { return closeCountDownSec_; }
  bool Closing() const { return closing_; }

 protected:
  void Awake() override;
  void OnStart() override;
  void Update() override;

 private:
  void ChangeUIState();
  void EndWaitingLook();
  void StartSpinning();
  // Our art is drawn from its address as soon as it is set, so the picture never lags behind its state.
  void AsyncLoadStateSprite(std::string_view address);
  void SetText(std::string_view text);
  void ShowButton(engine::Ref<engine::Button>& button, bool shown);

  IAPUIStateEnum currentState_ = IAPUIStateEnum::Waiting;
  float closeCountDownSec_ = CloseCountDownSec;
  int32_t countDownCount_ = 1;
  bool closing_ = false;  // a result's close is on its way; later results change the look but not the close
  bool closed_ = false;   // popped: a second close would pop the panel below
};

}  // namespace purchasing
