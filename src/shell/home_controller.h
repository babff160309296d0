// The home screen: HomeController (its five views, the chapter map overlay, the daily check, the play button and the
// way to the world trip; one instance while a home scene lives), the home and theme views, the top bar, the bottom
// bar with its width layout, and the side-button holders.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/tiles_component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/owner.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "shell/adaptation.h"
#include "shell/base_panel.h"
#include "shell/daily_end_callback.h"
#include "shell/home_button.h"
#include "shell/theme_component.h"

namespace board {
class TileFactory;
}
namespace dialogs {
class AmountColumn;
}
namespace engine {
class Animator;
class Button;
class Image;
class Label;
class Node;
class ParticleEmitter;
class Toggle;
}  // namespace engine
namespace progression {
class MileStoneViewContainer;
}
namespace purchasing {
struct PurchaseEndEventArgs;
}
namespace shop {
class ShopView;
}
namespace sidemodes {
class EventView;
class HomeActivityButton;
}  // namespace sidemodes

namespace shell {

class IntEventChannelSO;
enum class PanelType : int32_t;
class Map;
class MapTop;
class NewThemesPanel;

// A side button with its red-dot badge.
struct IconButton {
  engine::Ref<engine::Button> mButton;
  engine::Ref<engine::Node> TipObject;
  void ShowTip() { SetTip(true); }
  void HideTip() { SetTip(false); }
  void SetTip(bool shown);
  void SetActive(bool active);
  engine::Button* GetbuButton() const { return mButton.Alive(); }
};

class LeftButtonView : public engine::Component {
 public:
  IconButton mFreeGoldButton, mHappyDrawButton, mRemoveAdButton, mGetRewardButton;

 protected:
  // The lucky draw is offered only in experiment 5's group A.
  void OnStart() override;
};

class RightButtonView : public engine::Component {
 public:
  IconButton mOnceButton;  // the starter bundle
};

class EventBottonButton : public engine::Component {};

// A horizontal reward item: picture and amount.
class GenericItemHorizontal : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Image> contentImage;
  engine::Ref<engine::Label> amountText;
};

// The home view of the home screen: the play button, the chapter-map entry and the side buttons.
class HomeView : public BaseView {
 public:
  void OnEnter() override;
  void OnExit() override;
  void OnPlayClick();
  void OnActivityClick();
  void OnMapClick();
  void ShowMapInfo();
  void HideMapInfo();
  void CheckActivityState();
  void ShowMapGuide();
  void CloseMapGuide();
  // Below level 6 the offers are hidden; above, their badges follow the day's free offers. Only ever hides.
  void SetButtonStatus();
  LeftButtonView* GetLeftButtonView();
  RightButtonView* GetRightButtonView();
  void OnFreeGoldButtonClick();
  // Click sound, "bonus_pv" from "home", then the lucky draw (HappyDraw or HappyDrawB).
  void OnHappyDrawButtonClick();
  void OnRemoveAdButtonClick();
  void OnStarterBundleButtonClick();
  void OnActivityRewardButtonClick();
  void ChangeFreeGoldButton(const void* sender, bool available);
  void ChangeHappyDrawButton(const void* sender, bool available);
  void ChangeButtonStatus(const purchasing::PurchaseEndEventArgs& result);
  engine::Button* ChallengeButton() const;
  engine::Label* ChallengeTimerText() const { return challengeTimerTextB.Alive(); }

  engine::Ref<engine::Label> mapLevel;
  engine::Ref<engine::Label> mapTitle;
  engine::Ref<Map> map;
  engine::Ref<engine::Node> mapGuideMask, mapGuideHand;
  engine::Ref<engine::Node> LevelParentCanvas, MapParentCanvas;
  engine::Ref<sidemodes::HomeActivityButton> HomeActivityButton;
  engine::Ref<engine::Node> mStartButtonParent;
  engine::Ref<engine::Button> mStarButton;
  engine::Ref<engine::Node> mLeftButtonParent, mRightButtonParent;
  engine::Ref<LeftButtonView> mLeftButtonView;
  engine::Ref<RightButtonView> mRightButtonView;
  engine::Ref<engine::Button> challengeButtonA, challengeButtonB;
  engine::Ref<engine::Label> challengeTimerTextB;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Lifetime listeners_;
};

// The theme view of the home screen: the theme and picture-set lists behind a title toggle.
class ThemeView : public BaseView {
 public:
  void OnEnter() override;
  void OnTitleChange(bool isTiles);
  engine::Toggle* GetTitleTogle();
  // The toggle and the lists' top edges sit higher under a theme without a top band.
  void UseLayout();
  void ChangeLayout(int32_t index);

