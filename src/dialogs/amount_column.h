// AmountColumn: a counter column (an icon, the count of one kind's counter and an add button) that the reward
// flights land on; a panel that fades in and out on its own and stays under its parent when hidden.
#pragma once

#include "engine/core/object.h"
#include "shell/base_panel.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace dialogs {

enum class ItemType : int32_t;

class AmountColumn : public shell::BasePanel {
 public:
  // Binds the count to the kind's counter and loads its icon (asynchronously).
  void Init(ItemType itemType);
  // Opaque at once.
  void Show();
  void HidAddButton();
  // Fade in over 0.25 s plus 0.15 s, and out over 0.25 s plus 0.2 s, on real time; no animator triggers.
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;
  // The icon: the flights' target and the size reference of flying views.
  engine::Node* ImageRectTransform() const;
  engine::Button* GetButton() const;
};

}  // namespace dialogs
