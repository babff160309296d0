// Image: a picture by address (our SVG art, rasterised at the size shown) or, without one, a plain colour. Simple,
// nine-slice (borders keep their size while the middle stretches) and filled (horizontal, vertical, radial) modes,
// aspect keeping, native size and a grey look. The geometry helpers below are what the modes draw.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class SvgDocument;

// Nine-slice borders in the picture's own pixels.
struct Borders {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const Borders&) const = default;
  constexpr bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// A quad in local space (y up) and the part of the texture it shows (`min` top-left, v down).
struct TexturedQuad {
  Rect local;
  Rect uv;
};

// The quads of a nine-slice: `borders` (picture pixels of a `pictureSize` picture) are shown `borderScale` local
// units a pixel; when the rectangle is smaller than two borders they shrink in proportion to fit. Empty quads are
// left out.
std::vector<TexturedQuad> SliceQuads(const Rect& rect, Vec2 pictureSize, const Borders& borders, float borderScale);

enum class FillMethod { Horizontal, Vertical, Radial };

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;
};

// The visible part of a filled picture. Horizontal fills from the left (`reverse`: from the right), vertical from
// the bottom (from the top); radial sweeps from the top clockwise (`reverse`: counter-clockwise). `uv` maps the
// whole rectangle (`min` top-left).
Mesh FillMesh(const Rect& rect, const Rect& uv, FillMethod method, float amount, bool reverse, Color color);

class Image : public Graphic {
 public:
  enum class Mode { Simple, Sliced, Filled };

  // An address under the art folder ("board/tile"); empty: a plain colour rectangle.
  void SetSprite(std::string address);
  const std::string& Sprite() const { return sprite_; }
  // The picture's size in the node's units: its pixels on a canvas, a hundredth of them in the world. Nothing
  // without a picture.
  std::optional<Vec2> NativeSize() const;
  // Sizes the node to the picture.
  void SetNativeSize();

  Mode mode = Mode::Simple;
  Borders borders;        // sliced
  float borderScale = 1;  // sliced: local units one border pixel spans
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // filled: 0..1
  bool fillReverse = false;
  bool preserveAspect = false;  // simple and filled: fit the picture inside the rectangle, centred
  bool cover = false;           // simple: the picture keeps its shape and covers the rectangle, centred, cut to it
  bool grey = false;

  static constexpr float kWorldPixelsPerUnit = 100;

  void Emit(const EmitContext& context, MeshSink& sink) override;

 protected:
  bool Describe(DrawInputs& inputs) const override;

 private:
  const std::shared_ptr<const SvgDocument>& Document() const;
  std::string sprite_;
  mutable std::shared_ptr<const SvgDocument> doc_;
  mutable bool looked_ = false;
};

}  // namespace engine
