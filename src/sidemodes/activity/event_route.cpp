// The route of the Events view: route pieces of two level points each, rebuilt when the current event level has
// moved on, scrolled to the current level, and the lock of a badge level opened when its badge has been won.
#include <algorithm>
#include <cmath>

#include "base/small_utilities.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "sidemodes/activity.h"
#include "sidemodes/activity/event_parts.h"

namespace sidemodes {

namespace {
constexpr std::string_view kLog = "Activity";
constexpr engine::Color kCurrentLevelColour{0.16f, 0.39f, 0.07f, 1};

// For a node reference this plain function is preferred to the template below, which goes through
// GetNode and serves the components.
void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
template <class T>
void Show(const engine::Ref<T>& c, bool shown) {
  if (c) c->GetNode().SetActive(shown);
}
}  // namespace

// ---- a level point ---------------------------------------------------------------------------------------------

void InAppActivityEventPoint::Init(const EventItemData* data) {
  if (!data) return;
  UpdateEventItemData(*data);
  // Everything is hidden first, so each case below only turns on what it needs and nothing of the
  // template's state remains.
  Show(ContentImg, false);
  Show(LevelIdText, false);
  Show(LockContainer, false);
  Show(BadgeImg, false);
  Show(BorderImg, false);
  if (LevelIdText) LevelIdText->SetText(std::to_string(data->LevelId));
  auto& manager = ActivityManager::Instance();
  if (data->IsBadgeLevel()) {
    engine::LogInfo(kLog, "BadgeImgPath = {}", data->BadgeImgPath);
    // With the current level at 8, a badge at level 6 shows its picture, since 6 < 7. A badge at
    // level 7 was only just won and waits until its panel has been displayed. The picture is made
    // visible after loading, so the template's own is not seen in between.
    if (manager.IsDisplayedBadgePanel(data->LevelId) || data->LevelId < manager.GetCurrentActivityLevelId() - 1) {
      if (BadgeImg) LoadEventSprite(this, *BadgeImg, data->BadgeImgPath, [this] { Show(BadgeImg, true); });
    } else {
      // The level just won whose panel is still to come, or a later one: the locked badge in its frame.
      Show(BadgeImg, true);
      Show(BorderImg, true);
    }
    return;
  }
  switch (data->LevelState) {
    case LevelState::Waiting: SetUIForWaitingState(); break;
    case LevelState::Current: SetUIForCurrentState(); break;
    case LevelState::Passed: SetUIForPassedState(); break;
  }
}

void InAppActivityEventPoint::SetUIForWaitingState() {
  if (ContentImg) LoadEventSprite(this, *ContentImg, kPointWaiting);
  Show(ContentImg, true);
  Show(LevelIdText, true);
}

void InAppActivityEventPoint::SetUIForCurrentState() {
  if (ContentImg) LoadEventSprite(this, *ContentImg, kPointCurrent);
  Show(ContentImg, true);
  Show(LevelIdText, true);
  if (LevelIdText) LevelIdText->color = kCurrentLevelColour;
}

void InAppActivityEventPoint::SetUIForPassedState() {
  // No picture is loaded for a passed level: ContentImg keeps the one it has.
  Show(ContentImg, true);
  Show(LevelIdText, true);
}

void InAppActivityEventPoint::OpenLockAnimation(std::function<void()> endAction) {
  // Without a lock to lift, the action still runs, as the caller's next step hangs on it.
  if (!LockTopImg) {
    if (endAction) endAction();
    return;
  }
  // 0.035 world units; the camera's half height of 5 spans half the 1920-unit canvas.
  constexpr float kLift = 0.035f * 1920 / 10;
  // The lift comes to 0.035 * 192 = 6.72 units and is added to the present height, so a second
  // call would raise the lock further.
  engine::tween::MoveY(LockTopImg, LockTopImg->position.y + kLift, 0.3f)
      .Ease(engine::Ease::OutQuad)
      .OnComplete(this, [endAction = std::move(endAction)] {
        if (endAction) endAction();
      });
}

void InAppActivityEventPoint::UpdateBadgeSprite(const std::string& art, const std::string& path) {
  // The path is only recorded in the point's data; what is drawn now is `art`.
  if (hasData_) _itemData.BadgeImgPath = path;
  if (BadgeImg) {
    BadgeImg->SetSprite(art);
    Show(BadgeImg, true);
  }
}

void InAppActivityEventPoint::HideLocker() {
  Show(LockContainer, false);
  Show(BorderImg, false);
}

void InAppActivityEventPoint::CheckLevelState() {
  // Passed is final, so such a point is not asked about again. For the others the state is worked
  // out anew, and the picture is reloaded only when it has changed.
  if (!hasData_ || _itemData.LevelState == LevelState::Passed) return;
  const LevelState now = Tool::GetLevelState(_itemData.LevelId);
  if (now == _itemData.LevelState) return;
  _itemData.LevelState = now;
  SetEventPointBgViaLevelState();
}

void InAppActivityEventPoint::SetEventPointBgViaLevelState() {
  // Badge levels keep their badge picture; UpdateBadgeSprite changes that one.
  if (_itemData.IsBadgeLevel() || !ContentImg) return;
  const std::string_view address = _itemData.LevelState == LevelState::Passed    ? kPointPassed
                                   : _itemData.LevelState == LevelState::Current ? kPointCurrent
                                                                                 : kPointWaiting;
  LoadEventSprite(this, *ContentImg, address, [this] {
    Show(ContentImg, true);
    Show(LevelIdText, true);
  });
}

// ---- a route piece ---------------------------------------------------------------------------------------------

float InAppActivityRoute::ShiftFor(int32_t id) {
  // Only even ids from 2 on are shifted, as a piece is placed by its second level. Both formulas
  // give 13 * id - 26: level 2 gives 0, 4 gives 26, 6 gives 52 and 8 gives 78.
  if (id < 2 || id % 2 != 0) return 0;
  return id % 4 == 0 ? float(id / 4) * 52 - 26 : float(id / 2) * 26 - 26;
}

void InAppActivityRoute::Init(const EventItemData* first, const EventItemData* second) {
  if (first && FirstLevelPoint) FirstLevelPoint->Init(first);
  if (second) {
    if (second->LevelId > 2) ChangImgPosition(*second);
    if (SecondLevelPoint) SecondLevelPoint->Init(second);
  } else if (first) {
    // An odd last level has no partner, so the road and the second point are hidden. Level 7 alone
    // is shifted as level 8 would be, by 78; its own odd id would give no shift at all.
    Show(RouteImg, false);
    Show(SecondLevelPoint, false);
    EventItemData last = *first;
    last.LevelId = first->LevelId + 1;  // shifted as the piece of the level after it
    ChangImgPosition(last);
  }
}

void InAppActivityRoute::ChangImgPosition(const EventItemData& data) {
  if (!Container) return;
  engine::LogInfo(kLog, "ChangImgPosition Level = {} oP = {}", data.LevelId, Container->position.y);
  // Taken off the present position, so this must run once for each new piece; a second run would
  // shift it twice.
  Container->position.y -= ShiftFor(data.LevelId);
  engine::LogInfo(kLog, "ChangImgPosition Level = {} newP = {}", data.LevelId, Container->position.y);
}

engine::Vec2 InAppActivityRoute::GetEventPointPosition(bool isFirst) const {
  InAppActivityEventPoint* point = GeyEventPoint(isFirst);
  return point ? point->GetNode().RootPosition() : engine::Vec2{};
}

InAppActivityEventPoint* InAppActivityRoute::GeyEventPoint(bool isFirst) const {
  return isFirst ? FirstLevelPoint.Alive() : SecondLevelPoint.Alive();
}

void InAppActivityRoute::CheckLevelState() {
  if (auto* p = FirstLevelPoint.Alive()) p->CheckLevelState();
  if (auto* p = SecondLevelPoint.Alive()) p->CheckLevelState();
}

// ---- the route -------------------------------------------------------------------------------------------------

void EventRouteComponent::Awake(std::vector<EventItemData> datas) {
  // The stored order does not matter to Rebuild, which sorts its own copy by level.
  std::reverse(datas.begin(), datas.end());
  EventItemDatas = std::move(datas);
}

void EventRouteComponent::SetContentActive(bool active) {
  if (EventItemParent && EventItemParent->ActiveSelf() != active) EventItemParent->SetActive(active);
}

void EventRouteComponent::HideForNoActivity() { Show(EventItemParent, false); }

void EventRouteComponent::SetActive(bool active) {
  if (ScrollView) base::NodeExtension::ChangeActive(*ScrollView, active);
  Show(BtnTextNormal, !active);
  Show(BtnTextSelected, active);
}

void EventRouteComponent::HideTabBtn() {
  Show(BtnTextNormal, false);
  Show(BtnTextSelected, false);
}

void EventRouteComponent::UpdateEventItem(std::function<void()> action) {
  const int32_t level = ActivityManager::Instance().GetCurrentActivityLevelId();
  // A rebuild needs a changed level; for the same level nothing happens and `action` is not
  // called. The member starts at 0, so the first call with a level of 1 or more builds the route.
  if (level == _lastCurrentLevel) return;
  _lastCurrentLevel = level;
  _isNeedRefresh = false;
  if (Loading) return;
  host_.Start(Rebuild(level, std::move(action)));
}

engine::Task<> EventRouteComponent::Rebuild(int32_t level, std::function<void()> action) {
  Loading = true;
  if (EventItemParent) {
    // Collected first, since removing a child can alter the list being walked. The references to
    // the old pieces are dropped right after.
    std::vector<engine::Node*> children;
    for (const auto& child : EventItemParent->Children()) children.push_back(child.get());
    for (engine::Node* child : children)
      if (!engine::Assets::Instance().ReleaseInstance(*child)) child->Destroy();
  }
  _inAppActivityRoutes.clear();
  // The task works on its own sorted copy: the pointers passed to LoadRoutItem go into it and have
  // to stay valid through the waits, even if Awake replaces the member.
  std::vector<EventItemData> data = EventItemDatas;
  std::sort(data.begin(), data.end(), [](const auto& a, const auto& b) { return a.LevelId < b.LevelId; });
  const size_t n = data.size();
  // A piece without levels comes first and takes index 0 of the list. GetTargetEventPoint counts
  // on it: the piece of levels 1 and 2 is looked up at index 1.
  co_await LoadRoutItem(nullptr, nullptr);
  // Five levels give the pairs 1-2 and 3-4, and then 5 alone.
  for (size_t i = 0; i < n; i += 2) {
    if (i + 1 < n) {
      co_await LoadRoutItem(&data[i], &data[i + 1]);
    } else {
      co_await LoadRoutItem(&data[i], nullptr);
    }
  }
  // The column's margins are the template's: its pieces overlap by the pictures' shift, and its end leaves room
  // for the last point to reach the middle of the view.
  if (EventItemParent)
    if (auto* layout = EventItemParent->Get<engine::ColumnLayout>()) layout->Rebuild();
  // Applied after the column has been laid out, so that the fitted size comes from the new pieces.
  if (auto* fitter = EventItemParent ? EventItemParent->Get<engine::ContentSizeFitter>() : nullptr) fitter->Apply();
  Loading = false;
  // A new route rests at its end, where the scroll to a level starts from.
  if (RebuildCount == 0)
    if (auto* scroll = ScrollRect.Alive()) scroll->SetNormalizedPosition(1);
  // Raised after the test above, where 0 marks the first build; later rebuilds leave the scroll
  // position alone before ScrollToLevel.
  ++RebuildCount;
  ScrollToLevel(level, std::move(action));
}

engine::Task<> EventRouteComponent::LoadRoutItem(const EventItemData* first, const EventItemData* second) {
  std::string_view address = "InAppActivity/InAppActivityRoute_1";
  if (second) {
    // The road pieces alternate by the second level: 2 and 6 take Route_2, 4 and 8 take Route_3. A
    // lone last level takes Route_3 whatever its number.
    address = second->LevelId % 4 == 0   ? "InAppActivity/InAppActivityRoute_3"
              : second->LevelId % 2 == 0 ? "InAppActivity/InAppActivityRoute_2"
                                         : "InAppActivity/InAppActivityRoute_1";
  } else if (first) {
    address = "InAppActivity/InAppActivityRoute_3";
  }
  // Copies: the caller's list outlives this wait, but the points keep their own data anyway.
  std::optional<EventItemData> a, b;
  if (first) a = *first;
  if (second) b = *second;
  engine::Ref<engine::Node> made =
      co_await engine::Assets::Instance().InstantiateAsync(address, EventItemParent.Alive());
  // The parent or the piece can be gone after the wait; then nothing is added to the list.
  if (!made) co_return;
  if (auto* route = made->Get<InAppActivityRoute>()) {
    route->Init(a ? &*a : nullptr, b ? &*b : nullptr);
    _inAppActivityRoutes.push_back(route);
  }
}

InAppActivityEventPoint* EventRouteComponent::GetTargetEventPoint(int32_t levelId) const {
  // Levels are taken to be numbered from 1 without gaps, so the number of entries is also the
  // highest valid level.
  if (levelId < 1 || levelId > int32_t(EventItemDatas.size())) return nullptr;
  // Levels 1 and 2 give piece 1, and levels 3 and 4 give piece 2, because the division drops the
  // remainder. The odd level is the first point of its piece, the even one the second.
  const size_t piece = size_t((levelId + 1) / 2);
  if (piece >= _inAppActivityRoutes.size()) return nullptr;
  InAppActivityRoute* route = _inAppActivityRoutes[piece].Alive();
  return route ? route->GeyEventPoint(levelId % 2 == 1) : nullptr;
}

engine::Vec2 EventRouteComponent::GetTargetPosition(int32_t levelId) const {
  InAppActivityEventPoint* point = GetTargetEventPoint(levelId);
  // A missing point gives (0, 0), which looks like a real position; callers who must know the
  // difference ask GetTargetEventPoint first, as ScrollToLevel does.
  return point ? point->GetNode().RootPosition() : engine::Vec2{};
}

float EventRouteComponent::ScrollPercent(int32_t levelId) {
  const float n = float(levelId);
  // A correction that shrinks to nothing at level 43, where the result is 0.5, and turns negative
  // beyond it. Level 1 gives about 1.022, as only the lower end is cut off here; from level 84 on
  // the result is 0.
  const float a = 3 * (43 - n) / 43;
  const float percent = (1 - n / 86) + a / 86;
  return percent < 0 ? 0 : percent;
}

void EventRouteComponent::ScrollToLevel(int32_t levelId, std::function<void()> action) {
  // Past the last level (the event cleared) the route shows its last point: there is no piece beyond it.
  const int32_t count = int32_t(EventItemDatas.size());
  // With 86 levels, 87 becomes 86. The inner max keeps the upper bound at 1 or more, as std::clamp
  // needs bounds in order; an empty route then ends at the point check below.
  const int32_t target = std::clamp(levelId, 1, std::max(count, 1));
  if (!GetTargetEventPoint(target)) return;
  const engine::Vec2 p = GetTargetPosition(target);
  // Only a point whose y is greater than center.y is scrolled to.
  if (!(p.y > center.y)) return;
  const float percent = ScrollPercent(levelId);
  engine::LogInfo(kLog, "1. levelId = {},offsetCount = {},offset = {},  offset = {}", levelId,
                  3 * (43 - float(levelId)) / 43, percent, 1.f / 86);
  engine::ScrollView* scroll = ScrollRect.Alive();
  if (!scroll) return;
  // The scroll view counts from the top (0) to the end (1); the route's percent from the end (0) to the top (1).
  if (1 - scroll->NormalizedPosition() == std::min(percent, 1.f)) {
    // Already there (the route rests at its far end once the last level is won): nothing to scroll, but what was
    // to follow the scroll still follows, or the last level's badge would never be unlocked nor its panel shown.
    if (action) action();
    return;
  }
  engine::Ref<engine::ScrollView> ref(scroll);
  // Shared by the tween's callbacks, which outlive this call; the value goes away with the last of
  // them.
  auto progress = std::make_shared<float>(0);
  engine::tween::To(
      engine::Owner(scroll), [progress] { return *progress; }, [progress](const float& v) { *progress = v; }, 1.f, 0.2f)
      .Ease(engine::Ease::OutQuad)
      .OnUpdate(scroll,
                [ref, progress, percent] {
                  // Progress runs from 0 to 1, so each scroll sets out from position 1, wherever
                  // the view stood. With percent 0.5 it moves from 1 to 0.5.
                  if (ref) ref->SetNormalizedPosition(1 - *progress * percent);
                })
      .OnComplete(scroll, [ref, progress, percent, action = std::move(action)] {
        // The end position is set once more before the action, so what follows can rely on where
        // the points now stand.
        if (ref) ref->SetNormalizedPosition(1 - percent);
        if (action) action();
      });
}

void EventRouteComponent::UnLockOneBadge(int32_t levelId, std::function<void()> action) {
  if (InAppActivityEventPoint* point = GetTargetEventPoint(levelId)) {
    point->OpenLockAnimation(std::move(action));
  } else if (action) {
    // With no such point there is no animation to wait for, and the action follows at once.
    action();
  }
}

void EventRouteComponent::UpdateBadgeImg(int32_t levelId, const std::string& art, const std::string& path) {
  if (InAppActivityEventPoint* point = GetTargetEventPoint(levelId)) {
    // The new picture is set before the lock and frame are taken away, so the old locked picture
    // is not left uncovered.
    point->UpdateBadgeSprite(art, path);
    point->HideLocker();
  }
}

void EventRouteComponent::UpdateBadgeStateForObtained(int32_t levelId, const std::string& art,
                                                      const std::string& path) {
  InAppActivityEventPoint* point = GetTargetEventPoint(levelId);
  if (!point) return;
  if (const EventItemData* data = point->GetEventItemData()) {
    // The getter gives read-only data, so a changed copy is written back. It updates the point
    // alone, not EventItemDatas, from which a later rebuild draws.
    EventItemData obtained = *data;
    obtained.IsBadgeObtained = true;
    obtained.BadgeImgPath = path;
    point->UpdateEventItemData(obtained);
  }
  point->UpdateBadgeSprite(art, path);
  point->HideLocker();
}

void EventRouteComponent::CheckEventPointLevelState() {
  // Pieces that have gone since the last build are passed over; the others ask both their points.
  for (auto& route : _inAppActivityRoutes)
    if (auto* r = route.Alive()) r->CheckLevelState();
}

}  // namespace sidemodes
