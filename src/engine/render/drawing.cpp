// The draw traversal: passes by sort order, group alpha and input flags, clipping, and the skipped frame.
#include "engine/render/drawing.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/render/renderer.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/render/text.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
RunLocal<Drawing> drawing;

struct Visit {
  Graphic* graphic;
  Affine toScreen;
  Rect local;  // the node's LocalRect
  std::optional<Rect> clip;
  float groupAlpha;
  bool raycast, interactable;
};

struct Pass {
  int layer;   // 0: canvases behind the world, 1: the world, 2: canvases above it
  int key;     // sort order
  size_t seq;  // the order passes were met
  std::vector<Visit> visits;
};

struct State {
  Affine rootToScreen;
  Affine localToRoot;
  Vec2 size;  // the node's RectSize, and its LocalRect: passed to the children instead of worked out again
  Rect rect;
  std::optional<Rect> clip;
  float alpha = 1;
  bool raycast = true, interactable = true;
  size_t pass = 0;
  int layer = 1;
};

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  Rect r{{std::max(a->min.x, b.min.x), std::max(a->min.y, b.min.y)},
         {std::min(a->max.x, b.max.x), std::min(a->max.y, b.max.y)}};
  if (r.max.x < r.min.x) r.max.x = r.min.x;
  if (r.max.y < r.min.y) r.max.y = r.min.y;
  return r;
}

// What the drawing makes of each component type it has met (see Traversal::RoleOf), kept for the run.
RunLocal<std::unordered_map<const std::type_info*, uint8_t>> componentRoles;

// The passes of the last walk, kept for the memory of their visit lists.
RunLocal<std::vector<Pass>> passStore;

class Traversal {
 public:
  // Those of this walk are the first `used`.
  std::vector<Pass>& passes = *passStore;
  size_t used = 0;

  void Root(Node& root) {
    if (!root.ActiveInHierarchy()) return;
    State s;
    const Canvas* canvas = root.Get<Canvas>();
    if (canvas && !canvas->Enabled()) return;  // a switched-off canvas shows nothing
    s.layer = !canvas ? 1 : canvas->sortOrder < 0 ? 0 : 2;
    s.rootToScreen = RootToScreen(root);
    s.pass = NewPass(s.layer, canvas ? canvas->sortOrder : root.sortOrder.value_or(0));
    Walk(root, s, true);
  }

 private:
  size_t NewPass(int layer, int key) {
    if (used == passes.size()) passes.emplace_back();
    Pass& p = passes[used];
    p.layer = layer;
    p.key = key;
    p.seq = used;
    p.visits.clear();
    return used++;
  }

  void Walk(Node& node, State s, bool isRoot) {
    if (isRoot) {
      s.localToRoot = node.LocalToParent();
      s.size = node.RectSize();
    } else {
      s.localToRoot = s.localToRoot * node.LocalToParent(s.rect);
      s.size = node.RectSize(s.size);
    }
    s.rect = node.RectOfSize(s.size);
    if (!isRoot && node.sortOrder) s.pass = NewPass(s.layer, *node.sortOrder);
    uint8_t roles = 0;
    // The node's graphics in their order, visited once the groups among its components are all applied; a node
    // with more than the few that fit here is scanned again.
    Graphic* graphics[4];
    size_t graphicCount = 0;
    for (const auto& c : node.Components()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      const uint8_t role = RoleOf(*c);
      roles |= role;
      if (role & kGroup) {
        const auto& group = static_cast<const CanvasGroup&>(*c);
        s.alpha *= Clamp01(group.alpha);
        s.interactable = s.interactable && group.interactable;
        s.raycast = s.raycast && group.blocksRaycasts;
      }
      if ((role & kGraphic) && graphicCount <= std::size(graphics)) {
        if (graphicCount < std::size(graphics)) graphics[graphicCount] = static_cast<Graphic*>(c.get());
        ++graphicCount;
      }
    }
    const Affine toScreen = s.rootToScreen * s.localToRoot;
    const auto visit = [&](Graphic* g) {
      passes[s.pass].visits.push_back({g, toScreen, s.rect, s.clip, s.alpha, s.raycast, s.interactable});
    };
    if (graphicCount <= std::size(graphics)) {
      for (size_t i = 0; i < graphicCount; ++i) visit(graphics[i]);
    } else {
      for (const auto& c : node.Components())
        if (c->IsAlive() && c->Enabled() && (RoleOf(*c) & kGraphic)) visit(static_cast<Graphic*>(c.get()));
    }
    // A mask clips what is below it, not its own node's graphics (a frame's shadow may reach outside).
    if (roles & kMask) s.clip = Intersect(s.clip, TransformBounds(toScreen, s.rect));
    for (const auto& child : node.Children())
      if (child->ActiveInHierarchy()) Walk(*child, s, false);
  }

