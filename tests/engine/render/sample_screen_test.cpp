// A whole screen drawn offscreen: a landscape backdrop, a cream card under a coral ribbon, emoji tiles, a green
// button and a coin counter, written to a PNG for a person to look at; and the cost of drawing a full board.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>

#include "engine/render/render_fixture.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"

namespace engine {
namespace {

using testing::RenderTest;
using testing::Split;

constexpr std::string_view kBackdrop = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920">
<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3FA9F5"/>
<stop offset="1" stop-color="#BFE6FF"/></linearGradient></defs>
<rect width="1080" height="1920" fill="url(#sky)"/>
<ellipse cx="230" cy="420" rx="170" ry="60" fill="#fff" opacity=".9"/><ellipse cx="880" cy="300" rx="140" ry="50" fill="#fff" opacity=".8"/>
<path d="M0 1250 L260 980 L520 1230 L760 1010 L1080 1290 V1920 H0Z" fill="#9DA8D8"/>
<path d="M0 1420 Q270 1290 540 1400 T1080 1380 V1920 H0Z" fill="#6CC76A"/>
<path d="M0 1600 Q300 1500 600 1600 T1080 1580 V1920 H0Z" fill="#3E9F4F"/></svg>)svg";

// The shadow and lip take up room below the face, so the face's centre (y 80) lies 8 pixels above
// the image's (y 88). Board raises each picture to match.
constexpr std::string_view kTile = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="176">
<rect x="4" y="20" width="152" height="156" rx="26" fill="#000" opacity=".16"/>
<rect x="2" y="14" width="156" height="158" rx="26" fill="#E2BE8B"/>
<rect x="2" y="2" width="156" height="156" rx="26" fill="#FFF8EA"/>
<rect x="14" y="8" width="132" height="20" rx="10" fill="#fff" opacity=".6"/></svg>)svg";

constexpr std::string_view kCoin = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<circle cx="32" cy="34" r="29" fill="#E0941A"/><circle cx="32" cy="30" r="29" fill="#FFC83D"/>
<circle cx="32" cy="30" r="19" fill="none" stroke="#E0941A" stroke-width="5"/></svg>)svg";

const Color kInk = Color::Hex(0x24324F);
const Color kCream = Color::Hex(0xFFF8EA);
const Color kSand = Color::Hex(0xE2BE8B);

// A raised shape's colours. Text also takes the lip colour for the outline and shadow of words set
// on the shape.
struct Slab {
  Color face, lip;
};
const Slab kLeaf{Color::Hex(0x5CC848), Color::Hex(0x35962B)};
const Slab kCoral{Color::Hex(0xFF6B5B), Color::Hex(0xCF4437)};
const Slab kTeal{Color::Hex(0x19A7A0), Color::Hex(0x0E7773)};

class SampleScreenTest : public RenderTest {
 protected:
  // The base constructor has already made the art folder and set it as the art root, so these
  // files can be found under the same addresses by SetSprite and icon tags.
  SampleScreenTest() {
    WriteArt("backgrounds/sample", kBackdrop);
    WriteArt("board/tile", kTile);
    WriteArt("ui/coin", kCoin);
  }

  // The position counts from the node's anchor. Callers that change anchors or pivot afterwards
  // therefore set the position again.
  static Node& Place(Node& parent, std::string name, Vec2 position, Vec2 size) {
    Node& n = parent.AddChild(std::move(name));
    n.position = position;
    n.size = size;
    return n;
  }

  // The node must have its size before this call, because the corner radius is worked out from it
  // once.
  static ShapeGraphic& Button(Node& node, const Slab& slab, float lip) {
    auto& shape = node.Add<ShapeGraphic>();
    shape.style.face = slab.face;
    shape.style.lipColor = slab.lip;
    shape.style.lip = lip;
    // Three tenths of the height, capped at 40: the 120-unit pause button gets 36, while the
    // 140-unit claim button would get 42 and is cut to 40.
    shape.style.radius = std::min(node.size.y * 0.3f, 40.f);
    shape.style.gloss = 1;
    shape.style.shadowColor = Color{0, 0, 0, 0.22f};
    shape.style.shadowBlur = 14;
    shape.style.shadowOffset = {0, -8};
    return shape;
  }

