// Tweens: a value moved from where it stands to where it should be, over time, in the Animate phase. A tween
// belongs to its target (a node or any Owner) and dies silently with it; every callback names its own owner.
// Sequences lay tweens out on one time line. Keyframe clips are elsewhere (animator.h); both advance in the same phase.
//
//   co_await tween::Scale(chest, 1.f, 0.2f).Ease(Ease::OutBack).Unscaled();   // resumes when it ends
//
// Rules: the start value is read at the tween's first step (after its delay), the last step sets the exact end
// value, a tween of zero length or zero change still starts, updates and completes, and OnKill runs inside Kill.
// Default ease out-quad (sequences: linear); scaled game time unless Unscaled().
#pragma once

#include <cmath>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/core/task.h"

namespace engine {
class Node;
}

namespace engine::tween {

enum class LoopType {
  Restart,      // every loop runs start to end
  Yoyo,         // odd loops run back from end to start
  Incremental,  // every loop adds the change once more (sequences treat this as Restart)
};

enum class RotateMode {
  Shortest,  // the short way round: 350° to 10° turns 20°
  Full,      // exactly as asked: 0° to 720° turns twice
};

class Tween;
class Sequence;

namespace detail {

class Core;

// What a tween moves. Begin reads the start once; Apply sets the value for eased progress `t` of loop `loop`
// (`t` is exactly 0 or 1 at a leg's ends, and then the start or end value must be set exactly).
class Driver {
 public:
  virtual ~Driver() = default;
  virtual void Begin(bool relative, bool from) = 0;
  virtual void Apply(float t, int64_t loop, LoopType type) = 0;
  // The tween ended (completed, killed or its target gone); `callbacks`: whether kill callbacks may run.
  virtual void End(bool /*callbacks*/) {}
};

std::shared_ptr<Core> NewCore(Owner target, std::unique_ptr<Driver> driver, float duration);
Completion<> CoreDone(const std::shared_ptr<Core>& core);
bool CoreFinished(const std::shared_ptr<Core>& core);

enum class Slot { Start, Update, Complete, Kill };

template <class F>
concept Callback = std::is_invocable_v<F&>;

// The settings and controls every tween and sequence shares; each setting returns the handle for chaining.
template <class Self>
class Basic {
 public:
  Self& Ease(engine::Ease ease);
  Self& Ease(EaseCurve curve);
  Self& Delay(float seconds);
  // `count` loops in all (-1: forever). A looping tween cannot go inside a sequence forever: it runs once there.
  Self& Loops(int count, LoopType type = LoopType::Restart);
  // The end given is an offset from the start value read at the first step.
  Self& Relative(bool relative = true);
  // Runs from the end given to the value found at the first step.
  Self& From();
  // Real time: unaffected by the time scale.
  Self& Unscaled(bool unscaled = true);
  Self& Id(std::string id);

  // Callbacks run only while their owner lives. OnUpdate runs after every step that moved the value.
  template <Callback F>
  Self& OnStart(Owner owner, F&& f) {
    return On(Slot::Start, std::move(owner), std::forward<F>(f));
  }
  template <Callback F>
  Self& OnUpdate(Owner owner, F&& f) {
    return On(Slot::Update, std::move(owner), std::forward<F>(f));
  }
  template <Callback F>
  Self& OnComplete(Owner owner, F&& f) {
    return On(Slot::Complete, std::move(owner), std::forward<F>(f));
  }
  // After completion too, but never when the tween dies with its target.
  template <Callback F>
  Self& OnKill(Owner owner, F&& f) {
    return On(Slot::Kill, std::move(owner), std::forward<F>(f));
  }
  template <class O, class M>
    requires std::is_member_function_pointer_v<M>
  Self& OnComplete(O* owner, M method) {
    return On(Slot::Complete, Owner(owner), [owner, method] { (owner->*method)(); });
  }
  template <class O, class M>
    requires std::is_member_function_pointer_v<M>
  Self& OnKill(O* owner, M method) {
    return On(Slot::Kill, Owner(owner), [owner, method] { (owner->*method)(); });
  }

  Self& Pause();
  Self& Play();
  // Back to the start values read at the first step, and playing (its delay runs again).
  Self& Restart();
  // Jumps to the end: the end value, OnComplete, OnKill. A tween that loops forever ends its current loop.
  void Complete();
  // Ends the tween now; OnKill runs inside this call. `complete`: set the end value and run OnComplete first.
  void Kill(bool complete = false);

