// Sampling keys, crossing events and binding clips to nodes; the registry that advances clip components.
#include "engine/anim/clip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/animate_phase.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
// A frame that jumps over more loops of a clip than this fires the events of the last ones only.
constexpr double kMaxLoopsCrossed = 10000;

PropertyValue Mix(const PropertyValue& a, const PropertyValue& b, float u) {
  return std::visit(
      [&](const auto& x) -> PropertyValue {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) {
          return x;
        } else {
          return Lerp(x, std::get<T>(b), u);
        }
      },
      a);
}
}  // namespace

float Clip::Length() const {
  if (length > 0) return length;
  float end = 0;
  for (const auto& t : tracks)
    if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
  for (const auto& e : events) end = std::max(end, e.time);
  return end;
}

PropertyValue Sample(const Track& track, float time) {
  const auto& keys = track.keys;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  float u = span > 0 ? (time - a.time) / span : 1.f;
  switch (a.interp) {
    case Interp::Step: return a.value;
    case Interp::Smooth: u = u * u * (3 - 2 * u); break;
    case Interp::Linear: break;
  }
  return Mix(a.value, b.value, u);
}

void CrossEvents(const Clip& clip, bool loop, double from, double to, bool fromIncluded,
                 const std::function<bool(const ClipEvent&)>& fire) {
  if (clip.events.empty() || to < from || (to == from && !fromIncluded)) return;  // an empty span holds no event
  std::vector<const ClipEvent*> sorted;
  for (const auto& e : clip.events) sorted.push_back(&e);
  // Equal times keep the clip's order (the pointers are in it).
  std::sort(sorted.begin(), sorted.end(),
            [](auto* a, auto* b) { return a->time < b->time || (a->time == b->time && a < b); });
  auto inside = [&](double t) { return (fromIncluded ? t >= from : t > from) && t <= to; };

  const double length = clip.Length();
  if (!loop || length <= 0) {
    for (const ClipEvent* e : sorted)
      if (inside(e->time) && !fire(*e)) return;
    return;
  }
  const double last = std::floor(to / length);
  const double first = std::max(std::floor(std::max(from, 0.0) / length), last - kMaxLoopsCrossed);
  for (double k = first; k <= last; ++k)
    for (const ClipEvent* e : sorted) {
      const double at = k * length + std::clamp(static_cast<double>(e->time), 0.0, length);
      if (inside(at) && !fire(*e)) return;
    }
}

// --- binding -----------------------------------------------------------------------------------------------------

void ClipPlayer::Bind(Node& root, ClipPtr clip) {
  clip_ = std::move(clip);
  targets_.clear();
  if (!clip_) return;
  for (const Track& track : clip_->tracks) {
    Node* node = track.path.empty() ? &root : root.Find(track.path);
    const Property* property = Properties::Instance().Find(track.property);
    auto skip = [&](const char* why) {
      LogWarning("anim", "clip '{}' skips its track '{}' of '{}': {}", clip_->name, track.property, track.path, why);
    };
    if (!node) {
      skip("no such node");
      continue;
    }
    if (!property) {
      skip("no such property");
      continue;
    }
    if (track.keys.empty()) continue;
    bool ok = true;
    for (size_t i = 0; i < track.keys.size() && ok; ++i)
      ok = KindOf(track.keys[i].value) == property->kind && (i == 0 || track.keys[i - 1].time <= track.keys[i].time);
    if (!ok) {
      skip("keys out of time order or of another kind than the property");
      continue;
    }
    targets_.push_back({*node, property, &track});
  }
}

void ClipPlayer::Clear() {
  clip_.reset();
  targets_.clear();
}

void ClipPlayer::Pose(float time) const {
  for (const Target& t : targets_)
    if (Node* n = t.node.Alive()) t.property->set(*n, Sample(*t.track, time));
}

// --- the components that play clips --------------------------------------------------------------------------

