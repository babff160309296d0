// The look kit: builders that give a screen the game's look in a few lines. Slabs with a lip, a gloss and a soft
// shadow; white outlined type on colour and ink type on cream; buttons that dip and click; counters, bars, badges,
// stars and glows. Views compose these; components never draw for themselves.
//
//   auto& play = kit::Button(root, "Level {0}", kit::Leaf, {.size = {620, 190}, .textSize = kit::type::Hero});
//   play.OnClick.Add(&controller, &HomeController::OnPlayClick);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "kit/palette.h"

namespace engine {
class Node;
}

namespace kit {

using engine::Node;
using engine::Vec2;

// --- placement ------------------------------------------------------------------------------------------------

// A child stretched over its parent, inset by `inset` units on every side.
Node& Fill(Node& parent, std::string name = {}, float inset = 0);
// A child of `size` whose pivot sits at `anchor` of the parent (0..1 each way, y up), moved by `offset` units.
Node& Place(Node& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 offset = {});
// A scene's root canvas (1080 x 1920 reference, matching width and height half and half).
Node& CanvasRoot(std::string name, int sortOrder = 0);

// --- surfaces -------------------------------------------------------------------------------------------------

struct SlabStyle {
  float radius = -1;  // units; -1: from the slab's size (kit::Roundness of its shorter side, at most 48)
  float lip = 12;     // units of lip showing below the face
  float gloss = 0.35f;
  bool shadow = true;
};
// A rounded slab of `tone` filling `node`.
engine::ShapeGraphic& Slab(Node& node, Tone tone, SlabStyle style = {});
// A cream card with its sand lip and a soft shadow.
engine::ShapeGraphic& Card(Node& node);
// A flat rounded panel inside a card (the darker strip that holds figures).
engine::ShapeGraphic& Inset(Node& node, Color color = Color::Hex(0xF3E4C6));
// The band across the top of a page that its title stands on and its scrolling list goes under: `height` down from
// the page's top, and `above` further up over it.
Node& TopBand(Node& page, float height, float above = 0);
// A picture of our art at `address` ("ui/coin"), fitted into `node`.
engine::Image& Picture(Node& node, std::string_view address);
// A page's scenery: the picture keeps its shape and covers all of `node` whatever the screen's shape, cut off
// where it overhangs.
engine::Image& Scenery(Node& node, std::string_view address);

// --- type -----------------------------------------------------------------------------------------------------

// The least share of its size that a label shrinks to on one line before it wraps.
inline constexpr float kReadableShare = 0.6f;

enum class On { Colour, Cream, Dark };  // what the text stands on
struct TextStyle {
  float size = type::Body;
  On on = On::Cream;
  engine::HAlign align = engine::HAlign::Center;
  bool wrap = false;
  std::optional<Color> color;  // else from `on`
};
// A label filling `node` with the translated `key` (see SetTextBinder); shrinks to fit in every language.
engine::Label& Text(Node& node, std::string_view key, TextStyle style = {});
// A child label node of its own.
engine::Label& TextChild(Node& parent, std::string_view key, TextStyle style, Vec2 size, Vec2 anchor = {0.5f, 0.5f},
                         Vec2 offset = {});
// Text without translation (numbers, names) in the same look.
engine::Label& Figure(Node& node, std::string text, TextStyle style = {});

// The share of its size below which a title, shrunk to fit, no longer stands with the titles beside it: past it
// the title takes two closer lines where they are larger.
inline constexpr float kTitleShare = 0.8f;
inline constexpr float kTitleGap = 38;  // between a title's words and a close button beside them
struct SlabWordsStyle {
  float size = type::Title;
  float ends = 48;  // units clear of each end of the slab, past its rounding
  float lip = 12;   // the slab's lip: the words centre on the face above it
  bool translate = true;
  // Room the slab may take about its centre, wider and taller than it was built, where its words need it (0: that
  // side keeps its size; see FitPill).
  Vec2 most{};
};
// Words on a ribbon, pill or badge (a `name` child of `slab`): on its face, clear of its ends, and never shrunk
// far below their size on one line while two would hold them larger.
engine::Label& SlabWords(Node& slab, std::string name, std::string_view key, SlabWordsStyle style = {});

// Translation is the game's: it binds a label to an English key and keeps it in the player's language. Until a
// binder is set, a label shows its key.
using TextBinder = std::function<void(engine::Label& label, std::string key)>;
void SetTextBinder(TextBinder binder);

// A row whose parts stand in reading order, a label before its value ("Time: 00:03  Combo: 24"): where the texts'
// language is written from the right, the parts trade sides about the row's centre when it starts, so that each
// label still comes first as the player reads. A part's text kept to the left or right of its box turns with it,
// and a part's picture filled across fills from the other end. On a grid, each row of cells fills from the right.
class ReadingOrder final : public engine::Component {
 protected:
  void OnStart() override;
};

// Labels of one kind in a group take one size: that of the tightest of them, so that a row of buttons or a grid of
// cards never shows its words at several sizes side by side. It sits on a part of the group (a button, a card) and
// names the part's label; the group is the part and the siblings of its size, active, that hold one of the same
// kind. Each label still chooses on its own whether it needs two lines or its words under the icon; the size they
// then fit at is what the group shares. Button() and TextButton() add one; a builder adds it to its cards.
class OneSize final : public engine::Component {
 public:
  engine::Ref<engine::Label> label;
  // A part with two looks (a tab off and on) names the other look's label too: whichever of the two is shown is
  // the one that counts and takes the shared size.
  engine::Ref<engine::Label> otherLook;
  std::string kind;
  // The group is every active sibling holding one of the same kind, whatever its size: the paragraphs of one body,
  // each in a box as tall as its words need.
  bool anySize = false;
  // Parts of a kind spread over the rows of a list or a map (the landmarks' name plates) make one group however far
  // apart they stand: every shown part of the kind in the same scene that is `everywhere` too.
  bool everywhere = false;
  ~OneSize() override;