  // What the drawing makes of a component, found once for each type: most are none of these.
  enum Role : uint8_t { kGroup = 1, kGraphic = 2, kMask = 4 };
  uint8_t RoleOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (const auto it = roles_.find(type); it != roles_.end()) return it->second;
    const uint8_t role =
        uint8_t((dynamic_cast<const CanvasGroup*>(&c) ? kGroup : 0) |
                (dynamic_cast<const Graphic*>(&c) ? kGraphic : 0) | (dynamic_cast<const RectMask*>(&c) ? kMask : 0));
    roles_.emplace(type, role);
    return role;
  }
  std::unordered_map<const std::type_info*, uint8_t>& roles_ = *componentRoles;
};

PixelRect ToOutputClip(const OutputMapping& m, const std::optional<Rect>& clip, const PixelRect& viewport) {
  int x0 = viewport.x, y0 = viewport.y, x1 = viewport.x + viewport.width, y1 = viewport.y + viewport.height;
  if (clip) {
    const auto px = [](float v) { return int(std::clamp(v, -1e6f, 1e6f)); };
    x0 = std::max(x0, px(std::floor(clip->min.x * m.scale + m.offset.x)));
    y0 = std::max(y0, px(std::floor(clip->min.y * m.scale + m.offset.y)));
    x1 = std::min(x1, px(std::ceil(clip->max.x * m.scale + m.offset.x)));
    y1 = std::min(y1, px(std::ceil(clip->max.y * m.scale + m.offset.y)));
  }
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Finite(const Affine& m) {
  for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
    if (!std::isfinite(v)) return false;
  return true;
}
bool Finite(const Rect& r) {
  return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

bool Overlaps(const Rect& r, const PixelRect& clip) {
  return r.max.x > float(clip.x) && r.min.x < float(clip.x + clip.width) && r.max.y > float(clip.y) &&
         r.min.y < float(clip.y + clip.height);
}
}  // namespace

Drawing& Drawing::Instance() { return *drawing; }

Drawing::Drawing() {
  Application::Current().AddStep(Phase::Draw, lifetime_, [this] { Step(); });
}

Drawing::~Drawing() = default;

void Drawing::SetRenderer(std::shared_ptr<Renderer> renderer) {
  renderer_ = std::move(renderer);
  lastDrawn_.reset();
  // Pictures are painted ahead only for a renderer that shows them: a run without one never rasterises.
  RasterCache::Instance().paintAhead = renderer_ != nullptr;
}

void Drawing::Build(DrawList& list, const OutputMapping& mapping, bool track) {
  Assemble(list, mapping, track, Reuse::None);
}

bool Drawing::Assemble(DrawList& list, const OutputMapping& mapping, bool track, Reuse reuse) {
  list.mapping = mapping;
  const ScreenInfo& screen = Screen::Instance().Info();
  list.viewport = mapping.Viewport({screen.width, screen.height});

  Traversal t;
  auto& scenes = Scenes::Instance();
  for (Scene* scene : {scenes.Active(), &scenes.Persistent()})
    if (scene)
      for (const auto& root : scene->Roots()) t.Root(*root);
  const auto passes = std::span(t.passes).first(t.used);
  std::sort(passes.begin(), passes.end(), [](const Pass& a, const Pass& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.key != b.key) return a.key < b.key;
    return a.seq < b.seq;
  });

  // The items first, each with what its graphic would be asked to emit; then, unless everything that goes into
  // the triangles is as it was for the list being replaced, the triangles.
  const Affine screenToOutput{mapping.scale, 0, 0, mapping.scale, mapping.offset.x, mapping.offset.y};
  items_.clear();
  emits_.clear();
  for (const Pass& pass : passes)
    for (const Visit& v : pass.visits) {
      Graphic& g = *v.graphic;
      DrawItem item;
      item.graphic = Ref<Graphic>(&g);
      item.toScreen = v.toScreen;
      const Rect& local = v.local;
      item.screenRect = TransformBounds(v.toScreen, local);
      item.clip = v.clip;
      item.alpha = v.groupAlpha * Clamp01(g.color.a);
      item.raycastTarget = g.raycastTarget && v.raycast;
      item.interactable = v.interactable;
      // A transform gone non-finite (a tween divided by zero) draws nothing and hits nothing.
      const bool finite = Finite(v.toScreen) && Finite(local);
      if (!finite) item.raycastTarget = false;
      const PixelRect clip = finite ? ToOutputClip(mapping, v.clip, list.viewport) : PixelRect{};
      const Affine toOutput = screenToOutput * v.toScreen;
      const Rect bounds = TransformBounds(screenToOutput, item.screenRect);
      // Graphics may draw past their rectangle (shadows, outlines): cull with a margin of half their size.
      const Vec2 margin = bounds.Size() * 0.5f;
      const Rect culled{bounds.min - margin, bounds.max + margin};
      if (v.groupAlpha > 0 && clip.width > 0 && clip.height > 0 && Overlaps(culled, clip))
        emits_.push_back({items_.size(), toOutput, clip, local, v.groupAlpha, pass.layer == 1});
      items_.push_back(item);
    }

  bool keep = false;
  if (reuse != Reuse::None) {
    DrawInputs& in = next_;
    in.Clear();
    in.Num(mapping.scale)
        .Num(mapping.offset)
        .Word(uint64_t(uint32_t(list.viewport.x)) << 32 | uint32_t(list.viewport.y));
    in.Word(uint64_t(uint32_t(list.viewport.width)) << 32 | uint32_t(list.viewport.height)).Word(items_.size());
    size_t e = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      in.Word(items_[i].graphic.Id().serial);
      if (e == emits_.size() || emits_[e].item != i) continue;
      const Emission& em = emits_[e++];
      const Affine& m = em.toOutput;
      in.Num({m.a, m.b}).Num({m.c, m.d}).Num({m.tx, m.ty}).Num(em.alpha).Word(em.world);
      in.Word(uint64_t(uint32_t(em.clip.x)) << 32 | uint32_t(em.clip.y));
      in.Word(uint64_t(uint32_t(em.clip.width)) << 32 | uint32_t(em.clip.height));
      in.Num(em.local.min).Num(em.local.max);
      items_[i].graphic->Record(in);
    }
    keep = reuse == Reuse::Keep && in.Known() && lastKnown_ && in == last_ && list.items.size() == items_.size();
    std::swap(next_, last_);
    lastKnown_ = last_.Known();
  }
  if (keep) {
    // The same graphics in the same order: each keeps its commands.
    for (size_t i = 0; i < items_.size(); ++i) {
      items_[i].firstCommand = list.items[i].firstCommand;
      items_[i].commandCount = list.items[i].commandCount;
    }
    std::swap(list.items, items_);
    return true;
  }

  list.commands.clear();
  list.vertices.clear();
  list.indices.clear();
  list.unseen.clear();
  size_t e = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    DrawItem& item = items_[i];
    item.firstCommand = uint32_t(list.commands.size());
    if (e < emits_.size() && emits_[e].item == i) {
      const Emission& em = emits_[e++];
      const Affine& m = em.toOutput;
      MeshSink sink(list, m, em.alpha, em.clip, em.local);
      EmitContext context{em.local, {std::hypot(m.a, m.b), std::hypot(m.c, m.d)}, em.world, track};
      try {
        item.graphic->Emit(context, sink);
      } catch (...) {
        Application::Current().Report(std::current_exception(), "drawing a graphic");
      }
    }
    item.commandCount = uint32_t(list.commands.size()) - item.firstCommand;
  }
  std::swap(list.items, items_);
  list.hash = list.ComputeHash();
  return false;
}

