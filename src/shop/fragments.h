// DetectNewFragment: picks the event picture's fragments to hand out, favouring those the player lacks, and forces a
// missing one after offers that bring nothing new. Its bookkeeping lives for the run (RunLocal), never stored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace shop {

class DetectNewFragment {
 public:
  static constexpr int kCount = 28;

  static DetectNewFragment& Instance();

  // Fragments for a reward of 4 (two) or 5 (three; two when the player owns none); none for any other number.
  // With the final reward obtained, or every fragment owned, the picks come from the owned ones.
  std::optional<std::vector<int32_t>> DetectNew(int32_t rewardNum);
  // Records an offer of fragments a, b and c; after three offers in a row that leave the never-offered count
  // unchanged, answers the first missing fragment (and starts the count afresh), else -1.
  int32_t DetectNew(int32_t a, int32_t b, int32_t c);
  void ResetState();
  void UpdateList();

  const std::vector<int32_t>& UnLockedList() const { return unLockedList_; }
  const std::vector<int32_t>& LockedList() const { return lockedList_; }

 private:
  int32_t Pick(const std::vector<int32_t>& list);

  std::array<int32_t, kCount> detectArray_{};
  int32_t noNewFragTime_ = 0;
  int32_t lastZeroNum_ = 0;
  int32_t zeroNum_ = 0;
  std::vector<int32_t> unLockedList_;
  std::vector<int32_t> lockedList_;
};

}  // namespace shop
