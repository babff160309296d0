// The lucky wheel's pick and motions: weights, variant A's stop on its slot, variant B's arrival that no frame can
// step over, and a free first spin followed by paid ones.
#include <cmath>
#include <map>
#include <string>

#include "engine/scene/node.h"
#include "shop/consumables.h"
#include "shop/lucky_wheel.h"
#include "shop_fixture.h"

namespace shop {
namespace {

// Steps the pick and both spin motions by hand on a bare node, then runs the whole panel to check
// what a spin pays. A motion gets its result from Draw before it moves, turns the node behind
// turntableTransform and hands the same result to its OnDrawEndEvent listeners. The panel tests
// snapshot the counters before the click, because Count() already holds the reward once the spin
// is spent while Shown() catches up later.
class WheelTest : public testing::ShopTest {
 protected:
  // The count of every counter the wheel can pay, by key.
  static std::map<std::string, int32_t> Counts(const HappyDrawPanel& panel) {
    std::map<std::string, int32_t> counts;
    // Slots without a counter are skipped, and slots that pay the same counter share one entry.
    for (const auto& item : panel.DataList)
      if (auto* c = dialogs::ItemExtension::GetConsumables(item.itemType)) counts[c->Key()] = c->Count();
    return counts;
  }
};

TEST(WheelPick, WeightsDecideAndAZeroWeightNeverWins) {
  // The weights sum to 4, so draws 0 to 3 cover them all: 0 lands in the first slot's share and 1
  // to 3 in the third's, and the middle slot has no share to land in.
  const int32_t weights[] = {1, 0, 3};
  EXPECT_EQ(GetRandomWithWeight(weights, 0), 0);
  for (int32_t r : {1, 2, 3}) EXPECT_EQ(GetRandomWithWeight(weights, r), 2) << r;
  // With nothing to choose from the answer is -1, which must not be used as a slot index.
  const int32_t none[] = {0, 0};
  EXPECT_EQ(GetRandomWithWeight(none, 0), -1);
  EXPECT_EQ(GetRandomWithWeight({}, 0), -1);
}

float Angle(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
  const float a = std::fmod(degrees, 360.f);
  return a < 0 ? a + 360.f : a;
}

TEST_F(WheelTest, VariantAComesToRestInsideItsSlot) {
  engine::Node& wheel = engine::Node::Create("Wheel");
  for (int result : {0, 3, 7}) {
    HappyDraw draw;
    draw.turntableTransform = &wheel;
    draw.total = 8;
    draw.preTurns = 2;
    draw.Start();
    // Starting from an angle off the slot grid shows that the stop does not depend on where the
    // wheel stood.
    wheel.rotation = 100;
    int ended = -1;
    engine::Lifetime watching;
    draw.OnDrawEndEvent.Add(watching, [&](const void*, int32_t r) { ended = r; });
    draw.Draw(result, 0.9f, 0);
    // Capped at 30 simulated seconds, so a wheel that never ends fails the check below instead of
    // hanging the run.
    for (int i = 0; i < 60 * 30 && ended < 0; ++i) draw.Step(1 / 60.f, 1 / 60.f);
    ASSERT_EQ(ended, result);
    // The stop lies within 0.8 of the slot's half width (22 degrees) of 45 x result, never in a neighbour.
    const float off = std::fabs(std::remainder(wheel.rotation - 45.f * float(result), 360.f));
    // remainder drops whole turns: a wheel at 860 for result 3 is 725 past 135, which counts as 5
    // degrees. The limit is 17.6, inside the 22.5 where the neighbour begins.
    EXPECT_LE(off, 0.8f * 22.f + 0.01f) << result;
  }
  wheel.Destroy();
}

TEST_F(WheelTest, VariantBArrivesExactlyOnItsSlotWhateverTheFrameStep) {
  engine::Node& wheel = engine::Node::Create("Wheel");
  // The coarsest step, a fifth of a second, is the one most likely to jump across a slot.
  for (float dt : {1 / 60.f, 1 / 30.f, 0.2f}) {
    for (int result = 0; result < 8; ++result) {
      HappyDrawB draw;
      draw.turntableTransform = &wheel;
      draw.Start();
      wheel.rotation = 3.f + float(result);  // just past slot 0's window from above for the first
      draw.Draw(result, 0);
      int steps = 0;
      while (draw.state != 5 && steps < 200) {
        draw.SetMove(dt);
        ++steps;
      }
      ASSERT_EQ(draw.state, 5) << result << " at " << dt;
      EXPECT_FLOAT_EQ(Angle(wheel.rotation), 45.f * float(result));
      // Steps times frame time times speed is the angle travelled; one frame's travel is allowed
      // on top of the full turn.
      EXPECT_LE(float(steps) * dt * HappyDrawB::kSpinSpeed, 360.f + HappyDrawB::kSpinSpeed * dt)
          << "never a further full turn";
      int shown = -1;
      engine::Lifetime watching;
      draw.OnDrawEndEvent.Add(watching, [&](const void*, int32_t r) { shown = r; });
      // Arrival and the end of the animation are both needed; here the wheel arrives first.
      draw.CompleteAnimation();
      EXPECT_EQ(shown, result);
    }
  }
  wheel.Destroy();
}

TEST_F(WheelTest, TheRewardWaitsForTheSpinAnimationEvenWhenTheWheelIsThere) {
  engine::Node& wheel = engine::Node::Create("Wheel");
  HappyDrawB draw;
  draw.turntableTransform = &wheel;
  draw.Start();
  int shown = 0;
  engine::Lifetime watching;
  draw.OnDrawEndEvent.Add(watching, [&](const void*, int32_t) { ++shown; });
  draw.Draw(2, 0);
  draw.CompleteAnimation();
  EXPECT_EQ(shown, 0) << "the wheel has not arrived yet";
  for (int i = 0; i < 100 && draw.state != 5; ++i) draw.SetMove(1 / 60.f);
  // The other order: the animation was already over, so the arrival itself raises the event.
  EXPECT_EQ(shown, 1);
  draw.CompleteAnimation();
  EXPECT_EQ(shown, 1);
  wheel.Destroy();
}

TEST_F(WheelTest, TheFirstSpinOfADayIsFreeAndItsRewardIsClaimedOnce) {
  data::PlayerConfig::TryResetDays();
  ASSERT_FALSE(HappyDrawPanel::NeedAd());
  Panels().Push(shell::PanelType::HappyDrawB);
  RunFor(1.2f);
  auto* panel = Top<HappyDrawPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->DataList.size(), 8u);
  const auto counts = Counts(*panel);
  panel->OnSpinClick();
  EXPECT_TRUE(HappyDrawPanel::NeedAd()) << "the day's free spin is used";
  EXPECT_FALSE(panel->closeButton->ActiveSelf()) << "no closing while the wheel turns";
  ASSERT_TRUE(RunUntil([&] { return panel->claimButton->ActiveSelf(); }, 5));
  ASSERT_TRUE(panel->ResultItem);
  const auto kind = panel->ResultItem->CurrentItemType();
  auto* counter = dialogs::ItemExtension::GetConsumables(kind);
  ASSERT_NE(counter, nullptr);
  // Taken from the snapshot, as Count() has already risen by now.
  const int32_t before = counts.at(counter->Key());
  const int32_t amount = panel->ResultItem->Amount();
  // Spent and paid in the same frame, so in the same save; the counters show it once it has flown.
  EXPECT_EQ(counter->Count(), before + amount);
  EXPECT_EQ(counter->Shown(), before);
  panel->OnClaimClick();
  // The second click must add nothing to the counter.
  panel->OnClaimClick();
  ASSERT_TRUE(RunUntil([&] { return panel->closeButton->ActiveSelf(); }, 6));
  RunFor(1);
  EXPECT_EQ(counter->Count(), before + amount);
  EXPECT_EQ(counter->Shown(), before + amount);
}

}  // namespace
}  // namespace shop