  // Adds a child stretched over the node, so the words follow its size. A null `outlined` gives
  // plain text filling the full height; a slab adds an outline and a drop in its lip colour.
  static Label& Text(Node& node, std::string text, float size, Color color, const Slab* outlined = nullptr) {
    Node& t = node.AddChild("text");
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    // With stretched anchors the size is added to the parent's: on the 720 x 130 ribbon the
    // outlined text gets a box of 696 x 122.
    t.size = {-24, outlined ? -8.f : 0.f};  // inside the button, above its lip
    t.position = {0, outlined ? 6.f : 0.f};
    auto& label = t.Add<Label>();
    label.SetText(std::move(text));
    label.size = size;
    label.color = color;
    label.shrinkToFit = true;
    if (outlined) {
      // Outline and drop grow with the lettering: at size 76 the outline is 6.84 units and the
      // shadow falls 6.08.
      label.outline = size * 0.09f;
      label.outlineColor = outlined->lip;
      label.shadowColor = outlined->lip;
      label.shadowOffset = {0, -size * 0.08f};
    }
    return label;
  }

  // The board of the play screen: `columns` x `rows` tiles in world units, each with a fruit.
  void Board(int columns, int rows) {
    static const char* const kFruit[] = {"🍓", "🍒", "🍌", "🥝", "🍇", "🌽", "🍆", "🥕", "🍍", "🍉", "🍑", "🍎"};
    // A root without a Canvas lives in world units, of which the default camera shows 10 over the
    // screen's height.
    Node& board = Node::Create("board");
    const float pitch = 0.64f;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        Node& tile = board.AddChild("tile");
        // Centres the grid on x 0. With 7 columns x runs from -1.92 to 1.92; with 12 rows, row 0
        // is the top one at about 3.90 and the last is at about -3.70.
        tile.position = {(float(c) - float(columns - 1) / 2) * pitch,
                         (float(rows - 1) / 2 - float(r)) * pitch * 1.08f + 0.1f};
        auto& face = tile.Add<Image>();
        face.SetSprite("board/tile");
        face.SetNativeSize();
        tile.scale = {0.38f, 0.38f};
        Node& picture = tile.AddChild("picture");
        // These are the tile's own units, which its scale shrinks too: 1.3 comes out as 0.494 in
        // the world, inside the 0.64 pitch.
        picture.size = {1.3f, 1.3f};
        picture.position = {0, 0.07f};
        auto& emoji = picture.Add<Label>();
        // A step right adds 7 and a step down adds 5, modulo the 12 fruits, so tiles side by side
        // or one above the other never show the same one.
        emoji.SetText(kFruit[(r * 5 + c * 7) % 12]);
        emoji.size = 0.95f;
      }
  }

  void TopBar(Node& ui) {
    Node& coins = Place(ui, "coins", {0, -70}, {300, 84});
    // Anchor and pivot both at the top left make the position below the gap between the two
    // corners: 40 units in and 50 down.
    coins.anchorMin = coins.anchorMax = {0, 1};
    coins.pivot = {0, 1};
    coins.position = {40, -50};
    auto& pill = coins.Add<ShapeGraphic>();
    pill.style.face = Color{0.14f, 0.2f, 0.31f, 0.55f};
    // Half of the 84-unit height, which rounds the ends fully.
    pill.style.radius = 42;
    pill.style.shadowColor = {0, 0, 0, 0};
    auto& amount = Text(coins, "<icon=ui/coin> 1240", 48, Color::Hex(0xFFFFFF));
    amount.align = HAlign::Left;
    Node& pause = Place(ui, "pause", {0, 0}, {120, 120});
    pause.anchorMin = pause.anchorMax = {1, 1};
    pause.pivot = {1, 1};
    pause.position = {-40, -40};
    Button(pause, kTeal, 12);
    Text(pause, "⏸", 60, Color::Hex(0xFFFFFF));
  }
};

