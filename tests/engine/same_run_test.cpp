// The same seed and the same input give the same run: a small scene that draws from the run's generator in its
// routines, tweens, particles and a button's click is played twice and compared frame by frame on the draw list.
#include <gmock/gmock.h>

#include <set>

#include "engine/anim/particles.h"
#include "engine/anim/tween.h"
#include "engine/render/drawing.h"
#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_graphic.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

class Wanderer : public Component {
 public:
  Ref<Node> dot;

 protected:
  void OnStart() override { Start(Wander()); }

 private:
  // Waits a random time, then moves the dot somewhere random; the waits cross frame boundaries unevenly.
  Task<> Wander() {
    for (;;) {
      co_await Seconds(Application::Current().Rng().Range(0.05f, 0.3f));
      auto& rng = Application::Current().Rng();
      const Vec2 to{rng.Range(-400.f, 400.f), rng.Range(-700.f, 700.f)};
      co_await tween::Move(dot, to, rng.Range(0.1f, 0.4f));
    }
  }
};

class SameRunTest : public tanglet::testing::AppTest {
 protected:
  // Builds the scene on a fresh run of `seed`, taps the button at frame 40 and 90, and returns every frame's hash.
  std::vector<uint64_t> Play(uint64_t seed) {
    seed_ = seed;
    Launch();
    Drawing::Instance();  // the draw step: a list is built every frame, with no renderer
    Node& canvas = Node::Create("canvas");
    canvas.Add<Canvas>();
    Node& dot = canvas.AddChild("dot");
    dot.size = {60, 60};
    dot.Add<Image>();
    canvas.Add<Wanderer>().dot = dot;

    Node& sparks = canvas.AddChild("sparks");
    auto& emitter = sparks.Add<ParticleEmitter>(EmitterSettings{.burst = 12,
                                                                .rate = 20,
                                                                .emitDuration = 0.5f,
                                                                .lifetimeMin = 0.2f,
                                                                .lifetimeMax = 0.8f,
                                                                .speedMin = 50,
                                                                .speedMax = 400,
                                                                .gravity = {0, -300}});
    sparks.Add<ParticleGraphic>();

    Node& button = canvas.AddChild("button");
    button.size = {300, 150};
    button.position = {0, -600};
    button.Add<Image>();
    button.Add<Button>().OnClick.Add(&button, [e = &emitter, b = &button] {
      auto& rng = Application::Current().Rng();
      e->Play();
      tween::Sequence(b)
          .Append(tween::Scale(*b, rng.Range(1.1f, 1.5f), 0.15f))
          .Append(tween::Rotate(*b, rng.Range(-30.f, 30.f), 0.2f));
    });

    std::vector<uint64_t> hashes;
    int clicks = 0;
    for (int frame = 0; frame < 150; ++frame) {
      if (frame == 40 || frame == 90) {
        for (const DrawItem& item : Drawing::Instance().Items())
          if (item.graphic->GetNode().Name() == "button") {
            EventSystem::Instance().PointerDown(item.screenRect.Center());
            Frames(1);
            hashes.push_back(Drawing::Instance().List().hash);
            EventSystem::Instance().PointerUp(item.screenRect.Center());
            ++clicks;
            break;
          }
      }
      Frames(1);
      hashes.push_back(Drawing::Instance().List().hash);
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_NE(button.scale.x, 1.f) << "the clicks reached the button";
    return hashes;
  }
};

TEST_F(SameRunTest, SameSeedAndInputDrawTheSameFramesAndAnotherSeedDoesNot) {
  const auto first = Play(77);
  const auto second = Play(77);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
  // The scene is not still: the frames differ among themselves.
  EXPECT_GT(std::set<uint64_t>(first.begin(), first.end()).size(), first.size() / 2);
  const auto other = Play(78);
  ASSERT_EQ(other.size(), first.size());
  EXPECT_NE(other, first);
}

}  // namespace
}  // namespace engine
