// Geometry far off the target (a canvas-sized card put in the world by mistake) is left out, not drawn into a
// crash of the software rasteriser.
#include <gmock/gmock.h>

#include "engine/render/render_fixture.h"

namespace engine {
namespace {

using FarGeometryTest = testing::RenderTest;

TEST_F(FarGeometryTest, HugeWorldQuadIsSkippedAndTheRestIsDrawn) {
  auto target = AttachOffscreen({540, 960});
  Node& world = Node::Create("world");  // no canvas: world units, about a hundred pixels each
  AddRect(world, "card", {860, 600}, Color::Hex(0xFFF8EA));
  Node& ui = MakeCanvas("ui");
  AddRect(ui, "dot", {100, 100}, Color::Hex(0xFF0000));
  Frames(2);
  const uint32_t centre = *target->PixelAt(270, 480);
  EXPECT_EQ(centre & 0xFFFFFFu, 0xFF0000u) << std::hex << centre;  // the canvas dot, red
}

}  // namespace
}  // namespace engine