TEST_F(SampleScreenTest, DrawsTheResultScreenOffscreen) {
  Node& ui = MakeCanvas("ui");
  // An empty size with anchors at opposite corners makes the backdrop exactly as large as the
  // canvas.
  Node& backdrop = Place(ui, "backdrop", {}, {});
  backdrop.anchorMin = {0, 0};
  backdrop.anchorMax = {1, 1};
  backdrop.Add<Image>().SetSprite("backgrounds/sample");
  TopBar(ui);

  Node& card = Place(ui, "card", {0, -120}, {800, 1000});
  auto& cardShape = card.Add<ShapeGraphic>();
  cardShape.style.face = kCream;
  cardShape.style.lipColor = kSand;
  cardShape.style.lip = 18;
  cardShape.style.radius = 56;
  cardShape.style.shadowColor = Color{0.1f, 0.12f, 0.2f, 0.3f};
  cardShape.style.shadowBlur = 30;
  cardShape.style.shadowOffset = {0, -16};

  // The card reaches 500 units above its centre, so the ribbon straddles its top edge.
  Node& ribbon = Place(card, "ribbon", {0, 500}, {720, 130});
  Button(ribbon, kCoral, 16);
  Text(ribbon, "LEVEL 24", 76, Color::Hex(0xFFFFFF), &kCoral);

  Node& stats = Place(card, "stats", {0, 330}, {660, 100});
  auto& statsShape = stats.Add<ShapeGraphic>();
  statsShape.style.face = Color::Hex(0xF3E6CC);
  statsShape.style.radius = 30;
  statsShape.style.shadowColor = {0, 0, 0, 0};
  auto& statsText = Text(stats, "⏱️ Time <b>1:52</b>   <color=#8A6A3A>Combo</color> <b>×12</b>", 40, kInk);
  statsText.gradientBottom = Color::Hex(0x3B4D75);

  const char* const tiles[] = {"🍓", "🍒", "🍌", "🥝", "🍇", "🥕", "🍍", "🚀", "🍉", "🍆", "🌽", "🎁"};
  for (int i = 0; i < 12; ++i) {
    // Four columns and three rows: tile 0 is at (-225, 150) and tile 11 at (225, -170), from the
    // card's centre. The integer division i / 4 gives the row.
    Node& tile = Place(card, "tile", {(float(i % 4) - 1.5f) * 150, 150 - float(i / 4) * 160}, {136, 150});
    auto& face = tile.Add<ShapeGraphic>();
    face.style.face = kCream;
    face.style.lipColor = kSand;
    face.style.lip = 12;
    face.style.radius = 26;
    face.style.gloss = 0.6f;
    face.style.outline = 2;
    face.style.outlineColor = Color{0.89f, 0.75f, 0.55f, 0.7f};
    face.style.shadowBlur = 8;
    face.style.shadowOffset = {0, -5};
    face.style.shadowColor = Color{0, 0, 0, 0.18f};
    Node& picture = Place(tile, "picture", {0, 6}, {120, 120});
    picture.Add<Label>().SetText(tiles[i]);
    picture.Get<Label>()->size = 92;
  }

  Node& claim = Place(card, "claim", {0, -340}, {560, 140});
  Button(claim, kLeaf, 16);
  Text(claim, "Claim ×2", 68, Color::Hex(0xFFFFFF), &kLeaf);

  Node& later = Place(card, "later", {0, -450}, {300, 70});
  Text(later, "No, thanks", 40, Color::Hex(0x8A6A3A));

  // Must come before the frames run, since they draw into the renderer attached at that time.
  auto target = AttachOffscreen({540, 960});
  Frames(2);
  const auto path = std::filesystem::temp_directory_path() / "tanglet-sample-screen.png";
  ASSERT_TRUE(target->SavePng(path));
  // The same screen at the screen's own size, drawn apart from the target the frames go to.
  const auto full = std::filesystem::temp_directory_path() / "tanglet-sample-screen-full.png";
  ASSERT_TRUE(Drawing::Instance().SaveScreenshot(full));
  std::printf("sample screen: %s, %s\n", path.c_str(), full.c_str());

  // Output pixels are half the screen's; the card's centre is 120 units below the screen's centre.
  const auto at = [&](Vec2 canvas) {
    // ToScreen also turns y over: canvas (-200, -440) is screen (340, 1400), hence target pixel
    // (170, 700). The point must lie inside the target, as the pixel is dereferenced directly.
    const Vec2 s = ui.Get<Canvas>()->ToScreen(canvas) * 0.5f;
    return Split(*target->PixelAt(int(s.x), int(s.y)));
  };
  // On the claim button, whose centre is at y -460: slightly above the middle and to the left of
  // its centred words.
  const auto button = at({-200, -120 - 340 + 20});
  EXPECT_GT(button.g, button.r + 60) << "green button";
  // Bare card: its left edge is at x -400 and the first tile column starts at x -293. The limit on
  // blue tells cream from plain white.
  const auto cream = at({-370, -120 - 60});
  EXPECT_GT(cream.r, 240);
  EXPECT_GT(cream.g, 235);
  EXPECT_LT(cream.b, 240);
  const auto ribbonFace = at({-300, -120 + 500});
  EXPECT_GT(ribbonFace.r, ribbonFace.g + 80) << "coral ribbon";
  // The strawberry tile is drawn in colour, not as a black silhouette: some of it is strongly red.
  int red = 0;
  // Two canvas units are one target pixel, so this visits 41 x 41 = 1681 pixels around the
  // picture's centre at (-225, 36). Only a small share has to be red, which leaves room for
  // leaves, seeds and the cream around the fruit.
  for (int dy = -40; dy <= 40; dy += 2)
    for (int dx = -40; dx <= 40; dx += 2) {
      const auto p = at({-225.f + float(dx), -120 + 150 + 6 + float(dy)});
      red += p.r > 180 && p.g < 90 && p.b < 110;
    }
  EXPECT_GT(red, 40);
}

