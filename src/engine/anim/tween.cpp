// Tween state and stepping, sequences, and the node builders. Every tween is a Core: a time position within its
// delay and loops, and a Driver that turns eased progress into a value. A sequence is a Core whose driver seeks
// its children, so delays, loops and easing work the same for both.
#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "engine/anim/animate_phase.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine::tween {
namespace detail {

namespace {
// A frame that jumps over more loops than this applies only the last of them.
constexpr int kMaxLoopCrossings = 1000;

// Bad or negative input counts as 0, so the position arithmetic below never meets a NaN or
// negative length.
double SafeSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0; }
}  // namespace

// Shared by the public handle, the manager's roots and the entry of a sequence that holds it. A
// root is moved by Manager::Step, a nested one by its parent's driver, both through Seek. `ended`
// is final; `completed` is cleared again when the position moves back.
class Core {
 public:
  Core(Owner t, std::unique_ptr<Driver> d, float seconds)
      : target(std::move(t)), driver(std::move(d)), duration(SafeSeconds(seconds)) {}

  // --- settings ---
  Owner target;
  std::unique_ptr<Driver> driver;
  // One loop, without the delay.
  double duration;
  double delay = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  engine::Ease ease = engine::Ease::OutQuad;
  // Takes the place of `ease` when set.
  EaseCurve curve;
  bool relative = false, from = false, unscaled = false, paused = false;
  std::string id;
  struct Handler {
    Owner owner;
    std::function<void()> fn;
  };
  // One per Slot. Shared, so that Fire can hold on to a handler while it is being replaced.
  std::shared_ptr<const Handler> handlers[4];

  // --- state ---
  double position = 0;  // seconds from the start of the delay
  bool started = false, completed = false, ended = false, nested = false;
  // While `seeking`, a request to complete is only noted in completeRequested; for a root
  // Manager::Step carries it out after the step.
  bool seeking = false, completeRequested = false;
  bool finished = false;  // ended, or completed inside a sequence: awaiting it goes straight on
  std::optional<Completion<>> done;

  // Made when something first awaits the tween: most tweens are never awaited.
  Completion<> Done() {
    if (!done) {
      done.emplace();
      if (finished) done->Set();
    }
    return *done;
  }
  void SetDone() {
    finished = true;
    if (done) done->Set();
  }

  bool Alive() const { return !ended && target.Alive(); }

  // With delay 0.5, duration 1 and 3 loops this is 3.5. A zero duration ignores the loops, even
  // endless ones, so that such a tween still ends.
  double Full() const {
    if (duration <= 0) return delay;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * loops;
  }

  struct At {
    int64_t loop;
    double frac;
    bool inDelay;
  };
  // With delay 0.5, duration 1 and 2 loops, position 1.75 is loop 1 at 0.25. Position 2.5 is the
  // very end: it answers loop 1 at 1, not a third loop at 0, so the final pose is shown.
  At Locate(double pos) const {
    if (pos < delay) return {0, 0, true};
    if (duration <= 0) return {loops > 0 ? loops - 1 : 0, 1, false};
    const double k = std::floor((pos - delay) / duration);
    if (loops >= 0 && k >= loops) return {loops - 1, 1, false};
    const double frac = std::clamp((pos - delay - k * duration) / duration, 0.0, 1.0);
    // The cap keeps the cast in range when a tiny duration gives a huge loop number.
    return {static_cast<int64_t>(std::min(k, 1e15)), frac, false};
  }

  float Shape(float t) const {
    // Both ends are exact whatever the curve returns there, and NaN counts as 0. In between, an
    // overshooting curve may leave the range 0 to 1.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return curve ? curve(t) : Evaluate(ease, t);
  }

  void ApplyAt(int64_t loop, double frac) {
    // Odd yoyo loops run backwards: loop 1 at 0.25 applies 0.75, and at 1 applies 0, so two yoyo
    // loops finish at the start value.
    const bool back = loopType == LoopType::Yoyo && loop % 2 == 1;
    driver->Apply(Shape(static_cast<float>(back ? 1 - frac : frac)), loop, loopType);
  }

