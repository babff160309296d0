// ParticleGraphic: draws the particles of the ParticleEmitter on its node, each a copy of the emitter's sprite
// tinted by its colour, and starts the emitter whenever the node is shown. The board's bursts are made of these.
#pragma once

#include "engine/ui/graphic.h"

namespace board {

class ParticleGraphic : public engine::Graphic {
 public:
  void Emit(const engine::EmitContext& context, engine::MeshSink& sink) override;

 protected:
  void OnEnable() override;
};

}  // namespace board
