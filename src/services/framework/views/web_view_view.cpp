// The in-app web view's look: an ink backdrop, a cream card inside the margins, and the page's text in ink in a
// vertical scroll view.
#include "services/framework/views/web_view_view.h"

#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shape_graphic.h"
#include "kit/palette.h"
#include "services/framework/web_util.h"

namespace services {

namespace {
void Fill(engine::Node& node, float inset = 0) {
  node.anchorMin = {0, 0};
  node.anchorMax = {1, 1};
  node.size = {-2 * inset, -2 * inset};
  node.position = {0, 0};
}
}  // namespace

WebView& BuildWebView(engine::Node& root) {
  engine::BuildScope scope;
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = 900;  // over every game canvas
  root.Add<engine::CanvasGroup>();
  auto& view = root.Add<WebView>();

  auto& frame = root.AddChild("Frame");
  Fill(frame);
  auto& card = frame.AddChild("Card");
  Fill(card, 24);
  auto& slab = card.Add<engine::ShapeGraphic>();
  slab.style.face = kit::Cream;
  slab.style.lipColor = kit::CreamLip;
  slab.style.lip = 10;
  slab.style.shadowColor = kit::Shadow;
  slab.style.shadowBlur = 16;

  auto& viewport = card.AddChild("Viewport");
  Fill(viewport, 48);
  viewport.Add<engine::RectMask>();
  auto& scroll = viewport.Add<engine::ScrollView>();
  auto& content = viewport.AddChild("Content");
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  content.size = {0, 0};
  auto& column = content.Add<engine::ColumnLayout>();
  column.stretchCross = true;
  content.Add<engine::ContentSizeFitter>();
  auto& text = content.AddChild("Text");
  auto& label = text.Add<engine::Label>();
  label.size = 36;
  label.wrap = true;
  label.align = engine::HAlign::Left;
  label.valign = engine::VAlign::Top;
  label.color = kit::Ink;
  label.bold = false;
  label.weight = 400;
  scroll.content = &content;

  view.textLabel = &label;
  view.scroll = &scroll;
  view.frame = &frame;
  return view;
}

}  // namespace services
