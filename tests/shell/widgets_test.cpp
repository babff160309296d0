// The small parts: timed bars and the star slider, event channels and value assets, the addressed-resource
// registry, the timeline clip kinds, asset identities, the canvas match and background cover, and the image and
// anchor widgets.
#include <gmock/gmock.h>

#include "base/addressed_resource.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/anim/timeline.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "kit/kit.h"
#include "shell/adaptation.h"
#include "shell/address_res_center.h"
#include "shell/event_channels.h"
#include "shell/game_function_button_event.h"
#include "shell/progress_bar.h"
#include "shell/timeline_clips.h"
#include "shell_fixture.h"

namespace shell {
namespace {

using engine::Node;

// Drives the shell's small widgets through scripted time and checks what they show, raise or
// release. ShellTest relaunches the application for each fixture, and a test then builds nodes,
// wires a component and moves the clock with RunFor or Frames before it looks at the result.
// Timeline tests add a shared owner node with a reference table, and their tracks are filled,
// built onto the timeline and then played, in that order. Scenes, assets, the resource registry
// and the canvas adaptation are singletons, so tests set the values they depend on themselves. The
// identity and canvas match tests are pure computation and run without an application.
class WidgetsTest : public testing::ShellTest {
 protected:
  Node& Canvas() {
    // Built on first use, so a test without pictures makes no canvas; later calls return the same
    // node, which lets several widgets of one test share a parent.
    if (!canvas_) canvas_ = &kit::CanvasRoot("Canvas");
    return *canvas_;
  }
  Node* canvas_ = nullptr;
};

// --- progress bars -------------------------------------------------------------------------------------------------

class BarHost : public engine::Component {
 public:
  ProgressBar bar;
  int completions = 0;
  std::vector<float> updates;
  // Call this before ToLoading: a very short bar completes inside that call, and a listener added
  // afterwards would miss it.
  void Wire() {
    bar.HostBehaviour = this;
    bar.OnComplete.Add(this, [this] { ++completions; });
    bar.OnUpdate.Add(this, [this](float f) { updates.push_back(f); });
  }
};

TEST_F(WidgetsTest, ADrainPausedForTwoSecondsEndsTwoSecondsLateAndOnce) {
  // Both clocks must give the same timings. Each pass makes its own host, so the counts and
  // updates start empty.
  for (bool realTime : {true, false}) {
    SCOPED_TRACE(realTime ? "real time" : "game time");
    auto& host = engine::Node::Create("bar").Add<BarHost>();
    host.Wire();
    host.bar.Reset();
    host.bar.ToLoading(5, /*reverse=*/true, realTime);
    // RunFor advances real time. A bar that wrongly followed game time here would have run only
    // 5.1 * 0.5 = 2.55 of its 5 seconds by the last check and would still be incomplete.
    if (realTime) App().SetTimeScale(0.5f);  // a real-time bar does not care
    RunFor(2);
    host.bar.IsPaused = true;
    RunFor(2);
    // Read in the middle of the pause, so the next half second must leave it exactly equal. The
    // whole pause lasts 2.5 seconds and must not count towards the 5.
    const float held = host.bar.LoadProgress();
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(host.bar.LoadProgress(), held) << "time stands while paused";
    host.bar.IsPaused = false;
    // Running time is now 2 + 2.9 = 4.9 seconds, just short of 5; the next 0.2 takes it to 5.1.
    // The two checks bracket the end without relying on an exact frame.
    RunFor(2.9f);
    EXPECT_FALSE(host.bar.IsCompleted);
    RunFor(0.2f);
    EXPECT_TRUE(host.bar.IsCompleted);
    EXPECT_EQ(host.completions, 1);
    EXPECT_FLOAT_EQ(host.bar.LoadProgress(), 0.f);
    // Reading from the back, the values must not decrease, which means they never rise in the
    // order they came. Equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(host.updates.rbegin(), host.updates.rend())) << "a drain only goes down";
    // Puts the scale back for the game-time pass. The extra second shows that a finished bar does
    // not raise its completion again.
    App().SetTimeScale(1);
    RunFor(1);
    EXPECT_EQ(host.completions, 1);
  }
}

TEST_F(WidgetsTest, ABarShorterThanOneStepCompletesAtOnceFull) {
  auto& host = engine::Node::Create("bar").Add<BarHost>();
  host.Wire();
  // No frame runs between this call and the checks, so completion has to happen inside ToLoading.
  // That path jumps straight to the full value and raises no update.
  host.bar.ToLoading(0.01f, /*reverse=*/false, /*ignoreTimeScale=*/true);
  EXPECT_TRUE(host.bar.IsCompleted);
  EXPECT_FLOAT_EQ(host.bar.LoadProgress(), 1.f);
  EXPECT_TRUE(host.updates.empty());
}

TEST_F(WidgetsTest, ABarFollowingALoadLetsItActivateWhenFull) {
  engine::Scenes::Instance().Register("Next", [](engine::Scene&) { engine::Node::Create("next"); });
  auto& host = engine::Node::Create("bar").Add<BarHost>();
  host.Wire();
  host.bar.progressImage = &Canvas().Add<engine::Image>();
  // This overload follows a scene load instead of a duration. The load stays held while the bar
  // fills, so the scene change depends on the bar's progress and not on how quickly the scene is
  // ready.
  host.bar.ToLoading(engine::Scenes::Instance().LoadAsync("Next"));
  RunFor(1);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "") << "held until the bar is full";
  // Sixty frames of 0.01 give 0.6, and the tolerance forgives about two frames either way. The bar
  // needs 100 frames, so it fills during the following second.
  EXPECT_NEAR(host.bar.progressImage->fillAmount, 0.6f, 0.02f) << "0.01 a frame";
  RunFor(1);
  EXPECT_EQ(engine::Scenes::Instance().ActiveName(), "Next");
}

TEST_F(WidgetsTest, ThePrizeSliderMovesEvenlyToTheNewShareInOneSecond) {
  auto& prize = engine::Node::Create("prize").Add<Prize>();
  auto& slider = prize.GetNode().AddChild("slider").Add<engine::Slider>();
  prize.progress = &slider;
  prize.TotalStarCount = 30;
  prize.CurrentStarCount = 10;
  // Deliberately not 10 / 30: the movement has to start from what the slider shows, not from the
  // share worked out from the old star count.
  slider.SetValue(0.2f);
  // With game time stopped, a movement on the scaled clock would stay at 0.2.
  App().SetTimeScale(0);  // on real time
  // The new share is (10 + 5) / 30 = 0.5. Halfway through the second an even movement stands at
  // 0.2 + 0.5 * 0.3 = 0.35.
  prize.UpdateProgress(5);
  RunFor(0.5f);
  EXPECT_NEAR(slider.Value(), 0.2f + 0.5f * (0.5f - 0.2f), 0.02f);
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
  EXPECT_EQ(prize.CurrentStarCount, 15);
}

// --- channels, values, the registry ---------------------------------------------------------------------------------

TEST_F(WidgetsTest, ChannelsCallTheirListenersInOrderAndKeepNothingForLaterOnes) {
  VoidEventChannelSO done;
  std::vector<std::string> calls;
  done.RaiseEvent();  // nobody listens: nothing, and nothing later
  // Set before the listener is added, yet expected after it: the channel fixes this order, not the
  // time of registration. The task never suspends, and its entry must be there as soon as
  // RaiseEvent returns.
  done.OnAsyncEventRaised = [&calls]() -> engine::Task<> {
    calls.push_back("async");
    co_return;
  };
  done.OnEventRaised.Add(lifetime_, [&] { calls.push_back("listener"); });
  done.RaiseEvent();
  EXPECT_THAT(calls, ::testing::ElementsAre("listener", "async"));

  IntEventChannelSO level;
  // Raised with no listener, so the 4 is lost; the list below must hold the 7 alone.
  level.RaiseEvent(4);
  std::vector<int> heard;
  level.OnEventRaised.Add(lifetime_, [&](int v) { heard.push_back(v); });
  level.RaiseEvent(7);
  EXPECT_THAT(heard, ::testing::ElementsAre(7));

  IntVariable variable;
  variable.Value = 12;
  // The resting value is -1, not 0, so code that tests for an unset variable must compare with -1.
  variable.Reset();
  EXPECT_EQ(variable.Value, -1);
}

// A wrapper that counts its disposals.
class CountedResource : public base::IDynamicResource {
 public:
  explicit CountedResource(std::string key) : key_(std::move(key)) {}
  const std::string& Key() const override { return key_; }
  void SetKey(std::string key) override { key_ = std::move(key); }
  void Dispose() override { ++disposed; }
  // A count rather than a flag, so that a second disposal of the same wrapper can be seen.
  int disposed = 0;

