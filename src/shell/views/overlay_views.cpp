// The panel stack's own pieces: the canvases a scene hands it, the short text tips and the purchase banners. A tip
// or banner pops in on its "Enter" trigger, stays a moment, fades and removes itself.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "kit/kit.h"
#include "shell/adaptation.h"
#include "shell/base_panel.h"
#include "shell/ui_manager.h"
#include "shell/views/views.h"

namespace shell::views {

namespace {
constexpr float kShowSeconds = 1.9f;

// Pops in, holds, fades out; it is removed just after.
engine::ClipPtr ShowClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Show";
  clip->tracks.push_back({"", "alpha", {{0, 0.f}, {0.12f, 1.f}, {kShowSeconds - 0.35f, 1.f}, {kShowSeconds, 0.f}}});
  clip->tracks.push_back({"",
                          "scale",
                          {{0, engine::Vec2{0.7f, 0.7f}, engine::Interp::Smooth},
                           {0.16f, engine::Vec2{1.06f, 1.06f}, engine::Interp::Smooth},
                           {0.26f, engine::Vec2{1, 1}}}});
  return clip;
}

// A slab of `tone` that shows itself on "Enter" and goes by itself; the text is the caller's.
engine::Node& Toast(engine::Node& root, kit::Tone tone, engine::Vec2 size, engine::Vec2 offset) {
  root.anchorMin = root.anchorMax = root.pivot = {0.5f, 0.5f};
  root.size = size;
  root.position = offset;
  root.Add<engine::CanvasGroup>().alpha = 0;  // nothing shows before "Enter"
  kit::Slab(root, tone, {.lip = 10}).raycastTarget = false;
  auto& animator = root.Add<engine::Animator>();
  animator.unscaledTime = true;
  animator.AddState("Hidden");
  animator.AddState("Show", ShowClip());
  animator.AddState("Gone");
  animator.AddTransition({.to = "Show", .conditions = {{"Enter"}}});
  animator.AddTransition({.from = "Show", .to = "Gone", .exitTime = 1});
  root.Add<AutoRelease>().Lifetime = kShowSeconds + 0.3f;
  return kit::Fill(root, "text", 24);
}
}  // namespace

engine::Node& DialogCanvasRoot(std::string name, int sortOrder) {
  engine::Node& root = kit::CanvasRoot(std::move(name), sortOrder);
  CanvasAdaptation adaptation;
  adaptation.Scaler = root.Get<engine::Canvas>();
  adaptation.Adaptation();
  return root;
}

engine::Node& PanelCanvas(std::string name) {
  engine::Node& canvas = DialogCanvasRoot(std::move(name), kPanelCanvasOrder);
  PanelBackdrop(canvas);
  return canvas;
}

engine::Image& PanelBackdrop(engine::Node& canvas) {
  auto& backdrop = kit::Fill(canvas, std::string(UIManager::kBackdrop)).Add<engine::Image>();
  backdrop.color = kit::Backdrop;
  backdrop.SetEnabled(false);  // shown while a panel is open
  return backdrop;
}

engine::Node& PopupCanvas(std::string name) { return DialogCanvasRoot(std::move(name), kPopupCanvasOrder); }

void BuildTextTip(engine::Node& root, bool success) {
  engine::Node& text = Toast(root, success ? kit::Leaf : kit::Coral, {720, 130}, {0, 160});
  kit::Figure(text, "", {.size = kit::type::Body, .on = kit::On::Colour});
}

void BuildPurchaseBanner(engine::Node& root, bool success) {
  engine::Node& text = Toast(root, success ? kit::Sky : kit::Coral, {760, 150}, {0, 320});
  kit::Text(text, success ? "Purchase success" : "Purchase failed",
            {.size = kit::type::Heading, .on = kit::On::Colour});
}

}  // namespace shell::views
