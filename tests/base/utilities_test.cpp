// The game's log channels, the singletons, the small utilities and the settings-store value providers.
#include <map>

#include "base/base_fixture.h"
#include "base/collection_extension.h"
#include "base/logging/log_utils.h"
#include "base/settings_provider.h"
#include "base/singleton.h"
#include "base/small_utilities.h"
#include "device/desktop/java_classes.h"
#include "device/java_bridge.h"
#include "engine/anim/skeleton_tracks.h"
#include "engine/anim/skeleton_view.h"
#include "engine/io/settings_store.h"
#include "engine/ui/scroll_view.h"
#include "support/pictures.h"

namespace base {
namespace {

using logging::LogUtils;
using ::testing::ElementsAre;

using UtilitiesTest = testing::BaseTest;

TEST_F(UtilitiesTest, ChannelLinesAndLongTextsInParts) {
  LogUtils::LoadingLog("abc", "");
  LogUtils::AdLog("x", "init");
  // This channel prints nothing here, which the expected list shows by having no line for it.
  LogUtils::NoviceGuideLog("silent {}", "t");
  const std::string longText = std::string(3072, 'a') + "b";
  LogUtils::ExpLog(longText, "t");
  LogUtils::ExpLog(std::string(3072, 'c'), "");
  // An empty tag leaves out the angle brackets altogether. A text of 3073 units is split into 3072
  // and 1, each part repeating the channel and tag, while one of exactly 3072 stays whole and gets
  // no part number.
  EXPECT_THAT(lines_, ElementsAre("[Load Module]abc", "[Ad]<init>x", "[Exp]Part1:<t>" + std::string(3072, 'a'),
                                  "[Exp]Part2:<t>b", "[Exp]" + std::string(3072, 'c')));
  lines_.clear();
  // Units are UTF-16: a character past the basic plane counts two, and is not cut in half.
  LogUtils::ExpLog(std::string(3071, 'a') + "\xF0\x9F\x98\x80", "");
  // 3071 letters and a character of two units make 3073. A cut at 3072 would fall inside that
  // character, so it moves whole into the second part.
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_.back(), "[Exp]Part2:\xF0\x9F\x98\x80");
  // Two bytes in UTF-8 but one UTF-16 unit: the text has 3073 units, and the cut falls just before
  // the last character.
  LogUtils::ExpLog(std::string(3072, 'a') + "\xC3\xA9", "");
  EXPECT_EQ(lines_.back(), "[Exp]Part2:\xC3\xA9");
}

TEST_F(UtilitiesTest, LogStateCyclesAndTilesDump) {
  std::vector<std::string> names;
  // The cycle has four states, so the fifth switch gives the first name again.
  for (int i = 0; i < 5; ++i) names.push_back(LogUtils::SwitchLogState());
  EXPECT_THAT(names, ElementsAre("FullTrace", "Normal", "Close", "NoTrace", "FullTrace"));
  const int styles[] = {1, 2, 3, 4};
  // The arguments after the tiles are the column count and then the row count; a line ends after
  // every second tile.
  EXPECT_EQ(LogUtils::LogTiles(styles, 2, 2, "d"),
            "d\ncolumn is 2, row is 2\ntile type is :\n    1     2 \n    3     4 \n");
  // With no columns there is no line to fill: all the tiles run on in one row, without a line
  // break and without a division by zero.
  EXPECT_EQ(LogUtils::LogTiles(styles, 0, 2, "d"),
            "d\ncolumn is 0, row is 2\ntile type is :\n    1     2     3     4 ");
  logging::MethodTimeLogger::Begin("load");
  logging::MethodTimeLogger::End("load");
  // Only the start of the line is compared, since the measured time differs from run to run.
  EXPECT_TRUE(Logged("load : all time : "));
  // Ending a name that was never begun is an error, not a time of zero.
  EXPECT_THROW(logging::MethodTimeLogger::End("never"), KeyNotFound);
}

// The constructor is private, so the friend declaration is what lets the base class create the one
// instance.
class Manager : public Singleton<Manager> {
  friend class Singleton<Manager>;
  Manager() = default;

