// The world trip's record, its map model and the listener that unlocks chapters and landmarks after a win: what
// one win and one Next do, what reaches the file at once, past the last chapter, and for event levels.
#include "progression/world_trip.h"

#include "base/small_utilities.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "progression/progression_fixture.h"
#include "progression/worldtrip/map_dialogs.h"
#include "progression/worldtrip/map_pieces.h"
#include "shell/event_channels.h"
#include "sidemodes/activity.h"

namespace progression {
namespace {

using testing::ProgressionTest;
using Type = LevelNodeType;

// Test bodies act on one stored record and on one listener that is kept between wins, so what the
// listener remembers, such as _lastChapter, carries over from one Win to the next until
// RestartRun.
class WorldTripTest : public ProgressionTest {
 protected:
  WorldTripSaveSystem& Trip() { return WorldTripSaveSystem::Instance(); }
  WorldTripListener& Listener() {
    // Built on first use and then reused. A new listener for each call would lose _lastChapter
    // between two wins of the same test.
    if (!listener_) listener_ = &engine::Node::Create("listener").Add<WorldTripListener>();
    return *listener_;
  }
  // What the level controller does with level L won: the victory raise with L (the highest level is then L + 1).
  void Win(int32_t level) {
    // The highest level has to move before the two checks run, as it does after a real win.
    // Win(10) therefore sets level 11 and then passes 10 to both checks.
    SetLevel(level + 1);
    Listener().CheckLandmark(level);
    Listener().CheckTheme(level);
  }
  void RestartRun() {
    // Dropped before the restart so that the next Listener() call builds a new one instead of
    // handing out a pointer from the run that ended.
    listener_ = nullptr;
    Restart();
  }
  // Needs a chapter table that is not empty and is sorted with the last chapter at the end, since
  // back() on an empty array is undefined.
  const CsvWorldTripChapter& LastChapter() { return CsvWorldTripChapterMgr::Ins().mModelArray.back(); }

