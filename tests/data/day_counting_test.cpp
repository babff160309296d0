// The player's day: stored dates, the daily reset and its offer counters, the challenge reset every second day.
#include "data/day_counting.h"

#include "data/data_fixture.h"
#include "data/player_config.h"
#include "data/settings_access.h"
#include "experiments/experiment_switches.h"

namespace data {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// The writer has one form, with a midnight time. The reader takes several and drops any time of
// day, so "3/5/2026 13:07" equals the same date as "03/05/2026 00:00:00". Text it can't read gives
// nullopt, not an exception.
TEST(StoredDates, ReadAndWriteTheInvariantForm) {
  const Date d{year(2026), month(3), day(5)};
  EXPECT_EQ(FormatStoredDate(d), "03/05/2026 00:00:00");
  EXPECT_EQ(FormatStoredDate(SmallestDate()), "01/01/0001 00:00:00");
  struct Case {
    const char* text;
    std::optional<Date> want;
  };
  // The rejected rows each break one rule: a day or month that doesn't exist, dots as separators,
  // no text, hour 25, a trailing character after a good date, and a two-digit year.
  const Case cases[] = {
      {"03/05/2026 00:00:00", d},
      {"3/5/2026", d},
      {"3/5/2026 13:07", d},
      {"2026-03-05", d},
      {"01/01/0001 00:00:00", SmallestDate()},
      {"02/30/2026", std::nullopt},  // no such day
      {"13/01/2026", std::nullopt},
      {"05.03.2026", std::nullopt},
      {"", std::nullopt},
      {"03/05/2026 25:00:00", std::nullopt},
      {"03/05/2026x", std::nullopt},
      {"03/05/26", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseStoredDate(c.text), c.want) << c.text;
  // The result is the second date minus the first: 5 March to 5 April is 31 days, and swapping the
  // arguments turns the sign.
  EXPECT_EQ(WholeDays(d, Date{year(2026), month(4), day(5)}), 31);
  EXPECT_EQ(WholeDays(Date{year(2026), month(4), day(5)}, d), -31);
}

// The free-gold count depends on an experiment group, so the expected value is asked of the same
// switch. The tests then hold whichever group the run falls in.
class DayCountingTest : public testing::DataTest {
 protected:
  // Free coins a day: 6 in experiment 5's group A, else 5.
  static int FreeGoldPerDay() { return experiments::Exp5Manager::Instance().IsExpA() ? 6 : 5; }
};

// At 23 o'clock the day must still be the 15th: the time is cut off, not rounded. NextDay adds 24
// hours, which lands on 23 o'clock of the 16th.
TEST_F(DayCountingTest, TodayIsTheLocalDateOfTheWallClock) {
  SetDay(2026, 3, 15, 23);
  EXPECT_EQ(Today(), (Date{year(2026), month(3), day(15)}));
  NextDay();
  EXPECT_EQ(Today(), (Date{year(2026), month(3), day(16)}));
}

// No SetDay here: the date expected below rests on the harness's clock starting on 15 March 2026.
// Before the first reset the day count is -1, so that reset makes it day 0.
TEST_F(DayCountingTest, FirstResetFillsEveryOfferAndASecondOnTheSameDayDoesNothing) {
  EXPECT_EQ(PlayerConfig::CurrentDays(), -1);
  PlayerConfig::Set(Flag::DailyBonusIsGot, true);
  ASSERT_TRUE(PlayerConfig::TryResetDays());
  EXPECT_EQ(PlayerConfig::CurrentDays(), 0);
  EXPECT_FALSE(PlayerConfig::DailyBonusIsGot());
  // FreeDraw starts at 0 because it counts upward, while the other offers are filled and then used
  // up. ShopFreeGold is filled to 11, one more than the 10 that GetAdMax gives for it.
  const std::pair<RewardType, int> refills[] = {
      {RewardType::Change, 6},        {RewardType::Magic, 6},
      {RewardType::Shuffle, 6},       {RewardType::Find, 6},
      {RewardType::Rocket, 6},        {RewardType::Next, 2},
      {RewardType::FreeDraw, 0},      {RewardType::FreeGold, FreeGoldPerDay()},
      {RewardType::ShopFreeGold, 11},
  };
  for (auto [type, count] : refills) EXPECT_EQ(PlayerConfig::GetAdTimes(type), count) << int(type);
  EXPECT_EQ(settings::GetString("key_last_open_time"), "03/15/2026 00:00:00");

  // One use takes the count from 6 to 5. The 5 is the marker: had the second call on the same day
  // refilled anything, it would read 6 again.
  PlayerConfig::AdTimesDecrease(RewardType::Change);
  EXPECT_FALSE(PlayerConfig::TryResetDays());
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::Change), 5);
  EXPECT_EQ(PlayerConfig::CurrentDays(), 0);

