// Named animations over the node's Animator: one state per animation, behind a still state that it starts in.
#include "engine/anim/skeleton_view.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
constexpr const char* kStill = "";  // the state before the first play and after Stop
}

Animator& SkeletonView::Anim() {
  Animator* a = GetNode().Get<Animator>();
  if (a) return *a;
  a = &GetNode().Add<Animator>();
  a->AddState(kStill);
  a->OnStateEnd.Add(this, [this](const std::string& state) {
    if (state == playing_) done_.Set(true);
  });
  return *a;
}

void SkeletonView::AddAnimation(ClipPtr clip) {
  if (!clip) return;
  Anim().AddState(clip->name, clip);
  auto same = std::find_if(order_.begin(), order_.end(), [&](const ClipPtr& c) { return c->name == clip->name; });
  if (same != order_.end()) {
    *same = clip;
  } else {
    order_.push_back(clip);
  }
  clips_[clip->name] = std::move(clip);
}

bool SkeletonView::HasAnimation(std::string_view name) const { return clips_.find(name) != clips_.end(); }

ClipPtr SkeletonView::Animation(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

Completion<bool> SkeletonView::Play(std::string_view name, bool loop) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    LogWarning("anim", "skeleton '{}' has no animation '{}'", GetNode().Name(), name);
    Completion<bool> none;
    none.Set(false);
    return none;
  }
  auto previous = done_;
  done_ = {};
  playing_ = it->first;
  Animator& a = Anim();
  a.SetStateClip(playing_, it->second, loop);
  a.Play(playing_);
  previous.Set(false);  // after the switch, so that a waiter that plays again finds the new state
  return done_;
}

void SkeletonView::Stop() {
  auto previous = done_;
  done_ = {};
  playing_.clear();
  Anim().Play(kStill);
  previous.Set(false);
}

}  // namespace engine
