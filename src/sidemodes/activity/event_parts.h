// The parts of the Events view (activity.h): the route of level points on route pieces, the awards list with its
// badge groups, and the event dialogs and badge panels pushed on the panel stack. Their templates are built in
// views/activity_views.cpp; the pictures come by address through LoadEventSprite (activity_art.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/standard_panel.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "shell/base_panel.h"
#include "sidemodes/activity/activity_data.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
class ScrollView;
class ParticleEmitter;
class SkeletonView;
}  // namespace engine
namespace dialogs {
class GenericItem;
class ItemStack;
enum class ItemType : int32_t;
}  // namespace dialogs

namespace sidemodes {

// The sprite at an event address, set into `image` once it has loaded (nothing when `owner` went meanwhile).
void LoadEventSprite(engine::Owner owner, engine::Image& image, std::string_view address,
                     std::function<void()> loaded = {});
// The art file behind an event address; empty when the address is unknown.
std::string EventArt(std::string_view address);
// Registers the addresses of the events' pictures.
void RegisterEventArt();

// A level point of the route.
class InAppActivityEventPoint : public engine::Component {
 public:
  void Init(const EventItemData* data);
  void OpenLockAnimation(std::function<void()> endAction);
  void UpdateBadgeSprite(const std::string& art, const std::string& path);
  const EventItemData* GetEventItemData() const { return hasData_ ? &_itemData : nullptr; }
  void UpdateEventItemData(const EventItemData& data) {
    _itemData = data;
    hasData_ = true;
  }
  void HideLocker();
  void CheckLevelState();
  void SetEventPointBgViaLevelState();
  void SetUIForCurrentState();
  void SetUIForPassedState();
  void SetUIForWaitingState();

  engine::Ref<engine::Label> LevelIdText;
  engine::Ref<engine::Image> ContentImg, BadgeImg;
  engine::Ref<engine::Node> LockContainer, LockTopImg, BorderImg;
  EventItemData _itemData;

 private:
  bool hasData_ = false;
};

// A route piece: two level points on a stretch of road.
class InAppActivityRoute : public engine::Component {
 public:
  void Init(const EventItemData* first, const EventItemData* second);
  void ChangImgPosition(const EventItemData& data);
  engine::Vec2 GetEventPointPosition(bool isFirst) const;
  InAppActivityEventPoint* GeyEventPoint(bool isFirst) const;
  void CheckLevelState();
  // Units the pictures move down for a point of `levelId` (13 a level from level 2 on).
  static float ShiftFor(int32_t levelId);

  engine::Ref<engine::Label> LevelText;
  engine::Ref<engine::Node> Container, RouteImg;
  engine::Ref<InAppActivityEventPoint> FirstLevelPoint, SecondLevelPoint;
};

// The route tab of the Events view (a plain part of the view, not a component).
class EventRouteComponent {
 public:
  explicit EventRouteComponent(engine::Component& host) : host_(host) {}

  void Awake(std::vector<EventItemData> datas);
  void SetContentActive(bool active);
  void HideForNoActivity();
  void UpdateEventItem(std::function<void()> action);
  void ScrollToLevel(int32_t levelId, std::function<void()> action);
  InAppActivityEventPoint* GetTargetEventPoint(int32_t levelId) const;
  engine::Vec2 GetTargetPosition(int32_t levelId) const;
  void UnLockOneBadge(int32_t levelId, std::function<void()> action);
  void UpdateBadgeImg(int32_t levelId, const std::string& art, const std::string& path);
  void UpdateBadgeStateForObtained(int32_t levelId, const std::string& art, const std::string& path);
  void CheckEventPointLevelState();
  void SetActive(bool active);
  void HideTabBtn();
  void CheckBadge(std::function<void()>, std::function<void()>) {}
  // The point's vertical place on the route: 1 at its top, 0 at its end.
  static float ScrollPercent(int32_t levelId);

  engine::Ref<engine::Node> EventItemParent, ScrollView, Content;
  engine::Ref<engine::ScrollView> ScrollRect;
  engine::Ref<engine::Node> BtnTextNormal, BtnTextSelected;
  std::vector<EventItemData> EventItemDatas;
  std::vector<engine::Ref<InAppActivityRoute>> _inAppActivityRoutes;
  bool Loading = false;
  bool _isNeedRefresh = true;
  int32_t _lastCurrentLevel = 0;
  engine::Vec2 center;
  int32_t RebuildCount = 0;  // finished rebuilds

 private:
  engine::Task<> Rebuild(int32_t level, std::function<void()> action);
  engine::Task<> LoadRoutItem(const EventItemData* first, const EventItemData* second);
  engine::Component& host_;
};

// A badge group of one to five places.
class OwnedBadgeGroup : public engine::Component {
 public:
  // Fills the group's places with the badges' pictures, in order.
  void Init(const std::vector<std::string>& badgePaths, float offsetY);
  std::vector<engine::Ref<engine::Image>> Places;
};

// One entry of the awards list.
class InAppAwardItem : public engine::Component {
 public:
  void Init(const EventBadgeItemData& data);
  engine::Task<> InitOneBadgeGroup(engine::Ref<engine::Node> container, std::vector<std::string> badgePaths,
                                   std::string path);