  IntEventChannelSO* RefreshTileListChannel = nullptr;
  shell::ThemeComponent ThemeComponent;
  board::TilesComponent TilesComponent;
  engine::Ref<engine::Node> ThemeObject, TilesObject;
  engine::Ref<engine::Node> ThemeScrollTransform, TilesScrollTransform;
  engine::Ref<engine::Toggle> mTitleToggle;
  engine::Ref<engine::Animator> TitleAnimator;
  engine::Ref<engine::Node> mTopParent;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Lifetime listeners_;
  engine::Lifetime tileChannel_;
  std::shared_ptr<board::TileFactory> tileFactory_;  // the picture sets' pictures for the list
};

class HomeTop : public engine::Component {
 public:
  void ShowGold();
  void HideGold();
  void ShowShopGold();
  void HideShopGold();
  void ShowSetting();
  void HideSetting();
  void ShowPanel();
  void HidePanel();
  void ShowTop();
  void HideTop();
  void ShowMapTop();
  void HiedMapTop();
  dialogs::AmountColumn* GetCGoldColumn();
  dialogs::AmountColumn* GetShopColumn();
  // The Shop tab's booster column beside its coins: hidden until a bundle's boosters fly into it.
  dialogs::AmountColumn* GetShopToolsColumn();

  engine::Ref<engine::Node> topPanel;
  engine::Ref<MapTop> mapTop;
  engine::Ref<dialogs::AmountColumn> mgoldColumn, mshopGoldColumn;
  engine::Ref<engine::Node> mHomGoldParent;
  engine::Ref<dialogs::AmountColumn> KnapsackColumn;
  engine::Ref<engine::Node> setting;
  engine::Ref<engine::Node> Canvas;

 protected:
  void OnStart() override;

 private:
  engine::Task<> Prepare();
  dialogs::AmountColumn* MakeColumn(engine::Node* parent, const char* name);
};

class HomeBottom;

// The width layout of the group B bar: the hidden tabs' share goes to the others, the selected one a little more.
class BottomBtnVisable : public engine::Component {
 public:
  void Init();
  void SetButtonSize();
  void ResetSize(HomeButton* button, BottomButtonType type, float& x);
  void SetEventGo();
  void SetMilestoneGo();
  void SetThemeGo();
  HomeBottom* GetHomeBottom();
  int32_t GetHideButtonCount() const { return mHideButtonCount; }
  void KillAnimation();
  HomeButton* GetHomeButton() const { return mHomeButton.Alive(); }
  HomeButton* GetShopButton() const { return mShopButton.Alive(); }
  HomeButton* GetMillionStoneButton() const { return mMilesButton.Alive(); }
  HomeButton* GetEventButton() const { return mEventButton.Alive(); }
  HomeButton* GetThemeButton() const { return mThemeButton.Alive(); }
  void SetSelect() {}
  // Fills the two tables' entry for the hidden count from the bar's width.
  void Measure();

  engine::Ref<HomeButton> mHomeButton, mMilesButton, mShopButton, mEventButton, mThemeButton;
  engine::Ref<engine::Node> mSelectImage;
  std::vector<std::string> mLineSprites;
  engine::Ref<engine::Node> bottombgrt;
  engine::Ref<HomeBottom> mHomeBottom;
  int32_t mHideButtonCount = 0;
  engine::Vec2 currentpos;
  // By the number of hidden tabs, 0 to 3 (all three optional tabs hidden).
  std::array<int32_t, 4> mButtonWidths{};
  std::array<int32_t, 4> mSelectSizes{};
  int32_t currentselectsize = 0;
  int32_t mCurrentWidth = 0;
  int32_t buttoncont = 5;
  int32_t showbutton = 5;

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

class HomeBottom : public engine::Component {
 public:
  void SetHomeSelect();
  void SetShopSelect();
  void SetEventSelect();
  void SetMillestoneSelect();
  void SetThemeSelect();
  HomeButton* CurrentHomeButton() const { return currentHomeButton.Alive(); }
  void SetCurrentHomeButton(HomeButton* button);
  BottomButtonType GetCurrentSelectid() const { return mcurrenSelecttid; }
  HomeButton* ButtonOf(BottomButtonType type) const;
  void OnHomeClick();
  void OnShopClick();
  void OnThemeClick();
  void OnEventButtonClick();
  void OnMileStoneButtonClick();

