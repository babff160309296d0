// Images: nine-slice and fill geometry, and pictures rasterised at the size they are shown.
#include <gmock/gmock.h>

#include "engine/core/application.h"
#include "engine/render/render_fixture.h"
#include "engine/render/shape.h"

namespace engine {
namespace {

using testing::RenderTest;
using testing::Split;
using ImageTest = RenderTest;

TEST(SliceQuadsTest, BordersKeepTheirSizeAndShrinkWhenTheRectIsSmaller) {
  struct Row {
    const char* what;
    Rect rect;
    float borderScale;
    std::vector<float> xs, ys;  // the edges of the columns and rows that remain
  };
  // A 64 x 64 picture with borders 16 (left), 8 (bottom), 24 (right), 12 (top).
  const Borders borders{16, 8, 24, 12};
  const Row rows[] = {
      {"roomy", {{0, 0}, {200, 100}}, 1, {0, 16, 176, 200}, {0, 8, 88, 100}},
      {"borders shown twice as large", {{0, 0}, {200, 100}}, 2, {0, 32, 152, 200}, {0, 16, 76, 100}},
      // 20 units cannot hold 16 + 24: both shrink by half and the middle column goes.
      {"narrow", {{-10, 0}, {10, 100}}, 1, {-10, -2, 10}, {0, 8, 88, 100}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto quads = SliceQuads(row.rect, {64, 64}, borders, row.borderScale);
    ASSERT_EQ(quads.size(), (row.xs.size() - 1) * (row.ys.size() - 1));
    size_t i = 0;
    for (size_t y = 0; y + 1 < row.ys.size(); ++y)
      for (size_t x = 0; x + 1 < row.xs.size(); ++x, ++i) {
        EXPECT_FLOAT_EQ(quads[i].local.min.x, row.xs[x]);
        EXPECT_FLOAT_EQ(quads[i].local.max.x, row.xs[x + 1]);
        EXPECT_FLOAT_EQ(quads[i].local.min.y, row.ys[y]);
        EXPECT_FLOAT_EQ(quads[i].local.max.y, row.ys[y + 1]);
      }
  }
  // Texture coordinates always cut the picture at its borders (v runs down: the bottom row is v 56/64..1).
  const auto quads = SliceQuads({{0, 0}, {200, 100}}, {64, 64}, borders, 1);
  EXPECT_EQ(quads[0].uv, (Rect{{0, 56.f / 64}, {16.f / 64, 1}}));
  EXPECT_EQ(quads[4].uv, (Rect{{16.f / 64, 12.f / 64}, {40.f / 64, 56.f / 64}}));
  EXPECT_EQ(quads[8].uv, (Rect{{40.f / 64, 0}, {1, 12.f / 64}}));
}

float Area(const Mesh& m) {
  float area = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec2 a = m.vertices[size_t(m.indices[i])].position, b = m.vertices[size_t(m.indices[i + 1])].position,
               c = m.vertices[size_t(m.indices[i + 2])].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

Vec2 Centroid(const Mesh& m) {
  Vec2 sum;
  for (const auto& v : m.vertices) sum += v.position;
  return sum / float(m.vertices.size());
}

TEST(FillMeshTest, FilledAreaFollowsTheAmountFromItsOrigin) {
  const Rect square{{-50, -50}, {50, 50}};
  const Rect uv{{0, 0}, {1, 1}};
  for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial})
    for (float amount : {0.f, 0.125f, 0.25f, 0.5f, 0.75f, 1.f}) {
      SCOPED_TRACE(::testing::Message() << int(method) << " " << amount);
      const Mesh m = FillMesh(square, uv, method, amount, false, {});
      EXPECT_NEAR(Area(m), 10000 * amount, 1.f);
    }
  // A quarter sweep from the top: clockwise covers the top right, counter-clockwise the top left.
  const Vec2 cw = Centroid(FillMesh(square, uv, FillMethod::Radial, 0.25f, false, {}));
  const Vec2 ccw = Centroid(FillMesh(square, uv, FillMethod::Radial, 0.25f, true, {}));
  EXPECT_GT(cw.x, 0);
  EXPECT_GT(cw.y, 0);
  EXPECT_LT(ccw.x, 0);
  EXPECT_GT(ccw.y, 0);
  // Texture coordinates follow the cut: a 30% horizontal fill shows the left 30% of the picture, or the right.
  const Mesh left = FillMesh(square, uv, FillMethod::Horizontal, 0.3f, false, {});
  const Mesh right = FillMesh(square, uv, FillMethod::Horizontal, 0.3f, true, {});
  float maxU = 0, minU = 1;
  for (const auto& v : left.vertices) maxU = std::max(maxU, v.uv.x);
  for (const auto& v : right.vertices) minU = std::min(minU, v.uv.x);
  EXPECT_NEAR(maxU, 0.3f, 1e-6f);
  EXPECT_NEAR(minU, 0.7f, 1e-6f);
  // A bottom-up vertical fill of 40% shows the picture's lower part: v from 0.6 to 1.
  const Mesh up = FillMesh(square, uv, FillMethod::Vertical, 0.4f, false, {});
  float minV = 1;
  for (const auto& v : up.vertices) minV = std::min(minV, v.uv.y);
  EXPECT_NEAR(minV, 0.6f, 1e-6f);
}

// A 40 x 20 picture: left half red, right half blue.
constexpr std::string_view kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="20" height="20" fill="#f00"/>)"
    R"(<rect x="20" width="20" height="20" fill="#00f"/></svg>)";

TEST_F(ImageTest, PictureIsRasterisedAtTheSizeShownAndKeptByThatSize) {
  WriteArt("ui/halves", kHalves);
  auto target = AttachOffscreen({540, 960});  // half the screen's pixels
  Node& ui = MakeCanvas("ui");
  Node& node = ui.AddChild("picture");
  auto& image = node.Add<Image>();
  image.SetSprite("ui/halves");
  image.SetNativeSize();
  EXPECT_EQ(node.size, (Vec2{40, 20}));
  node.size = {400, 200};
  Frames(1);
  const DrawList& list = Drawing::Instance().List();
  ASSERT_EQ(list.items.size(), 1u);
  const auto& texture = list.commands.at(list.items[0].firstCommand).texture;
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Size(), (PixelSize{200, 100}));  // 400 x 200 units are 200 x 100 output pixels
  // Left of centre red, right of centre blue, on the target.
  EXPECT_EQ(Split(*target->PixelAt(270 - 50, 480)).r, 255);
  EXPECT_EQ(Split(*target->PixelAt(270 + 50, 480)).b, 255);