  void Fire(Slot slot) {
    const auto h = handlers[static_cast<int>(slot)];  // a handler may replace itself
    if (!h || !h->owner.Alive()) return;
    // A throwing callback is reported here, so it neither breaks off the seek nor ends the tween.
    try {
      h->fn();
    } catch (...) {
      ReportException(std::current_exception(), "tween callback");
    }
  }

  // Moves to `to` (seconds from the start of the delay), reading the start first if this is the first step and
  // running through the end of every loop passed on the way.
  void Seek(double to) {
    seeking = true;
    SeekInner(std::clamp(to, 0.0, Full()));
    seeking = false;
  }

  // Back to the start values, without callbacks.
  void Rewind() {
    completed = false;
    // There are start values to go back to only once Begin has read them. `started` stays true, so
    // a replay neither reads them again nor fires Start again.
    if (started && Full() > 0) ApplyAt(0, 0);
    position = 0;
  }

  void Finish(bool callbacks) {
    if (ended) return;
    // Set before the Kill callback runs, so a kill from inside it finds nothing left to do.
    ended = true;
    if (callbacks) Fire(Slot::Kill);
    driver->End(callbacks);
    SetDone();
  }

 private:
  void SeekInner(double to) {
    // The start value is read only when the delay is over, so the tween sets off from wherever the
    // target is by then. Until that moment only the position moves.
    if (!started) {
      if (to < delay) {
        position = to;
        return;
      }
      started = true;
      driver->Begin(relative, from);
      // Drivers and callbacks may kill the tween or its target, so every call out is followed by
      // this check before the driver is used again.
      if (!Alive()) return;
      Fire(Slot::Start);
      if (!Alive()) return;
    }
    if (to > position && duration > 0) {
      const At a = Locate(position), b = Locate(to);
      int crossings = 0;
      // With duration 1, a step from 0.8 to 2.3 applies the ends of loops 0 and 1, each with an
      // Update, and then loop 2 at 0.3 below. A sequence relies on this to run its children to
      // their ends in each loop passed. Moving backwards skips it.
      for (int64_t k = a.inDelay ? 0 : a.loop; k < b.loop && crossings < kMaxLoopCrossings; ++k, ++crossings) {
        ApplyAt(k, 1);
        if (!Alive()) return;
        Fire(Slot::Update);
        if (!Alive()) return;
      }
    }
    position = to;
    const At at = Locate(to);
    ApplyAt(at.loop, at.frac);
    if (!Alive()) return;
    Fire(Slot::Update);
    if (!Alive()) return;
    if (position >= Full()) {
      // Complete fires once per arrival at the end; falling back below the end arms it again.
      if (!completed) {
        completed = true;
        Fire(Slot::Complete);
        // A nested tween is not finished until its sequence ends, so its waiters are let go here.
        if (nested) SetDone();
      }
    } else {
      completed = false;
    }
  }
};

namespace {

struct Manager {
  std::vector<std::shared_ptr<Core>> roots;
  Manager() {
    engine::detail::UseAnimateSlot(engine::detail::AnimateSlot::Tweens, [this] { Step(); });
  }
  void Step();
};

RunLocal<Manager> manager;

void CompleteCore(const std::shared_ptr<Core>& c) {
  if (!c || c->ended) return;
  if (c->seeking) {  // asked from one of its own callbacks: finish once the current step is over
    c->completeRequested = true;
    return;
  }
  // An endless tween has no end to seek to, so the current loop becomes its last: in loop 3, loops
  // becomes 4 and Full() is finite.
  if (c->loops < 0) c->loops = static_cast<int>(std::min<int64_t>(c->Locate(c->position).loop + 1, INT32_MAX));
  c->Seek(c->Full());
  // A nested tween stays with its sequence, which may still rewind it.
  if (!c->nested && !c->ended) c->Finish(c->target.Alive());
}

void KillCore(const std::shared_ptr<Core>& c, bool complete) {
  if (!c || c->ended) return;
  if (complete) {
    if (c->seeking) {  // from one of its own callbacks: completes, then ends, once the current step is over
      c->completeRequested = true;
      return;
    }
    CompleteCore(c);
  }
  // CompleteCore has already ended a root; this ends a nested tween, or any tween killed without
  // completing.
  if (!c->ended) c->Finish(true);
}

void Manager::Step() {
  const FrameTime& time = Application::Current().Time();
  // The size is read on each pass, so tweens that callbacks add are stepped in this same frame.
  for (size_t i = 0; i < roots.size(); ++i) {
    const std::shared_ptr<Core> c = roots[i];  // a copy: callbacks may add tweens and grow the list
    if (c->ended || c->nested) continue;
    if (!c->target.Alive()) {
      // With the target gone the tween ends without its Kill callback.
      c->Finish(false);
      continue;
    }
    if (c->paused) continue;
    try {
      c->Seek(c->position + (c->unscaled ? time.unscaledDeltaTime : time.deltaTime));
      if (c->completeRequested) {
        c->completeRequested = false;
        CompleteCore(c);
      }
      // A root that has reached its end is finished here, after its Complete callback has had the
      // chance to restart it.
      if (c->Alive() && c->completed) c->Finish(true);
    } catch (...) {
      ReportException(std::current_exception(), "tween");
      // An exception from a driver ends this tween alone; the other roots are still stepped.
      c->Finish(false);
    }
  }
  // Removed only after the loop, so the indexes hold while callbacks run. Nested tweens leave the
  // list too and live on in their sequence's entries.
  std::erase_if(roots, [](const auto& c) { return c->ended || c->nested; });
}

// Plays nothing; a callback on a sequence's time line is one of these with an OnComplete.
class NullDriver final : public Driver {
 public:
  void Begin(bool, bool) override {}
  void Apply(float, int64_t, LoopType) override {}
};

}  // namespace

