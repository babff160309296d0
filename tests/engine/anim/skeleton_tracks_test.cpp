// A skeleton's tracks: an entry plays, the next one waits for its completion plus a delay, loops complete at every
// end, higher tracks pose over lower ones, and a handler may change the track that called it.
#include "engine/anim/skeleton_tracks.h"

#include <gmock/gmock.h>

#include "engine/anim/skeleton_view.h"
#include "engine/scene/node.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

constexpr float kFrame = 1.f / 64;

// An animation of `length` seconds that moves the node's x from `from` to `to`.
ClipPtr Move(std::string name, float length, float from, float to, std::string property = "position.x") {
  Track track{"", std::move(property), {{0, from}, {length, to}}};
  return std::make_shared<Clip>(Clip{std::move(name), length, false, {std::move(track)}, {}});
}

class SkeletonTracksTest : public tanglet::testing::AppTest {
 protected:
  SkeletonTracksTest() {
    view.AddAnimation(Move("open", 0.25f, 0, 10));
    view.AddAnimation(Move("idle", 0.5f, 100, 100));
    view.AddAnimation(Move("lift", 0.5f, 7, 7, "position.y"));
    view.AddAnimation(Move("shake", 0.5f, -1, -1));
    tracks.OnStart.Add(&node, [this](const TrackEntry& e) { Note("start " + e.animation, e); });
    tracks.OnComplete.Add(&node, [this](const TrackEntry& e) { Note("end " + e.animation, e); });
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) App().Frame(kFrame);
  }
  void Note(const std::string& what, const TrackEntry& e) {
    journal.push_back(what + "/" + std::to_string(e.track) + "@" + std::to_string(app_->Time().frameCount - origin));
  }

  Node& node = Node::Create("chest");
  SkeletonView& view = node.Add<SkeletonView>();
  SkeletonTracks& tracks = SkeletonTracks::Of(view);
  std::vector<std::string> journal;
  uint64_t origin = app_->Time().frameCount;  // frames are counted from the test's start
};

TEST_F(SkeletonTracksTest, AQueuedEntryStartsItsDelayAfterTheOneBeforeCompletes) {
  EXPECT_EQ(&SkeletonTracks::Of(view), &tracks);
  EXPECT_EQ(view.Animations().size(), 4u);
  EXPECT_EQ(view.Animations()[1]->name, "idle");  // in the order added, not by name
  ASSERT_TRUE(tracks.SetAnimation(0, "open", false));
  ASSERT_TRUE(tracks.AddAnimation(0, "idle", true, 0.25f));
  EXPECT_EQ(tracks.QueuedCount(0), 1u);
  Step(8);
  EXPECT_FLOAT_EQ(node.position.x, 5);
  Step(12);  // "open" ended at frame 16 and holds its last pose
  EXPECT_FLOAT_EQ(node.position.x, 10);
  EXPECT_EQ(tracks.Current(0)->animation, "open");
  Step(80);
  EXPECT_FLOAT_EQ(node.position.x, 100);
  EXPECT_THAT(journal,
              ElementsAre("start open/0@0", "end open/0@16", "start idle/0@32", "end idle/0@64", "end idle/0@96"));

  // Queued behind a loop: it starts at the end of the loop under way.
  journal.clear();
  tracks.AddAnimation(0, "open", false, 0);
  Step(48);
  EXPECT_THAT(journal, ElementsAre("end idle/0@128", "start open/0@128", "end open/0@144"));
  EXPECT_EQ(tracks.QueuedCount(0), 0u);

  // On an empty track the delay counts from the call.
  journal.clear();
  tracks.ClearTrack(0);
  EXPECT_EQ(tracks.Current(0), nullptr);
  tracks.AddAnimation(0, "idle", false, 0.125f);
  Step(8);
  EXPECT_THAT(journal, ElementsAre("start idle/0@156"));
}

TEST_F(SkeletonTracksTest, SettingReplacesTheTrackAndHigherTracksPoseOverLowerOnes) {
  EXPECT_FALSE(tracks.SetAnimation(0, "dance", false));
  EXPECT_FALSE(tracks.AddAnimation(0, "dance", false, 0));
  EXPECT_EQ(tracks.Current(0), nullptr);

  tracks.SetAnimation(0, "idle", true);
  tracks.AddAnimation(0, "open", false, 0);
  tracks.SetAnimation(1, "shake", true);
  tracks.SetAnimation(2, "lift", true);
  Step(4);
  EXPECT_FLOAT_EQ(node.position.x, -1);  // track 1 over track 0
  EXPECT_FLOAT_EQ(node.position.y, 7);   // track 2 drives another property

  tracks.SetAnimation(0, "idle", false);  // its queue goes with what played
  EXPECT_EQ(tracks.QueuedCount(0), 0u);
  tracks.ClearTrack(1);
  tracks.ClearTrack(2);
  Step(1);
  EXPECT_FLOAT_EQ(node.position.x, 100);

  // A completion handler that plays again on its own track starts the next play at once.
  journal.clear();
  tracks.OnComplete.Add(&node, [this](const TrackEntry& e) {
    if (e.track == 0 && e.animation == "idle") tracks.SetAnimation(0, "open", false);
  });
  Step(48);
  EXPECT_THAT(journal, ElementsAre("end idle/0@36", "start open/0@36", "end open/0@52"));
}

}  // namespace
}  // namespace engine
