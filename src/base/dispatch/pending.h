// Pending<T>: the result of an operation that has already started and finishes later (a file read on a worker, a
// save). Unlike a Task it runs whether or not anybody awaits it; awaiting it in a routine yields the value or
// rethrows the failure. Copies share one result. Built on engine::Completion.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/task.h"

namespace base {

template <class T = void>
class Pending {
  using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

 public:
  struct Outcome {
    std::optional<Stored> value;
    std::exception_ptr error;
  };

  Pending() = default;
  static Pending Failed(std::exception_ptr error) {
    Pending p;
    p.Fail(std::move(error));
    return p;
  }
  template <class... U>
  static Pending Ready(U&&... v) {
    Pending p;
    p.Resolve(std::forward<U>(v)...);
    return p;
  }

  bool Done() const { return done_.Done(); }
  bool Failed() const { return Done() && done_.Result().error != nullptr; }
  // The first outcome wins.
  template <class... U>
  bool Resolve(U&&... v) {
    Outcome o;
    if constexpr (std::is_void_v<T>) {
      o.value.emplace(true);
    } else {
      o.value.emplace(std::forward<U>(v)...);
    }
    return done_.Set(std::move(o));
  }
  bool Fail(std::exception_ptr error) { return done_.Set(Outcome{std::nullopt, std::move(error)}); }

  // The value of a finished operation; rethrows its failure; throws when it has not finished.
  decltype(auto) Get() const {
    if (!Done()) throw std::logic_error("the operation has not finished");
    const Outcome& o = done_.Result();
    if (o.error) std::rethrow_exception(o.error);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*o.value);
  }
  // `handler` gets the outcome once it is there (at once when it is).
  template <class F>
  void OnDone(engine::Owner owner, F&& handler) {
    done_.OnDone(std::move(owner), std::forward<F>(handler));
  }

  bool await_ready() const noexcept { return done_.Done(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    done_.await_suspend(h);
  }
  decltype(auto) await_resume() const { return Get(); }

 private:
  engine::Completion<Outcome> done_;
};

}  // namespace base
