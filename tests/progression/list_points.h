// For the tests of progression's long lists: a point of a list's viewport with none of its rows under it, found by
// hit testing what was drawn, where a drag shows whether the list itself takes it.
#pragma once

#include <algorithm>
#include <optional>

#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_view.h"

namespace progression::testing {

inline std::optional<engine::Vec2> PointBetweenRows(const engine::ScrollView& scroll) {
  const engine::Rect area = engine::ScreenRect(scroll.GetNode());
  auto* raycaster = engine::EventSystem::Instance().GetRaycaster();
  if (!raycaster) return std::nullopt;
  for (float y = area.min.y + 300; y < area.max.y - 300; y += 10)
    for (float x = area.min.x + 10; x < area.max.x - 10; x += 10) {
      const auto hits = raycaster->Raycast({x, y});
      const bool onRow = std::any_of(hits.begin(), hits.end(), [&scroll](const engine::Node* hit) {
        for (const engine::Node* n = hit; n; n = n->Parent())
          if (n == scroll.content.Get()) return true;
        return false;
      });
      if (!onRow) return engine::Vec2{x, y};
    }
  return std::nullopt;
}

}  // namespace progression::testing