 protected:
  void Update() override;

 private:
  float own_ = 0;  // the size this label fits at on its own (0: nothing to show)
};
// Gives `part` a OneSize for `label` of `kind`.
OneSize& ShareSize(Node& part, engine::Label& label, std::string kind);

// A caption's pill (the "Free" under a booster) widens about its centre to hold its words at their size, up to
// `most` wide, so that a long word in another language is neither cut in two nor left sticking out of it; it is
// never narrower than it was built. The label spans the pill less a margin at its ends, which it keeps. Given a
// `mostHeight`, it also grows taller up to that, for the two lines that words take where one would be small.
class PillFits final : public engine::Component {
 public:
  engine::Ref<engine::Label> label;
  float most = 0;
  float mostHeight = 0;

 protected:
  void Update() override;

 private:
  Vec2 least_{-1, -1};   // the size it was built at
  std::string laidOut_;  // the words and language the size was found for
};
// Gives `pill` a PillFits for `label`, which fills it.
PillFits& FitPill(Node& pill, engine::Label& label, float most);

// --- controls -------------------------------------------------------------------------------------------------

// A button's words that would shrink on one line past this share of their size take two lines where those hold them
// larger, so that one button's words read at about the size of its fellows' rather than far below them.
inline constexpr float kButtonWrapShare = 0.88f;
struct ButtonStyle {
  Vec2 size{440, 150};
  float textSize = type::Button;
  std::string icon;  // an emoji or an art address ("ui/coin") before the text
  // The icon stands above the words in every language, for buttons whose words beside it would run past reading in
  // some: so that such a button looks the same whatever the player's language.
  bool iconAbove = false;
};
// A slab button: dips when pressed, clicks (see SetClickSound), and greys to slate when not interactable.
engine::Button& Button(Node& parent, std::string_view key, Tone tone, ButtonStyle style = {});
// A button's icon before its words (at their left, or at their right where the language is read from the right); where
// the words would shrink past reading beside it (a long word in a narrow button), the icon stands above them, smaller,
// and the words take the whole width. Where even that leaves them past reading (words on two lines under the icon:
// three rows in a small button), the words come first and take the whole button without the icon. Button() adds it; the
// places that icon and words have when it first arranges them (a builder may move them) are the side by side ones.
// Buttons of one size side by side under one parent make one choice, the one their longest words need, so that a pair
// such as Restart and Home look alike in any language.
class IconBeside final : public engine::Component {
 public:
  engine::Ref<Node> icon, words;
  bool above = false;  // never beside the words (see ButtonStyle::iconAbove)
  void Arrange();

 protected:
  void Update() override { Arrange(); }

