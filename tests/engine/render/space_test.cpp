// Space: the canvas scaler on the screens the game meets, and the round trips between screen, canvas and world.
#include <gmock/gmock.h>

#include <tuple>

#include "engine/render/render_fixture.h"

namespace engine {
namespace {

using testing::RenderTest;
using SpaceTest = RenderTest;

MATCHER_P2(Near2, expected, tolerance, "") {
  return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance;
}

TEST_F(SpaceTest, ScalerBlendsWidthAndHeightInLogSpace) {
  struct Row {
    ScreenInfo screen;
    float scale;      // screen pixels per canvas unit
    Vec2 canvasSize;  // units
  };
  const Row rows[] = {
      {{1080, 1920, 420}, 1.f, {1080, 1920}},
      // Taller phone: width ratio 1, height ratio 1.25, half way in log space is sqrt(1.25).
      {{1080, 2400, 420}, std::sqrt(1.25f), {1080 / std::sqrt(1.25f), 2400 / std::sqrt(1.25f)}},
      {{540, 960, 210}, 0.5f, {1080, 1920}},
  };
  Node& root = MakeCanvas("ui");
  Canvas& canvas = *root.Get<Canvas>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.screen.height);
    ASSERT_TRUE(Screen::Instance().Set(row.screen));
    Frames(1);
    EXPECT_NEAR(canvas.ScaleFactor(), row.scale, 1e-5f);
    EXPECT_THAT(root.size, Near2(row.canvasSize, 0.01f));
    // The canvas covers the screen exactly: its corners are the screen's.
    EXPECT_THAT(canvas.ToScreen({-root.size.x / 2, root.size.y / 2}), Near2(Vec2{0, 0}, 0.01f));
    EXPECT_THAT(canvas.ToScreen({root.size.x / 2, -root.size.y / 2}),
                Near2(Vec2{float(row.screen.width), float(row.screen.height)}, 0.01f));
  }
  EXPECT_FALSE(Screen::Instance().Set({0, 1920, 420}));
  EXPECT_EQ(Screen::Instance().Info().width, 540);
  // Matching only the width or only the height.
  EXPECT_NEAR(CanvasScaleFactor({1080, 2400}, {1080, 1920}, 0), 1.f, 1e-6f);
  EXPECT_NEAR(CanvasScaleFactor({1080, 2400}, {1080, 1920}, 1), 1.25f, 1e-6f);
}

TEST_F(SpaceTest, ScreenCanvasAndWorldRoundTrip) {
  ASSERT_TRUE(Screen::Instance().Set({1080, 2400, 420}));
  Node& ui = MakeCanvas("ui");
  Canvas& canvas = *ui.Get<Canvas>();
  Frames(1);
  // y runs up on the canvas and in the world, down on the screen; both are centred on the screen.
  EXPECT_THAT(canvas.ToScreen({0, 0}), Near2(Vec2{540, 1200}, 1e-3f));
  EXPECT_THAT(WorldToScreen({0, 5}), Near2(Vec2{540, 0}, 1e-3f));
  EXPECT_THAT(WorldToScreen({0, -5}), Near2(Vec2{540, 2400}, 1e-3f));
  EXPECT_THAT(CanvasToWorld(canvas, {0, 0}), Near2(Vec2{0, 0}, 1e-5f));

  Node& eye = Node::Create("camera");
  eye.position = {2, -1};
  eye.Add<Camera>();
  for (Vec2 p : {Vec2{0, 0}, Vec2{13.5f, 1777}, Vec2{1080, 2400}, Vec2{-20, 3000}}) {
    SCOPED_TRACE(p.x);
    EXPECT_THAT(canvas.ToScreen(canvas.FromScreen(p)), Near2(p, 1e-2f));
    EXPECT_THAT(WorldToScreen(ScreenToWorld(p)), Near2(p, 1e-2f));
    const Vec2 c = canvas.FromScreen(p);
    EXPECT_THAT(WorldToCanvas(canvas, CanvasToWorld(canvas, c)), Near2(c, 1e-2f));
  }
  // The camera's node is the point at the screen's centre.
  EXPECT_THAT(ScreenToWorld({540, 1200}), Near2(Vec2{2, -1}, 1e-5f));
  EXPECT_THAT(WorldToScreen({2, 4}), Near2(Vec2{540, 0}, 1e-3f));
}

