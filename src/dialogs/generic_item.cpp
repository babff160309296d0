// The reward item view: its picture by kind and amount, its entrances, and its flights to a counter column, alone
// or as a stream of small copies. The credit itself is the grant's (reward_grant.h): paid when a view lands, and
// whatever is still owed when the views can no longer land.
#include "dialogs/generic_item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/game_asset.h"
#include "dialogs/amount_column.h"
#include "dialogs/motion.h"
#include "dialogs/reward_grant.h"
#include "engine/anim/particles.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"

namespace dialogs {

namespace {

using engine::Ease;
using engine::Vec2;
namespace tween = engine::tween;

ItemType FromAction(ItemActionType type) {
  switch (type) {
    case ItemActionType::Gold: return ItemType::Gold;
    case ItemActionType::Change: return ItemType::Change;
    case ItemActionType::Magic: return ItemType::Magic;
    case ItemActionType::Shuffle: return ItemType::Shuffle;
    case ItemActionType::Find: return ItemType::Find;
    // Kinds of action not listed above become None, and the view is then set up as None with the
    // stack's amount.
    default: return ItemType::None;
  }
}

// The share of the picture's own size an icon is shown at, by kind. The booster pictures are drawn at 768 units,
// so that a quarter of one stands as large as three quarters of a 256-unit coin.
std::optional<float> IconFactor(ItemType kind) {
  // The range tests rest on the order of the values in ItemType: a kind inserted between Change
  // and Next, or among the fragments, takes that group's factor. Kinds outside the groups give
  // nullopt, which LoadIcon reads as the picture's full size.
  const auto k = int32_t(kind);
  if (k >= int32_t(ItemType::Change) && k <= int32_t(ItemType::Next)) return 0.25f;
  if (kind == ItemType::Gold || (k >= int32_t(ItemType::fragment0) && k <= int32_t(ItemType::fragment27))) return 0.75f;
  if (kind == ItemType::finalReward0 || kind == ItemType::finalReward1) return 0.5f;
  return std::nullopt;
}

// The sideways pull of a flight's curve to the right of its start, shortened where the curve would carry the view's
// centre more than `room` to the right of the start (past the screen's edge: a pile set at the right, as in a
// language read from the right, is nearer that edge). A quadratic curve from s pulled towards s + d and ending at e
// reaches s + d² / (2d + s − e) at its widest; that solved for d gives the pull that reaches `room` exactly.
float PullWithin(float pull, float startX, float endX, float room) {
  // A view already at the edge or past it gets no pull, so its curve does not go further right
  // than its start or end.
  if (room <= 0) return 0;
  const float q = startX - endX;
  // This is the widest point compared with room, multiplied out so that nothing is divided by 2 *
  // pull + q, which can be zero or negative when the end lies far to the right. With room 200 and
  // q 100, a pull of 400 stays (160000 against 180000).
  if (pull * pull <= room * (2 * pull + q)) return pull;
  // With room 200 and q 100, a pull of 500 fails the test (250000 against 220000) and becomes 200
  // + sqrt(60000), about 445, whose widest point is 200. The max guards the root when the end lies
  // more than room to the right; the pull is then room itself.
  return room + std::sqrt(std::max(0.f, room * (room + q)));
}

std::string IconAddressFor(ItemType itemType, int32_t amount, int32_t maxMultiple) {
  // The picture follows the kind that ToMultiple returns, not the one passed in, so the suffixes
  // below are chosen by that kind too: plain Gold takes "1", Golds2 keeps its address and the rest
  // take "B".
  const ItemType k = ItemExtension::ToMultiple(itemType, amount, maxMultiple);
  std::string address = data::GameAsset::GetPath(k);
  if (experiments::Exp35Manager::Instance().IsExpB()) {
    if (k == ItemType::Gold) {
      address += "1";
    } else if (k != ItemType::Golds2) {
      address += "B";
    }
  }
  return address;
}

// A grant needs at least one unit and a counter to put it on. The MultipleAccept forms test this
// after doubling and, when it fails, call onComplete at once so that the caller's sequence goes
// on.
bool Grantable(ItemType kind, int32_t amount) { return amount >= 1 && ItemExtension::GetConsumables(kind); }

}  // namespace

// --- set-up ----------------------------------------------------------------------------------------------------

void GenericItem::Init(int32_t amount, ItemType itemType, bool showLightRing, int32_t maxMultiple, bool bchangeImage) {
  itemType_ = itemType;
  SetShowLightRing(showLightRing);
  // The icon stays off until LoadIcon has set and sized the new picture, so the template's or the
  // previous one is not seen in its place.
  if (iconImage) iconImage->SetEnabled(false);
  SetAmount(amount);
  if (canvasGroup) canvasGroup->alpha = 0;
  // With alpha and scale both at zero the view stays invisible until one of the entrances raises
  // them; ShowWithScale, ShowWithCurve and ShowAsTarget each do both.
  GetNode().scale = {0, 0};
  iconAddress_ = IconAddressFor(itemType, amount, maxMultiple);
  Start(LoadIcon(iconAddress_, itemType, bchangeImage));
}

void GenericItem::Init(const ItemStack& stack, bool ischange) {
  // A stack without an item is shown as None, still with its amount.
  const ItemType kind = stack.Item ? FromAction(stack.Item->Type) : ItemType::None;
  Init(stack.Amount, kind, true, 1, ischange);
}

// The address is taken by value because the task goes on after Init has returned and iconAddress_
// may have been set anew by then.
engine::Task<> GenericItem::LoadIcon(std::string address, ItemType sizeKind, bool resize) {
  co_await engine::NextFrame();
  if (!iconImage) co_return;
  iconImage->SetSprite(address);
  const auto native = iconImage->NativeSize();
  if (!native) co_return;  // a picture that is missing leaves the icon off; the view still works
  // A 768-unit booster picture comes out at 192 units, the same as a 256-unit coin. Without resize
  // the node keeps the size it has in the template.
  if (resize) iconImage->GetNode().size = *native * IconFactor(sizeKind).value_or(1.f);
  // The amount is placed only now because its place depends on the picture's size just set.
  HangAmount();
  iconImage->SetEnabled(true);
}

void GenericItem::HangAmount() {
  // The words' box may reach this far up over the picture's foot: the room above their letters. Any further, and
  // the amount stands on the picture (a coin's shadow).
  constexpr float kOverlap = 10;
  if (!iconImage || !amountText) return;
  const engine::Node& icon = iconImage->GetNode();
  engine::Node& amount = amountText->GetNode();
  // The template height is noted once and each call starts again from it. Otherwise a view set up
  // several times would push its amount a little lower each time.
  if (!amountAt_) amountAt_ = amount.position.y;
  amount.position.y = *amountAt_;
  // Both stand at anchor points of the view (one anchor a side), so their edges compare in the view's space.
  const float height = GetNode().LocalRect().Height();
  // In a view 200 high, a 192-unit icon anchored and pivoted at the middle with position 20 has
  // its foot at 100 + 20 - 96 = 24.
  const float foot = icon.anchorMin.y * height + icon.position.y - icon.pivot.y * icon.size.y;
  const float top = amount.anchorMin.y * height + amount.position.y + (1 - amount.pivot.y) * amount.size.y;
  // With the foot at 24 the words may reach up to 34; a top edge at 50 moves down by 16. The
  // amount is only ever lowered from its template place, so a small picture leaves it there.
  if (top > foot + kOverlap) amount.position.y -= top - foot - kOverlap;
}

void GenericItem::SetAmount(int32_t amount) {
  if (!amountText) return;
  amount_ = amount;
  amountText->SetText("X" + std::to_string(amount));
}

void GenericItem::SetShowAmount(bool show) {
  if (amountText) amountText->SetEnabled(show);
  showAmount_ = show;
}

void GenericItem::SetShowLightRing(bool show) {
  // The wish is recorded even by a view without a ring, so ShowLightRing() tells what was asked
  // for, not what can be seen.
  showLightRing_ = show;
  if (!lightRing) return;
  lightRing->GetNode().SetActive(show);
  if (show) {
    lightRing->Play(true);
  } else {
    lightRing->Stop(true, true);
  }
}

// A kind without a counter gives nullptr, which callers take as nothing to add.
shop::Consumables* GenericItem::Consumables() const { return ItemExtension::GetConsumables(itemType_); }

engine::Node* GenericItem::ContentImageTransform() const { return iconImage ? &iconImage->GetNode() : nullptr; }

engine::Node* GenericItem::AmountTextTransform() const { return amountText ? &amountText->GetNode() : nullptr; }

// --- entrances -------------------------------------------------------------------------------------------------

void GenericItem::ShowWithScale(float target) {
  if (canvasGroup) canvasGroup->alpha = 1;
  // Unscaled runs the tween on real time, so the entrance also plays while game time is slowed or
  // stopped.
  tween::Scale(GetNode(), target, 0.2f).Unscaled();
}

void GenericItem::ShowWithCurve(Vec2 target) { Start(CurveIn(target)); }

engine::Task<> GenericItem::CurveIn(Vec2 target) {
  engine::Node& self = GetNode();
  const Vec2 start = self.RootPosition();
  // The control point lies 30% of the way across and one camera size up, so the view rises first
  // and then swings over to the target. From x = 0 to x = 1000 it stands at x = 300.
  const Vec2 control{start.x + 0.3f * (target.x - start.x),
                     start.y + motion::kCameraSize * motion::kCanvasUnitsPerWorldUnit};
  std::vector<Vec2> points;
  // The curve is worked out in the root's space, while the tween moves the node's own position, so
  // each point is converted.
  for (Vec2 p : Bezier2Path(start, control, target)) points.push_back(motion::PositionFor(self, p));
  if (canvasGroup) motion::Fade(*canvasGroup, 1, 0.2f).Unscaled();
  // Fade and growth run beside the flight and are not awaited; at 0.2 s and 0.4 s they are over
  // before its 0.5 s.
  tween::Scale(self, 1.5f, 0.4f).Unscaled();
  co_await tween::Path(self, std::move(points), 0.5f).Ease(Ease::InQuad).Unscaled();
}

void GenericItem::ShowAsTarget(AmountColumn& column, float delay, std::function<void()> onComplete) {
  if (canvasGroup) canvasGroup->alpha = 1;
  Start(ScaleToColumn(engine::Ref<AmountColumn>(column), delay, std::move(onComplete)));
}

engine::Task<> GenericItem::ScaleToColumn(engine::Ref<AmountColumn> column, float delay,
                                          std::function<void()> onComplete) {
  // The column may have closed before this task gets to run. The callback is then released
  // uncalled, along with the share in a grant it may hold.
  if (!column) co_return;
  co_await tween::Scale(GetNode(), GetTargetScale(*column), 0.2f).Delay(delay).Unscaled();
  if (onComplete) onComplete();
}

Vec2 GenericItem::GetTargetScale(const AmountColumn& column) const {
  const engine::Node* target = column.ImageRectTransform();
  if (!iconImage || !target) return {1, 1};
  const Vec2 mine = iconImage->GetNode().LocalRect().Size();
  // Local sizes are compared, so scaling already under way does not count: an icon 192 wide
  // heading for one 96 wide gets 0.5. An icon with no width or height gives 1 instead of a
  // division by zero.
  const Vec2 theirs = target->LocalRect().Size();
  if (mine.x <= 0 || mine.y <= 0) return {1, 1};
  return {theirs.x / mine.x, theirs.y / mine.y};
}

// --- grants ----------------------------------------------------------------------------------------------------

engine::Task<> GenericItem::FlyMany(engine::Ref<engine::Node> itemParent, engine::Ref<AmountColumn> column,
                                    std::shared_ptr<RewardGrant> grant) {
  const size_t n = grant->Count();
  // A grant for a pile of coins still flies single coins; the pile picture is not repeated in each
  // small view.
  const ItemType single = ItemExtension::ToSingle(grant->Kind());
  for (size_t i = 0; i < n; ++i) {
    engine::Ref<engine::Node> made;
    // Views are loaded one after another, and the parent and the column are looked at again on
    // each turn because either can go during the wait.
    if (itemParent) made = co_await engine::Assets::Instance().InstantiateAsync(kAddress, itemParent.Get());
    GenericItem* view = made ? made->Get<GenericItem>() : nullptr;
    if (!view || !column) {
      // A view that cannot fly still owes its share: it is paid now rather than lost.
      grant->Done(i);
      continue;
    }
    // An amount of 1 picks the picture of a single item; the share this view really carries is set
    // later in Fly.
    view->Init(1, single, false, 1, true);
    view->SetShowAmount(false);
    const float step = float(i) / float(n);
    // The product comes to 0.1 s times i, however many views there are. Of eight, the first starts
    // at once and flies 0.7 s, the last starts after 0.7 s and flies about 0.79 s, so later ones
    // are slightly slower.
    const float delay = kFlyTime * float(n) * step;
    const float duration = 0.8f - kFlyTime + kFlyTime * step;
    // The callback holds the grant, which keeps the account alive while views are waiting, but
    // holds the view and column by Ref, so it does not touch either once it is gone.
    view->ShowAsTarget(*column, delay, [view = engine::Ref<GenericItem>(view), column, grant, i, duration] {
      if (view) view->Start(view->Fly(column, grant, i, duration, true));
    });
  }
}

engine::Task<> GenericItem::Fly(engine::Ref<AmountColumn> column, std::shared_ptr<RewardGrant> grant, size_t share,
                                float duration, bool useCurve) {
  // The view's amount becomes its share, replacing the 1 that small views are set up with.
  SetAmount(grant->Share(share));
  SetShowLightRing(false);
  engine::Node* target = column ? column->ImageRectTransform() : nullptr;
  // With no column, or one without an icon, there is nowhere to fly; the share is settled at once
  // so the grant does not wait for it.
  if (!target) {
    grant->Done(share);
    co_return;
  }
  engine::Node& self = GetNode();
  // Both ends are read once, so the flight does not follow a column that moves while the view is
  // under way.
  const Vec2 start = self.RootPosition();
  const Vec2 end = target->RootPosition();
  // The size is measured afresh, as LoadIcon may have resized the picture since ShowAsTarget
  // worked out its scale. The tween runs beside the flight.
  tween::Scale(self, GetTargetScale(*column), duration).Unscaled();
  if (useCurve) {
    // The view's centre keeps half its width inside the screen's right edge.
    const engine::Node& screen = self.Root();
    const float edge = screen.LocalToRoot().Apply(screen.LocalRect().max).x;
    const engine::Node* icon = iconImage ? &iconImage->GetNode() : nullptr;
    // The factor a is the horizontal scale from the icon's space to the root, so a picture 192
    // wide at scale 0.5 counts 48 for its half. A view without an icon counts as a point.
    const float halfWidth = icon ? 0.5f * icon->LocalRect().Width() * icon->LocalToRoot().a : 0.f;
    const float pull =
        PullWithin(motion::kCameraSize * motion::kCanvasUnitsPerWorldUnit, start.x, end.x, edge - halfWidth - start.x);
    // The view swings out to the right first and makes most of its way up or down late, the
    // opposite of the curve in CurveIn.
    const Vec2 control{start.x + pull, start.y + 0.3f * (end.y - start.y)};
    std::vector<Vec2> points;
    for (Vec2 p : Bezier2Path(start, control, end)) points.push_back(motion::PositionFor(self, p));
    co_await tween::Path(self, std::move(points), duration).Ease(Ease::OutQuad).Unscaled();
  } else {
    // The straight flight has a fixed length, so with the 0.5 s that Accept passes, the scaling is
    // done 0.3 s before the view lands.
    co_await tween::Move(self, motion::PositionFor(self, end), 0.8f).Unscaled();
  }
  if (ItemExtension::IsGold(itemType_)) {
    if (auto* audio = motion::Audio()) audio->PlayAddGold();
    if (StarHitParticle) StarHitParticle->Play(true);
  }
  // Paying before the fade makes the counter move at the moment of landing. Done comes after it,
  // so the grant hears that this share is finished only once the view has faded out.
  grant->Pay(share);
  if (canvasGroup) co_await motion::Fade(*canvasGroup, 0, 0.2f).Unscaled();
  grant->Done(share);
}

void GenericItem::SingleAccept(AmountColumn& target, int32_t amount, std::function<void()> onComplete, float duration,
                               bool useCurve) {
  // A grant of one share, which is why Fly is given share 0.
  auto grant = std::make_shared<RewardGrant>(itemType_, std::vector<int32_t>{amount}, std::move(onComplete));
  Start(Fly(engine::Ref<AmountColumn>(target), std::move(grant), 0, duration, useCurve));
}

void GenericItem::SingleAccept(ItemType itemType, engine::Node& itemParent, AmountColumn& target, int32_t amount,
                               std::function<void()> onComplete, float duration, float delay, bool useCurve,
                               Credit credit) {
  auto grant = std::make_shared<RewardGrant>(ItemExtension::ToSingle(itemType), std::vector<int32_t>{amount},
                                             std::move(onComplete), credit);
  // Loading finishes later, by which time the column may have closed, so it is held by Ref and
  // tested again in the callback.
  engine::Ref<AmountColumn> column(target);
  auto load = engine::Assets::Instance().InstantiateAsync(kAddress, &itemParent);
  load.OnCompleted(engine::Owner(itemParent), [grant, column, itemType, duration, delay,
                                               useCurve](const engine::Ref<engine::Node>& made) {
    GenericItem* view = made ? made->Get<GenericItem>() : nullptr;
    if (!view || !column) {
      // Without a view or a column the single share is settled straight away, so the grant can
      // still finish.
      grant->Done(0);
      return;
    }
    view->Init(1, ItemExtension::ToSingle(itemType), false, 1, true);
    view->SetShowAmount(false);
    // The view first takes the column icon's size after the delay, which adds 0.2 s before the
    // flight itself begins.
    view->ShowAsTarget(*column, delay, [view = engine::Ref<GenericItem>(view), column, grant, duration, useCurve] {
      if (view) view->Start(view->Fly(column, grant, 0, duration, useCurve));
    });
  });
}

void GenericItem::Accept(engine::Node& parent, std::function<void()> onComplete, bool adDouble, Credit credit) {
  if (!Consumables()) {
    if (onComplete) onComplete();  // nothing to add, and nowhere to fly
    return;
  }
  // Doubling comes before the grant is made, so the text and the share agree: 25 becomes "X50" and
  // a share of 50.
  if (adDouble) SetAmount(2 * amount_);
  engine::Ref<GenericItem> self(this);
  // The grant's last step closes the column and then hands on.
  auto column = std::make_shared<engine::Ref<AmountColumn>>();
  // The grant has to exist before the column is open, so its end callback shares a slot that is
  // still empty here and is filled when the column opens. onComplete waits for the column's exit
  // rather than for the landing.
  auto grant = std::make_shared<RewardGrant>(
      itemType_, std::vector<int32_t>{amount_},
      [column, onComplete] {
        if (AmountColumn* c = column->Alive())
          c->Exit({}, [onComplete](shell::BasePanel&) {
            if (onComplete) onComplete();
          });
      },
      credit);
  shell::UIManager::Instance().ShowAmoutColumn(itemType_, parent, [self, column, grant](AmountColumn& opened) {
    *column = engine::Ref<AmountColumn>(opened);
    // The slot is filled before the flight starts, since the flight and the grant's end both read
    // it. The view may have gone while the column was opening.
    if (self) self->Start(self->Fly(*column, grant, 0, 0.5f, false));
  });
}

void GenericItem::MultipleAccept(engine::Node& columnParent, engine::Node& itemParent, std::function<void()> onComplete,
                                 bool adDouble, Credit credit) {
  services::AnalysisUtil::Instance().SendCrashlytics("Accepte_1");
  if (adDouble) SetAmount(2 * amount_);
  // The test follows the doubling and looks at the amount too, so a view showing zero opens no
  // column.
  if (!Grantable(itemType_, amount_)) {
    if (onComplete) onComplete();
    return;
  }
  engine::Ref<GenericItem> self(this);
  auto column = std::make_shared<engine::Ref<AmountColumn>>();
  // The amount is cut into eight shares, the last with the remainder: 20 gives seven of 2 and one
  // of 6. The big view stays up while the small ones fly and fades only at the grant's end.
  auto grant = std::make_shared<RewardGrant>(
      itemType_, RewardGrant::Split(amount_, 8),
      [self, column, onComplete] {
        // The view that started the grant fades in game time, as the column leaves.
        if (self && self->canvasGroup) motion::Fade(*self->canvasGroup, 0, 0.4f);
        if (AmountColumn* c = column->Alive())
          c->Exit({}, [onComplete](shell::BasePanel&) {
            if (onComplete) onComplete();
          });
      },
      credit);
  engine::Ref<engine::Node> items(itemParent);
  shell::UIManager::Instance().ShowAmoutColumn(itemType_, columnParent, [items, column, grant](AmountColumn& opened) {
    *column = engine::Ref<AmountColumn>(opened);
    // The stream belongs to the items' parent, not to this view, so it can go on when the view is
    // gone but not when the parent is.
    if (items) engine::Start(engine::Owner(items), FlyMany(items, *column, grant));
  });
}

void GenericItem::MultipleAccept(int32_t amount, ItemType itemType, engine::Node& columnParent,
                                 engine::Node& itemParent, std::function<void()> onComplete, bool adDouble) {
  // Doubling changes the number of flights as well: 3 doubled is 6, which makes six views of 1
  // instead of three.
  if (adDouble) amount *= 2;
  if (!Grantable(itemType, amount)) {
    if (onComplete) onComplete();
    return;
  }
  auto column = std::make_shared<engine::Ref<AmountColumn>>();
  // Taking no more shares than units keeps each flight from carrying nothing: 3 gives three
  // flights of 1. Grantable has ruled out zero, so there is at least one share.
  auto grant =
      std::make_shared<RewardGrant>(itemType, RewardGrant::Split(amount, std::min(8, amount)), [column, onComplete] {
        if (AmountColumn* c = column->Alive())
          c->Exit({}, [onComplete](shell::BasePanel&) {
            if (onComplete) onComplete();
          });
      });
  engine::Ref<engine::Node> items(itemParent);
  shell::UIManager::Instance().ShowAmoutColumn(itemType, columnParent, [items, column, grant](AmountColumn& opened) {
    *column = engine::Ref<AmountColumn>(opened);
    if (items) engine::Start(engine::Owner(items), FlyMany(items, *column, grant));
  });
}

void GenericItem::MultipleAccept(int32_t amount, ItemType itemType, AmountColumn& amountColumn,
                                 engine::Node& itemParent, std::function<void()> onComplete, bool adDouble,
                                 Credit credit) {
  services::AnalysisUtil::Instance().SendCrashlytics("Accept_2");
  if (adDouble) amount *= 2;
  if (!Grantable(itemType, amount)) {
    if (onComplete) onComplete();
    return;
  }
  // The caller owns the column, so onComplete goes straight to the grant with no exit in between.
  // An amount of 25 flies as nine shares of 2 and a last one of 7; an amount of 4 as four of 1.
  auto grant = std::make_shared<RewardGrant>(itemType, RewardGrant::Split(amount, std::min(10, amount)),
                                             std::move(onComplete), credit);
  engine::Ref<engine::Node> items(itemParent);
  engine::Start(engine::Owner(itemParent), FlyMany(items, engine::Ref<AmountColumn>(amountColumn), std::move(grant)));
}

void GenericItem::ShowWithoutDoing(std::function<void()> onComplete, bool adDouble, Credit credit) {
  if (adDouble) SetAmount(2 * amount_);
  // The amount is added before the fade starts, so it does not depend on the view lasting that
  // long. With a credit other than OnGrant nothing is added here and only the fade and the
  // callback remain.
  if (auto* counter = Consumables(); counter && credit == Credit::OnGrant) counter->AddCount(amount_);
  Start(FadeAfter(1, std::move(onComplete)));
}

engine::Task<> GenericItem::FadeAfter(float delay, std::function<void()> onComplete) {
  // The callback comes after about 1.2 s when the delay is 1. A view without a canvas group skips
  // the delay along with the fade and calls back at once.
  if (canvasGroup) co_await motion::Fade(*canvasGroup, 0, 0.2f).Delay(delay).Unscaled();
  if (onComplete) onComplete();
}

void GenericItem::AddCountWithoutUI() {
  // The amount goes straight to the counter, with no grant, doubling or flight; a kind without a
  // counter is passed over.
  if (auto* counter = Consumables()) counter->AddCount(amount_);
}

// --- curves ----------------------------------------------------------------------------------------------------

Vec2 GenericItem::Bezier2(Vec2 start, Vec2 control, Vec2 end, float t) {
  // The three weights add up to 1, so t = 0 gives the start and t = 1 the end; at t = 0.5 they are
  // 0.25, 0.5 and 0.25.
  const float u = 1 - t;
  return start * (u * u) + control * (2 * t * u) + end * (t * t);
}

Vec2 GenericItem::Bezier3(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  // Cubic weights, again adding up to 1: at t = 0.5 the outer points count 1/8 each and the two
  // inner ones 3/8 each.
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

std::array<Vec2, 10> GenericItem::Bezier2Path(Vec2 start, Vec2 control, Vec2 end) {
  std::array<Vec2, 10> points;
  for (size_t i = 0; i < points.size(); ++i) points[i] = Bezier2(start, control, end, float(i + 1) / 10.f);
  // The last point is set to the end itself, so rounding in the weights cannot leave a view beside
  // its target.
  points.back() = end;
  return points;
}

std::array<Vec2, 10> GenericItem::Bezier2Path(Vec2 start, Vec2 end) {
  // With the control point in the middle the weights reduce to start * (1 - t) + end * t, so the
  // ten points lie evenly spaced on a straight line.
  return Bezier2Path(start, (start + end) * 0.5f, end);
}

void GenericItem::KillAnimation() {
  // Tweens are killed by owner, and the fades run on the canvas group while moves and scaling run
  // on the node, so both owners have to be named.
  tween::Kill(engine::Owner(GetNode()));
  if (canvasGroup) tween::Kill(engine::Owner(*canvasGroup));
}

void GenericItem::OnDestroy() { KillAnimation(); }

}  // namespace dialogs