namespace detail {

// The clip components that are awake, in creation order, and the clocks their steps have counted: one that
// sleeps is taken off the list at the end of the step and put back in its place when it wakes, so that the step
// visits only those that may change something.
struct ClipComponents {
  struct Entry {
    uint64_t order;
    Ref<ClipComponent> component;
  };
  std::vector<Entry> list;
  uint64_t made = 0;
  std::array<double, 2> clock{};   // seconds stepped, scaled and real
  std::array<float, 2> current{};  // those of the step under way
  bool stepping = false;
  size_t at = 0;  // the entry whose turn it is, while stepping

  ClipComponents() {
    UseAnimateSlot(AnimateSlot::Animators, [this] { Step(); });
  }

  void Step() {
    const FrameTime& time = Application::Current().Time();
    current = {time.deltaTime, time.unscaledDeltaTime};
    clock[0] += static_cast<double>(current[0]);
    clock[1] += static_cast<double>(current[1]);
    stepping = true;
    bool leaving = false;
    for (at = 0; at < list.size(); ++at) {  // ones made or woken meanwhile join in their place
      ClipComponent* c = list[at].component.Alive();
      if (!c || c->asleep_) {
        leaving = true;
        continue;
      }
      if (!c->IsActiveAndEnabled()) continue;
      try {
        c->Advance(c->unscaledTime ? current[1] : current[0]);
      } catch (...) {
        ReportException(std::current_exception(), "animator");
      }
      leaving = leaving || c->asleep_;
    }
    stepping = false;
    // One destroyed after its turn goes at the next step.
    if (leaving)
      std::erase_if(list, [](const Entry& e) {
        ClipComponent* c = e.component.Alive();
        if (c && c->asleep_) c->listed_ = false;
        return !c || c->asleep_;
      });
  }

  // The clock of `c` as of its last turn: this step's seconds count once its turn in it has come.
  double Now(const ClipComponent& c) const {
    const size_t u = c.unscaledTime ? 1 : 0;
    const bool ahead = stepping && at < list.size() && c.order_ > list[at].order;
    return clock[u] - (ahead ? static_cast<double>(current[u]) : 0.0);
  }

  void Sleep(ClipComponent& c) {
    c.asleep_ = true;
    c.counting_ = true;
    c.sleptAt_ = Now(c);
    c.slept_ = 0;
  }

  double Wake(ClipComponent& c) {
    if (!c.asleep_) return 0;
    const double slept = c.slept_ + (c.counting_ ? Now(c) - c.sleptAt_ : 0.0);
    c.asleep_ = false;
    c.counting_ = false;
    c.slept_ = 0;
    if (!c.listed_) {
      auto place = std::lower_bound(list.begin(), list.end(), c.order_,
                                    [](const Entry& e, uint64_t order) { return e.order < order; });
      const bool before = stepping && static_cast<size_t>(place - list.begin()) <= at;
      list.insert(place, {c.order_, Ref<ClipComponent>(&c)});
      if (before) ++at;  // the entry whose turn it is moved up one
      c.listed_ = true;
    }
    return slept;
  }
};

namespace {
RunLocal<ClipComponents> clipComponents;
}

ClipComponent::ClipComponent() {
  ClipComponents& all = *clipComponents;
  order_ = ++all.made;
  all.list.push_back({order_, Ref<ClipComponent>(this)});
}

void ClipComponent::Sleep() { clipComponents->Sleep(*this); }

double ClipComponent::Wake() { return asleep_ ? clipComponents->Wake(*this) : 0.0; }

void ClipComponent::OnEnable() {
  if (asleep_ && !counting_) {
    counting_ = true;
    sleptAt_ = clipComponents->Now(*this);
  }
}

void ClipComponent::OnDisable() {
  if (asleep_ && counting_) {
    slept_ += clipComponents->Now(*this) - sleptAt_;
    counting_ = false;
  }
}

}  // namespace detail
}  // namespace engine
