// Label: its style, its quad placed on whole pixels, and link lookup from the screen.
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/render/space.h"

namespace engine {

// With `shared` false the result leaves sharedSize out, which is how OwnLayout measures the text
// alone.
TextStyle Label::Style(bool shared) const {
  TextStyle s;
  s.family = family_;
  // Bold only raises the weight: 400 becomes 700, while 700 or more goes to at least kBlack, so
  // bold still shows on a heavy face.
  s.weight = bold ? std::max(weight, weight < 700 ? 700 : kBlack) : weight;
  s.size = size;
  s.align = align;
  s.valign = valign;
  s.wrap = wrap;
  s.direction = direction;
  s.shrinkToFit = shrinkToFit;
  s.minSize = minSize;
  s.wrapBelow = wrapBelow;
  s.lineSpacing = lineSpacing;
  s.language = LanguageInUse();
  // A shared size only lowers: size 40 with sharedSize 30 lays out at 30, and the minimum is
  // capped so that it never exceeds the size. A wrapBelow of 1 then makes a shrinking line wrap
  // rather than go below 30.
  if (shared && sharedSize > 0 && sharedSize < size) {
    s.size = sharedSize;
    s.minSize = std::min(minSize, sharedSize);
    if (shrinkToFit && !wrap && wrapBelow > 0) s.wrapBelow = 1;
  }
  return s;
}

const std::string& Label::LanguageInUse() const { return language.empty() ? TextLanguage() : language; }

TextPaint Label::Paint() const {
  // The fill goes in opaque; Emit applies the colour's alpha to the finished bitmap, so outline
  // and shadow fade along with the fill.
  return {color.WithAlpha(1), gradientBottom, outlineColor, outline, shadowColor, shadowOffset};
}

std::shared_ptr<const TextLayout> Label::Layout() const {
  const Vec2 box = GetNode().LocalRect().Size();
  auto layout = TextLayout::Make(text_, Style(), box);
  layout_ = layout;
  return layout;
}

std::shared_ptr<const TextLayout> Label::OwnLayout() const {
  return TextLayout::Make(text_, Style(false), GetNode().LocalRect().Size());
}

std::optional<std::string> Label::LinkAt(Vec2 screenPoint) const {
  const auto local = ScreenToLocal(GetNode(), screenPoint);
  if (!local) return std::nullopt;
  const Rect rect = GetNode().LocalRect();
  // Prefers the layout kept from drawing, so that links are looked up where the text was drawn.
  const auto layout = layout_ ? layout_ : Layout();
  // Local y runs up and layout y runs down from the top: in a rectangle from (-50, -20) to (50,
  // 20), local (0, 10) becomes (50, 10).
  return layout->LinkAt({local->x - rect.min.x, rect.max.y - local->y});
}

bool Label::Describe(DrawInputs& in) const {
  in.Text(text_).Text(family_).Num(size).Word(bold).Word(uint64_t(weight)).Word(uint64_t(align)).Word(uint64_t(valign));
  in.Word(wrap)
      .Word(uint64_t(direction))
      .Word(shrinkToFit)
      .Num(minSize)
      .Num(wrapBelow)
      .Num(sharedSize)
      .Num(lineSpacing)
      .Col(gradientBottom);
  in.Col(outlineColor).Num(outline).Col(shadowColor).Num(shadowOffset).Text(LanguageInUse());
  return true;
}

void Label::Emit(const EmitContext& context, MeshSink& sink) {
  if (text_.empty()) return;
  const Rect rect = context.rect;
  auto layout = TextLayout::Make(text_, Style(), rect.Size());
  if (context.track) layout_ = layout;
  const TextPaint paint = Paint();
  const Vec2 scale = RasterScale(context);
  const Rect bounds = layout->PaintBounds(paint, scale);
  const auto bitmap = layout->Raster(paint, scale);
  AddRaster(sink, rect, bounds, scale, bitmap, Color{1, 1, 1, color.a});
}

}  // namespace engine
