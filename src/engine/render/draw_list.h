// The draw list: what one frame draws, in order. Graphics emit triangles in their local space into a MeshSink,
// which maps them to output pixels; each graphic also leaves a DrawItem (its screen transform, rectangle, alpha
// and clip), which input code walks in reverse to find what lies under a point. The renderer only reads it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/bitmap.h"
#include "engine/scene/node.h"

namespace engine {

class Graphic;

// Bytes in the order the renderer hands them on.
struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Rgba8&) const = default;
};
Rgba8 ToRgba8(Color c);

// In output pixels (x right, y down), texture coordinates 0..1 with v = 0 at the bitmap's top row.
struct Vertex {
  Vec2 position;
  Rgba8 color;
  Vec2 uv;
};

// A vertex into a running hash in three steps instead of twenty: FNV-1a's step on whole words, which is one-to-one
// in the running value, so two lists that differ in one word always hash apart (every drawn frame hashes each
// vertex twice: the list, and its patches).
constexpr uint64_t HashWord(uint64_t word, uint64_t h) { return (h ^ word) * 1099511628211ull; }
inline uint64_t HashVertex(const Vertex& v, uint64_t h) {
  h = HashWord(std::bit_cast<uint64_t>(v.position), h);
  h = HashWord(std::bit_cast<uint32_t>(v.color), h);
  return HashWord(std::bit_cast<uint64_t>(v.uv), h);
}

// Integer rectangle in output pixels.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

struct DrawCommand {
  std::shared_ptr<const Bitmap> texture;    // none: plain colour
  uint32_t firstIndex = 0, indexCount = 0;  // into DrawList::indices, which index DrawList::vertices
  PixelRect clip;                           // always set: at most the output's viewport
};

struct DrawItem {
  Ref<Graphic> graphic;
  Affine toScreen;            // local coordinates -> logical screen pixels
  Rect screenRect;            // bounds on the screen in pixels, `min` at the top left
  std::optional<Rect> clip;   // screen pixels outside this are masked away
  float alpha = 1;            // colour alpha times every enclosing group's alpha
  bool raycastTarget = true;  // the graphic's flag and every enclosing group's blocksRaycasts
  bool interactable = true;   // every enclosing group's
  uint32_t firstCommand = 0, commandCount = 0;

  // Whether a screen point hits this item: inside its rectangle and its clip, and a raycast target.
  bool Hits(Vec2 screenPoint) const;
};

// Where the logical screen lands on the output: output = screen * scale + offset.
struct OutputMapping {
  float scale = 1;
  Vec2 offset;
  PixelSize output{1080, 1920};
  PixelRect Viewport(PixelSize screen) const;
  constexpr bool operator==(const OutputMapping&) const = default;
};
// The letterbox fit of `screen` into `output`: as large as fits, centred.
OutputMapping FitOutput(PixelSize screen, PixelSize output);

struct DrawList {
  std::vector<DrawItem> items;
  std::vector<DrawCommand> commands;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  // The textures of triangles left out as clear (a picture that fades in, a hidden hit area): the renderer readies
  // them as if they were drawn, so that a picture has its pixels before the frame that first shows it.
  std::vector<std::shared_ptr<const Bitmap>> unseen;
  OutputMapping mapping;
  PixelRect viewport;
  uint64_t hash = 0;  // of every command, vertex, unseen texture and the mapping: equal hashes draw equal frames

  void Clear();
  uint64_t ComputeHash() const;
};

// Everything that goes into a frame's triangles, written down in draw order: the mapping, each item's graphic id,
// and for each graphic that passed the culling its map to the output, clip, alpha and the fields its Emit reads.
// Two frames whose records are equal word for word make equal triangles, so the second keeps the first's. Floats
// go in as their bits: a value that changes at all makes the frames differ.
class DrawInputs {
 public:
  void Clear() {
    end_ = words_.data();
    known_ = true;
  }
  DrawInputs& Word(uint64_t v) {
    if (end_ == words_.data() + words_.size()) Grow();
    *end_++ = v;
    return *this;
  }
  DrawInputs& Num(float v) { return Word(std::bit_cast<uint32_t>(v)); }
  DrawInputs& Num(Vec2 v) { return Word(uint64_t(std::bit_cast<uint32_t>(v.x)) << 32 | std::bit_cast<uint32_t>(v.y)); }
  DrawInputs& Col(const Color& c) { return Num(Vec2{c.r, c.g}).Num(Vec2{c.b, c.a}); }
  DrawInputs& Col(const std::optional<Color>& c) { return c ? Word(1).Col(*c) : Word(0); }
  DrawInputs& Text(std::string_view text);
  // Something drawn depends on what the record cannot hold: the frame is built whatever the rest says.
  void Unknown() { known_ = false; }
  bool Known() const { return known_; }
  std::span<const uint64_t> Words() const { return {words_.data(), size_t(end_ - words_.data())}; }
  bool operator==(const DrawInputs& o) const { return std::ranges::equal(Words(), o.Words()); }

 private:
  void Grow();
  std::vector<uint64_t> words_;  // their capacity: only the first Words() are written
  uint64_t* end_ = nullptr;
  bool known_ = true;
};

// One graphic's vertex in its node's local space (y up), before mapping.
struct MeshVertex {
  Vec2 position;
  Color color;
  Vec2 uv;
};

// Receives the triangles of one graphic and appends them, mapped to output pixels, to the list. When the graphic
// is not rotated, its whole mesh is moved by under a pixel so that the top-left corner of `rect` falls on a pixel
// corner: rasters made at the displayed size then land one texel on one pixel.
class MeshSink {
 public:
  MeshSink(DrawList& list, const Affine& localToOutput, float alpha, PixelRect clip, const Rect& rect);

  // A quad over `local` showing `uv` of `texture` (v = 0 at the top, so uv.min.y is the top edge).
  void AddQuad(const Rect& local, const Rect& uv, Color color, const std::shared_ptr<const Bitmap>& texture);
  // Triangles; indices refer to `vertices`.
  void AddTriangles(std::span<const MeshVertex> vertices, std::span<const int> indices,
                    const std::shared_ptr<const Bitmap>& texture);
  uint32_t CommandCount() const { return commands_; }
  // Narrows the clip of what follows to `local` (the node's space) within the graphic's own clip; ClearClip
  // returns to the graphic's clip.
  void SetClip(const Rect& local);
  void ClearClip() { clip_ = baseClip_; }

 private:
  DrawList& list_;
  Affine map_;
  float alpha_;
  PixelRect clip_, baseClip_;
  uint32_t commands_ = 0;
};

}  // namespace engine