  image.grey = true;
  Frames(1);
  const auto grey = Split(*target->PixelAt(270 - 50, 480));
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);

  // Preserving the aspect of a 2:1 picture in a square keeps it 2:1 and centred.
  image.grey = false;
  image.preserveAspect = true;
  node.size = {400, 400};
  Frames(1);
  const DrawList& fitted = Drawing::Instance().List();
  const auto& cmd = fitted.commands.at(fitted.items[0].firstCommand);
  float top = 1e9f, bottom = -1e9f;
  for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
    top = std::min(top, fitted.vertices[size_t(fitted.indices[i])].position.y);
    bottom = std::max(bottom, fitted.vertices[size_t(fitted.indices[i])].position.y);
  }
  EXPECT_NEAR(bottom - top, 100, 1);
  EXPECT_NEAR((top + bottom) / 2, 480, 1);
}

TEST_F(ImageTest, APictureInATextureKeepsNoSecondCopyAndIsPaintedAgainForAnotherTarget) {
  WriteArt("ui/halves", kHalves);
  auto first = AttachOffscreen({540, 960});
  Node& ui = MakeCanvas("ui");
  Node& node = ui.AddChild("picture");
  node.size = {400, 200};
  node.Add<Image>().SetSprite("ui/halves");
  Frames(1);
  const DrawList& list = Drawing::Instance().List();
  const std::shared_ptr<const Bitmap> raster = list.commands.at(list.items[0].firstCommand).texture;
  ASSERT_TRUE(raster);
  EXPECT_FALSE(raster->Painted());  // the texture holds the only copy
  EXPECT_TRUE(raster->Opaque());    // known without painting again
  EXPECT_FALSE(raster->Painted());
  // A second target (a screenshot, a new window) is given the picture painted anew, not an empty one.
  auto second = AttachOffscreen({540, 960});
  Frames(1);
  EXPECT_EQ(Split(*second->PixelAt(270 - 50, 480)).r, 255);
  EXPECT_EQ(Split(*second->PixelAt(270 + 50, 480)).b, 255);
  EXPECT_EQ(raster->Pixels().size(), size_t(200 * 100));
}

