// Screen, canvases, the camera and the conversions between their spaces.
#include "engine/render/space.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/render/drawing.h"

namespace engine {

namespace {
RunLocal<Screen> screen;

// Enabled cameras in the order they were enabled; the first is the main one.
struct Cameras {
  // Disabled or destroyed cameras may linger here until the next Camera::Main call, which removes
  // them.
  std::vector<Ref<Camera>> list;
};
RunLocal<Cameras> cameras;

// The negative y scale turns y up into y down. On a 1080x1920 screen with the centre at the origin
// and 192 pixels a unit, (0, 5) maps to (540, 960 - 5 * 192) = (540, 0), the middle of the top
// edge.
Affine ScreenFromSpace(Vec2 screenSize, Vec2 center, float pixelsPerUnit) {
  // x right, y down, the space's `center` at the middle of the screen.
  return {pixelsPerUnit,
          0,
          0,
          -pixelsPerUnit,
          screenSize.x * 0.5f - center.x * pixelsPerUnit,
          screenSize.y * 0.5f + center.y * pixelsPerUnit};
}
}  // namespace

Screen& Screen::Instance() { return *screen; }

bool Screen::Set(ScreenInfo info) {
  // Written as !(dpi > 0) so that NaN is refused as well.
  if (info.width <= 0 || info.height <= 0 || !(info.dpi > 0)) return false;
  info_ = info;
  return true;
}

// Blending the logarithms gives a weighted geometric mean of the two ratios. A 2160x1920 screen
// against 1080x1920 has logs 1 and 0; a match of 0.5 gives 2^0.5, about 1.41. Sizes that are not
// positive give 1, which keeps the logarithms and the callers' divisions defined.
float CanvasScaleFactor(Vec2 screenPixels, Vec2 referencePixels, float match) {
  if (!(screenPixels.x > 0 && screenPixels.y > 0 && referencePixels.x > 0 && referencePixels.y > 0)) return 1;
  const float t = Clamp01(match);
  const float logWidth = std::log2(screenPixels.x / referencePixels.x);
  const float logHeight = std::log2(screenPixels.y / referencePixels.y);
  return std::exp2(Lerp(logWidth, logHeight, t));
}

// --- canvas ---------------------------------------------------------------------------------------------------

float Canvas::ScaleFactor() const { return CanvasScaleFactor(Screen::Instance().Size(), referenceResolution, match); }

// The inverse of the scale: at about 1.41 pixels a unit, a 2160x1920 screen is about 1527x1358
// units.
Vec2 Canvas::Size() const { return Screen::Instance().Size() / ScaleFactor(); }

Vec2 Canvas::ToScreen(Vec2 p) const { return ScreenFromSpace(Screen::Instance().Size(), {}, ScaleFactor()).Apply(p); }

Vec2 Canvas::FromScreen(Vec2 p) const {
  return ScreenFromSpace(Screen::Instance().Size(), {}, ScaleFactor()).Inverse().Apply(p);
}

void Canvas::Refresh() {
  Node& node = GetNode();
  if (node.Parent()) return;  // only a root is a canvas
  // With a centred pivot at position zero the node's middle is the origin, the point that ToScreen
  // puts at the screen's centre. Values set on a canvas root by other code are overwritten at each
  // refresh.
  node.position = {};
  node.scale = {1, 1};
  node.rotation = 0;
  node.pivot = {0.5f, 0.5f};
  node.size = Size();
}

void Canvas::Awake() {
  Drawing::Instance();
  Refresh();
}

// --- camera ---------------------------------------------------------------------------------------------------

Camera* Camera::Main() {
  auto& list = cameras->list;
  // Pruning happens here and not when a camera is disabled. A camera switched off and on again
  // keeps its place if no call came in between; otherwise it rejoins at the end and may no longer
  // be the main one.
  std::erase_if(list, [](const Ref<Camera>& c) { return !c || !c->IsActiveAndEnabled(); });
  return list.empty() ? nullptr : list.front().Get();
}

void Camera::OnEnable() {
  Drawing::Instance();
  auto& list = cameras->list;
  // The entry may still be there from an earlier enabling, so it is looked up first to avoid a
  // duplicate.
  if (std::find(list.begin(), list.end(), Ref<Camera>(this)) == list.end()) list.emplace_back(this);
}

Vec2 Camera::Center() const { return GetNode().RootPosition(); }

// The screen's height spans twice the half height: 1920 / (2 * 5) = 192 pixels a unit. A half
// height that is zero, negative or NaN falls back to 1.
float Camera::PixelsPerUnit() const { return halfHeight > 0 ? Screen::Instance().Size().y / (2 * halfHeight) : 1.f; }

Vec2 Camera::ToScreen(Vec2 world) const {
  return ScreenFromSpace(Screen::Instance().Size(), Center(), PixelsPerUnit()).Apply(world);
}

Vec2 Camera::FromScreen(Vec2 p) const {
  return ScreenFromSpace(Screen::Instance().Size(), Center(), PixelsPerUnit()).Inverse().Apply(p);
}

// --- conversions ----------------------------------------------------------------------------------------------

namespace {
// Both directions of the world conversion use this one map, so they agree on the camera. Calling
// it can prune the camera list through Camera::Main.
Affine WorldToScreenMap() {
  if (Camera* c = Camera::Main()) return ScreenFromSpace(Screen::Instance().Size(), c->Center(), c->PixelsPerUnit());
  const Vec2 size = Screen::Instance().Size();
  return ScreenFromSpace(size, {}, size.y / 10.f);  // the default camera: half height 5 at the origin
}
}  // namespace

Vec2 WorldToScreen(Vec2 world) { return WorldToScreenMap().Apply(world); }
Vec2 ScreenToWorld(Vec2 screenPoint) { return WorldToScreenMap().Inverse().Apply(screenPoint); }
Vec2 CanvasToWorld(const Canvas& canvas, Vec2 p) { return ScreenToWorld(canvas.ToScreen(p)); }
Vec2 WorldToCanvas(const Canvas& canvas, Vec2 world) { return canvas.FromScreen(WorldToScreen(world)); }

Affine RootToScreen(const Node& node) {
  // Only the topmost ancestor decides the space; a Canvas component on a node further down is
  // ignored.
  const Node* root = &node;
  while (root->Parent()) root = root->Parent();
  if (const Canvas* canvas = root->Get<Canvas>())
    return ScreenFromSpace(Screen::Instance().Size(), {}, canvas->ScaleFactor());
  return WorldToScreenMap();
}

// The right-hand map applies first: local to root space, then root space to pixels.
Affine LocalToScreen(const Node& node) { return RootToScreen(node) * node.LocalToRoot(); }

std::optional<Vec2> ScreenToLocal(const Node& node, Vec2 screenPoint) {
  const Affine m = LocalToScreen(node);
  const float det = m.a * m.d - m.b * m.c;
  // A node scaled to zero on an axis has determinant 0. NaN would pass the comparison with 0,
  // hence the separate finite check.
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  return m.Inverse().Apply(screenPoint);
}

Rect TransformBounds(const Affine& m, const Rect& r) {
  // All four corners are needed, since a rotation can make any of them the extreme one and the y
  // flip swaps top and bottom.
  const Vec2 corners[4] = {m.Apply(r.min), m.Apply({r.max.x, r.min.y}), m.Apply(r.max), m.Apply({r.min.x, r.max.y})};
  // Starting from a real corner rather than from zero keeps the origin out of boxes that do not
  // contain it.
  Rect out{corners[0], corners[0]};
  for (const Vec2& c : corners) {
    out.min = {std::min(out.min.x, c.x), std::min(out.min.y, c.y)};
    out.max = {std::max(out.max.x, c.x), std::max(out.max.y, c.y)};
  }
  return out;
}

Rect ScreenRect(const Node& node) { return TransformBounds(LocalToScreen(node), node.LocalRect()); }

}  // namespace engine
