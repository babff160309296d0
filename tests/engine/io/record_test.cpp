// Records: every kind of field through every format, the JSON form the save files rely on, defaults, hooks, the
// three outcomes of a parse, enumeration names, numbers and dates, and all of it under a German locale.
#include <SQLiteCpp/Database.h>
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/io/json.h"
#include "engine/io/sql_rows.h"
#include "engine/io/table.h"
#include "engine/io/xml.h"
#include "german_numbers.h"
#include "sample_records.h"

namespace sample {

struct ThemeHold {
  int m_curTheme = 0;
  std::vector<int> m_ownThemes;
};
TANGLET_RECORD(ThemeHold, m_curTheme, m_ownThemes);

struct ThemeInfo {
  int unlock = 0;
  int flashShowed = 0;
  ChallengeMode mode = ChallengeMode::None;
};
TANGLET_RECORD(ThemeInfo, (unlock, "<UnLock>k__BackingField"), (flashShowed, "<FlashShowed>k__BackingField"), mode);

// The containers start non-empty so that a test can tell a list that was replaced from one that
// was added to.
struct Defaults {
  std::vector<int> list{1, 2};
  std::map<std::string, int> counts{{"a", 1}};
  std::string text = "kept";
};
TANGLET_RECORD(Defaults, list, counts, text);

// The save files' dictionary: two parallel lists on disk, a live map in memory, copied by the hooks.
struct IntDictionary {
  std::vector<int> keys;
  std::vector<int> values;
  // Left out of TANGLET_RECORD below, so it isn't written or read itself; the hooks carry it over
  // to keys and values and back.
  std::map<int, int> live;
  void BeforeWrite() {
    // Clearing first keeps a second write of the same record from listing each pair twice. The map
    // then yields its keys in ascending order, so equal maps give equal text.
    keys.clear();
    values.clear();
    for (const auto& [k, v] : live) {
      keys.push_back(k);
      values.push_back(v);
    }
  }
  void AfterRead() {
    live.clear();
    // The lists come from a file and may disagree. Keys 1, 2, 3 with the single value 5 give 1 to
    // 5, 2 to 0 and 3 to 0. Surplus values are ignored, and of a repeated key the last one wins.
    for (size_t i = 0; i < keys.size(); ++i) live[keys[i]] = i < values.size() ? values[i] : 0;
  }
};
TANGLET_RECORD(IntDictionary, keys, values);

struct StarSave {
  IntDictionary stars;
};
TANGLET_RECORD(StarSave, stars);

struct Nothing {};
TANGLET_RECORD(Nothing);

}  // namespace sample