std::shared_ptr<Core> NewCore(Owner target, std::unique_ptr<Driver> driver, float duration) {
  auto core = std::make_shared<Core>(std::move(target), std::move(driver), duration);
  // Every new tween begins as a root and plays without being asked to, until Place marks it as
  // nested.
  manager->roots.push_back(core);
  return core;
}

Completion<> CoreDone(const std::shared_ptr<Core>& core) { return core ? core->Done() : Completion<>{}; }

bool CoreFinished(const std::shared_ptr<Core>& core) { return !core || core->finished; }

// --- the shared settings -----------------------------------------------------------------------------------------

template <class Self>
Self& Basic<Self>::Ease(engine::Ease ease) {
  if (core_) {
    core_->ease = ease;
    // Shape prefers a curve, so one set earlier would hide this ease.
    core_->curve = nullptr;
  }
  return self();
}

template <class Self>
Self& Basic<Self>::Ease(EaseCurve curve) {
  if (core_) core_->curve = std::move(curve);
  return self();
}

template <class Self>
Self& Basic<Self>::Delay(float seconds) {
  if (core_) core_->delay = SafeSeconds(seconds);
  return self();
}

template <class Self>
Self& Basic<Self>::Loops(int count, LoopType type) {
  if (core_) {
    // Any negative count means forever and 0 becomes 1, so Full and Locate never see zero loops.
    core_->loops = count < 0 ? -1 : std::max(count, 1);
    core_->loopType = type;
  }
  return self();
}

template <class Self>
Self& Basic<Self>::Relative(bool relative) {
  // Read once, when the start value is taken; a change after that has no effect.
  if (core_) core_->relative = relative;
  return self();
}

template <class Self>
Self& Basic<Self>::From() {
  if (core_) core_->from = true;
  return self();
}

template <class Self>
Self& Basic<Self>::Unscaled(bool unscaled) {
  if (core_) core_->unscaled = unscaled;
  return self();
}

template <class Self>
Self& Basic<Self>::Id(std::string id) {
  if (core_) core_->id = std::move(id);
  return self();
}

template <class Self>
Self& Basic<Self>::SetCallback(Slot slot, Owner owner, std::function<void()> f) {
  // A new Handler each time and never an edit in place, so a callback that replaces itself goes on
  // running from the copy Fire holds.
  if (core_) core_->handlers[static_cast<int>(slot)] = std::make_shared<Core::Handler>(std::move(owner), std::move(f));
  return self();
}

template <class Self>
Self& Basic<Self>::Pause() {
  if (core_) core_->paused = true;
  return self();
}

template <class Self>
Self& Basic<Self>::Play() {
  if (core_) core_->paused = false;
  return self();
}

