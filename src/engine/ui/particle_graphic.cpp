/*
 * Draws a node's particles as tinted quads that share one bitmap. Describe and Emit each ask the
 * emitter for its current quads, using the same scratch vector, which is cleared before each
 * filling so that its capacity is reused.
 */
#include "engine/ui/particle_graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/svg.h"
#include "engine/scene/node.h"

namespace engine {

bool ParticleGraphic::Describe(DrawInputs& in) const {
  const auto* emitter = GetNode().Get<ParticleEmitter>();
  if (!emitter) {
    in.Word(0);
    return true;
  }
  const EmitterSettings& s = emitter->settings;
  // The emitter's serial and the sprite are recorded beside the quads, so a different emitter or
  // picture counts as a change even where the quads are equal.
  in.Word(emitter->Id().serial).Text(s.sprite).Num(s.size).Num({s.startScale, s.endScale});
  quads_.clear();
  emitter->Quads(quads_);
  in.Word(quads_.size());
  for (const ParticleQuad& q : quads_) in.Num(q.center).Num(q.size).Col(q.color);
  return true;
}

void ParticleGraphic::Emit(const EmitContext& context, MeshSink& sink) {
  const auto* emitter = GetNode().Get<ParticleEmitter>();
  if (!emitter || emitter->settings.sprite.empty()) return;
  quads_.clear();
  emitter->Quads(quads_);
  if (quads_.empty()) return;
  const auto doc = Art::Instance().Find(emitter->settings.sprite);
  if (!doc) return;
  // One raster at the particles' starting size; larger or smaller ones stretch it.
  const Vec2 unit = emitter->settings.size * std::max(emitter->settings.startScale, emitter->settings.endScale);
  // Rounds up within 1 to 1024: 12.2 becomes 13 and 1500 becomes 1024. NaN and infinity give 1
  // without reaching the integer cast.
  const auto side = [](float v) { return std::isfinite(v) ? std::clamp(static_cast<int>(std::ceil(v)), 1, 1024) : 1; };
  const PixelSize px{side(unit.x * context.pixelScale.x), side(unit.y * context.pixelScale.y)};
  const auto bitmap = Art::Raster(emitter->settings.sprite, doc, px, false);
  for (const ParticleQuad& q : quads_) {
    const Vec2 half = q.size * 0.5f;
    sink.AddQuad({q.center - half, q.center + half}, {{0, 0}, {1, 1}}, q.color * color, bitmap);
  }
}

}  // namespace engine
