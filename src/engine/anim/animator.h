// Animator: a state machine of keyframe clips on a node. States come in order (the first is where it starts),
// transitions fire on parameters (bool, int, float, trigger) and exit times, a state can be queued to follow the
// current one, and clip events are delivered by name. Panels enter and exit through one (triggers "Enter", "Exit").
//
//   auto& animator = root.Add<Animator>();
//   animator.AddState("Hidden");
//   animator.AddState("Enter", enterClip);
//   animator.AddState("Shown");
//   animator.AddTransition({.to = "Enter", .conditions = {{"Enter"}}});      // from any state, on the trigger
//   animator.AddTransition({.from = "Enter", .to = "Shown", .exitTime = 1});  // when the clip has played
//   animator.On("OnEnterEnd", this, [this] { OnEnterEnd(); });
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/event.h"

namespace engine {

struct AnimatorCondition {
  enum class Op {
    If,     // a trigger is set, or a bool is true
    IfNot,  // a bool is false
    Greater,
    Less,
    Equals,
    NotEquals,  // an int or float against `threshold`
  };
  std::string parameter{};
  Op op = Op::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from{};  // empty: from any state (checked before the current state's own transitions)
  std::string to{};
  std::vector<AnimatorCondition> conditions{};  // all must hold; the triggers among them are used up
  std::optional<float> exitTime{};  // normalised time of `from` (loops count on: 1.5 is half way through the second)
  bool toSelf = false;              // a from-any transition may enter the state that is already playing
};

class Animator : public detail::ClipComponent {
 public:
  float speed = 1;  // 0 or more

  // Adds a state; one without a clip holds its place (an idle or shown state). `loop` overrides the clip's own.
  void AddState(std::string name, ClipPtr clip = nullptr, std::optional<bool> loop = {}, float speed = 1);
  void AddTransition(AnimatorTransition transition);
  bool HasState(std::string_view name) const;
  // The clip of a state, to change it (a skeletal view plays clips by name this way).
  void SetStateClip(std::string_view name, ClipPtr clip, std::optional<bool> loop = {});

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInt(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;  // also: is the trigger set
  int GetInt(std::string_view name) const;
  float GetFloat(std::string_view name) const;

  // Enters `state` now at `normalizedTime`: the old state's exit and this one's enter callbacks run inside the call,
  // and the pose at that time is set. Its events at that very time fire at the next step.
  void Play(std::string_view state, float normalizedTime = 0);
  // Plays `state` when the current one ends (a looping one: at the end of its current loop), after any queued before.
  void Queue(std::string_view state);

  // The state playing; empty before the first step.
  const std::string& CurrentState() const;
  // Seconds since the state was entered, over its clip's length (loops count on); 1 for a state without a clip.
  float NormalizedTime() const;

  Event<const std::string&> OnStateEnter;
  Event<const std::string&> OnStateExit;
  // A state's clip played to its end (not for looping clips); once each time the state is entered.
  Event<const std::string&> OnStateEnd;
  // Every clip event, by name.
  Event<const std::string&> OnEvent;
  // One clip event by name.
  template <class F>
    requires std::is_invocable_v<F&>
  SubscriptionId On(std::string name, Owner owner, F&& f) {
    return OnEvent.Add(std::move(owner),
                       [name = std::move(name), f = std::forward<F>(f)](const std::string& e) mutable {
                         if (e == name) f();
                       });
  }

 protected:
  void Advance(float seconds) override;

 private:
  struct State {
    std::string name;
    ClipPtr clip;
    std::optional<bool> loop;
    float speed = 1;
  };
  struct Parameter {
    enum class Kind { Bool, Int, Float, Trigger } kind;
    float value = 0;
  };
  // Something that the transitions read changed: they are looked at again, at the next step.
  void Unsettle();
  const State* Current() const;
  bool Loops(const State& s) const;
  int Find(std::string_view name) const;
  void Enter(int index, float normalizedTime);
  void Transitions();
  bool Holds(const AnimatorCondition& c) const;
  double QueueTime(const State& s) const;
  double ExactNormalizedTime(const State& s) const;
  void Set(std::string_view name, Parameter::Kind kind, float value);
  const Parameter* Get(std::string_view name) const;
  bool WaitsOnTime(const State& s) const;
  double Later(const State& s, double from, float seconds) const;

  std::vector<State> states_;
  std::vector<AnimatorTransition> transitions_;
  std::map<std::string, Parameter, std::less<>> parameters_;
  std::deque<std::string> queue_;
  double queueAt_ = 0;  // state time at which the queue moves on

  int current_ = -1;
  uint64_t entry_ = 0;  // counts state entries: a callback that changes state stops the one that called it
  double time_ = 0;     // seconds since the state was entered, at the state's speed
  bool fresh_ = true;   // no step since entering: events at the entry time are still due
  bool endRaised_ = false;
  // The last look at the transitions took none, and nothing that they read has changed since: the parameters, the
  // states, the transitions, the queue and the state playing; nor, while it matters (WaitsOnTime), the time.
  bool settled_ = false;
  ClipPlayer player_;
};

}  // namespace engine
