// The draw traversal: order by hierarchy and sort order, group alpha and input flags, clipping, hit tests, and
// the frame that is not drawn again when nothing changed.
#include <gmock/gmock.h>

#include "engine/anim/particles.h"
#include "engine/render/render_fixture.h"
#include "engine/scene/scene.h"
#include "engine/ui/draw_list_raycaster.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_graphic.h"
#include "engine/ui/shape_graphic.h"

namespace engine {
namespace {

using testing::RenderTest;
using testing::Split;
using DrawListTest = RenderTest;
using ::testing::ElementsAre;

std::vector<std::string> Names(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawItem& item : list.items) out.push_back(item.graphic->GetNode().Name());
  return out;
}

const DrawItem& ItemOf(const DrawList& list, std::string_view name) {
  for (const DrawItem& item : list.items)
    if (item.graphic->GetNode().Name() == name) return item;
  throw std::runtime_error("no item " + std::string(name));
}

TEST_F(DrawListTest, BackdropsThenWorldThenCanvasesAndSortOrderPasses) {
  Scenes::Instance().Register("level", [](Scene&) {});
  Scenes::Instance().Load("level");
  Node& world = Node::Create("world");
  AddRect(world, "tile", {1, 1});
  Image& lifted = AddRect(world, "lifted", {1, 1});
  lifted.GetNode().sortOrder = 50;  // above the other tiles, still below every canvas above the world
  Node& main = MakeCanvas("main", 0);
  AddRect(main, "a", {10, 10});
  Image& popup = AddRect(main, "popup", {10, 10});
  popup.GetNode().sortOrder = 5;  // its subtree draws in a later pass
  AddRect(popup.GetNode(), "popup child", {5, 5});
  Image& under = AddRect(popup.GetNode(), "under", {5, 5});
  under.GetNode().sortOrder = -2;  // lower than its canvas: before the canvas's own pass, but above the world
  AddRect(main, "b", {10, 10});
  Node& back = MakeCanvas("back", -1);  // a backdrop behind the world
  AddRect(back, "backdrop", {10, 10});
  Node& overlay = MakeCanvas("overlay", 0);
  overlay.MakePersistent();  // same order as main: met later, drawn later
  AddRect(overlay, "curtain", {10, 10});
  Node& hidden = MakeCanvas("hidden", 9);
  AddRect(hidden, "never", {10, 10});
  hidden.SetActive(false);
  Frames(1);
  EXPECT_THAT(Names(Drawing::Instance().List()),
              ElementsAre("backdrop", "tile", "lifted", "under", "a", "b", "curtain", "popup", "popup child"));

  // Reordering siblings reorders their drawing.
  main.Find("b")->SetAsFirstSibling();
  Frames(1);
  EXPECT_THAT(Names(Drawing::Instance().List()),
              ElementsAre("backdrop", "tile", "lifted", "under", "b", "a", "curtain", "popup", "popup child"));
}

TEST_F(DrawListTest, GroupsMultiplyAlphaAndSwitchInputForTheirSubtree) {
  Node& ui = MakeCanvas("ui");
  Node& panel = ui.AddChild("panel");
  auto& outer = panel.Add<CanvasGroup>();
  outer.alpha = 0.5f;
  Node& inner = panel.AddChild("inner");
  auto& group = inner.Add<CanvasGroup>();
  group.alpha = 0.5f;
  group.blocksRaycasts = false;
  AddRect(inner, "faded", {10, 10}, Color{1, 0, 0, 0.8f});
  AddRect(panel, "half", {10, 10});
  Node& gone = ui.AddChild("gone");
  gone.Add<CanvasGroup>().alpha = 0;
  gone.Get<CanvasGroup>()->interactable = false;
  AddRect(gone, "invisible", {10, 10});
  AttachOffscreen({108, 192});
  Frames(1);
  const DrawList& list = Drawing::Instance().List();
  const DrawItem& faded = ItemOf(list, "faded");
  EXPECT_NEAR(faded.alpha, 0.2f, 1e-6f);
  EXPECT_FALSE(faded.raycastTarget);
  EXPECT_TRUE(faded.interactable);
  ASSERT_EQ(faded.commandCount, 1u);
  // The vertices carry the group alpha times the colour's: 0.2 of 255.
  const DrawCommand& cmd = list.commands[faded.firstCommand];
  EXPECT_EQ(list.vertices[size_t(list.indices[cmd.firstIndex])].color.a, 51);
  const DrawItem& half = ItemOf(list, "half");
  EXPECT_NEAR(half.alpha, 0.5f, 1e-6f);
  EXPECT_TRUE(half.raycastTarget);
  // A fully transparent subtree draws nothing but stays in the list for input (which reads its flags).
  const DrawItem& invisible = ItemOf(list, "invisible");
  EXPECT_EQ(invisible.commandCount, 0u);
  EXPECT_FALSE(invisible.interactable);
}

TEST_F(DrawListTest, TheTopHitIsTheFirstOfAllTheHitsAndAGroupThatTakesNoInputGivesNone) {
  Node& ui = MakeCanvas("ui");
  AddRect(ui, "backdrop", {1080, 1920});
  AddRect(ui, "card", {400, 400});
  // Half past the right edge: only its part on the screen takes a tap (a window's letterbox bar shows none of it).
  AddRect(ui, "edge", {400, 1920}).GetNode().position = {540, 0};
  Node& cover = ui.AddChild("cover");
  cover.Add<CanvasGroup>().interactable = false;
  AddRect(cover, "veil", {200, 200}).GetNode().position = {300, 0};
  AddRect(ui, "gone", {100, 100}).GetNode().SetActive(false);
  AttachOffscreen({108, 192});
  Frames(1);
  DrawListRaycaster ray;
  const struct {
    Vec2 at;
    const char* top;
  } cases[] = {{{540, 960}, "card"},  {{100, 100}, "backdrop"}, {{840, 960}, nullptr}, {{2000, 960}, nullptr},
               {{1000, 200}, "edge"}, {{1200, 200}, nullptr},   {{-1, 200}, nullptr}};
  for (const auto& c : cases) {
    const auto all = ray.Raycast(c.at);
    Node* top = ray.RaycastTop(c.at);
    EXPECT_EQ(top, all.empty() ? nullptr : all.front()) << c.at.x;
    EXPECT_EQ(top ? top->Name() : "", c.top ? c.top : "") << c.at.x;
  }
}

TEST_F(DrawListTest, ClearTrianglesAreLeftOutButTheirGraphicStillTakesHits) {
  Node& ui = MakeCanvas("ui");
  // A clear hit area, one whose alpha rounds to nothing, and the faintest that shows; then a fan of which the part
  // under a clear corner stays in: only triangles clear at all three corners go.
  AddRect(ui, "hit", {100, 100}, Color{1, 1, 1, 0});
  AddRect(ui, "rounds to clear", {100, 100}, Color{1, 1, 1, 0.001f});
  AddRect(ui, "faint", {100, 100}, Color{1, 1, 1, 0.01f});
  AttachOffscreen({108, 192});
  Frames(1);
  const DrawList& list = Drawing::Instance().List();
  EXPECT_EQ(ItemOf(list, "hit").commandCount, 0u);
  EXPECT_TRUE(ItemOf(list, "hit").Hits({540, 960}));
  EXPECT_EQ(ItemOf(list, "rounds to clear").commandCount, 0u);
  ASSERT_EQ(ItemOf(list, "faint").commandCount, 1u);
  EXPECT_EQ(list.commands.size(), 1u);

  DrawList mixed;
  MeshSink sink(mixed, Affine{}, 1, {0, 0, 100, 100}, {{0, 0}, {10, 10}});
  const MeshVertex v[4] = {{{0, 0}, Color{1, 1, 1, 0}, {}},
                           {{10, 0}, Color{1, 1, 1, 0}, {}},
                           {{10, 10}, Color{1, 1, 1, 0}, {}},
                           {{0, 10}, Color{1, 1, 1, 1}, {}}};
  const int clearThenNot[6] = {0, 1, 2, 0, 2, 3};
  sink.AddTriangles(v, clearThenNot, nullptr);
  ASSERT_EQ(mixed.commands.size(), 1u);
  EXPECT_EQ(mixed.commands[0].indexCount, 3u);
  EXPECT_EQ(mixed.indices[size_t(mixed.commands[0].firstIndex) + 2], 3);
}

TEST_F(DrawListTest, MaskClipsWhatIsBelowItOnScreenAndForHitTests) {
  // 108 x 192 pixels show the 1080 x 1920 screen: one pixel is ten screen pixels.
  auto target = AttachOffscreen({108, 192});
  Node& ui = MakeCanvas("ui");
  AddRect(ui, "backdrop", {1080, 1920}, Color::Hex(0x0000FF));
  Image& window = AddRect(ui, "window", {400, 400}, Color::Hex(0x00FF00));
  window.GetNode().Add<RectMask>();
  AddRect(window.GetNode(), "content", {1000, 200}, Color::Hex(0xFF0000));
  Frames(1);
  const DrawItem& content = ItemOf(Drawing::Instance().List(), "content");
  ASSERT_TRUE(content.clip.has_value());
  EXPECT_EQ(content.clip->min, (Vec2{340, 760}));
  EXPECT_EQ(content.clip->max, (Vec2{740, 1160}));
  EXPECT_TRUE(content.Hits({540, 960}));
  EXPECT_FALSE(content.Hits({900, 960}));  // inside the content, outside the mask
  // On the target: red inside the mask, the backdrop beside it where the content reaches past the mask.
  EXPECT_EQ(Split(*target->PixelAt(54, 96)).r, 255);
  EXPECT_EQ(Split(*target->PixelAt(90, 96)).b, 255);
  EXPECT_EQ(Split(*target->PixelAt(90, 96)).r, 0);
  // The mask's own graphic is not clipped by it.
  EXPECT_FALSE(ItemOf(Drawing::Instance().List(), "window").clip.has_value());
}

TEST_F(DrawListTest, LetterboxBarsAreBlackAndNothingDrawsOnThem) {
  WriteArt("backgrounds/plain", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920">)"
                                R"(<rect width="1080" height="1920" fill="#3FA9F5"/></svg>)");
  // The 1080 x 1920 screen in a 216 x 192 target: 108 pixels wide, bars of 54 on each side.
  auto target = AttachOffscreen({216, 192});
  Node& back = MakeCanvas("back", -1);
  Node& sky = back.AddChild("sky");
  sky.anchorMin = {0, 0};
  sky.anchorMax = {1, 1};
  sky.size = {};
  sky.Add<Image>().SetSprite("backgrounds/plain");
  Node& ui = MakeCanvas("ui");
  AddRect(ui, "beam", {4000, 100}, Color::Hex(0xFF0000));  // reaches far past the screen's sides
  for (int frame = 0; frame < 2; ++frame) {
    Frames(1);
    EXPECT_EQ(*target->PixelAt(10, 20), 0xFF000000u);  // a bar: cleared, opaque black
    EXPECT_EQ(*target->PixelAt(10, 96), 0xFF000000u);  // the beam stops at the screen's edge
    EXPECT_EQ(*target->PixelAt(205, 96), 0xFF000000u);
    EXPECT_EQ(*target->PixelAt(60, 20), 0xFF3FA9F5u);  // the sky inside
    EXPECT_EQ(*target->PixelAt(60, 96), 0xFFFF0000u);
    Drawing::Instance().Redraw();
  }
}

TEST_F(DrawListTest, NonFiniteSizesAndScalesDrawNothingAndHitNothing) {
  WriteArt("ui/dot",
           R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" r="4"/></svg>)");
  auto target = AttachOffscreen({108, 192});
  Node& ui = MakeCanvas("ui");
  const float nan = std::nanf(""), inf = INFINITY;
  struct Row {
    const char* what;
    std::function<void(Node&)> spoil;
  };
  const Row rows[] = {
      {"scale", [&](Node& n) { n.scale = {nan, 1}; }},
      {"size", [&](Node& n) { n.size = {inf, 10}; }},
      {"position", [&](Node& n) { n.position = {nan, nan}; }},
      {"rotation", [&](Node& n) { n.rotation = inf; }},
  };
  for (const Row& row : rows) {
    Node& n = ui.AddChild(row.what);
    n.size = {100, 100};
    n.AddChild("image").Add<Image>().SetSprite("ui/dot");
    n.AddChild("plain").Add<Image>();
    auto& label = n.AddChild("label").Add<Label>();
    label.SetText("NaN");
    label.size = 40;
    auto& shape = n.AddChild("shape").Add<ShapeGraphic>();
    shape.style.shadowBlur = inf;
    for (auto& child : n.Children()) {
      child->anchorMin = {0, 0};
      child->anchorMax = {1, 1};
      child->size = {};
    }
    row.spoil(n);
  }
  auto& hugeText = ui.AddChild("huge").Add<Label>();
  hugeText.SetText("big");
  hugeText.size = 1e30f;
  Frames(2);
  for (const DrawItem& item : Drawing::Instance().List().items) {
    if (&item.graphic->GetNode() == &hugeText.GetNode()) continue;
    SCOPED_TRACE(item.graphic->GetNode().Parent()->Name());
    EXPECT_EQ(item.commandCount, 0u);
    EXPECT_FALSE(item.Hits({540, 960}));
  }
}

TEST_F(DrawListTest, HitTestUsesTheRotatedRectangleNotItsBounds) {
  Node& ui = MakeCanvas("ui");
  Image& diamond = AddRect(ui, "diamond", {200, 200});
  diamond.GetNode().rotation = 45;
  Frames(1);
  const DrawItem& item = ItemOf(Drawing::Instance().List(), "diamond");
  EXPECT_TRUE(item.Hits({540, 960}));
  EXPECT_TRUE(item.Hits({540 + 130, 960}));         // the corner of the diamond points right
  EXPECT_FALSE(item.Hits({540 + 120, 960 - 120}));  // inside the bounding box, outside the diamond
  diamond.raycastTarget = false;
  Frames(1);
  EXPECT_FALSE(ItemOf(Drawing::Instance().List(), "diamond").Hits({540, 960}));
}

TEST_F(DrawListTest, WalkPassesSizesDownInsteadOfClimbingToTheRootForEachNode) {
  // A chain of stretched, inset and scaled panels, each drawing: every frame builds the draw list again, and a walk
  // that asked each node for its rectangle afresh would climb the whole chain above it for every one.
  constexpr int kDepth = 40;
  Node& ui = MakeCanvas("ui");
  Node* parent = &ui;
  for (int i = 0; i < kDepth; ++i) {
    Image& panel = AddRect(*parent, "panel" + std::to_string(i), {-8, -6});
    Node& n = panel.GetNode();
    n.anchorMin = {0, 0};
    n.anchorMax = {1, 0.99f};
    n.pivot = {0.25f, 0.5f};
    n.position = {1, -2};
    n.scale = {1.01f, 0.99f};
    parent = &n;
  }
  Frames(1);
  const uint64_t before = Node::RectSizeSteps();
  Frames(5);
  EXPECT_LT(Node::RectSizeSteps() - before, uint64_t(kDepth)) << "steps up the tree in five frames";

  // The places are those that the nodes work out on their own.
  const DrawItem& deepest = ItemOf(Drawing::Instance().List(), "panel" + std::to_string(kDepth - 1));
  const Rect expected = TransformBounds(RootToScreen(ui) * parent->LocalToRoot(), parent->LocalRect());
  EXPECT_NEAR(deepest.screenRect.min.x, expected.min.x, 0.01f);
  EXPECT_NEAR(deepest.screenRect.min.y, expected.min.y, 0.01f);
  EXPECT_NEAR(deepest.screenRect.max.x, expected.max.x, 0.01f);
  EXPECT_NEAR(deepest.screenRect.max.y, expected.max.y, 0.01f);
  EXPECT_GT(expected.Size().x, 1.f);  // the chain still spans something: the comparison is not of empty rectangles
}

TEST_F(DrawListTest, UnchangedFrameIsNotDrawnAgain) {
  auto target = AttachOffscreen({108, 192});
  Node& ui = MakeCanvas("ui");
  Image& box = AddRect(ui, "box", {400, 400}, Color::Hex(0xFF0000));
  Frames(1);
  auto& drawing = Drawing::Instance();
  EXPECT_EQ(drawing.FramesDrawn(), 1u);
  Frames(5);
  EXPECT_EQ(drawing.FramesDrawn(), 1u);
  EXPECT_EQ(drawing.FramesSkipped(), 5u);
  EXPECT_EQ(Split(*target->PixelAt(54, 96)).r, 255);  // the skipped frames left the picture as it was

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  box.color = Color::Hex(0x00FF00);
  Frames(2);
  EXPECT_EQ(drawing.FramesDrawn(), 2u);
  EXPECT_EQ(Split(*target->PixelAt(54, 96)).g, 255);

  const Change changes[] = {
      {"position", [&] { box.GetNode().position.x += 10; }},
      {"alpha of a group", [&] { ui.Add<CanvasGroup>().alpha = 0.5f; }},
      {"a new graphic", [&] { AddRect(ui, "dot", {10, 10}); }},
      {"the screen", [&] { Screen::Instance().Set({1080, 2400, 420}); }},
      {"a forced redraw", [&] { drawing.Redraw(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const uint64_t before = drawing.FramesDrawn();
    c.apply();
    Frames(3);  // drawn, then settled (a raster made while a size changed is remade at the exact size once)
    EXPECT_GT(drawing.FramesDrawn(), before);
    const uint64_t settled = drawing.FramesDrawn();
    Frames(3);
    EXPECT_EQ(drawing.FramesDrawn(), settled);
  }
}

// Triangles are kept only while nothing they come from changed: after each change below the list must be what a
// walk that asks every graphic again makes (were a kind of change not written down, the old triangles would stay).
TEST_F(DrawListTest, TrianglesAreKeptUntilAnythingTheyComeFromChanges) {
  WriteArt("ui/dot", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" )"
                     R"(fill="#fff"/></svg>)");
  WriteArt("ui/ring", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" )"
                      R"(r="3" fill="#f00"/></svg>)");
  Node& ui = MakeCanvas("ui");
  Node& panel = ui.AddChild("panel");
  panel.size = {800, 1200};
  Image& box = AddRect(panel, "box", {400, 300}, Color::Hex(0x3366CC));
  Image& picture = AddRect(panel, "picture", {200, 200});
  picture.SetSprite("ui/dot");
  picture.GetNode().position = {0, 300};
  Label& label = panel.AddChild("label").Add<Label>();
  label.GetNode().size = {600, 120};
  label.GetNode().position = {0, -300};
  label.SetText("Level 7");
  ShapeGraphic& slab = panel.AddChild("slab").Add<ShapeGraphic>();
  slab.GetNode().size = {300, 120};
  slab.GetNode().position = {0, -500};
  slab.style.face = Color::Hex(0x5CC848);
  Node& sparks = panel.AddChild("sparks");
  auto& emitter =
      sparks.Add<ParticleEmitter>(EmitterSettings{.burst = 5, .lifetimeMin = 5, .lifetimeMax = 5, .sprite = "ui/dot"});
  sparks.Add<ParticleGraphic>();
  auto& group = panel.Add<CanvasGroup>();
  Frames(3);

  auto& drawing = Drawing::Instance();
  const uint64_t kept = drawing.FramesKept();
  Frames(4);
  EXPECT_EQ(drawing.FramesKept(), kept + 4);  // a still screen asks no graphic for triangles

  // What only the items hold is made anew all the same.
  group.interactable = false;
  Frames(1);
  EXPECT_EQ(drawing.FramesKept(), kept + 5);
  EXPECT_FALSE(ItemOf(drawing.List(), "box").interactable);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a position", [&] { box.GetNode().position.x += 10; }},
      {"a parent's size, through the anchors",
       [&] {
         box.GetNode().anchorMax = {1, 0.5f};
         panel.size.x -= 100;
       }},
      {"a rotation", [&] { box.GetNode().rotation = 30; }},
      {"a scale, drawn from a near raster and then from its own", [&] { slab.GetNode().scale = {1.5f, 1.5f}; }},
      {"a colour", [&] { box.color = Color::Hex(0xFF0000); }},
      {"a group's alpha", [&] { group.alpha = 0.5f; }},
      {"a mask", [&] { panel.Add<RectMask>(); }},
      {"the order of siblings", [&] { box.GetNode().SetAsLastSibling(); }},
      {"a node switched off", [&] { picture.GetNode().SetActive(false); }},
      {"a node switched on", [&] { picture.GetNode().SetActive(true); }},
      {"a graphic switched off", [&] { slab.SetEnabled(false); }},
      {"a graphic switched on", [&] { slab.SetEnabled(true); }},
      {"a graphic destroyed", [&] { box.Destroy(); }},
      {"a new graphic", [&] { AddRect(panel, "dot", {10, 10}); }},
      {"a sort order", [&] { picture.GetNode().sortOrder = 3; }},
      {"a canvas above", [&] { AddRect(MakeCanvas("over", 5), "veil", {900, 900}); }},
      {"a text", [&] { label.SetText("Level 8"); }},
      {"a text's outline", [&] { label.outline = 4; }},
      {"a text's size", [&] { label.size = 30; }},
      {"a picture", [&] { picture.SetSprite("ui/ring"); }},
      {"a fill",
       [&] {
         picture.mode = Image::Mode::Filled;
         picture.fillAmount = 0.5f;
       }},
      {"a slab's corners", [&] { slab.style.radius = 4; }},
      {"particles", [&] { emitter.Play(); }},
      {"the screen", [&] { Screen::Instance().Set({1080, 2400, 420}); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const uint64_t before = drawing.List().hash;
    c.apply();
    Frames(2);
    DrawList fresh;
    drawing.Build(fresh, drawing.List().mapping, false);
    EXPECT_NE(drawing.List().hash, before);  // the change shows: the case is not empty
    EXPECT_EQ(drawing.List().hash, fresh.hash);
    EXPECT_EQ(drawing.List().commands.size(), fresh.commands.size());
  }
}

}  // namespace
}  // namespace engine
