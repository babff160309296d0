// The SDL side of drawing: choosing a renderer, turning bitmaps into textures, drawing batches of triangles (and
// in software the upright copies through composite.h), and reading the picture back for pictures and checks.
#include "engine/render/renderer.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/clip.h"
#include "engine/render/composite.h"
#include "engine/render/damage.h"
#include "engine/render/draw_list.h"

namespace engine {

static_assert(sizeof(Rgba8) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

namespace {
// SDL's software rasteriser sizes a triangle's box from its top-left corner by truncation, so a triangle that starts
// between two pixel rows (or columns) loses its last row: where two pieces meet (a grid cut, a panel's slices) that
// shows as a line of background. It rounds vertices to half pixels anyway; given whole pixels it is exact.
void SnapToPixels(std::vector<Vertex>& vertices) {
  for (Vertex& v : vertices) v.position = {std::round(v.position.x), std::round(v.position.y)};
}

// Leaves out the triangles that snapping made flat. SDL takes two triangles in a row that share corners for a
// rectangle when their corners line up, and a flat one beside a thin one passes for that: the pair is then drawn as
// a rectangle of no size, and the thin triangle is missing (a dash of background along a slab cut on the grid).
void DropFlat(const std::vector<Vertex>& vertices, std::vector<int>& indices) {
  size_t kept = 0;
  for (size_t k = 0; k + 3 <= indices.size(); k += 3) {
    const Vec2 a = vertices[size_t(indices[k])].position, b = vertices[size_t(indices[k + 1])].position,
               c = vertices[size_t(indices[k + 2])].position;
    if ((b.x - a.x) * (c.y - a.y) == (c.x - a.x) * (b.y - a.y)) continue;
    std::copy_n(indices.begin() + ptrdiff_t(k), 3, indices.begin() + ptrdiff_t(kept));
    kept += 3;
  }
  indices.resize(kept);
}

// The texels that an upright quad copies.
PixelRect SourceRect(const UprightQuad& quad, PixelSize size) {
  return {int(std::lround(quad.u0 * float(size.width))), int(std::lround(quad.v0 * float(size.height))),
          int(std::lround((quad.u1 - quad.u0) * float(size.width))),
          int(std::lround((quad.v1 - quad.v0) * float(size.height)))};
}

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

// Output pixels beyond which geometry is taken as off the target; well inside what the rasteriser can add up.
constexpr float kMaxCoordinate = 16384;
}  // namespace

struct Renderer::Impl {
  SDL_Renderer* renderer = nullptr;  // what draws: a GPU's, or in software the picture's
  SDL_Surface* surface = nullptr;    // in software, the picture
  SDL_Window* window = nullptr;
  // A window drawn in software: its own renderer, which shows the picture through a texture of the same size.
  SDL_Renderer* display = nullptr;
  SDL_Texture* shown = nullptr;
  std::string name;
  bool software = false;
  struct Texture {
    SDL_Texture* texture = nullptr;  // in software made only when triangles show it
    uint64_t lastUsed = 0;
    bool opaque = false;
    PixelSize size;
    std::vector<uint32_t> pixels;  // in software: the bitmap's, which upright copies read
  };
  std::unordered_map<uint64_t, Texture> textures;
  uint64_t frame = 0;
  std::vector<Vertex> cutVertices;  // triangles cut and split for the software rasteriser
  DrawList snapped;                 // the frame's draw list with whole-pixel positions, for that rasteriser
  std::vector<int> cutIndices;

  // A run of the frame: commands that share a texture and a clip and whose indices follow each other, drawn in
  // one call (on a GPU).
  struct Run {
    const DrawCommand* command = nullptr;
    uint32_t first = 0, count = 0;
    bool drawn = false;  // false: nothing to draw, or off the target
  };
  std::vector<Run> runs;
  // In software the picture is kept between frames and only what changed is painted again: the runs' patches of
  // this frame and of the picture kept, the rectangles that must be painted whole (see damage.h), and what the
  // last frame painted.
  std::vector<Patch> patches, keptPatches;
  std::vector<PixelRect> wholes;
  std::vector<size_t> wholeRuns;        // the run of each of `wholes`
  std::vector<PixelRect> below, above;  // `wholes` split about the kept bottom runs
  std::vector<PixelRect> painted;
  size_t runsDrawn = 0;  // in the last frame
  bool kept = false;     // the picture holds the last frame drawn
  PixelSize keptSize;
  Compositor compositor;
  // A copy of the picture as the first `underCount` runs leave it, good in the cells of `underGrid` that are set
  // (squares of kCell pixels). While those runs stay, what changes above them (a dialog fading in over the home,
  // tiles over a backdrop of many layers) starts from the copy instead of painting them again. A change among them
  // spoils the copy only where it is; what is painted there anew is copied again.
  static constexpr int kCell = 16;
  SDL_Surface* underSurface = nullptr;
  size_t underCount = 0;
  std::vector<uint8_t> underGrid;  // row by row; 1: the copy holds every pixel of the cell
  int gridColumns = 0, gridRows = 0;
  PixelSize gridSize;  // the output the cells divide
  // Frames in a row that shared more bottom runs with the one before than the copy holds, and the fewest of them.
  static constexpr size_t kSettleFrames = 30;
  size_t settledFrames = 0, settledLeast = 0;

  // The cells that `r` reaches into, or that lie wholly inside it: [x0, x1) x [y0, y1).
  struct Cells {
    int x0, y0, x1, y1;
  };
  Cells Touched(const PixelRect& r) const {
    return {std::clamp(r.x / kCell, 0, gridColumns), std::clamp(r.y / kCell, 0, gridRows),
            std::clamp((r.x + r.width + kCell - 1) / kCell, 0, gridColumns),
            std::clamp((r.y + r.height + kCell - 1) / kCell, 0, gridRows)};
  }
  // A cell at the output's right or bottom edge is inside `r` when its part on the output is.
  Cells Inside(const PixelRect& r) const {
    const int right = r.x + r.width >= gridSize.width ? gridColumns : (r.x + r.width) / kCell;
    const int bottom = r.y + r.height >= gridSize.height ? gridRows : (r.y + r.height) / kCell;
    return {std::clamp((r.x + kCell - 1) / kCell, 0, gridColumns), std::clamp((r.y + kCell - 1) / kCell, 0, gridRows),
            std::clamp(right, 0, gridColumns), std::clamp(bottom, 0, gridRows)};
  }
  void SetCells(const Cells& c, uint8_t value) {
    for (int y = c.y0; y < c.y1; ++y)
      std::fill_n(underGrid.begin() + ptrdiff_t(y) * gridColumns + c.x0, std::max(0, c.x1 - c.x0), value);
  }
  bool UnderHolds(const PixelRect& r) const {
    if (underCount == 0 || r.width <= 0 || r.height <= 0) return false;
    const Cells c = Touched(r);
    for (int y = c.y0; y < c.y1; ++y)
      for (int x = c.x0; x < c.x1; ++x)
        if (!underGrid[size_t(y) * size_t(gridColumns) + size_t(x)]) return false;
    return true;
  }
  void ForgetUnder() { std::fill(underGrid.begin(), underGrid.end(), uint8_t{0}); }
  // `r` made whole cells (within the output), so that painting it anew leaves the copy good in all it touches.
  PixelRect ToCells(const PixelRect& r) const {
    const Cells c = Touched(r);
    return Intersection({c.x0 * kCell, c.y0 * kCell, (c.x1 - c.x0) * kCell, (c.y1 - c.y0) * kCell},
                        {0, 0, gridSize.width, gridSize.height});
  }

  // One run of triangles in software, in order, within `paintClip`. Upright quads of one colour from a texture
  // (text, pictures) are copied as rectangles whose texels we round, by our own copy (composite.h): given as
  // triangles, SDL truncates their texture coordinates, so one a hair under a texel edge takes the texel before it
  // and small text comes out frayed. The rest goes to SDL's rasteriser as triangles, cut first when it would not
  // add up (see clip.h). `clip` is the run's own clip.
  void DrawInSoftware(const DrawList& list, uint32_t first, uint32_t count, Texture* entry, bool opaqueVertices,
                      const PixelRect& clip, const PixelRect& paintClip) {
    const PixelSize size = entry ? entry->size : PixelSize{};
    SDL_Texture* texture = nullptr;
    const float maxArea = SoftwareMaxArea(std::max(size.width, size.height));
    uint32_t pending = first;
    const auto flush = [&](uint32_t end) {
      if (end <= pending) return;
      if (entry && !texture) {
        texture = SdlTexture(*entry, opaqueVertices);
        if (!texture) return;
      }
      const uint32_t n = end - pending;
      const Vertex* v = list.vertices.data();
      if (FitsSoftwareRasteriser(list, pending, n, clip, maxArea)) {
        cutIndices.assign(list.indices.begin() + ptrdiff_t(pending), list.indices.begin() + ptrdiff_t(end));
        DropFlat(list.vertices, cutIndices);
        SDL_RenderGeometryRaw(renderer, texture, reinterpret_cast<const float*>(&v->position), int(sizeof(Vertex)),
                              reinterpret_cast<const SDL_Color*>(&v->color), int(sizeof(Vertex)),
                              reinterpret_cast<const float*>(&v->uv), int(sizeof(Vertex)), int(list.vertices.size()),
                              cutIndices.data(), int(cutIndices.size()), int(sizeof(int)));
      } else {
        cutVertices.clear();
        cutIndices.clear();
        CutForSoftwareRasteriser(list, pending, n, clip, maxArea, cutVertices, cutIndices);
        if (!cutIndices.empty()) {
          SnapToPixels(cutVertices);
          DropFlat(cutVertices, cutIndices);
          const Vertex* cv = cutVertices.data();
          SDL_RenderGeometryRaw(renderer, texture, reinterpret_cast<const float*>(&cv->position), int(sizeof(Vertex)),
                                reinterpret_cast<const SDL_Color*>(&cv->color), int(sizeof(Vertex)),
                                reinterpret_cast<const float*>(&cv->uv), int(sizeof(Vertex)), int(cutVertices.size()),
                                cutIndices.data(), int(cutIndices.size()), int(sizeof(int)));
        }
      }
      pending = end;
    };
    const uint32_t last = first + count;
    const PixelSpan out{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, size_t(surface->pitch) / 4};
    for (uint32_t k = first; entry && k + 6 <= last;) {
      const auto quad = AsUprightQuad(list, k);
      if (!quad) {
        k += 3;
        continue;
      }
      flush(k);
      SDL_RenderFlush(renderer);  // SDL's triangles before ours
      // Whole pixels, as every vertex is in software.
      const PixelRect to{int(quad->x0), int(quad->y0), int(quad->x1 - quad->x0), int(quad->y1 - quad->y0)};
      compositor.Copy(entry->pixels.data(), size.width, size.height, size_t(size.width), SourceRect(*quad, size), to,
                      quad->color, !(entry->opaque && quad->color.a == 255), out, paintClip);
      k += 6;
      pending = k;
    }
    flush(last);
  }

  // The frame's runs, in order. In software each command is a run of its own: a run is drawn as a whole (how its
  // triangles are cut depends on all of them), so a graphic that changes then leaves its neighbours be.
  void CollectRuns(const DrawList& list) {
    runs.clear();
    for (size_t i = 0; i < list.commands.size();) {
      const DrawCommand& first = list.commands[i];
      uint32_t count = first.indexCount;
      size_t j = i + 1;
      while (!software && j < list.commands.size() && list.commands[j].texture == first.texture &&
             list.commands[j].clip == first.clip && list.commands[j].firstIndex == first.firstIndex + count) {
        count += list.commands[j].indexCount;
        ++j;
      }
      i = j;
      Run run{&first, first.firstIndex, count, count > 0 && first.clip.width > 0 && first.clip.height > 0};
      // SDL's software rasteriser overflows on coordinates far off the target (a canvas-sized card put in the
      // world, say): such geometry cannot be on screen, so it is left out rather than crash the frame.
      for (uint32_t k = run.first; k < run.first + count && run.drawn; ++k) {
        const Vec2 p = list.vertices[size_t(list.indices[k])].position;
        run.drawn = std::abs(p.x) < kMaxCoordinate && std::abs(p.y) < kMaxCoordinate;
      }
      runs.push_back(run);
    }
  }

  // Each run's patch, and the rectangles that are to be painted whole: upright textured triangles of one colour,
  // which SDL's rasteriser may turn into scaled copies, whole or in the pieces they are cut into (a turned one only
  // when it is cut), and SDL works out a clipped copy's texels from the clipped rectangle, so a copy cut in two is
  // not the copy whole. Upright quads are copied by our own copy, whose pixels do not depend on the clip.
  // Marks the textures in use as used, drawn again or not.
  void DescribeRuns(const DrawList& list) {
    patches.clear();
    wholes.clear();
    wholeRuns.clear();
    for (const Run& run : runs) {
      if (!run.drawn) {
        patches.push_back({{}, 0});
        continue;
      }
      const DrawCommand& c = *run.command;
      uint64_t h = kHashSeed;
      const uint64_t texture = c.texture ? c.texture->Id() : 0;
      h = HashBytes(&texture, sizeof texture, h);
      h = HashBytes(&c.clip, sizeof c.clip, h);
      float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
      for (uint32_t k = run.first; k < run.first + run.count; ++k) {
        const Vertex& v = list.vertices[size_t(list.indices[k])];
        h = HashVertex(v, h);
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
      }
      patches.push_back({Intersection(Around(x0, y0, x1, y1), c.clip), h});
      if (!c.texture) continue;
      if (auto it = textures.find(texture); it != textures.end()) it->second.lastUsed = frame;
      const PixelSize size = c.texture->Size();
      const uint32_t last = run.first + run.count;
      // SDL copies only pairs of triangles that make an upright rectangle; a run cut on a grid may have such pieces
      // whatever its triangles.
      std::optional<bool> cutRun;
      const auto cut = [&] {
        if (!cutRun)
          cutRun = !FitsSoftwareRasteriser(list, run.first, run.count, c.clip,
                                           SoftwareMaxArea(std::max(size.width, size.height)));
        return *cutRun;
      };
      for (uint32_t k = run.first; k + 3 <= last;) {
        if (k + 6 <= last && AsUprightQuad(list, k)) {
          k += 6;
          continue;
        }
        const Vertex& a = list.vertices[size_t(list.indices[k])];
        const Vertex& b = list.vertices[size_t(list.indices[k + 1])];
        const Vertex& d = list.vertices[size_t(list.indices[k + 2])];
        if (a.color == b.color && a.color == d.color && (AxisAligned(a.position, b.position, d.position) || cut())) {
          wholes.push_back(Intersection(Around(std::min({a.position.x, b.position.x, d.position.x}),
                                               std::min({a.position.y, b.position.y, d.position.y}),
                                               std::max({a.position.x, b.position.x, d.position.x}),
                                               std::max({a.position.y, b.position.y, d.position.y})),
                                        c.clip));
        }
        k += 3;
      }
      wholeRuns.resize(wholes.size(), size_t(&run - runs.data()));
    }
  }

  // Whether a triangle has an upright and a level side, as each half of an upright rectangle has.
  static bool AxisAligned(Vec2 a, Vec2 b, Vec2 d) {
    const auto upright = [](Vec2 p, Vec2 q) { return p.x == q.x; };
    const auto level = [](Vec2 p, Vec2 q) { return p.y == q.y; };
    return (upright(a, b) || upright(b, d) || upright(d, a)) && (level(a, b) || level(b, d) || level(d, a));
  }

  // The pixels that a box of vertices may touch: a pixel more on every side.
  static PixelRect Around(float x0, float y0, float x1, float y1) {
    const auto px = [](float v) { return int(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)); };
    const int left = px(std::floor(x0)) - 1, top = px(std::floor(y0)) - 1;
    return {left, top, px(std::ceil(x1)) + 1 - left, px(std::ceil(y1)) + 1 - top};
  }

  // Draws a run with SDL's clip at `clip` (its own clip, or less).
  void DrawRun(const DrawList& list, const Run& run, const PixelRect& clip) {
    const DrawCommand& c = *run.command;
    Texture* entry = nullptr;
    bool opaque = true;
    if (c.texture) {
      for (uint32_t k = run.first; k < run.first + run.count && opaque; ++k)
        opaque = list.vertices[size_t(list.indices[k])].color.a == 255;
      entry = EntryFor(*c.texture);
      if (!entry) return;
    } else {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect sdlClip = ToSdl(clip);
    SDL_RenderSetClipRect(renderer, &sdlClip);
    if (software) {
      DrawInSoftware(list, run.first, run.count, entry, opaque, c.clip, clip);
      return;
    }
    SDL_Texture* texture = entry ? SdlTexture(*entry, opaque) : nullptr;
    if (entry && !texture) return;
    const Vertex* v = list.vertices.data();
    SDL_RenderGeometryRaw(renderer, texture, reinterpret_cast<const float*>(&v->position), int(sizeof(Vertex)),
                          reinterpret_cast<const SDL_Color*>(&v->color), int(sizeof(Vertex)),
                          reinterpret_cast<const float*>(&v->uv), int(sizeof(Vertex)), int(list.vertices.size()),
                          list.indices.data() + run.first, int(run.count), int(sizeof(int)));
  }

  // Paints `region` of the picture anew: black, then every run that reaches into it, clipped to it. `bars`: only
  // the letterbox bars need black (an opaque picture covers the viewport first). Where the copy of the bottom runs
  // holds the region, it starts from that copy; else it paints them and copies what they left.
  void Paint(const DrawList& list, const PixelRect& region, std::span<const PixelRect> bars) {
    if (UnderHolds(region)) {
      CopyUnder(region, false);
    } else {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderSetClipRect(renderer, nullptr);
      for (const PixelRect& bar : bars)
        if (const PixelRect black = Intersection(bar, region); black.width > 0) {
          const SDL_Rect fill = ToSdl(black);
          SDL_RenderFillRect(renderer, &fill);
        }
      PaintRuns(list, region, 0, underCount);
      if (underCount > 0) {
        CopyUnder(region, true);
        SetCells(Inside(region), 1);
      }
    }
    PaintRuns(list, region, underCount, runs.size());
  }

  void PaintRuns(const DrawList& list, const PixelRect& region, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
      if (runs[i].drawn && Intersects(patches[i].bounds, region)) {
        DrawRun(list, runs[i], Intersection(runs[i].command->clip, region));
        ++runsDrawn;
      }
  }

  // Copies `region` from the picture to the copy of the bottom runs (`keep`), or back.
  void CopyUnder(const PixelRect& region, bool keep) {
    // The picture and the copy are plain surfaces, once SDL has drawn what it queued. The picture's clip is the
    // last command's (SDL sets it again for the next one).
    SDL_RenderFlush(renderer);
    SDL_Surface* to = keep ? underSurface : surface;
    SDL_SetClipRect(to, nullptr);
    SDL_Rect r = ToSdl(region), at = r;
    SDL_BlitSurface(keep ? surface : underSurface, &r, to, &at);
  }

  // Makes the copy of the bottom runs `size`; false when it cannot be had.
  bool PrepareUnder(PixelSize size) {
    if (underSurface && underSurface->w == size.width && underSurface->h == size.height) return true;
    FreeUnder();
    ForgetUnder();
    underSurface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!underSurface) return false;
    SDL_SetSurfaceBlendMode(underSurface, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return true;
  }

  void FreeUnder() {
    if (underSurface) SDL_FreeSurface(underSurface);
    underSurface = nullptr;
  }

  // Makes a window's picture `size`, and the texture that shows it; true when it already was, and so holds the
  // last frame. The textures made for the old picture's renderer go with it (their pixels stay).
  bool PrepareWindowPicture(PixelSize size) {
    if (surface && surface->w == size.width && surface->h == size.height && shown) return true;
    for (auto& [id, t] : textures) {
      if (t.texture) SDL_DestroyTexture(t.texture);
      t.texture = nullptr;
    }
    FreeUnder();
    if (shown) SDL_DestroyTexture(shown);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    shown = nullptr;
    renderer = nullptr;
    surface = nullptr;
    if (size.Empty()) return false;
    surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer)
      shown =
          SDL_CreateTexture(display, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
    if (!shown) {
      LogWarning("render", "cannot keep a {}x{} picture: {}", size.width, size.height, SDL_GetError());
      if (renderer) SDL_DestroyRenderer(renderer);
      if (surface) SDL_FreeSurface(surface);
      renderer = nullptr;
      surface = nullptr;
      return false;
    }
    SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_NONE);
    return false;
  }

  // Shows what a software window's picture holds: the regions painted go to the texture that shows it.
  void Show() {
    for (const PixelRect& region : painted) {
      const PixelRect r = Intersection(region, {0, 0, surface->w, surface->h});
      if (r.width <= 0 || r.height <= 0) continue;
      const SDL_Rect at = ToSdl(r);
      SDL_UpdateTexture(
          shown, &at,
          static_cast<const uint8_t*>(surface->pixels) + size_t(r.y) * size_t(surface->pitch) + size_t(r.x) * 4,
          surface->pitch);
    }
    SDL_RenderSetClipRect(display, nullptr);
    SDL_RenderCopy(display, shown, nullptr, nullptr);
    SDL_RenderPresent(display);
  }

  ~Impl() {
    FreeUnder();
    for (auto& [id, t] : textures)
      if (t.texture) SDL_DestroyTexture(t.texture);
    if (shown) SDL_DestroyTexture(shown);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (display) SDL_DestroyRenderer(display);
    if (surface) SDL_FreeSurface(surface);
  }

  // What the renderer keeps of `bitmap`: on a GPU its texture; in software its pixels, and a texture only once
  // triangles show it.
  Texture* EntryFor(const Bitmap& bitmap) {
    auto it = textures.find(bitmap.Id());
    if (it == textures.end()) {
      const PixelSize size = bitmap.Size();
      if (size.Empty()) return nullptr;
      Texture entry{nullptr, frame, bitmap.Opaque(), size, {}};
      if (software) {
        const auto pixels = bitmap.Pixels();
        entry.pixels.assign(pixels.begin(), pixels.end());
      } else {
        entry.texture = MakeTexture(bitmap.Pixels().data(), size);
        if (!entry.texture) return nullptr;
      }
      it = textures.emplace(bitmap.Id(), std::move(entry)).first;
      bitmap.ReleasePixels();  // the renderer holds them now: one copy is enough
    }
    it->second.lastUsed = frame;
    return &it->second;
  }

  SDL_Texture* MakeTexture(const uint32_t* pixels, PixelSize size) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size.width, size.height);
    if (!t) {
      LogWarning("render", "cannot make a {}x{} texture: {}", size.width, size.height, SDL_GetError());
      return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels, size.width * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  }

