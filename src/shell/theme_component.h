// The theme list of the theme screens: ThemeComponent fills and refreshes the list and keeps the selection,
// ThemeButton is one theme's entry with its lock, price and advertisement marks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace shell {

class ThemeButton : public engine::Component {
 public:
  // isSpecial is not used.
  void Init(int32_t index, bool isSpecial);
  void Lock();
  void Unlock();
  void CheckLock();
  void CheckNeedBuy();
  void CheckNeedAd();
  void UpdateLimit();
  void UpdateSelfState();
  void Select();
  void Deselect();
  void PlayFlash();
  // Open the purchase dialog (PanelType::BuyThings) with the theme's first price row and this entry's refresh as
  // the closing action.
  void ClickBuyButton();
  void ClickAdButton();

  int32_t Index = 0;
};

class ThemeComponent {
 public:
  // Subscribes to the background change; OnDestroy unsubscribes.
  void OnStart();
  void OnDestroy();
  // Fills or refreshes the list (asynchronously).
  void UpdateThemeButton();
  engine::Task<> Fill();
  void CheckAll();
  void OnCurrentBackgroundChangeEvent(int32_t index);
  ThemeButton* ThemeSelected() const;
  void SetThemeSelected(ThemeButton* button);

  engine::Ref<engine::Node> ThemeButtonParent;
  std::vector<engine::Ref<ThemeButton>> ThemeButtonList;
  bool IsLoading = false;
};

}  // namespace shell
