// Space: the logical screen (pixels, top-left origin, y down), canvases (units with y up, centred on the origin,
// scaled from a reference resolution) and the world camera (orthographic, half height 5 units). The drawing
// traversal, the window and the input code convert between them with the helpers at the end.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {

struct ScreenInfo {
  int width = 1080;
  int height = 1920;
  float dpi = 420;
  constexpr bool operator==(const ScreenInfo&) const = default;
};

// The logical screen the game is laid out for; a launch option may set another one.
class Screen {
 public:
  static Screen& Instance();
  const ScreenInfo& Info() const { return info_; }
  Vec2 Size() const { return {float(info_.width), float(info_.height)}; }
  // Non-positive sizes are refused (the screen keeps its value): every conversion divides by them.
  bool Set(ScreenInfo info);

 private:
  ScreenInfo info_;
};

// Screen pixels per canvas unit: the width and height ratios to the reference blended in log space by `match`
// (0: match the width, 1: the height).
float CanvasScaleFactor(Vec2 screenPixels, Vec2 referencePixels, float match);

// Makes its root node a screen canvas: the node is centred on the origin and sized, in canvas units, to cover the
// screen. Canvases are drawn in order of sortOrder (ties: scene order), those below 0 behind the world.
class Canvas final : public Component {
 public:
  int sortOrder = 0;
  Vec2 referenceResolution{1080, 1920};
  float match = 0.5f;

  float ScaleFactor() const;
  // The canvas size in units (the root node's size once refreshed).
  Vec2 Size() const;
  Vec2 ToScreen(Vec2 canvasPoint) const;
  Vec2 FromScreen(Vec2 screenPoint) const;
  // Places and sizes the root node for the current screen; runs on creation and every frame.
  void Refresh();

 protected:
  void Awake() override;
  void Update() override { Refresh(); }
};

// The world's orthographic camera; its node's root position is the point shown at the screen's centre.
class Camera final : public Component {
 public:
  float halfHeight = 5;

  // The first active camera among the scenes, or nullptr (then a default camera at the origin is used).
  static Camera* Main();
  Vec2 Center() const;
  float PixelsPerUnit() const;
  Vec2 ToScreen(Vec2 world) const;
  Vec2 FromScreen(Vec2 screen) const;

 protected:
  void OnEnable() override;
};

// --- conversions ----------------------------------------------------------------------------------------------

// World units <-> screen pixels through the main camera (or the default one).
Vec2 WorldToScreen(Vec2 world);
Vec2 ScreenToWorld(Vec2 screen);
// Canvas units of `canvas` <-> world units: through the screen.
Vec2 CanvasToWorld(const Canvas& canvas, Vec2 canvasPoint);
Vec2 WorldToCanvas(const Canvas& canvas, Vec2 world);

// The map from a root's space (canvas or world units, y up) to screen pixels: the canvas of the root of `node`
// when it has one, else the world camera.
Affine RootToScreen(const Node& node);
// Local coordinates of `node` -> screen pixels.
Affine LocalToScreen(const Node& node);
// A screen point in the local coordinates of `node`; nothing when its transform cannot be inverted.
std::optional<Vec2> ScreenToLocal(const Node& node, Vec2 screen);
// The bounding box of the node's rectangle on the screen, in pixels; `min` is its top-left corner.
Rect ScreenRect(const Node& node);
// The bounding box of `local` mapped by `m`.
Rect TransformBounds(const Affine& m, const Rect& local);

}  // namespace engine
