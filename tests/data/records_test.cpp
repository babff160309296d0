// The small records: the dictionary's two stored lists, the guide's error counts, the ownership holds.
#include <gtest/gtest.h>

#include "data/data_fixture.h"
#include "data/guide_config.h"
#include "data/holds.h"
#include "data/pending_experiments.h"
#include "data/serializable_dictionary.h"

namespace data {
namespace {

// Exercises the records in memory, without files, so their rules show apart from loading and
// saving. A dictionary keeps a map for lookups and two parallel lists for the file: AfterRead
// builds the map from the lists, BeforeWrite the lists from the map, and between the hooks the two
// may differ. The holds and the experiment store are built on it, and asking them about an unknown
// entry adds that entry.
TEST(SerializableDictionary, ListsAndDictionaryMeetOnlyAtTheHooks) {
  SerializableDictionary<int32_t, int32_t> d;
  d.keys = {1, 2, 3};
  d.values = {5};
  d.AfterRead();
  EXPECT_EQ(d.Dictionary(), (std::map<int32_t, int32_t>{{1, 5}, {2, 0}, {3, 0}}));
  d.keys = {4, 4};
  d.values = {1, 2};
  d.AfterRead();
  EXPECT_EQ(d.Dictionary(), (std::map<int32_t, int32_t>{{4, 2}}));
  d.keys = {};
  d.values = {7, 8};
  d.AfterRead();
  EXPECT_TRUE(d.Dictionary().empty());

  d.Dictionary()[9] = 1;
  EXPECT_EQ(d.Count(), 2u);  // the stored lists until the next write
  d.BeforeWrite();
  EXPECT_EQ(d.Count(), 1u);
  EXPECT_EQ(d.keys, std::vector<int32_t>{9});
  EXPECT_EQ(d[0], 1);
}

TEST(SerializableDictionary, AShortValueListGivesFreshRecordsThatCanBeRead) {
  ThemeStorage themes;
  themes.themeDic.keys = {17, 18};
  // One value for two keys: 18 is left without one and gets a default ThemeInfo, which reads as
  // not owned.
  themes.themeDic.values = {ThemeInfo{1, 0}};
  themes.themeDic.AfterRead();
  EXPECT_TRUE(themes.HaveTheme(17));
  EXPECT_FALSE(themes.HaveTheme(18));
  EXPECT_EQ(themes.themeDic.Dictionary().at(18), ThemeInfo{});
}

TEST(GuideConfig, TheFirstThreeErrorsOfAKindShowATip) {
  GuideConfig guide;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(guide.TryTriggerErrorGuide(GuideConfig::ErrorGuideType::NoSame));
  EXPECT_FALSE(guide.TryTriggerErrorGuide(GuideConfig::ErrorGuideType::NoSame));
  // The refused fourth call is counted as well, 3 + 1 = 4, so the count keeps growing past the
  // limit.
  EXPECT_EQ(guide.ErrorGuideTimes.Dictionary().at(GuideConfig::ErrorGuideType::NoSame), 4);
  // Each kind has its own count, so NoPath still has its first tip.
  EXPECT_TRUE(guide.TryTriggerErrorGuide(GuideConfig::ErrorGuideType::NoPath));
}

TEST(GuideConfig, FullPathSearchStopsOnlyWhenBothKindsAreWellCounted) {
  using E = GuideConfig::ErrorGuideType;
  GuideConfig fresh;
  EXPECT_TRUE(fresh.NeedFindFullWay());
  for (int i = 0; i < 10; ++i) fresh.TryTriggerErrorGuide(E::NoPath);
  EXPECT_TRUE(fresh.NeedFindFullWay());  // nothing counts MoreTurns here
  struct Case {
    int moreTurns, noPath;
    bool need;
  };
  // The search ends once both counts have reached 3; a 2 on either side keeps it going.
  for (auto c : {Case{3, 3, false}, Case{2, 3, true}, Case{3, 2, true}, Case{9, 9, false}}) {
    GuideConfig guide;
    guide.ErrorGuideTimes.Dictionary() = {{E::MoreTurns, c.moreTurns}, {E::NoPath, c.noPath}};
    EXPECT_EQ(guide.NeedFindFullWay(), c.need) << c.moreTurns << "," << c.noPath;
  }
}

class HoldRecordsTest : public testing::DataTest {};

TEST_F(HoldRecordsTest, AskingAboutAThemeRecordsIt) {
  ThemeStorage themes;
  EXPECT_FALSE(themes.HaveTheme(4));
  EXPECT_EQ(themes.themeDic.Dictionary().at(4), ThemeInfo{});
  themes.AddTheme(4);
  themes.AddTheme(4);
  EXPECT_EQ(themes.themeDic.Dictionary().size(), 1u);
  // UnLock is set and not counted up, so a second grant changes nothing.
  EXPECT_EQ(themes.themeDic.Dictionary().at(4).UnLock, 1);
  themes.SetFlashShown(4, true);
  EXPECT_TRUE(themes.themeDic.Dictionary().at(4).NeedShowFlash());
  // Unlike HaveTheme, this call adds no entry: the unknown theme is logged and stays absent.
  themes.SetFlashShown(7, true);
  EXPECT_TRUE(Logged("Theme", "没有相应的主题展示"));
  EXPECT_EQ(themes.themeDic.Dictionary().count(7), 0u);
}

TEST(ABTestStorage, TestsAreAddedWhenAskedAbout) {
  experiments::ABTestStorage tests;
  EXPECT_FALSE(tests.HaveTest("exp_7"));
  EXPECT_EQ(tests.testDic.Dictionary().count("exp_7"), 1u);
  // An unknown test answers with the word "Null" and not with an empty text, so a caller has to
  // compare with that word.
  EXPECT_EQ(tests.GetTest("exp_8"), "Null");
  tests.AddTest("exp_7");
  tests.SetTest("exp_7", "B");
  EXPECT_TRUE(tests.HaveTest("exp_7"));
  EXPECT_EQ(tests.GetTest("exp_7"), "B");
}

}  // namespace
}  // namespace data