template <class Self>
Self& Basic<Self>::Restart() {
  // An ended tween cannot come back, as the manager drops it. From the tween's own Complete
  // callback in an ordinary step, the rewind clears `completed` before Manager::Step looks at it,
  // so the tween plays again.
  if (core_ && !core_->ended) {
    core_->Rewind();
    core_->paused = false;
  }
  return self();
}

template <class Self>
void Basic<Self>::Complete() {
  CompleteCore(core_);
}

template <class Self>
void Basic<Self>::Kill(bool complete) {
  KillCore(core_, complete);
}

template <class Self>
bool Basic<Self>::IsActive() const {
  return core_ && core_->Alive();
}

template <class Self>
bool Basic<Self>::IsPlaying() const {
  return IsActive() && !core_->paused;
}

template <class Self>
float Basic<Self>::Duration() const {
  return core_ ? static_cast<float>(core_->duration) : 0.f;
}

template <class Self>
float Basic<Self>::Elapsed() const {
  // Counts the delay and all loops passed, unlike Duration, which is one loop.
  return core_ ? static_cast<float>(core_->position) : 0.f;
}

// The member bodies are only in this file, so both handle types are instantiated here for the rest
// of the program to link to.
template class Basic<Tween>;
template class Basic<Sequence>;

// --- sequences -----------------------------------------------------------------------------------------------

namespace {

// Turns the sequence's progress into a time on its line and seeks each child to its own share of
// it. Children are never stepped by the manager, so their callbacks run inside the parent's seek.
class SequenceDriver final : public Driver {
 public:
  struct Entry {
    double start;
    std::shared_ptr<Core> core;
    bool reached = false;  // sought at least once since the last rewind
  };
  std::vector<Entry> entries;  // ordered by start; equal starts keep the order they were added in
  double length = 0;
  // Where the child placed last begins; Join uses it.
  double lastStart = 0;

  void Begin(bool, bool) override {}

  void Apply(float t, int64_t loop, LoopType type) override {
    // Progress of 1 or more gives the exact length, so rounding cannot leave the last child just
    // short of its end. An overshooting ease is held within the line.
    const double tau = t >= 1 ? length : length * std::clamp(static_cast<double>(t), 0.0, 1.0);
    if (loop != lastLoop_) {
      // Restart and Incremental loops play the children anew from their start values. A yoyo loop
      // just runs back from where the line stands.
      if (type != LoopType::Yoyo) RewindAll();
      lastLoop_ = loop;
    }
    const bool forward = tau >= lastTau_;
    if (forward) {
      for (size_t i = 0; i < entries.size() && !ended_; ++i) Visit(entries[i], tau, true);
    } else {
      // Backwards the children are undone last first, so where two drive one value the earlier
      // child has the final word.
      for (size_t i = entries.size(); i-- > 0 && !ended_;) Visit(entries[i], tau, false);
    }
    lastTau_ = tau;
  }

  void End(bool callbacks) override {
    // Stops the loops in Apply when a child's callback kills the sequence.
    ended_ = true;
    for (auto& e : entries) e.core->Finish(callbacks && e.core->target.Alive());
  }

  // Searches nested sequences too, so Place can refuse a cycle at any depth.
  bool Contains(const Core* c) const {
    for (auto& e : entries) {
      if (e.core.get() == c) return true;
      if (auto* inner = dynamic_cast<const SequenceDriver*>(e.core->driver.get()); inner && inner->Contains(c))
        return true;
    }
    return false;
  }

 private:
  void RewindAll() {
    // Last first again: with moves 0 to 100 and then 100 to 200, the second goes back to 100 and
    // then the first to 0.
    for (size_t i = entries.size(); i-- > 0;) {
      auto& e = entries[i];
      if (e.reached && !e.core->ended) e.core->Rewind();
      e.reached = false;
    }
    lastTau_ = 0;
  }

  void Visit(Entry& e, double tau, bool forward) {
    Core& c = *e.core;
    if (c.ended) return;
    if (!c.target.Alive()) {
      c.Finish(false);
      return;
    }
    if (tau < e.start) {
      // Running back past a child's start puts it at its start values without callbacks, and it
      // counts as new when the line comes forward again.
      if (e.reached && !forward) {
        c.Rewind();
        e.reached = false;
      }
      return;
    }
    // A child at 2 with a full length of 1 is sought to 0.5 at line time 2.5, and stays at 1 from
    // time 3 on.
    const double p = std::min(tau - e.start, c.Full());
    if (e.reached && p == c.position) return;  // resting children do not fight over shared values
    // A callback child has length 0, so its target position equals its position from the outset;
    // only this flag lets the first visit through to fire it.
    e.reached = true;
    c.Seek(p);
  }

