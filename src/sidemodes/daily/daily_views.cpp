// The daily puzzle's plant view, progress bar, screens and home entry (daily_views.h).
#include "sidemodes/daily/daily_views.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/logging/log_utils.h"
#include "data/day_counting.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "dialogs/motion.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "experiments/experiment_switches.h"
#include "kit/kit.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"

namespace sidemodes {

namespace tween = engine::tween;
using engine::Node;

namespace {

// Runs the daily puzzle's screens on state that lives mostly in DailyPuzzleManager, with
// PlayerConfig holding the handbook and entry flags. The home entry pushes the daily screen, which
// first draws the plant and bar at the last shown progress. Once its entrance is over, DoUpdate
// plays the growth up to the current progress. When that growth unlocks a stage, the reward panel
// is pushed and flies the plant to the handbook icon. Parts are held as Refs, and most methods
// skip a part that is not set, so a template may leave some out.
constexpr engine::Color kGreyed{0.55f, 0.55f, 0.6f, 1};

DailyPuzzleManager& Daily() { return DailyPuzzleManager::Instance(); }
services::AnalysisUtil& Analysis() { return services::AnalysisUtil::Instance(); }
void Click() {
  if (auto* audio = dialogs::motion::Audio()) audio->PlayDialogClick();
}
void Show(const engine::Ref<Node>& node, bool shown) { dialogs::motion::SetActive(node, shown); }
template <class T>
void ShowOf(const engine::Ref<T>& part, bool shown) {
  if (T* p = part.Alive()) p->GetNode().SetActive(shown);
}

}  // namespace

// ---- plant view ------------------------------------------------------------------------------------------------

void PlantItemView::SetData(PlantItem item) {
  _item = std::move(item);
  Rerender();
}
Node* PlantItemView::Parent() const { return GetNode().Parent(); }
void PlantItemView::SetParent(Node& parent) { GetNode().SetParent(&parent); }

void PlantItemView::SetVisible(bool visible) {
  for (auto* image : {flower.Alive(), flowerpot.Alive()})
    if (image) image->color = visible ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0};
}
void PlantItemView::Resize(float width, float height) {
  if (Node* rect = ViewRect.Alive()) rect->size = {width, height};
}
void PlantItemView::Locate(float x, float y) {
  if (Node* rect = ViewRect.Alive()) rect->position = {x, y};
}
void PlantItemView::ReScale(float x, float y) {
  if (Node* rect = ViewRect.Alive()) rect->scale = {x, y};
}

// Asks the manager for the sprite address of the item's plant and state. An empty address hides
// the flower's node and leaves its old sprite in place; the pot is not touched.
void PlantItemView::Rerender() {
  engine::Image* image = flower.Alive();
  if (!image) return;
  const std::string address = Daily().LoadSprite(&_item);
  image->GetNode().SetActive(!address.empty());
  if (!address.empty()) image->SetSprite(address);
}

// Setting the state the item already has returns early, so the sprite is not loaded again.
void PlantItemView::SetState(PlantState state) {
  if (state == _item.State) return;
  _item.State = state;
  Rerender();
}

// Changes only the tint and keeps each image's own alpha, so a flower that is faded out stays
// faded out when it turns grey or white.
void PlantItemView::SetActive(bool active) {
  _active = active;
  for (auto* image : {flower.Alive(), flowerpot.Alive()})
    if (image) image->color = active ? engine::Color{1, 1, 1, image->color.a} : kGreyed.WithAlpha(image->color.a);
}

// Fades the flower alone; the pot stays as it is, so a stage change looks like a new plant in the
// same pot. The returned tween can be awaited, as DoUpdate does.
tween::Tween PlantItemView::DoFade(bool visible, float duration, std::function<void()> onComplete) {
  auto fade = dialogs::motion::FadeGraphic(*flower, visible ? 1.f : 0.f, duration);
  if (onComplete) fade.OnComplete(this, std::move(onComplete));
  return fade;
}
tween::Tween PlantItemView::DoScale(float endScale, float duration) {
  return tween::Scale(ViewRect, endScale, duration);
}
void PlantItemView::KillAnimation() {
  if (ViewRect) tween::Kill(engine::Owner(ViewRect));
  if (flower) tween::Kill(engine::Owner(flower));
}
// Tweens on the view's parts are killed first, so that none is left running on a node that is
// going away.
void PlantItemView::Destroy() {
  KillAnimation();
  GetNode().Destroy();
}

