// AmountColumn: a counter column (an icon, the count of one kind's counter and an add button) that the reward
// flights (generic_item.h) land on; a panel that fades in and out on its own and stays under its parent when
// hidden. UIManager::ShowAmoutColumn makes one from "Item/AmoutColumn" or "Item/AmoutColumnB"; dialogs that carry
// one in their layout initialise and show it themselves.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "shell/base_panel.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

namespace shop {
class Consumables;
}

namespace dialogs {

enum class ItemType : int32_t;

class AmountColumn : public shell::BasePanel {
 public:
  // Binds the count to the kind's counter (rewritten at every change until the column goes) and loads its icon on
  // the next frame: the single-coin picture for coins, "B" for the four boosters in the home experiment's group B.
  void Init(ItemType itemType);
  // Opaque at once.
  void Show();
  void HidAddButton();
  // Fade in over 0.25 s plus 0.15 s, and out over 0.25 s plus 0.2 s, on real time; no animator triggers.
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;
  // The icon: the flights' target and the size reference of flying views.
  engine::Node* ImageRectTransform() const;
  engine::Node* ImageTransform() const { return ImageRectTransform(); }
  engine::Button* GetButton() const;
  // The icon address the last Init asked for.
  const std::string& IconAddress() const { return iconAddress_; }

  // Template parts.
  engine::Ref<engine::Label> countText;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> addButton;  // may be absent

 protected:
  void OnDestroy() override;

 private:
  engine::Task<> LoadIcon(std::string address);
  engine::Task<> FadeIn();
  engine::Task<> FadeOut();
  std::string iconAddress_;
  shop::Consumables* bound_ = nullptr;
  engine::SubscriptionId binding_ = 0;
};

}  // namespace dialogs
