// Sampling keys, crossing events and binding clips to nodes; the registry that advances clip components.
#include "engine/anim/clip.h"

#include <algorithm>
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

struct ClipComponents {
  std::vector<Ref<ClipComponent>> list;
  ClipComponents() {
    UseAnimateSlot(AnimateSlot::Animators, [this] { Step(); });
  }
  void Step() {
    const FrameTime& time = Application::Current().Time();
    bool gone = false;
    for (size_t i = 0; i < list.size(); ++i) {  // ones made meanwhile join at the end
      ClipComponent* c = list[i].Alive();
      gone = gone || !c;
      if (!c || !c->IsActiveAndEnabled()) continue;
      try {
        c->Advance(c->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
      } catch (...) {
        ReportException(std::current_exception(), "animator");
      }
    }
    // One destroyed after its turn goes at the next step.
    if (gone) std::erase_if(list, [](const auto& r) { return !r; });
  }
};

namespace {
RunLocal<ClipComponents> clipComponents;
}

ClipComponent::ClipComponent() { clipComponents->list.emplace_back(this); }

}  // namespace detail
}  // namespace engine
