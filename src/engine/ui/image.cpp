// Image: picture lookup, the three modes' geometry and their rasters.
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/space.h"
#include "engine/render/svg.h"

namespace engine {

// Cuts the rectangle at four x and four y positions and pairs them with four u and four v
// positions, so that each cell of the 3 by 3 grid shows its own part of the picture. A picture
// with no area gives no quads.
std::vector<TexturedQuad> SliceQuads(const Rect& rect, Vec2 pictureSize, const Borders& b, float borderScale) {
  std::vector<TexturedQuad> quads;
  if (!(pictureSize.x > 0 && pictureSize.y > 0)) return quads;
  float left = std::max(0.f, b.left) * borderScale, right = std::max(0.f, b.right) * borderScale;
  float bottom = std::max(0.f, b.bottom) * borderScale, top = std::max(0.f, b.top) * borderScale;
  const float w = rect.Width(), h = rect.Height();
  // In a rectangle 30 wide with borders of 20 and 20, k is 30 / 40 = 0.75: both shrink to 15 and
  // the middle column, now without width, is left out below.
  if (left + right > w && left + right > 0) {
    const float k = w / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > h && bottom + top > 0) {
    const float k = h / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {rect.min.x, rect.min.x + left, rect.max.x - right, rect.max.x};
  const float ys[4] = {rect.min.y, rect.min.y + bottom, rect.max.y - top, rect.max.y};
  // The cuts in the texture follow the borders in picture pixels, untouched by borderScale or the
  // shrinking above: a border of 10 in a picture 100 wide ends at u = 0.1 however wide it is
  // shown.
  const float us[4] = {0, std::min(1.f, b.left / pictureSize.x), std::max(0.f, 1 - b.right / pictureSize.x), 1};
  // v runs down: the bottom edge of the rectangle is v = 1.
  const float vs[4] = {1, std::max(0.f, 1 - b.bottom / pictureSize.y), std::min(1.f, b.top / pictureSize.y), 0};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      quads.push_back(
          {{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}}, {{us[col], vs[row + 1]}, {us[col + 1], vs[row]}}});
    }
  return quads;
}

Mesh FillMesh(const Rect& rect, const Rect& uv, FillMethod method, float amount, bool reverse, Color color) {
  Mesh mesh;
  amount = Clamp01(amount);
  if (amount <= 0 || rect.Width() <= 0 || rect.Height() <= 0) return mesh;
  // Texture coordinates come from where the point lies in the whole rectangle, so a partial fill
  // crops the picture instead of squeezing it: a quarter of a width of 200 is a quad 50 wide that
  // shows u from 0 to 0.25.
  const auto vertex = [&](Vec2 p) {
    const float tx = (p.x - rect.min.x) / rect.Width(), ty = (rect.max.y - p.y) / rect.Height();
    mesh.vertices.push_back({p, color, {Lerp(uv.min.x, uv.max.x, tx), Lerp(uv.min.y, uv.max.y, ty)}});
    return int(mesh.vertices.size()) - 1;
  };
  const auto quad = [&](Rect r) {
    const int a = vertex({r.min.x, r.max.y}), b = vertex(r.max), c = vertex({r.max.x, r.min.y}), d = vertex(r.min);
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
  };
  if (method == FillMethod::Horizontal) {
    Rect r = rect;
    if (reverse)
      r.min.x = rect.max.x - rect.Width() * amount;
    else
      r.max.x = rect.min.x + rect.Width() * amount;
    quad(r);
    return mesh;
  }
  if (method == FillMethod::Vertical) {
    Rect r = rect;
    if (reverse)
      r.min.y = rect.max.y - rect.Height() * amount;
    else
      r.max.y = rect.min.y + rect.Height() * amount;
    quad(r);
    return mesh;
  }
  if (amount >= 1) {
    quad(rect);
    return mesh;
  }
  // Radial: a fan from the centre through the rectangle's outline, from the top, `amount` of a full turn.
  const Vec2 c = rect.Center();
  const float hw = rect.Width() * 0.5f, hh = rect.Height() * 0.5f;
  const float side = reverse ? -1.f : 1.f;
  // Goes out from the centre until the first side is met, the nearer of the vertical and the
  // horizontal one. A direction almost parallel to a side would divide by nearly zero, so that
  // side counts as infinitely far.
  const auto boundary = [&](float phi) {  // phi: clockwise angle from the top
    const Vec2 d{side * std::sin(phi), std::cos(phi)};
    const float tx = std::abs(d.x) > 1e-7f ? hw / std::abs(d.x) : INFINITY;
    const float ty = std::abs(d.y) > 1e-7f ? hh / std::abs(d.y) : INFINITY;
    return c + d * std::min(tx, ty);
  };
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  const float sweep = amount * kTurn;
  // The angle from the top to the first corner, 45 degrees in a square. The fan needs a vertex at
  // each corner it passes, or a triangle would cut that corner off. Half a turn of a square uses
  // 0, 45, 135 and 180 degrees: three triangles.
  const float corner = std::atan2(hw, hh);
  std::vector<float> angles{0};
  for (float a : {corner, kTurn / 2 - corner, kTurn / 2 + corner, kTurn - corner})
    if (a < sweep) angles.push_back(a);
  angles.push_back(sweep);
  const int centre = vertex(c);
  int previous = vertex(boundary(angles[0]));
  for (size_t i = 1; i < angles.size(); ++i) {
    const int next = vertex(boundary(angles[i]));
    mesh.indices.insert(mesh.indices.end(), {centre, previous, next});
    previous = next;
  }
  return mesh;
}

