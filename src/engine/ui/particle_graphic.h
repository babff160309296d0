// ParticleGraphic draws the particles of the ParticleEmitter on its node: one quad a particle, all from one
// raster of the emitter's sprite. Particles take no taps.
#pragma once

#include <vector>

#include "engine/anim/particles.h"
#include "engine/ui/graphic.h"

namespace engine {

class ParticleGraphic final : public Graphic {
 public:
  ParticleGraphic() { raycastTarget = false; }
  void Emit(const EmitContext& context, MeshSink& sink) override;

 protected:
  bool Describe(DrawInputs& inputs) const override;

 private:
  mutable std::vector<ParticleQuad> quads_;
};

}  // namespace engine
