// Graphic: the base of every drawn component (Image, Label, ShapeGraphic). The drawing traversal asks each
// visible one to emit its triangles in its node's local space; input code reads raycastTarget through the draw
// list. Its neighbours CanvasGroup (alpha and input for a subtree) and RectMask (clipping) live here too.
#pragma once

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"

namespace engine {

struct EmitContext {
  Rect rect;           // the node's local rectangle
  Vec2 pixelScale;     // output pixels per local unit along the local x and y axes
  bool world = false;  // the node is in world units (else canvas units)
  bool track = true;   // false in a one-off frame (a screenshot at another size): nothing is remembered
};

class Graphic : public Component {
 public:
  Color color;  // multiplies what the graphic shows; its alpha fades it
  bool raycastTarget = true;

  virtual void Emit(const EmitContext& context, MeshSink& sink) = 0;
  // Writes down what Emit reads besides its node and the context: the fields here and those of Describe.
  void Record(DrawInputs& inputs) const;

 protected:
  // Writes down every field of its own that Emit reads (a field left out would let a frame that changed keep
  // the last frame's triangles); false when what it draws comes from elsewhere: it is then asked every frame.
  virtual bool Describe(DrawInputs&) const { return false; }
  void OnEnable() override;
  // The scale at which to rasterise: the exact one while the displayed size is steady; while it changes (a tweened
  // scale would otherwise rasterise anew every frame), the one it has with its nodes' scales at 1 when that is
  // near, else the last steady one when that is, else one rounded up to the next eighth of an octave.
  Vec2 RasterScale(const EmitContext& context);
  // Adds a raster that covers `bounds` (units, x right, y down from the rectangle's top-left corner) painted at
  // `scale`, its corner on a whole pixel so that one texel lands on one pixel.
  static void AddRaster(MeshSink& sink, const Rect& rect, const Rect& bounds, Vec2 scale,
                        const std::shared_ptr<const Bitmap>& bitmap, Color tint);

 private:
  Vec2 lastScale_;
  Vec2 steadyScale_;  // the scale of the last frame whose scale was as the one before
};

// Fades a subtree and switches its input: alpha multiplies down through nested groups.
class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips everything below its node to the node's rectangle (axis-aligned on the screen); nested masks intersect.
class RectMask final : public Component {};

}  // namespace engine
