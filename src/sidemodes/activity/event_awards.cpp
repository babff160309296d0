// The awards tab of the Events view: one entry for the current event once it has a badge, its badges drawn in
// groups of up to five on at most two rows; and the route and awards data both tabs are drawn from.
#include <algorithm>
#include <map>

#include "base/small_utilities.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "sidemodes/activity.h"
#include "sidemodes/activity/event_parts.h"

namespace sidemodes {

// ---- data ------------------------------------------------------------------------------------------------------

std::vector<EventItemData> EventItemDataManager::GetEventItemDatas() {
  // Badge rows are gathered into a map first, so the level loop below makes one lookup for each
  // level instead of scanning the badge table again.
  std::map<int32_t, int32_t> badgeOf;  // level -> badge id; a later row for a level replaces an earlier one
  for (const auto& row : CsvActivityBadgeMgr::Ins().GetAllModel()) badgeOf[row.ridId] = row.badgeId;
  auto& manager = ActivityManager::Instance();
  std::vector<EventItemData> out;
  for (const auto& level : manager.ActivityLevelModels()) {
    EventItemData item;
    item.LevelId = level.rid;
    item.LevelState = Tool::GetLevelState(level.rid);
    // A level without a badge row, or with a badge id of 0 or less, keeps the badge fields as
    // EventItemData starts them. Otherwise the picture follows the obtained state: the badge's own
    // address once won, the locked picture before that.
    if (auto it = badgeOf.find(level.rid); it != badgeOf.end() && it->second > 0) {
      item.IsBadgeObtained = manager.IsBadgeObtained(manager.GetCurrentActivityId(), it->second);
      item.BadgeImgPath = item.IsBadgeObtained ? BadgeAddress(it->second) : std::string(kBadgeLocked);
    }
    out.push_back(std::move(item));
  }
  return out;
}

std::vector<EventBadgeItemData> EventItemDataManager::GetCurrentActivityObtainedBadgeItemData() {
  auto& manager = ActivityManager::Instance();
  // The result holds one entry or none. With no obtained badge it is an empty list, not an entry
  // without pictures, so IsEmptyList can tell the two cases apart once the list is handed to the
  // component.
  const auto ids = manager.GetCurrentActivityAllBadgeObtainedIds();
  if (ids.empty()) return {};
  EventBadgeItemData entry;
  entry.ActivityId = manager.GetCurrentActivityId();
  entry.ActivityDate = manager.GetCurrentActivityDurationDate();
  for (int32_t id : ids) entry.BadgeImgPaths.push_back(BadgeAddress(id));
  return {std::move(entry)};
}

// ---- the awards list -------------------------------------------------------------------------------------------

void EventBadgeComponent::UpdateList(std::vector<EventBadgeItemData> datas) {
  EventBadgeItemDatas = std::move(datas);
  _isNeedRefresh = true;
  UpdateEventItem();
}

void EventBadgeComponent::UpdateEventItem() {
  // The flag is used up here: a further call without UpdateList in between starts nothing.
  // UpdateList has to store the new data before it calls this, because Rebuild reads the member.
  if (!_isNeedRefresh) return;
  _isNeedRefresh = false;
  if (Loading) return;
  // This class is no component, so the task is started on the view that hosts it.
  host_.Start(Rebuild());
}

engine::Task<> EventBadgeComponent::Rebuild() {
  Loading = true;
  if (EventBadgeItemParent) {
    // The children are listed first because releasing or destroying one can change the parent's
    // own list while it is walked. A child that Assets does not take back is destroyed directly.
    std::vector<engine::Node*> children;
    for (const auto& child : EventBadgeItemParent->Children()) children.push_back(child.get());
    for (engine::Node* child : children)
      if (!engine::Assets::Instance().ReleaseInstance(*child)) child->Destroy();
  }
  // A copy, because each load below suspends the task and UpdateList may replace the member
  // meanwhile, which would leave the loop on freed elements.
  const auto datas = EventBadgeItemDatas;
  for (const auto& entry : datas) {
    // Five badges still fit the one-line entry; the sixth needs the two-line one.
    const std::string_view address = entry.BadgeImgPaths.size() > 5 ? "InAppActivity/InAppActivityAwardItemTwoLine"
                                                                    : "InAppActivity/InAppActivityAwardItemOneLine";
    engine::Ref<engine::Node> made =
        co_await engine::Assets::Instance().InstantiateAsync(address, EventBadgeItemParent.Alive());
    if (made)
      if (auto* item = made->Get<InAppAwardItem>()) item->Init(entry);
  }
  // The parent is checked again: it may have gone during the waits above.
  if (EventBadgeItemParent)
    if (auto* layout = EventBadgeItemParent->Get<engine::ColumnLayout>()) {
      layout->padding.top = 160;
      layout->Rebuild();
    }
  Loading = false;
  ++RebuildCount;
}

void EventBadgeComponent::SetContentActive(bool active) {
  if (EventBadgeItemParent && EventBadgeItemParent->ActiveSelf() != active) EventBadgeItemParent->SetActive(active);
}

void EventBadgeComponent::SetActive(bool active) {
  // One of the two button texts is shown, according to the tab's state. HideTabBtn turns off both,
  // and a later call here brings one back.
  if (ScrollView) base::NodeExtension::ChangeActive(*ScrollView, active);
  if (BtnTextNormal) BtnTextNormal->SetActive(!active);
  if (BtnTextSelected) BtnTextSelected->SetActive(active);
}

void EventBadgeComponent::HideTabBtn() {
  if (BtnTextNormal) BtnTextNormal->SetActive(false);
  if (BtnTextSelected) BtnTextSelected->SetActive(false);
}

// ---- an award entry --------------------------------------------------------------------------------------------

void InAppAwardItem::Init(const EventBadgeItemData& data) {
  // Only stored here; OnStart reads the paths to choose the groups, so Init has to come before it.
  _badgeItemData = data;
  if (DateText) DateText->SetText(data.ActivityDate);
}

void InAppAwardItem::OnStart() {
  const auto& paths = _badgeItemData.BadgeImgPaths;
  const size_t n = paths.size();
  // Copies up to `count` paths, cut at the end of the list; `from` must not lie past the end. The
  // copies let each group's task keep its paths through its own wait.
  auto slice = [&paths](size_t from, size_t count) {
    return std::vector<std::string>(paths.begin() + long(from),
                                    paths.begin() + long(std::min(paths.size(), from + count)));
  };
  // Ten has its own case because 10 % 5 is 0: the general code below would fill the first row and
  // return, leaving badges 5 to 9 undrawn.
  if (n == 10) {
    Start(InitOneBadgeGroup(ContainerTwo, slice(5, 5), "InAppActivity/Christmas/FiveBadge"));
    Start(InitOneBadgeGroup(ContainerOne, slice(0, 5), "InAppActivity/Christmas/FiveBadge"));
    return;
  }
  // Seven badges put 0 to 4 in ContainerOne and, with r = 2, 5 and 6 in ContainerTwo. Three badges
  // leave ContainerOne empty and go to ContainerTwo as one group. Five fill ContainerOne alone,
  // and none draws nothing.
  if (n > 4) Start(InitOneBadgeGroup(ContainerOne, slice(0, 5), "InAppActivity/Christmas/FiveBadge"));
  const size_t r = n % 5;
  if (r == 0) return;
  // Indexed by the number of badges left over; entry 0 only keeps the index equal to that number,
  // as r == 0 has already returned.
  static constexpr const char* kGroups[] = {"", "InAppActivity/Christmas/OneBadge", "InAppActivity/Christmas/TwoBadge",
                                            "InAppActivity/Christmas/ThreeBadge", "InAppActivity/Christmas/FourBadge"};
  Start(InitOneBadgeGroup(ContainerTwo, slice(n < 6 ? 0 : 5, r), kGroups[r]));
}

engine::Task<> InAppAwardItem::InitOneBadgeGroup(engine::Ref<engine::Node> container,
                                                 std::vector<std::string> badgePaths, std::string path) {
  // The parameters are taken by value so that they outlive the caller's temporaries while this
  // load is pending.
  engine::Ref<engine::Node> made = co_await engine::Assets::Instance().InstantiateAsync(path, container.Alive());
  if (!made) co_return;
  if (auto* group = made->Get<OwnedBadgeGroup>()) group->Init(badgePaths, 0);
}

void OwnedBadgeGroup::Init(const std::vector<std::string>& badgePaths, float) {
  // Stops at the shorter of the two lists, so spare places keep their template picture.
  for (size_t i = 0; i < Places.size() && i < badgePaths.size(); ++i)
    if (auto* place = Places[i].Alive()) LoadEventSprite(this, *place, badgePaths[i]);
}

}  // namespace sidemodes