// A picture faded out blends nothing, so it is left out of the list, but its texture is made as if it were drawn:
// the frame that fades it in does not paint it then.
TEST_F(ImageTest, APictureFadedOutIsNotDrawnButItsTextureIsReady) {
  WriteArt("ui/halves", kHalves);
  auto target = AttachOffscreen({540, 960});
  Node& ui = MakeCanvas("ui");
  Node& node = ui.AddChild("picture");
  node.size = {400, 200};
  auto& image = node.Add<Image>();
  image.SetSprite("ui/halves");
  image.color.a = 0;
  Frames(1);
  const DrawList& list = Drawing::Instance().List();
  EXPECT_TRUE(list.commands.empty());
  ASSERT_EQ(list.unseen.size(), 1u);
  EXPECT_EQ(list.unseen[0]->Size(), (PixelSize{200, 100}));
  EXPECT_EQ(target->TextureCount(), 1u);
  EXPECT_EQ(Split(*target->PixelAt(270 - 50, 480)).r, 0);
  image.color.a = 1;
  Frames(1);
  EXPECT_TRUE(Drawing::Instance().List().unseen.empty());
  EXPECT_EQ(target->TextureCount(), 1u);
  EXPECT_EQ(Split(*target->PixelAt(270 - 50, 480)).r, 255);
}

// Slabs and pictures that set no words are painted on the painting threads as soon as they are asked for, side by
// side (the sizes of one picture take turns with it), and come out as the main thread paints them when asked.
TEST_F(ImageTest, SlabsAndPicturesPaintedAheadAreThoseThatTheMainThreadPaints) {
  WriteArt("ui/halves", kHalves);
  const auto doc = Art::Instance().Find("ui/halves");
  ASSERT_TRUE(doc);
  ShapeStyle slab;
  slab.face = Color::Hex(0x19A7A0);
  slab.lip = 10;
  slab.gloss = 0.6f;
  slab.outline = 3;
  slab.outlineColor = Color::Hex(0x0E7773);
  slab.shadowBlur = 14;
  auto& cache = RasterCache::Instance();
  const auto rasters = [&] {
    std::vector<std::shared_ptr<const Bitmap>> out;
    for (int w : {40, 90, 200, 333}) out.push_back(Art::Raster("ui/halves", doc, {w, w / 2}, w == 90));
    for (float k : {0.5f, 1.f, 1.7f}) out.push_back(RasterShape(slab, {300, 120}, {k, k}));
    return out;
  };
  cache.paintAhead = false;
  std::vector<std::vector<uint32_t>> asked;
  for (const auto& raster : rasters()) asked.emplace_back(raster->Pixels().begin(), raster->Pixels().end());
  cache.DropUnused(Application::Current().Time().frameCount + 1);
  cache.paintAhead = true;
  const auto ahead = rasters();
  ASSERT_EQ(ahead.size(), asked.size());
  for (size_t i = 0; i < ahead.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(std::ranges::equal(ahead[i]->Pixels(), asked[i]));
  }
  // librsvg sets a picture's words through Pango, which stays on the main thread.
  EXPECT_TRUE(doc->PaintsAnywhere());
  const auto words = SvgDocument::Parse(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><text y="16">x2</text></svg>)");
  ASSERT_TRUE(words);
  EXPECT_FALSE(words->PaintsAnywhere());
}

// A square picture of one colour, `side` units wide.
std::string Square(int side, std::string_view fill) {
  const std::string s = std::to_string(side);
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + s + R"(" height=")" + s + R"("><rect width=")" + s +
         R"(" height=")" + s + R"(" fill=")" + std::string(fill) + R"("/></svg>)";
}