 public:
  int value = 0;
};
struct Screen : SceneSingleton<Screen> {};

TEST_F(UtilitiesTest, SingletonsLiveForTheRunAndSceneSingletonsRefuseCopies) {
  Manager::Instance().value = 3;
  EXPECT_EQ(Manager::Instance().value, 3);
  Relaunch();
  EXPECT_EQ(Manager::Instance().value, 0);  // a new run, a new instance

  auto& first = engine::Node::Create("first").Add<Screen>();
  // The first living component keeps the place. The second is destroyed at once, but only the
  // component: its node stays alive.
  auto& second = engine::Node::Create("second").Add<Screen>();
  EXPECT_EQ(Screen::Instance(), &first);
  EXPECT_FALSE(second.IsAlive());
  EXPECT_TRUE(second.GetNode().IsAlive());
  // Destroying the node and letting a frame pass frees the place, so that the next component added
  // becomes the instance.
  first.GetNode().Destroy();
  Frames(1);
  auto& third = engine::Node::Create("third").Add<Screen>();
  EXPECT_EQ(Screen::Instance(), &third);
}

TEST_F(UtilitiesTest, SequencesAndRandomPicks) {
  const std::vector<int> source = {1, 2, 3};
  auto loop = LinqExtension::AsLoop(source);
  std::vector<int> dealt;
  // Seven picks from three elements wrap round twice. With an empty source Next gives nothing, so
  // a caller must test the result before reading through it.
  for (int i = 0; i < 7; ++i) dealt.push_back(*loop.Next());
  EXPECT_THAT(dealt, ElementsAre(1, 2, 3, 1, 2, 3, 1));
  const std::vector<int> none;
  EXPECT_FALSE(LinqExtension::AsLoop(none).Next());
  EXPECT_FALSE(LinqExtension::IndexInRange(source, -1));
  EXPECT_FALSE(LinqExtension::IndexInRange(source, 3));
  EXPECT_TRUE(LinqExtension::IndexInRange(source, 2));
  const std::vector<int> five = {1, 2, 3, 4, 5};
  // The sizes are rows, then columns. Elements that do not fit are dropped, as the 5 is here; in
  // the 2 by 3 case below, the missing sixth cell is filled with 0.
  EXPECT_EQ(LinqExtension::ToMatrix(five, 2, 2), (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
  EXPECT_EQ(LinqExtension::ToMatrix(five, 2, 3), (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 0}}));

  std::vector<int> one = {9}, empty;
  RandomExtension::Shuffle(one);
  RandomExtension::Shuffle(empty);
  EXPECT_THAT(one, ElementsAre(9));
  // A pick from an empty list gives the default value of the element type: 0 for an int, null for
  // a pointer.
  EXPECT_EQ(RandomExtension::Random(empty), 0);
  EXPECT_EQ(RandomExtension::Random(std::vector<std::string*>{}), nullptr);
  auto shuffled = RandomExtension::AsRandom(five);
  // The order is random, so both lists are compared sorted: nothing may be lost or doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, five);
  // Equal bounds leave only one possible angle, which makes the result predictable: (1, 0) turned
  // by 90 degrees becomes (0, -1), so the turn is clockwise where y points up. The comparison is
  // near, not exact, because the cosine of 90 degrees is rounded.
  const auto turned = RandomExtension::RandomRotate({1, 0}, 90, 90);
  EXPECT_NEAR(turned.x, 0, 1e-6);
  EXPECT_NEAR(turned.y, -1, 1e-6);
}

// The values have gaps, so a cast such as 3 gives a Mode without a name.
enum class Mode { None = 0, Normal = 5, Hidden = 7 };

}  // namespace

template <>
struct EnumNames<Mode> {
  // The third field, the description, may be left out. Only Normal has one, which the description
  // tests below rely on.
  static constexpr EnumName<Mode> kNames[] = {
      {Mode::None, "None"}, {Mode::Normal, "Normal", "常规"}, {Mode::Hidden, "Hidden"}};
};