namespace engine {
namespace {

using sample::ChallengeMode;
using sample::Everything;
using sample::Tint;
using ::testing::HasSubstr;

// --- every field, every format -----------------------------------------------------------------------------------

struct Format {
  const char* name;
  // Takes a changeable record because writing can run a BeforeWrite hook that alters it.
  std::function<ParseResult<Everything>(Everything&)> roundTrip;
};

// Makes the formats that hold many rows fit the one-record signature. Empty and Error pass through
// as they are, and a count other than one becomes an Error, so a lost or doubled row can't pass as
// a success.
ParseResult<Everything> OneRow(ParseResult<std::vector<Everything>> rows) {
  if (!rows) return rows.IsEmpty() ? ParseResult<Everything>::Empty() : ParseResult<Everything>::Error(rows.Error());
  if (rows->size() != 1) return ParseResult<Everything>::Error("row count " + std::to_string(rows->size()));
  return ParseResult<Everything>::Ok(rows->front());
}

const Format kFormats[] = {
    {"Json", [](Everything& e) { return FromJson<Everything>(ToJson(e)); }},
    {"Xml", [](Everything& e) { return FromXml<Everything>(ToXml(e)); }},
    {"Table",
     [](Everything& e) {
       std::vector<Everything> rows{e};
       return OneRow(ReadTable<Everything>(WriteTable(rows)));
     }},
    {"Sqlite",
     [](Everything& e) {
       // A new in-memory database for each round trip, so no table or row is left over from the
       // one before.
       SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
       sql::CreateTable<Everything>(db, "everything");
       sql::Insert(db, "everything", e);
       // Select reports a bad value by throwing, not through a ParseResult, so such a failure
       // reaches the test as an exception.
       auto rows = sql::Select<Everything>(db, "SELECT * FROM everything");
       return OneRow(ParseResult<std::vector<Everything>>::Ok(std::move(rows)));
     }},
};

class EveryFormat : public ::testing::TestWithParam<Format> {};

TEST_P(EveryFormat, FullAndDefaultRecordsComeBackEqual) {
  // Copied out of the list because its elements are const and roundTrip needs a record it may
  // change.
  for (Everything original : {sample::FullSample(), Everything{}}) {
    auto back = GetParam().roundTrip(original);
    ASSERT_TRUE(back.IsOk()) << back.Error();
    EXPECT_TRUE(*back == original);
  }
}

TEST_P(EveryFormat, NonFiniteNumbersComeBackAsThemselves) {
  Everything e;
  e.ratio = std::numeric_limits<float>::quiet_NaN();
  e.precise = -std::numeric_limits<double>::infinity();
  auto back = GetParam().roundTrip(e);
  ASSERT_TRUE(back.IsOk()) << back.Error();
  // NaN is unequal to itself, so comparing whole records would fail here even after a perfect
  // round trip.
  EXPECT_TRUE(std::isnan(back->ratio));
  EXPECT_EQ(back->precise, -std::numeric_limits<double>::infinity());
  e.ratio = std::numeric_limits<float>::infinity();
  EXPECT_EQ(GetParam().roundTrip(e)->ratio, std::numeric_limits<float>::infinity());
}

TEST_P(EveryFormat, WritesAndReadsTheSameUnderAGermanLocale) {
  Everything original = sample::FullSample();
  original.ratio = 2.5f;
  // Taken before the locale changes, as the text to compare with.
  const std::string json = ToJson(original);
  // Has to live to the end of the test: its destructor puts the old locale back, and both the
  // writing and the reading must happen under the decimal comma.
  tanglet::testing::GermanNumbers german;
  // Without this check the test would pass on a machine where the locale never took effect.
  ASSERT_TRUE(german.Active()) << "no German numeric locale could be set";
  EXPECT_EQ(ToJson(original), json);
  auto back = GetParam().roundTrip(original);
  ASSERT_TRUE(back.IsOk()) << back.Error();
  EXPECT_TRUE(*back == original);
}

INSTANTIATE_TEST_SUITE_P(Records, EveryFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the JSON form -----------------------------------------------------------------------------------------------

TEST(RecordJson, IsCompactInDeclarationOrderWithEnumerationsAsNumbers) {
  sample::ThemeHold hold{2, {0, 2}};
  EXPECT_EQ(ToJson(hold), R"({"m_curTheme":2,"m_ownThemes":[0,2]})");
  const sample::ThemeInfo info{1, 0, ChallengeMode::Normal};
  EXPECT_EQ(ToJson(info), R"({"<UnLock>k__BackingField":1,"<FlashShowed>k__BackingField":0,"mode":5})");
  Everything e = sample::FullSample();
  const std::string text = ToJson(e);
  // A float is written with the digits a float needs. Widened to double first, 0.1f would come out
  // as 0.10000000149011612.
  EXPECT_THAT(text, HasSubstr(R"("ratio":0.1,"precise":0.3333333333333333,)"));
  // JSON keys are strings, so the enumeration key in byMode is its number in quotes.
  EXPECT_THAT(text, HasSubstr(R"("counts":{"a":1,"b":2},"byMode":{"5":5})"));  // unordered maps written sorted
  EXPECT_THAT(text, HasSubstr(R"("note":null,)"));
  EXPECT_THAT(text, HasSubstr(R"("day":"2026-03-15","since":"2024-02-29","at":"2026-03-15T09:30:05Z",)"
                              R"("atMillis":"1999-12-31T23:59:59.999Z")"));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(ToJson(sample::Nothing{}), "{}");
}

TEST(RecordJson, TextThatIsNotUtf8IsRepairedSoTheFileStaysReadable) {
  Everything e;
  e.title = "ok\xFF|\xED\xA0\x80|\xC0\xAF|\xE2\x98|caf\xC3\xA9 \xF0\x9F\x8E\xB2";  // stray, surrogate, overlong, cut
  auto back = FromJson<Everything>(ToJson(e));
  ASSERT_TRUE(back.IsOk()) << back.Error();
  const std::string bad = "\xEF\xBF\xBD";
  // One replacement character, U+FFFD, stands for each bad byte, not for each bad sequence: the
  // three surrogate bytes give three, the overlong pair two and the cut sequence two. The valid
  // accent and emoji pass unchanged.
  EXPECT_EQ(back->title,
            "ok" + bad + "|" + bad + bad + bad + "|" + bad + bad + "|" + bad + bad + "|caf\xC3\xA9 \xF0\x9F\x8E\xB2");
}

TEST(RecordJson, AbsentKeysKeepDefaultsAndPresentListsReplaceThem) {
  auto e = FromJson<Everything>(R"({"level":7,"unknown":{"deep":[1]},"title":null,"note":null})");
  ASSERT_TRUE(e.IsOk()) << e.Error();
  EXPECT_EQ(e->level, 7);
  EXPECT_EQ(e->title, "default");    // null for a plain field reads as absent
  EXPECT_EQ(e->note, std::nullopt);  // but clears an optional one
  EXPECT_EQ(e->ratio, 0.5f);
  // Had the list been appended to, the default {1, 2} would have made this {1, 2, 3}.
  auto d = FromJson<sample::Defaults>(R"({"list":[3],"counts":{}})");
  ASSERT_TRUE(d.IsOk());
  EXPECT_EQ(d->list, std::vector<int>{3});
  EXPECT_TRUE(d->counts.empty());
  EXPECT_EQ(d->text, "kept");
}

TEST(RecordJson, TellsEmptyTextFromGarbageFromARecord) {
  struct Row {
    std::string text;
    ParseStatus status;
    // Each string contains the empty one, so rows without an error text check just the status.
    const char* error = "";
  };
  // Errors name the path to the field, with a list index or map key in brackets. 1e99 is a valid
  // number but too large for a float, and February 30 has the right form but isn't a date. The
  // long run of brackets must hit the depth limit before the recursion uses up the stack.
  const Row rows[] = {
      {"", ParseStatus::Empty},
      {" \r\n\t", ParseStatus::Empty},
      {"null", ParseStatus::Empty},
      {"{}", ParseStatus::Ok},
      {"\xEF\xBB\xBF{\"level\":3}", ParseStatus::Ok},
      {"{", ParseStatus::Error, "unexpected end of input"},
      {"{\"level\":3} {}", ParseStatus::Error, "end of input"},
      {"[1]", ParseStatus::Error, "expected an object, found a list"},
      {"{\"level\":\"7\"}", ParseStatus::Error, "level: expected an integer, found '7'"},
      {"{\"level\":1.5}", ParseStatus::Error, "level: expected an integer, found a number"},
      {"{\"tiny\":300}", ParseStatus::Error, "tiny: number out of range"},
      {"{\"ratio\":1e99}", ParseStatus::Error, "ratio: number out of range"},
      {"{\"mode\":\"Weekly\"}", ParseStatus::Error, "mode: unknown value 'Weekly'"},
      {"{\"rewards\":[{\"amount\":1},{\"amount\":\"x\"}]}", ParseStatus::Error,
       "rewards[1].amount: expected an integer"},
      {"{\"byLevel\":{\"x\":\"a\"}}", ParseStatus::Error, "byLevel[x]: not a valid key"},
      {"{\"day\":\"2026-02-30\"}", ParseStatus::Error, "day: not a date"},
      {std::string(100000, '['), ParseStatus::Error, "nested deeper than"},
  };
  for (const auto& row : rows) {
    auto result = FromJson<Everything>(row.text);
    // Cut to 40 characters so that a failure in the last row doesn't print 100000 brackets.
    EXPECT_EQ(result.Status(), row.status) << row.text.substr(0, 40);
    EXPECT_THAT(result.Error(), HasSubstr(row.error)) << row.text.substr(0, 40);
  }
}

TEST(RecordJson, HooksRunAroundWritingAndReadingAtEveryLevel) {
  sample::StarSave save;
  save.stars.live = {{2, 3}, {7, 1}};
  // StarSave has no hooks of its own, so this shows that writing runs those of a record nested in
  // a field.
  EXPECT_EQ(ToJson(save), R"({"stars":{"keys":[2,7],"values":[3,1]}})");
  EXPECT_EQ(save.stars.keys.size(), 2u);  // the lists are rebuilt in the record itself

  struct Row {
    const char* text;
    std::map<int, int> live;
  };
  // Lists that don't match up still load. In the second row key 4 is set to 1 and then to 2, and
  // in the third, values without keys leave the map empty.
  const Row rows[] = {
      {R"({"stars":{"keys":[1,2,3],"values":[5]}})", {{1, 5}, {2, 0}, {3, 0}}},
      {R"({"stars":{"keys":[4,4],"values":[1,2]}})", {{4, 2}}},
      {R"({"stars":{"keys":[],"values":[7,8]}})", {}},
  };
  for (const auto& row : rows) {
    auto back = FromJson<sample::StarSave>(row.text);
    ASSERT_TRUE(back.IsOk()) << back.Error();
    EXPECT_EQ(back->stars.live, row.live) << row.text;
  }
}

// --- enumerations ------------------------------------------------------------------------------------------------

TEST(RecordEnum, NamesAndNumbersBothWaysWithExplicitValues) {
  struct Row {
    ChallengeMode value;
    const char* name;
    int number;
  };
  for (const auto& row : {Row{ChallengeMode::None, "None", 0}, Row{ChallengeMode::Normal, "Normal", 5},
                          Row{ChallengeMode::Daily, "Daily", 6}}) {
    EXPECT_EQ(static_cast<int>(row.value), row.number);
    EXPECT_EQ(EnumName(row.value), row.name);
    EXPECT_EQ(EnumFromName<ChallengeMode>(row.name), row.value);
    EXPECT_EQ(EnumFromValue<ChallengeMode>(row.number), row.value);
    // ParseEnum accepts a name or a number in text, where EnumFromName and EnumFromValue each take
    // one form.
    EXPECT_EQ(ParseEnum<ChallengeMode>(row.name), row.value);
    EXPECT_EQ(ParseEnum<ChallengeMode>(std::to_string(row.number)), row.value);
  }
  EXPECT_EQ(static_cast<int>(Tint::Blue), 8);
  EXPECT_EQ(EnumFromValue<Tint>(10), Tint::Cyan);  // defined from an earlier enumerator
  EXPECT_EQ(EnumName(Tint::Cyan), "Cyan");
  EXPECT_EQ(EnumEntries<Tint>().size(), 4u);
  EXPECT_EQ(EnumFromName<ChallengeMode>("normal"), std::nullopt);  // exact names only
  // 1 lies in the gap between None (0) and Normal (5), so being within the range isn't enough.
  EXPECT_EQ(EnumFromValue<ChallengeMode>(1), std::nullopt);
  // Cast to uint8_t, 300 would wrap to 44, so the range has to be checked before the conversion.
  EXPECT_EQ(ParseEnum<Tint>("300"), std::nullopt);  // outside uint8_t

  // A number a newer build added is kept as itself, not lost.
  const auto unnamed = ParseEnum<ChallengeMode>("42");
  ASSERT_TRUE(unnamed.has_value());
  // An empty name is how EnumName reports a value without an enumerator; FormatEnum falls back to
  // the digits, which ParseEnum can read again.
  EXPECT_EQ(EnumName(*unnamed), "");
  EXPECT_EQ(FormatEnum(*unnamed), "42");
  auto info = FromJson<sample::ThemeInfo>(R"({"mode":42})");
  ASSERT_TRUE(info.IsOk());
  // Loading and saving a file leaves the unknown mode as it was.
  EXPECT_EQ(ToJson(*info), R"({"<UnLock>k__BackingField":0,"<FlashShowed>k__BackingField":0,"mode":42})");
}

// --- numbers and dates -------------------------------------------------------------------------------------------

TEST(RecordNumbers, FloatsAreWrittenShortestAndReadBackExactly) {
  struct Row {
    float value;
    const char* text;
  };
  // The shorter form wins: 1e+05 beats 100000, but 123456 is shorter than 1.23456e+05. The
  // smallest float is about 1.4e-45, yet the single digit in 1e-45 is enough to read it back
  // exactly.
  for (const auto& row : {Row{0.1f, "0.1"}, Row{-0.0f, "-0"}, Row{100000.f, "1e+05"}, Row{123456.f, "123456"},
                          Row{1e20f, "1e+20"}, Row{std::numeric_limits<float>::max(), "3.4028235e+38"},
                          Row{std::numeric_limits<float>::denorm_min(), "1e-45"}}) {
    EXPECT_EQ(text::FormatFloat(row.value), row.text);
    const auto back = text::ParseFloat(row.text);
    ASSERT_TRUE(back.has_value()) << row.text;
    // -0 and 0 compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(*back), std::signbit(row.value));
    EXPECT_EQ(*back, row.value);
  }
  // Bit patterns across the whole range, through the text of a record field.
  uint64_t state = 12345;
  for (int i = 0; i < 5000; ++i) {
    // The fixed start value gives the same sequence on each run, so a failure can be repeated. The
    // multiplication overflows by design, which is well defined for unsigned types.
    state = state * 6364136223846793005u + 1442695040888963407u;
    // Takes the upper half because the low bits of such a generator repeat after short periods.
    uint32_t bits32 = static_cast<uint32_t>(state >> 32);
    uint64_t bits64 = state ^ (state << 17);
    float f;
    double d;
    // Copying the bytes reads the bits as a float without breaking the language's aliasing rules.
    std::memcpy(&f, &bits32, sizeof f);
    std::memcpy(&d, &bits64, sizeof d);
    // Random bits include infinities and NaNs, which have their own test above; the pair is
    // dropped if either one isn't finite.
    if (!std::isfinite(f) || !std::isfinite(d)) continue;
    Everything e;
    e.ratio = f;
    e.precise = d;
    auto back = FromJson<Everything>(ToJson(e));
    ASSERT_TRUE(back.IsOk()) << back.Error();
    // Compares bits rather than values, so a lost sign on a zero is caught too.
    ASSERT_EQ(std::memcmp(&back->ratio, &f, sizeof f), 0) << text::FormatFloat(f);
    ASSERT_EQ(std::memcmp(&back->precise, &d, sizeof d), 0) << text::FormatDouble(d);
  }
  EXPECT_EQ(text::ParseFloat("1,5"), std::nullopt);
  // The largest float is about 3.4e38, so this is refused instead of becoming infinity.
  EXPECT_EQ(text::ParseFloat("1e39"), std::nullopt);
  // One more than the largest int32_t, 2147483647.
  EXPECT_EQ(text::ParseInt<int32_t>("2147483648"), std::nullopt);
  EXPECT_EQ(text::ParseInt<int32_t>("+1"), std::nullopt);
}

TEST(RecordDates, IsoTextWithinTheRangeOfEachType) {
  using namespace std::chrono;
  EXPECT_EQ(text::FormatDate(year_month_day{year(2026), month(3), day(15)}), "2026-03-15");
  // Years are padded to four digits, which keeps dates in order when they are sorted as text.
  EXPECT_EQ(text::FormatDate(year_month_day{year(1), month(1), day(1)}), "0001-01-01");
  EXPECT_TRUE(text::ParseDate("2024-02-29").has_value());
  // 2026 is not a leap year, so the first has the right form but no such day. The others are off
  // in form: a month of one digit, trailing text, a year of two digits, nothing at all.
  for (const char* bad : {"2026-02-29", "2026-3-15", "2026-03-15Z", "26-03-15", ""})
    EXPECT_EQ(text::ParseDate(bad), std::nullopt) << bad;

  const auto at = text::ParseTime<seconds>("2026-03-15T09:30:05Z");
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(text::FormatTime(*at), "2026-03-15T09:30:05Z");
  // The precision of the type decides the form: milliseconds are written with three digits, so 7
  // becomes .007, while whole seconds have no fraction.
  EXPECT_EQ(text::FormatTime(time_point_cast<milliseconds>(*at) + milliseconds(7)), "2026-03-15T09:30:05.007Z");
  // Reading takes fewer digits than writing produces, and .5 means half a second: 500
  // milliseconds, not 5.
  EXPECT_EQ(text::ParseTime<milliseconds>("2026-03-15T09:30:05.5Z"),
            time_point_cast<milliseconds>(*at) + milliseconds(500));
  EXPECT_EQ(text::ParseTime<seconds>("2026-03-15T09:30:05.5Z"), std::nullopt);  // would lose the half second
  EXPECT_TRUE(text::ParseTime<seconds>("0001-01-01T00:00:00Z").has_value());
  // Nanoseconds in 64 bits reach about 292 years either side of 1970, so the year 1 fits a count
  // of seconds but not this one.
  EXPECT_EQ(text::ParseTime<nanoseconds>("0001-01-01T00:00:00Z"), std::nullopt);  // outside, not wrapped round
  // Hour 24, an offset instead of Z, a space instead of T, and missing seconds: each is refused,
  // not read as something close.
  for (const char* bad :
       {"2026-03-15T24:00:00Z", "2026-03-15T09:30:05+01:00", "2026-03-15 09:30:05Z", "2026-03-15T09:30Z"})
    EXPECT_EQ(text::ParseTime<seconds>(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace engine
