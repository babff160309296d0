// Drawing: the frame's draw traversal, a step of Phase::Draw. It walks the active scene and the persistent roots,
// collects the visible graphics in draw order into a DrawList (kept for hit testing), and hands the list to the
// renderer unless it equals the last one drawn. Without a renderer the list is still built, so input works.
//
// Order: canvases with a negative sortOrder (backdrops), then the world (roots without a Canvas), then the other
// canvases, each by sortOrder. Within each, hierarchy order, except that a node with a sortOrder starts a pass of
// its own: passes draw ordered by their value, ties in the order they were met, and a canvas is the pass of its
// own sortOrder. A nested sortOrder never leaves its root's layer: a lifted tile stays under the interface.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/owner.h"
#include "engine/render/draw_list.h"

namespace engine {

class Renderer;

class Drawing {
 public:
  static Drawing& Instance();
  Drawing();
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // The renderer that shows the frames (a window's or an offscreen one); nullptr: none.
  void SetRenderer(std::shared_ptr<Renderer> renderer);
  Renderer* GetRenderer() const { return renderer_.get(); }

  // The list of the last frame, in draw order; walk it in reverse to find what is on top.
  const DrawList& List() const { return list_; }
  std::span<const DrawItem> Items() const { return list_.items; }

  // Builds the list of the current scenes for `mapping`. `track`: a frame that will be shown (graphics remember
  // their displayed size); false for a one-off picture.
  void Build(DrawList& list, const OutputMapping& mapping, bool track = true);

  // The next frame is drawn even when nothing changed (the window was exposed or resized).
  void Redraw() { redraw_ = true; }
  uint64_t FramesDrawn() const { return framesDrawn_; }
  uint64_t FramesSkipped() const { return framesSkipped_; }

  // Draws the current scenes offscreen at `size` (default: the logical screen's) and writes a PNG.
  bool SaveScreenshot(const std::filesystem::path& path, std::optional<PixelSize> size = {});

 private:
  void Step();

  Lifetime lifetime_;
  std::shared_ptr<Renderer> renderer_;
  DrawList list_;
  std::optional<uint64_t> lastDrawn_;
  bool redraw_ = false;
  uint64_t framesDrawn_ = 0;
  uint64_t framesSkipped_ = 0;
};

}  // namespace engine
