// Label: text in its node's rectangle. Default face M PLUS 2 ExtraBold with fallback to the Noto families; size
// in units, colour (the fill; its alpha fades), bold, alignment, wrapping, direction, outline, vertical gradient,
// drop shadow, shrink to fit, and the tags <b>, <color=#RRGGBB>, <link=id> and <icon=address> (see rich_text.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/text.h"
#include "engine/ui/graphic.h"

namespace engine {

class Label : public Graphic {
 public:
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }
  // A family name only ("M PLUS 2"); a description string would read its trailing number as a size.
  void SetFamily(std::string family) { family_ = std::move(family); }
  const std::string& Family() const { return family_; }

  float size = 40;  // units
  bool bold = false;
  int weight = kExtraBold;
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = false;
  TextDirection direction = TextDirection::Auto;
  bool shrinkToFit = false;
  float minSize = 8;
  float wrapBelow = 0;  // a share of `size` below which a shrinking single line wraps instead (see TextStyle)
  // A size shared with labels beside it (0: none): below `size`, the text is laid out at most this large, on one
  // line where it fits at it, else on the lines that keep it this large (a shrinking label's wrapping).
  float sharedSize = 0;
  float lineSpacing = 1;
  std::string language;                 // a BCP 47 tag; empty: the run's (SetTextLanguage)
  std::optional<Color> gradientBottom;  // fill from `color` at the top to this at the bottom
  Color outlineColor{0, 0, 0, 1};
  float outline = 0;  // units
  Color shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset{0, -4};

  // Whether the text starts at the left edge, as text that reads from the left does; AlignTopRight turns it to
  // start at the right edge, as text that reads from the right does (its vertical alignment kept). A label is turned
  // for reading from the right at most once, whichever rule turns it (see TurnForRightToLeft).
  bool IsTopLeftAligned() const { return align == HAlign::Left && !turned_; }
  void AlignTopRight() {
    align = HAlign::Right;
    turned_ = true;
  }
  // Keeps the text to the other side of its box (left and right trade, centre stays), once: a label whose box has
  // traded sides with its neighbours for a language read from the right, and that its language has already turned
  // to start at the right, is not turned back.
  void TurnForRightToLeft() {
    if (turned_) return;
    turned_ = true;
    if (align == HAlign::Left)
      align = HAlign::Right;
    else if (align == HAlign::Right)
      align = HAlign::Left;
  }

  // The layout for the node's current rectangle (the one last drawn when that is current).
  std::shared_ptr<const TextLayout> Layout() const;
  // The layout that the text takes on its own in the node's current rectangle, without a shared size.
  std::shared_ptr<const TextLayout> OwnLayout() const;
  // The id of the link under a point on the screen, if any.
  std::optional<std::string> LinkAt(Vec2 screenPoint) const;

  void Emit(const EmitContext& context, MeshSink& sink) override;

 protected:
  bool Describe(DrawInputs& inputs) const override;

 private:
  TextStyle Style(bool shared = true) const;
  TextPaint Paint() const;
  const std::string& LanguageInUse() const;
  std::string text_;
  std::string family_{kDefaultFontFamily};
  bool turned_ = false;  // turned for reading from the right
  mutable std::shared_ptr<const TextLayout> layout_;
};

}  // namespace engine
