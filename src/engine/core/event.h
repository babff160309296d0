// Event<Args...>: synchronous, in subscription order, re-entrant, raised over a snapshot (a handler added while the
// event is raised waits for the next raise; one removed meanwhile is skipped). Every handler has an owner and is
// dropped silently once that owner is gone. An exception in a handler is reported and the others still run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/owner.h"

namespace engine {

void ReportException(std::exception_ptr error, const char* where);

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class F>
    requires std::is_invocable_v<F&, Args...>
  SubscriptionId Add(Owner owner, F&& handler) {
    // An event that is seldom raised (the language) would keep every handler whose owner is gone: they are swept
    // out whenever the list has doubled since the last sweep.
    if (entries_.size() >= sweepAt_) {
      std::erase_if(entries_, [](const auto& e) { return !e->owner.Alive(); });
      sweepAt_ = std::max<size_t>(kFirstSweep, 2 * entries_.size());
    }
    auto entry = std::make_shared<Entry>(Entry{++lastId_, std::move(owner), std::forward<F>(handler), false});
    entries_.push_back(entry);
    return entry->id;
  }
  template <class O, class M>
    requires std::is_member_function_pointer_v<M>
  SubscriptionId Add(O* owner, M method) {
    return Add(Owner(owner), [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); });
  }

  void Remove(SubscriptionId id) {
    std::erase_if(entries_, [id](const auto& e) {
      if (e->id != id) return false;
      e->removed = true;
      return true;
    });
  }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  void Raise(Args... args) {
    std::erase_if(entries_, [](const auto& e) { return !e->owner.Alive(); });
    if (entries_.empty()) return;
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->removed || !e->owner.Alive()) continue;
      try {
        e->handler(args...);
      } catch (...) {
        ReportException(std::current_exception(), "event handler");
      }
    }
  }

 private:
  struct Entry {
    SubscriptionId id;
    Owner owner;
    std::function<void(Args...)> handler;
    bool removed;
  };
  static constexpr size_t kFirstSweep = 64;
  std::vector<std::shared_ptr<Entry>> entries_;
  SubscriptionId lastId_ = 0;
  size_t sweepAt_ = kFirstSweep;
};

// An observable value: a subscriber gets the current value at once, then every change; setting an equal value
// notifies nobody.
template <class T>
class Observable {
 public:
  Observable() = default;
  explicit Observable(T value) : value_(std::move(value)) {}

  const T& Value() const { return value_; }
  operator const T&() const { return value_; }

  void Set(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    changed_.Raise(value_);
  }
  Observable& operator=(T value) {
    Set(std::move(value));
    return *this;
  }

  template <class F>
  SubscriptionId Subscribe(Owner owner, F&& handler) {
    std::function<void(const T&)> fn = std::forward<F>(handler);
    fn(value_);
    return changed_.Add(std::move(owner), std::move(fn));
  }
  void Unsubscribe(SubscriptionId id) { changed_.Remove(id); }

 private:
  T value_{};
  Event<const T&> changed_;
};

}  // namespace engine