TEST_F(ImageTest, TheArtLibraryDropsPicturesNothingHoldsBeyondItsBudgetAndNeverOneShown) {
  auto target = AttachOffscreen({540, 960});
  WriteArt("ui/shown", Square(10, "#f00"));
  Node& ui = MakeCanvas("ui");
  Node& node = ui.AddChild("picture");
  node.size = {400, 400};
  node.Add<Image>().SetSprite("ui/shown");
  Frames(1);
  Art& art = Art::Instance();
  auto shown = art.Find("ui/shown");
  ASSERT_TRUE(shown);
  // Room for one picture that nothing holds.
  art.budgetBytes = Art::ParsedBytes(Square(10, "#000"));
  for (int i = 0; i < 12; ++i) {
    WriteArt("ui/p" + std::to_string(i), Square(10, "#000"));
    ASSERT_TRUE(art.Find("ui/p" + std::to_string(i)));
    Frames(1);
  }
  // The shown picture and the latest one that nothing holds are kept; the others went.
  EXPECT_EQ(art.Count(), 2u);
  EXPECT_LE(art.UnheldBytes(), art.budgetBytes);
  EXPECT_EQ(art.Find("ui/shown"), shown);
  EXPECT_EQ(Split(*target->PixelAt(270, 480)).r, 255);
  // A dropped picture is read again when asked for (here from a file changed meanwhile); the latest one is not.
  WriteArt("ui/p0", Square(30, "#000"));
  WriteArt("ui/p11", Square(30, "#000"));
  EXPECT_EQ(art.Find("ui/p11")->NativeSize(), (Vec2{10, 10}));
  EXPECT_EQ(art.Find("ui/p0")->NativeSize(), (Vec2{30, 30}));
  // Once nothing shows it, the shown picture may go too.
  node.Destroy();
  shown.reset();
  Frames(700);  // its raster, which holds it as well, is dropped from the raster cache
  for (int i = 1; i < 4; ++i) {
    art.Find("ui/p" + std::to_string(i));
    Frames(1);
  }
  WriteArt("ui/shown", Square(30, "#f00"));
  EXPECT_EQ(art.Find("ui/shown")->NativeSize(), (Vec2{30, 30}));
}

TEST_F(ImageTest, PicturesThatAClosedScreenLeftToTheLibraryAloneAreDroppedWithinItsBudget) {
  AttachOffscreen({540, 960});
  Art& art = Art::Instance();
  // The budget counts what parsing costs, by the elements: a long path of one element costs less than a few
  // small shapes.
  const std::string many = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)" +
                           std::string(R"(<rect width="1" height="1"/>)") + R"(<rect width="2" height="2"/>)" +
                           R"(<circle r="1"/><circle r="2"/></svg>)";
  std::string path = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><path d="M0 0)";
  for (int i = 0; i < 200; ++i) path += " L" + std::to_string(i % 10) + " " + std::to_string(i % 7);
  path += R"(Z"/></svg>)";
  EXPECT_GT(Art::ParsedBytes(many), Art::ParsedBytes(path));
  EXPECT_GT(path.size(), many.size() * 4);

  // A screen of six pictures, then nothing: no picture is asked for after it closes.
  art.budgetBytes = 2 * Art::ParsedBytes(Square(10, "#000"));
  Node& ui = MakeCanvas("ui");
  Node& screen = ui.AddChild("screen");
  for (int i = 0; i < 6; ++i) {
    WriteArt("ui/s" + std::to_string(i), Square(10, "#000"));
    Node& node = screen.AddChild("picture");
    node.size = {100, 100};
    node.Add<Image>().SetSprite("ui/s" + std::to_string(i));
  }
  Frames(1);
  EXPECT_EQ(art.Count(), 6u);
  EXPECT_EQ(art.UnheldBytes(), 0u);
  screen.Destroy();
  Frames(700);  // past the age at which the raster cache drops their rasters, which hold them too
  EXPECT_EQ(art.Count(), 2u);
  EXPECT_LE(art.UnheldBytes(), art.budgetBytes);
}

TEST_F(ImageTest, MissingPictureDrawsNothingAndIsNotFatal) {
  Node& ui = MakeCanvas("ui");
  auto& image = ui.AddChild("ghost").Add<Image>();
  image.SetSprite("ui/no_such_picture");
  EXPECT_FALSE(image.NativeSize().has_value());
  Frames(2);
  const DrawList& list = Drawing::Instance().List();
  ASSERT_EQ(list.items.size(), 1u);  // still there for input
  EXPECT_EQ(list.items[0].commandCount, 0u);
}

}  // namespace
}  // namespace engine
