// The coin stream (coin_move.h). Shares are the reward account's, so a run cut short by its dialog's end still
// credits what it carried.
#include "dialogs/coin_move.h"

#include "dialogs/motion.h"
#include "dialogs/reward_grant.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "shell/audio_controller.h"

namespace dialogs {

namespace tween = engine::tween;
using engine::Vec2;

namespace {
// The slot holds a Ref, not a raw pointer, so a group destroyed since it registered reads as
// nullptr through Alive() and callers have to check for that.
engine::Ref<CoinMove>& Registered() {
  static engine::RunLocal<engine::Ref<CoinMove>> instance;
  return *instance;
}
}  // namespace

CoinMove* CoinMove::GetCoinMove() { return Registered().Alive(); }

void CoinMove::Awake() {
  // A list filled in beforehand is kept as it is; only an empty one is collected from the
  // children, inactive ones included, since resting coins may be switched off.
  if (Coins.empty())
    for (OneCoin* coin : GetNode().GetAllInChildren<OneCoin>(true)) Coins.emplace_back(coin);
  // A later group overwrites the earlier one here. The group then hides itself until Run switches
  // it on.
  Registered() = engine::Ref<CoinMove>(this);
  GetNode().SetActive(false);
}

void CoinMove::OnDestroy() { tween::Kill(engine::Owner(GetNode())); }

void CoinMove::SetSprite(const std::string& sprite) {
  // Coins that are gone or carry no image are passed over, so a partly filled group still takes
  // the picture.
  for (auto& coin : Coins)
    if (coin)
      if (auto* image = coin->GetNode().Get<engine::Image>()) image->SetSprite(sprite);
}

void CoinMove::DoAnimation(ItemType itemType, AmountColumn* amountColumn, int32_t shownumber, int32_t amount, int32_t a,
                           int32_t b, Vec2 end, std::function<void()> endAction, std::function<void()> particleAction) {
  DoAnimationB(itemType, amountColumn, shownumber, amount, a, b, end, std::move(endAction), std::move(particleAction));
}

void CoinMove::DoAnimationB(ItemType itemType, AmountColumn*, int32_t shownumber, int32_t amount, int32_t, int32_t,
                            Vec2 end, std::function<void()> endAction, std::function<void()> particleAction) {
  Run(itemType, shownumber, amount, end, std::move(endAction), std::move(particleAction), true);
}

void CoinMove::DoAnimationA(int32_t shownumber, int32_t amount, int32_t, int32_t, Vec2 end,
                            std::function<void()> endAction) {
  // This form is fixed to eight gold coins with no action per coin; shownumber has no effect on
  // it.
  Run(ItemType::Gold, 8, amount, end, std::move(endAction), {}, true);
  (void)shownumber;
}

void CoinMove::Run(ItemType kind, int32_t shownumber, int32_t amount, Vec2 end, std::function<void()> endAction,
                   std::function<void()> particleAction, bool withSound) {
  GetNode().SetActive(true);
  // The count is held between 0 and the coins at hand: with 10 coins, a shownumber of 12 gives 10
  // and -1 gives 0. The amount is split by this number, not by shownumber.
  const int32_t lastone = std::min<int32_t>(std::max(shownumber, 0), int32_t(Coins.size()));
  // The coins that fly carry the whole amount between them.
  grant_ = std::make_shared<RewardGrant>(kind, RewardGrant::Split(amount, lastone), std::function<void()>{});
  endAction_ = std::move(endAction);
  particleAction_ = std::move(particleAction);
  withSound_ = withSound;
  if (lastone == 0) {
    grant_.reset();
    // The callback is taken out of the member before it is called, so one that starts another run
    // can set a new endAction_ without it being lost, and this one cannot run twice.
    if (auto end = std::exchange(endAction_, {})) end();
    return;
  }
  for (int32_t i = 0; i < int32_t(Coins.size()); ++i) {
    OneCoin* coin = Coins[size_t(i)].Alive();
    if (!coin) continue;
    if (i < lastone) {
      // Each coin gets the run's length as well as its own index, which is how it later knows
      // whether it is the last.
      coin->DoAnimation(*this, lastone, i, {}, end);
    } else {
      coin->GetNode().SetActive(false);
    }
  }
}

void CoinMove::UpdateEndAnimation(int32_t index) {
  if (particleAction_) particleAction_();
  if (grant_) grant_->Done(size_t(index));
  if (withSound_)
    if (auto* audio = motion::Audio()) audio->PlayAddGold();
}

void CoinMove::AnimationEnd() {
  if (particleAction_) particleAction_();
  // The last coin settles through PayAll rather than Done, which covers its own share and whatever
  // else the grant still owes. The grant is let go before endAction_ runs, so a run started from
  // there keeps its own.
  if (grant_) grant_->PayAll();
  grant_.reset();
  if (auto end = std::exchange(endAction_, {})) end();
}

// --- OneCoin -------------------------------------------------------------------------------------------------

void OneCoin::Awake() { anchored_ = GetNode().position; }

void OneCoin::OnDestroy() { tween::Kill(engine::Owner(GetNode())); }

void OneCoin::ReSetPos() { GetNode().position = anchored_; }

Vec2 OneCoin::GetFirstTarget(float x, float y) const { return GetNode().position + Vec2{x, y}; }

void OneCoin::DoAnimation(CoinMove& control, int32_t lastone, int32_t i, Vec2, Vec2 end) {
  GetNode().SetActive(true);
  // index_ holds the length of the run, not this coin's place in it; DoEndAnimation compares
  // against it.
  index_ = lastone;
  GetNode().position = {0, 0};
  Start(Fly(engine::Ref<CoinMove>(control), i, end));
}

engine::Task<> OneCoin::Fly(engine::Ref<CoinMove> control, int32_t i, Vec2 end) {
  engine::Node& self = GetNode();
  engine::Node* parent = self.Parent();
  engine::Node* burst = parent ? parent->Find("Control3") : nullptr;
  engine::Node* bend = parent ? parent->Find("Control1") : nullptr;
  auto& rng = engine::Application::Current().Rng();
  // A random shift in fifths of a world unit on each axis keeps the coins from bursting onto one
  // and the same point.
  const Vec2 offset{float(rng.Range(0, 3)) / 5.f * motion::kCanvasUnitsPerWorldUnit,
                    float(rng.Range(0, 3)) / 5.f * motion::kCanvasUnitsPerWorldUnit};
  const Vec2 first = (burst ? burst->RootPosition() : self.RootPosition()) + offset;
  // Without the bend marker the control point is the middle of the segment, which makes the curve
  // a straight line.
  const Vec2 control1 = bend ? bend->RootPosition() : (first + end) * 0.5f;
  std::vector<Vec2> path;
  // Fifty points of a quadratic curve: k = 25 weighs burst, bend and end by 0.25, 0.5 and 0.25,
  // and k = 50 lands on the end. All are worked out before the first wait, so a marker moved later
  // does not alter the flight.
  for (int k = 1; k <= 50; ++k) {
    const float t = float(k) / 50.f;
    const float u = 1 - t;
    path.push_back(motion::PositionFor(self, first * (u * u) + control1 * (2 * t * u) + end * (t * t)));
  }
  // Coins leave 0.05 s apart and fly equally long (0.3 s and 0.6 s), so they land in index order
  // and the last one closes the run. The eighth leaves at 0.35 s and lands at about 1.25 s.
  co_await engine::Seconds(float(i) * 0.05f);
  co_await tween::Move(self, motion::PositionFor(self, first), 0.3f);
  DoAudio();
  co_await tween::Path(self, std::move(path), 0.6f);
  self.SetActive(false);
  // The group may have gone while the coin flew, hence the Ref and the test.
  if (control) DoEndAnimation(*control, i);
}

void OneCoin::DoEndAnimation(CoinMove& control, int32_t now) {
  // In a run of 8, coin 7 is the last (7 + 1 == 8) and ends the run; coins 0 to 6 only report
  // their arrival.
  if (now + 1 == index_) {
    control.AnimationEnd();
  } else {
    control.UpdateEndAnimation(now);
  }
}

}  // namespace dialogs