namespace {

TEST_F(UtilitiesTest, CurvesDatesTextsAndConversions) {
  // The four points lie at t = 1/4, 2/4, 3/4 and 1, so the start point is not among them and the
  // last is exactly the end. path[1] is therefore the point at 0.5, here (1, 0.5, 0). With a count
  // of 1 only the end remains.
  const auto path = CurveUtil::Bezier2Path({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 4);
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path[1], CurveUtil::Bezier2({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0.5f));
  EXPECT_EQ(path.back(), glm::vec3(2, 0, 0));
  EXPECT_EQ(CurveUtil::Bezier2Path({}, {}, {5, 5, 5}, 1), (std::vector<glm::vec3>{{5, 5, 5}}));
  EXPECT_TRUE(CurveUtil::Bezier2Path({}, {}, {}, 0).empty());

  EXPECT_EQ(DateUtil::SecondToDate(0), "1 Jan");
  EXPECT_EQ(DateUtil::SecondToDateYear(0), (std::pair<std::string, std::string>{"1 Jan", "1970"}));
  // 20736000 seconds are 240 days of 86400. Counted on from 1 January 1970, that is the 241st day
  // of the year, 29 August.
  EXPECT_EQ(DateUtil::SecondToDate(20736000), "29 Aug");
  // Months count from 1, and September is shortened to four letters. A number past 12 gives an
  // empty name instead of an error.
  EXPECT_EQ(DateUtil::MonthName(9), "Sept");
  EXPECT_EQ(DateUtil::MonthName(13), "");
  // Spaces are removed wherever they stand, also between letters, but a tab is kept.
  EXPECT_EQ(StringUtil::GetPureString(" a b\t "), "ab\t");

  EXPECT_EQ(TypeConvertUtil::Int2BonusType(0), BonusType::None);
  // A number that matches no bonus type maps to None, the same as 0, and does not throw.
  EXPECT_EQ(TypeConvertUtil::Int2BonusType(7), BonusType::None);
  EXPECT_EQ(TypeConvertUtil::Int2BonusType(4), BonusType::Shuffle);
  EXPECT_EQ(TypeConvertUtil::BonusType2ItemType(BonusType::Cloth), 1);
  EXPECT_EQ(TypeConvertUtil::BonusType2ItemType(BonusType::Theme), 0);

  // The flag allows a fallback. Without it a missing description gives no value; with it the name
  // is used, and for a value without a name, its number.
  EXPECT_EQ(EnumExtension::GetDescription(Mode::Normal, false), "常规");
  EXPECT_EQ(EnumExtension::GetDescription(Mode::Hidden, true), "Hidden");
  EXPECT_EQ(EnumExtension::GetDescription(Mode::Hidden, false), std::nullopt);
  EXPECT_EQ(EnumExtension::GetDescription(static_cast<Mode>(3), true), "3");
  EXPECT_THAT(EnumExtension::GetValues(Mode::None), ElementsAre(Mode::None, Mode::Normal, Mode::Hidden));

  StringVariable from{"guid", "Home"};
  // Reset leaves the variable without a value, which is not the same as an empty text.
  from.Reset();
  EXPECT_FALSE(from.value);
}

TEST_F(UtilitiesTest, ImagesTakeTheirPictureSizeTimesAFactorAndShowFadesInHoldsAndOut) {
  auto& image = engine::Node::Create("picture").Add<engine::Image>();
  image.GetNode().size = {7, 7};
  UIExtension::ChangeSize(image, 2);  // no picture: unchanged
  EXPECT_EQ(image.GetNode().size, (engine::Vec2{7, 7}));
  std::string error;
  // The picture below is loaded from this art, so the test stops here if the art cannot be used.
  ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
  image.SetSprite("board/tile");
  const auto picture = image.NativeSize();
  ASSERT_TRUE(picture);
  UIExtension::ChangeSize(image, 2);
  // The factor applies to the picture's own size, not to the node's present 7 by 7.
  EXPECT_EQ(image.GetNode().LocalRect().Size(), *picture * 2.f);

  // Starts from invisible, so that an alpha of 1 half a second later can only come from the fade
  // in. The run times add up: the checks fall at 0.5, 1.2, 1.5 and 2.0 s.
  image.color.a = 0;
  UIExtension::Show(image, 1);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(image.color.a, 1);
  RunFor(0.7f);  // 1.2 s: still held
  EXPECT_FLOAT_EQ(image.color.a, 1);
  RunFor(0.3f);  // 1.5 s: fading out
  EXPECT_GT(image.color.a, 0);
  EXPECT_LT(image.color.a, 1);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(image.color.a, 0);
}

TEST_F(UtilitiesTest, FocusBringsAChildToTheViewportsCentreAsFarAsTheContentReaches) {
  engine::Node& view = engine::Node::Create("view");
  view.size = {100, 200};
  auto& scroll = view.Add<engine::ScrollView>();
  engine::Node& content = view.AddChild("content");
  // The content is 200 wider and 800 taller than the viewport, and that difference is all the room
  // it has to scroll.
  content.size = {300, 1000};
  scroll.content = content;
  engine::Node& child = content.AddChild("child");
  UIExtension::Focus(scroll, nullptr);  // nothing moves
  EXPECT_EQ(content.position, (engine::Vec2{0, 0}));

  child.position = {50, -300};
  UIExtension::Focus(scroll, &child);
  // Positions are compared in root space, because Focus moves the content and leaves the child's
  // own position in it alone.
  EXPECT_NEAR(child.RootPosition().x, view.RootPosition().x, 1e-3);
  EXPECT_NEAR(child.RootPosition().y, view.RootPosition().y, 1e-3);

  child.position = {400, 700};  // past the content's corner: its edges stop at the viewport's
  UIExtension::Focus(scroll, &child);
  // The child lies too far out to be centred, so the scroll stops at the end of its range on each
  // axis, at 1 and at 0.
  EXPECT_FLOAT_EQ(scroll.NormalizedPosition(engine::ScrollView::Axis::Horizontal), 1);
  EXPECT_FLOAT_EQ(scroll.NormalizedPosition(engine::ScrollView::Axis::Vertical), 0);
}

TEST_F(UtilitiesTest, SkeletonAnimationsByTheirPlaceInTheList) {
  engine::Node& effect = engine::Node::Create("ice");
  auto& skeleton = effect.Add<engine::SkeletonView>();
  auto noAnimations = 0;
  // With no animation in the list the call logs and registers nothing. The counter is still 0 at
  // the end of the test, although animations are added and played later.
  SkeletonAnimExtension::AddEventAtTrackEnd(skeleton, [&] { ++noAnimations; });
  EXPECT_TRUE(Logged("no animation"));
  // Each clip lasts 0.5 s, and its index is its place here: crack 0, break 1, fade 2.
  for (const char* name : {"crack", "break", "fade"})
    skeleton.AddAnimation(std::make_shared<engine::Clip>(engine::Clip{name, 0.5f}));
  auto& tracks = engine::SkeletonTracks::Of(skeleton);
  int ends = 0;
  SkeletonAnimExtension::AddEventAtTrackEnd(skeleton, [&] { ++ends; });

  // An index outside the list, 3 or -1, is ignored for both setting and queueing, so the track
  // stays empty.
  SkeletonAnimExtension::SetAnimation(skeleton, 0, 3, false);  // past the list
  SkeletonAnimExtension::AddAnimation(skeleton, 0, -1, false, 0);
  EXPECT_EQ(tracks.Current(0), nullptr);
  SkeletonAnimExtension::SetAnimation(skeleton, 0, 1, false);
  ASSERT_NE(tracks.Current(0), nullptr);
  EXPECT_EQ(tracks.Current(0)->animation, "break");
  // Queued behind "break" with a delay of 0.25 s, "fade" starts at 0.5 + 0.25 = 0.75 s.
  SkeletonAnimExtension::AddAnimation(skeleton, 0, 2, true, 0.25f);
  RunFor(0.6f);
  EXPECT_EQ(tracks.Current(0)->animation, "break");  // ended at 0.5 s, "fade" waits a quarter second more
  EXPECT_EQ(ends, 0);
  RunFor(0.2f);
  EXPECT_EQ(tracks.Current(0)->animation, "fade");
  RunFor(1.1f);  // 0.75 s + two loops of 0.5 s
  // The run is now at 0.6 + 0.2 + 1.1 = 1.9 s. The loops of "fade" end at 1.25 and 1.75 s and
  // count once each; the end of "break" did not count.
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(noAnimations, 0);
}

TEST_F(UtilitiesTest, FontScaleComesFromTheJavaSideOrIsOne) {
  EXPECT_EQ(AndroidUtil::GetAndroidFontScale(), 1.f);  // no class
  device::JavaBridge::Instance()
      .Register("com.example.getfontproject.GetFontScale")
      .Static("GetFontScale", [](const device::JavaArgs&) { return device::JavaValue(1.3f); });
  // The Java side is asked on each call and the answer is not cached: it goes from 1 to 1.3 and,
  // once the device classes are registered, back to 1.
  EXPECT_EQ(AndroidUtil::GetAndroidFontScale(), 1.3f);
  device::RegisterDeviceClasses();
  EXPECT_EQ(AndroidUtil::GetAndroidFontScale(), 1.f);
}

// A settings store in memory with the typed slots of the engine's.
class MemorySettings final : public ISettingValues {
 public:
  // Each key has one slot, so writing another type under the same key replaces the old value.
  std::map<std::string, std::variant<int32_t, float, std::string>> values;
  int32_t GetInt(const std::string& k, int32_t d) const override { return Typed<int32_t>(k).value_or(d); }
  void SetInt(const std::string& k, int32_t v) override { values[k] = v; }
  float GetFloat(const std::string& k, float d) const override { return Typed<float>(k).value_or(d); }
  void SetFloat(const std::string& k, float v) override { values[k] = v; }
  std::optional<std::string> GetString(const std::string& k) const override { return Typed<std::string>(k); }
  void SetString(const std::string& k, const std::string& v) override { values[k] = v; }

 private:
  template <class T>
  std::optional<T> Typed(const std::string& k) const {
    auto it = values.find(k);
    // A slot of another type is treated like a missing key, so the getters fall back to their
    // default instead of throwing.
    if (it == values.end() || !std::holds_alternative<T>(it->second)) return std::nullopt;
    return std::get<T>(it->second);
  }
};

TEST_F(UtilitiesTest, ProvidersReadAndWriteTheStoreEveryTime) {
  // Without a store of their own, providers use the run's settings store.
  StoredSettingProvider("k").AsInt().SetData(4);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("k"), 4);
  auto store = std::make_shared<MemorySettings>();
  // From here on the providers read and write this store, whose map the test can look into
  // directly.
  SettingValues::Use(store);
  StoredSettingProvider sound("key_sound", true);
  EXPECT_TRUE(sound.AsBool().Data());
  EXPECT_TRUE(store->values.empty());  // a read never writes the default back
  sound.AsBool().SetData(false);
  EXPECT_FALSE(sound.AsBool().Data());
  // A bool has no slot type of its own: it is stored as the int 0 or 1. When read, any other
  // number counts as true, as the 5 below shows.
  EXPECT_EQ(std::get<int32_t>(store->values["key_sound"]), 0);
  store->SetInt("key_sound", 5);
  EXPECT_TRUE(sound.AsBool().Data());

  // Both providers share one key, so the int view sees the 1 that the bool view wrote. Its default
  // of 7 applies only while the key is missing.
  StoredSettingProvider asBool("key_flag"), asInt("key_flag", int32_t{7});
  asBool.AsBool().SetData(true);
  EXPECT_EQ(asInt.AsInt().Data(), 1);
  StoredSettingProvider text("key_name");
  EXPECT_EQ(text.AsText().Data(), "");
  // The default is looked up at each read, so one that is set after an earlier read still takes
  // effect.
  text.DefaultString = "Ada";
  EXPECT_EQ(text.AsText().Data(), "Ada");
  StoredSettingProvider ratio("key_ratio");
  ratio.DefaultFloat = 0.5f;
  EXPECT_EQ(ratio.AsFloat().Data(), 0.5f);
  ratio.AsFloat().SetData(2.f);
  // Once a value is stored it wins over the default, which stays at 0.5.
  EXPECT_EQ(ratio.AsFloat().Data(), 2.f);
  LocalProvider<int> local;
  // The local provider has neither a read nor a write of its own: both throw.
  EXPECT_THROW(local.Data(), NotImplemented);
  EXPECT_THROW(local.SetData(1), NotImplemented);
}

}  // namespace
}  // namespace base
