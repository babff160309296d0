// The overlay's look on top of the immediate-mode GUI: text sizes in design units, the window looks, the colours,
// and the characters that its font must carry.
#pragma once

#include <string_view>

#include "debug/debug_box.h"

struct ImFont;

namespace debug {

// Draws what follows at `size` design units (the font is rasterised at 14).
class FontScope {
 public:
  explicit FontScope(float size);
  ~FontScope();
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  ImFont* font_;
  float previous_;
};

// Pushes the colours of `look`; returns how many to pop.
int PushWindowLook(WindowLook look);
// Spacing and rounding of every overlay window; set at the start of each GUI frame.
void ApplyOverlayStyle();
// Every text of the overlay that is not plain ASCII, for the font.
std::string_view OverlayGlyphs();

}  // namespace debug
