// Renderer: draws a DrawList with SDL's geometry calls, into a window (the GPU renderer when a real one exists,
// SDL's software renderer otherwise) or into an offscreen software target that needs no display. Textures are
// made from bitmaps on first use and dropped when unused for a while. SDL stays inside renderer.cpp.
//
// In software the picture is kept between frames in a surface of its own (an offscreen target's, or a window's,
// which shows it through a texture that takes what was painted) and a frame paints again only the regions where
// its draw list differs from the last one drawn, each clipped to its region: the pixels come out as a whole redraw
// would paint them. There SDL draws the triangles and our own copy (composite.h) the upright quads.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"

struct SDL_Window;

namespace engine {

enum class RendererKind {
  Auto,      // the GPU when it is a real one (not an emulated one such as llvmpipe), else software
  Gpu,       // whatever accelerated renderer SDL offers
  Software,  // SDL's software renderer
};

class Renderer {
 public:
  // An offscreen software target of `size` pixels; works without any display. Nothing when `size` is empty.
  static std::unique_ptr<Renderer> Offscreen(PixelSize size);
  // A renderer for `window`; nothing (with `error` set) when SDL cannot make one.
  static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, RendererKind kind, std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The output in pixels (a window's drawable size, which differs from its size in points on HiDPI screens).
  PixelSize OutputSize() const;
  // SDL's name of the renderer ("software", "opengl"...), and the GPU's name where SDL reports one.
  const std::string& Name() const;
  bool IsSoftware() const;

  // Clears to black (the letterbox bars), draws the list and presents it.
  void Render(const DrawList& list);
  // The picture kept is not to be trusted: the next frame is painted whole.
  void Invalidate();
  // The output rectangles that the last frame painted (the whole output when it was drawn whole).
  std::span<const PixelRect> LastPainted() const;
  // How many runs of triangles the last frame drew, counted once for each region it drew them in.
  size_t LastRunsDrawn() const;
  // Writes the picture as a PNG (in software; false for a window drawn by a GPU).
  bool SavePng(const std::filesystem::path& path) const;
  // An output pixel of the picture as straight 0xAARRGGBB, for checks; in software only.
  std::optional<uint32_t> PixelAt(int x, int y) const;
  // The whole picture kept, row by row, as straight 0xAARRGGBB, for checks: an offscreen target's, or a window's
  // in software; nothing for a window drawn by a GPU.
  std::optional<std::vector<uint32_t>> Picture() const;

  size_t TextureCount() const;
  size_t TextureBytes() const;
  uint64_t maxTextureAge = 300;  // frames a texture may go unused before it is dropped
  bool partial = true;           // false: every frame is painted whole (in software)

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