  engine::Ref<engine::Image> BgImg;
  engine::Ref<engine::Label> ActivityTitle, DateText;
  engine::Ref<engine::Node> ContainerOne, ContainerTwo;
  EventBadgeItemData _badgeItemData;

 protected:
  void OnStart() override;
};

// The awards tab of the Events view.
class EventBadgeComponent {
 public:
  explicit EventBadgeComponent(engine::Component& host) : host_(host) {}

  void Awake(std::vector<EventBadgeItemData> datas) { EventBadgeItemDatas = std::move(datas); }
  void UpdateList(std::vector<EventBadgeItemData> datas);
  void UpdateEventItem();
  bool IsEmptyList() const { return EventBadgeItemDatas.empty(); }
  void SetContentActive(bool active);
  void SetActive(bool active);
  void HideTabBtn();

  engine::Ref<engine::Node> EventBadgeItemParent, ScrollView, Content;
  engine::Ref<engine::ScrollView> ScrollRect;
  engine::Ref<engine::Node> BtnTextNormal, BtnTextSelected;
  std::vector<EventBadgeItemData> EventBadgeItemDatas;
  bool Loading = false;
  bool _isNeedRefresh = true;
  int32_t RebuildCount = 0;  // finished rebuilds

 private:
  engine::Task<> Rebuild();
  engine::Component& host_;
};

// The badge panel after a badge level: the badge pops up and, on claim, flies to its point on the route.
class ExpBadgeBPanel : public dialogs::StandardPanel {
 public:
  void Init(std::function<void()> onClickClaim, engine::Vec2 targetPosition, std::string badgeArt);
  void InitWithPath(std::function<void()> onClickClaim, engine::Vec2 targetPosition, std::string badgeImgPath);
  void OnEnterBegin() override;
  void OnExitEnd() override;
  void OnGetClick();

  engine::Ref<engine::ParticleEmitter> openParticle;
  std::function<void()> _onClickClaim;
  engine::Vec2 _targetPosition;
  engine::Ref<engine::Image> BadgeImg;
  engine::Ref<engine::Button> ClaimBtn;
  std::string _sprite;
  engine::Ref<engine::Node> LightImg, Mask, ControlPoint;
};

// The chest variant of the badge panel: a chest opens and reward items pop out. No part of the game pushes it.
class ExpBadgeAPanel : public dialogs::StandardPanel {
 public:
  engine::Task<> Init(std::function<void()> onClose, std::vector<std::pair<dialogs::ItemType, int32_t>> rewardItems);
  engine::Task<> Init(std::function<void()> onClose, std::vector<dialogs::ItemStack> rewardItems);
  void OnEnterBegin() override;
  void OnExitEnd() override;
  void ShowWithOpen(const std::string& event);
  void ShowOpenBox();
  void PopUpProps(size_t index);
  void OnGetClick();
  void GetReward(bool adDouble);

  engine::Ref<engine::SkeletonView> skeletonView;
  engine::Ref<engine::Node> itemParent;
  std::vector<engine::Ref<engine::Node>> bottomTransforms;
  engine::Ref<engine::ParticleEmitter> openParticle;
  std::vector<engine::Ref<dialogs::GenericItem>> GenericItemList;
  std::function<void()> OnClose;
  bool IsOpened = false;

 private:
  engine::Task<> AddItems(std::vector<std::function<void(dialogs::GenericItem&)>> setups);
  bool claimed_ = false;
  engine::SubscriptionId openSub_{};
};

class InAppActivityCountDown : public engine::Component {
 public:
  void SetCountDownText(const std::string& text);
  engine::Ref<engine::Label> CountDownText;
};

// The dialog shown when an event starts: its picture, the time left and the way to the Events view.
class InAppActivityInfoDialog : public dialogs::StandardPanel {
 public:
  void Init(std::string_view bgImgPath, int32_t activityId);
  void ClickChallengeBtn();
  void ClickCloseBtn();
  void OnEnterBegin() override;
  void OnExitEnd() override;

  engine::Ref<engine::Button> CloseBtn, ChallengeBtn;
  engine::Ref<engine::Image> TitleImg, BgImg;
  engine::Ref<InAppActivityCountDown> CountDown;

 protected:
  void OnStart() override;
  void Update() override;
};

// How events work.
class InAppActivityDescriptionDialog : public dialogs::StandardPanel {
 public:
  void ClickGotItBtn();
  engine::Ref<engine::Button> GotItBtn;
};

// A badge as a reward. No part of the game pushes it.
class InAppActivityRewardPanel : public dialogs::StandardPanel {
 public:
  void Init(const ActivityBadgeModel& badgeModel, std::function<void()> endAction);
  void ClickGetAward();

  engine::Ref<engine::Image> RewardImg;
  engine::Ref<engine::Label> BtnText;
  engine::Ref<engine::Button> RewardBtn;
  float ImageMaxScale = 1;
  float TextMaxScale = 1;
  bool ShowAmount = true;
  engine::Ref<engine::Node> itemParent, SingleItemParent;
  std::function<void()> _popAction;
};

}  // namespace sidemodes
