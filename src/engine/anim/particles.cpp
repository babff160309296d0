// Emission by exact times (a burst at each cycle's start, then one particle every 1/rate s), closed-form motion
// under gravity, and the registry that advances active emitters.
#include "engine/anim/particles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/anim/animate_phase.h"
#include "engine/core/application.h"
#include "engine/scene/node.h"

namespace engine {

// The emitters that are playing, in the order they last began to: one with nothing to emit and no particle in
// flight leaves the list at the end of a step (its clock alone would move, and only differences of it are ever
// read) and comes back when it plays again.
struct Emitters {
  std::vector<Ref<ParticleEmitter>> list;
  Emitters() {
    detail::UseAnimateSlot(detail::AnimateSlot::Particles, [this] { Step(); });
  }
  void Step() {
    const FrameTime& time = Application::Current().Time();
    for (size_t i = 0; i < list.size(); ++i) {
      ParticleEmitter* e = list[i].Alive();
      if (!e || !e->IsActiveAndEnabled()) continue;
      try {
        e->Advance(e->settings.unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
      } catch (...) {
        ReportException(std::current_exception(), "particles");
      }
    }
    std::erase_if(list, [](const Ref<ParticleEmitter>& r) {
      ParticleEmitter* e = r.Alive();
      if (e && !e->IsPlaying()) e->listed_ = false;
      return !e || !e->listed_;
    });
  }
  void Join(ParticleEmitter& e) {
    if (e.listed_) return;
    e.listed_ = true;
    list.emplace_back(&e);
  }
};

namespace {

RunLocal<Emitters> emitters;

// Emission never runs this many particles in one frame: a rate and a frame that large are a mistake.
constexpr int64_t kMaxEmittedPerStep = 100000;

float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }

Color ColorAt(const std::vector<ColorKey>& keys, float u) {
  if (keys.empty()) return {};
  if (u <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i)
    if (u <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      return Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (u - keys[i - 1].time) / span : 1.f);
    }
  return keys.back().color;
}

}  // namespace

ParticleEmitter::ParticleEmitter() : ParticleEmitter(EmitterSettings{}) {}

ParticleEmitter::ParticleEmitter(EmitterSettings s) : settings(std::move(s)) {}

void ParticleEmitter::Awake() {
  if (settings.playOnAwake) Play(false);
}

template <class F>
void ParticleEmitter::ForTree(bool withChildren, F f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleEmitter* e : GetNode().GetAllInChildren<ParticleEmitter>()) f(*e);
  if (!GetNode().ActiveInHierarchy()) f(*this);  // inactive: not found above, but still asked for
}

void ParticleEmitter::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleEmitter& e) {
    e.random_.Seed(Application::Current().Rng().NextU64());
    e.particles_.reserve(static_cast<size_t>(std::max(e.settings.maxParticles, 0)));
    e.cycleStart_ = e.clock_;
    e.emittedInCycle_ = 0;
    e.emitting_ = true;
    for (int i = 0; i < e.settings.burst; ++i) e.Emit(e.clock_);
    if (!e.settings.loop && e.settings.rate <= 0) e.emitting_ = false;  // a burst alone
    emitters->Join(e);
  });
}

void ParticleEmitter::Stop(bool withChildren, bool clear) {
  ForTree(withChildren, [clear](ParticleEmitter& e) {
    e.emitting_ = false;
    if (clear) e.particles_.clear();
  });
}

void ParticleEmitter::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleEmitter& e) { e.particles_.clear(); });
}

float ParticleEmitter::Duration() const {
  const EmitterSettings& s = settings;
  const float life = std::max(Finite(s.lifetimeMin), Finite(s.lifetimeMax));
  if (s.loop) return std::numeric_limits<float>::infinity();
  float end = s.burst > 0 ? life : 0;
  if (s.rate > 0 && s.emitDuration > 0) {
    // The last particle of the stream is born at the last multiple of 1/rate before emitDuration.
    const double last = (std::ceil(static_cast<double>(s.rate) * s.emitDuration) - 1) / s.rate;
    end = std::max(end, static_cast<float>(last) + life);
  }
  return end;
}

void ParticleEmitter::Emit(double at) {
  if (particles_.size() >= static_cast<size_t>(std::max(settings.maxParticles, 0))) return;
  const EmitterSettings& s = settings;
  const float degrees = Finite(s.angle) + random_.Range(-0.5f, 0.5f) * Finite(s.spread);
  const float radians = degrees * std::numbers::pi_v<float> / 180.f;
  const float speed = random_.Range(Finite(s.speedMin), Finite(s.speedMax));
  const float life = random_.Range(Finite(s.lifetimeMin), Finite(s.lifetimeMax));
  particles_.push_back({{std::cos(radians) * speed, std::sin(radians) * speed}, at, life});
}

void ParticleEmitter::Advance(float seconds) {
  const double now = clock_ + std::max(0.f, Finite(seconds));
  const EmitterSettings& s = settings;
  int64_t budget = kMaxEmittedPerStep;
  while (emitting_ && budget > 0) {
    const double cycleEnd = cycleStart_ + std::max(0.f, Finite(s.emitDuration));
    auto nextBirth = [&] { return cycleStart_ + static_cast<double>(emittedInCycle_) / s.rate; };
    // Particle k of the stream is born at cycleStart + k / rate, while that is before the cycle's end.
    for (; s.rate > 0 && budget > 0 && nextBirth() <= now && nextBirth() < cycleEnd; --budget) {
      const double birth = nextBirth();
      ++emittedInCycle_;
      Emit(birth);
    }
    if (!s.loop) {
      if (s.rate <= 0 || nextBirth() >= cycleEnd) emitting_ = false;  // nothing more will be born
      break;
    }
    if (now < cycleEnd || cycleEnd <= cycleStart_) break;
    cycleStart_ = cycleEnd;
    emittedInCycle_ = 0;
    for (int i = 0; i < s.burst; ++i) Emit(cycleStart_);
    budget -= std::max(s.burst, 1);
  }
  clock_ = now;
  std::erase_if(particles_, [now](const Particle& p) { return now - p.birth >= p.life; });
}

void ParticleEmitter::Quads(std::vector<ParticleQuad>& out) const {
  const EmitterSettings& s = settings;
  for (const Particle& p : particles_) {
    const float age = static_cast<float>(clock_ - p.birth);
    const float u = p.life > 0 ? Clamp01(age / p.life) : 1.f;
    const Vec2 center = p.velocity * age + s.gravity * (0.5f * age * age);
    Color color = ColorAt(s.colorOverLife, u);
    color.a *= Lerp(s.startAlpha, s.endAlpha, u);
    out.push_back({center, s.size * Lerp(s.startScale, s.endScale, u), color});
  }
}

}  // namespace engine
