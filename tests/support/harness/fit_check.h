// Whether what a screen shows fits: each label's text inside its box at a readable size, and no two labels'
// texts crossing. It judges what was drawn (the draw list the tree and the taps read), so the same rules hold for
// every screen and language; the game harness collects the drawn labels and the driver's `fits` reports them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace harness {

// One graphic of the draw list, in draw order, in screen pixels (top-left origin).
struct Drawn {
  std::string path;                  // the node's names from its root, for the report
  std::string text;                  // a label's text; empty for any other graphic
  engine::Rect box;                  // the rectangle it was laid out in
  engine::Rect ink;                  // a label's glyphs; for any other graphic its box
  std::optional<engine::Rect> clip;  // what a mask lets show
  float alpha = 1;
  float shrunk = 1;  // a label's font size over the size it asked for
  const engine::Node* node = nullptr;
};

struct Misfit {
  std::string what;  // one line: the fault and the labels it concerns
};

// Slack in pixels: antialiasing and the rounding of glyph extents reach this far without a fault.
inline constexpr float kFitSlack = 3;
// A label shrunk below this share of its size no longer reads as the label it was designed as.
inline constexpr float kReadableShare = 0.6f;

// The faults of one screen, `drawn` in draw order (bottom first).
std::vector<Misfit> FindMisfits(std::span<const Drawn> drawn, engine::Vec2 screen);

// The current frame's draw list as Drawn rows.
std::vector<Drawn> DrawnNow();

}  // namespace harness
