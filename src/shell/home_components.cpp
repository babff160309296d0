// The home screen's components declared in home_controller.h, whose templates views/ builds: the home view with its
// play button, map entry and side buttons; the theme view; the top bar with its coin columns; the bottom bar, its
// buttons and the group B width layout.
#include <cmath>

#include "board/tile_factory.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "dialogs/amount_column.h"
#include "dialogs/item_data.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "progression/world_trip.h"
#include "purchasing/iap_util.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shell/home_controller.h"
#include "shell/map.h"
#include "shell/ui_manager.h"
#include "shop/shop_dialogs.h"
#include "sidemodes/activity.h"

namespace shell {

namespace {
data::GameInstance& Game() { return data::GameInstance::Instance(); }
services::AnalysisUtil& Analysis() { return services::AnalysisUtil::Instance(); }
// Silent when no audio controller is alive, so callers need no check of their own before a tap.
void Click() {
  if (auto* audio = Game().CurrentAudioController.Alive()) audio->PlayDialogClick();
}
bool GroupA35() { return experiments::Exp35Manager::Instance().IsExpA(); }
// Picks the dialog's variant by experiment 35: group A gets `a`, anyone else `b`. `begin` goes to
// the manager with the push and may be empty.
void PushByGroup(PanelType a, PanelType b, BasePanel::Callback begin = {}) {
  UIManager::Instance().Push(GroupA35() ? a : b, std::move(begin));
}
// The guide order must stay above the other two, since ShowMapGuide lifts both canvases to it.
// CloseMapGuide writes the level and map orders back from here and not from remembered values, so
// they have to match the orders the canvases normally have.
constexpr int kGuideOrder = 8, kLevelOrder = 1, kMapOrder = 4;
constexpr float kButtonHeight = 132;
}  // namespace

// --- IconButton, LeftButtonView ------------------------------------------------------------------------------------

void IconButton::SetTip(bool shown) {
  if (TipObject) TipObject->SetActive(shown);
}

// Switches the button's whole node, not just its ability to be clicked, so an inactive entry
// disappears with everything under it.
void IconButton::SetActive(bool active) {
  if (mButton) mButton->GetNode().SetActive(active);
}

void LeftButtonView::OnStart() {
  if (!experiments::Exp5Manager::Instance().IsExpA()) mHappyDrawButton.SetActive(false);
}

// --- HomeView ------------------------------------------------------------------------------------------------------

engine::Button* HomeView::ChallengeButton() const {
  // Null while the challenge test is 0 as well as when the button is gone, so callers must check
  // the result.
  return Game().ChallengeABTest() != 0 ? challengeButtonB.Alive() : nullptr;
}

// Fills in the captions, builds the parts that come from templates, then connects taps and game
// events. The side views have to be created before the closing SetButtonStatus, which doesn't
// create them and gives up without the left one.
void HomeView::OnStart() {
  auto& game = Game();
  if (mapLevel)
    mapLevel->SetText(data::MultilingualExtension::ToMultilingual("Level") + " " +
                      std::to_string(game.NormalMaxLevel()));
  // Without a map or a last island the title keeps whatever text the template gave it.
  if (mapTitle && map)
    if (Island* island = map->LastIsland())
      mapTitle->SetText(data::MultilingualExtension::ToMultilingual(island->title));
  auto& assets = engine::Assets::Instance();
  const bool b = experiments::Exp35Manager::Instance().IsExpB();
  // A button that is already set is kept and only gets its handler below; otherwise the template
  // of the experiment group is built.
  if (!mStarButton) {
    if (auto* node = assets.Instantiate(b ? "General/startbuttonB" : "General/startbutton", mStartButtonParent.Alive()))
      mStarButton = node->GetInChildren<engine::Button>();
  }
  if (mStarButton) mStarButton->OnClick.Add(this, &HomeView::OnPlayClick);
  if (LeftButtonView* left = GetLeftButtonView()) {
    if (auto* button = left->mFreeGoldButton.GetbuButton()) button->OnClick.Add(this, &HomeView::OnFreeGoldButtonClick);
    if (auto* button = left->mHappyDrawButton.GetbuButton())
      button->OnClick.Add(this, &HomeView::OnHappyDrawButtonClick);
    if (auto* button = left->mRemoveAdButton.GetbuButton()) button->OnClick.Add(this, &HomeView::OnRemoveAdButtonClick);
    if (auto* button = left->mGetRewardButton.GetbuButton())
      button->OnClick.Add(this, &HomeView::OnActivityRewardButtonClick);
  }
  if (RightButtonView* right = GetRightButtonView())
    if (auto* button = right->mOnceButton.GetbuButton())
      button->OnClick.Add(this, &HomeView::OnStarterBundleButtonClick);
  // These handlers hold a plain `this` and are registered with shared instances, so they hang on
  // `listeners_`, which OnDestroy ends. Without that they could be called on a destroyed view.
  game.OnFreeDrawEvent.Add(listeners_, [this](const void* sender, bool on) { ChangeHappyDrawButton(sender, on); });
  game.OnFreeGoldEvent.Add(listeners_, [this](const void* sender, bool on) { ChangeFreeGoldButton(sender, on); });
  purchasing::IAPUtil::Instance().OnPurchaseEndEvent.Add(
      listeners_, [this](const void*, const purchasing::PurchaseEndEventArgs& result) { ChangeButtonStatus(result); });
  SetButtonStatus();
}

void HomeView::OnDestroy() { listeners_.EndAll(); }

// Built on the first call and then reused. If the template can't be built the result is null and
// the next call tries again. Without a parent of its own the view goes under this node.
LeftButtonView* HomeView::GetLeftButtonView() {
  if (!mLeftButtonView) {
    const bool b = experiments::Exp35Manager::Instance().IsExpB();
    engine::Node* parent = mLeftButtonParent ? mLeftButtonParent.Get() : &GetNode();
    if (auto* view =
            engine::Assets::Instance().Instantiate<LeftButtonView>(b ? "General/LeftB" : "General/Left", parent))
      mLeftButtonView = view;
  }
  return mLeftButtonView.Alive();
}

RightButtonView* HomeView::GetRightButtonView() {
  if (!mRightButtonView) {
    const bool b = experiments::Exp35Manager::Instance().IsExpB();
    engine::Node* parent = mRightButtonParent ? mRightButtonParent.Get() : &GetNode();
    if (auto* view =
            engine::Assets::Instance().Instantiate<RightButtonView>(b ? "General/RightB" : "General/Right", parent))
      mRightButtonView = view;
  }
  return mRightButtonView.Alive();
}

// Reads the references directly instead of calling the getters, so a refresh never builds a view.
// OnEnter can therefore call it even when the left view doesn't exist yet.
void HomeView::SetButtonStatus() {
  LeftButtonView* left = mLeftButtonView.Alive();
  if (!left) return;
  RightButtonView* right = mRightButtonView.Alive();
  auto& game = Game();
  // The offers stay away up to and including level 5: a player whose highest level is 5 sees none
  // of the four, one at level 6 goes on to the checks below.
  if (game.NormalMaxLevel() <= 5) {
    left->mFreeGoldButton.SetActive(false);
    left->mHappyDrawButton.SetActive(false);
    left->mRemoveAdButton.SetActive(false);
    if (right) right->mOnceButton.SetActive(false);
    return;
  }
  left->mFreeGoldButton.SetTip(game.HaveFreeGold());
  left->mHappyDrawButton.SetTip(game.HaveFreeDraw());
  if (data::PlayerConfig::AdRemoved()) left->mRemoveAdButton.SetActive(false);
  if (right && data::PlayerConfig::Get(data::Flag::StarterBundleBought)) right->mOnceButton.SetActive(false);
}

// The status is read anew on each entry, because levels, free offers and purchases may have
// changed while another view was shown. The canvases are switched separately here and in OnExit,
// so the two methods must stay in step.
void HomeView::OnEnter() {
  BaseView::OnEnter();
  SetButtonStatus();
  if (MapParentCanvas) MapParentCanvas->SetActive(true);
  if (LevelParentCanvas) LevelParentCanvas->SetActive(true);
}

void HomeView::OnExit() {
  BaseView::OnExit();
  if (MapParentCanvas) MapParentCanvas->SetActive(false);
  if (LevelParentCanvas) LevelParentCanvas->SetActive(false);
}

void HomeView::OnPlayClick() {
  if (auto* home = HomeController::Instance()) home->OnHomeMenuStartClick();
}

void HomeView::OnActivityClick() {
  if (auto* home = HomeController::Instance()) home->OnActivityStartClick();
}

void HomeView::OnMapClick() {
  if (auto* home = HomeController::Instance(); home && map) home->OnMapClick(*map);
}

void HomeView::ShowMapInfo() {
  if (map) map->ShowMap();
}

void HomeView::HideMapInfo() {
  if (map) map->HideMap();
}

void HomeView::CheckActivityState() {
  if (HomeActivityButton) HomeActivityButton->CheckActivityState();
}

// Raises the level and map canvases to the same order and then shows the mask and hand.
// CloseMapGuide undoes each of these steps; a part added here needs its counterpart there.
void HomeView::ShowMapGuide() {
  for (auto* canvas : {LevelParentCanvas.Alive(), MapParentCanvas.Alive()})
    if (canvas) canvas->sortOrder = kGuideOrder;
  if (mapGuideMask) mapGuideMask->SetActive(true);
  if (mapGuideHand) mapGuideHand->SetActive(true);
}

void HomeView::CloseMapGuide() {
  if (LevelParentCanvas) LevelParentCanvas->sortOrder = kLevelOrder;
  if (MapParentCanvas) MapParentCanvas->sortOrder = kMapOrder;
  if (mapGuideMask) mapGuideMask->SetActive(false);
  if (mapGuideHand) mapGuideHand->SetActive(false);
}

void HomeView::OnFreeGoldButtonClick() {
  Click();
  // The callback tells the dialog where it was opened from. The cast guards against a panel of
  // another type, which is simply left as it is.
  PushByGroup(PanelType::FreeGold, PanelType::FreeGoldB, [](BasePanel& panel) {
    if (auto* dialog = dynamic_cast<shop::FreeGoldDialog*>(&panel)) dialog->mPvfrom = "home";
  });
}

void HomeView::OnHappyDrawButtonClick() {
  Click();
  Analysis().Send_bonus_pv("home");
  PushByGroup(PanelType::HappyDraw, PanelType::HappyDrawB);
}

// The opening is reported before the panel is pushed, here and in the starter bundle's handler,
// with a text naming the icon as the source.
void HomeView::OnRemoveAdButtonClick() {
  Click();
  Analysis().Send_removeads_pv("removeAdsIcon");
  PushByGroup(PanelType::RemoveAds, PanelType::RemoveAdsB);
}

void HomeView::OnStarterBundleButtonClick() {
  Click();
  Analysis().Send_starterbundle_pv("starterPackIcon");
  if (!GroupA35()) Game().ConvertDateTimeToLong(engine::Application::Current().Now());
  PushByGroup(PanelType::StarterBundle, PanelType::StarterBundleB);
}

void HomeView::OnActivityRewardButtonClick() {
  Click();
  Analysis().Send_event_icon_click();
}

void HomeView::ChangeFreeGoldButton(const void*, bool available) {
  if (auto* left = mLeftButtonView.Alive()) left->mFreeGoldButton.SetTip(available);
}

void HomeView::ChangeHappyDrawButton(const void*, bool available) {
  if (auto* left = mLeftButtonView.Alive()) left->mHappyDrawButton.SetTip(available);
}

// A failed purchase changes nothing. After any successful one the buttons are refreshed, which
// covers removed ads; only the starter bundle goes further.
void HomeView::ChangeButtonStatus(const purchasing::PurchaseEndEventArgs& result) {
  if (!result.IsSucceed) return;
  SetButtonStatus();
  // The bundle is sold under a different product id in each group of experiment 5, so the
  // comparison must use the id of the player's own group.
  const std::string_view bundle = experiments::Exp5Manager::Instance().IsExpA() ? "novice_bundle" : "pack_beginner";
  if (result.ProductId != bundle) return;
  // The refresh above ran before the flag was stored, so the button has to be hidden directly. The
  // flag is stored even if the right view is gone, and later SetButtonStatus calls hide the button
  // from it.
  if (auto* right = mRightButtonView.Alive()) right->mOnceButton.SetActive(false);
  data::PlayerConfig::Set(data::Flag::StarterBundleBought, true);
}

// --- ThemeView -----------------------------------------------------------------------------------------------------

void ThemeView::Awake() {
  BaseView::Awake();
  auto& assets = engine::Assets::Instance();
  constexpr std::string_view kChannel = "Channel/RefreshTileListChannelSO";
  // The channel is optional: without the asset the reference stays empty and OnEnable subscribes
  // to nothing.
  if (assets.Has(kChannel)) RefreshTileListChannel = assets.Load<IntEventChannelSO>(kChannel);
  ThemeComponent.host = this;
  // The view owns the factory through tileFactory_, while the tiles component is only handed the
  // pointer. The factory must be kept as long as the component may use it.
  tileFactory_ = std::make_shared<board::TileFactory>();
  TilesComponent.factory = tileFactory_.get();
}

void ThemeView::OnEnable() {
  if (RefreshTileListChannel)
    RefreshTileListChannel->OnEventRaised.Add(tileChannel_, [this](int32_t id) { TilesComponent.RefreshTileList(id); });
}

// The tile channel has its own listener set because it follows enabling and disabling, while
// `listeners_` lasts until the view is destroyed. Ending it here also keeps a second OnEnable from
// registering the handler twice.
void ThemeView::OnDisable() { tileChannel_.EndAll(); }

void ThemeView::OnStart() {
  if (engine::Toggle* toggle = GetTitleTogle())
    toggle->OnValueChanged.Add(this, [this](bool on) { OnTitleChange(on); });
  Game().OnCurrentBackgroundChange.Add(listeners_, [this](int32_t index) { ChangeLayout(index); });
  ThemeComponent.OnStart();
}

// The subscriptions end first, so that no background change reaches the view while its two
// components are being taken down.
void ThemeView::OnDestroy() {
  listeners_.EndAll();
  ThemeComponent.OnDestroy();
  TilesComponent.Dispose();
}

// Creates the title bar on first use and fills TitleAnimator along with the toggle. Until this has
// run OnTitleChange has no animator to drive, which is why OnEnter calls it first.
engine::Toggle* ThemeView::GetTitleTogle() {
  if (!mTitleToggle) {
    if (auto* top = engine::Assets::Instance().Instantiate("Tiles/TopTile", mTopParent.Alive())) {
      mTitleToggle = top->GetInChildren<engine::Toggle>();
      TitleAnimator = top->GetInChildren<engine::Animator>();
    }
  }
  return mTitleToggle.Alive();
}

void ThemeView::OnEnter() {
  BaseView::OnEnter();
  engine::Toggle* toggle = GetTitleTogle();
  // Applies the toggle's present state by hand, so the right page, its buttons and the page report
  // are renewed on each entry even if the toggle didn't move. Without a toggle the theme page is
  // shown.
  OnTitleChange(toggle && toggle->IsOn());
  UseLayout();
}

// `isTiles` is the toggle's value: on shows the tiles page, off the theme page. Exactly one of the
// two objects is active afterwards, and only the page that is shown gets its buttons updated.
void ThemeView::OnTitleChange(bool isTiles) {
  if (TitleAnimator) {
    // A trigger set while its state already shows would stay pending and undo the next change.
    TitleAnimator->ResetTrigger(isTiles ? "Right" : "Left");
    TitleAnimator->SetTrigger(isTiles ? "Left" : "Right");
  }
  if (ThemeObject) ThemeObject->SetActive(!isTiles);
  if (TilesObject) TilesObject->SetActive(isTiles);
  if (isTiles) {
    Analysis().Send_theme_pv("home", 1);
    TilesComponent.UpdateTilesButton();
  } else {
    Analysis().Send_theme_pv("home", 2);
    ThemeComponent.UpdateThemeButton();
  }
}

void ThemeView::UseLayout() {
  const bool noTop = Game().IsNoTopBackground();
  // Under the top bar the toggle's top keeps clear of the counters' icons, which hang to 139 units down.
  if (mTitleToggle) mTitleToggle->GetNode().position = {0, noTop ? -140.f : -192.f};
  // A scroll area is stretched from the top: its top edge sits `top` units below the view's.
  const float top = noTop ? -200.f : -240.f;
  // Moves only the top edge. With position -600, height 800 and pivot 0.5 the edges lie at -1000
  // and -200; for a top of -240 the height becomes 760 and the position -1000 + 380 = -620. A
  // second call finds the edge in place and changes nothing, so calling it on each entry is
  // harmless.
  for (auto* area : {ThemeScrollTransform.Alive(), TilesScrollTransform.Alive()}) {
    if (!area) continue;
    const float bottomEdge = area->position.y - area->size.y * area->pivot.y;  // keeps the bottom edge
    const float oldTop = area->position.y + area->size.y * (1 - area->pivot.y);
    area->size.y += top - oldTop;
    area->position.y = bottomEdge + area->size.y * area->pivot.y;
  }
}

// The index isn't needed, as UseLayout asks the game itself whether the current background has a
// top.
void ThemeView::ChangeLayout(int32_t) { UseLayout(); }

// --- HomeTop -------------------------------------------------------------------------------------------------------

dialogs::AmountColumn* HomeTop::MakeColumn(engine::Node* parent, const char* name) {
  // Shared by the three columns; the name tells them apart in the node tree. The result is null if
  // the template can't be built, and the getters pass that on to their callers.
  const std::string_view address =
      experiments::Exp35Manager::Instance().IsExpB() ? "Panel/GoldColumnB" : "Panel/GoldColumn";
  auto* column = engine::Assets::Instance().Instantiate<dialogs::AmountColumn>(address, parent);
  if (column) column->GetNode().SetName(name);
  return column;
}

dialogs::AmountColumn* HomeTop::GetCGoldColumn() {
  if (!mgoldColumn) mgoldColumn = MakeColumn(mHomGoldParent.Alive(), "goldColumn");
  return mgoldColumn.Alive();
}

dialogs::AmountColumn* HomeTop::GetShopColumn() {
  if (!mshopGoldColumn) {
    mshopGoldColumn = MakeColumn(&GetNode(), "shopGoldColumn");
    // It stands where the home's column stands, its coin as far from the screen's edge.
    if (auto* column = mshopGoldColumn.Alive(); column && mHomGoldParent)
      column->GetNode().position = mHomGoldParent->position;
  }
  return mshopGoldColumn.Alive();
}

dialogs::AmountColumn* HomeTop::GetShopToolsColumn() {
  // Configured once, at creation. It needs the shop's coin column for its place, so asking for the
  // tools column also creates that one if it is missing. Coins at x = -400 would put it at x =
  // -60.
  if (!KnapsackColumn) {
    KnapsackColumn = MakeColumn(&GetNode(), "shopKnapsackColumn");
    if (auto* column = KnapsackColumn.Alive()) {
      // Beside the coins, where the home's star counter stands.
      if (auto* coins = GetShopColumn()) column->GetNode().position = coins->GetNode().position + engine::Vec2{340, 0};
      column->Init(dialogs::ItemType::Change);
      column->HidAddButton();
      // Starts fully transparent: creating the column must not make it appear beside the coins.
      if (column->canvasGroup) column->canvasGroup->alpha = 0;
    }
  }
  return KnapsackColumn.Alive();
}

void HomeTop::OnStart() { Start(Prepare()); }

// In group B the whole preparation pauses for a frame at the gear's sprite, so the columns below
// are set up a frame later than in group A. ShowGold may have created the home column by then; the
// getter returns that same one.
engine::Task<> HomeTop::Prepare() {
  if (experiments::Exp35Manager::Instance().IsExpB() && setting) {
    if (auto* image = setting->Get<engine::Image>()) {
      co_await engine::NextFrame();
      image->SetSprite("ui/gear");
    }
    if (setting)
      if (engine::Node* icon = setting->Find("icon")) icon->SetActive(true);
  }
  if (auto* gold = GetCGoldColumn()) {
    gold->Init(dialogs::ItemType::Gold);
    if (engine::Button* add = gold->GetButton())
      add->OnClick.Add(this, [] {
        if (auto* home = HomeController::Instance()) home->OnAddGoldClick();
      });
  }
  // The shop's column is made ready here already, before the shop is first opened. Its add button
  // is hidden, so only the home column's leads to OnAddGoldClick.
  if (auto* shopGold = GetShopColumn()) {
    shopGold->Init(dialogs::ItemType::Gold);
    shopGold->HidAddButton();
  }
}

// The node is activated before Enter is called on it. CurrentGoldColumn then tells the rest of the
// game which coin column is in use; ShowShopGold points it at the shop's, so the last one shown
// counts.
void HomeTop::ShowGold() {
  if (auto* column = GetCGoldColumn()) {
    column->GetNode().SetActive(true);
    column->Enter({}, {});
    Game().CurrentGoldColumn = column;
  }
}

// Uses the reference and not the getter, so that hiding a column that was never shown doesn't
// create it. CurrentGoldColumn is left as it is until the next show.
void HomeTop::HideGold() {
  if (auto* column = mgoldColumn.Alive()) column->Exit({}, {});
}

void HomeTop::ShowShopGold() {
  if (auto* column = GetShopColumn()) {
    column->GetNode().SetActive(true);
    column->Enter({}, {});
    Game().CurrentGoldColumn = column;
    // Creates the tools column on the first opening and registers it next to the coins.
    Game().CurrentKnapsackColumn = GetShopToolsColumn();
  }
}

void HomeTop::HideShopGold() {
  if (auto* column = mshopGoldColumn.Alive()) column->Exit({}, {});
}

void HomeTop::ShowSetting() {
  if (setting) setting->SetActive(true);
}
void HomeTop::HideSetting() {
  if (setting) setting->SetActive(false);
}
void HomeTop::ShowPanel() {
  if (topPanel) topPanel->SetActive(true);
}
void HomeTop::HidePanel() {
  if (topPanel) topPanel->SetActive(false);
}
void HomeTop::ShowTop() { GetNode().SetActive(true); }
void HomeTop::HideTop() { GetNode().SetActive(false); }
void HomeTop::ShowMapTop() {
  if (mapTop) mapTop->Show();
}
void HomeTop::HiedMapTop() {
  if (mapTop) mapTop->Hide();
}

// --- HomeButton ----------------------------------------------------------------------------------------------------

void HomeButton::Awake() {
  // References that the template has already set are kept; only the empty ones are looked up, the
  // last two by node name. Renaming those nodes in a template would leave the references empty.
  if (!Button) Button = GetNode().Get<engine::Button>();
  if (!animator) animator = GetNode().Get<engine::Animator>();
  if (!textObject)
    if (auto* label = GetNode().GetInChildren<engine::Label>(true)) textObject = &label->GetNode();
  if (!newTagImgObject)
    if (auto* node = GetNode().FindDeep("Img_New")) newTagImgObject = node->Get<engine::Image>();
  if (!contentIconImgObject)
    if (auto* node = GetNode().FindDeep("Image_content")) contentIconImgObject = node->Get<engine::Image>();
}

void HomeButton::OnStart() {
  if (defaultSelected) {
    IsSelected = true;
    ForceSelect(true);
  }
}

// Sets the complete look for either state, so it can be repeated without harm. It raises
// IsSelected but doesn't lower it; that is left to DeSelect.
void HomeButton::ForceSelect(bool select) {
  if (!newLook) {
    if (animator) animator->SetBool("ForceSelect", select);
    if (select) IsSelected = true;
  } else {
    // The shop tab stands at the screen's left edge, where a separator would have nothing to
    // separate, so its left line is not switched on when it is selected.
    const bool leftmost = mbuttontype == BottomButtonType::mSHop;
    if (select) {
      IsSelected = true;
      // Both sprites are needed before any line is changed; with a shorter list the lines keep the
      // sprites they have.
      if (lines.size() > 1) {
        if (mLeftLine) mLeftLine->SetSprite(lines[0]);
        if (mRightLine) mRightLine->SetSprite(lines[0]);
      }
      if (mLeftLine) mLeftLine->SetEnabled(!leftmost);
    } else {
      if (mLeftLine) {
        if (leftmost && lines.size() > 1) {
          mLeftLine->SetSprite(lines[1]);
        } else {
          // An unselected tab gives up its left line, because the right line of the tab before it
          // already marks that border.
          mLeftLine->SetEnabled(false);
        }
      }
      // Only the sprite changes here. Whether a right line shows at all is decided by
      // BottomBtnVisable::SetButtonSize, which knows the last visible tab.
      if (mRightLine && lines.size() > 1) mRightLine->SetSprite(lines[1]);
    }
  }
  if (face) {
    face->scale = select ? engine::Vec2{1.1f, 1.1f} : engine::Vec2{0.9f, 0.9f};
    // A selected face grows to 1.1 and rises by 50 units in the group B look, 26 otherwise; an
    // unselected one shrinks to 0.9 and returns to the origin.
    face->position = select ? engine::Vec2{0, newLook ? 50.f : 26.f} : engine::Vec2{0, 0};
  }
  if (textObject) textObject->SetActive(select);
}

void HomeButton::DeSelect() {
  if (Button) {
    // The button ends up interactable whatever it was before, so a caller that wants it disabled
    // has to do that after this call.
    Button->SetInteractable(false);
    Button->SetInteractable(true);
  }
  IsSelected = false;
}

void HomeButton::SetButtonType(BottomButtonType type) { mbuttontype = type; }

void HomeButton::OnSelect() {
  if (animator && animator->GetBool("ForceSelect")) return;
  // The button is passed as a parameter and not captured: a coroutine copies its parameters into
  // its own frame, while captures live in the lambda object, which is gone once this statement
  // ends and before the next frame resumes.
  Start([](HomeButton* self) -> engine::Task<> {
    co_await engine::NextFrame();
    self->DeSelect();
  }(this));
}

void HomeButton::CheckRedPoint() {
  // Stores the flag only the first time, so repeated visits cause no further writes.
  if (!data::PlayerConfig::Get(data::Flag::HaveCheckedThemeRedPoint))
    data::PlayerConfig::Set(data::Flag::HaveCheckedThemeRedPoint, true);
}

// --- HomeBottom ----------------------------------------------------------------------------------------------------

void HomeBottom::OnStart() {
  // A second call would register each tap handler again and one tap would then act twice.
  if (started_) return;
  started_ = true;
  struct Row {
    engine::Ref<HomeButton>& button;
    BottomButtonType type;
    void (HomeBottom::*tap)();
  };
  // One row ties a tab to its type and its tap handler. A new tab needs a row here, a case in
  // ButtonOf and a place in SetButtonSize.
  const Row rows[] = {
      {mshopButton, BottomButtonType::mSHop, &HomeBottom::OnShopClick},
      {mhomeButton, BottomButtonType::mHome, &HomeBottom::OnHomeClick},
      {millstoneButton, BottomButtonType::mMilleSton, &HomeBottom::OnMileStoneButtonClick},
      {mthemeButton, BottomButtonType::mTheme, &HomeBottom::OnThemeClick},
      {meventButton, BottomButtonType::mEvent, &HomeBottom::OnEventButtonClick},
  };
  for (const Row& row : rows) {
    HomeButton* button = row.button.Alive();
    if (!button) continue;
    button->SetButtonType(row.type);
    if (button->Button) button->Button->OnClick.Add(this, row.tap);
  }
  // Selects the home tab without going through Choose, so no tab is resized here; BottomBtnVisable
  // does its first layout in its own OnStart.
  SetCurrentHomeButton(mhomeButton.Alive());
  mcurrenSelecttid = BottomButtonType::mHome;
}

HomeButton* HomeBottom::ButtonOf(BottomButtonType type) const {
  switch (type) {
    case BottomButtonType::mSHop: return mshopButton.Alive();
    case BottomButtonType::mEvent: return meventButton.Alive();
    case BottomButtonType::mHome: return mhomeButton.Alive();
    case BottomButtonType::mMilleSton: return millstoneButton.Alive();
    case BottomButtonType::mTheme: return mthemeButton.Alive();
  }
  return nullptr;
}

void HomeBottom::SetCurrentHomeButton(HomeButton* button) {
  // The old tab is released before the new one is set. This order matters when both are the same
  // tab: it ends up selected and not cleared. A null button leaves the bar with no selected tab.
  if (HomeButton* old = currentHomeButton.Alive()) old->ForceSelect(false);
  currentHomeButton = button;
  if (button) button->ForceSelect(true);
}

void HomeBottom::Choose(HomeButton* button, BottomButtonType type) {
  SetCurrentHomeButton(button);
  // The type must be stored before the layout runs, because ResetSize compares against it to find
  // the tab that gets the extra width.
  mcurrenSelecttid = type;
  if (!GroupA35())
    if (auto* layout = mButtonParent.Alive()) layout->SetButtonSize();
}

// These five change only the bar itself. Switching views is the home controller's work, which the
// tap handlers below ask for.
void HomeBottom::SetHomeSelect() { Choose(mhomeButton.Alive(), BottomButtonType::mHome); }
void HomeBottom::SetShopSelect() { Choose(mshopButton.Alive(), BottomButtonType::mSHop); }
void HomeBottom::SetEventSelect() { Choose(meventButton.Alive(), BottomButtonType::mEvent); }
void HomeBottom::SetMillestoneSelect() { Choose(millstoneButton.Alive(), BottomButtonType::mMilleSton); }
void HomeBottom::SetThemeSelect() { Choose(mthemeButton.Alive(), BottomButtonType::mTheme); }

// As in the other tap handlers, the click sounds even while Switchable is off; only the change of
// view is held back.
void HomeBottom::OnHomeClick() {
  Click();
  if (Switchable)
    if (auto* home = HomeController::Instance()) home->ToHomeView();
}

void HomeBottom::OnShopClick() {
  Click();
  if (Switchable)
    if (auto* home = HomeController::Instance()) home->ToShopView("navigationBar");
}

void HomeBottom::OnThemeClick() {
  Click();
  if (Switchable)
    if (auto* home = HomeController::Instance()) home->ToThemeView();
}

void HomeBottom::OnEventButtonClick() {
  Click();
  if (Switchable)
    if (auto* home = HomeController::Instance()) home->ToTaskView();
}

void HomeBottom::OnMileStoneButtonClick() {
  Click();
  // Checked before Switchable, so in group A the tap always ends with the tip and never with a
  // change of view.
  if (experiments::Exp20MileStone::Instance().IsExpA()) {
    UIManager::Instance().ShowTextTip(true, "Coming Soon!!");
    return;
  }
  if (Switchable)
    if (auto* home = HomeController::Instance()) home->ToMileStoneView();
}

// --- BottomBtnVisable ----------------------------------------------------------------------------------------------

HomeBottom* BottomBtnVisable::GetHomeBottom() {
  // The search begins at the parent, and its result is kept. While nothing is found it stays null,
  // and ResetSize then treats no tab as chosen.
  if (!mHomeBottom)
    if (engine::Node* parent = GetNode().Parent()) mHomeBottom = parent->GetInParent<HomeBottom>();
  return mHomeBottom.Alive();
}

// Like the two methods after it, this hides its tab for one experiment group and counts it as
// hidden. The count adds up, so OnStart sets it to zero first. It rises even if the button
// reference is empty.
void BottomBtnVisable::SetEventGo() {
  const bool hide = experiments::LocalExp26::Instance().IsExpA();
  if (mEventButton) mEventButton->GetNode().SetActive(!hide);
  if (hide) ++mHideButtonCount;
}

void BottomBtnVisable::SetMilestoneGo() {
  const bool hide = experiments::Exp20MileStone::Instance().IsExpA();
  if (mMilesButton) mMilesButton->GetNode().SetActive(!hide);
  if (hide) ++mHideButtonCount;
}

void BottomBtnVisable::SetThemeGo() {
  // Here group B loses the tab, while the event and milestone tabs are hidden in group A of their
  // experiments.
  const bool hide = experiments::Exp2Manager::Instance().IsExpB();
  if (mThemeButton) mThemeButton->GetNode().SetActive(!hide);
  if (hide) ++mHideButtonCount;
}

float BottomBtnVisable::BarWidth() const { return bottombgrt ? bottombgrt->LocalRect().Width() : 1080.f; }

// Splits the bar into equal tabs at 89 percent of their share and gives the rest to the chosen
// one. For a width of 1080 and five tabs: 216 * 0.89 rounds down to 192, leaving 1080 - 960 = 120,
// so the chosen tab gets 312 and all five fill 1080 exactly. At least one tab must be visible,
// since showbutton is the divisor.
void BottomBtnVisable::Measure() {
  showbutton = buttoncont - mHideButtonCount;
  const float width = BarWidth();
  measuredWidth_ = width;
  const int32_t a = static_cast<int32_t>(std::floor(std::floor(width / static_cast<float>(showbutton)) * 0.89f));
  // The number of hidden tabs, 0 to 3, selects the slot. Init must work out the same index to read
  // back what is stored here.
  const auto hidden = static_cast<size_t>(std::clamp(mHideButtonCount, 0, 3));
  mButtonWidths[hidden] = a;
  mSelectSizes[hidden] = static_cast<int32_t>(std::floor(width)) - a * showbutton;
}

void BottomBtnVisable::OnStart() {
  mHideButtonCount = 0;
  SetEventGo();
  SetMilestoneGo();
  SetThemeGo();
  Measure();
  if (!GroupA35()) {
    Init();
    SetButtonSize();
  }
}

void BottomBtnVisable::Update() {
  // The bar takes its final width only once the canvas has settled on the screen's shape, after the first layout:
  // the tabs are measured again whenever it changes, so that they always fill it.
  if (GroupA35() || BarWidth() == measuredWidth_) return;
  // The order is fixed: Measure fills the size tables and notes the width, Init takes the current
  // sizes from them, and SetButtonSize lays the tabs out. Noting the width is what makes the next
  // frame return early.
  Measure();
  Init();
  SetButtonSize();
}

void BottomBtnVisable::Init() {
  const auto hidden = static_cast<size_t>(std::clamp(mHideButtonCount, 0, 3));
  mCurrentWidth = mButtonWidths[hidden];
  currentselectsize = mSelectSizes[hidden];
  // The highlight is as wide as the chosen tab: 192 + 120 = 312 in the example at Measure.
  if (mSelectImage) mSelectImage->size.x = static_cast<float>(mCurrentWidth + currentselectsize);
}

// Places one tab at `x` and moves `x` on to its right edge, where the next one begins. With widths
// 192 and 312, tabs after a plain shop and a chosen second tab start at 192 and 504. A missing
// button leaves `x` alone and so takes no room.
void BottomBtnVisable::ResetSize(HomeButton* button, BottomButtonType type, float& x) {
  if (!button) return;
  engine::Node& node = button->GetNode();

  HomeBottom* bottom = GetHomeBottom();
  const bool chosen = bottom && bottom->mcurrenSelecttid == type;
  const float width = static_cast<float>(mCurrentWidth + (chosen ? currentselectsize : 0));
  // Anchor and pivot both sit at the left middle, so `x` is the distance from the row's left edge
  // to the tab's own left edge.
  node.anchorMin = node.anchorMax = {0, 0.5f};
  node.pivot = {0, 0.5f};
  node.position = {x, 0};
  node.size = {width, kButtonHeight};
  if (chosen) currentpos = node.position;  // the highlight shares the buttons' row, anchor and left pivot
  x += width;
}

// The order of the calls is the order of the tabs on the screen, since each one begins where the
// one before it ended.
void BottomBtnVisable::SetButtonSize() {
  float x = 0;
  ResetSize(mShopButton.Alive(), BottomButtonType::mSHop, x);
  // A tab hidden by its experiment has to be skipped, or its width would leave a gap in the row.
  if (!experiments::LocalExp26::Instance().IsExpA()) ResetSize(mEventButton.Alive(), BottomButtonType::mEvent, x);
  ResetSize(mHomeButton.Alive(), BottomButtonType::mHome, x);
  if (!experiments::Exp20MileStone::Instance().IsExpA())
    ResetSize(mMilesButton.Alive(), BottomButtonType::mMilleSton, x);
  // No check is needed for a hidden theme tab: it comes last, so the width it takes moves no other
  // tab.
  ResetSize(mThemeButton.Alive(), BottomButtonType::mTheme, x);
  // A separator stands between two tabs: the last shown tab has none at its right, which is the screen's edge.
  HomeButton* last = nullptr;
  for (HomeButton* tab :
       {mShopButton.Alive(), mEventButton.Alive(), mHomeButton.Alive(), mMilesButton.Alive(), mThemeButton.Alive()})
    if (tab && tab->GetNode().ActiveSelf()) {
      // All visible tabs get their right line back first, as an earlier layout may have switched
      // one off; then the last one loses it.
      if (tab->mRightLine) tab->mRightLine->SetEnabled(true);
      last = tab;
    }
  if (last && last->mRightLine) last->mRightLine->SetEnabled(false);
  if (engine::Node* highlight = mSelectImage.Alive()) {
    // Stops a slide that is still running, or two of them would set the position in turn. The new
    // one starts from wherever the highlight is at that moment.
    KillAnimation();
    // In the row's own coordinates: a position taken in the canvas's would go stale when the screen's height
    // settles after this first layout, and leave the highlight above the bar on a tall screen.
    const engine::Vec2 at = {currentpos.x, highlight->position.y};
    const engine::Vec2 from = highlight->position;
    engine::tween::To(
        highlight, [from] { return from; }, [highlight](const engine::Vec2& p) { highlight->position = p; }, at, 0.1f);
  }
}

void BottomBtnVisable::KillAnimation() {
  if (mSelectImage) engine::tween::Kill(mSelectImage);
}

// The slide works on a plain pointer to the highlight, so it must not outlive this component.
void BottomBtnVisable::OnDestroy() { KillAnimation(); }

}  // namespace shell
