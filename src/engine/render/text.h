// Text: shaping and layout with Pango (fallback through fontconfig, right-to-left and bidi, wrapping, shrinking to
// fit) in canvas units, and rasters painted with cairo at the displayed scale: fill or vertical gradient, outline,
// drop shadow, colour emoji and inline icons. Layouts and rasters are cached by everything that shapes them.
// Label draws through here; Pango stays inside text.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"
#include "engine/render/rich_text.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class TextDirection { Auto, LeftToRight, RightToLeft };  // Auto: from the first strong character

inline constexpr std::string_view kDefaultFontFamily = "M PLUS 2";
inline constexpr int kExtraBold = 800;
inline constexpr int kBlack = 900;  // what bold and <b> turn the default weight into

// Everything that changes where glyphs go.
struct TextStyle {
  std::string family{kDefaultFontFamily};  // a family name only: never parsed as a font description
  int weight = kExtraBold;
  float size = 40;  // units
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = false;
  TextDirection direction = TextDirection::Auto;
  bool shrinkToFit = false;
  float minSize = 8;      // the smallest size shrinking goes down to
  float lineSpacing = 1;  // a factor of the font's line height
  // The language of the text as a BCP 47 tag ("ja", "zh-TW"): where its lines may break and which shapes its
  // characters take. Empty: the run's (SetTextLanguage).
  std::string language;
};

// Everything that only changes how glyphs look.
struct TextPaint {
  Color fill;
  std::optional<Color> fillBottom;  // a vertical gradient from `fill` at the top of the text to this
  Color outlineColor;
  float outline = 0;  // units of visible outline around each glyph
  Color shadowColor;
  Vec2 shadowOffset;  // units, y up: {0, -4} casts it below
  bool operator==(const TextPaint&) const = default;
};

class TextLayout {
 public:
  // The layout of `markup` in a box of `box` units (cached); shrinking, wrapping and alignment work in that box.
  static std::shared_ptr<const TextLayout> Make(std::string_view markup, const TextStyle& style, Vec2 box);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The size the text was laid out at (smaller than asked when it shrank).
  float FontSize() const { return fontSize_; }
  // The lines' logical size in units.
  Vec2 Size() const { return {logical_.Width(), logical_.Height()}; }
  // Where everything painted at `scale` pixels a unit lies, in box coordinates (units, x right, y down, origin at
  // the box's top left).
  Rect PaintBounds(const TextPaint& paint, Vec2 scale) const;
  bool RightToLeft() const { return rtl_; }
  int LineCount() const;
  // The plain text of each line, as wrapping broke it.
  std::vector<std::string> Lines() const;
  // The families of the faces that its glyphs come from, each once, in the order they first appear.
  std::vector<std::string> Faces() const;
  // Glyphs no installed font has (drawn as boxes); shaping of any language should leave none.
  int MissingGlyphs() const { return missing_; }
  const RichText& Rich() const { return rich_; }

  // The link under a point in box coordinates, if any.
  std::optional<std::string> LinkAt(Vec2 boxPoint) const;
  // The text painted at `scale` pixels a unit, covering PaintBounds(paint, scale).
  std::shared_ptr<const Bitmap> Raster(const TextPaint& paint, Vec2 scale) const;
  // Whether its rasters are painted ahead on the painting threads, as text of colour fonts alone is.
  bool PaintedAhead() const { return glyphs_ != nullptr; }

  // Glyphs that cairo can draw without Pango (defined in text.cpp).
  struct Glyphs;

 private:
  friend class TextLayouts;
  struct Pango;
  TextLayout() = default;
  std::unique_ptr<Pango> pango_;
  // The glyphs, when they all come from colour fonts and nothing but the fill paints them (pictures): then a
  // painting thread draws them with faces of its own instead of Pango on the main thread.
  std::shared_ptr<const Glyphs> glyphs_;
  std::string key_;
  RichText rich_;
  float fontSize_ = 0;
  float layoutScale_ = 0;  // units a unit of the Pango layout, which is made at one size for all
  Rect logical_;           // box coordinates, y down
  Rect ink_;               // box coordinates, y down
  Vec2 origin_;            // where the layout's own origin sits in the box
  bool rtl_ = false;
  int missing_ = 0;
};

// The run's layouts by key; unused ones are dropped by the drawing's trim.
class TextLayouts {
 public:
  static TextLayouts& Instance();
  static bool Exists();
  TextLayouts();
  ~TextLayouts();
  void Trim(uint64_t frame);
  size_t Count() const { return layouts_.size(); }
  // The distinct fonts (face, weight and size as Pango holds them) that the cached layouts use.
  size_t FontCount() const;

 private:
  friend class TextLayout;
  struct Context;
  std::unique_ptr<Context> context_;
  struct Entry {
    std::shared_ptr<const TextLayout> layout;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Entry> layouts_;
};

// Whether a language (a BCP 47 tag) is written from the right.
bool IsRightToLeft(std::string_view languageTag);

// The language of the run's texts that name none (a BCP 47 tag; empty, as at first: none in particular).
void SetTextLanguage(std::string tag);
const std::string& TextLanguage();

}  // namespace engine