  double lastTau_ = 0;
  int64_t lastLoop_ = 0;
  bool ended_ = false;
};

// Only for the core of a Sequence: the cast is unchecked.
SequenceDriver& DriverOf(Core& c) { return static_cast<SequenceDriver&>(*c.driver); }

}  // namespace
}  // namespace detail

Sequence::Sequence(Owner owner)
    : Basic(detail::NewCore(std::move(owner), std::make_unique<detail::SequenceDriver>(), 0)) {
  // Core's default ease would bend the line on which the children are placed.
  core_->ease = engine::Ease::Linear;
}

Sequence& Sequence::Place(Where where, float at, const std::shared_ptr<detail::Core>& child) {
  if (!core_ || !child || child->ended) return *this;
  if (core_->started) throw std::logic_error("a sequence cannot change once it has started");
  if (child->started) throw std::logic_error("a tween that has started cannot go into a sequence");
  if (child->nested) throw std::logic_error("a tween can be in one sequence only");
  if (child == core_) throw std::logic_error("a sequence cannot contain itself");
  if (auto* inner = dynamic_cast<detail::SequenceDriver*>(child->driver.get()); inner && inner->Contains(core_.get()))
    throw std::logic_error("a sequence cannot contain itself");
  auto& seq = detail::DriverOf(*core_);
  if (child->loops < 0) {
    LogWarning("tween", "a tween that loops forever runs once inside a sequence");
    // An endless child would make the line endless, and nothing could follow it.
    child->loops = 1;
  }
  // From now on Manager::Step passes the child over and drops it from the roots.
  child->nested = true;
  // Appending A of 1 s and B of 2 s puts them at 0 and 1 with length 3; joining C of 0.5 s puts it
  // at 1 beside B, and the length stays 3.
  double start = seq.length;
  if (where == Where::Join) start = seq.lastStart;
  if (where == Where::Insert) start = detail::SafeSeconds(at);
  seq.lastStart = start;
  auto pos = std::upper_bound(seq.entries.begin(), seq.entries.end(), start,
                              [](double s, const auto& e) { return s < e.start; });
  seq.entries.insert(pos, {start, child});
  // Full() includes the child's delay and loops as they are now; changing them after placing does
  // not move the length.
  seq.length = std::max(seq.length, start + child->Full());
  core_->duration = seq.length;
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!core_) return *this;
  if (core_->started) throw std::logic_error("a sequence cannot change once it has started");
  auto& seq = detail::DriverOf(*core_);
  // lastStart stays, so a Join after the interval still goes beside the last child.
  seq.length += detail::SafeSeconds(seconds);
  core_->duration = seq.length;
  return *this;
}

Sequence& Sequence::PlaceCallback(Where where, float at, Owner owner, std::function<void()> f) {
  if (!core_) return *this;
  // A child of zero length completes as soon as the line reaches it, and once more in every loop
  // that rewinds it.
  auto child = detail::NewCore(owner, std::make_unique<detail::NullDriver>(), 0);
  child->handlers[static_cast<int>(detail::Slot::Complete)] =
      std::make_shared<detail::Core::Handler>(std::move(owner), std::move(f));
  return Place(where, at, child);
}

// --- node tweens -----------------------------------------------------------------------------------------------

namespace {

// A field of a node, read and set by functions of no state: the value driver's span without its two wrapped
// functions, which a node handle does not fit in without allocating.
template <class T, class Get, class Set>
class NodeFieldDriver final : public detail::Driver {
 public:
  NodeFieldDriver(Ref<Node> node, Get get, Set set, T end) : node_(node), get_(get), set_(set), span_(end) {}
  void Begin(bool relative, bool from) override { span_.Begin(get_(*node_), relative, from); }
  void Apply(float t, int64_t loop, LoopType type) override { set_(*node_, span_.At(t, loop, type)); }