// Times three kinds of frame over one scene: the first, which has everything to rasterise; forced
// redraws; and frames in which nothing changed. Their order matters, as each relies on what the
// one before left ready.
TEST_F(SampleScreenTest, FullBoardDrawsInAFewMilliseconds) {
  // The screen has the target's own size here, so the canvas scale is 0.5 and layouts are still
  // written in 1080 x 1920 units.
  Screen::Instance().Set({540, 960, 210});
  Node& back = MakeCanvas("back", -1);
  Node& ui = MakeCanvas("ui");
  Node& backdrop = Place(back, "backdrop", {}, {});
  backdrop.anchorMin = {0, 0};
  backdrop.anchorMax = {1, 1};
  backdrop.Add<Image>().SetSprite("backgrounds/sample");
  TopBar(ui);
  for (int i = 0; i < 4; ++i) {
    Node& tool = Place(ui, "tool", {(float(i) - 1.5f) * 230, 0}, {150, 130});
    // Anchored to the middle of the bottom edge, so the four tools sit at x -345, -115, 115 and
    // 345, and the y set next counts up from that edge.
    tool.anchorMin = tool.anchorMax = {0.5f, 0};
    tool.position.y = 110;
    Button(tool, kTeal, 14);
    Text(tool, i == 0 ? "🔒" : i == 1 ? "✂️" : i == 2 ? "🔀" : "🔍", 60, Color::Hex(0xFFFFFF));
  }
  Board(7, 12);
  auto target = AttachOffscreen({540, 960});

  using Clock = std::chrono::steady_clock;
  // Counting in double keeps fractions of a millisecond, which the averages below need.
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  auto t0 = Clock::now();
  Frames(1);
  const double first = ms(Clock::now() - t0);
  // One item for each graphic: the backdrop, two each for coins and pause (shape and label), two
  // for each of 4 tools and two for each of 84 tiles, 181 in all.
  EXPECT_EQ(Drawing::Instance().List().items.size(), 1u + 2 + 2 + 4 * 2 + 7 * 12 * 2);

  // Every frame drawn again in full, with everything rasterised already.
  constexpr int kFrames = 60;
  t0 = Clock::now();
  for (int i = 0; i < kFrames; ++i) {
    // Without this the frame would be skipped, because nothing in the scene has changed.
    Drawing::Instance().Redraw();
    Frames(1);
  }
  const double redraw = ms(Clock::now() - t0) / kFrames;
  // Only the traversal: nothing changed, so nothing is drawn.
  t0 = Clock::now();
  for (int i = 0; i < kFrames; ++i) Frames(1);
  const double unchanged = ms(Clock::now() - t0) / kFrames;
  // An exact count: all the unchanged frames were skipped, and neither the first frame nor a
  // redrawn one was.
  EXPECT_EQ(Drawing::Instance().FramesSkipped(), uint64_t(kFrames));
  const auto path = std::filesystem::temp_directory_path() / "tanglet-sample-board.png";
  // Saved after the timing, so that writing the PNG is not part of any figure.
  ASSERT_TRUE(target->SavePng(path));
  std::printf("full board at 540x960 on %s: first frame %.1f ms, redrawn frame %.2f ms, unchanged frame %.2f ms\n",
              target->Name().c_str(), first, redraw, unchanged);
  RecordProperty("redraw_ms", std::to_string(redraw));
#if defined(__has_feature)
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
  // Checked only where the compiler has __has_feature and neither sanitiser is on; elsewhere the
  // time is just printed and recorded.
  EXPECT_LT(redraw, 8.0);  // a few milliseconds in an optimised build; sanitisers make it several times slower
#endif
#endif
}

}  // namespace
}  // namespace engine