 private:
  struct Place {
    Vec2 anchor, size, position;
  };
  enum class Way { Beside, Above, WordsOnly };
  static Place Of(const Node& node) { return {node.anchorMin, node.size, node.position}; }
  void Put(Way way);
  Way Choose();                                    // the arrangement these words need, left in place
  std::optional<std::pair<Place, Place>> beside_;  // the icon's and the words'
  std::string laidOut_;                            // the words and width the arrangement was chosen for
  bool hidIcon_ = false;                           // the icon was put away for the words
  Way own_ = Way::Beside;                          // what these words need
  std::optional<Way> put_;                         // what is in place, own_ or a neighbour's
};

// A square or round button with an emoji or picture, e.g. the gear or pause button.
engine::Button& IconButton(Node& parent, std::string_view icon, Tone tone, Vec2 size = {130, 130});
// A quiet text button (the "Claim" under "Claim x2"), ink on cream. Its words stay kTextButtonMargin inside each end.
inline constexpr float kTextButtonMargin = 16;
engine::Button& TextButton(Node& parent, std::string_view key, Vec2 size = {360, MinTouch});
// A round close button (the cross at a dialog's corner).
engine::Button& CloseButton(Node& parent);

void SetClickSound(std::function<void()> play);

// --- figures --------------------------------------------------------------------------------------------------

// A dark pill with an icon and a number, optionally with a green plus (the coin counter of the home screen), in
// reading order.
struct Counter {
  Node* root = nullptr;
  engine::Label* value = nullptr;
  engine::Button* plus = nullptr;
};
Counter CounterPill(Node& parent, std::string_view icon, bool withPlus, Vec2 size = {300, 96});

// A rounded bar with a fill from 0 to 1 and an optional caption ("13 / 20").
struct Bar {
  Node* root = nullptr;
  Node* fill = nullptr;
  engine::Label* caption = nullptr;
  void Set(float amount) const;
};
// A bar fills from the side its language starts reading at: from the right where it is written from the right.
Bar ProgressBar(Node& parent, Tone fillTone, Vec2 size, bool withCaption = true);
// Stretches a bar's fill over `amount` (0..1) of its track from the side it starts at.
void FillBar(Node& fill, float amount);
// A bar's parts, for bars with a fill of their own: the rounded track on `root` (face `face`, a cream lip's edge
// `edge` wide, no shadow) and the count over it, sized to the bar's height.
engine::ShapeGraphic& BarTrack(Node& root, Color face, float edge);
engine::Label& BarCaption(Node& root, float leastEdge = 0);
// White words that stand on light and dark alike (a bar's count across its fill's end, an amount on a wheel's
// pale slot) read by a full ink edge, at least `least` units wide.
void InkEdge(engine::Label& label, float least = 0);

// An on-off switch: a pill that turns leaf when on, with a white knob that slides across, to the right when on. A
// switch between two named sides, whose names trade places where the language is read from the right, passes
// `onAtReadingEnd`: its knob is then on at the end reading ends at, the left in such a language.
engine::Toggle& Switch(Node& parent, Vec2 size = {160, 88}, bool onAtReadingEnd = false);
// Where a kit switch's knob stands when it is on or off, for a look set without the slide of a change.
float SwitchKnobX(const engine::Toggle& toggle, bool on);

// A bar of tabs (the home screen's bottom bar): one icon a tab, the chosen one raised with its caption.
struct TabBar {
  Node* root = nullptr;
  std::vector<engine::Button*> tabs;
  std::vector<Node*> faces;
  engine::Event<int>* OnSelect = nullptr;  // the tab tapped
  void Select(int index) const;
};
TabBar Tabs(Node& parent, const std::vector<std::pair<std::string, std::string>>& iconAndCaption, int selected,
            Vec2 size = {1080, 200});

// A burst of confetti or sparkles that plays once from its centre and ends by itself.
enum class BurstKind { Confetti, Sparkles, Coins };
Node& Burst(Node& parent, BurstKind kind, int count = 40);

// A red dot with a count (nothing written for 0 or less: a plain dot).
Node& Badge(Node& parent, int count = 0, Vec2 anchor = {1, 1});
// Three stars side by side; `lit` of them gold.
Node& StarRow(Node& parent, int lit, float starSize = 90);
// A soft glow behind something precious, slowly turning rays when `rays`.
Node& Glow(Node& parent, float size, bool rays = false);

}  // namespace kit
