// The SDL side of drawing: choosing a renderer, turning bitmaps into textures, drawing batches of triangles,
// and reading an offscreen target back for pictures and checks.
#include "engine/render/renderer.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/clip.h"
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
}  // namespace

struct Renderer::Impl {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // the offscreen target
  SDL_Window* window = nullptr;
  std::string name;
  bool software = false;
  struct Texture {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
    bool opaque = false;
  };
  std::unordered_map<uint64_t, Texture> textures;
  uint64_t frame = 0;
  std::vector<Vertex> cutVertices;  // triangles cut and split for the software rasteriser
  DrawList snapped;                 // the frame's draw list with whole-pixel positions, for that rasteriser
  std::vector<int> cutIndices;

  // One run of triangles on SDL's software rasteriser, in order. Upright quads of one colour from a texture (text,
  // pictures) are copied as rectangles whose texels we round: given as triangles, SDL truncates their texture
  // coordinates, so one a hair under a texel edge takes the texel before it and small text comes out frayed. The
  // rest goes as triangles, cut first when it would not add up (see clip.h).
  void DrawInSoftware(const DrawList& list, uint32_t first, uint32_t count, SDL_Texture* texture, const Bitmap* bitmap,
                      const PixelRect& clip) {
    const PixelSize size = bitmap ? bitmap->Size() : PixelSize{};
    const float maxArea = SoftwareMaxArea(std::max(size.width, size.height));
    uint32_t pending = first;
    const auto flush = [&](uint32_t end) {
      if (end <= pending) return;
      const uint32_t n = end - pending;
      const Vertex* v = list.vertices.data();
      if (FitsSoftwareRasteriser(list, pending, n, clip, maxArea)) {
        SDL_RenderGeometryRaw(renderer, texture, reinterpret_cast<const float*>(&v->position), int(sizeof(Vertex)),
                              reinterpret_cast<const SDL_Color*>(&v->color), int(sizeof(Vertex)),
                              reinterpret_cast<const float*>(&v->uv), int(sizeof(Vertex)), int(list.vertices.size()),
                              list.indices.data() + pending, int(n), int(sizeof(int)));
      } else {
        cutVertices.clear();
        cutIndices.clear();
        CutForSoftwareRasteriser(list, pending, n, clip, maxArea, cutVertices, cutIndices);
        if (!cutIndices.empty()) {
          SnapToPixels(cutVertices);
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
    for (uint32_t k = first; texture && k + 6 <= last;) {
      const auto quad = AsUprightQuad(list, k);
      if (!quad) {
        k += 3;
        continue;
      }
      flush(k);
      const SDL_Rect src{int(std::lround(quad->u0 * float(size.width))),
                         int(std::lround(quad->v0 * float(size.height))),
                         int(std::lround((quad->u1 - quad->u0) * float(size.width))),
                         int(std::lround((quad->v1 - quad->v0) * float(size.height)))};
      const SDL_FRect dst{quad->x0, quad->y0, quad->x1 - quad->x0, quad->y1 - quad->y0};
      SDL_SetTextureColorMod(texture, quad->color.r, quad->color.g, quad->color.b);
      SDL_SetTextureAlphaMod(texture, quad->color.a);
      SDL_RenderCopyF(renderer, texture, &src, &dst);
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      k += 6;
      pending = k;
    }
    flush(last);
  }

  ~Impl() {
    for (auto& [id, t] : textures) SDL_DestroyTexture(t.texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // The texture for `bitmap`, set to blend unless the bitmap and every vertex that shows it are opaque (copying
  // without blending is twice as fast in software).
  SDL_Texture* TextureFor(const Bitmap& bitmap, bool opaqueVertices) {
    auto it = textures.find(bitmap.Id());
    if (it == textures.end()) {
      const PixelSize size = bitmap.Size();
      if (size.Empty()) return nullptr;
      SDL_Texture* t =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size.width, size.height);
      if (!t) {
        LogWarning("render", "cannot make a {}x{} texture: {}", size.width, size.height, SDL_GetError());
        return nullptr;
      }
      SDL_UpdateTexture(t, nullptr, bitmap.Pixels().data(), size.width * 4);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      it = textures.emplace(bitmap.Id(), Texture{t, frame, bitmap.Opaque()}).first;
      bitmap.ReleasePixels();  // the texture holds them now: one copy is enough
    }
    it->second.lastUsed = frame;
    const bool blend = !(it->second.opaque && opaqueVertices);
    SDL_SetTextureBlendMode(it->second.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return it->second.texture;
  }
};

namespace {
// Output pixels beyond which geometry is taken as off the target; well inside what the rasteriser can add up.
constexpr float kMaxCoordinate = 16384;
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
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

PixelSize Renderer::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return {w, h};
}

const std::string& Renderer::Name() const { return impl_->name; }
bool Renderer::IsSoftware() const { return impl_->software; }
size_t Renderer::TextureCount() const { return impl_->textures.size(); }
size_t Renderer::TextureBytes() const {
  size_t bytes = 0;
  for (const auto& [id, t] : impl_->textures) {
    int w = 0, h = 0;
    SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h);
    bytes += size_t(w) * size_t(h) * 4;
  }
  return bytes;
}

void Renderer::Render(const DrawList& frame) {
  Impl& im = *impl_;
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
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  if (CoversViewport(list)) {
    // The first thing drawn is an opaque picture over the whole screen: only the letterbox bars need clearing.
    const PixelSize out = OutputSize();
    const PixelRect& v = list.viewport;
    const SDL_Rect bars[4] = {{0, 0, out.width, v.y},
                              {0, v.y + v.height, out.width, out.height - v.y - v.height},
                              {0, v.y, v.x, v.height},
                              {v.x + v.width, v.y, out.width - v.x - v.width, v.height}};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(r, &bar);
  } else {
    SDL_RenderClear(r);
  }
  const int vertexCount = int(list.vertices.size());
  if (vertexCount > 0) {
    const Vertex* v = list.vertices.data();
    const auto* xy = reinterpret_cast<const float*>(&v->position);
    const auto* color = reinterpret_cast<const SDL_Color*>(&v->color);
    const auto* uv = reinterpret_cast<const float*>(&v->uv);
    for (size_t i = 0; i < list.commands.size();) {
      // One call for a run of commands that share a texture and a clip (their indices follow each other).
      const DrawCommand& first = list.commands[i];
      uint32_t count = first.indexCount;
      size_t j = i + 1;
      while (j < list.commands.size() && list.commands[j].texture == first.texture &&
             list.commands[j].clip == first.clip && list.commands[j].firstIndex == first.firstIndex + count) {
        count += list.commands[j].indexCount;
        ++j;
      }
      i = j;
      if (count == 0) continue;
      SDL_Texture* texture = nullptr;
      if (first.texture) {
        bool opaque = true;
        for (uint32_t k = first.firstIndex; k < first.firstIndex + count && opaque; ++k)
          opaque = list.vertices[size_t(list.indices[k])].color.a == 255;
        texture = im.TextureFor(*first.texture, opaque);
        if (!texture) continue;
      } else {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      }
      const SDL_Rect clip{first.clip.x, first.clip.y, first.clip.width, first.clip.height};
      SDL_RenderSetClipRect(r, &clip);
      // SDL's software rasteriser overflows on coordinates far off the target (a canvas-sized card put in the
      // world, say): such geometry cannot be on screen, so it is left out rather than crash the frame.
      bool inRange = true;
      for (uint32_t k = first.firstIndex; k < first.firstIndex + count && inRange; ++k) {
        const Vec2 p = list.vertices[size_t(list.indices[k])].position;
        inRange = std::abs(p.x) < kMaxCoordinate && std::abs(p.y) < kMaxCoordinate;
      }
      if (!inRange) continue;
      if (im.software) {
        im.DrawInSoftware(list, first.firstIndex, count, texture, first.texture.get(), first.clip);
        continue;
      }
      SDL_RenderGeometryRaw(r, texture, xy, int(sizeof(Vertex)), color, int(sizeof(Vertex)), uv, int(sizeof(Vertex)),
                            vertexCount, list.indices.data() + first.firstIndex, int(count), int(sizeof(int)));
    }
  }
  SDL_RenderPresent(r);
  for (auto it = im.textures.begin(); it != im.textures.end();) {
    if (im.frame - it->second.lastUsed > maxTextureAge) {
      SDL_DestroyTexture(it->second.texture);
      it = im.textures.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<uint32_t> Renderer::PixelAt(int x, int y) const {
  const SDL_Surface* s = impl_->surface;
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return std::nullopt;
  const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
  uint32_t p;
  std::memcpy(&p, row + size_t(x) * 4, 4);
  return p;
}

bool Renderer::SavePng(const std::filesystem::path& path) const {
  const SDL_Surface* s = impl_->surface;
  if (!s) return false;  // a window's back buffer is not kept after presenting: use Drawing::SaveScreenshot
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