// ---- progress bar ----------------------------------------------------------------------------------------------

void DailyProgressStage::Awake() { Show(starEffect, false); }
void DailyProgressStage::SetActive(bool active) {
  if (stage) stage->SetActive(active);
}
float DailyProgressStage::Offset() const { return viewRect ? viewRect->position.x : 0; }

// The singular is used for 1 and below: 1 gives the word for DAY, 7 the word for DAYS, each
// translated before it is joined to the number.
void DailyProgressStage::Rerender(const PlantItem& plantItem, int32_t days) {
  if (stage) stage->SetData(plantItem);
  if (dateText) {
    const auto word = data::MultilingualExtension::ToMultilingual(days > 1 ? "DAYS" : "DAY");
    dateText->SetText(fmt::format("{} {}", days, word));
  }
}

// The two scales are used as a ratio, because the marker's plant rests at scale 1. With the bar's
// defaults of 0.3 and 0.4 it grows to about 1.33 and then settles back to 1. The star effect is
// left showing afterwards.
engine::Task<> DailyProgressStage::DoUnlock(float fromScale, float toScale, float fromDuration, float toDuration) {
  if (!stage) co_return;
  Show(starEffect, true);
  co_await tween::Scale(stage->ViewRect, toScale / fromScale, toDuration);
  co_await tween::Scale(stage->ViewRect, 1.f, fromDuration);
}

// Markers count from 1, matching the stage numbers, and any other index gives null. Callers check
// the result, since a marker may also be unset.
DailyProgressStage* DailyProgressView::Node(int index) const {
  switch (index) {
    case 1: return Node1.Alive();
    case 2: return Node2.Alive();
    case 3: return Node3.Alive();
    case 4: return Node4.Alive();
    default: return nullptr;
  }
}

// The span between the first and last markers is measured first, because SetProgress places the
// moving node with it. InitStage then lights the markers already reached, which UpdateStage later
// relies on to find the new ones.
void DailyProgressView::Rerender(const PlantItem& plantItem, int32_t completed) {
  _length = Node4 && Node1 ? Node4->Offset() - Node1->Offset() : 0;
  _offset = Node1 ? Node1->Offset() : 0;
  UpdatePlant(plantItem);
  SetProgress(completed);
  InitStage(completed);
}

// Marker i shows the plant in the state whose value is i, next to that stage's day count; kDays
// counts from 0, hence the i - 1.
void DailyProgressView::UpdatePlant(const PlantItem& plantItem) {
  constexpr int32_t kDays[] = {DailyPuzzleManager::CollectStage1, DailyPuzzleManager::CollectStage2,
                               DailyPuzzleManager::CollectStage3, DailyPuzzleManager::CollectStage4};
  for (int i = 1; i <= 4; ++i)
    if (auto* stage = Node(i)) stage->Rerender(plantItem.Variant(PlantState(i)), kDays[i - 1]);
}

// Fill 0 sits on the first marker and fill 1 on the fourth. With those markers at x 50 and 350,
// _offset is 50 and _length 300, so a fill of 0.5 puts the node at 200.
void DailyProgressView::MoveNode(float fill) {
  if (ProgressNode) ProgressNode->position.x = _offset + _length * fill;
}

void DailyProgressView::SetFill(float fill) {
  fillAmount_ = fill;
  // Inside this class plain Node means the marker lookup, so the scene type has to be written with
  // its namespace.
  if (engine::Node* bar = fillArea.Alive()) kit::FillBar(*bar, fill);
  MoveNode(fill);
}