  // Not ended, not killed, target alive.
  bool IsActive() const;
  bool IsPlaying() const;
  // Seconds of one loop (a sequence: of its whole time line).
  float Duration() const;
  // Seconds since it began, its delay included.
  float Elapsed() const;

  // Awaitable: resumes the routine when the tween completes, is killed or dies with its target.
  bool await_ready() const noexcept { return CoreFinished(core_); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    CoreDone(core_).await_suspend(h);
  }
  void await_resume() const noexcept {}

 protected:
  Basic() = default;
  explicit Basic(std::shared_ptr<Core> core) : core_(std::move(core)) {}
  template <class F>
  Self& On(Slot slot, Owner owner, F&& f) {
    return SetCallback(slot, std::move(owner), std::function<void()>(std::forward<F>(f)));
  }
  Self& SetCallback(Slot slot, Owner owner, std::function<void()> f);
  Self& self() { return static_cast<Self&>(*this); }

  friend class tween::Sequence;
  std::shared_ptr<Core> core_;
};

extern template class Basic<Tween>;
extern template class Basic<Sequence>;

// --- values a generic tween can move -----------------------------------------------------------------------

template <class T>
struct Values;

template <>
struct Values<float> {
  static float Mix(float a, float b, float t) { return a + (b - a) * t; }
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Times(float a, int64_t k) { return a * static_cast<float>(k); }
};
template <>
struct Values<Vec2> {
  static Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
  static Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
  static Vec2 Times(Vec2 a, int64_t k) { return a * static_cast<float>(k); }
};
template <>
struct Values<Color> {
  static Color Mix(Color a, Color b, float t) { return Lerp(a, b, t); }
  static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Times(Color a, int64_t k) {
    const float f = static_cast<float>(k);
    return {a.r * f, a.g * f, a.b * f, a.a * f};
  }
};
// Counters (a rolling score): steps of whole numbers, rounded half to even, never outside the type's range.
template <std::integral I>
  requires(!std::is_same_v<I, bool>)
struct Values<I> {
  static I Clamp(long double v) {
    constexpr auto lo = static_cast<long double>(std::numeric_limits<I>::min());
    constexpr auto hi = static_cast<long double>(std::numeric_limits<I>::max());
    v = std::nearbyint(v);
    return static_cast<I>(v < lo ? lo : (v > hi ? hi : v));
  }
  static I Mix(I a, I b, float t) {
    const auto la = static_cast<long double>(a);
    return Clamp(la + (static_cast<long double>(b) - la) * t);
  }
  static I Add(I a, I b) { return Clamp(static_cast<long double>(a) + static_cast<long double>(b)); }
  static I Sub(I a, I b) { return Clamp(static_cast<long double>(a) - static_cast<long double>(b)); }
  static I Times(I a, int64_t k) { return Clamp(static_cast<long double>(a) * static_cast<long double>(k)); }
};

template <class T>
concept Tweenable = requires(T a, T b, float t) {
  { Values<T>::Mix(a, b, t) } -> std::same_as<T>;
};

// The rule that every value tween follows: where it starts and ends once it begins from the value it finds, and its
// value at a time of a loop (an incremental loop moves both ends on by the change of each loop before it).
template <class T>
class Span {
  using V = Values<T>;

 public:
  explicit Span(T given) : given_(given) {}
  void Begin(const T& current, bool relative, bool from) {
    const T target = relative ? V::Add(current, given_) : given_;
    start_ = from ? target : current;
    end_ = from ? current : target;
  }
  T At(float t, int64_t loop, LoopType type) const {
    T a = start_, b = end_;
    if (type == LoopType::Incremental && loop > 0) {
      const T shift = V::Times(V::Sub(end_, start_), loop);
      a = V::Add(start_, shift);
      b = V::Add(end_, shift);
    }
    return t == 0 ? a : (t == 1 ? b : V::Mix(a, b, t));
  }

 private:
  T given_;
  T start_{}, end_{};
};

template <class T>
class ValueDriver final : public Driver {
 public:
  ValueDriver(std::function<T()> get, std::function<void(const T&)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), span_(end) {}
  void Begin(bool relative, bool from) override { span_.Begin(get_(), relative, from); }
  void Apply(float t, int64_t loop, LoopType type) override { set_(span_.At(t, loop, type)); }