// --- the component --------------------------------------------------------------------------------------------

void Image::SetSprite(std::string address) {
  // The same address keeps the document already found, and also the outcome of a lookup that found
  // none.
  if (address == sprite_) return;
  sprite_ = std::move(address);
  doc_.reset();
  looked_ = false;
}

// Looks the picture up on first use and keeps the result. looked_ is apart from doc_ so that a
// failed lookup, which leaves doc_ null, is not repeated on every call. The reference is to the
// member, which SetSprite resets.
const std::shared_ptr<const SvgDocument>& Image::Document() const {
  if (!looked_ && !sprite_.empty()) {
    doc_ = Art::Instance().Find(sprite_);
    looked_ = true;
  }
  return doc_;
}

std::optional<Vec2> Image::NativeSize() const {
  const auto& doc = Document();
  if (!doc) return std::nullopt;
  // A node whose root carries no Canvas is in world units: there a picture 256 pixels wide
  // measures 2.56.
  const bool world = !GetNode().Root().Get<Canvas>();
  return world ? doc->NativeSize() / kWorldPixelsPerUnit : doc->NativeSize();
}

// Without a picture the node keeps its size. Where the anchors span 300 units and the picture is
// 100 wide, the size becomes 100 - 300 = -200, which makes the rectangle 100 wide.
void Image::SetNativeSize() {
  if (auto size = NativeSize()) {
    Node& node = GetNode();
    // With stretched anchors `size` is added to the anchors' span: set the whole rectangle to the picture.
    node.size = *size - (node.LocalRect().Size() - node.size);
  }
}

bool Image::Describe(DrawInputs& in) const {
  // Reads doc_ itself and not Document(), so that describing the image starts no lookup.
  in.Text(sprite_).Word(reinterpret_cast<uintptr_t>(doc_.get())).Word(looked_).Word(uint64_t(mode));
  in.Num({borders.left, borders.bottom}).Num({borders.right, borders.top}).Num(borderScale);
  in.Word(uint64_t(fillMethod)).Num(fillAmount).Word(fillReverse).Word(preserveAspect).Word(grey);
  return true;
}

