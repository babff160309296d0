// What each format adds to the shared record rules: the table grammar and its line-numbered errors, XML names
// and text that must survive, and SQLite rows that only ever see bound values.
#include <SQLiteCpp/Database.h>
#include <gmock/gmock.h>

#include "engine/io/sql_rows.h"
#include "engine/io/table.h"
#include "engine/io/xml.h"
#include "sample_records.h"

namespace formats {

using sample::ChallengeMode;

// The defaults differ from what an empty or null cell could produce, so a test can tell a field
// that kept its default from one that was overwritten.
struct LevelRow {
  std::string title;
  int level = 1;
  std::vector<int> list{9};
  std::optional<std::string> note = "default note";
  float ratio = 0.5f;
  ChallengeMode mode = ChallengeMode::None;
};
// The order given here is the order of the columns that WriteTable writes.
TANGLET_RECORD(LevelRow, title, level, list, note, ratio, mode);

struct LevelStat {
  int level = 0;
  std::string name;
  int fails = 0;
  bool cleared = false;
  std::optional<int> best;
  std::vector<int> times;
};
TANGLET_RECORD(LevelStat, level, name, fails, cleared, best, times);

struct ThemeInfo {
  int unlock = 0;
  std::string text;
};
// A field in brackets is stored under the quoted name instead of its own. This one holds < and >,
// which an XML element name may not contain.
TANGLET_RECORD(ThemeInfo, (unlock, "<UnLock>k__BackingField"), text);

// An unsigned 64-bit field can hold values beyond SQLite's largest integer, which is signed.
struct Big {
  uint64_t id = 0;
};
TANGLET_RECORD(Big, id);

}  // namespace formats

