// The home controller: the opening sequence, the five views and the swipes between them, the chapter map overlay
// with its unlock and reward sequence, the daily check, the play and event entries, and the backgrounds.
#include "shell/home_controller.h"

#include "base/logging/log_utils.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/anim/particles.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "experiments/experiment_switches.h"
#include "progression/milestone_views.h"
#include "progression/milestones.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "progression/world_trip.h"
#include "services/analysis_util.h"
#include "services/feed_back.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shell/map.h"
#include "shell/new_themes_panel.h"
#include "shell/scene_controller.h"
#include "shell/theme_switch.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"
#include "shop/shop_dialogs.h"
#include "sidemodes/activity.h"

namespace shell {

namespace {
// Awake stores the newest controller here and OnDestroy clears it, so Instance() gives null when
// no controller is alive.
engine::RunLocal<engine::Ref<HomeController>> instance;

constexpr float kBackgroundAspect = 0.60546875f;  // 155 / 256, the home pictures' width over height
constexpr float kSwipeShare = 0.44f;              // of the screen's width a swipe must cover
// Background indexes that ShowEffects is asked about at start. Index 15 matches neither effect, so
// passing it switches both off.
constexpr int32_t kFireworks = 12, kPetals = 16, kNoEffects = 15;
// Sort orders for the bottom bar's canvas: ShowMapInfo lowers it to 0 so that the map covers the
// bar, and HideMapInfo puts it back to 5.
constexpr int kBarOverMap = 5, kBarUnderMap = 0;

data::GameInstance& Game() { return data::GameInstance::Instance(); }
services::AnalysisUtil& Analysis() { return services::AnalysisUtil::Instance(); }
AudioController* Audio() { return Game().CurrentAudioController.Alive(); }
void Click() {
  if (auto* audio = Audio()) audio->PlayDialogClick();
}
void Pop() {
  if (auto* audio = Audio()) audio->PlayDialogPop();
}
void Crumb(std::string_view text) { Analysis().SendCrashlytics(text); }
bool GroupA35() { return experiments::Exp35Manager::Instance().IsExpA(); }

// Switches one effect with its node. A missing emitter is ignored, so callers can pass Alive()
// results unchecked. The node is activated before Play.
void Play(engine::ParticleEmitter* effect, bool on) {
  if (!effect) return;
  effect->GetNode().SetActive(on);
  if (on) {
    effect->Play();
  } else {
    effect->Stop(true, true);
  }
}

// The chapter's first level: the previous chapter's final level + 1 (level 1 for chapter 0).
int32_t FirstLevelOf(int32_t chapter) {
  const auto& finals = Game().ChapterFinalLevels();
  // The empty test must come before the size() - 1 below, which would wrap around to a huge index
  // on an empty list.
  if (chapter <= 0 || finals.empty()) return 1;
  // A chapter beyond the list is clamped to the last entry. With final levels {10, 25}, chapter 1
  // starts at 11, chapter 2 at 26, and chapter 3 also gives 26.
  const size_t previous = std::min(static_cast<size_t>(chapter - 1), finals.size() - 1);
  return finals[previous] + 1;
}
}  // namespace

HomeController* HomeController::Instance() { return instance->Alive(); }

// Hands out a reference, so the same call both reads and writes the flag. OnHowToPlay sets it
// before it asks for the game scene.
bool& HomeController::LoadByGuide() {
  static engine::RunLocal<bool> flag;
  return *flag;
}

// --- scene life ----------------------------------------------------------------------------------------------------

void HomeController::Awake() {
  *instance = this;
  CanvasAdaptation.Adaptation();
  auto& panels = UIManager::Instance();
  // The panel manager needs its parents before the first panel is pushed, which can happen as
  // early as DailyCheck in OnStart.
  panels.PopupCanvas = popupParent;
  panels.PanelCanvas = dialogParent;
  auto& assets = engine::Assets::Instance();
  // When the asset is absent nothing is loaded here; the users of the channel test it for null and
  // then go to SceneController directly.
  if (assets.Has(changeScenenChannelRef)) changeScenenChannel = assets.Load<IntEventChannelSO>(changeScenenChannelRef);
}

// Every subscription is tied to listeners_, which OnDisable ends in one call, so the lambdas
// holding this are not left subscribed on a disabled controller. A ThemeSwitch that is null at
// this moment is skipped.
void HomeController::OnEnable() {
  auto& game = Game();
  game.OnCurrentBackgroundChange.Add(listeners_, [this](int32_t index) { ChangeBackGround(index); });
  if (game.ThemeSwitch) {
    game.ThemeSwitch->OnSwitchBig.Add(listeners_, [this](const std::string& sprite) { OnSwitchBig(sprite); });
    game.ThemeSwitch->OnSwitchTop.Add(listeners_, [this](const std::string& sprite) { OnSwitchTop(sprite); });
  }
}

void HomeController::OnDisable() { listeners_.EndAll(); }

void HomeController::OnDestroy() {
  // A newer controller may have stored itself in Awake before this one is destroyed; the
  // comparison keeps its entry from being wiped.
  if (instance->Get() == this) *instance = nullptr;
}

void HomeController::OnStart() {
  auto& game = Game();
  Crumb("HomeControllerStart");
  if (auto* audio = Audio()) audio->RefreshBg();
  auto& adaptation = AdaptationUtil::Instance();
  if (backgroundImage) adaptation.DoAdaptationBg(backgroundImage->GetNode(), kBackgroundAspect);
  if (FadeBackGround) adaptation.DoAdaptationFadeBg(FadeBackGround->GetNode());
  const int32_t background = game.CurrentBackground();
  if (background == kFireworks || background == kNoEffects || background == kPetals) ShowEffects(background);

  // The gold total is reported once for a player: the stored flag is set right after sending and
  // blocks later starts.
  if (!data::PlayerConfig::Get(data::Flag::HaveSendAllCoinsEvent)) {
    Analysis().Send_all_coins(data::PlayerConfig::Count(data::Counter::Gold).Count());
    data::PlayerConfig::Set(data::Flag::HaveSendAllCoinsEvent, true);
  }
  // Backgrounds 15 and 16 stay selected only if the player has them; otherwise the selection falls
  // back to 0. The current index is read anew in each round because the first may have changed it.
  for (int32_t held : {15, 16})
    if (game.CurrentBackground() == held && !data::PlayerConfig::HaveBackground(held)) game.SetCurrentBackground(0);
  Analysis().send_home_pv(data::PlayerConfig::GetLevel());

  // Set before ToHomeView so that the home view already counts as current. ToHomeView then sends
  // no second page view, and ToView takes its same-view path, which only arranges the top bar and
  // selects the home button without a slide.
  CurrentView = homeView.Get();
  ToHomeView();
  // Needed because ToView returns on its same-view path before it activates the node.
  if (homeView) homeView->GetNode().SetActive(true);
  if (game.ThemeSwitch) game.ThemeSwitch->Check(game.CurrentBackground());
  FinalActivityCheck();

  // The experiment group decides whether returning players are led to the chapter map or to the
  // world trip. True means one of them has taken over, so the daily bonus dialog is held back for
  // this start.
  const bool handedOff = experiments::Exp32Manager::Instance().IsExpA() ? CheckGameToMap() : CheckGameToWorldTrip();
  if (!handedOff) {
    DailyCheck();
  } else if (CurrentView.Get() == homeView.Get() && !MapShowing && homeView) {
    // Reached after a world trip hand-off; when the chapter map was opened, MapShowing is already
    // true and this is skipped.
    homeView->CheckActivityState();
  }
  Crumb("HomeControllerEnd");
  // The result is dropped on purpose: the call builds the shop now, inactive, so the first visit
  // finds it ready.
  GetShopView();
}

void HomeController::Update() {
  auto& activity = sidemodes::ActivityGame::Instance();
  // Both hand-off checks in OnStart give way while this request is set, and the event view is
  // opened from here instead. Clearing the flag makes it a single switch.
  if (activity.IsNeedToEvent && CurrentView.Get() != eventView.Get()) {
    ToTaskView();
    activity.IsNeedToEvent = false;
  }
  Swipe();
}

// Takes the back press only while the map allows it. The press is marked used even if HideMapInfo
// refuses to close during a reward or unlock, so it goes no further as an unused event.
void HomeController::OnBack(engine::PointerEventData& e) {
  if (!CanBackMap()) return;
  HideMapInfo();
  e.used = true;
}

// --- views ---------------------------------------------------------------------------------------------------------

HomeBottom* HomeController::GetHomeBottom() {
  // Built on first use and cached. If instantiation fails the result is null and the next call
  // tries again, which is why callers test it.
  if (mHomeBottom) return mHomeBottom.Get();
  const std::string_view address = experiments::Exp35Manager::Instance().IsExpB() ? "Bottom/BottomB" : "Bottom/Bottom";
  if (auto* bottom = engine::Assets::Instance().Instantiate<HomeBottom>(address, mSafeArear.Alive()))
    mHomeBottom = bottom;
  return mHomeBottom.Alive();
}

BaseView* HomeController::GetShopView() {
  if (mshopView) return mshopView.Get();
  const std::string_view address = experiments::Exp35Manager::Instance().IsExpB() ? "Shop/ShopB" : "Shop/Shop";
  if (auto* shop = engine::Assets::Instance().Instantiate<shop::ShopView>(address, mContent.Alive())) {
    mshopView = shop;
    // Kept inactive until ToView activates it as a target.
    shop->GetNode().SetActive(false);
  }
  return mshopView.Alive();
}

// Looks at the current view alone; with no current view nothing counts as moving.
bool HomeController::IsMoving() const { return CurrentView && CurrentView->IsMoving; }
bool HomeController::CanBackMap() const { return Game().CanBackMap; }
void HomeController::SetCanBackMap(bool can) { Game().CanBackMap = can; }

void HomeController::SetViewSwitchable(bool switchable) {
  viewSwitchable = switchable;
  // Uses the bar only if it exists already; this call does not create it.
  if (auto* bottom = mHomeBottom.Alive()) bottom->Switchable = switchable;
}

// Switches views in two stages. The target is activated and the current view plays its exit
// effect, then the continuation runs the action, enters the target, slides both views and exits
// the old one. If both have the same ViewIndex, only the action runs.
void HomeController::ToView(BaseView* baseView, std::function<void()> action) {
  BaseView* current = CurrentView.Alive();
  if (!baseView) return;
  if (current && current->ViewIndex() == baseView->ViewIndex()) {
    if (action) action();
    return;
  }
  baseView->GetNode().SetActive(true);
  // The exit effect may call this later, when a view could be gone, so both are held as Ref and
  // tested again inside instead of being kept as raw pointers.
  auto continuation = [this, old = engine::Ref<BaseView>(current), target = engine::Ref<BaseView>(baseView),
                       action = std::move(action)] {
    if (action) action();
    if (!target) return;
    target->OnEnter();
    if (BaseView* from = old.Alive()) {
      // The indexes give the views a left-to-right order. Going from index 1 to 3 calls LeftSlide
      // on the old view and RightSlide on the target; going from 3 to 1 swaps the two.
      if (from->ViewIndex() < target->ViewIndex()) {
        from->LeftSlide();
        target->RightSlide();
      } else {
        from->RightSlide();
        target->LeftSlide();
      }
    }
    target->CustomEnterEffect();
    if (BaseView* from = old.Alive()) from->OnExit();
    CurrentView = target.Get();
  };
  if (current) {
    current->CustomExitEffect(std::move(continuation));
  } else {
    continuation();
  }
  // GoldToShop is set by OnAddGoldClick, so the free gold dialog is tied to a shop visit that
  // began at the coin bar. Clearing it first limits the offer to one per tap. The mshopView test
  // stops two null views from comparing as equal.
  if (CurrentView.Get() == mshopView.Get() && mshopView && GoldToShop && Game().HaveFreeGold()) {
    GoldToShop = false;
    PushByGroup(PanelType::FreeGold, PanelType::FreeGoldB, [](BasePanel& panel) {
      if (auto* dialog = dynamic_cast<shop::FreeGoldDialog*>(&panel)) dialog->mPvfrom = "leave_shop";
    });
  }
  // Set without waiting for the exit effect to finish, so IsMoving and the callers' comparisons
  // refer to the target from here on.
  CurrentView = baseView;
}

namespace {
// What the top bar shows on a view.
struct TopBar {
  // Callers fill these by position, so the order matters: {true, false, true, false, x} shows the
  // bar and the shop gold, hides the gold and the settings, and leaves the panel to x.
  bool bar, gold, shopGold, setting, panel;
};
// Calls either show or hide for each part, so nothing carries over from the view that was left.
void Arrange(HomeTop* top, TopBar look) {
  if (!top) return;
  if (look.bar) {
    top->ShowTop();
  } else {
    top->HideTop();
  }
  if (look.gold) {
    top->ShowGold();
  } else {
    top->HideGold();
  }
  if (look.shopGold) {
    top->ShowShopGold();
  } else {
    top->HideShopGold();
  }
  if (look.setting) {
    top->ShowSetting();
  } else {
    top->HideSetting();
  }
  if (look.panel) {
    top->ShowPanel();
  } else {
    top->HidePanel();
  }
}
}  // namespace

void HomeController::ToHomeView() {
  BaseView* target = homeView.Alive();
  if (!target) return;
  if (IsMoving()) {
    // A request made during a move is dropped. The tapped button is deselected again so that the
    // bar does not point at a view that was not opened; if the target is already current, its
    // button stays as it is.
    if (CurrentView.Get() != target)
      if (auto* bottom = mHomeBottom.Alive(); bottom && bottom->mhomeButton) bottom->mhomeButton->DeSelect();
    return;
  }
  // Must be read before ToView, which makes the target current.
  const bool arriving = CurrentView.Get() != target;
  Game().mPurchaseSceneFlag = "home";
  if (arriving) Analysis().send_home_pv(data::PlayerConfig::GetLevel());
  ToView(target, [this] {
    Arrange(homeTop.Alive(), {true, true, false, true, true});
    if (auto* bottom = GetHomeBottom()) bottom->SetHomeSelect();
  });
  // Back on the home view: an event that ended meanwhile leaves its entry, and the next one can start.
  if (arriving && !MapShowing && homeView) homeView->CheckActivityState();
}

// There is no separate view behind this; it leads to the home view.
void HomeController::ToWorldTripView() { ToHomeView(); }

void HomeController::ToShopView(std::string_view scence) {
  BaseView* target = GetShopView();
  if (!target) return;
  if (IsMoving()) {
    if (CurrentView.Get() != target)
      if (auto* bottom = mHomeBottom.Alive(); bottom && bottom->mshopButton) bottom->mshopButton->DeSelect();
    return;
  }
  // Tested before ToView changes CurrentView, so asking for the shop while already on it is not
  // counted as a visit.
  if (CurrentView.Get() != target) Analysis().Send_shop_pv(scence, 1);
  ToView(target, [this] {
    Arrange(homeTop.Alive(), {true, false, true, false, GroupA35()});
    if (auto* bottom = GetHomeBottom()) bottom->SetShopSelect();
  });
}

// In group B this returns without moving, so a swipe from the milestone view towards the theme
// view has no effect there.
void HomeController::ToThemeView() {
  if (experiments::Exp2Manager::Instance().IsExpB()) return;  // the theme tab is removed
  BaseView* target = themeView.Alive();
  if (!target) return;
  if (IsMoving()) {
    if (CurrentView.Get() != target)
      if (auto* bottom = mHomeBottom.Alive(); bottom && bottom->mthemeButton) bottom->mthemeButton->DeSelect();
    return;
  }
  Game().mPurchaseSceneFlag = "theme";
  ToView(target, [this] {
    Arrange(homeTop.Alive(), {true, false, false, false, true});
    if (auto* bottom = GetHomeBottom()) bottom->SetThemeSelect();
  });
}

void HomeController::ToTaskView() {
  BaseView* target = eventView.Alive();
  if (!target) return;
  if (IsMoving()) {
    if (CurrentView.Get() != target)
      if (auto* bottom = mHomeBottom.Alive(); bottom && bottom->meventButton) bottom->meventButton->DeSelect();
    return;
  }
  Game().mPurchaseSceneFlag = "Event";
  ToView(target, [this] {
    Arrange(homeTop.Alive(), {false, false, false, false, true});
    if (auto* bottom = GetHomeBottom()) bottom->SetEventSelect();
  });
}

void HomeController::ToMileStoneView() {
  BaseView* target = mileStoneView.Alive();
  if (!target) return;
  HomeBottom* bottom = GetHomeBottom();
  if (bottom && CurrentView.Get() != target && bottom->millstoneButton) bottom->millstoneButton->DeSelect();
  // Has to run before ToView, because SendMilePV sends nothing once the milestone view is current.
  SendMilePV();
  ToView(target, [this] {
    Arrange(homeTop.Alive(), {false, false, false, false, false});
    if (auto* bar = GetHomeBottom()) bar->SetMillestoneSelect();
  });
}

// For switches that do not start with a tap on the bar: the button selected so far is released
// first, then the event button is selected through ToTaskView.
void HomeController::ToEventViewForDialog() {
  if (auto* bottom = GetHomeBottom())
    if (HomeButton* current = bottom->CurrentHomeButton()) current->ForceSelect(false);
  ToTaskView();
}

// Moves one step along the order shop, event, home, milestone, theme; 1 goes towards the theme and
// -1 towards the shop. Views removed by an experiment are stepped over: with neither event nor
// milestone, home leads to theme on 1 and to shop on -1. The outer ends ignore steps beyond them.
void HomeController::ToView(int32_t offset) {
  BaseView* current = CurrentView.Alive();
  if (!current) return;
  const bool noMilestone = experiments::Exp20MileStone::Instance().IsExpA();
  const bool noEvent = experiments::LocalExp26::Instance().IsExpA();
  const bool chapterMap = experiments::Exp32Manager::Instance().IsExpA();
  if (current == homeView.Get()) {
    if (offset == 1) {
      noMilestone ? ToThemeView() : ToMileStoneView();
    } else {
      noEvent ? ToShopView("home") : ToTaskView();
    }
  } else if (current == mshopView.Get()) {
    if (offset == 1) noEvent ? ToHomeView() : ToTaskView();
  } else if (current == eventView.Get()) {
    if (offset == 1) {
      // Both branches end on the home view, since ToWorldTripView calls ToHomeView.
      chapterMap ? ToHomeView() : ToWorldTripView();
    } else {
      ToShopView("home");
    }
  } else if (current == mileStoneView.Get()) {
    offset == 1 ? ToThemeView() : ToHomeView();
  } else if (current == themeView.Get()) {
    if (offset == -1) noMilestone ? ToHomeView() : ToMileStoneView();
  }
}

void HomeController::Swipe() {
  auto& events = engine::EventSystem::Instance();
  const bool pressed = events.IsPressed();
  const bool began = pressed && !wasPressed_;
  const bool ended = !pressed && wasPressed_;
  // Updated ahead of the early return below, so the begin and end of a press are still tracked
  // while swiping is blocked.
  wasPressed_ = pressed;
  if (MapShowing || !CanSlide || UIManager::Instance().PanelAny() || !viewSwitchable) return;
  if (ended) {
    // Forgetting the direction on release lets the next press swipe the same way again.
    currentVector = SlideVector::None;
    return;
  }
  if (!pressed) return;
  const engine::Vec2 at = events.PointerPosition();
  if (began) {
    lastPos = currentPos = at;
    timer = 0;
    if (base::logging::LogUtils::LogEnabled()) engine::LogInfo("Home", "Click begin && Drag begin");
    return;
  }
  // A zero start point stands for no recorded start, so nothing is measured from it.
  if (lastPos.x == 0 && lastPos.y == 0) return;
  currentPos = at;
  timer += engine::Application::Current().Time().deltaTime;
  // The time counts from the start of the press or from the last accepted swipe, and must exceed
  // offsetTime before distance is considered.
  if (timer <= offsetTime) return;
  const float width = static_cast<float>(engine::Screen::Instance().Info().width);
  const float moved = currentPos.x - lastPos.x;
  // On a screen 1000 wide the pointer has to travel more than about 440 from lastPos. Moving left
  // then gives step 1, moving right gives -1.
  if (std::abs(moved) <= kSwipeShare * width) return;
  const SlideVector direction = moved < 0 ? SlideVector::Left : SlideVector::Right;
  // One long drag counts once per direction; only turning back can trigger another step within the
  // same press.
  if (currentVector == direction) return;
  currentVector = direction;
  ToView(direction == SlideVector::Left ? 1 : -1);
  // Distance and time restart here, so a turn back needs the full share of the width measured from
  // this point.
  lastPos = currentPos;
  timer = 0;
}

// --- the map -------------------------------------------------------------------------------------------------------

void HomeController::OnMapClick(Map& map) {
  if (IsMoving() || MapShowing) return;
  // Read before CloseMapGuide, which sets this same flag once the player is past chapter 0. A
  // first opening in a later chapter therefore skips the jump of the last island's flag.
  if (data::PlayerConfig::Get(data::Flag::MapGuideIsTriggered) || Game().CurrentChapter() <= 0)
    if (Island* last = map.LastIsland(); last && last->flag) last->flag->TryPlayJump(true);
  CloseMapGuide();
  Pop();
  ShowMapInfo(map);
  Analysis().Send_home_chapter_click();
}

// Setting MapShowing stops swipes and further map taps. CheckAll comes last, when the map is
// already shown, because it may start the island unlock on it.
void HomeController::ShowMapInfo(Map& map) {
  MapShowing = true;
  map.ShowMap();
  if (homeTop) homeTop->ShowMapTop();
  if (auto* bottom = GetHomeBottom(); bottom && bottom->mCanvas) bottom->mCanvas->sortOrder = kBarUnderMap;
  SetCanBackMap(true);
  CheckAll(map);
}

void HomeController::HideMapInfo() {
  auto& game = Game();
  // The map stays open while a chapter reward or unlock is in progress; nothing is changed or
  // played in that case.
  if (data::GameStatusExtension::Exist(game.GameStatus, data::GameStatus::ChapterReward) ||
      data::GameStatusExtension::Exist(game.GameStatus, data::GameStatus::ChapterUnlock))
    return;
  MapShowing = false;
  if (homeView && homeView->map) homeView->map->HideMap();
  if (homeTop) homeTop->HiedMapTop();
  if (auto* bottom = GetHomeBottom(); bottom && bottom->mCanvas) bottom->mCanvas->sortOrder = kBarOverMap;
  SetCanBackMap(false);
  Click();
  game.IsPlaying = false;
}

void HomeController::CheckAll(Map& map) {
  auto& game = Game();
  const int32_t chapter = game.CurrentChapter();
  // True when the player's highest level is the first of the current chapter, that is, the chapter
  // has just been reached. If chapter 0 ends at level 10, chapter 1 plays its unlock at level 11
  // and not at 12. Chapter 0 has no unlock.
  if (chapter != 0 && game.NormalMaxLevel() == FirstLevelOf(chapter)) {
    if (newThemesPanel) newThemesPanel->GetNode().SetActive(false);
    // The reward check waits for the unlock to finish. The Ref covers the controller being
    // destroyed in the meantime.
    map.PlayIslandUnlock([self = engine::Ref<HomeController>(this)] {
      if (self) self->CheckChapterReward();
    });
  } else {
    CheckChapterReward();
  }
}

void HomeController::CheckChapterReward() {
  auto [found, index] = Game().CheckChapterReward(false);
  if (!found || !newThemesPanel) return;
  // CheckAll may have deactivated this node before the unlock, so it is activated again before
  // Init and Show.
  newThemesPanel->GetNode().SetActive(true);
  newThemesPanel->Init(index);
  newThemesPanel->Show();
}

bool HomeController::CheckMapGuide() {
  if (Game().CurrentChapter() <= 0) {
    CloseMapGuide();
    return false;
  }
  // The flag must be read before CloseMapGuide sets it. The result is true only for the first call
  // past chapter 0.
  const bool triggered = data::PlayerConfig::Get(data::Flag::MapGuideIsTriggered);
  CloseMapGuide();
  return !triggered;
}

void HomeController::CloseMapGuide() {
  // In chapter 0 the flag is left alone, so closing the guide there does not use it up for later
  // chapters.
  if (Game().CurrentChapter() > 0) data::PlayerConfig::Set(data::Flag::MapGuideIsTriggered, true);
  CanSlide = true;
  if (homeView) homeView->CloseMapGuide();
}

bool HomeController::CheckGameToMap() {
  auto& game = Game();
  if (sidemodes::ActivityGame::Instance().IsNeedToEvent) return false;
  // Requests the map by itself when the player stands at a first level whose unlock has not been
  // played. Level 1 is excluded, as nothing was completed before it.
  if (game.NormalMaxLevel() != 1 && game.IsFirstLevel() && !game.UnlockChapterPlayed()) game.GameToMap = true;
  bool shown = false;
  if (game.GameToMap && homeView && homeView->map) {
    CheckMapGuide();
    ShowMapInfo(*homeView->map);
    shown = true;
  }
  // Cleared even if there was no map to show, so the request does not linger until the next start.
  // The early return for a pending event leaves it in place.
  game.GameToMap = false;
  return shown;
}

bool HomeController::CheckGameToWorldTrip() {
  auto& game = Game();
  if (sidemodes::ActivityGame::Instance().IsNeedToEvent) return false;
  const int32_t level = game.NormalMaxLevel();
  if (level != 1) {
    const int32_t chapter = progression::WorldTripUtil::GetCurrentChapter(level);
    const auto* row = progression::CsvWorldTripChapterMgr::Ins().GetModel(std::to_string(chapter));
    // The trip starts by itself only if the highest level is exactly the start level of its
    // chapter's row and the save data still wants that chapter played. A missing row means no
    // request from here.
    if (row && row->start_lv == level && progression::WorldTripSaveSystem::Instance().NeedPlayChapter())
      game.GameToWorldTrip = true;
  }
  const bool handOff = game.GameToWorldTrip;
  // The task waits before it changes scene, so OnStart carries on and finishes its own steps
  // first.
  if (handOff) Start(AutoToWorldTrip());
  game.GameToWorldTrip = false;
  return handOff;
}

engine::Task<> HomeController::AutoToWorldTrip() {
  co_await engine::Seconds(0.1f);
  if (Entrance) engine::tween::PunchScale(&Entrance->GetNode(), {0.12f, 0.12f}, 0.3f, 4);  // feedback only
  // A channel without listeners is treated like a missing one, since raising the event would then
  // lead nowhere.
  if (changeScenenChannel && !changeScenenChannel->OnEventRaised.Empty()) {
    changeScenenChannel->RaiseEvent(1);
  } else {
    // No scene-change panel listens in this scene: the switch goes straight on.
    SceneController::Instance().ToWorldTrip();
  }
}

// --- buttons -------------------------------------------------------------------------------------------------------

void HomeController::OnHomeMenuStartClick() {
  auto& game = Game();
  if (game.IsGaming) {
    engine::LogInfo("Home", "Is Playing another game!!!!");
    return;
  }
  game.CurrentChallengeMode = data::ChallengeMode::Normal;
  // Play continues at the highest level reached, whichever level was current before.
  game.SetCurrentLevel(game.NormalMaxLevel());
  Analysis().send_home_btnplay(game.CurrentLevel());
  game.LastGameFromScene = data::GameInstance::GameFromScene::Home;
  // Only group B goes through the channel, with value 0 where the world trip sends 1. In the other
  // cases the scene is changed directly.
  if (experiments::Exp32Manager::Instance().IsExpB() && changeScenenChannel &&
      !changeScenenChannel->OnEventRaised.Empty()) {
    changeScenenChannel->RaiseEvent(0);
  } else {
    SceneController::Instance().ToGame(false);
  }
}

void HomeController::OnActivityStartClick() {
  auto& game = Game();
  if (game.IsGaming) {
    engine::LogInfo("Home", "Is Playing another game!!!!");
    return;
  }
  game.SetCurrentLevel(game.CurrentLevel());
  Analysis().Send_event_button_click();
  Analysis().Send_event_send_game_start_pv(game.CurrentLevel() + 1, "home");
  Analysis().send_game_start_pv(-1, "home", game.GetGameMode());
  game.LastGameFromScene = data::GameInstance::GameFromScene::Home;
  SceneController::Instance().ToChristmas();
}

void HomeController::OnHowToPlay() {
  Analysis().send_settings_btnguide(data::PlayerConfig::GetLevel());
  // Set, like LastGameFromScene below, before the scene change so that the values are in place
  // when the game scene loads.
  LoadByGuide() = true;
  // This is the dialog sound helper; the call on the next line is the panel manager's own Pop.
  Pop();
  UIManager::Instance().Pop();
  Game().LastGameFromScene = data::GameInstance::GameFromScene::HowToPlay;
  SceneController::Instance().ToGame(false);
}

// Group A gets the first panel; everyone else gets the second, not just members of a B group.
void HomeController::PushByGroup(PanelType a, PanelType b, BasePanel::Callback begin) {
  UIManager::Instance().Push(GroupA35() ? a : b, std::move(begin));
}

void HomeController::OnSettingClick() {
  Analysis().send_home_btnsettings(data::PlayerConfig::GetLevel());
  Pop();
  PushByGroup(PanelType::Setting, PanelType::SettingB);
}

void HomeController::OnContactUs() { services::FeedBack::OnContactUs(Game().NormalMaxLevel()); }

void HomeController::OnAddGoldClick() {
  Click();
  // Kept until the shop is left, when ToView may offer free gold.
  GoldToShop = true;
  ToShopView("coinBar");
}

void HomeController::DailyCheck() {
  // Day data is brought up to date before the bonus state is read.
  data::PlayerConfig::TryResetDays();
  if (!data::PlayerConfig::DailyBonusIsGot()) {
    HomeController* self = this;
    // Written out instead of using PushByGroup because the two dialogs are unrelated types here
    // and each needs its own cast before Init receives the controller.
    if (GroupA35()) {
      UIManager::Instance().Push(PanelType::DailyBonus, [self](BasePanel& panel) {
        if (auto* dialog = dynamic_cast<shop::DailyBonusDialog*>(&panel)) dialog->Init(*self);
      });
    } else {
      UIManager::Instance().Push(PanelType::DailyBonusB, [self](BasePanel& panel) {
        if (auto* dialog = dynamic_cast<shop::DailyBonusDialogB*>(&panel)) dialog->Init(*self);
      });
    }
    return;
  }
  EndToHome();
}

void HomeController::EndToHome() {
  // Activity state is refreshed only when the home view is really in front, not under the map or
  // behind another view.
  if (CurrentView.Get() == homeView.Get() && !MapShowing && homeView) homeView->CheckActivityState();
}

void HomeController::FinalActivityCheck() {
  // A stored value of 2 leaves everything untouched; otherwise FinalRewardFlag is cleared for
  // players who have IsFixedUserFlag.
  if (data::PlayerConfig::Get(data::Symbol::SpringActivitySymbol).Value() == 2) return;
  if (data::PlayerConfig::Get(data::Flag::IsFixedUserFlag)) data::PlayerConfig::Set(data::Flag::FinalRewardFlag, false);
}

// --- backgrounds ---------------------------------------------------------------------------------------------------

void HomeController::ShowEffects(int32_t background) {
  Play(firework.Alive(), background == kFireworks);
  Play(sukura.Alive(), background == kPetals);
}

void HomeController::ChangeBackGround(int32_t index) {
  // The pictures are not set here; they arrive through the OnSwitchBig and OnSwitchTop
  // subscriptions made in OnEnable.
  if (auto& themes = Game().ThemeSwitch) themes->Load(index);
  ShowEffects(index);
}

void HomeController::OnSwitchBig(const std::string& sprite) {
  // All three images get the same picture so that they match while views slide or fade.
  for (auto* image : {backgroundImage.Alive(), slideBackgroundImage.Alive(), FadeBackGround.Alive()})
    if (image) image->SetSprite(sprite);
}

void HomeController::OnSwitchTop(const std::string& sprite) {
  for (auto* image : {topImage.Alive(), bottomImage.Alive()}) {
    if (!image) continue;
    image->SetSprite(sprite);
    // An empty name disables the image, so a theme without this picture leaves no blank rectangle;
    // a later name enables it again.
    image->SetEnabled(!sprite.empty());
  }
}

// --- queries and developer steps -----------------------------------------------------------------------------------

int32_t HomeController::GetCurrentStar() { return data::PlayerConfig::Count(data::Counter::NORMAL_STARS).Count(); }

int32_t HomeController::GetStarCountByLevel(int32_t level) {
  return hasStarStore ? progression::StarStore().GetLevelStars(level) : 0;
}

void HomeController::SendMilePV() {
  if (CurrentView.Get() == mileStoneView.Get()) return;
  const int32_t level = data::PlayerConfig::GetLevel();
  const int32_t stars = data::PlayerConfig::Count(data::Counter::NORMAL_StoneStar).Count();
  std::string state = "lock";
  // Below level 13 the state is "lock". From 13 on it is "claim" if at least one item is active,
  // else "progress", which is also the result when the view is not the expected container.
  if (level >= 13) {
    auto* milestones = dynamic_cast<progression::MileStoneViewContainer*>(mileStoneView.Alive());
    state = milestones && milestones->GetActiveItemCount() > 0 ? "claim" : "progress";
  }
  const auto collected = progression::MileStoneSaveManager::Instance().GetMIUnlockState(99);
  // Tested last so that "pass" replaces the state chosen above. The collected state is checked as
  // a bit, so other bits set alongside do not hide it.
  if ((static_cast<int32_t>(collected) & static_cast<int32_t>(progression::CollectState::Collect)) != 0 ||
      stars == 15000)
    state = "pass";
  Analysis().Send_milestone_pv(state, stars, level);
}

void HomeController::AddMapProgress() {
  if (!homeView || !homeView->map) return;
  Map& map = *homeView->map;
  Island* last = map.LastIsland();
  if (!last || !last->flag) return;
  auto& game = Game();
  // Each step adds 3 to the flag and one to the current level. With a target of 10, going from 6
  // to 9 does nothing more, while going from 7 to 10 runs CheckAll.
  last->flag->SetProgress(last->flag->Progress() + 3);
  game.SetCurrentLevel(game.CurrentLevel() + 1);
  game.SetUnlockChapterPlayed(false);
  if (last->flag->Progress() >= last->flag->TargetProgress) {
    game.IsPlaying = false;
    CheckAll(map);
  }
}

void HomeController::GoNextDay() {
  data::PlayerConfig::GoNextDay();
  // Runs the check at once, so the new day's bonus can appear without reloading the scene.
  DailyCheck();
}

}  // namespace shell
