// One run, one owner: single instances die with the run, a relaunch starts clean, and a seed fixes the run.
#include <gmock/gmock.h>

#include "engine/core/application.h"
#include "engine/core/math.h"
#include "support/app_fixture.h"

namespace engine {
namespace {

using tanglet::testing::AppTest;
using RunTest = AppTest;

// Checks what a run owns and what Launch resets, along with posted calls and float to integer
// conversion. Counter tracks how many of its instances are alive, which shows when the run-local
// object behind the global handle is built and destroyed.
struct Counter {
  static inline int alive = 0;  // test bookkeeping only
  int value = 0;
  Counter() { ++alive; }
  ~Counter() { --alive; }
};
RunLocal<Counter> counter;

TEST_F(RunTest, SingleInstanceIsBuiltLazilyAndDestroyedWithTheRun) {
  EXPECT_FALSE(counter.Exists());
  counter->value = 3;
  EXPECT_EQ(Counter::alive, 1);
  Launch();  // relaunch in the same process
  // Must be read before the next line, where the arrow builds a fresh instance and raises alive to
  // 1.
  EXPECT_EQ(Counter::alive, 0);
  EXPECT_EQ(counter->value, 0);
}

TEST_F(RunTest, SameSeedGivesTheSameSequenceAndRangesKeepTheirEnds) {
  std::vector<int32_t> first;
  for (int i = 0; i < 50; ++i) first.push_back(App().Rng().Range(0, 10));
  Launch();
  std::vector<int32_t> second;
  for (int i = 0; i < 50; ++i) second.push_back(App().Rng().Range(0, 10));
  EXPECT_EQ(first, second);
  // Integer ranges leave out their upper end, so 0 to 10 yields 0 to 9, and the empty range 5 to 5
  // returns its lower bound.
  for (int32_t v : first) EXPECT_TRUE(v >= 0 && v < 10);
  EXPECT_EQ(App().Rng().Range(5, 5), 5);
  Random r(7);
  for (int i = 0; i < 1000; ++i) {
    const float f = r.Range(-2.f, 3.f);
    EXPECT_TRUE(f >= -2.f && f <= 3.f);
  }
}

TEST_F(RunTest, PostFromMainThreadRunsInlineAndFromWorkerNextFrame) {
  int order = 0;
  App().Post([&] { order = 1; });
  EXPECT_EQ(order, 1);
  std::thread t([&] { App().Post([&] { order = 2; }); });
  // Joining makes sure the call has been posted, so an unchanged order shows that it is waiting
  // for a frame.
  t.join();
  EXPECT_EQ(order, 1);
  Frames(1);
  EXPECT_EQ(order, 2);
}

TEST_F(RunTest, RoundingIsHalfToEvenAndNonFiniteNeverCasts) {
  EXPECT_EQ(ToInt(2.5f), 2);
  EXPECT_EQ(ToInt(3.5f), 4);
  EXPECT_EQ(ToInt(-2.5f), -2);
  EXPECT_EQ(ToInt(std::numeric_limits<float>::infinity()), std::nullopt);
  EXPECT_EQ(ToInt(std::nanf("")), std::nullopt);
  // Finite but above the 32-bit maximum of about 2.1e9, so the fallback is returned.
  EXPECT_EQ(ToIntOr(3e10f, -1), -1);
}

}  // namespace
}  // namespace engine
