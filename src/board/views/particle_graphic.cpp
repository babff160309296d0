// Particles drawn as sprite quads in the emitter node's space.
#include "board/views/particle_graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/particles.h"
#include "engine/render/svg.h"
#include "engine/scene/node.h"

namespace board {

void ParticleGraphic::OnEnable() {
  Graphic::OnEnable();
  // The lookup runs at each enabling. With no emitter on the node nothing starts, and Emit then
  // returns before drawing.
  if (auto* emitter = GetNode().Get<engine::ParticleEmitter>()) emitter->Play(false);
}

void ParticleGraphic::Emit(const engine::EmitContext& context, engine::MeshSink& sink) {
  auto* emitter = GetNode().Get<engine::ParticleEmitter>();
  if (!emitter || emitter->Count() == 0) return;
  const auto& settings = emitter->settings;
  auto document = engine::Art::Instance().Find(settings.sprite);
  if (!document) return;
  // One raster at the particles' largest size; smaller ones stretch it.
  const float largest = std::max(settings.startScale, settings.endScale);
  // The pixel side is units times the larger scale times the pixel scale, kept within 1 to 512:
  // size 20, scales 1 and 1.5 and a pixel scale of 2 give 60. A product that is not finite gives
  // 1, because lround has no usable result for it.
  const auto side = [&](float units, float pixels) {
    const float v = units * largest * pixels;
    return std::isfinite(v) ? std::clamp(static_cast<int>(std::lround(v)), 1, 512) : 1;
  };
  const engine::PixelSize px{side(settings.size.x, context.pixelScale.x), side(settings.size.y, context.pixelScale.y)};
  const auto bitmap = engine::Art::Raster(settings.sprite, document, px, false);
  std::vector<engine::ParticleQuad> quads;
  emitter->Quads(quads);
  for (const auto& q : quads) {
    const engine::Vec2 half = q.size * 0.5f;
    // The quad reaches half its size to each side of the centre and shows the whole bitmap.
    // Multiplying by the graphic's own colour lets it tint or fade all the particles together.
    sink.AddQuad({q.center - half, q.center + half}, {{0, 0}, {1, 1}}, q.color * color, bitmap);
  }
}

}  // namespace board
