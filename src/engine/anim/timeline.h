// Timeline: a cut-scene on one node. Keyframe clips and runners of one's own are laid on one time line and played
// once through, clips through the same player as the Animator's, with the same event rule.
//
//   auto& timeline = root.Add<Timeline>();
//   timeline.Add(chapterClip).Add(std::make_shared<ScrollRunner>(content, 0.f, 0.5f), 1.f, 0.2f);
//   co_await timeline.Play();
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/event.h"
#include "engine/core/task.h"

namespace engine {

// A kind of clip of one's own, told when its span starts, every frame inside it, and when it stops: at its end, or
// when the timeline pauses or stops (a resumed timeline starts it again).
class TimelineRunner {
 public:
  virtual ~TimelineRunner() = default;
  virtual void OnStart() {}
  virtual void OnFrame(float /*seconds*/) {}  // the part of this frame inside the span
  virtual void OnStop() {}
};

class Timeline : public detail::ClipComponent {
 public:
  // A clip over this node's subtree, played once over its length from `start` (default: the end of the time line).
  Timeline& Add(ClipPtr clip, std::optional<float> start = {});
  Timeline& Add(std::shared_ptr<TimelineRunner> runner, float duration, std::optional<float> start = {});

  // Plays on from where it stands, or from the start once it has ended or was stopped. The completion is true when
  // play reaches the end, false when Stop comes first.
  Completion<bool> Play();
  void Pause();
  // Back to the start; running runners stop.
  void Stop();
  bool IsPlaying() const { return playing_; }
  float Time() const { return static_cast<float>(time_); }
  float Duration() const { return static_cast<float>(end_); }

  // Every clip event, by name.
  Event<const std::string&> OnEvent;

 protected:
  void Advance(float seconds) override;

 private:
  struct Entry {
    double start;
    double length;
    ClipPtr clip;
    std::shared_ptr<TimelineRunner> runner;
    bool running = false;
    bool done = false;
    ClipPlayer player;
  };
  void Rewind();
  void StopRunners();

  std::vector<Entry> entries_;
  double end_ = 0;
  double time_ = 0;
  bool playing_ = false;
  bool fresh_ = true;        // nothing played since the start: events at the start time are still due
  uint64_t generation_ = 0;  // counts plays, pauses and stops: a callback that changes them ends the step
  Completion<bool> done_;
};

}  // namespace engine
