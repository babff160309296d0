// The scene curtain: a cream cover with the logo over everything. "Exit" fades it in (the switch waits for that),
// "Enter" fades it out; the clips' end events reach the SceneTransition. A curtain that starts open shows its scene
// at once; one that starts closed waits for its scene's controller to open it.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "kit/kit.h"
#include "shell/scene_controller.h"
#include "shell/views/views.h"

namespace shell::views {

namespace {
constexpr float kCloseSeconds = 0.3f;
constexpr float kOpenSeconds = 0.35f;

engine::ClipPtr CloseClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Exit";
  clip->tracks.push_back({"", "alpha", {{0, 0.f}, {kCloseSeconds, 1.f}}});
  clip->tracks.push_back(
      {"logo",
       "scale",
       {{0, engine::Vec2{0.86f, 0.86f}, engine::Interp::Smooth}, {kCloseSeconds, engine::Vec2{1, 1}}}});
  clip->events.push_back({kCloseSeconds, "OnExitEnd"});
  return clip;
}

engine::ClipPtr OpenClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Enter";
  clip->tracks.push_back({"", "alpha", {{0, 1.f}, {kOpenSeconds * 0.25f, 1.f}, {kOpenSeconds, 0.f}}});
  clip->tracks.push_back(
      {"logo", "scale", {{0, engine::Vec2{1, 1}, engine::Interp::Smooth}, {kOpenSeconds, engine::Vec2{1.08f, 1.08f}}}});
  clip->events.push_back({kOpenSeconds, "OnEnterEnd"});
  return clip;
}
}  // namespace

void BuildCurtain(engine::Node& root, bool startOpen) {
  root.Add<engine::Canvas>().sortOrder = kCurtainOrder;
  auto& group = root.Add<engine::CanvasGroup>();
  group.alpha = startOpen ? 0.f : 1.f;

  auto& cover = kit::Fill(root, "cover").Add<engine::Image>();
  cover.color = kit::Cream;  // takes every tap while the group blocks input
  engine::Node& logo = kit::Place(root, "logo", {0.5f, 0.5f}, {860, 204}, {0, 120});
  kit::Picture(logo, "logo/tanglet");

  auto& animator = root.Add<engine::Animator>();
  animator.unscaledTime = true;  // a switch from a paused level still closes
  if (startOpen) {
    animator.AddState("Open");
    animator.AddState("Closed");
  } else {
    animator.AddState("Closed");
    animator.AddState("Open");
  }
  animator.AddState("Exit", CloseClip());
  animator.AddState("Enter", OpenClip());
  animator.AddTransition({.to = "Exit", .conditions = {{"Exit"}}});
  animator.AddTransition({.from = "Exit", .to = "Closed", .exitTime = 1});
  animator.AddTransition({.to = "Enter", .conditions = {{"Enter"}}});
  animator.AddTransition({.from = "Enter", .to = "Open", .exitTime = 1});

  auto& transition = root.Add<SceneTransition>();
  transition.animator = &animator;
  transition.blocker = &group;
  transition.startOpen = startOpen;
  animator.On("OnEnterEnd", &transition, [&transition] { transition.OnEnterEnd(); });
  animator.On("OnExitEnd", &transition, [&transition] { transition.OnExitEnd(); });
}

}  // namespace shell::views
