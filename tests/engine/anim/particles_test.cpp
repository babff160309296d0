// Particle emitters: their reported duration is when their last particle goes, their motion and looks follow the
// settings, and the same seed gives the same particles at any frame rate.
#include "engine/anim/particles.h"

#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using ParticlesTest = AppTest;

constexpr float kFrame = 1.f / 64;

TEST_F(ParticlesTest, DurationIsWhenTheLastParticleGoes) {
  struct Case {
    const char* name;
    EmitterSettings settings;
    float duration;
    size_t peak;
  };
  const Case cases[] = {
      {"burst", {.burst = 5, .lifetimeMin = 0.5f, .lifetimeMax = 0.5f}, 0.5f, 5},
      // born at 0, 1/8, 2/8 and 3/8 s; the last goes at 3/8 + 1/4
      {"stream", {.rate = 8, .emitDuration = 0.5f, .lifetimeMin = 0.25f, .lifetimeMax = 0.25f}, 0.625f, 2},
      {"both", {.burst = 3, .rate = 4, .emitDuration = 1, .lifetimeMin = 0.5f, .lifetimeMax = 0.5f}, 1.25f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& e = Node::Create(c.name).Add<ParticleEmitter>(c.settings);
    EXPECT_FLOAT_EQ(e.Duration(), c.duration);
    e.Play();
    size_t peak = e.Count();
    int frames = 0;
    while (e.IsPlaying() && frames < 1000) {
      App().Frame(kFrame);
      ++frames;
      peak = std::max(peak, e.Count());
    }
    EXPECT_EQ(frames, static_cast<int>(c.duration * 64));
    EXPECT_EQ(peak, c.peak);
  }
  EmitterSettings loop{.rate = 10, .loop = true};
  EXPECT_TRUE(std::isinf(Node::Create("loop").Add<ParticleEmitter>(loop).Duration()));
}

TEST_F(ParticlesTest, ParticlesFlyFallGrowAndFadeAsSet) {
  EmitterSettings s{.burst = 1,
                    .lifetimeMin = 1,
                    .lifetimeMax = 1,
                    .speedMin = 100,
                    .speedMax = 100,
                    .angle = 90,
                    .spread = 0,
                    .gravity = {0, -100},
                    .startScale = 1,
                    .endScale = 3,
                    .startAlpha = 1,
                    .endAlpha = 0,
                    .colorOverLife = {{0, Color::Hex(0xFF0000)}, {1, Color::Hex(0x0000FF)}},
                    .sprite = "fx/spark"};
  auto& e = Node::Create("spark").Add<ParticleEmitter>(s);
  e.Play();
  for (int i = 0; i < 32; ++i) App().Frame(kFrame);
  std::vector<ParticleQuad> quads;
  e.Quads(quads);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].center.x, 0, 1e-4);
  EXPECT_FLOAT_EQ(quads[0].center.y, 100 * 0.5f - 0.5f * 100 * 0.25f);
  EXPECT_EQ(quads[0].size, (Vec2{64, 64}));
  EXPECT_FLOAT_EQ(quads[0].color.r, 0.5f);
  EXPECT_FLOAT_EQ(quads[0].color.b, 0.5f);
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
}

TEST_F(ParticlesTest, SameSeedGivesTheSameParticlesAtAnyFrameRate) {
  const EmitterSettings s{.burst = 4,
                          .rate = 20,
                          .emitDuration = 0.5f,
                          .lifetimeMin = 0.5f,
                          .lifetimeMax = 1,
                          .speedMin = 50,
                          .speedMax = 200,
                          .gravity = {0, -300}};
  auto run = [&](float frame) {
    auto& e = Node::Create("fx").Add<ParticleEmitter>(s);
    e.Play();
    const int frames = static_cast<int>(0.75f / frame);
    for (int i = 0; i < frames; ++i) App().Frame(frame);
    std::vector<ParticleQuad> quads;
    e.Quads(quads);
    return quads;
  };
  const auto smooth = run(1.f / 64);
  Launch();  // same seed
  const auto choppy = run(1.f / 8);
  ASSERT_EQ(smooth.size(), choppy.size());
  ASSERT_GT(smooth.size(), 4u);
  for (size_t i = 0; i < smooth.size(); ++i) {
    EXPECT_NEAR(smooth[i].center.x, choppy[i].center.x, 1e-3) << i;
    EXPECT_NEAR(smooth[i].center.y, choppy[i].center.y, 1e-3) << i;
    EXPECT_FLOAT_EQ(smooth[i].color.a, choppy[i].color.a) << i;
  }
}

TEST_F(ParticlesTest, AnEmitterLeftIdlePlaysAgainAsItFirstDid) {
  // An emitter that has nothing to do is passed over until it plays: then it moves as it did the first time.
  const EmitterSettings s{.burst = 1, .lifetimeMin = 0.5f, .lifetimeMax = 0.5f, .angle = 90, .spread = 0};
  auto& e = Node::Create("puff").Add<ParticleEmitter>(s);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 64 * round; ++i) App().Frame(kFrame);  // idle for a while, longer each time
    e.Play();
    for (int i = 0; i < 16; ++i) App().Frame(kFrame);
    std::vector<ParticleQuad> quads;
    e.Quads(quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].center.y, 100 * 0.25f);  // a quarter of a second at 100 units a second
    int frames = 16;
    while (e.IsPlaying() && frames < 1000) {
      App().Frame(kFrame);
      ++frames;
    }
    EXPECT_EQ(frames, 32);
  }
}

TEST_F(ParticlesTest, StopClearPoolAndChildren) {
  Node& root = Node::Create("ring");
  auto& ring =
      root.Add<ParticleEmitter>(EmitterSettings{.burst = 50, .lifetimeMin = 1, .lifetimeMax = 1, .maxParticles = 10});
  auto& sparkle = root.AddChild("sparkle").Add<ParticleEmitter>(
      EmitterSettings{.rate = 10, .loop = true, .lifetimeMin = 2, .lifetimeMax = 2});
  ring.Play();                   // and the one below
  EXPECT_EQ(ring.Count(), 10u);  // the pool holds ten
  for (int i = 0; i < 64 * 3; ++i) App().Frame(kFrame);
  EXPECT_FALSE(ring.IsPlaying());
  EXPECT_TRUE(sparkle.IsEmitting());  // a loop goes on
  EXPECT_EQ(sparkle.Count(), 20u);    // two seconds' worth alive at a time
  ring.Stop();
  EXPECT_FALSE(sparkle.IsEmitting());
  EXPECT_EQ(sparkle.Count(), 20u);  // in flight: they finish
  ring.Play(false);
  ring.Stop(true, true);
  EXPECT_EQ(ring.Count(), 0u);
  EXPECT_EQ(sparkle.Count(), 0u);
}

}  // namespace
}  // namespace engine