void DailyProgressView::SetProgress(int32_t completed) {
  const float fill = DailyPuzzleManager::ProgressToFillAmount(completed);
  SetFill(fill);
  if (ProgressNodeText) ProgressNodeText->SetText(std::to_string(completed));
}

// Markers up to the reached stage are drawn white and the rest grey: at stage 2, markers 1 and 2
// are lit and 3 and 4 are not.
void DailyProgressView::InitStage(int32_t completed) {
  const int32_t s = DailyPuzzleManager::CheckStage(completed);
  for (int i = 1; i <= 4; ++i)
    if (auto* stage = Node(i)) stage->SetActive(s >= i);
}

// The animated path returns once the bar is full and the marker pops have been started; it does
// not wait for the pops. Without animation, everything is set at once and onComplete runs before
// the first suspension.
engine::Task<> DailyProgressView::UpdateProgress(int32_t completed, bool anim, float duration,
                                                 std::function<void()> onComplete) {
  if (!anim) {
    SetProgress(completed);
    InitStage(completed);
    if (onComplete) onComplete();
    co_return;
  }
  co_await DoFillProgress(completed, duration);
  co_await UpdateStage(completed);
  if (onComplete) onComplete();
}

// Starts from the current fillAmount_, so the bar moves on from wherever it was last drawn. The
// day number changes only when the fill has arrived.
engine::Task<> DailyProgressView::DoFillProgress(int32_t completed, float duration, std::function<void()> onComplete) {
  co_await tween::To(
      engine::Owner(this), [this] { return fillAmount_; }, [this](const float& fill) { SetFill(fill); },
      DailyPuzzleManager::ProgressToFillAmount(completed), duration)
      .Ease(engine::Ease::Linear);
  if (ProgressNodeText) ProgressNodeText->SetText(std::to_string(completed));
  if (onComplete) onComplete();
}

// Every newly reached marker pops at once, on its own; the growth goes on meanwhile.
engine::Task<> DailyProgressView::UpdateStage(int32_t completed) {
  const int32_t s = DailyPuzzleManager::CheckStage(completed);
  for (int i = 1; i <= 4 && i <= s; ++i) {
    auto* stage = Node(i);
    // A marker that is already lit does not pop again. Plant views start out active, so InitStage
    // must have greyed the unreached markers before this runs, or nothing would pop.
    if (!stage || stage->Active()) continue;
    stage->SetActive(true);
    // Started on the marker rather than awaited, so several markers can pop side by side.
    stage->Start(stage->DoUnlock(scaleCache, scaleFactor, fromDuration, toDuration));
  }
  co_return;
}

// ---- the daily screen ------------------------------------------------------------------------------------------

void DailyPuzzleView::Awake() {
  BasePanel::Awake();
  Show(NoPlantText, false);
  for (auto* part : {&PlayButton, &BackButton, &FinishedButton}) ShowOf(*part, false);
  Show(Kettle, false);
  Show(HandbookRemind, false);
  ShowOf(DailyProgress, false);
  ShowOf(Calendar, false);
  ShowOf(MainPlantItem, true);
  ShowOf(HandbookIcon, true);
}

void DailyPuzzleView::OnStart() {
  if (BackIcon) BackIcon->OnClick.Add(this, &DailyPuzzleView::HomeBack);
  if (BackButton) BackButton->OnClick.Add(this, &DailyPuzzleView::HomeBack);
  if (HelpIcon) HelpIcon->OnClick.Add(this, &DailyPuzzleView::OpenHelpDialog);
  if (HandbookIcon) HandbookIcon->OnClick.Add(this, &DailyPuzzleView::ToHandbook);
  if (PlayButton) PlayButton->OnClick.Add(this, &DailyPuzzleView::ToGame);
  // This button only shows that today's puzzle is done; it takes the play button's place and has
  // no handler.
  if (FinishedButton) FinishedButton->SetInteractable(false);
}

