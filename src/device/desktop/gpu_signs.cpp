// The signs of a GPU, and the renderer chosen from them. Xlib stays in this file: its macros clash with our names.
#include "device/desktop/gpu_signs.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <filesystem>
#include <string>

namespace device {

GpuSigns ReadGpuSigns(SDL_Window* window) {
  GpuSigns signs;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) signs.deviceNode = true;
  // NVIDIA's own driver draws through its device, without a DRM node unless its modesetting module is loaded.
  if (std::filesystem::exists("/dev/nvidiactl", error)) signs.deviceNode = true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    bool direct = false;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
      int opcode = 0, event = 0, failure = 0;
      direct = direct || XQueryExtension(info.info.x11.display, extension, &opcode, &event, &failure);
    }
    signs.directRendering = direct;
  }
  return signs;
}

engine::RendererKind ChooseRenderer(engine::RendererKind asked, const GpuSigns& signs) {
  if (asked != engine::RendererKind::Auto) return asked;
  if (!signs.deviceNode || signs.directRendering == false) return engine::RendererKind::Software;
  return engine::RendererKind::Auto;
}

}  // namespace device
