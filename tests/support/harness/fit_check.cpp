#include "support/harness/fit_check.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>

#include "engine/render/drawing.h"
#include "engine/render/rich_text.h"
#include "engine/render/space.h"
#include "engine/render/text.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace harness {

namespace {
using engine::Rect;

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
  const Rect r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
               {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
  if (r.Width() <= 0 || r.Height() <= 0) return std::nullopt;
  return r;
}

bool Covers(const Rect& outer, const Rect& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
         outer.max.y >= inner.max.y;
}

// A fade-out or a click catcher is drawn but not seen.
constexpr float kSeen = 0.05f;
// What lies over a label from this alpha on hides it: a dialog's dimming, a panel.
constexpr float kHides = 0.5f;

// Whether a label holds words (a letter or a digit of any script), not only pictures and signs; the pictures set
// in its words as icons are pictures, whatever their tags spell.
bool Words(const std::string& text) {
  const std::string plain = engine::ParseRichText(text).plain;
  for (const char* p = plain.c_str(); *p; p = g_utf8_next_char(p))
    if (g_unichar_isalnum(g_utf8_get_char(p))) return true;
  return false;
}

std::string Name(const Drawn& d) { return fmt::format("\"{}\" ({})", d.text, d.path); }

bool SameStack(const Drawn& a, const Drawn& b) {
  // An outline or a shadow drawn as a copy of its text under it.
  return a.text == b.text && std::abs(a.box.Center().x - b.box.Center().x) <= 12 &&
         std::abs(a.box.Center().y - b.box.Center().y) <= 12;
}

std::string Path(const engine::Node& node) {
  std::vector<std::string> names;
  for (const engine::Node* n = &node; n; n = n->Parent()) names.push_back(n->Name().empty() ? "?" : n->Name());
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
  return path;
}
}  // namespace

std::vector<Misfit> FindMisfits(std::span<const Drawn> drawn, engine::Vec2 screen) {
  const Rect whole{{0, 0}, screen};
  // What shows of each graphic: its ink inside its clip and the screen.
  std::vector<std::optional<Rect>> shown(drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    if (d.alpha < kSeen) continue;
    auto r = Intersect(d.ink, whole);
    if (r && d.clip) r = Intersect(*r, *d.clip);
    shown[i] = r;
  }
  // Whether something drawn after `first` and before `last` hides `area`.
  auto hidden = [&](size_t first, size_t last, const Rect& area) {
    for (size_t k = first + 1; k < last; ++k)
      if (drawn[k].alpha >= kHides && shown[k] && Covers(*shown[k], area)) return true;
    return false;
  };
  auto crossing = [&](size_t a, size_t b) -> std::optional<Rect> {
    if (!shown[a] || !shown[b]) return std::nullopt;
    auto cross = Intersect(*shown[a], *shown[b]);
    if (!cross || cross->Width() <= kFitSlack || cross->Height() <= kFitSlack) return std::nullopt;
    return cross;
  };
  std::vector<Misfit> out;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    if (d.text.empty() || !shown[i] || hidden(i, drawn.size(), *shown[i])) continue;
    const bool words = Words(d.text);
    const Rect& s = *shown[i];
    const float over = std::max(d.box.min.x - s.min.x, s.max.x - d.box.max.x);
    if (words && over > kFitSlack) out.push_back({fmt::format("wider than its box by {:.0f} px: {}", over, Name(d))});
    if (words && d.shrunk < kReadableShare)
      out.push_back({fmt::format("shrunk to {:.0f} % to fit: {}", d.shrunk * 100, Name(d))});
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const Drawn& e = drawn[j];
      // Two pictures may stand on each other (a hand over a tile); a picture or a sign over words may not.
      if (e.text.empty() || (!words && !Words(e.text)) || SameStack(d, e)) continue;
      const auto cross = crossing(i, j);
      if (!cross || hidden(i, j, *cross) || hidden(j, drawn.size(), *cross)) continue;
      out.push_back(
          {fmt::format("crosses by {:.0f}x{:.0f} px: {} and {}", cross->Width(), cross->Height(), Name(d), Name(e))});
    }
  }
  return out;
}

std::vector<Drawn> DrawnNow() {
  std::vector<Drawn> drawn;
  for (const auto& item : engine::Drawing::Instance().Items()) {
    engine::Graphic* g = item.graphic.Alive();
    if (!g) continue;
    Drawn d;
    d.node = &g->GetNode();
    d.path = Path(*d.node);
    d.box = d.ink = item.screenRect;
    d.clip = item.clip;
    d.alpha = item.alpha;
    if (auto* label = dynamic_cast<engine::Label*>(g); label && !label->Text().empty()) {
      const auto layout = label->Layout();
      const engine::Vec2 units = d.node->LocalRect().Size();
      if (units.x > 0 && units.y > 0 && layout->Ink().Width() > 0) {
        const engine::Vec2 k{item.screenRect.Width() / units.x, item.screenRect.Height() / units.y};
        const Rect ink = layout->Ink();
        d.ink = {{item.screenRect.min.x + ink.min.x * k.x, item.screenRect.min.y + ink.min.y * k.y},
                 {item.screenRect.min.x + ink.max.x * k.x, item.screenRect.min.y + ink.max.y * k.y}};
        d.text = label->Text();
        d.shrunk = label->size > 0 ? layout->FontSize() / label->size : 1;
      }
    }
    drawn.push_back(std::move(d));
  }
  return drawn;
}

}  // namespace harness