 private:
  Ref<Node> node_;
  // The accessors are lambdas without captures, so they need take no room in the driver.
  [[no_unique_address]] Get get_;
  [[no_unique_address]] Set set_;
  detail::Span<T> span_;
};

template <class T, class Get, class Set>
Tween NodeValue(Ref<Node> node, Get get, Set set, T end, float duration) {
  // The node is both the Core's target and the driver's, so the Core's alive checks also cover the
  // driver's use of the node.
  return Tween(detail::NewCore(node, std::make_unique<NodeFieldDriver<T, Get, Set>>(node, get, set, end), duration));
}

class RotateDriver final : public detail::Driver {
 public:
  RotateDriver(Ref<Node> node, float degrees, RotateMode mode) : node_(node), given_(degrees), mode_(mode) {}
  void Begin(bool relative, bool from) override {
    const float current = node_->rotation;
    const float target = relative ? current + given_ : given_;
    start_ = from ? target : current;
    end_ = from ? current : target;
    // From 350 to 10 the remainder of -340 is 20, so the path runs on to 370 rather than back
    // through 340 degrees.
    pathEnd_ = mode_ == RotateMode::Shortest ? start_ + std::remainder(end_ - start_, 360.f) : end_;
  }
  void Apply(float t, int64_t loop, LoopType type) override {
    const float change = pathEnd_ - start_;
    // Each Incremental loop carries on by one full change from where the loop before it ended.
    const float shift = type == LoopType::Incremental ? change * static_cast<float>(loop) : 0.f;
    float v = start_ + shift + change * t;
    if (t == 0) v = start_ + shift;
    if (t == 1) v = shift == 0 ? end_ : pathEnd_ + shift;  // the angle asked for, not its equivalent
    node_->rotation = v;
  }

 private:
  Ref<Node> node_;
  float given_;
  RotateMode mode_;
  float start_ = 0, end_ = 0, pathEnd_ = 0;
};

class PunchDriver final : public detail::Driver {
 public:
  PunchDriver(Ref<Node> node, Vec2 Node::* field, Vec2 punch, int vibrato, float elasticity)
      : node_(node),
        field_(field),
        punch_(punch),
        vibrato_(std::max(vibrato, 1)),
        elasticity_(std::isfinite(elasticity) ? std::clamp(elasticity, 0.f, 1.f) : 1.f) {}
  // The rest value is what the field holds at the start, and the punch returns to exactly that at
  // both ends.
  void Begin(bool, bool) override { rest_ = (*node_).*field_; }
  void Apply(float t, int64_t, LoopType) override {
    float wave = 0;
    if (t > 0 && t < 1) {
      // vibrato counts the half swings and the last factor fades them out: with 10, the first peak
      // at t = 0.05 reaches 0.95 of the punch. Swings to the far side are scaled by the
      // elasticity, so 0 keeps the motion on one side.
      wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato_) * t) * (1 - t);
      if (wave < 0) wave *= elasticity_;
    }
    (*node_).*field_ = wave == 0 ? rest_ : rest_ + punch_ * wave;
  }

 private:
  Ref<Node> node_;
  Vec2 Node::* field_;
  Vec2 punch_;
  int vibrato_;
  float elasticity_;
  Vec2 rest_;
};

class PathDriver final : public detail::Driver {
 public:
  PathDriver(Ref<Node> node, std::vector<Vec2> points) : node_(node), given_(std::move(points)) {}
  void Begin(bool relative, bool from) override {
    const Vec2 start = node_->position;
    // The path begins at the node's present position, so there is a point even when none was
    // given.
    points_ = {start};
    for (Vec2 p : given_) points_.push_back(relative ? start + p : p);
    if (from) std::reverse(points_.begin(), points_.end());
    // Distance from the start to each point: segments of 3 and 4 give 0, 3, 7.
    lengths_ = {0};
    for (size_t i = 1; i < points_.size(); ++i)
      lengths_.push_back(lengths_.back() + Distance(points_[i - 1], points_[i]));
  }
  void Apply(float t, int64_t loop, LoopType type) override {
    const Vec2 shift =
        type == LoopType::Incremental ? (points_.back() - points_.front()) * static_cast<float>(loop) : Vec2{};
    node_->position = shift + At(t);
  }

