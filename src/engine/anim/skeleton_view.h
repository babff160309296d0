// SkeletonView: a character or chest that plays named animations, once or looping, with a completion for each play.
// Its animations are keyframe clips on an Animator of the same node; the last pose of a once-animation stays.
//
//   auto done = chest.Play("open");
//   co_await done;      // true: it played to its end; false: another Play or Stop came first
//   chest.Play("idle", true);
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/task.h"

namespace engine {

class SkeletonView : public Component {
 public:
  // An animation by the clip's name.
  void AddAnimation(ClipPtr clip);
  bool HasAnimation(std::string_view name) const;
  // The animations in the order they were first added (one added again under its name replaces it in place).
  const std::vector<ClipPtr>& Animations() const { return order_; }
  // By name; nullptr for an unknown one.
  ClipPtr Animation(std::string_view name) const;
  // Plays `name` from its start. The completion of the play before it is set to false. An unknown name is logged
  // and answers false at once.
  Completion<bool> Play(std::string_view name, bool loop = false);
  // Stops where it stands.
  void Stop();
  // The animation last played; empty after Stop.
  const std::string& Playing() const { return playing_; }
  // Its events, by name.
  Event<const std::string&>& OnEvent() { return Anim().OnEvent; }

 private:
  Animator& Anim();
  std::map<std::string, ClipPtr, std::less<>> clips_;
  std::vector<ClipPtr> order_;
  std::string playing_;
  Completion<bool> done_;
};

}  // namespace engine
