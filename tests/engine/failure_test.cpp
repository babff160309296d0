// An exception in a hook, routine or callback is logged and the frame goes on; a strict run (tests, the driver)
// fails at the end of that frame, or of the next one when it was thrown between frames.
#include <gmock/gmock.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

enum class Hook { Awake, Enable, Start, Update, Disable, Destroy, Focus, Callback };

class Thrower : public Component {
 public:
  explicit Thrower(Hook hook) : hook_(hook) {}
  Event<> poke;

 protected:
  void Awake() override { Throw(Hook::Awake); }
  void OnEnable() override { Throw(Hook::Enable); }
  void OnStart() override { Throw(Hook::Start); }
  void Update() override { Throw(Hook::Update); }
  void OnDisable() override { Throw(Hook::Disable); }
  void OnDestroy() override { Throw(Hook::Destroy); }
  void OnApplicationFocus(bool focused) override {
    if (focused) Throw(Hook::Focus);
  }

 private:
  void Throw(Hook at) {
    if (at == hook_ && !thrown_) {
      thrown_ = true;
      throw std::runtime_error("thrown on purpose");
    }
  }
  Hook hook_;
  bool thrown_ = false;  // once: an update that threw would throw every frame
};

// Counts its updates and the ends of frames that its routine saw.
class Witness : public Component {
 public:
  int updates = 0;
  int frameEnds = 0;

 protected:
  void OnStart() override { Start(CountFrameEnds()); }
  void Update() override { ++updates; }

 private:
  Task<> CountFrameEnds() {
    for (;;) {
      co_await EndOfFrame();
      ++frameEnds;
    }
  }
};

class FailureTest : public tanglet::testing::AppTest {
 protected:
  ~FailureTest() override { Shutdown(); }  // the log sink writes into this fixture

  void Relaunch(bool strict) {
    Shutdown();
    errors.clear();
    AppOptions options;
    options.wallClock = wall_;
    options.manualFrames = true;
    options.seed = seed_;
    options.dataDir = dataDir_;
    options.strict = strict;
    app_ = std::make_unique<Application>(std::move(options));
    App().AddLogSink(lifetime_, [this](const LogLine& line) {
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    });
    witness = &Node::Create("witness").Add<Witness>();
    Frames(1);
    App().SetFocus(true);
  }
  // Does in one frame what makes `hook` run (or, for focus, between two frames) and runs that frame.
  void Provoke(Hook hook) {
    Node& node = Node::Create("thrower");
    auto& thrower = node.Add<Thrower>(hook);
    thrower.poke.Add(&thrower, [] { throw std::runtime_error("thrown on purpose"); });
    switch (hook) {
      case Hook::Disable: node.SetActive(false); break;
      case Hook::Destroy: node.Destroy(); break;
      case Hook::Focus:
        App().SetFocus(false);
        App().SetFocus(true);
        break;
      case Hook::Callback: thrower.poke.Raise(); break;
      default: break;
    }
    Frames(1);
  }

  Lifetime lifetime_;
  std::vector<std::string> errors;
  Witness* witness = nullptr;
};

constexpr std::pair<Hook, const char*> kHooks[] = {
    {Hook::Awake, "awake"},     {Hook::Enable, "enable"},   {Hook::Start, "start"}, {Hook::Update, "update"},
    {Hook::Disable, "disable"}, {Hook::Destroy, "destroy"}, {Hook::Focus, "focus"}, {Hook::Callback, "event"},
};

TEST_F(FailureTest, ExceptionInAHookOrCallbackIsLoggedAndTheFrameGoesOn) {
  for (const auto& [hook, name] : kHooks) {
    SCOPED_TRACE(name);
    Relaunch(/*strict=*/false);
    const int updates = witness->updates, frameEnds = witness->frameEnds;
    EXPECT_NO_THROW(Provoke(hook));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("thrown on purpose"));
    EXPECT_EQ(witness->updates, updates + 1);
    EXPECT_EQ(witness->frameEnds, frameEnds + 1);
    EXPECT_NO_THROW(Frames(2));
    EXPECT_EQ(witness->frameEnds, frameEnds + 3);
  }
}

TEST_F(FailureTest, StrictRunFailsOnceForEachException) {
  for (const auto& [hook, name] : kHooks) {
    SCOPED_TRACE(name);
    Relaunch(/*strict=*/true);
    const int frameEnds = witness->frameEnds;
    EXPECT_THROW(Provoke(hook), RunFailed);
    EXPECT_EQ(witness->frameEnds, frameEnds + 1);  // the frame ran to its end before failing
    EXPECT_NO_THROW(Frames(1));
  }
}

}  // namespace
}  // namespace engine
