// Small tools of the framework: an object pool, epoch time, the handle on the main thread's routine host,
// enumeration descriptions and the canvas group switch. The readiness of the outside SDKs is in firebase_util.h,
// the ways back onto the main thread in sync_context.h; the main-thread context itself is the base libraries'.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>  // engine/io/enum.h needs std::in_range

#include "base/dispatch/main_thread_context.h"
#include "engine/io/enum.h"

namespace engine {
class CanvasGroup;
}

namespace services::framework {

// --- object pool -------------------------------------------------------------------------------------------------

class IRecyclable {
 public:
  virtual ~IRecyclable() = default;
  virtual void Recovery() = 0;  // resets a member that comes back
};

// T is a pointer-like handle to an IRecyclable (a raw pointer of objects owned elsewhere, or a shared_ptr).
template <class T>
class ObjectPool {
 public:
  ObjectPool(std::function<T()> create, int capacity) : Capacity(capacity), CreateFunc(std::move(create)) {}
  int Capacity;  // 0 or less: unbounded
  std::function<T()> CreateFunc;
  std::deque<T> FreeQueue;
  std::multiset<T> UsingSet;

  T CreateObject() { return CreateFunc ? CreateFunc() : T{}; }

  // A free member, else a new one while the capacity allows and creating is allowed, else nothing. What is
  // handed out joins UsingSet, even a null one from a missing factory.
  std::optional<T> GetObject(bool allowCreate) {
    T member{};
    if (!FreeQueue.empty()) {
      member = std::move(FreeQueue.front());
      FreeQueue.pop_front();
    } else if (!allowCreate || (Capacity > 0 && int(UsingSet.size()) >= Capacity)) {
      return std::nullopt;
    } else {
      member = CreateObject();
    }
    UsingSet.insert(member);
    return member;
  }
  // Does not check that the member was handed out.
  void FreeObject(T member) {
    if (auto it = UsingSet.find(member); it != UsingSet.end()) UsingSet.erase(it);
    if (member) member->Recovery();
    FreeQueue.push_back(std::move(member));
  }
  void FreeAllObject() {
    for (const T& member : UsingSet) {
      if (member) member->Recovery();
      FreeQueue.push_back(member);
    }
    UsingSet.clear();
  }
};

// --- time --------------------------------------------------------------------------------------------------------

struct TimeUtil {
  // Since 1970-01-01 UTC by the run's wall clock, rounded to the nearest whole unit (halves to even).
  static int64_t TimeSeconds();
  static int64_t TimeMilliseconds();
  // The run's wall clock, UTC.
  static std::chrono::system_clock::time_point UtcNow();
  // The invariant general form "MM/dd/yyyy HH:mm:ss" (24-hour clock) of a UTC time, as records store it.
  static std::string FormatInvariant(std::chrono::system_clock::time_point time);
  // Reads "M/d/yyyy H:mm[:ss]" (one or two digits but the year's four); nothing for any other text.
  static std::optional<std::chrono::system_clock::time_point> ParseInvariant(std::string_view text);
  // Fractional hours from `start` to now.
  static double HoursSince(std::chrono::system_clock::time_point start);
};

// --- main thread -------------------------------------------------------------------------------------------------

// The framework's public handle on the process-wide routine host; every call goes to it.
class ContextWrapper {
 public:
  ContextWrapper() : context_(base::dispatch::MainThreadContext::Instance()) {}
  base::dispatch::IContext& Context() const { return context_; }
  base::dispatch::IContext* operator->() const { return &context_; }
  // The one the framework's start-up holder keeps.
  static ContextWrapper& Instance();

 private:
  base::dispatch::IContext& context_;
};

// --- enumerations and canvas groups ----------------------------------------------------------------------------------

// The description of an enumerator: an enumeration offers them through `std::optional<std::string_view>
// Describe(E)`, found next to it. Without one the enumerator's name (TANGLET_ENUM's table, else its number) when
// `nameInstead`, else an error.
template <class E>
std::string GetDescription(E value, bool nameInstead) {
  std::optional<std::string_view> text;
  if constexpr (requires { Describe(value); }) text = Describe(value);
  if (text) return std::string(*text);
  if (!nameInstead) throw std::runtime_error("没有找到DescriptionAttribute");
  if constexpr (requires { engine::EnumName(value); })
    if (auto name = engine::EnumName(value); !name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

struct LayoutExtension {
  // Shown, interactive and blocking input; or hidden, inert and letting input through.
  static void SetActive(engine::CanvasGroup& group, bool active);
};

}  // namespace services::framework
