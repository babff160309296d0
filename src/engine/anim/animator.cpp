// The animator's states, parameters, transitions and queue, and its step: transitions, then time and events, then
// transitions again, so that a state whose clip ends this frame hands over in the same frame.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
// Transitions taken one after another within one step, at most: a cycle of always-true ones stops here.
constexpr int kMaxChainedTransitions = 8;
}  // namespace

void Animator::AddState(std::string name, ClipPtr clip, std::optional<bool> loop, float stateSpeed) {
  Unsettle();
  if (const int i = Find(name); i >= 0) {
    states_[static_cast<size_t>(i)] = {std::move(name), std::move(clip), loop, stateSpeed};
    return;
  }
  states_.push_back({std::move(name), std::move(clip), loop, stateSpeed});
}

void Animator::AddTransition(AnimatorTransition transition) {
  Unsettle();
  transitions_.push_back(std::move(transition));
}

bool Animator::HasState(std::string_view name) const { return Find(name) >= 0; }

void Animator::SetStateClip(std::string_view name, ClipPtr clip, std::optional<bool> loop) {
  const int i = Find(name);
  if (i < 0) return;
  Unsettle();
  auto& s = states_[static_cast<size_t>(i)];
  s.clip = std::move(clip);
  s.loop = loop;
  if (i == current_) player_.Bind(GetNode(), s.clip);
}