// Content is set up before the fade so the screen appears already filled. The growth comes last,
// after OnEnterEnd, so it plays on a screen that is fully visible.
void DailyPuzzleView::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  Initialize();
  OnEnterBegin();
  LogEnterStart();
  auto fade = dialogs::motion::Fade(*canvasGroup, 1, 0.25f).Unscaled();
  fade.OnComplete(this, [this] {
    // The panel is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while the lambda's captures would vanish with the temporary lambda at the first
    // suspension.
    Start([](DailyPuzzleView* self) -> engine::Task<> {
      co_await engine::RealSeconds(0.1f);
      self->LogEnterFinish();
      self->OnEnterEnd();
      co_await self->DoUpdate();
    }(this));
  });
}

// The fade and the timer run side by side, so OnExitEnd is due after 0.15 s, while the 0.25 s fade
// is still finishing.
void DailyPuzzleView::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnExitBegin();
  LogExitStart();
  dialogs::motion::Fade(*canvasGroup, 0, 0.25f).Unscaled().OnComplete(this, [this] { LogExitFinish(); });
  Start([](DailyPuzzleView* self) -> engine::Task<> {
    co_await engine::RealSeconds(0.15f);
    self->OnExitEnd();
  }(this));
}

void DailyPuzzleView::SendMainPv() {
  auto& daily = Daily();
  const auto plant = daily.GetCurrentPlantItem();
  // A month without a plant is reported with plant id -1.
  Analysis().SendDcMainPv(daily.Today(), daily.IfTodayCompleted(), plant ? plant->PlantID : -1,
                          daily.GetCurrentProgress(), daily.TotalMonths(), daily.TotalWins());
}

void DailyPuzzleView::SetRemind(bool remind) { Show(HandbookRemind, remind); }

// With a plant, the play or finished button is chosen by whether today is won. Without one, only
// the message and a back button are added, and _shouldUpdate stays as it was.
void DailyPuzzleView::Initialize() {
  SendMainPv();
  if (data::PlayerConfig::IsHandbookNew()) SetRemind(true);
  auto& daily = Daily();
  if (daily.GetCurrentPlantItem()) {
    CheckShouldUpdate();
    InitMainPlant();
    InitProgress();
    InitCalendar();
    const bool won = daily.IfTodayCompleted();
    ShowOf(FinishedButton, won);
    ShowOf(PlayButton, !won);
  } else {
    Show(NoPlantText, true);
    ShowOf(BackButton, true);
    ShowOf(MainPlantItem, false);
  }
}

// Compares the days won with the days last shown: 7 against 6 asks for the growth, 7 against 7
// does not.
void DailyPuzzleView::CheckShouldUpdate() {
  _shouldUpdate = Daily().GetCurrentProgress() > Daily().GetCurrentLastProgress();
}

// Draws the plant at the last shown progress, not the current one, so that DoUpdate has an older
// stage to grow from.
void DailyPuzzleView::InitMainPlant() {
  const auto plant = Daily().GetCurrentPlantItem();
  if (!plant || !MainPlantItem) return;
  MainPlantItem->SetData(plant->Variant(DailyPuzzleManager::Progress2State(Daily().GetCurrentLastProgress())));
}

void DailyPuzzleView::InitProgress() {
  const auto plant = Daily().GetCurrentPlantItem();
  if (!plant || !DailyProgress) return;
  ShowOf(DailyProgress, true);
  DailyProgress->Rerender(*plant, Daily().GetCurrentLastProgress());
}

void DailyPuzzleView::InitCalendar() {
  if (!Calendar) return;
  ShowOf(Calendar, true);
  Calendar->Rerender(Daily().Today(), Daily().GetCompletedDays(Daily().Today()));
}

