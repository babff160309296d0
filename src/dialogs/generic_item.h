// GenericItem: one reward item view ("Item/Generic"): it shows a kind and an amount and grants them by flying to
// the kind's counter column (amount_column.h): the amount is counted when the grant starts and shows on the
// counter on arrival. Its static forms fly several small views. What a grant has not shown when its views cannot
// arrive (the dialog, the scene or the run ends, or the game is paused) shows then; reward_grant.h keeps that
// account.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/item_data.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
class Node;
class ParticleEmitter;
}  // namespace engine
namespace shop {
class Consumables;
}

namespace dialogs {

class AmountColumn;
class RewardGrant;

class GenericItem : public engine::Component {
 public:
  static constexpr std::string_view kAddress = "Item/Generic";
  // Seconds between the small views of a multi-view grant.
  static constexpr float kFlyTime = 0.1f;

  // Hidden (alpha 0, scale 0); loads the kind's picture (for coins the pile that fits the amount) on the next
  // frame, sized by the kind when bchangeImage.
  void Init(int32_t amount, ItemType itemType, bool showLightRing, int32_t maxMultiple, bool bchangeImage);
  // The stack's amount and kind (Gold and the four boosters; anything else shows as None), ring on, max 1.
  void Init(const ItemStack& stack, bool ischange);
  void ShowWithScale(float target);
  // Fades in, grows to 1.5 and flies along a curve to `target` (a point of the canvas root), on real time.
  void ShowWithCurve(engine::Vec2 target);
  // Opaque at once; after `delay` it takes the column icon's size over 0.2 s; then onComplete.
  void ShowAsTarget(AmountColumn& column, float delay, std::function<void()> onComplete = {});
  // The column icon's size over this view's icon size, per axis; 1 without an icon.
  engine::Vec2 GetTargetScale(const AmountColumn& column) const;

  // Doubles when adDouble, opens the kind's column under `parent`, flies there, adds the amount, then onComplete
  // once the column has gone again.
  void Accept(engine::Node& parent, std::function<void()> onComplete, bool adDouble, Credit credit = Credit::OnGrant);
  // Eight small flights 0.1 s apart into a column opened under columnParent, the last carrying the remainder.
  void MultipleAccept(engine::Node& columnParent, engine::Node& itemParent, std::function<void()> onComplete,
                      bool adDouble, Credit credit = Credit::OnGrant);
  // The same without a view: min(8, amount) small flights, and the column closes at the end.
  static void MultipleAccept(int32_t amount, ItemType itemType, engine::Node& columnParent, engine::Node& itemParent,
                             std::function<void()> onComplete, bool adDouble);
  // Into a column the caller opened (not closed afterwards), min(10, amount) small flights.
  static void MultipleAccept(int32_t amount, ItemType itemType, AmountColumn& amountColumn, engine::Node& itemParent,
                             std::function<void()> onComplete, bool adDouble, Credit credit = Credit::OnGrant);
  // Adds at once (doubled when asked) and fades out after 1 s, then onComplete.
  void ShowWithoutDoing(std::function<void()> onComplete, bool adDouble, Credit credit = Credit::OnGrant);
  void AddCountWithoutUI();
  // This view flies to the column and adds `amount` on arrival; in `duration` s along a curve, or straight in 0.8 s.
  void SingleAccept(AmountColumn& target, int32_t amount, std::function<void()> onComplete, float duration,
                    bool useCurve);
  // One new icon from itemParent to the column after `delay`, in `duration` s (along a curve when useCurve).
  static void SingleAccept(ItemType itemType, engine::Node& itemParent, AmountColumn& target, int32_t amount,
                           std::function<void()> onComplete, float duration, float delay, bool useCurve,
                           Credit credit = Credit::OnGrant);

  // Quadratic Bezier points at t = 0.1, 0.2 ... 1 (the start left out, the end last); the two-point form bends
  // through the middle of the segment.
  static std::array<engine::Vec2, 10> Bezier2Path(engine::Vec2 start, engine::Vec2 end);
  static std::array<engine::Vec2, 10> Bezier2Path(engine::Vec2 start, engine::Vec2 control, engine::Vec2 end);
  static engine::Vec2 Bezier2(engine::Vec2 start, engine::Vec2 control, engine::Vec2 end, float t);
  static engine::Vec2 Bezier3(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, float t);

  int32_t Amount() const { return amount_; }
  void SetAmount(int32_t amount);  // "X{0}"; kept only by a view with an amount text
  bool ShowAmount() const { return showAmount_; }
  void SetShowAmount(bool show);
  bool ShowLightRing() const { return showLightRing_; }
  void SetShowLightRing(bool show);
  ItemType CurrentItemType() const { return itemType_; }
  shop::Consumables* Consumables() const;
  // The icon's and the amount text's nodes; nullptr when the view has none.
  engine::Node* ContentImageTransform() const;
  engine::Node* AmountTextTransform() const;
  // The icon address the last Init asked for.
  const std::string& IconAddress() const { return iconAddress_; }

  // Template parts.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Label> amountText;
  engine::Ref<engine::ParticleEmitter> lightRing;
  engine::Ref<engine::ParticleEmitter> StarHitParticle;  // may be absent

 protected:
  void OnDestroy() override;

 private:
  friend class RewardGrant;
  // The flight of share `share` of `grant`: scale, move, pay on arrival, fade, then the grant hears of it.
  engine::Task<> Fly(engine::Ref<AmountColumn> column, std::shared_ptr<RewardGrant> grant, size_t share, float duration,
                     bool useCurve);
  // The small views of a multi-view grant, made one after another under itemParent, each flying its share.
  static engine::Task<> FlyMany(engine::Ref<engine::Node> itemParent, engine::Ref<AmountColumn> column,
                                std::shared_ptr<RewardGrant> grant);
  engine::Task<> LoadIcon(std::string address, ItemType sizeKind, bool resize);
  // Hangs the amount under the picture at the size the picture now has (see LoadIcon).
  void HangAmount();
  engine::Task<> CurveIn(engine::Vec2 target);
  engine::Task<> ScaleToColumn(engine::Ref<AmountColumn> column, float delay, std::function<void()> onComplete);
  engine::Task<> FadeAfter(float delay, std::function<void()> onComplete);
  void KillAnimation();

  int32_t amount_ = 0;
  bool showAmount_ = true;
  bool showLightRing_ = false;
  ItemType itemType_ = ItemType::None;
  std::string iconAddress_;
  std::optional<float> amountAt_;  // the amount's place in the template, for a picture of the template's size
};

}  // namespace dialogs