namespace engine {
namespace {

using formats::LevelRow;
using sample::ChallengeMode;
using ::testing::HasSubstr;

// --- tables ------------------------------------------------------------------------------------------------------

TEST(Table, ColumnsByNameQuotedCellsAndAbsentOnes) {
  // Mixes a byte order mark, both kinds of line end, blank lines, columns out of field order and
  // one that no field matches. The last row leaves level, list and ratio empty.
  const std::string csv =
      "\xEF\xBB\xBFmode,title,unknown,level,list,note,ratio\r\n"
      "Normal,\"Hello, \"\"world\"\"\",ignored,3,\"[1,2]\",,2.5\r\n"
      "\r\n"
      "  \n"
      "6,plain,, 4 ,[],\"\",-1e3\n"
      "0,\"two\nlines\",x,,,\"\",\n";
  auto rows = ReadTable<LevelRow>(csv);
  ASSERT_TRUE(rows.IsOk()) << rows.Error();
  // The two blank lines yield no record, and the line break inside the quoted title doesn't start
  // a new one.
  ASSERT_EQ(rows->size(), 3u);
  const LevelRow& a = rows->at(0);
  EXPECT_EQ(a.title, "Hello, \"world\"");
  EXPECT_EQ(a.mode, ChallengeMode::Normal);
  EXPECT_EQ(a.level, 3);
  EXPECT_EQ(a.list, (std::vector<int>{1, 2}));
  EXPECT_EQ(a.note, std::nullopt);  // an unquoted empty cell is null
  EXPECT_EQ(a.ratio, 2.5f);
  const LevelRow& b = rows->at(1);
  // The cell holds 6, not a name: an enumeration column takes either form.
  EXPECT_EQ(b.mode, ChallengeMode::Daily);
  EXPECT_EQ(b.level, 4);
  EXPECT_TRUE(b.list.empty());
  EXPECT_EQ(b.note, "");  // a quoted one is empty text
  EXPECT_EQ(b.ratio, -1000.f);
  const LevelRow& c = rows->at(2);
  EXPECT_EQ(c.title, "two\nlines");
  EXPECT_EQ(c.level, 1);                   // empty cell: the default
  EXPECT_EQ(c.list, std::vector<int>{9});  // likewise
  EXPECT_EQ(c.ratio, 0.5f);
}

TEST(Table, EmptyHeaderOnlyAndErrorsWithTheirLine) {
  // Text without a header is Empty, while a header without rows is a successful read of zero
  // records. Callers can tell a blank file from an empty table.
  EXPECT_TRUE(ReadTable<LevelRow>("").IsEmpty());
  EXPECT_TRUE(ReadTable<LevelRow>("\n \r\n").IsEmpty());
  auto headerOnly = ReadTable<LevelRow>("title,level\n");
  ASSERT_TRUE(headerOnly.IsOk());
  EXPECT_TRUE(headerOnly->empty());

  struct Row {
    const char* csv;
    const char* error;
  };
  const Row rows[] = {
      {"title,level\nx,1\ny,abc\n", "line 3: level: expected an integer, found 'abc'"},
      {"title\n\"open\n", "line 2: a quoted cell is never closed"},
      {"title\n\"a\"b\n", "line 2: text after a closing quote"},
      {"title,level\na,1,zzz\n", "line 2: 3 cells, but the header names 2 columns"},
      {"level,level\n1,2\n", "line 1: column level appears twice"},
      {"title,list\n\"a\nb\",\"[1,\"\n", "line 2: list: "},
      {"mode\nWeekly\n", "line 2: mode: unknown value 'Weekly'"},
      {"ratio\n\"1,5\"\n", "line 2: ratio: expected a number, found '1,5'"},
  };
  for (const auto& row : rows) {
    auto result = ReadTable<LevelRow>(row.csv);
    EXPECT_TRUE(result.IsError()) << row.csv;
    EXPECT_THAT(result.Error(), HasSubstr(row.error)) << row.csv;
  }
}

TEST(Table, WritesAHeaderAndQuotesOnlyWhereNeeded) {
  std::vector<LevelRow> rows(3);
  rows[0] = {"a,b", 1, {}, std::nullopt, 0.1f, ChallengeMode::Normal};
  rows[1] = {"", 2, {1, 2}, "", 1e20f, ChallengeMode::None};
  rows[2] = {"say \"hi\"", 3, {}, "x", -0.f, static_cast<ChallengeMode>(42)};
  // Null is written as nothing and empty text as a pair of quotes, which is how the reader tells
  // them apart. The list [1,2] is quoted for its comma while [] is not, and the unnamed value 42
  // is written as its number.
  EXPECT_EQ(WriteTable(rows),
            "title,level,list,note,ratio,mode\n"
            "\"a,b\",1,[],,0.1,Normal\n"
            "\"\",2,\"[1,2]\",\"\",1e+20,None\n"
            "\"say \"\"hi\"\"\",3,[],x,-0,42\n");
}

// --- XML ---------------------------------------------------------------------------------------------------------

TEST(Xml, NamesXmlForbidsAreEscapedAndTextSurvives) {
  // XML parsers turn a raw carriage return into a line feed, and XML 1.0 forbids the character
  // \x01 even as a reference. Both must come back unchanged, so both need escaping.
  const formats::ThemeInfo info{1, "  \r\n<&>\"' \x01 "};
  const std::string xml = ToXml(info);
  // Each forbidden character becomes its code in hex between _x and _: < is 003C and > is 003E.
  EXPECT_THAT(xml, HasSubstr("<_x003C_UnLock_x003E_k__BackingField>1</_x003C_UnLock_x003E_k__BackingField>"));
  auto back = FromXml<formats::ThemeInfo>(xml);
  ASSERT_TRUE(back.IsOk()) << back.Error();
  EXPECT_EQ(back->unlock, 1);
  EXPECT_EQ(back->text, info.text);
  // Text of nothing but spaces is easily dropped as layout between elements, so it gets its own
  // check.
  formats::ThemeInfo blank{0, "   "};
  EXPECT_EQ(FromXml<formats::ThemeInfo>(ToXml(blank))->text, "   ");
}

TEST(Xml, ReadsByTheRecordsShape) {
  auto row = FromXml<LevelRow>(
      "<LevelRow><title>t</title><other><level>99</level></other><note null=\"true\"/><list/>"
      "<mode>Daily</mode></LevelRow>");
  ASSERT_TRUE(row.IsOk()) << row.Error();
  EXPECT_EQ(row->title, "t");
  EXPECT_EQ(row->level, 1);  // an unknown element's children are not fields
  EXPECT_EQ(row->note, std::nullopt);
  // An empty element replaces the default {9} with an empty list, while ratio, which has no
  // element, keeps its default.
  EXPECT_TRUE(row->list.empty());
  EXPECT_EQ(row->mode, ChallengeMode::Daily);
  EXPECT_EQ(row->ratio, 0.5f);

  EXPECT_TRUE(FromXml<LevelRow>(" \n").IsEmpty());
  // Cut-off markup is an Error, unlike the blank text above, which is Empty.
  EXPECT_TRUE(FromXml<LevelRow>("<LevelRow><title>").IsError());
  EXPECT_THAT(FromXml<LevelRow>("<LevelRow><level>abc</level></LevelRow>").Error(),
              HasSubstr("level: expected an integer, found 'abc'"));
}

// --- SQLite ------------------------------------------------------------------------------------------------------

class SqlRows : public ::testing::Test {
 protected:
  // Each test gets its own fixture and so its own empty database, which lets both create the same
  // table.
  SQLite::Database db{":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE};
  // The helpers take this name as it is and quote it themselves. Handwritten SQL has to wrap it in
  // quotes and double those inside.
  const std::string table = "level \"stats\"";  // a name that needs quoting
};

TEST_F(SqlRows, ReplaceKeepsOneRowPerKeyAndQueriesBindTheirValues) {
  sql::CreateTable<formats::LevelStat>(db, table, {.primaryKey = {"level"}});
  EXPECT_EQ(sql::Insert(db, table, formats::LevelStat{1, "first", 2, false, std::nullopt, {}}), 1);
  EXPECT_EQ(sql::Insert(db, table, formats::LevelStat{2, "x' OR '1'='1", 5, true, 40, {31, 40}}), 1);
  // A plain insert must not overwrite: the second row with level 1 breaks the primary key, and
  // SQLite's own exception comes through, not a RowError.
  EXPECT_THROW(sql::Insert(db, table, formats::LevelStat{1, "again", 0, false, std::nullopt, {}}), SQLite::Exception);
  EXPECT_EQ(sql::InsertOrReplace(db, table, formats::LevelStat{1, "replaced", 7, true, 12, {12}}), 1);

  // SQLite promises no row order without ORDER BY, and the checks below go by index.
  const auto all = sql::Select<formats::LevelStat>(db, "SELECT * FROM \"level \"\"stats\"\"\" ORDER BY level");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "replaced");
  EXPECT_TRUE(all[0].cleared);
  EXPECT_EQ(all[0].best, 12);
  EXPECT_EQ(all[1].times, (std::vector<int>{31, 40}));