 private:
  std::function<T()> get_;
  std::function<void(const T&)> set_;
  Span<T> span_;
};

template <class G>
using GetterValue = std::decay_t<std::invoke_result_t<G&>>;

}  // namespace detail

// A playing tween, or an empty handle. Copies refer to the same tween.
class Tween : public detail::Basic<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::Core> core) : Basic(std::move(core)) {}
};

// Tweens, intervals and callbacks on one time line, played as one tween owned by `owner`. Build it before its first
// step; a tween put into it must not have started, should have its delay and loops set already (its place on the
// time line is worked out then), and belongs to the sequence from then on.
//
//   tween::Sequence(this)
//       .Append(tween::Scale(card, 1.f, 0.3f).Ease(Ease::OutBack))
//       .Join(tween::To(this, getAlpha, setAlpha, 1.f, 0.2f))
//       .AppendCallback(this, [this] { OnEnterEnd(); });
class Sequence : public detail::Basic<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(Owner owner);

  // At the end of the time line.
  template <class T>
  Sequence& Append(const detail::Basic<T>& t) {
    return Place(Where::Append, 0, t.core_);
  }
  // At the start of the last appended, joined or inserted item.
  template <class T>
  Sequence& Join(const detail::Basic<T>& t) {
    return Place(Where::Join, 0, t.core_);
  }
  template <class T>
  Sequence& Insert(float at, const detail::Basic<T>& t) {
    return Place(Where::Insert, at, t.core_);
  }
  Sequence& AppendInterval(float seconds);
  template <detail::Callback F>
  Sequence& AppendCallback(Owner owner, F&& f) {
    return PlaceCallback(Where::Append, 0, std::move(owner), std::function<void()>(std::forward<F>(f)));
  }
  template <detail::Callback F>
  Sequence& InsertCallback(float at, Owner owner, F&& f) {
    return PlaceCallback(Where::Insert, at, std::move(owner), std::function<void()>(std::forward<F>(f)));
  }

 private:
  enum class Where { Append, Join, Insert };
  Sequence& Place(Where where, float at, const std::shared_ptr<detail::Core>& child);
  Sequence& PlaceCallback(Where where, float at, Owner owner, std::function<void()> f);
};

// --- builders --------------------------------------------------------------------------------------------------
// Node tweens belong to the node. Positions, sizes and rotations are the node's own fields (node.h).

Tween Move(Ref<Node> node, Vec2 to, float duration);
Tween MoveX(Ref<Node> node, float x, float duration);
Tween MoveY(Ref<Node> node, float y, float duration);
Tween Scale(Ref<Node> node, float to, float duration);
Tween Scale(Ref<Node> node, Vec2 to, float duration);
Tween Rotate(Ref<Node> node, float degrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween Size(Ref<Node> node, Vec2 to, float duration);
// Shakes around the value found at the first step and comes back to it exactly: `punch` is the first swing,
// `vibrato` the number of swings, `elasticity` (0..1) how far each swing goes back past the start.
Tween PunchPosition(Ref<Node> node, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Ref<Node> node, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
// Along straight segments from the node's position through `points` (the last one is the end), at even speed.
Tween Path(Ref<Node> node, std::vector<Vec2> points, float duration);
// A value of `owner` (float, Vec2, Color or an integer counter) read through `get` and written through `set`.
template <class G, class S>
  requires detail::Tweenable<detail::GetterValue<G>> && std::is_invocable_v<S&, const detail::GetterValue<G>&>
Tween To(Owner owner, G get, S set, std::type_identity_t<detail::GetterValue<G>> end, float duration) {
  using T = detail::GetterValue<G>;
  auto driver = std::make_unique<detail::ValueDriver<T>>(std::function<T()>(std::move(get)),
                                                         std::function<void(const T&)>(std::move(set)), end);
  return Tween(detail::NewCore(std::move(owner), std::move(driver), duration));
}
// Tweens playing on their own (not inside a sequence) whose target is `target`, or whose id is `id`.
void Kill(Owner target, bool complete = false);
void KillById(std::string_view id, bool complete = false);

}  // namespace engine::tween
