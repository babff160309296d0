// Stand-in for the shop folder's counter, Consumables: a named integer of the settings store held in an observable
// and written at every change, which PlayerConfig creates for coins, tools, stars and event items. The shop folder
// owns it: it moves this file to shop/ and data includes it from there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/owner.h"

namespace shop {

class Consumables {
 public:
  // Reads the stored integer under `name` (or `defaultCount`) and writes it back at once.
  Consumables(std::string name, int32_t defaultCount);
  Consumables(const Consumables&) = delete;
  Consumables& operator=(const Consumables&) = delete;

  const std::string& Key() const { return key_; }
  int32_t DefaultCount() const { return defaultCount_; }
  int32_t Count() const { return count_.Value(); }
  void SetCount(int32_t value) { count_.Set(value); }
  engine::Observable<int32_t>& CountObservable() { return count_; }
  void AddCount(int32_t n) { SetCount(Count() + n); }
  // Nothing when the count would fall below 0; else the count less n, then the use hook.
  void UseCount(int32_t n);
  bool HasCount() const { return Count() > 0; }

  std::function<void()> OnUse;
  int32_t LockedLevel = 0;
  int32_t ActivityLockedLevel = 0;
  bool IsLocked() const;
  bool IsActivityLocked() const;

 private:
  void Bookkeep(int32_t value);

  std::string key_;
  int32_t defaultCount_;
  int32_t lastCount_;
  engine::Observable<int32_t> count_;
  engine::Lifetime lifetime_;
};

}  // namespace shop
