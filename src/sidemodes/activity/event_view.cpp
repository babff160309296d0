// The Events view of the home screen: the route and awards tabs, the time left, and the one large button that plays
// the current event level or shows the awards. After a badge level it opens the badge's lock and shows its panel.
#include <glm/vec3.hpp>

#include "base/handler.h"
#include "base/small_utilities.h"
#include "data/localisation.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"
#include "sidemodes/activity.h"
#include "sidemodes/activity/event_parts.h"

namespace sidemodes {

namespace {
void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
// For widgets, whose node is what gets switched. A Ref<Node> fits both overloads equally well, and
// the plain function above then wins. In both, an unset Ref is skipped, so callers need no null
// checks of their own.
template <class T>
void Show(const engine::Ref<T>& c, bool shown) {
  if (c) c->GetNode().SetActive(shown);
}
// Leaves at most one entry active. With ContentBgImgs holding the snowy field and then the cream
// one, 1 hides the snow and shows the cream. An index past the end hides them all.
void Swap(std::vector<engine::Ref<engine::Node>>& pair, size_t shown) {
  for (size_t i = 0; i < pair.size(); ++i) Show(pair[i], i == shown);
}
}  // namespace

// Both parts exist as soon as the view does, because BuildEventView dereferences them while it
// fills in their nodes.
EventView::EventView()
    : Route(std::make_unique<EventRouteComponent>(*this)), Badges(std::make_unique<EventBadgeComponent>(*this)) {}
EventView::~EventView() = default;

void EventView::Awake() {
  BaseView::Awake();
  isSelectedRouteTab = true;
  Route->Awake(EventItemDataManager::GetEventItemDatas());
  // The awards known at this point; a badge won later gets in through UpdateList in
  // CheckBadgeForGroupB.
  Badges->EventBadgeItemDatas = EventItemDataManager::GetCurrentActivityObtainedBadgeItemData();
  created_ = true;
}

void EventView::OnStart() {
  Route->SetActive(true);
  Badges->SetActive(false);
  if (CountDownText) CountDownText->SetText(ActivityManager::Instance().GetCurrentActivityContinueTime());
}

void EventView::Update() {
  if (CountDownText) CountDownText->SetText(ActivityManager::Instance().GetCurrentActivityContinueTime());
}

void EventView::OnEnter() {
  BaseView::OnEnter();
  ChangUIForEmptyActivity();
  // An ended activity refreshes only its awards, if it has any. The route is then not updated, so
  // no badge check is started from here either.
  if (!ActivityManager::Instance().IsCurrentActivityEnded()) {
    Refresh();
  } else if (!Badges->IsEmptyList()) {
    Badges->UpdateEventItem();
  }
}

void EventView::OnExit() {
  BaseView::OnExit();
  Route->SetContentActive(false);
}

// Brings the shared widgets in line with the activity's state and the chosen tab. It reads
// isSelectedRouteTab, so the tab handlers set that flag before they call it.
void EventView::ChangUIForEmptyActivity() {
  auto& manager = ActivityManager::Instance();
  const bool emptyAwards = Badges->IsEmptyList();
  if (manager.IsNoStartedActivity()) {
    // The cream field is used here even on the route tab. ClickEventBtn picks the snowy one before
    // calling this method, so this choice wins.
    Swap(ContentBgImgs, 1);
    Show(EmptyTipText, true);
    Route->SetContentActive(false);
    Show(CountDownText, false);
    Show(CountDownParent, false);
    Badges->SetContentActive(!emptyAwards);
    if (ViewButtonImage) LoadEventSprite(this, *ViewButtonImage, kAwardsButtonBg);
    Show(ChallengeText, false);
    Show(ShowAwardsText, true);
    Show(ViewButton, isSelectedRouteTab);
    // The tip was switched on above for both tabs; an awards tab that has something to show takes
    // it away again.
    if (!isSelectedRouteTab && !emptyAwards) Show(EmptyTipText, false);
    return;
  }
  const bool emptyTab = !isSelectedRouteTab && emptyAwards;
  Show(EmptyTipText, emptyTab);
  ChangeViewBtnUI();
  if (emptyTab) Show(ViewButton, false);
  Route->SetContentActive(true);
  Show(CountDownText, true);
  Show(CountDownParent, true);
  Badges->SetContentActive(true);
}

// Chooses the button's art and words with the same test that ClickViewBtn uses for its action, so
// the two conditions must change together.
void EventView::ChangeViewBtnUI() {
  if (ActivityManager::Instance().IsCurrentActivityClearanceOrFinished()) {
    if (ViewButtonImage) LoadEventSprite(this, *ViewButtonImage, kAwardsButtonBg);
    Show(ChallengeText, false);
    Show(ShowAwardsText, true);
    Show(ViewButton, isSelectedRouteTab);
    Show(CountDownParent, false);
    return;
  }
  if (ViewButtonImage) LoadEventSprite(this, *ViewButtonImage, kPlayButtonBg);
  Show(ShowAwardsText, false);
  Show(ChallengeText, true);
  Show(ViewButton, isSelectedRouteTab);
}

void EventView::ClickEventBtn() {
  Swap(ContentBgImgs, 0);
  isSelectedRouteTab = true;
  Swap(ViewContentBgs, 0);
  Show(EventScrollTransform, true);
  Route->SetActive(true);
  Badges->SetActive(false);
  // Both tabs write to the same tip label, so the words left by the awards tab have to be replaced
  // here.
  if (!ActivityManager::Instance().GetCurrentDoingActivityModel() && EmptyTipText)
    EmptyTipText->SetText(data::MultilingualExtension::ToMultilingual("More Events Coming Soon"));
  ChangUIForEmptyActivity();
  Show(ViewButton, true);
}

void EventView::ClickRewardBtn() {
  Swap(ContentBgImgs, 1);
  isSelectedRouteTab = false;
  Swap(ViewContentBgs, 1);
  Badges->SetActive(true);
  Route->SetActive(false);
  ChangUIForEmptyActivity();
  if (Badges->IsEmptyList() && EmptyTipText) {
    EmptyTipText->SetText(data::MultilingualExtension::ToMultilingual("Play Events to Get Awards"));
    Show(EmptyTipText, true);
  }
  Show(ViewButton, false);
}

void EventView::ClickViewBtn() {
  auto& manager = ActivityManager::Instance();
  if (manager.IsNoStartedActivity() || manager.IsCurrentActivityClearanceOrFinished()) {
    ClickRewardBtn();
    return;
  }
  ActivityGame::Instance().StartOnActivityGame();
}

void EventView::Refresh() {
  // The tip label marks the route's reference point even while it is hidden. Its position is
  // measured again on every refresh.
  if (EmptyTipText) Route->center = EmptyTipText->GetNode().RootPosition();
  Route->UpdateEventItem([this] { CheckBadge(); });
  Badges->UpdateEventItem();
}

void EventView::CheckBadge() {
  base::WaitExtension::WaitToDo(*this, [this] { CheckBadgeForGroupB(); }, 0.3f, true);
}

void EventView::CheckBadgeForGroupB() {
  Show(AwardAniImage, false);
  engine::LogInfo("Activity", "CheckBadge CheckBadge");
  const auto badge = ActivityManager::Instance().CheckNewObtainedBadge();
  if (!badge) return;
  // Plain copies, so the callbacks below don't depend on the local badge, which is gone by the
  // time a delayed one runs.
  const int32_t level = badge->ridId;
  const int32_t badgeId = badge->badgeId;
  Route->UnLockOneBadge(level, [this, level, badgeId] {
    // Measured once the unlock calls back, so the target is where the point stands then, not where
    // it stood when the check began.
    const engine::Vec2 target = Route->GetTargetPosition(level);
    const std::string path = BadgeAddress(badgeId);
    const std::string art = EventArt(path);
    shell::UIManager::Instance().Push(
        shell::PanelType::InAppActivityExpBadgeBPanel, [this, level, target, path, art](shell::BasePanel& panel) {
          auto* b = dynamic_cast<ExpBadgeBPanel*>(&panel);
          if (!b) return;
          // The panel keeps this callback and may run it after the view is gone, hence a Ref that
          // is tested before use.
          engine::Ref<EventView> self(this);
          b->Init(
              [self, level, art, path] {
                if (!self) return;
                self->Route->UpdateBadgeStateForObtained(level, art, path);
                self->Badges->UpdateList(EventItemDataManager::GetCurrentActivityObtainedBadgeItemData());
              },
              target, art);
        });
  });
}

void EventView::ClickObtainBadgeBtn() {
  const auto badge = ActivityManager::Instance().ObtainedBadge();
  Show(AwardEffectContainer, false);
  if (!badge || !AwardAniImage) return;
  engine::Node& image = *AwardAniImage;
  const engine::Vec2 t = Route->GetTargetPosition(badge->ridId);
  const engine::Vec2 p = image.RootPosition();
  // The control point lies as far from the start as the target, but on the other side, and three
  // times the height difference towards the target. From (0, -500) to (200, 100) it is (-200,
  // 1300), so the flight swings out and overshoots before it lands. For point 3 it equals the
  // start, which makes the path a straight line.
  const glm::vec3 c =
      badge->ridId == 3 ? glm::vec3(p.x, p.y, 0) : glm::vec3(p.x + (p.x - t.x), p.y - 3 * (p.y - t.y), 0);
  const auto path3 = base::CurveUtil::Bezier2Path({p.x, p.y, 0}, c, {t.x, t.y, 0}, 50);
  // The path in the image's parent space: root positions shifted by the same amount as its own.
  const engine::Vec2 local = image.position;
  std::vector<engine::Vec2> path;
  // Only the offset from the start is carried over: with local (0, 460) and p (0, -500), a curve
  // point (10, -450) becomes (10, 510).
  for (const auto& q : path3) path.push_back({local.x + q.x - p.x, local.y + q.y - p.y});
  image.SetActive(true);
  engine::tween::Sequence(this)
      .Append(engine::tween::Path(AwardAniImage, path, 1.5f).Ease(engine::Ease::Linear))
      .Append(engine::tween::PunchScale(AwardAniImage, {0.2f, 0.2f}, 0.2f, 1, 0.2f))
      .AppendCallback(this, [this, local] {
        if (!AwardAniImage) return;
        AwardAniImage->SetActive(false);
        // Back to the start for the next claim, which reads its starting point from the picture's
        // current position.
        AwardAniImage->position = local;
      });
}

void EventView::KillAnimation() {
  if (AwardAniImage) engine::tween::Kill(engine::Owner(AwardAniImage.Get()));
}

std::vector<std::pair<int32_t, int32_t>> EventView::GetRandomItem() const {
  auto& rng = engine::Application::Current().Rng();
  const int32_t first = rng.Range(1, 5);
  int32_t second = rng.Range(1, 4);
  // Stepping over the first value gives two different ids without drawing again: if first is 3, a
  // drawn 2 stays 2 and a drawn 3 becomes 4.
  if (second >= first) ++second;
  return {{first, 1}, {second, 1}};
}

}  // namespace sidemodes