int Animator::Find(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

const Animator::State* Animator::Current() const {
  return current_ >= 0 ? &states_[static_cast<size_t>(current_)] : nullptr;
}

bool Animator::Loops(const State& s) const { return s.clip && s.loop.value_or(s.clip->loop) && s.clip->Length() > 0; }

void Animator::Unsettle() {
  settled_ = false;
  // A state without a clip that slept has its time go on as if it had been stepped all along.
  if (const double slept = Wake(); slept > 0)
    if (const State* s = Current())
      time_ += slept * static_cast<double>(std::max(speed, 0.f)) * static_cast<double>(std::max(s->speed, 0.f));
}

// --- parameters --------------------------------------------------------------------------------------------------

void Animator::Set(std::string_view name, Parameter::Kind kind, float value) {
  Unsettle();
  auto it = parameters_.find(name);
  if (it == parameters_.end()) it = parameters_.emplace(std::string(name), Parameter{kind, 0}).first;
  it->second = {kind, value};
}

const Animator::Parameter* Animator::Get(std::string_view name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(std::string_view name) { Set(name, Parameter::Kind::Trigger, 1); }
void Animator::ResetTrigger(std::string_view name) { Set(name, Parameter::Kind::Trigger, 0); }
void Animator::SetBool(std::string_view name, bool value) { Set(name, Parameter::Kind::Bool, value ? 1.f : 0.f); }
void Animator::SetInt(std::string_view name, int value) { Set(name, Parameter::Kind::Int, static_cast<float>(value)); }
void Animator::SetFloat(std::string_view name, float value) { Set(name, Parameter::Kind::Float, value); }

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Get(name);
  return p && p->value != 0;
}
int Animator::GetInt(std::string_view name) const {
  const Parameter* p = Get(name);
  return p ? TruncToInt(p->value) : 0;
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Get(name);
  return p ? p->value : 0.f;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const Parameter* p = Get(c.parameter);
  const float v = p ? p->value : 0.f;  // a parameter never set reads as false or zero
  switch (c.op) {
    case AnimatorCondition::Op::If: return v != 0;
    case AnimatorCondition::Op::IfNot: return v == 0;
    case AnimatorCondition::Op::Greater: return v > c.threshold;
    case AnimatorCondition::Op::Less: return v < c.threshold;
    case AnimatorCondition::Op::Equals: return v == c.threshold;
    case AnimatorCondition::Op::NotEquals: return v != c.threshold;
  }
  return false;
}

// --- playing -------------------------------------------------------------------------------------------------

const std::string& Animator::CurrentState() const {
  static const std::string none;
  const State* s = Current();
  return s ? s->name : none;
}

float Animator::NormalizedTime() const {
  const State* s = Current();
  if (!s) return 0;
  const float length = s->clip ? s->clip->Length() : 0.f;
  return length > 0 ? static_cast<float>(time_ / length) : 1.f;
}

double Animator::ExactNormalizedTime(const State& s) const {
  // In double, as the clip's time is kept: rounded to a float, a time just short of the end would already read
  // as 1, and an exit there would skip the events at the clip's end.
  const double length = s.clip ? s.clip->Length() : 0.0;
  return length > 0 ? time_ / length : 1.0;
}

double Animator::QueueTime(const State& s) const {
  if (!s.clip) return time_;
  const double length = s.clip->Length();
  if (!Loops(s)) return length;
  return (std::floor(time_ / length) + 1) * length;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const int i = Find(state);
  if (i < 0) {
    LogWarning("anim", "animator on '{}' has no state '{}'", GetNode().Name(), state);
    return;
  }
  Enter(i, normalizedTime);
}

void Animator::Queue(std::string_view state) {
  Unsettle();
  if (queue_.empty())
    if (const State* s = Current()) queueAt_ = QueueTime(*s);
  queue_.emplace_back(state);
}

void Animator::Enter(int index, float normalizedTime) {
  const uint64_t entry = ++entry_;
  Unsettle();
  if (const State* old = Current()) {
    const std::string name = old->name;
    OnStateExit.Raise(name);
    if (entry_ != entry) return;  // the exit callback went somewhere else
  }
  current_ = index;
  const State s = states_[static_cast<size_t>(index)];
  player_.Bind(GetNode(), s.clip);
  const double length = s.clip ? s.clip->Length() : 0.0;
  const double t = std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.0;
  time_ = (Loops(s) ? t : std::min(t, 1.0)) * length;
  fresh_ = true;
  endRaised_ = false;
  if (!queue_.empty()) queueAt_ = QueueTime(s);
  if (s.clip) player_.Pose(static_cast<float>(Loops(s) ? std::fmod(time_, length) : time_));
  OnStateEnter.Raise(s.name);
}

// Whether time alone can change what the transitions take: a queued state moves on at a time, and an exit time is
// crossed while the clip plays (a state without a clip, or one whose clip has played to its end and stays there,
// stands still at a normalised time of 1).
bool Animator::WaitsOnTime(const State& s) const {
  if (!queue_.empty()) return true;
  if (!s.clip || (!Loops(s) && time_ >= s.clip->Length())) return false;
  return std::any_of(transitions_.begin(), transitions_.end(),
                     [&s](const auto& t) { return t.exitTime && (t.from.empty() || t.from == s.name); });
}

double Animator::Later(const State& s, double from, float seconds) const {
  return from + static_cast<double>(seconds) * std::max(speed, 0.f) * std::max(s.speed, 0.f);
}

void Animator::Transitions() {
  if (settled_) return;
  for (int chained = 0; chained < kMaxChainedTransitions; ++chained) {
    const State* current = Current();
    if (!current) return;
    if (!queue_.empty() && time_ >= queueAt_) {
      const int next = Find(queue_.front());
      queue_.pop_front();
      if (next >= 0) Enter(next, 0);
      continue;
    }
    int taken = -1;
    for (const bool fromAny : {true, false}) {
      for (size_t i = 0; i < transitions_.size() && taken < 0; ++i) {
        const auto& t = transitions_[i];
        if (fromAny ? !t.from.empty() : t.from != current->name) continue;
        const int to = Find(t.to);
        if (to < 0 || (fromAny && to == current_ && !t.toSelf)) continue;
        if (t.exitTime && ExactNormalizedTime(*current) < *t.exitTime) continue;
        if (std::all_of(t.conditions.begin(), t.conditions.end(), [this](const auto& c) { return Holds(c); }))
          taken = static_cast<int>(i);
      }
      if (taken >= 0) break;
    }
    if (taken < 0) {
      settled_ = !WaitsOnTime(*current);
      return;
    }
    const AnimatorTransition t = transitions_[static_cast<size_t>(taken)];
    for (const auto& c : t.conditions) {
      auto it = parameters_.find(c.parameter);
      if (it != parameters_.end() && it->second.kind == Parameter::Kind::Trigger) it->second.value = 0;
    }
    Enter(Find(t.to), 0);
  }
}

void Animator::Advance(float seconds) {
  if (!Current()) {
    if (states_.empty()) {
      Sleep();  // until a state is added
      return;
    }
    Enter(0, 0);
  }
  Transitions();
  if (const State* still = Current(); settled_ && !still->clip) {
    // Nothing to pose, cross or take: only the state's time moves on.
    time_ = Later(*still, time_, seconds);
    fresh_ = false;
    Sleep();  // until something that the transitions read changes
    return;
  }
  const State s = *Current();  // callbacks below may add states and move the list
  const uint64_t entry = entry_;
  const double length = s.clip ? s.clip->Length() : 0.0;
  const bool loops = Loops(s);
  const double from = time_;
  const bool included = fresh_;
  fresh_ = false;
  double to = Later(s, from, seconds);
  if (!loops && s.clip) to = std::min(to, length);
  time_ = to;
  if (s.clip) {
    player_.Pose(static_cast<float>(loops ? std::fmod(to, length) : to));
    CrossEvents(*s.clip, loops, from, to, included, [&](const ClipEvent& e) {
      OnEvent.Raise(e.name);
      return entry_ == entry && IsAlive();
    });
    if (entry_ != entry || !IsAlive()) return;
    if (!loops && to >= length && !endRaised_) {
      endRaised_ = true;
      OnStateEnd.Raise(s.name);
      if (entry_ != entry || !IsAlive()) return;
    }
  }
  Transitions();
}

}  // namespace engine