// Plays the growth in order: fill the bar, swap the plant if a stage was unlocked, then push the
// reward. Input is off until the swap is done.
engine::Task<> DailyPuzzleView::DoUpdate() {
  if (!_shouldUpdate) co_return;
  // Cleared before the first suspension, so a second call returns at once instead of playing the
  // growth again.
  _shouldUpdate = false;
  auto& daily = Daily();
  const auto plant = daily.GetCurrentPlantItem();
  if (!plant) co_return;
  const int32_t completed = daily.GetCurrentProgress();
  const int32_t last = daily.GetCurrentLastProgress();
  // Both counts are copied before this call, so the unlock check below compares the same pair the
  // screen was drawn from.
  daily.UpdateLastDays();
  Analysis().SendDcGameWin(daily.Today(), completed);
  const PlantState state = DailyPuzzleManager::Progress2State(completed);
  const int32_t unlock = DailyPuzzleManager::CheckIfCollectPlant(last, completed);

  growing_ = true;
  Show(Kettle, true);
  if (canvasGroup) canvasGroup->interactable = false;
  if (DailyProgress) co_await DailyProgress->UpdateProgress(completed, true, progressDuration);
  if (unlock > 0) {
    Analysis().SendPlantUnlock(daily.Today(), plant->PlantID, unlock);
    if (MainPlantItem) {
      // The new picture is set while the flower is fully faded out, so the change itself is not
      // seen.
      co_await MainPlantItem->DoFade(false, fadeDuration);
      MainPlantItem->SetState(state);
      co_await MainPlantItem->DoFade(true, showDuration);
    }
  }
  if (canvasGroup) canvasGroup->interactable = true;
  Show(Kettle, false);
  growing_ = false;
  if (unlock > 0) {
    const engine::Vec2 target = HandbookIcon ? HandbookIcon->GetNode().RootPosition() : engine::Vec2{};
    const PlantItem grown = plant->Variant(state);
    // The plant and target are captured by value, so the callback does not depend on this
    // coroutine's locals.
    shell::UIManager::Instance().Push(shell::PanelType::PlantReward, [grown, target](shell::BasePanel& panel) {
      if (auto* reward = dynamic_cast<PlantRewardPanel*>(&panel)) reward->Init(grown, target);
    });
    data::PlayerConfig::SetHandbookNew(true);
    SetRemind(true);
  }
}

void DailyPuzzleView::HomeBack() {
  Click();
  shell::UIManager::Instance().Pop();
}

void DailyPuzzleView::OpenHelpDialog() {
  Click();
  shell::UIManager::Instance().Push(shell::PanelType::DailyHelp);
}

// The book is placed under Rect, or under the panel's own node when Rect is not set. Opening it
// clears both the stored new flag and the badge.
void DailyPuzzleView::ToHandbook() {
  Click();
  engine::Assets::Instance().Instantiate(BookTemplate, Rect.Alive() ? Rect.Alive() : &GetNode());
  data::PlayerConfig::SetHandbookNew(false);
  SetRemind(false);
}

void DailyPuzzleView::ToGame() {
  Click();
  Daily().ToDailyGame();
}

// ---- plant reward ----------------------------------------------------------------------------------------------

void PlantRewardPanel::Init(const PlantItem& rewardItem, engine::Vec2 targetPos) {
  if (Node* parent = ItemParent.Alive()) {
    if (auto* view = engine::Assets::Instance().Instantiate<PlantItemView>(kPlantItemAddress, parent)) {
      Node& node = view->GetNode();
      // Anchors at opposite corners with no extra size make the plant fill its parent, whatever
      // the parent's size.
      node.anchorMin = {0, 0};
      node.anchorMax = {1, 1};
      node.size = {0, 0};
      view->SetData(rewardItem);
      _item = view;
    }
  }
  target = targetPos;
}

void PlantRewardPanel::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnEnterBegin();
  LogEnterStart();
  dialogs::motion::Fade(*canvasGroup, 1, 0.25f).Unscaled().OnComplete(this, [this] {
    Start([](PlantRewardPanel* self) -> engine::Task<> {
      co_await engine::RealSeconds(0.15f);
      self->LogEnterFinish();
      self->OnEnterEnd();
    }(this));
  });
}

// The claim button gets its handler only now, so a tap during the entrance cannot start the flight
// early.
void PlantRewardPanel::OnEnterEnd() {
  BasePanel::OnEnterEnd();
  if (ClaimButton) {
    ClaimButton->GetNode().SetActive(true);
    ClaimButton->OnClick.Add(this, &PlantRewardPanel::ClaimReward);
  }
}

