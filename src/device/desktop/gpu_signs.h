// Whether a GPU may be there, read from the kernel's devices and the display server before any renderer is made
// (so without loading a graphics driver), and the renderer that the window asks for accordingly.
#pragma once

#include <optional>

#include "engine/render/renderer.h"

struct SDL_Window;

namespace device {

struct GpuSigns {
  bool deviceNode = false;  // the kernel offers a GPU to programs: a DRM render node, or NVIDIA's own device
  // The display server offers direct rendering (on X: DRI3, DRI2 or NVIDIA's GLX); nothing where it cannot tell.
  std::optional<bool> directRendering;
};

// What this machine and `window`'s display server show.
GpuSigns ReadGpuSigns(SDL_Window* window);

// The renderer to ask for: the one forced; else where a GPU may be there Auto (the accelerated renderer, dropped
// when it turns out emulated), and where none can be there Software at once, so that no GL driver (nor the
// emulated one's compiler) is ever loaded.
engine::RendererKind ChooseRenderer(engine::RendererKind asked, const GpuSigns& signs);

}  // namespace device
