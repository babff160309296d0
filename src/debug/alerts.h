// Alerts: the overlay's messages to the developer, newest first, each with its buttons, in one small window.
#pragma once

#include <stack>
#include <string_view>
#include <vector>

#include "debug/debug_box.h"

namespace debug {

class AlertsManager {
 public:
  // Ignored when blank; else a message with one "确定" button.
  void ShowAlert(std::string_view message, MessageType type);
  void ShowAlert(MessageSlice slice);
  void DrawAlertMessage();
  bool Showing() const { return _show; }
  size_t Pending() const { return Messages.size(); }
  // Where the shown message's buttons were drawn (design units), in button order.
  const std::vector<DesignRect>& ButtonRects() const { return buttons_; }

  static constexpr DesignRect kAlertRect{100, 400, 280, 160};
  std::stack<MessageSlice> Messages;

 private:
  DesignRect _alertRect = kAlertRect;
  double _lastClosedTime = 0;
  bool _show = false;
  std::vector<DesignRect> buttons_;
};

class AlertWindow final : public WindowDelegate {
 public:
  int32_t WindowId() override { return 667; }
  std::optional<std::string> WindowTitle() override { return "注意"; }
  WindowLook WindowStyle() override { return WindowLook::Framed; }
  void LayoutWindow() override { manager_.DrawAlertMessage(); }
  void ShowAlert(std::string_view message, MessageType type) { manager_.ShowAlert(message, type); }
  void ShowAlert(MessageSlice slice) { manager_.ShowAlert(std::move(slice)); }
  const AlertsManager& Manager() const { return manager_; }

 private:
  AlertsManager manager_;
};

}  // namespace debug