// The button is disabled first, so a second tap cannot start another flight and pop a second
// panel. Fade, move and shrink share one duration, and the end of the shrink closes the panel;
// without an ItemParent it closes at once.
void PlantRewardPanel::ClaimReward() {
  if (ClaimButton) ClaimButton->SetInteractable(false);
  if (canvasGroup) dialogs::motion::Fade(*canvasGroup, 0, duration);
  if (Node* parent = ItemParent.Alive()) {
    tween::Move(ItemParent, dialogs::motion::PositionFor(*parent, target), duration);
    tween::Scale(ItemParent, 0.f, duration).OnComplete(this, [] { shell::UIManager::Instance().Pop(); });
  } else {
    shell::UIManager::Instance().Pop();
  }
}

// The steps run one after another, so OnExitEnd comes about 0.45 s after the start: 0.05 s, the
// 0.25 s fade, then 0.15 s.
void PlantRewardPanel::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnExitBegin();
  LogExitStart();
  Start([](PlantRewardPanel* self) -> engine::Task<> {
    co_await engine::RealSeconds(0.05f);
    Show(self->LightingRing, false);
    co_await dialogs::motion::Fade(*self->canvasGroup, 0, 0.25f).Unscaled();
    co_await engine::RealSeconds(0.15f);
    self->LogExitFinish();
    self->OnExitEnd();
  }(this));
}

// Stops the flight and fade tweens if the panel is destroyed while they are still running.
void PlantRewardPanel::OnDestroy() {
  if (ItemParent) tween::Kill(engine::Owner(ItemParent));
  if (canvasGroup) tween::Kill(engine::Owner(*canvasGroup));
}

// ---- help ------------------------------------------------------------------------------------------------------

void DailyHelpDialog::OnStart() {
  StandardPanel::OnStart();
  Analysis().SendDcHelpPv(Daily().TotalWins());
}

void DailyHelpDialog::OnClose() {
  Click();
  shell::UIManager::Instance().Pop();
}

// ---- home entry ------------------------------------------------------------------------------------------------

void HomeDailyPuzzleButton::OnStart() {
  ShowOf(button, false);
  Show(debugView, false);
  if (data::PlayerConfig::IsDailyPuzzleOpen()) {
    SetUp();
  } else if (data::PlayerConfig::GetGameDays() > 0 && experiments::Exp33Manager::Instance().IsExpB()) {
    data::PlayerConfig::SetDailyPuzzleOpen();
    Analysis().SendDcUnlock();
    SetUp();
  }
  // Coming back from a daily game reopens the daily screen straight away, which is where the
  // growth for a new win is played.
  if (Daily().FromGame()) {
    data::PlayerConfig::UpdateDailyTime();
    Show(remindIcon, data::PlayerConfig::GetDailyInterval() > 0);
    Daily().Init();
    shell::UIManager::Instance().Push(shell::PanelType::DailyPuzzle);
  }
}

// Init runs before HasPlant is read. In a month without a plant this returns early, and the button
// stays hidden as OnStart left it, with no click handler.
void HomeDailyPuzzleButton::SetUp() {
  Daily().Init();
  if (!Daily().HasPlant) {
    base::logging::LogUtils::DailyPuzzleLog("当月没有植物，隐藏按钮");
    return;
  }
  ShowOf(button, true);
  if (button) button->OnClick.Add(this, &HomeDailyPuzzleButton::ToDailyPuzzleView);
  SetRemind();
}

void HomeDailyPuzzleButton::ToDailyPuzzleView() {
  Click();
  shell::UIManager::Instance().Push(shell::PanelType::DailyPuzzle);
  Daily().Init();
  data::PlayerConfig::UpdateDailyTime();
  // Comes after UpdateDailyTime, so the icon is judged on the interval as it stands once this
  // visit is recorded.
  SetRemind();
}

void HomeDailyPuzzleButton::SetRemind() {
  Show(remindIcon, Daily().HasPlant && data::PlayerConfig::GetDailyInterval() > 0);
}

}  // namespace sidemodes