TEST_F(SpaceTest, NodeScreenRectFollowsAnchorsPivotsAndScale) {
  Node& ui = MakeCanvas("ui");
  Frames(1);
  // A 200 x 100 bar anchored to the top-left corner, pivot at its own top-left, 20 units in.
  Node& bar = ui.AddChild("bar");
  bar.anchorMin = bar.anchorMax = {0, 1};
  bar.pivot = {0, 1};
  bar.position = {20, -20};
  bar.size = {200, 100};
  Rect r = ScreenRect(bar);
  EXPECT_THAT(r.min, Near2(Vec2{20, 20}, 1e-3f));
  EXPECT_THAT(r.max, Near2(Vec2{220, 120}, 1e-3f));
  bar.scale = {2, 2};
  r = ScreenRect(bar);
  EXPECT_THAT(r.max, Near2(Vec2{420, 220}, 1e-3f));
  const auto local = ScreenToLocal(bar, {420, 220});
  ASSERT_TRUE(local.has_value());
  EXPECT_THAT(*local, Near2(Vec2{200, -100}, 1e-3f));

  // A world node of 1 x 1 unit at (1, 0): the default camera shows 10 units over the screen's 1920 pixels.
  Node& tile = Node::Create("tile");
  tile.position = {1, 0};
  tile.size = {1, 1};
  r = ScreenRect(tile);
  EXPECT_THAT(r.min, Near2(Vec2{540 + 192 - 96, 960 - 96}, 1e-2f));
  EXPECT_THAT(r.max, Near2(Vec2{540 + 192 + 96, 960 + 96}, 1e-2f));
}

TEST_F(SpaceTest, ChildFramesGiveEachChildsRootMapToTheBit) {
  // Chains of stretched, pivoted, scaled and turned nodes, one short enough for the shared maps and one deeper than
  // LocalToRoot's buffer; the children differ in their own anchors, pivot, position, scale and turn.
  for (const int depth : {6, 70}) {
    SCOPED_TRACE(depth);
    Node* parent = &MakeCanvas("ui");
    parent->size = {1080.3f, 1919.7f};
    for (int i = 0; i < depth; ++i) {
      Node& n = parent->AddChild("n" + std::to_string(i));
      n.anchorMin = {0.1f, 0.05f * float(i % 3)};
      n.anchorMax = {0.93f, 0.97f};
      n.pivot = {0.3f, 0.7f};
      n.position = {1.7f * float(i), -3.1f};
      n.size = {-4.3f, 2.9f};
      n.scale = {1.013f, 0.987f};
      n.rotation = i % 4 == 1 ? 7.5f : 0.f;
      parent = &n;
    }
    std::vector<Node*> children;
    for (int i = 0; i < 4; ++i) {
      Node& c = parent->AddChild("c" + std::to_string(i));
      c.anchorMin = c.anchorMax = {0.25f * float(i), 0.6f};
      c.pivot = {0.5f, 0.1f * float(i)};
      c.position = {13.37f * float(i) - 7.1f, 0.33f * float(i)};
      c.size = {31.f, 17.f};
      c.scale = {1.f + 0.1f * float(i), 0.9f};
      c.rotation = 11.f * float(i);
      children.push_back(&c);
    }
    const ChildFrames frames(*parent);
    const auto same = [](const Affine& x, const Affine& y) {
      return std::tie(x.a, x.b, x.c, x.d, x.tx, x.ty) == std::tie(y.a, y.b, y.c, y.d, y.tx, y.ty);
    };
    const Affine parentToRoot = parent->LocalToRoot();
    EXPECT_TRUE(same(frames.ParentToRoot(), parentToRoot));
    EXPECT_TRUE(same(frames.RootToParent(), parentToRoot.Inverse()));
    for (const Node* c : children) EXPECT_TRUE(same(frames.ChildToRoot(*c), c->LocalToRoot())) << c->Name();
    EXPECT_GT(std::abs(frames.ChildToRoot(*children[3]).tx - frames.ChildToRoot(*children[0]).tx), 1.f);
  }
}

}  // namespace
}  // namespace engine
