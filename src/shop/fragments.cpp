// The fragment picker; see fragments.h. A fragment is owned while its counter is not 0.
#include "shop/fragments.h"

#include "data/player_config.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "shop/consumables.h"

namespace shop {

// Chooses picture fragments by what the player owns and watches for runs of offers without a fresh
// one. The one-argument DetectNew rebuilds the owned and missing lists and draws from them; the
// three-argument DetectNew keeps tallies between calls in the shared instance.
DetectNewFragment& DetectNewFragment::Instance() {
  static engine::RunLocal<DetectNewFragment> instance;
  return *instance;
}

void DetectNewFragment::UpdateList() {
  unLockedList_.clear();
  lockedList_.clear();
  const auto fragments = data::PlayerConfig::FRAG_LIST();
  for (int32_t i = 0; i < kCount; ++i) {
    // An index past the end of FRAG_LIST counts as missing, so the two lists together hold 0 to 27
    // once each.
    const bool owned = size_t(i) < fragments.size() && fragments[size_t(i)]->Count() != 0;
    (owned ? unLockedList_ : lockedList_).push_back(i);
  }
}

int32_t DetectNewFragment::Pick(const std::vector<int32_t>& list) {
  if (list.empty()) return 0;
  return list[size_t(engine::Application::Current().Rng().Range(0, int32_t(list.size())))];
}

std::optional<std::vector<int32_t>> DetectNewFragment::DetectNew(int32_t rewardNum) {
  if (rewardNum != 4 && rewardNum != 5) return std::nullopt;
  UpdateList();
  const bool finalReward =
      data::PlayerConfig::HasGetFinalReward() && data::PlayerConfig::Get(data::Flag::FinalRewardFlag);
  // Every fragment owned without the final reward's flag: there is no missing one to draw, so the owned serve.
  if (finalReward || lockedList_.empty()) {
    std::vector<int32_t> picks{Pick(unLockedList_), Pick(unLockedList_)};
    if (rewardNum == 5) picks.push_back(Pick(unLockedList_));
    return picks;
  }
  // A single missing fragment needs its own branch, because the redraw loop below would never end
  // with one choice.
  if (lockedList_.size() == 1) {
    std::vector<int32_t> picks{lockedList_.front(), Pick(unLockedList_)};
    if (rewardNum == 5) picks.push_back(Pick(unLockedList_));
    return picks;
  }
  const int32_t first = Pick(lockedList_);
  int32_t second = Pick(lockedList_);
  while (second == first) second = Pick(lockedList_);
  std::vector<int32_t> picks{first, second};
  if (rewardNum == 5 && !unLockedList_.empty()) picks.push_back(Pick(unLockedList_));
  return picks;
}

int32_t DetectNewFragment::DetectNew(int32_t a, int32_t b, int32_t c) {
  for (int32_t i : {a, b, c})
    if (i >= 0 && i < kCount) ++detectArray_[size_t(i)];
  // The current offer's count of never-offered fragments, compared with the previous offer's.
  zeroNum_ = 0;
  for (int32_t seen : detectArray_)
    if (seen == 0) ++zeroNum_;
  // From a fresh start, offering 1, 2 and 3 leaves 25 unseen; repeating that offer takes this
  // counter to 1, 2 and 3, and the third repeat passes the test below.
  noNewFragTime_ = zeroNum_ == lastZeroNum_ ? noNewFragTime_ + 1 : 0;
  lastZeroNum_ = zeroNum_;
  if (noNewFragTime_ <= 2) return -1;
  const auto fragments = data::PlayerConfig::FRAG_LIST();
  for (int32_t i = 0; i < kCount && size_t(i) < fragments.size(); ++i) {
    if (fragments[size_t(i)]->Count() == 0) {
      ResetState();
      return i;
    }
  }
  return -1;
}

void DetectNewFragment::ResetState() {
  detectArray_.fill(0);
  noNewFragTime_ = 0;
  // The first count after a reset is at least 25, so it cannot equal this 0 and be taken for a
  // repeat.
  lastZeroNum_ = 0;
  zeroNum_ = 0;
}

}  // namespace shop
