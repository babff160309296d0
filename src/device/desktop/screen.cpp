// Screen option, window size and the window-to-screen map.
#include "device/desktop/screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/render/draw_list.h"

namespace device {

namespace {
// The whole text must be a number: "1080px" stops early and is refused, as is an empty text.
template <class T>
std::optional<T> Number(std::string_view s) {
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}
}  // namespace

std::optional<engine::ScreenInfo> ParseScreenOption(std::string_view text) {
  engine::ScreenInfo info;
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // For "1080x2400@440" x is 4 and at is 9, so the height is the 4 characters from position 5.
  const size_t at = text.find('@', x);
  const auto width = Number<int>(text.substr(0, x));
  const auto height =
      Number<int>(text.substr(x + 1, at == std::string_view::npos ? std::string_view::npos : at - x - 1));
  if (!width || !height) return std::nullopt;
  // Within what a texture and the layout arithmetic take comfortably.
  constexpr int kMaxSide = 8192;
  if (*width <= 0 || *height <= 0 || *width > kMaxSide || *height > kMaxSide) return std::nullopt;
  info.width = *width;
  info.height = *height;
  if (at != std::string_view::npos) {
    const auto dpi = Number<float>(text.substr(at + 1));
    // Written as a negated comparison so that "nan", which from_chars accepts, is refused too.
    if (!dpi || !(*dpi > 0) || !std::isfinite(*dpi) || *dpi > 2000) return std::nullopt;
    info.dpi = *dpi;
  }
  return info;
}

engine::PixelSize InitialWindowSize(engine::PixelSize screen, engine::PixelSize usable) {
  if (screen.Empty()) return {540, 960};
  if (usable.Empty()) usable = {1280, 720};
  const float room = 0.9f;
  // The tighter side decides. A 1080x2400 screen in a usable 1920x1080 gives min(1.6, 0.405), so a
  // window of 437x972. The factor may exceed 1, enlarging small screens.
  const float k =
      std::min(float(usable.width) * room / float(screen.width), float(usable.height) * room / float(screen.height));
  return {std::max(1, int(std::lround(float(screen.width) * k))),
          std::max(1, int(std::lround(float(screen.height) * k)))};
}

engine::Vec2 WindowToScreen(const WindowGeometry& g, engine::Vec2 p) {
  // Guards the divisions below against a window without size; the point then comes back unchanged.
  if (g.points.Empty() || g.drawable.Empty()) return p;
  const engine::Vec2 pixels{p.x * float(g.drawable.width) / float(g.points.width),
                            p.y * float(g.drawable.height) / float(g.points.height)};
  const engine::OutputMapping m = engine::FitOutput(g.screen, g.drawable);
  // The offset is subtracted before dividing because it is measured in output pixels, not in
  // logical ones.
  return (pixels - m.offset) / m.scale;
}

}  // namespace device