namespace {
PixelSize PixelsFor(Vec2 units, Vec2 scale) {
  // Rounds to the nearest pixel, with at least one: 100.4 units at scale 2 are 200.8, hence 201
  // pixels. Infinity and NaN are caught first, since rounding them to an integer has no defined
  // result.
  const auto px = [](float v) { return std::isfinite(v) ? std::clamp(int(std::lround(v)), 1, kMaxBitmapSide) : 1; };
  return {px(units.x * scale.x), px(units.y * scale.y)};
}

// The picture's shape inside `rect` (the smaller scale) or over it (the larger), centred.
Rect FitAspect(const Rect& rect, Vec2 picture, bool over = false) {
  // A 100 by 100 picture in a 200 by 100 rectangle has the ratios 2 and 1: inside it stays 100 by
  // 100, over it grows to 200 by 200.
  const float inside = std::min(rect.Width() / picture.x, rect.Height() / picture.y);
  const float k = over ? std::max(rect.Width() / picture.x, rect.Height() / picture.y) : inside;
  const Vec2 size = picture * k;
  const Vec2 c = rect.Center();
  return {c - size * 0.5f, c + size * 0.5f};
}
}  // namespace

void Image::Emit(const EmitContext& context, MeshSink& sink) {
  const Rect rect = context.rect;
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  // Asked once per Emit: RasterScale remembers the scale it is given, so a second call in the same
  // frame would find it unchanged and take it for steady.
  const Vec2 scale = RasterScale(context);
  // A raster of whole pixels over `shown`, the quad trimmed to them (under half a pixel) so that it is copied
  // one texel to one pixel.
  const auto whole = [&](const Rect& shown, PixelSize px) {
    const Vec2 size{float(px.width) / scale.x, float(px.height) / scale.y};
    return Rect{{shown.min.x, shown.max.y - size.y}, {shown.min.x + size.x, shown.max.y}};
  };
  if (sprite_.empty()) {
    // A plain rectangle: a backdrop, a veil or an invisible hit area.
    const PixelSize px = PixelsFor(rect.Size(), scale);
    const auto white = WhiteBitmap(px);
    // Without a picture only Filled changes the shape; the other modes draw the same plain
    // rectangle.
    if (mode == Mode::Filled) {
      const Mesh m = FillMesh(rect, {{0, 0}, {1, 1}}, fillMethod, fillAmount, fillReverse, color);
      sink.AddTriangles(m.vertices, m.indices, white);
    } else {
      sink.AddQuad(whole(rect, px), {{0, 0}, {1, 1}}, color, white);
    }
    return;
  }
  const auto& doc = Document();
  // An address that leads to no picture draws nothing, not even the plain rectangle.
  if (!doc) return;
  const Vec2 native = doc->NativeSize();
  // Sliced without a border above zero goes on to the whole-picture path below.
  if (mode == Mode::Sliced && borders.Any()) {
    // The whole picture at the scale its borders are shown; the middle stretches from that raster.
    const auto bitmap = Art::Raster(sprite_, doc, PixelsFor(native, scale * borderScale), grey);
    for (const TexturedQuad& q : SliceQuads(rect, native, borders, borderScale))
      sink.AddQuad(q.local, q.uv, color, bitmap);
    return;
  }
  if (cover && mode == Mode::Simple) {
    const Rect over = FitAspect(rect, native, true);
    const PixelSize px = PixelsFor(over.Size(), scale);
    // The quad is larger than the rectangle on one axis unless their shapes agree, so the clip
    // must be set before it is added and cleared before anything else reaches the sink.
    sink.SetClip(rect);
    sink.AddQuad(whole(over, px), {{0, 0}, {1, 1}}, color, Art::Raster(sprite_, doc, px, grey));
    sink.ClearClip();
    return;
  }
  const Rect shown = preserveAspect ? FitAspect(rect, native) : rect;
  const PixelSize px = PixelsFor(shown.Size(), scale);
  const auto bitmap = Art::Raster(sprite_, doc, px, grey);
  if (mode == Mode::Filled) {
    // The amount is measured along the picture as fitted, not along the node's rectangle.
    const Mesh m = FillMesh(shown, {{0, 0}, {1, 1}}, fillMethod, fillAmount, fillReverse, color);
    sink.AddTriangles(m.vertices, m.indices, bitmap);
    return;
  }
  sink.AddQuad(whole(shown, px), {{0, 0}, {1, 1}}, color, bitmap);
}

}  // namespace engine
