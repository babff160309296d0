// The in-app web view's look: a screen canvas over the game, a cream card inside the margins, and the page's text
// in ink, scrolling vertically.
#include "services/framework/views/web_view_view.h"

#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "kit/kit.h"
#include "services/framework/web_util.h"

namespace services {

WebView& BuildWebView(engine::Node& root) {
  engine::BuildScope scope;
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = 900;  // over every game canvas
  root.Add<engine::CanvasGroup>();
  auto& view = root.Add<WebView>();

  auto& frame = kit::Fill(root, "Frame");
  auto& card = kit::Fill(frame, "Card", 24);
  kit::Card(card);
  auto& viewport = kit::Fill(card, "Viewport", 48);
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
  auto& label = kit::Figure(
      text, "", {.size = kit::type::Body, .on = kit::On::Cream, .align = engine::HAlign::Left, .wrap = true});
  label.valign = engine::VAlign::Top;
  label.shrinkToFit = false;
  scroll.content = &content;

  view.textLabel = &label;
  view.scroll = &scroll;
  view.frame = &frame;
  return view;
}

}  // namespace services