void Drawing::Step() {
  const ScreenInfo& screen = Screen::Instance().Info();
  const PixelSize logical{screen.width, screen.height};
  const OutputMapping mapping = FitOutput(logical, renderer_ ? renderer_->OutputSize() : logical);
  // The caches date their entries by the frames that ask for them: a list is kept a second at most, then built
  // anew, so that what it shows is dated and what it no longer shows ages out about on time.
  constexpr uint64_t kKeptAtMost = 60;
  if (Assemble(list_, mapping, true, keptFor_ < kKeptAtMost ? Reuse::Keep : Reuse::Record)) {
    ++framesKept_;
    ++keptFor_;
#ifndef NDEBUG
    // A kept list that emitting would not make again: some field that changes a picture is not written down.
    DrawList fresh;
    Build(fresh, mapping, false);
    if (fresh.hash != list_.hash)
      Application::Current().Report(
          std::make_exception_ptr(std::logic_error("a frame kept the last triangles, but its graphics draw others")),
          "drawing");
#endif
  } else {
    keptFor_ = 0;
    const uint64_t frame = Application::Current().Time().frameCount;
    RasterCache::Instance().Trim(frame);
    if (TextLayouts::Exists()) TextLayouts::Instance().Trim(frame);
    if (Art::Exists()) Art::Instance().Trim(frame);  // after the rasters, which hold their pictures
  }
  if (!renderer_) return;
  if (!redraw_ && lastDrawn_ == list_.hash) {
    ++framesSkipped_;
    return;
  }
  if (redraw_) renderer_->Invalidate();
  renderer_->Render(list_);
  lastDrawn_ = list_.hash;
  redraw_ = false;
  ++framesDrawn_;
}

bool Drawing::SaveScreenshot(const std::filesystem::path& path, std::optional<PixelSize> size) {
  const ScreenInfo& screen = Screen::Instance().Info();
  const PixelSize logical{screen.width, screen.height};
  const PixelSize target = size.value_or(logical);
  auto offscreen = Renderer::Offscreen(target);
  if (!offscreen) return false;
  DrawList list;
  Build(list, FitOutput(logical, target), false);
  offscreen->Render(list);
  return offscreen->SavePng(path);
}

}  // namespace engine
