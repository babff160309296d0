// The reward account (reward_grant.h): credited when made, shares shown on landing, and the rest when the game
// pauses, closes, or the views that carried them are gone.
#include "dialogs/reward_grant.h"

#include <algorithm>
#include <utility>

#include "engine/core/application.h"
#include "shop/consumables.h"

namespace dialogs {

std::vector<int32_t> RewardGrant::Split(int32_t amount, int32_t views) {
  if (views < 1) return {};
  std::vector<int32_t> shares(size_t(views), amount / views);
  shares.back() += amount % views;
  return shares;
}

RewardGrant::RewardGrant(ItemType kind, std::vector<int32_t> shares, std::function<void()> onComplete, Credit credit)
    : kind_(kind),
      shares_(std::move(shares)),
      paid_(shares_.size(), false),
      done_(shares_.size(), false),
      outstanding_(shares_.size()),
      onComplete_(std::move(onComplete)) {
  if (auto* counter = ItemExtension::GetConsumables(kind_)) {
    int64_t total = 0;
    for (const int32_t share : shares_) total += share;
    const auto amount = int32_t(std::clamp<int64_t>(total, -shop::Consumables::kLimit, shop::Consumables::kLimit));
    if (credit == Credit::OnGrant) counter->AddCount(amount);
    counter->HoldBack(amount);
  }
  // A paused or closing game shows the whole reward at once, as it holds it.
  auto& app = engine::Application::Current();
  app.OnFocusChanged.Add(lifetime_, [this](bool focused) {
    if (!focused) PayAll();
  });
  app.OnQuitting.Add(lifetime_, [this] { PayAll(); });
}

RewardGrant::~RewardGrant() {
  if (engine::Application::Exists()) PayAll();
}

bool RewardGrant::Pay(size_t i) {
  if (i >= shares_.size() || paid_[i]) return false;
  paid_[i] = true;
  if (auto* counter = ItemExtension::GetConsumables(kind_); counter && shares_[i] != 0) counter->HoldBack(-shares_[i]);
  return true;
}

void RewardGrant::PayAll() {
  for (size_t i = 0; i < shares_.size(); ++i) Pay(i);
}

void RewardGrant::Done(size_t i) {
  if (i >= done_.size() || done_[i]) return;
  Pay(i);
  done_[i] = true;
  if (--outstanding_ == 0 && onComplete_) std::exchange(onComplete_, {})();
}

int32_t RewardGrant::Owed() const {
  int32_t owed = 0;
  for (size_t i = 0; i < shares_.size(); ++i)
    if (!paid_[i]) owed += shares_[i];
  return owed;
}

}  // namespace dialogs
