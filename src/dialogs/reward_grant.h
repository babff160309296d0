// RewardGrant: the account of one reward that flies to its counter in shares (generic_item.h, coin_move.h). The
// whole reward is credited to the counter, and so to the saves, when the grant is made (or was credited by its
// caller before), and held back from what the counter shows; a share is shown when its view lands. Every share
// still unshown is let go at once when the game is paused or closed, or when the grant is dropped because its views
// can no longer land (their dialog or scene went). Each share is shown once.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dialogs/item_data.h"
#include "engine/core/owner.h"

namespace dialogs {

class RewardGrant {
 public:
  // `amount` split over `views` shares: amount / views each, the last also the remainder. Nothing for views < 1.
  static std::vector<int32_t> Split(int32_t amount, int32_t views);

  // The counter of `kind` gets the shares; onComplete runs when the last share is done.
  RewardGrant(ItemType kind, std::vector<int32_t> shares, std::function<void()> onComplete,
              Credit credit = Credit::OnGrant);
  ~RewardGrant();
  RewardGrant(const RewardGrant&) = delete;
  RewardGrant& operator=(const RewardGrant&) = delete;

  size_t Count() const { return shares_.size(); }
  int32_t Share(size_t i) const { return i < shares_.size() ? shares_[i] : 0; }
  ItemType Kind() const { return kind_; }
  // Shows share i on the counter unless it has been; true when it did now.
  bool Pay(size_t i);
  void PayAll();
  // Share i's flight is over (landed, or it could not fly: then it is shown here). The last one runs onComplete.
  void Done(size_t i);
  // What the counter does not show yet.
  int32_t Owed() const;

 private:
  ItemType kind_;
  std::vector<int32_t> shares_;
  std::vector<bool> paid_;
  std::vector<bool> done_;
  size_t outstanding_;
  std::function<void()> onComplete_;
  engine::Lifetime lifetime_;
};

}  // namespace dialogs