 private:
  std::string key_;
};

TEST_F(WidgetsTest, ResourcesGoWithTheSceneThatWasActiveOrWithTheirTrigger) {
  for (const char* name : {"First", "Second", "Third"})
    engine::Scenes::Instance().Register(name, [](engine::Scene&) {});
  // The test keeps its own shared pointers, so the counts stay readable whatever the registry does
  // with its copies.
  auto make = [](const char* key) { return std::make_shared<CountedResource>(key); };
  auto a = make("a"), b = make("b"), c = make("c"), tipped = make("tip");
  auto& registry = AddressResCenter::Instance();
  engine::Scenes::Instance().Load("First");
  // A resource is filed under the scene that is active at this moment, which is why First has to
  // be loaded beforehand.
  registry.SceneCollocation(a);
  registry.SceneCollocation(b);
  registry.TriggerCollocation("map", tipped);
  engine::Scenes::Instance().Load("Second");
  registry.SceneCollocation(c);
  EXPECT_EQ(a->disposed, 1);
  EXPECT_EQ(b->disposed, 1);
  EXPECT_EQ(c->disposed, 0) << "a separate list for the second scene";
  engine::Scenes::Instance().Load("Third");
  EXPECT_EQ(c->disposed, 1);
  // Still one: leaving the second scene must not dispose the first scene's resources again.
  EXPECT_EQ(a->disposed, 1);

  // Two scene changes have passed since it was filed; only its own trigger releases it.
  EXPECT_EQ(tipped->disposed, 0);
  registry.TriggerRelease("map");
  registry.TriggerRelease("map");  // the list is kept: the wrapper is told again
  registry.TriggerRelease("none");
  EXPECT_EQ(tipped->disposed, 2);
}

// --- timeline clips -----------------------------------------------------------------------------------------------

class TimelineClipsTest : public WidgetsTest {
 protected:
  void SetUp() override {
    owner_ = &engine::Node::Create("owner");
    references_ = &owner_->Add<ExposedReferences>();
    timeline_ = &owner_->Add<engine::Timeline>();
    // A window 400 high over content 4400 high leaves 4000 to scroll, so a small change of
    // position is clearly measurable.
    Node& view = kit::Place(Canvas(), "scroll", {0.5f, 0.5f}, {400, 400});
    scroll_ = &view.Add<engine::ScrollView>();
    Node& content = view.AddChild("content");
    // Anchored and pivoted at the top left, so the content hangs down from the top edge of the
    // view.
    content.anchorMin = content.anchorMax = content.pivot = {0, 1};
    content.size = {400, 4400};
    scroll_->content = &content;
    // Clips find their target by name in this table. The entry is the node that carries the
    // ScrollView, not its content child.
    references_->Set(std::string(ReferenceTable::SCROLL_CONTENT), &view);
  }
  Node* owner_ = nullptr;
  ExposedReferences* references_ = nullptr;
  engine::Timeline* timeline_ = nullptr;
  engine::ScrollView* scroll_ = nullptr;
};

TEST_F(TimelineClipsTest, AChapterScrollMovesTheViewByItsEndValueInItsFirstSecondAndNoFurther) {
  ChapterCompleteTrack track;
  track.Add({.Name = std::string(ReferenceTable::SCROLL_CONTENT), .fromPos = 0, .toPos = 0.5f}, 0, 3);
  // Starts when the first clip ends. Its toPos of -1 means that no movement is wanted, so its
  // fromPos of 0.2 must not be applied either.
  track.Add({.Name = std::string(ReferenceTable::SCROLL_CONTENT), .fromPos = 0.2f, .toPos = -1}, 3, 1);
  track.Build(*timeline_, references_);
  timeline_->Play();
  RunFor(1.1f);
  EXPECT_NEAR(scroll_->NormalizedPosition(), 0.5f, 0.001f);
  // Takes the total to 4.3 seconds, beyond the end of both clips at 3 + 1 = 4.
  RunFor(3.2f);
  EXPECT_NEAR(scroll_->NormalizedPosition(), 0.5f, 0.001f) << "neither the rest of the clip nor a -1 clip moves it";
}

TEST_F(TimelineClipsTest, AParticleClipMakesItsCopyForItsLengthAndNothingWithoutItsParent) {
  engine::Assets::Instance().RegisterTemplate("Effect/Sparks", [](Node& root) {
    // The emitter loops and would not finish by itself, so the copy's disappearance below must be
    // the clip's work.
    root.Add<engine::ParticleEmitter>(engine::EmitterSettings{.rate = 20, .loop = true});
  });
  Node& parent = owner_->AddChild("sparks here");
  references_->Set("parent", &parent);
  PlayParticleTrack track;
  track.Add({.ParticalTemplate = "Effect/Sparks", .ParticleParentName = "parent"}, 0, 1);
  // This name is never set in the table. The clip has to do nothing, which leaves a single child
  // under the real parent.
  track.Add({.ParticalTemplate = "Effect/Sparks", .ParticleParentName = "nowhere"}, 0, 1);
  track.Build(*timeline_, references_);
  timeline_->Play();
  Frames(2);
  EXPECT_EQ(parent.ChildCount(), 1u);
  EXPECT_TRUE(parent.Child(0).Get<engine::ParticleEmitter>()->IsEmitting());
  RunFor(1.2f);
  EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(TimelineClipsTest, AnAnimatorRunsForItsClipAndASkeletonPlaysOnAfterIts) {
  Node& character = owner_->AddChild("character");
  auto& skeleton = character.Add<engine::SkeletonView>();
  auto dance = std::make_shared<engine::Clip>();
  dance->name = "dance";
  // Longer than its one-second clip, so at the last check, about 1.5 seconds in, the animation
  // still has time to run.
  dance->length = 3;
  skeleton.AddAnimation(dance);
  auto& animator = owner_->AddChild("glow").Add<engine::Animator>();
  // Switched off first, so that only the clip can account for the animator being enabled two
  // frames later.
  animator.SetEnabled(false);
  references_->Set("character", &character);
  references_->Set("glow", &animator.GetNode());
  PlaySkeletonTrack skeletons;
  skeletons.Add({.ExposedName = "character", .Asset = "dance"}, 0, 1);
  skeletons.Build(*timeline_, references_);
  PlayAnimTrack animators;
  animators.Add({.AnimatorName = "glow"}, 0, 1);
  animators.Build(*timeline_, references_);
  auto done = timeline_->Play();
  Frames(2);
  EXPECT_TRUE(animator.Enabled());
  RunFor(1.5f);
  EXPECT_TRUE(done.Done());
  EXPECT_FALSE(animator.Enabled());
  EXPECT_EQ(skeleton.Playing(), "dance") << "the animation runs on after its clip";
}

TEST(GuidReferenceTest, ReadsAndComparesTheTextForm) {
  const GuidReference text("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
  EXPECT_EQ(GuidText(text.Guid()), "1b4e28ba-2fa1-11d2-883f-0016d3cca427");
  EXPECT_EQ(GuidReference(text.Guid()), text);
  const GuidReference converted = text.Guid();  // the implicit conversions store what the constructors store
  EXPECT_EQ(converted, text);
  const GuidReference kept = std::string("not a guid");
  EXPECT_EQ(kept.ToString(), "not a guid");
  // The hash must come from the same text that equality compares, or equal references could land
  // in different buckets.
  EXPECT_EQ(std::hash<GuidReference>()(text), std::hash<std::string>()(text.Value));
  EXPECT_FALSE(text.IsEmpty());
  EXPECT_TRUE(GuidReference().IsEmpty());
  // No dashes, a digit too few, a digit too many and a letter outside hexadecimal: each yields the
  // zero Guid instead of throwing.
  for (const char* bad : {"", "1b4e28ba2fa111d2883f0016d3cca427", "1b4e28ba-2fa1-11d2-883f-0016d3cca42",
                          "1b4e28ba-2fa1-11d2-883f-0016d3cca4270", "xb4e28ba-2fa1-11d2-883f-0016d3cca427"})
    EXPECT_EQ(GuidReference(std::string(bad)).Guid(), Guid{}) << bad;
  // Comparison is by the stored text, so a difference in case makes two references unequal.
  EXPECT_NE(GuidReference(std::string("ABC")), GuidReference(std::string("abc")));
}

// --- adaptation and the small widgets ---------------------------------------------------------------------------

TEST(CanvasMatchTest, TheMatchFollowsTheAspectBetweenNineAndTenSixteenths) {
  const CanvasAdaptation adaptation;
  struct Case {
    float width, height, match;
  };
  // Between the limits the match is linear: 1080 / 1800 = 0.6, and (0.6 - 0.5625) / (0.625 -
  // 0.5625) = 0.6. Beyond them it is clamped, as at 1080 / 2400 = 0.45, which gives 0.
  for (const Case& c : {Case{1080, 2400, 0}, Case{1536, 2048, 1}, Case{1080, 1800, 0.6f}, Case{1080, 1920, 0}})
    EXPECT_NEAR(CanvasAdaptation::MatchFor(c.width, c.height, adaptation.HigherResolutionRatio,
                                           adaptation.WiderResolutionRatio),
                c.match, 1e-5f)
        << c.width << " x " << c.height;
}

TEST_F(WidgetsTest, ABackgroundCoversTheCanvasByHeightOrByWidth) {
  auto& adaptation = AdaptationUtil::Instance();
  Node& background = kit::Place(Canvas(), "background", {0.5f, 0.5f}, {100, 100});
  // The canvas size is set by hand, which keeps the expected numbers independent of the window.
  adaptation.CanvasWidth = 1080;
  adaptation.CanvasHeight = 1920;
  // The canvas aspect of 0.5625 is narrower than the picture's, about 0.605, so the height is
  // matched and the width overhangs.
  adaptation.DoAdaptationBg(background, AdaptationUtil::kBackgroundAspect);
  EXPECT_FLOAT_EQ(background.size.x, 1162.5f);
  EXPECT_FLOAT_EQ(background.size.y, 1920);
  Frames(1);
  EXPECT_FLOAT_EQ(background.scale.x, 1);

  // Now 1440 / 1920 = 0.75 is wider than the picture, so the width is matched. The height becomes
  // about 2378, and the scale is 2378 / 1920 + 0.1, about 1.34.
  adaptation.CanvasWidth = 1440;
  adaptation.DoAdaptationBg(background, AdaptationUtil::kBackgroundAspect);
  Frames(1);
  EXPECT_FLOAT_EQ(background.size.x, 1440);
  EXPECT_FLOAT_EQ(background.size.y, 1440 / AdaptationUtil::kBackgroundAspect);
  EXPECT_NEAR(background.scale.x, 1440 / AdaptationUtil::kBackgroundAspect / 1920 + 0.1f, 1e-5f);

  Node& fade = kit::Place(Canvas(), "fade", {0.5f, 0.5f}, {100, 100});
  adaptation.DoAdaptationFadeBg(fade);
  Frames(1);
  EXPECT_FLOAT_EQ(fade.size.x, 1440);
  EXPECT_FLOAT_EQ(fade.scale.x, 1) << "the fading background is never scaled";

  // Both results fit a quarter of the difference with its fraction cut off: 90 / 4 = 22.5 gives
  // 22, and -3 / 4 gives 0 where rounding down would give -1.
  EXPECT_EQ(AdaptationUtil::SafeAreaOffsetFor(2400, 2310), 22);
  EXPECT_EQ(AdaptationUtil::SafeAreaOffsetFor(2400, 2403), 0) << "towards zero";
}

TEST_F(WidgetsTest, ImagesPickTheirSpriteByStateOrCondition) {
  auto& image = kit::Fill(Canvas(), "picture").Add<engine::Image>();
  StateImage state{.sourceSprites = {"map/flag_empty", "map/flag_progress", "map/flag_complete"},
                   .targetImage = &image};
  state.Check();
  EXPECT_EQ(image.Sprite(), "map/flag_empty") << "no state function: the first";
  // The state is an index into sourceSprites, so 2 picks the third.
  state.CheckState = [] { return 2; };
  state.Check();
  EXPECT_EQ(image.Sprite(), "map/flag_complete");

  // With no condition set, Check counts as true; it returns the outcome as well as setting the
  // sprite.
  ConditionImage condition{.targetImage = &image, .trueSprite = "ui/star_gold", .falseSprite = "ui/star_empty"};
  EXPECT_TRUE(condition.Check());
  EXPECT_EQ(image.Sprite(), "ui/star_gold");
  condition.CheckCondition = [] { return false; };
  EXPECT_FALSE(condition.Check());
  EXPECT_EQ(image.Sprite(), "ui/star_empty");
}

TEST_F(WidgetsTest, AnAnchorRefusesNoValueAndKeepsTheOneItHad) {
  RuntimeAnchorBase<Node> anchor;
  anchor.name = "MapAnchor";
  int provided = 0;
  anchor.OnAnchorProvided = [&] { ++provided; };
  Node& first = engine::Node::Create("first");
  anchor.Provide(&first);
  // A null is refused with a log line: the earlier value stays and the callback does not run
  // again. Clearing goes through UnSet.
  anchor.Provide(nullptr);
  EXPECT_EQ(anchor.Value(), &first);
  EXPECT_EQ(provided, 1);
  EXPECT_TRUE(Logged("A null value was provided to the MapAnchor runtime anchor."));
  anchor.UnSet();
  EXPECT_FALSE(anchor.isSet);
  EXPECT_EQ(anchor.Value(), nullptr);
}

TEST_F(WidgetsTest, TwoColourTextPaintsTheTopAndBottomOfEveryCharacter) {
  TextFontTwoColor colours;
  // Two characters of six vertices each, two triangles to a character. The colour depends on the
  // index modulo 6: vertex 7 is 1 and so top, vertex 9 is 3 and so bottom.
  std::vector<engine::MeshVertex> quads(12);
  colours.ModifyVertices(quads);
  for (size_t i = 0; i < quads.size(); ++i) {
    const bool top = i % 6 == 0 || i % 6 == 1 || i % 6 == 5;
    EXPECT_EQ(quads[i].color, top ? colours.colorTop : colours.colorBottom) << i;
  }
  auto& label = kit::Figure(kit::Fill(Canvas(), "title"), "Level 7");
  // Remembered before the effect exists, since disabling it must bring back exactly this colour.
  const engine::Color plain = label.color;
  auto& effect = label.GetNode().Add<TextFontTwoColor>();
  Frames(1);
  EXPECT_EQ(label.color, effect.colorTop);
  EXPECT_EQ(label.gradientBottom, effect.colorBottom);
  // Checked without another frame, so the label has to be restored at the moment of disabling.
  effect.SetEnabled(false);
  EXPECT_EQ(label.color, plain);
  EXPECT_FALSE(label.gradientBottom);
}

// The booster button's relay: press and release reach its callback, and the press still dips the button.
TEST_F(WidgetsTest, TheBoosterButtonRelaysPressAndRelease) {
  struct Relay : IFunctionButtonEventCallback {
    std::vector<std::string> seen;
    void OnPointerDown() override { seen.push_back("down"); }
    void OnPointerUp() override { seen.push_back("up"); }
  } relay;
  Node& node = kit::Place(Canvas(), "tool", {0.5f, 0.5f}, {200, 200});
  kit::Slab(node, kit::Teal);
  auto& button = node.Add<GameFunctionButtonEvent>();
  // The button is given the relay's address, so the relay must stay alive while taps are
  // delivered.
  button.FunctionButtonEventCallback = &relay;
  int clicks = 0;
  button.OnClick.Add(&node, [&] { ++clicks; });
  Frames(1);
  Tap(CentreOf(node));
  EXPECT_THAT(relay.seen, ::testing::ElementsAre("down", "up"));
  // The relay comes in addition to the ordinary click and must not swallow it.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace shell