  engine::Ref<HomeButton> mhomeButton, mshopButton, mthemeButton, meventButton, millstoneButton;
  engine::Ref<BottomBtnVisable> mButtonParent;
  engine::Ref<engine::Node> mCanvas;
  engine::Ref<HomeButton> currentHomeButton;
  bool Switchable = true;
  BottomButtonType mcurrenSelecttid = BottomButtonType::mHome;

 protected:
  void OnStart() override;

 private:
  void Choose(HomeButton* button, BottomButtonType type);
  bool started_ = false;
};

class HomeController : public engine::Component, public IDailyEndCallback, public engine::BackHandler {
 public:
  enum class SlideVector : int32_t { None = 0, Left = 1, Right = 2 };

  static HomeController* Instance();
  // Set by the how-to-play action; the level controller reads and clears it.
  static bool& LoadByGuide();

  void ToHomeView();
  void ToWorldTripView();
  void ToShopView(std::string_view scence);
  void ToThemeView();
  void ToTaskView();
  void ToMileStoneView();
  void ToEventViewForDialog();
  void ToView(BaseView* baseView, std::function<void()> action = {});
  void ToView(int32_t offset);
  HomeBottom* GetHomeBottom();
  BaseView* GetShopView();

  void OnMapClick(Map& map);
  void ShowMapInfo(Map& map);
  void HideMapInfo();
  void CheckAll(Map& map);
  void CheckChapterReward();
  bool CheckMapGuide();
  void CloseMapGuide();
  bool CheckGameToMap();
  bool CheckGameToWorldTrip();
  engine::Task<> AutoToWorldTrip();

  // Unless a game runs: normal mode, the highest level, analytics, and on to the play scene.
  void OnHomeMenuStartClick();
  void OnActivityStartClick();
  void OnSettingClick();
  void OnContactUs();
  void OnHowToPlay();
  void OnAddGoldClick();
  void DailyCheck();
  void EndToHome() override;
  void FinalActivityCheck();
  void ChangeBackGround(int32_t index);
  void OnSwitchBig(const std::string& sprite);
  void OnSwitchTop(const std::string& sprite);

  int32_t GetCurrentStar();
  // The level's best stars, 0 without a star store.
  int32_t GetStarCountByLevel(int32_t level);
  void SendMilePV();
  bool ViewSwitchable() const { return viewSwitchable; }
  void SetViewSwitchable(bool switchable);
  bool IsMoving() const;
  bool CanBackMap() const;
  void SetCanBackMap(bool can);
  // Developer step: the last island gains 3 progress and the next level becomes current.
  void AddMapProgress();
  void GoNextDay();

  void OnBack(engine::PointerEventData& e) override;

  // Scene content.
  IntEventChannelSO* changeScenenChannel = nullptr;  // a data asset: one object for the run
  std::string changeScenenChannelRef = "Channel/ChangeSceneChannelSO";
  bool hasStarStore = true;  // the star store answers for this scene
  CanvasAdaptation CanvasAdaptation;
  engine::Ref<engine::Node> mSafeArear;
  engine::Ref<HomeTop> homeTop;
  engine::Ref<HomeBottom> mHomeBottom;
  engine::Ref<engine::Node> dialogParent, popupParent;
  engine::Ref<engine::Button> Entrance;  // the world-trip entrance
  engine::Ref<engine::Node> mContent;
  engine::Ref<engine::Image> backgroundImage, slideBackgroundImage, topImage, bottomImage, FadeBackGround;
  engine::Ref<engine::ParticleEmitter> firework, sukura;
  engine::Ref<NewThemesPanel> newThemesPanel;
  engine::Ref<HomeView> homeView;
  engine::Ref<BaseView> mshopView;
  engine::Ref<ThemeView> themeView;
  engine::Ref<BaseView> eventView;
  engine::Ref<BaseView> mileStoneView;

  // Run-time state.
  engine::Ref<BaseView> CurrentView;
  bool viewSwitchable = true;
  engine::Vec2 lastPos, currentPos;
  SlideVector currentVector = SlideVector::None;
  float timer = 0;
  float offsetTime = 0.01f;
  bool GoldToShop = false;
  bool MapShowing = false;
  bool CanSlide = true;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Swipe();
  void ShowEffects(int32_t background);
  void HideEffects();
  void PushByGroup(PanelType a, PanelType b, BasePanel::Callback begin = {});
  bool wasPressed_ = false;
  engine::Lifetime listeners_;
};

}  // namespace shell
