// ParticleEmitter: bursts and streams of small sprites that fly, fall and fade, simulated in the emitter node's own
// space in the Animate phase after tweens and animators. The renderer draws them from Quads(). Each particle's path
// is worked out from its birth, so the same seed and the same times give the same picture at any frame rate.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/component.h"

namespace engine {

struct ColorKey {
  float time;  // 0 at birth, 1 at death
  Color color;
};

struct EmitterSettings {
  int burst = 0;                           // particles at the start of each cycle
  float rate = 0;                          // particles a second while the cycle emits
  float emitDuration = 1;                  // seconds a cycle emits
  bool loop = false;                       // a new cycle every emitDuration, until stopped
  float lifetimeMin = 1, lifetimeMax = 1;  // seconds
  float speedMin = 100, speedMax = 100;    // units a second
  float angle = 90;                        // degrees counter-clockwise from +x: 90 is up
  float spread = 360;                      // degrees around `angle`
  Vec2 gravity{};                          // units a second squared
  float startScale = 1, endScale = 1;
  float startAlpha = 1, endAlpha = 0;
  std::vector<ColorKey> colorOverLife{};  // in time order; empty: white
  std::string sprite{};                   // address of the particle's sprite
  Vec2 size{32, 32};                      // of a particle at scale 1
  int maxParticles = 100;                 // the pool; emissions beyond it are dropped
  bool unscaledTime = false;
  bool playOnAwake = false;
};

// One particle to draw, in the emitter node's local space.
struct ParticleQuad {
  Vec2 center;
  Vec2 size;
  Color color;
};

class ParticleEmitter : public Component {
 public:
  ParticleEmitter();
  explicit ParticleEmitter(EmitterSettings s);

  EmitterSettings settings;

  // Starts a new cycle from time 0 (living particles stay). `withChildren`: every active emitter below too.
  void Play(bool withChildren = true);
  // Stops emitting; the particles in flight finish, or go at once with `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);

  bool IsEmitting() const { return emitting_; }
  // Emitting or with particles in flight.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  size_t Count() const { return particles_.size(); }
  // Seconds from Play until the last particle is gone (infinite for a loop).
  float Duration() const;
  // Appends the living particles, oldest first.
  void Quads(std::vector<ParticleQuad>& out) const;

 protected:
  void Awake() override;

 private:
  friend struct Emitters;
  struct Particle {
    Vec2 velocity;  // at birth
    double birth;   // seconds on the emitter's clock
    float life;
  };
  void Advance(float seconds);
  void Emit(double at);
  template <class F>
  void ForTree(bool withChildren, F f);

  std::vector<Particle> particles_;
  Random random_;
  double clock_ = 0;            // seconds stepped while it played
  double cycleStart_ = 0;       // on the clock
  int64_t emittedInCycle_ = 0;  // by rate, not counting the burst
  bool emitting_ = false;
  bool listed_ = false;  // in the Animate phase's list: from Play until the step after it stops playing
};

}  // namespace engine