  // A later date makes the next reset due: the used offer goes from 5 back to 6 and the day count
  // from 0 to 1.
  NextDay();
  EXPECT_TRUE(PlayerConfig::TryResetDays());
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::Change), 6);
  EXPECT_EQ(PlayerConfig::CurrentDays(), 1);
}

// FreeDraw only goes up and the other kinds only go down. A call in the wrong direction is ignored
// without an error, so a caller has to pick the method that fits the kind.
TEST_F(DayCountingTest, OfferCountersMoveOnlyTheWayTheirKindCounts) {
  ASSERT_TRUE(PlayerConfig::TryResetDays());
  EXPECT_EQ(PlayerConfig::GetAdMax(RewardType::ShopFreeGold), 10);
  PlayerConfig::AdTimesDecrease(RewardType::ShopFreeGold);
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::ShopFreeGold), 10);

  PlayerConfig::AdTimesDecrease(RewardType::FreeDraw);  // counts upward: a decrease changes nothing
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::FreeDraw), 0);
  // For the draw, a count of 0 means nothing is available, and one AdTimesAdd makes HasAdTimes
  // true.
  EXPECT_FALSE(PlayerConfig::HasAdTimes(RewardType::FreeDraw));
  PlayerConfig::AdTimesAdd(RewardType::FreeDraw);
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::FreeDraw), 1);
  EXPECT_TRUE(PlayerConfig::HasAdTimes(RewardType::FreeDraw));
  PlayerConfig::AdTimesAdd(RewardType::Magic);  // only the draw counts up
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::Magic), 6);

  // Next is filled to 2, so three decreases run 2, 1, 0, 0.
  for (int i = 0; i < 3; ++i) PlayerConfig::AdTimesDecrease(RewardType::Next);
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::Next), 0);  // never below 0

  // A type outside the enum has no counter and reads 0, yet its maximum falls back to 6.
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType(42)), 0);
  EXPECT_EQ(PlayerConfig::GetAdMax(RewardType(42)), 6);
  EXPECT_EQ(PlayerConfig::GetAdMax(RewardType::Next), 2);
  EXPECT_EQ(PlayerConfig::GetAdMax(RewardType::FreeGold), FreeGoldPerDay());
}

// GoNextDay doesn't touch the clock. It stores the smallest date as the last reset, so the next
// TryResetDays sees a later day and resets although the wall date is still 15 March.
TEST_F(DayCountingTest, GoNextDayResetsButAClockSetBackIsNoNewDay) {
  ASSERT_TRUE(PlayerConfig::TryResetDays());
  PlayerConfig::GoNextDay();
  EXPECT_EQ(settings::GetString("key_last_open_time"), "01/01/0001 00:00:00");
  EXPECT_TRUE(PlayerConfig::TryResetDays());
  EXPECT_EQ(PlayerConfig::CurrentDays(), 1);

  // 03-15, 03-14, 03-15, 03-14: the day's bonus and offers once, until a day after the latest one seen.
  PlayerConfig::Set(Flag::DailyBonusIsGot, true);
  PlayerConfig::AdTimesDecrease(RewardType::Change);
  // The stored date must stay at 15 March while the clock reads the 14th. If the earlier date were
  // stored, coming back to the 15th would look like a new day and give out the bonus and offers
  // again.
  for (int hours : {-24, 24, -24, 24}) {
    Wall().Advance(std::chrono::hours(hours));
    EXPECT_FALSE(PlayerConfig::TryResetDays()) << FormatStoredDate(Today());
  }
  EXPECT_TRUE(PlayerConfig::DailyBonusIsGot());
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::Change), 5);
  EXPECT_EQ(settings::GetString("key_last_open_time"), "03/15/2026 00:00:00");
  // 16 March is later than the stored 15 March, so this reset goes through and the day count moves
  // from 1 to 2.
  NextDay();
  EXPECT_TRUE(PlayerConfig::TryResetDays());
  EXPECT_EQ(PlayerConfig::CurrentDays(), 2);
}