namespace shop {
namespace {

TEST_F(WheelTest, ASpinCutShortByTheDialogGoingIsStillPaidOnce) {
  data::PlayerConfig::TryResetDays();
  Panels().Push(shell::PanelType::HappyDraw);
  RunFor(1.2f);
  auto* panel = Top<HappyDrawPanel>();
  ASSERT_NE(panel, nullptr);
  const auto counts = Counts(*panel);
  panel->OnSpinClick();
  Frames(10);  // still turning
  ASSERT_FALSE(panel->claimButton->ActiveSelf());
  // The result is settled at the click, so the prize can be looked up while the wheel still turns.
  const dialogs::ItemData won = panel->DataList.at(size_t(panel->happyDraw.Result));
  auto* counter = dialogs::ItemExtension::GetConsumables(won.itemType);
  ASSERT_NE(counter, nullptr);
  const int32_t before = counts.at(counter->Key());
  EXPECT_EQ(counter->Count(), before + won.Amount) << "counted as the spin was spent";
  // No claim is ever clicked here, so the payment cannot depend on it.
  Panels().ReleasePanel(shell::PanelType::HappyDraw);  // as its scene would take it along
  RunFor(1);
  EXPECT_EQ(counter->Count(), before + won.Amount);
  EXPECT_EQ(counter->Shown(), before + won.Amount) << "and shown once the dialog has gone";
}

}  // namespace
}  // namespace shop
