// The desktop's stand-in for a phone screen: the logical screen's launch option ("1080x2400" or
// "1080x2400@440"), the window size that shows it whole on a desktop, and the map from window points (SDL's
// mouse and touch coordinates) through HiDPI pixels and the letterbox to logical screen pixels.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"
#include "engine/render/space.h"

namespace device {

// WIDTHxHEIGHT or WIDTHxHEIGHT@DPI (the dpi stays 420 when left out); nothing when malformed or out of range.
std::optional<engine::ScreenInfo> ParseScreenOption(std::string_view text);

// The largest window, with a margin, of the screen's shape inside the desktop's usable area (both in points).
engine::PixelSize InitialWindowSize(engine::PixelSize screen, engine::PixelSize usable);

struct WindowGeometry {
  engine::PixelSize points;    // the window's size as mouse events measure it
  engine::PixelSize drawable;  // its size in output pixels (larger on HiDPI screens)
  engine::PixelSize screen;    // the logical screen
};

// A point in window points -> logical screen pixels (outside the letterboxed screen when it is on a bar).
engine::Vec2 WindowToScreen(const WindowGeometry& geometry, engine::Vec2 windowPoint);

}  // namespace device