 private:
  WorldTripListener* listener_ = nullptr;
};

TEST_F(WorldTripTest, TheRecordUnlocksOnceAndStoresItsOwnKeys) {
  auto& record = Trip().WorldTripData();
  EXPECT_EQ(record.unlockLandmarkID, 1);
  EXPECT_EQ(record.LatestChapter, 0);
  EXPECT_EQ(record.NeedPlayThemeIndex, 0);
  EXPECT_TRUE(Trip().UnlockChapter(3));
  EXPECT_FALSE(Trip().UnlockChapter(3));
  // The value is 1 and not 3: a first unlock moves LatestChapter on by one instead of storing the
  // id, and the refused second unlock leaves it alone.
  EXPECT_EQ(Trip().LatestChapter(), 1);
  EXPECT_TRUE(Trip().UnlockLandmark(5));
  EXPECT_FALSE(Trip().UnlockLandmark(5));
  EXPECT_TRUE(Trip().GetLandmarkUnlockState(5));
  EXPECT_FALSE(Trip().GetLandmarkUnlockState(6));
  // The id -1 stands for the endless stretch past the last chapter, the same value
  // GetCurrentChapter returns there, and it is unlocked like an ordinary id.
  EXPECT_TRUE(Trip().UnlockChapter(-1));
  EXPECT_TRUE(Trip().IsUnlimitChapter());
  Trip().SetNeedPlayChapter(true);
  Trip().SetNeedPlayLandmark(true);
  Trip().SetNeedPlayTheme(true);
  Trip().SetNeedPlayThemeIndex(7);
  // Drops the three pending notices, but the theme index survives: 7 is still there afterwards.
  Trip().EnterCheck();
  EXPECT_FALSE(Trip().NeedPlayChapter() || Trip().NeedPlayLandmark() || Trip().NeedPlayTheme());
  EXPECT_EQ(Trip().NeedPlayThemeIndex(), 7);

  ASSERT_TRUE(Trip().SaveData());
  const std::string text = FileText("WorldTripStorage");
  EXPECT_EQ(text.find("CurrentVersion"), std::string::npos);
  // rfind with position 0 can only match at the very start, so this is a prefix test. Fields
  // stored after LandmarkDatas may change without breaking it, while the order and spelling of the
  // first keys may not.
  EXPECT_EQ(
      text.rfind(R"({"LatestVersion":1,"LandmarkDatas":{"keys":[5],"values":[{"<Unlock>k__BackingField":true}]})", 0),
      0u)
      << text;
  // From here the answers have to come from what SaveData wrote, which also shows that the
  // negative id survives the round trip.
  RestartRun();
  EXPECT_TRUE(Trip().GetChapterUnlockState(3));
  EXPECT_TRUE(Trip().GetChapterUnlockState(-1));
}

TEST_F(WorldTripTest, ChaptersOfLevels) {
  // Both ends of a chapter's range belong to it, so only end_lv + 1 moves on to the next id.
  // Outside the table there are two different answers: 0 below the first level and -1 past the
  // last.
  const auto& first = CsvWorldTripChapterMgr::Ins().mModelArray.front();
  EXPECT_EQ(WorldTripUtil::GetCurrentChapter(first.start_lv), first.chapter_id);
  EXPECT_EQ(WorldTripUtil::GetCurrentChapter(first.end_lv), first.chapter_id);
  EXPECT_EQ(WorldTripUtil::GetCurrentChapter(first.end_lv + 1), first.chapter_id + 1);
  EXPECT_EQ(WorldTripUtil::GetCurrentChapter(LastChapter().end_lv), LastChapter().chapter_id);
  EXPECT_EQ(WorldTripUtil::GetCurrentChapter(LastChapter().end_lv + 1), -1);
  EXPECT_EQ(WorldTripUtil::GetCurrentChapter(0), 0);
}

TEST_F(WorldTripTest, NodesPlaceLevelsLandmarksAndFillers) {
  // Chapter 1: levels 1 to 10 with a landmark after its third level; chapter 2 follows.
  std::vector<WorldTripChapterData> chapters{{0, 1, "One", 1, 10, (10 + 2) / 4 + 2, 10, 1},
                                             {0, 2, "Two", 11, 14, (4 + 0) / 4 + 2, 4, 0}};
  std::vector<WorldTripLandmarkData> landmarks{{9, "Nine", 1, 3, 3, 3}};
  // Chapter 1 has 10 levels and 2 landmark nodes, 12 in all, and is filled up to 16; chapter 2 has
  // 4 levels and is filled up to 8. A node's Index counts from 1, so nodes[2] carries Index 3.
  auto nodes = WorldTripNodeDataBuilder().SetPreData(chapters, landmarks).Build();
  ASSERT_EQ(nodes.size(), 16u + 8u);
  EXPECT_EQ(nodes[2], (WorldTripNodeData{3, 3, Type::LEVEL}));
  EXPECT_EQ(nodes[3], (WorldTripNodeData{4, 9, Type::LANDMARK}));
  // A landmark takes two nodes with the same content id, so the fourth level lands on Index 6
  // instead of 4.
  EXPECT_EQ(nodes[4], (WorldTripNodeData{5, 9, Type::LANDMARK_END}));
  EXPECT_EQ(nodes[5], (WorldTripNodeData{6, 4, Type::LEVEL}));
  EXPECT_EQ(nodes[11], (WorldTripNodeData{12, 10, Type::LEVEL}));
  // Fillers carry content -1 but still use up an Index, which is why chapter 2 starts at 17 and
  // not at 13.
  for (int i = 12; i < 16; ++i) EXPECT_EQ(nodes[size_t(i)], (WorldTripNodeData{i + 1, -1, Type::NULL_}));
  EXPECT_EQ(nodes[16], (WorldTripNodeData{17, 11, Type::LEVEL}));

  // A chapter id missing from the list stops the nodes there.
  chapters[1].Chapter = 3;
  // Chapters are looked up by consecutive id, so once 2 is not found the entry now numbered 3 is
  // not reached. The nodes already built for chapter 1 are kept.
  EXPECT_EQ(WorldTripNodeDataBuilder().SetPreData(chapters, landmarks).Build().size(), 16u);
  EXPECT_TRUE(Logged("WorldTrip", "No such Chapter:2 Info!!!!!!!"));
}

TEST_F(WorldTripTest, TheMapGrowsPastTheLastChapter) {
  WorldTripDataController model;
  model.Build();
  auto& handler = model.DataHandler();
  const int32_t rows = handler.ContentCount();
  ASSERT_EQ(handler.ExtraContentList.size(), 0u);
  // Copied rather than referenced, because the rows added below can extend the node list.
  const WorldTripNodeData lastNode = handler.NodeList().back();
  handler.AddContent(2);
  ASSERT_EQ(handler.ContentCount(), rows + 2);
  EXPECT_EQ(handler.ContentList()[size_t(rows)].ContentType(), WorldTripContentType::BigPath);
  EXPECT_EQ(handler.ContentList()[size_t(rows) + 1].LocalIndex(), 1);
  EXPECT_EQ(handler.ContentList()[size_t(rows) + 1].Chapter(), -1);
  // Each extra row brings four level nodes, so two rows give 8. They continue both the Index and
  // the level number from the last chapter.
  ASSERT_EQ(handler.ExtraNodeList.size(), 8u);
  EXPECT_EQ(handler.ExtraNodeList[0], (WorldTripNodeData{lastNode.Index + 1, LastChapter().end_lv + 1, Type::LEVEL}));
  handler.AddContent(1);
  // LocalIndex runs on across separate AddContent calls: the third extra row gets 2, and its
  // fourth node is level end_lv + 12.
  EXPECT_EQ(handler.ExtraContentList.back().LocalIndex(), 2);
  EXPECT_EQ(handler.ExtraContentList.back().ContentType(), WorldTripContentType::SmallPath);
  EXPECT_EQ(handler.ExtraNodeList.back().Content, LastChapter().end_lv + 12);
}

TEST_F(WorldTripTest, ExtraRowsReachThePlayersRowEvenWhenTheStoredRowIsOld) {
  WorldTripDataController fresh;
  fresh.Build();
  // This first controller only measures how many rows the map has without extra ones; the second
  // one is built from the changed state.
  const int32_t rows = fresh.DataHandler().ContentCount();
  // The map last stood on the first extra row, but the player has gone 20 levels further since.
  Trip().SetCurrentContentIndex(rows);
  SetLevel(LastChapter().end_lv + 21);
  WorldTripDataController model;
  model.Build();
  // Extra rows hold four levels each, starting at end_lv + 1. Level end_lv + 21 has 20 levels
  // before it, and 20 / 4 = 5 puts it on the sixth extra row, index rows + 5.
  EXPECT_EQ(model.ContentIndexOfLevel(LastChapter().end_lv + 21), rows + 5);
  EXPECT_EQ(model.DataHandler().ContentCount(), rows + 6);
  bool found = false;
  for (const auto& node : model.DataHandler().NodeList())
    found |= node.Type == Type::LEVEL && node.Content == LastChapter().end_lv + 21;
  EXPECT_TRUE(found);
}

TEST_F(WorldTripTest, AWinUnlocksItsChapterAndLandmarkAndKeepsThemAtOnce) {
  Win(1);
  EXPECT_TRUE(Trip().GetChapterUnlockState(1));
  EXPECT_EQ(Trip().LatestChapter(), 1);
  EXPECT_FALSE(Trip().NeedPlayChapter());  // the first chapter is not celebrated

  const auto& landmark = *data::CsvLandMarkMgr::Ins().GetModel("1");
  // One level short of the condition nothing happens; the win on exactly condition_global unlocks
  // the landmark and moves the next landmark id from 1 to 2.
  Win(landmark.condition_global - 1);
  EXPECT_FALSE(Trip().NeedPlayLandmark());
  Win(landmark.condition_global);
  EXPECT_TRUE(Trip().GetLandmarkUnlockState(1));
  EXPECT_EQ(Trip().GetUnlockLandmarkID(), 2);
  EXPECT_TRUE(Trip().NeedPlayLandmark());

  const auto& chapter2 = *CsvWorldTripChapterMgr::Ins().GetModel("2");
  Win(chapter2.start_lv - 1);  // the next level opens chapter 2
  EXPECT_TRUE(Trip().NeedPlayChapter());
  // Cleared by hand so that the notice checked after the next win can only come from chapter 3.
  Trip().SetNeedPlayChapter(false);
  Win(chapter2.end_lv);
  EXPECT_TRUE(Trip().GetChapterUnlockState(3));
  EXPECT_TRUE(Trip().NeedPlayChapter());

  RestartRun();  // killed: no pause or close step ran
  EXPECT_TRUE(Trip().GetLandmarkUnlockState(1));
  EXPECT_EQ(Trip().GetUnlockLandmarkID(), 2);
  EXPECT_TRUE(Trip().GetChapterUnlockState(3));
  EXPECT_EQ(Trip().LatestChapter(), 3);
}

TEST_F(WorldTripTest, NextStartsNoUnlockAndClearsAThemeNoticeThatFoundNothing) {
  Win(4);
  EXPECT_FALSE(Trip().NeedPlayLandmark());
  // Each check grants at most one theme and overwrites the notice; once nothing is left, it clears it.
  bool granted = Trip().NeedPlayTheme();
  // Repeats the same check with the level unchanged. The limit of 40 makes a notice that never
  // clears fail the test instead of looping forever.
  for (int i = 0; i < 40 && Trip().NeedPlayTheme(); ++i) {
    Listener().CheckLandmark(4);  // Next after winning level 5 raises 5 - 1
    Listener().CheckTheme(4);
  }
  // Without a theme granted by the first win, the loop would not have run and the checks below
  // would prove little.
  EXPECT_TRUE(granted);
  EXPECT_FALSE(Trip().NeedPlayLandmark());
  EXPECT_FALSE(Trip().NeedPlayTheme());
  EXPECT_EQ(Trip().NeedPlayThemeIndex(), -1);
}

TEST_F(WorldTripTest, PastTheLastChapterTheLastCityIsCelebratedOnce) {
  const int32_t end = LastChapter().end_lv;
  Trip().UnlockChapter(LastChapter().chapter_id);
  // Puts the listener in the state of a player already inside the last chapter, so the win on its
  // final level is a change from that chapter to -1.
  Listener()._lastChapter = LastChapter().chapter_id;
  Win(end);
  EXPECT_TRUE(Trip().IsUnlimitChapter());
  EXPECT_TRUE(Trip().NeedPlayChapter());
  Trip().SetNeedPlayChapter(false);   // the map played it
  // The check goes by its argument plus one, not by the stored highest level, which is already end
  // + 1. That sets _lastChapter back, so the next win sees the change to -1 a second time and must
  // not raise the notice again.
  Listener().CheckLandmark(end - 1);  // Next: the chapter of `end` is the last one again
  EXPECT_EQ(Listener()._lastChapter, LastChapter().chapter_id);
  Win(end + 1);
  EXPECT_FALSE(Trip().NeedPlayChapter());
  EXPECT_EQ(Listener()._lastChapter, -1);
}

TEST_F(WorldTripTest, EventLevelsLeaveTheTripAlone) {
  sidemodes::ActivityGame::Instance().IsActivityGame = true;
  const auto& landmark = *data::CsvLandMarkMgr::Ins().GetModel("1");
  const auto& chapter1 = *CsvWorldTripChapterMgr::Ins().GetModel("1");
  // In a normal game these two wins would unlock landmark 1 and chapter 2.
  Win(landmark.condition_global);
  Win(chapter1.end_lv);
  EXPECT_FALSE(Trip().GetLandmarkUnlockState(1));
  EXPECT_FALSE(Trip().GetChapterUnlockState(2));
  EXPECT_FALSE(Trip().NeedPlayLandmark() || Trip().NeedPlayChapter());
  // The flag sits on a shared instance. The EXPECT checks above let the test run on to this reset,
  // where a failing ASSERT would return before it.
  sidemodes::ActivityGame::Instance().IsActivityGame = false;
}

TEST_F(WorldTripTest, ALevelStartKeepsWhereItCameFrom) {
  struct Info : WorldTripLevelInfoPresenter {
    void Set(int32_t level) { SetData({level, 2}); }
  } info;
  info.Set(37);
  SceneFrom().value = "home_play";
  // An origin such as home_play is replaced by level_select, whereas worldtrip_play, set below, is
  // kept.
  info.SendAnalysis();
  EXPECT_EQ(SceneFrom().value, "level_select");
  EXPECT_EQ(SceneLevel().Value, 37);
  SceneFrom().value = "worldtrip_play";
  info.SendAnalysis();
  EXPECT_EQ(SceneFrom().value, "worldtrip_play");
  info.ResetAnalysis();
  // The reset leaves the origin without a value, which differs from an empty string, and the level
  // goes to -1.
  EXPECT_FALSE(SceneFrom().value.has_value());
  EXPECT_EQ(SceneLevel().Value, -1);
}

TEST_F(WorldTripTest, TheEntranceCountsTheLevelsToTheNextLandmark) {
  // Each call builds a new entrance, so every reading comes from the current record and level. The
  // fields are wired by hand before the frames run, and the filled share is read from anchorMax.x.
  auto entrance = [&] {
    engine::Node& node = engine::Node::Create("entrance");
    auto& e = node.Add<WorldTripEntrance>();
    e.progressText = &kit::Fill(node, "text").Add<engine::Label>();
    e.fill = &kit::Fill(node, "fill");
    Frames(2);
    EXPECT_EQ(e.fill->ActiveSelf(), e.fill->anchorMax.x > 0) << "the fill shows once there is some";
    return std::pair{e.progressText->Text(), e.fill->anchorMax.x};
  };
  SetLevel(1);  // landmark 1 stands on level 5, five levels from the start
  EXPECT_EQ(entrance(), (std::pair<std::string, float>{"0/5", 0.f}));
  Trip().UnlockLandmark(1);
  // Unlocking alone does not choose the next target; the id has to be advanced as well for the
  // entrance to count towards landmark 2.
  Trip().AddUnlockLandmarkID();
  SetLevel(7);  // landmark 2 on level 10, five levels after landmark 1
  // At level 7 six levels are won, one of them past landmark 1 on level 5. The distance to level
  // 10 is 5, hence 1/5 and 0.2.
  EXPECT_EQ(entrance(), (std::pair<std::string, float>{"1/5", 0.2f}));
  SetLevel(14);  // levels won past landmark 2 while it stayed locked: the count stops at full
  // 13 levels won minus 5 would give 8 of 5, so the count is capped at the distance.
  EXPECT_EQ(entrance(), (std::pair<std::string, float>{"5/5", 1.f}));
}

TEST_F(WorldTripTest, AFillClipRunsFromStartToEndAndHolds) {
  engine::Node& node = engine::Node::Create("path");
  auto& path = node.Add<PathView>();
  PathFillClip clip;
  clip.StartProgress = 0.2f;
  clip.EndProgress = 0.6f;
  clip.pathBehaviour.speed = 2;
  auto runner = clip.CreatePlayable(&path);
  runner->OnStart();
  runner->OnFrame(0.25f);
  // 0.25 at speed 2 is half of the way, and 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
  EXPECT_FLOAT_EQ(path.Fill(), 0.4f);
  runner->OnFrame(0.5f);
  // At speed 2 the clip is complete by this frame, so the fill stays at EndProgress and does not
  // overshoot.
  EXPECT_FLOAT_EQ(path.Fill(), 0.6f);
  // A value that neither end of the first clip uses, so any write by the idle clip would show.
  path.SetFill(0.1f);
  clip.StartProgress = -1;  // a negative start leaves the piece alone
  auto idle = clip.CreatePlayable(&path);
  idle->OnStart();
  idle->OnFrame(0.5f);
  EXPECT_FLOAT_EQ(path.Fill(), 0.1f);
}

}  // namespace
}  // namespace progression