  // The texture of `entry`, set to blend unless the bitmap and every vertex that shows it are opaque (copying
  // without blending is twice as fast in software).
  SDL_Texture* SdlTexture(Texture& entry, bool opaqueVertices) {
    if (!entry.texture && !entry.pixels.empty()) entry.texture = MakeTexture(entry.pixels.data(), entry.size);
    if (!entry.texture) return nullptr;
    const bool blend = !(entry.opaque && opaqueVertices);
    SDL_SetTextureBlendMode(entry.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return entry.texture;
  }
};

namespace {
// Whether the list starts with an opaque, axis-aligned picture that covers its whole viewport.
bool CoversViewport(const DrawList& list) {
  if (list.commands.empty()) return false;
  const DrawCommand& c = list.commands.front();
  if (!c.texture || c.indexCount != 6 || !c.texture->Opaque() || !(c.clip == list.viewport)) return false;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
    const Vertex& v = list.vertices[size_t(list.indices[i])];
    if (v.color.a != 255) return false;
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  // Two triangles spanning the box fill it only when they are the box's own halves: their area says so.
  float area = 0;
  for (uint32_t i = c.firstIndex; i < c.firstIndex + 6; i += 3) {
    const Vec2 a = list.vertices[size_t(list.indices[i])].position,
               b = list.vertices[size_t(list.indices[i + 1])].position,
               d = list.vertices[size_t(list.indices[i + 2])].position;
    area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  const PixelRect& v = list.viewport;
  return x0 <= float(v.x) && y0 <= float(v.y) && x1 >= float(v.x + v.width) && y1 >= float(v.y + v.height) &&
         area >= (x1 - x0) * (y1 - y0) * 0.999f;
}
}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Offscreen(PixelSize size) {
  if (size.Empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!impl->surface) return nullptr;
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) return nullptr;
  impl->name = "software";
  impl->software = true;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

namespace {
// The GL driver's own name, when the renderer is an OpenGL one; emulated drivers are slower than SDL's own
// software renderer for this kind of drawing.
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString(kGlRenderer);
  return text ? reinterpret_cast<const char*>(text) : std::string{};
}

bool IsEmulatedGpu(const std::string& glName) {
  std::string lower = glName;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "lavapipe"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}
}  // namespace

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, RendererKind kind, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->window = window;
  std::string gpuName;
  if (kind != RendererKind::Software) {
    impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (impl->renderer) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(impl->renderer, &info);
      if (std::strncmp(info.name, "opengl", 6) == 0) gpuName = GlRendererName();
      if (kind == RendererKind::Auto && IsEmulatedGpu(gpuName)) {
        LogInfo("render", "the GPU is emulated ({}): drawing in software", gpuName);
        SDL_DestroyRenderer(impl->renderer);
        impl->renderer = nullptr;
        gpuName.clear();
      }
    }
  }
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(impl->renderer, &info);
  impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
  impl->name = gpuName.empty() ? std::string(info.name) : std::string(info.name) + " (" + gpuName + ")";
  // In software the window's renderer only shows the picture, which a renderer of its own draws (made with it).
  if (impl->software) std::swap(impl->display, impl->renderer);
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

