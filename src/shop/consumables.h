// Consumables: a named counter of the player (coins, a tool, stars, event items), bound to one integer of the
// settings store and written at every change. PlayerConfig (data/player_config.h) creates every instance; screens
// follow ShownObservable, and shops, dialogs and rewards change the count through AddCount, UseCount or SetCount.
// A reward is counted when it is granted and shown as its views land: a flight holds its amount back from what
// screens show (HoldBack) and lets it go on arrival, so that nothing in flight is missing from the saves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/owner.h"

namespace shop {

class Consumables {
 public:
  // Reads the stored integer under `name` (or `defaultCount`) and writes it back at once, so that an absent key is
  // stored with its default from then on.
  Consumables(std::string name, int32_t defaultCount);
  Consumables(const Consumables&) = delete;
  Consumables& operator=(const Consumables&) = delete;

  const std::string& Key() const { return key_; }
  int32_t DefaultCount() const { return defaultCount_; }
  int32_t Count() const { return count_.Value(); }
  // Every count stays within ±kLimit, far beyond what play reaches, so that sums of counts and rewards stay in
  // range even when the settings file holds the integer's extremes (read, set and added counts are held to it).
  static constexpr int32_t kLimit = 1'000'000'000;
  // An equal value changes nothing; a new one is stored, then reaches every subscriber in order.
  void SetCount(int32_t value) { count_.Set(std::clamp(value, -kLimit, kLimit)); }
  engine::Observable<int32_t>& CountObservable() { return count_; }
  // What counters on screen show: the count less what flights still carry.
  int32_t Shown() const { return shown_.Value(); }
  engine::Observable<int32_t>& ShownObservable() { return shown_; }
  // Holds n more back from what is shown (a negative n lets go of it).
  void HoldBack(int32_t n);
  // Not bounded at 0: a negative n may take the count below 0.
  void AddCount(int32_t n) { SetCount(int32_t(std::clamp<int64_t>(int64_t(Count()) + n, -kLimit, kLimit))); }
  // Nothing when the count would fall below 0; else the count less n, then the use hook (also for n = 0).
  void UseCount(int32_t n);
  bool HasCount() const { return Count() > 0; }

  std::function<void()> OnUse;
  int32_t LockedLevel = 0;          // the player level from which the item is available
  int32_t ActivityLockedLevel = 0;  // the event level from which it is available
  bool IsLocked() const;
  bool IsActivityLocked() const;

 private:
  // The coins' totals earned and spent, kept by the counter named "gold" only.
  void Bookkeep(int32_t value);

  std::string key_;
  int32_t defaultCount_;
  int32_t lastCount_;
  engine::Observable<int32_t> count_;
  int64_t held_ = 0;
  engine::Observable<int32_t> shown_;
  engine::Lifetime lifetime_;
};

}  // namespace shop
