// Drawing: the frame's draw traversal, a step of Phase::Draw. It walks the active scene and the persistent roots,
// collects the visible graphics in draw order into a DrawList (kept for hit testing), and hands the list to the
// renderer unless it equals the last one drawn. Without a renderer the list is still built, so input works. The
// items are made anew each frame; the triangles are kept when everything that goes into them (DrawInputs: each
// emitted graphic's place, clip, alpha and fields) is as it was for the last list.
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
#include <vector>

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
  // Frames whose graphics were not asked for their triangles, nothing that goes into them having changed.
  uint64_t FramesKept() const { return framesKept_; }

  // Draws the current scenes offscreen at `size` (default: the logical screen's) and writes a PNG.
  bool SaveScreenshot(const std::filesystem::path& path, std::optional<PixelSize> size = {});

 private:
  // What one graphic that passed the culling is to emit with.
  struct Emission {
    size_t item;
    Affine toOutput;
    PixelRect clip;
    Rect local;
    float alpha;
    bool world;
  };
  // None: a list of its own (a screenshot). Record: writes down what the triangles came from, for the next frame.
  // Keep: that, and keeps the list's triangles when they come from the same as last time.
  enum class Reuse { None, Record, Keep };
  void Step();
  // Builds `list`; answers true when it kept the triangles.
  bool Assemble(DrawList& list, const OutputMapping& mapping, bool track, Reuse reuse);

  Lifetime lifetime_;
  std::shared_ptr<Renderer> renderer_;
  DrawList list_;
  std::vector<DrawItem> items_;  // the next list's, their memory kept from frame to frame
  std::vector<Emission> emits_;
  DrawInputs last_, next_;  // what list_'s triangles came from; this frame's
  bool lastKnown_ = false;
  std::optional<uint64_t> lastDrawn_;
  bool redraw_ = false;
  uint64_t framesDrawn_ = 0;
  uint64_t framesSkipped_ = 0;
  uint64_t framesKept_ = 0;
  uint64_t keptFor_ = 0;  // frames in a row
};

}  // namespace engine