PixelSize Renderer::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->display ? impl_->display : impl_->renderer, &w, &h);
  return {w, h};
}

const std::string& Renderer::Name() const { return impl_->name; }
bool Renderer::IsSoftware() const { return impl_->software; }
size_t Renderer::TextureCount() const { return impl_->textures.size(); }
size_t Renderer::TextureBytes() const {
  size_t bytes = 0;
  for (const auto& [id, t] : impl_->textures)
    bytes += (t.pixels.size() + (t.texture ? size_t(t.size.width) * size_t(t.size.height) : 0)) * 4;
  return bytes;
}

void Renderer::Render(const DrawList& frame) {
  Impl& im = *impl_;
  const PixelSize out = OutputSize();
  // A window drawn in software keeps its picture in a surface of its own: when that is new, it is painted whole.
  const bool pictureKept = !im.display || im.PrepareWindowPicture(out);
  if (!im.renderer) return;  // no picture to be had (an empty window, no memory): the frame is not drawn
  if (im.software) {
    im.snapped.vertices = frame.vertices;
    im.snapped.indices = frame.indices;
    im.snapped.commands = frame.commands;
    im.snapped.viewport = frame.viewport;
    SnapToPixels(im.snapped.vertices);
  }
  const DrawList& list = im.software ? im.snapped : frame;
  ++im.frame;
  SDL_Renderer* r = im.renderer;
  im.CollectRuns(list);
  for (const auto& texture : frame.unseen) im.EntryFor(*texture);
  const PixelRect all{0, 0, out.width, out.height};
  // When the first thing drawn is an opaque picture over the whole viewport, only the letterbox bars need black.
  std::vector<PixelRect> bars{all};
  if (CoversViewport(list)) {
    const PixelRect& v = list.viewport;
    bars = {{0, 0, out.width, v.y},
            {0, v.y + v.height, out.width, out.height - v.y - v.height},
            {0, v.y, v.x, v.height},
            {v.x + v.width, v.y, out.width - v.x - v.width, v.height}};
  }
  if (!im.software) {
    // A GPU draws the whole frame each time.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    for (const PixelRect& bar : bars)
      if (bar.width > 0 && bar.height > 0) {
        const SDL_Rect fill = ToSdl(bar);
        SDL_RenderFillRect(r, &fill);
      }
    im.runsDrawn = 0;
    for (const Impl::Run& run : im.runs)
      if (run.drawn) {
        im.DrawRun(list, run, run.command->clip);
        ++im.runsDrawn;
      }
    im.painted.assign(1, all);
  } else {
    // In software only the regions where this frame differs from the picture kept are painted.
    im.DescribeRuns(list);
    const bool whole = !partial || !im.kept || !(im.keptSize == out) || !pictureKept;
    // The bottom runs that this frame shares with the last one.
    size_t same = 0;
    if (!whole)
      while (same < im.patches.size() && same < im.keptPatches.size() && im.patches[same] == im.keptPatches[same])
        ++same;
    const int columns = (out.width + Impl::kCell - 1) / Impl::kCell,
              rows = (out.height + Impl::kCell - 1) / Impl::kCell;
    if (whole || columns != im.gridColumns || rows != im.gridRows) {
      im.gridColumns = columns;
      im.gridRows = rows;
      im.gridSize = out;
      im.underGrid.assign(size_t(columns) * size_t(rows), 0);
      im.underCount = 0;
    }
    if (whole) {
      im.painted.assign(1, all);
    } else {
      const PatchMatching matching = MatchPatches(im.keptPatches, im.patches);
      im.painted = ChangedRegions(im.keptPatches, im.patches, matching);
      // The copy of the bottom runs follows them through the matching: it now ends after the last run paired with
      // one of them, and is spoilt only where one of them went or one came in between.
      if (im.underCount > 0) {
        size_t count = 0;
        for (size_t a = 0; a < matching.partnerOfAfter.size(); ++a)
          if (matching.partnerOfAfter[a] < im.underCount) count = a + 1;
        int64_t spoilt = 0;
        const auto spoil = [&](const PixelRect& bounds) {
          if (bounds.width <= 0 || bounds.height <= 0) return;
          im.SetCells(im.Touched(bounds), 0);
          spoilt += Area(Intersection(bounds, all));
        };
        for (size_t b = 0; b < im.underCount && b < im.keptPatches.size(); ++b)
          if (!matching.pairedBefore[b]) spoil(im.keptPatches[b].bounds);
        for (size_t a = 0; a < count; ++a)
          if (matching.partnerOfAfter[a] == PatchMatching::kNone) spoil(im.patches[a].bounds);
        im.underCount = count;
        // When much of the bottom changed (another scene, say), a copy lower down serves better.
        if (spoilt > Area(all) / 4) im.underCount = 0;
        if (im.underCount == 0) im.ForgetUnder();
      }
    }
    // The copy of the bottom runs ends at most where this frame's shared bottom ends, or where the matching left
    // it. Above that, a region need not take in a scaled copy that it cuts: one painted after it can hold it.
    const size_t kept = std::max(im.underCount, same);
    im.below.clear();
    im.above.clear();
    for (size_t k = 0; k < im.wholes.size(); ++k)
      (im.wholeRuns[k] < kept ? im.below : im.above).push_back(im.wholes[k]);
    PrepareRegions(im.painted, im.below, all, 12, im.above);
    // The copy moves up to the runs shared with the last frame when it held none of this frame's regions, or when
    // more of them have stayed the same for a while (a scene that settled above what changed as it opened).
    const bool held = std::any_of(im.painted.begin(), im.painted.end(),
                                  [&](const PixelRect& region) { return im.UnderHolds(region); });
    if (same > im.underCount) {
      im.settledLeast = im.settledFrames == 0 ? same : std::min(im.settledLeast, same);
      ++im.settledFrames;
    } else {
      im.settledFrames = 0;
    }
    if (same > im.underCount && (!held || im.settledFrames >= Impl::kSettleFrames)) {
      im.underCount = held ? im.settledLeast : same;
      im.settledFrames = 0;
      im.ForgetUnder();
    }
    if (im.underCount > 0 && !im.PrepareUnder(out)) im.underCount = 0;
    // A region that paints the bottom runs anew is made whole cells, so that the copy holds all of it after.
    if (im.underCount > 0 && !whole) {
      bool grown = false;
      for (PixelRect& region : im.painted)
        if (!im.UnderHolds(region)) {
          const PixelRect cells = im.ToCells(region);
          grown = grown || !(cells == region);
          region = cells;
        }
      if (grown) PrepareRegions(im.painted, im.below, all, 12, im.above);
    }
    im.runsDrawn = 0;
    for (const PixelRect& region : im.painted) im.Paint(list, region, bars);
    SDL_RenderFlush(r);
    if (im.display) im.Show();
    std::swap(im.keptPatches, im.patches);
    im.kept = true;
    im.keptSize = out;
  }
  if (!im.display) SDL_RenderPresent(r);
  for (auto it = im.textures.begin(); it != im.textures.end();) {
    if (im.frame - it->second.lastUsed > maxTextureAge) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = im.textures.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::Invalidate() { impl_->kept = false; }

std::span<const PixelRect> Renderer::LastPainted() const { return impl_->painted; }
size_t Renderer::LastRunsDrawn() const { return impl_->runsDrawn; }

std::optional<uint32_t> Renderer::PixelAt(int x, int y) const {
  const SDL_Surface* s = impl_->surface;
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return std::nullopt;
  const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
  uint32_t p;
  std::memcpy(&p, row + size_t(x) * 4, 4);
  return p;
}

std::optional<std::vector<uint32_t>> Renderer::Picture() const {
  const Impl& im = *impl_;
  if (!im.surface) return std::nullopt;
  const int w = im.surface->w, h = im.surface->h;
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.data() + size_t(y) * size_t(w),
                static_cast<const uint8_t*>(im.surface->pixels) + size_t(y) * size_t(im.surface->pitch), size_t(w) * 4);
  return pixels;
}

bool Renderer::SavePng(const std::filesystem::path& path) const {
  const SDL_Surface* s = impl_->surface;
  if (!s) return false;  // a GPU's back buffer is not kept after presenting: use Drawing::SaveScreenshot
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s->w, s->h);
  if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(out);
    return false;
  }
  cairo_surface_flush(out);
  auto* dst = cairo_image_surface_get_data(out);
  const int dstStride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < s->h; ++y) {
    const auto* src = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    auto* row = dst + size_t(y) * size_t(dstStride);
    for (int x = 0; x < s->w; ++x) {
      uint32_t p;
      std::memcpy(&p, src + size_t(x) * 4, 4);
      const uint32_t a = p >> 24;
      const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      p = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
      std::memcpy(row + size_t(x) * 4, &p, 4);
    }
  }
  cairo_surface_mark_dirty(out);
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

}  // namespace engine
