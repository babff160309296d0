// The theme list of the theme screens: ThemeComponent fills and refreshes the list and keeps the selection,
// ThemeButton is one theme's entry with its lock, price and advertisement marks. Background::ThemePanel is the older
// fixed list of background pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "shell/base_panel.h"

namespace engine {
class Animator;
class Button;
class Image;
class Label;
class Node;
}  // namespace engine
namespace purchasing {
struct PurchaseData;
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

  engine::Ref<engine::Image> contentImage;
  engine::Ref<engine::Node> lockMask;
  int32_t Index = 0;
  engine::Ref<engine::Button> button;
  std::string normalBorder, selectBorder;  // the frame's colours as picture addresses of its two looks
  engine::Ref<engine::Node> usingText;
  engine::Ref<engine::Label> purchaseText;
  engine::Ref<engine::Image> activitySymbol;
  engine::Ref<engine::Image> GoldImage;
  engine::Ref<engine::Button> needBuyButton;
  engine::Ref<engine::Button> needAdButton;
  engine::Ref<engine::Label> text;  // emptied every frame
  engine::Ref<engine::Node> con;
  engine::Ref<engine::Image> bgMask, clock, LiveSymbol;
  engine::Ref<engine::Node> FlashObject;
  engine::Ref<engine::Node> UnlockLevelPanel;
  engine::Ref<engine::Label> UnlockLevelText;
  engine::Ref<engine::Image> border;  // the button's own image, which carries the frame
  bool IsLimit = false;
  bool IsActivityTheme = false;
  bool NeedBuy = false;
  bool NeedAd = false;
  bool selected = false;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Buy();
  bool Owned() const;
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
  engine::Ref<ThemeButton> themeSelected;
  std::vector<engine::Ref<ThemeButton>> ThemeButtonList;
  bool IsLoading = false;
  engine::Ref<engine::Component> host;  // runs the fill; the view or dialog that holds the list

 private:
  engine::Task<> Update();
  engine::Lifetime lifetime_;
};

namespace Background {

// The older list of background pictures, one button a picture from the first.
class ThemePanel : public engine::Component {
 public:
  void Init();
  void Show();
  void Hide();
  ThemeButton* ThemeSelected() const { return themeSelected.Alive(); }
  void SetThemeSelected(ThemeButton* button);

  engine::Ref<engine::Animator> Animator;
  std::vector<engine::Ref<ThemeButton>> themeButtonPool;  // made by the template, one a picture
  std::vector<std::string> backGroundSprites;
  engine::Ref<ThemeButton> themeSelected;

 protected:
  void Awake() override;
};

}  // namespace Background

}  // namespace shell
