// The timeline's step: each entry that this frame's span touches is posed or told, in the order entries were added.
#include "engine/anim/timeline.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
// Negative, infinite and NaN times all become 0, which keeps entry starts and end_ finite and
// never below zero.
double SpanSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0; }
}  // namespace

Timeline& Timeline::Add(ClipPtr clip, std::optional<float> start) {
  if (!clip) return *this;
  // Without a start the entry goes at end_, the latest end of any entry and not that of the one
  // added last: after spans 0 to 2 and 0.5 to 1.5, the next begins at 2.
  const double at = start ? SpanSeconds(*start) : end_;
  const double length = clip->Length();
  entries_.push_back({at, length, std::move(clip), nullptr, false, false, {}});
  end_ = std::max(end_, at + length);
  return *this;
}

Timeline& Timeline::Add(std::shared_ptr<TimelineRunner> runner, float duration, std::optional<float> start) {
  if (!runner) return *this;
  const double at = start ? SpanSeconds(*start) : end_;
  const double length = SpanSeconds(duration);
  entries_.push_back({at, length, nullptr, std::move(runner), false, false, {}});
  end_ = std::max(end_, at + length);
  return *this;
}

void Timeline::Rewind() {
  time_ = 0;
  fresh_ = true;
  for (auto& e : entries_) {
    e.running = false;
    e.done = false;
    e.player.Clear();
  }
}

void Timeline::StopRunners() {
  // The new generation makes an Advance that is further up the call stack return. Each running
  // flag is cleared before OnStop, so a runner that stops the timeline from there is not told
  // twice.
  ++generation_;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].running) {
      entries_[i].running = false;
      entries_[i].runner->OnStop();
    }
}

Completion<bool> Timeline::Play() {
  if (playing_) return done_;
  // After a pause done_ is still unset, so time and completion carry on. Once it is set, play
  // starts over with a new completion.
  if (done_.Done() || time_ >= end_) {
    Rewind();
    if (done_.Done()) done_ = {};
  }
  ++generation_;
  playing_ = true;
  Wake();
  return done_;
}

void Timeline::Pause() {
  if (!playing_) return;
  playing_ = false;
  StopRunners();
}

void Timeline::Stop() {
  // Read before Rewind sets time_ back to 0.
  const bool was = playing_ || time_ > 0;
  playing_ = false;
  StopRunners();
  Rewind();
  if (was || !done_.Done()) done_.Set(false);
}

void Timeline::Advance(float seconds) {
  if (!playing_) {
    Sleep();  // until it plays
    return;
  }
  const uint64_t generation = generation_;
  const double from = time_;
  const double to = std::min(from + seconds, end_);
  const bool included = fresh_;
  fresh_ = false;
  time_ = to;
  auto changed = [&] { return generation_ != generation || !IsAlive(); };

  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // For an entry at 1 with length 0.5, a frame from 0.9 to 1.1 gives a = -0.1 and b = 0.1. A
    // frame starting exactly at the entry's end no longer touches it, unless it is the first since
    // the start.
    const double a = from - e.start, b = to - e.start;  // the frame's span in the entry's own time
    const bool touches = b >= 0 && (a < e.length || (included && a <= e.length));
    if (e.clip) {
      if (!touches) continue;
      if (!e.player.Bound()) e.player.Bind(GetNode(), e.clip);
      e.player.Pose(static_cast<float>(std::clamp(b, 0.0, e.length)));
      const ClipPtr clip = e.clip;  // handlers may add entries and move the list
      CrossEvents(*clip, false, a, b, included, [&](const ClipEvent& ev) {
        OnEvent.Raise(ev.name);
        return !changed();
      });
      if (changed()) return;
      continue;
    }
    // From here the entry is reached by index and the runner through a copy, because a callback
    // may add entries and leave e dangling.
    const auto runner = e.runner;
    if (!e.running && !e.done && b >= 0) {
      entries_[i].running = true;
      runner->OnStart();
      if (changed()) return;
    }
    if (!entries_[i].running) continue;
    // Only the overlap of frame and span counts: 0.1 s in the example above, not the whole 0.2 s.
    runner->OnFrame(static_cast<float>(std::max(0.0, std::min(b, entries_[i].length) - std::max(a, 0.0))));
    if (changed()) return;
    if (b >= entries_[i].length) {
      entries_[i].running = false;
      entries_[i].done = true;
      runner->OnStop();
      if (changed()) return;
    }
  }
  if (to >= end_) {
    // Cleared before the completion is set, so that a waiter calling Play is not handed the
    // finished run.
    playing_ = false;
    done_.Set(true);
  }
}

}  // namespace engine
