// SkeletonTracks: the animation state of a SkeletonView, in numbered tracks. Each track plays one of the view's
// animations and keeps a queue of those that follow it; tracks are posed in ascending order, so a higher track wins
// where two drive the same property. It poses the node itself: use it or SkeletonView::Play on one view, not both.
//
//   auto& tracks = SkeletonTracks::Of(chest);
//   tracks.SetAnimation(0, "open", false);
//   tracks.AddAnimation(0, "idle", true, 0);  // starts when "open" has played
//   tracks.OnComplete.Add(owner, [](const TrackEntry& e) { ... });
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/clip.h"
#include "engine/core/event.h"

namespace engine {

class SkeletonView;

struct TrackEntry {
  int track = 0;
  std::string animation;
  bool loop = false;
  float delay = 0;  // seconds after the entry before it completes (or after it was queued on an empty track)
};

class SkeletonTracks : public detail::ClipComponent {
 public:
  // The state of the view's node, made on first use.
  static SkeletonTracks& Of(SkeletonView& view);

  // Plays the view's animation `name` on `track` from its start, in place of what plays there and of its queue.
  // False (logged) for an animation the view lacks.
  bool SetAnimation(int track, std::string_view name, bool loop);
  // Queues `name` on `track`: it starts `delay` seconds after the last entry queued before it completes (a looping
  // one completes at the end of its current loop); on an empty track `delay` seconds from now.
  bool AddAnimation(int track, std::string_view name, bool loop, float delay);
  // Empties the track and its queue; the pose it left stays.
  void ClearTrack(int track);

  // The entry playing on the track; nullptr when none plays (a finished once-entry still counts, holding its end).
  const TrackEntry* Current(int track) const;
  size_t QueuedCount(int track) const;

  // An entry began to play.
  Event<const TrackEntry&> OnStart;
  // An entry reached the end of its animation: once for a once-entry, at the end of every loop for a looping one.
  Event<const TrackEntry&> OnComplete;

 protected:
  void Advance(float seconds) override;

 private:
  struct Entry {
    TrackEntry info;
    ClipPtr clip;
  };
  struct Lane {
    std::optional<Entry> current;
    ClipPlayer player;
    double time = 0;  // seconds since the current entry started, or since the first entry was queued on it empty
    std::deque<Entry> queue;
    double nextAt = 0;        // the track time at which the queue's first entry starts
    bool completed = false;   // a once-entry has reported its end
    uint64_t generation = 0;  // changes at every start and clear: a handler that changes the track stops the step
  };
  std::optional<Entry> Resolve(int track, std::string_view name, bool loop, float delay);
  void Begin(Lane& lane, Entry entry, double time);
  void Schedule(Lane& lane);
  void Pose(const Lane& lane) const;

  std::map<int, Lane> lanes_;
};

}  // namespace engine
