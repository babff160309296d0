// The remote readers of the built-in sets: nothing is asked before the fetch has ended; afterwards a key's text
// comes back as a value or as wrapped items, and an empty or unreadable one answers none.
#include <gmock/gmock.h>

#include "data/json_data.h"
#include "services/game_fixture.h"
#include "services/remote_config_util.h"

namespace data {
namespace {

using services::RemoteConfigUtil;

// Passes a small configuration to Listen, fetches it with RemoteConfigUtil and reads it back
// through RemoteContainer. Fetch starts the reader, runs its routine and steps frames until
// FetchEnd holds; before that point both kinds of reading answer nullopt. GetClassedValue turns a
// key's text into the type asked for, while GetNormalValue unpacks a list of rows from an object
// with an Items field.
class RemoteReadersTest : public services::testing::GameServicesTest {
 protected:
  RemoteReadersTest() {
    // Each value is a text, numbers and flags included, and is converted when it is read. The
    // layout is JSON inside a JSON string, hence the escaped quotes.
    Listen(R"({"remote_config": {"gameConfig_DDA": "12", "flag": "True", "ratio": "0.5", "bad": "abc",
      "gameConfig_levelLayout": "{\"Items\":[{\"rid\":3,\"layout\":\"5*8\",\"pairs\":20}]}"}})");
  }
  void Fetch() {
    reader_ = std::make_unique<RemoteConfigUtil>();
    reader_->Start();
    engine::Start(life_, reader_->Fetch());
    ASSERT_TRUE(FramesUntil([] { return RemoteConfigUtil::FetchEnd(); }));
  }

  std::unique_ptr<RemoteConfigUtil> reader_;
  // Declared after reader_ and therefore destroyed first, so the owner of the routine goes before
  // the object the routine works on.
  engine::Lifetime life_;
};

TEST_F(RemoteReadersTest, NothingIsAskedBeforeTheFetchHasEnded) {
  EXPECT_EQ(RemoteContainer::GetClassedValue<int32_t>("gameConfig_DDA"), std::nullopt);
  EXPECT_EQ(RemoteContainer::GetNormalValue<LevelLayoutData>("gameConfig_levelLayout"), std::nullopt);
  // With no log line either, the readers turn back before they try the key.
  EXPECT_FALSE(Logged("Get key"));
}

TEST_F(RemoteReadersTest, AfterTheFetchKeysReadAsValuesOrWrappedItems) {
  Fetch();
  EXPECT_EQ(RemoteContainer::GetClassedValue<int32_t>("gameConfig_DDA"), 12);
  EXPECT_TRUE(Logged("Start Get key gameConfig_DDA from remote."));
  EXPECT_TRUE(Logged(" End Get key gameConfig_DDA from remote."));
  EXPECT_EQ(RemoteContainer::GetClassedValue<bool>("flag"), true);
  EXPECT_EQ(RemoteContainer::GetClassedValue<double>("ratio"), 0.5);
  EXPECT_EQ(RemoteContainer::GetClassedValue<std::string>("flag"), "True");

  // A text that is no number and a missing key both give nullopt; the log line tells them apart.
  EXPECT_EQ(RemoteContainer::GetClassedValue<int32_t>("bad"), std::nullopt);
  EXPECT_TRUE(Logged("Get key bad from remote failed and caught exception: 'abc'"));
  EXPECT_EQ(RemoteContainer::GetClassedValue<int32_t>("absent"), std::nullopt);
  EXPECT_TRUE(Logged("Get key absent from remote failed."));

  auto layouts = RemoteContainer::GetNormalValue<LevelLayoutData>("gameConfig_levelLayout");
  ASSERT_TRUE(layouts);
  ASSERT_EQ(layouts->size(), 1u);
  EXPECT_EQ((*layouts)[0].rid, 3);
  EXPECT_EQ((*layouts)[0].layout, "5*8");
  EXPECT_EQ((*layouts)[0].pairs, 20);
  EXPECT_TRUE(Logged("Get key gameConfig_levelLayout from remote."));
  EXPECT_EQ(RemoteContainer::GetNormalValue<LevelLayoutData>("absent"), std::nullopt);
}

}  // namespace
}  // namespace data
