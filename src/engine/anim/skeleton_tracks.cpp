// Tracks of a skeleton's animations: a playing entry and a queue per track, advanced with the other clip players.
#include "engine/anim/skeleton_tracks.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton_view.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
constexpr int kMostCompletesAStep = 100;  // a very long frame over a very short loop reports this many at most
}

SkeletonTracks& SkeletonTracks::Of(SkeletonView& view) { return view.GetNode().GetOrAdd<SkeletonTracks>(); }

// Callers resolve before they touch a lane, so an unknown name leaves the track playing as it was.
// A node without a SkeletonView ends in the same warning.
std::optional<SkeletonTracks::Entry> SkeletonTracks::Resolve(int track, std::string_view name, bool loop, float delay) {
  const SkeletonView* view = GetNode().Get<SkeletonView>();
  ClipPtr clip = view ? view->Animation(name) : nullptr;
  if (!clip) {
    LogWarning("anim", "skeleton '{}' has no animation '{}'", GetNode().Name(), name);
    return std::nullopt;
  }
  return Entry{TrackEntry{track, std::string(name), loop, delay}, std::move(clip)};
}

// `time` is where in the entry play starts: 0 for a direct start, the overshoot for a queued one.
// The new generation tells an Advance under way that a handler replaced the entry. The queue and
// nextAt are left to the caller.
void SkeletonTracks::Begin(Lane& lane, Entry entry, double time) {
  // Binds before the move below empties `entry`.
  lane.player.Bind(GetNode(), entry.clip);
  lane.current = std::move(entry);
  lane.time = time;
  lane.completed = false;
  ++lane.generation;
  Pose(lane);
}

// Sets when the front entry is due, on the clock of the current one. In a 2 s loop at time 3 with
// a delay of 0.5, the loop under way ends at (1 + 1) * 2 = 4, so nextAt is 4.5. A negative delay
// counts as 0.
void SkeletonTracks::Schedule(Lane& lane) {
  if (lane.queue.empty()) return;
  double base = lane.time;
  if (lane.current) {
    const double length = lane.current->clip->Length();
    if (!lane.current->info.loop) {
      base = std::max(length, lane.time);  // a finished once-entry: from now
    } else if (length > 0) {
      base = (std::floor(lane.time / length) + 1) * length;  // the end of the loop under way
    }
  }
  lane.nextAt = base + std::max(0.f, lane.queue.front().info.delay);
}

// A loop wraps, so a 2 s clip at time 5 shows 1; an entry played once holds its end.
void SkeletonTracks::Pose(const Lane& lane) const {
  if (!lane.current) return;
  const double length = lane.current->clip->Length();
  double t = lane.time;
  if (lane.current->info.loop) {
    t = length > 0 ? std::fmod(t, length) : 0;
  } else {
    t = std::min(t, length);
  }
  lane.player.Pose(static_cast<float>(t));
}

bool SkeletonTracks::SetAnimation(int track, std::string_view name, bool loop) {
  auto entry = Resolve(track, name, loop, 0);
  if (!entry) return false;
  Lane& lane = lanes_[track];
  lane.queue.clear();
  // A copy, since the entry is moved away and a handler may replace the lane's current one.
  const TrackEntry info = entry->info;
  Begin(lane, std::move(*entry), 0);
  OnStart.Raise(info);
  return true;
}

bool SkeletonTracks::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  auto entry = Resolve(track, name, loop, delay);
  if (!entry) return false;
  Lane& lane = lanes_[track];
  if (!lane.current && lane.queue.empty()) {
    if (delay <= 0) {
      const TrackEntry info = entry->info;
      Begin(lane, std::move(*entry), 0);
      OnStart.Raise(info);
      return true;
    }
    // Advance moves the clock of an idle lane too; restarted here, the delay runs from this call.
    lane.time = 0;
  }
  lane.queue.push_back(std::move(*entry));
  // Entries further back are scheduled when they reach the front, as their start depends on the
  // entry then playing.
  if (lane.queue.size() == 1) Schedule(lane);
  return true;
}

// Raises no event and leaves the nodes in their last pose.
void SkeletonTracks::ClearTrack(int track) {
  auto it = lanes_.find(track);
  if (it == lanes_.end()) return;
  Lane& lane = it->second;
  lane.current.reset();
  lane.player.Clear();
  lane.queue.clear();
  lane.time = 0;
  ++lane.generation;
}

// Points into the lane, so it is good only until the track's entry changes.
const TrackEntry* SkeletonTracks::Current(int track) const {
  auto it = lanes_.find(track);
  return it != lanes_.end() && it->second.current ? &it->second.current->info : nullptr;
}

size_t SkeletonTracks::QueuedCount(int track) const {
  auto it = lanes_.find(track);
  return it == lanes_.end() ? 0 : it->second.queue.size();
}

void SkeletonTracks::Advance(float seconds) {
  if (seconds <= 0) return;
  // Handlers may start, queue or clear entries on any track: lanes stay in the map, and a lane whose generation
  // changed under a handler ends its step there.
  for (auto& [track, lane] : lanes_) {
    const uint64_t generation = lane.generation;
    const double before = lane.time;
    lane.time += seconds;
    if (lane.current) {
      const TrackEntry info = lane.current->info;
      const double length = lane.current->clip->Length();
      int completes = 0;
      if (!info.loop) {
        // An entry played once stays current after its end; `completed` keeps it from reporting
        // again on later steps.
        completes = !lane.completed && lane.time >= length ? 1 : 0;
        lane.completed = lane.completed || completes > 0;
      } else if (length > 0) {
        // Counts the loop ends crossed: with length 2, going from 3.5 to 6.1 gives 3 - 1 = 2.
        completes = static_cast<int>(std::floor(lane.time / length) - std::floor(before / length));
      } else {
        completes = 1;
      }
      completes = std::min(completes, kMostCompletesAStep);
      bool changed = false;
      for (int i = 0; i < completes && !changed; ++i) {
        OnComplete.Raise(info);
        changed = lane.generation != generation;
      }
      if (changed) continue;
    }
    // A long frame may start several entries in turn. One due at 4 when the clock reads 4.3 begins
    // at 0.3, so no time is lost between entries.
    while (!lane.queue.empty() && lane.time >= lane.nextAt) {
      Entry next = std::move(lane.queue.front());
      lane.queue.pop_front();
      const TrackEntry info = next.info;
      Begin(lane, std::move(next), lane.time - lane.nextAt);
      // Needs the new entry and its clock, so it follows Begin; done before OnStart, it lets
      // handlers find the lane complete.
      Schedule(lane);
      // Read again because Begin itself raised the generation; only a change made by a handler
      // should end the loop.
      const uint64_t started = lane.generation;
      OnStart.Raise(info);
      if (lane.generation != started) break;
    }
  }
  // Posed after all handlers have run; where two tracks drive the same property, the lane visited
  // later wins.
  for (const auto& [track, lane] : lanes_) Pose(lane);
}

}  // namespace engine