 private:
  Vec2 At(float t) const {
    const float total = lengths_.back();
    if (t == 0) return points_.front();
    // Also catches a single point or points that all coincide, where there is no segment to
    // search.
    if (t == 1 || total <= 0) return points_.back();
    // Measured along the path, so speed does not depend on how the points are spaced. With lengths
    // 0, 3, 7 and t = 0.5, d is 3.5, which is 0.125 into the second segment.
    const float d = total * t;
    // The segment holding d; overshooting eases run on along the first or last segment.
    size_t i = 1;
    while (i + 1 < points_.size() && lengths_[i] < d) ++i;
    while (i > 1 && lengths_[i - 1] > d) --i;
    const float span = lengths_[i] - lengths_[i - 1];
    // Repeated points make a segment of length 0, which must not be divided by.
    const float u = span > 0 ? (d - lengths_[i - 1]) / span : 1.f;
    return Lerp(points_[i - 1], points_[i], u);
  }

  Ref<Node> node_;
  std::vector<Vec2> given_;
  std::vector<Vec2> points_;
  std::vector<float> lengths_;
};

}  // namespace

Tween Move(Ref<Node> node, Vec2 to, float duration) {
  return NodeValue(node, [](Node& n) { return n.position; }, [](Node& n, Vec2 v) { n.position = v; }, to, duration);
}

Tween MoveX(Ref<Node> node, float x, float duration) {
  return NodeValue(node, [](Node& n) { return n.position.x; }, [](Node& n, float v) { n.position.x = v; }, x, duration);
}

Tween MoveY(Ref<Node> node, float y, float duration) {
  return NodeValue(node, [](Node& n) { return n.position.y; }, [](Node& n, float v) { n.position.y = v; }, y, duration);
}

Tween Scale(Ref<Node> node, float to, float duration) { return Scale(node, Vec2{to, to}, duration); }

Tween Scale(Ref<Node> node, Vec2 to, float duration) {
  return NodeValue(node, [](Node& n) { return n.scale; }, [](Node& n, Vec2 v) { n.scale = v; }, to, duration);
}

Tween Size(Ref<Node> node, Vec2 to, float duration) {
  return NodeValue(node, [](Node& n) { return n.size; }, [](Node& n, Vec2 v) { n.size = v; }, to, duration);
}

Tween Rotate(Ref<Node> node, float degrees, float duration, RotateMode mode) {
  // Starts from the rotation the node has when the tween begins, not when it is built.
  return Tween(detail::NewCore(node, std::make_unique<RotateDriver>(node, degrees, mode), duration));
}

Tween PunchPosition(Ref<Node> node, Vec2 punch, float duration, int vibrato, float elasticity) {
  return Tween(detail::NewCore(node, std::make_unique<PunchDriver>(node, &Node::position, punch, vibrato, elasticity),
                               duration));
}

Tween PunchScale(Ref<Node> node, Vec2 punch, float duration, int vibrato, float elasticity) {
  return Tween(
      detail::NewCore(node, std::make_unique<PunchDriver>(node, &Node::scale, punch, vibrato, elasticity), duration));
}

Tween Path(Ref<Node> node, std::vector<Vec2> points, float duration) {
  return Tween(detail::NewCore(node, std::make_unique<PathDriver>(node, std::move(points)), duration));
}

// --- killing by target or id -------------------------------------------------------------------------------------

namespace {
template <class Match>
void KillWhere(Match match, bool complete) {
  // Asking first avoids making a manager just to find it has no tweens.
  if (!detail::manager.Exists()) return;
  const auto roots = detail::manager->roots;  // kill callbacks may start new tweens
  for (const auto& c : roots)
    if (!c->ended && !c->nested && match(*c)) detail::KillCore(c, complete);
}
}  // namespace

void Kill(Owner target, bool complete) {
  const ObjectId id = target.ObjectIdOrNone();
  // Without this, a target that has no object would match every tween whose own target has none.
  if (id.serial == 0) return;
  KillWhere([id](const detail::Core& c) { return c.target.ObjectIdOrNone() == id; }, complete);
}

void KillById(std::string_view id, bool complete) {
  KillWhere([id](const detail::Core& c) { return c.id == id; }, complete);
}

}  // namespace engine::tween