  // With 6 bound, the replaced row (fails 7) matches and the other (fails 5) doesn't.
  const auto hard =
      sql::Select<formats::LevelStat>(db, "SELECT level, fails FROM \"level \"\"stats\"\"\" WHERE fails > ?", 6);
  ASSERT_EQ(hard.size(), 1u);
  EXPECT_EQ(hard[0].level, 1);
  EXPECT_EQ(hard[0].name, "");  // not selected: the default
  // Pasted into the SQL, this value would turn the condition into name = 'x' OR '1'='1' and return
  // both rows. Bound, it matches the one row that has this name.
  EXPECT_TRUE(
      sql::Select<formats::LevelStat>(db, "SELECT * FROM \"level \"\"stats\"\"\" WHERE name = ?", "x' OR '1'='1")
          .size() == 1);
  EXPECT_TRUE(sql::Select<formats::LevelStat>(db, "SELECT * FROM \"level \"\"stats\"\"\" WHERE name = ?", "' OR '1'='1")
                  .empty());
  // Execute returns the number of rows changed, here the one deleted.
  EXPECT_EQ(sql::Execute(db, "DELETE FROM \"level \"\"stats\"\"\" WHERE level = ?", 2), 1);
}

TEST_F(SqlRows, RefusesWhatDoesNotFitInsteadOfStoringItWrong) {
  // LevelStat has no field called id, so the key can't name a column.
  EXPECT_THROW(sql::CreateTable<formats::LevelStat>(db, table, {.primaryKey = {"id"}}), sql::RowError);
  sql::CreateTable<formats::Big>(db, "big");
  // The value is 2^64 - 1, and SQLite's largest integer is 2^63 - 1. A plain cast would store it
  // as -1.
  EXPECT_THROW(sql::Insert(db, "big", formats::Big{~uint64_t{0}}), sql::RowError);
  sql::CreateTable<formats::LevelStat>(db, table);
  // SQLite keeps text it can't convert even in an integer column, so the bad value gets in here
  // and the reader has to catch it.
  sql::Execute(db, "INSERT INTO \"level \"\"stats\"\"\" (level, fails, best) VALUES (?, ?, NULL)", 3, "many");
  try {
    sql::Select<formats::LevelStat>(db, "SELECT * FROM \"level \"\"stats\"\"\"");
    // Reached when Select returns without throwing; the try block is there because the message is
    // checked too.
    ADD_FAILURE() << "a text in an integer column was read";
  } catch (const sql::RowError& e) {
    EXPECT_THAT(e.what(), HasSubstr("fails: expected an integer, found 'many'"));
  }
}

}  // namespace
}  // namespace engine