// Unreadable text must not block resets for good. The reset runs and overwrites the text with
// today's date, which is why the second call returns false.
TEST_F(DayCountingTest, AnUnreadableLastResetDateDoesNotStopTheDailyReset) {
  settings::SetString("key_last_open_time", "not a date");
  ASSERT_TRUE(PlayerConfig::TryResetDays());
  EXPECT_EQ(PlayerConfig::GetAdTimes(RewardType::Rocket), 6);
  EXPECT_EQ(settings::GetString("key_last_open_time"), FormatStoredDate(Today()));
  EXPECT_FALSE(PlayerConfig::TryResetDays());
}

// Today is game day 3. The results fit days taken in pairs, 0-1 and 2-3: a last reset on day 1
// lies in an earlier pair and resets the challenge, one on day 2 lies in the same pair and
// doesn't.
TEST_F(DayCountingTest, ChallengeResetsWhenTheGameDayPairAdvances) {
  struct Case {
    int challengeResetAfterFirstOpen;  // days
    bool resets;
  };
  // Both cases share one run, so each pass sets all its values again. GoNextDay is needed too: the
  // first pass has already reset 15 March, and without it TryResetDays would return false in the
  // second.
  for (auto c : {Case{1, true}, Case{2, false}}) {
    SetDay(2026, 3, 15);
    settings::SetString("key_first_open_day", "03/12/2026 00:00:00");  // three game days ago
    settings::SetString(
        "key_last_reset_challenge_day",
        FormatStoredDate(Date{year(2026), month(3), day(12 + unsigned(c.challengeResetAfterFirstOpen))}));
    PlayerConfig::Set(Number::ChallengeLevel, 7);
    PlayerConfig::Set(Flag::ChallengeChestObtained, true);
    PlayerConfig::GoNextDay();
    ASSERT_TRUE(PlayerConfig::TryResetDays());
    EXPECT_EQ(PlayerConfig::GetGameDays(), 3);
    // A reset puts the level back to 1 and clears the chest flag. Otherwise the 7 and the flag
    // outlive the daily reset.
    EXPECT_EQ(PlayerConfig::Get(Number::ChallengeLevel), c.resets ? 1 : 7) << c.challengeResetAfterFirstOpen;
    EXPECT_EQ(PlayerConfig::Get(Flag::ChallengeChestObtained), !c.resets);
    if (c.resets) EXPECT_EQ(settings::GetString("key_last_reset_challenge_day"), "03/15/2026 00:00:00");
  }
}

TEST_F(DayCountingTest, GameDaysCountFromTheFirstOpening) {
  EXPECT_EQ(PlayerConfig::GetGameDays(), 0);  // not opened yet: the first-open day is today
  PlayerConfig::SetFirstOpened();
  NextDay(5);
  EXPECT_EQ(PlayerConfig::GetGameDays(), 5);
  settings::SetString("key_first_open_day", "garbled");
  EXPECT_EQ(PlayerConfig::GetGameDays(), 0);
  // The clock stands at 20 March 2026 by now, so a plain difference would be -287 days. The count
  // is held at 0 instead.
  settings::SetString("key_first_open_day", FormatStoredDate(Date{year(2027), month(1), day(1)}));
  EXPECT_EQ(PlayerConfig::GetGameDays(), 0);  // a first opening in the future counts as today
}

// UpdateDailyTime marks today as the last visit and GetDailyInterval measures from that mark. A
// mark that can't be read gives 0, the same as a visit today.
TEST_F(DayCountingTest, DailyPuzzleIntervalIsWholeDaysSinceTheLastVisit) {
  PlayerConfig::UpdateDailyTime();
  EXPECT_EQ(PlayerConfig::GetDailyInterval(), 0);
  NextDay(3);
  EXPECT_EQ(PlayerConfig::GetDailyInterval(), 3);
  settings::SetString("key_daily_puzzle_last", "??");
  EXPECT_EQ(PlayerConfig::GetDailyInterval(), 0);
}

}  // namespace
}  // namespace data
