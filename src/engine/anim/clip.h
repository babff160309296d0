// Keyframe clips: tracks of keys over named node properties (properties.h) and named events at times. One player
// samples them for the Animator, the Timeline and the SkeletonView, and one rule fires their events: an event fires
// once each time play crosses its time, also when a frame jumps over it, never twice on a frame boundary.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/properties.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {

class Node;

enum class Interp {
  Linear,
  Step,    // holds the key's value until the next key
  Smooth,  // eases in and out between the two keys
};

struct Key {
  float time;
  PropertyValue value;
  Interp interp = Interp::Linear;  // from this key to the next; values of "active" always step
};

struct Track {
  std::string path{};       // of the target below the player's node, names separated by '/'; empty: the node itself
  std::string property{};   // a registered property name
  std::vector<Key> keys{};  // in time order, values of the property's kind
};

struct ClipEvent {
  float time;
  std::string name;
};

struct Clip {
  std::string name{};
  float length = 0;  // seconds; 0: the time of the last key or event
  bool loop = false;
  std::vector<Track> tracks{};
  std::vector<ClipEvent> events{};

  float Length() const;
};

using ClipPtr = std::shared_ptr<const Clip>;

// The value of `track` at `time`; the first key's value before it, the last one's after it.
PropertyValue Sample(const Track& track, float time);

// Calls `fire` for each event crossed when play moves from `from` to `to`, in seconds on the clip's unrolled time
// line: played as a loop (`loop`, whatever the clip's own flag), the clip repeats every Length(), so an event at 0.2
// of a 1 s loop lies at 0.2, 1.2, 2.2... The span is (from, to], or [from, to] when `fromIncluded` (play has just
// begun at `from`). Events come in time order; `fire` returns false to stop (the player changed state).
void CrossEvents(const Clip& clip, bool loop, double from, double to, bool fromIncluded,
                 const std::function<bool(const ClipEvent&)>& fire);

// A clip bound to the nodes and properties it drives below one node.
class ClipPlayer {
 public:
  // Resolves the clip's paths and properties now; a track whose node or property is missing, or whose keys are
  // out of order or of the wrong kind, is skipped with a warning.
  void Bind(Node& root, ClipPtr clip);
  void Clear();
  const ClipPtr& Bound() const { return clip_; }
  // Sets every track's value at clip time `time` (within 0..Length()).
  void Pose(float time) const;

 private:
  struct Target {
    Ref<Node> node;
    const Property* property;
    const Track* track;
  };
  ClipPtr clip_;
  std::vector<Target> targets_;
};

namespace detail {

// A component that the Animate phase advances after the tweens, in creation order, while it is active and
// enabled: animators and timelines. One that has nothing to do until something it reads changes sleeps, and the
// step passes it by until it wakes; it is then advanced in its turn as before.
class ClipComponent : public Component {
 public:
  bool unscaledTime = false;  // real time, unaffected by the time scale

 protected:
  ClipComponent();
  virtual void Advance(float seconds) = 0;
  // Called from Advance: no step would change anything until Wake.
  void Sleep();
  // Back into the step, in its place in creation order; the seconds of its clock that the steps counted while it
  // slept and was active and enabled (0 for one that was awake).
  double Wake();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct ClipComponents;
  uint64_t order_ = 0;     // creation order
  bool listed_ = true;     // in the step's list
  bool asleep_ = false;    // passed by (and taken off the list at the end of a step)
  bool counting_ = false;  // asleep, active and enabled: the steps since `sleptAt_` count
  double sleptAt_ = 0;     // the clock when it fell asleep or was enabled again
  double slept_ = 0;       // seconds counted before it was last disabled
};

}  // namespace detail
}  // namespace engine
