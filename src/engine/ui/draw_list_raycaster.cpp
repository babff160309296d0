#include "engine/ui/draw_list_raycaster.h"

#include <algorithm>

#include "engine/render/drawing.h"
#include "engine/render/space.h"
#include "engine/ui/graphic.h"

namespace engine {

DrawListRaycaster::DrawListRaycaster() { (void)Drawing::Instance(); }

namespace {
// What lies past the screen's edge is not shown (a window draws letterbox bars there), so it takes no tap.
bool OnScreen(Vec2 p) {
  const Vec2 size = Screen::Instance().Size();
  return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}
}  // namespace

std::vector<Node*> DrawListRaycaster::Raycast(Vec2 screen) {
  std::vector<Node*> hits;
  if (!OnScreen(screen)) return hits;
  const auto items = Drawing::Instance().Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->Hits(screen)) continue;
    Graphic* g = it->graphic.Alive();
    if (!g || !g->GetNode().ActiveInHierarchy()) continue;
    if (!it->interactable) return hits;  // blocked: what lies below is not reached either
    Node* n = &g->GetNode();
    if (std::find(hits.begin(), hits.end(), n) == hits.end()) hits.push_back(n);
  }
  return hits;
}

Node* DrawListRaycaster::RaycastTop(Vec2 screen) {
  // As Raycast, stopping at the first hit instead of walking every item below it.
  if (!OnScreen(screen)) return nullptr;
  const auto items = Drawing::Instance().Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->Hits(screen)) continue;
    Graphic* g = it->graphic.Alive();
    if (!g || !g->GetNode().ActiveInHierarchy()) continue;
    return it->interactable ? &g->GetNode() : nullptr;
  }
  return nullptr;
}

float DrawListRaycaster::PixelsPerUnit(const Node& node) {
  const Affine m = LocalToScreen(node);
  return Vec2{m.a, m.b}.Length();
}

Vec2 DrawListRaycaster::ScreenToLocal(const Node& node, Vec2 screen) {
  return engine::ScreenToLocal(node, screen).value_or(Vec2{});
}

}  // namespace engine
