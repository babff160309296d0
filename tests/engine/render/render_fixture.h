// A run with a temporary art folder and helpers to build canvases, plain rectangles and offscreen targets.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/drawing.h"
#include "engine/render/renderer.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "support/app_fixture.h"

namespace engine::testing {

class RenderTest : public tanglet::testing::AppTest {
 protected:
  RenderTest() {
    artDir_ = DataDir() / "art";
    std::filesystem::create_directories(artDir_);
    Art::Instance().SetRoot(artDir_);
  }

  void WriteArt(std::string_view address, std::string_view svg) {
    const auto path = artDir_ / (std::string(address) + ".svg");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << svg;
  }

  Node& MakeCanvas(std::string name, int sortOrder = 0) {
    Node& root = Node::Create(std::move(name));
    root.Add<Canvas>().sortOrder = sortOrder;
    return root;
  }

  // A child of `parent` of `size` units at its centre, showing a plain colour.
  Image& AddRect(Node& parent, std::string name, Vec2 size, Color color = {}) {
    Node& n = parent.AddChild(std::move(name));
    n.size = size;
    auto& image = n.Add<Image>();
    image.color = color;
    return image;
  }

  // An offscreen target of `size` pixels that the drawing then draws into.
  std::shared_ptr<Renderer> AttachOffscreen(PixelSize size) {
    std::shared_ptr<Renderer> r = Renderer::Offscreen(size);
    Drawing::Instance().SetRenderer(r);
    return r;
  }

  std::filesystem::path artDir_;
};

struct Channels {
  int r, g, b, a;
};
// The channels, 0..255, of a straight 0xAARRGGBB pixel.
inline Channels Split(uint32_t p) { return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24)}; }

}  // namespace engine::testing
