// The database archive: its file, connections that share it, rows in their base type's table, queries built from
// checked columns and bound arguments, and the asynchronous forms with their lock.
#include "base/archive/sqlite_archive.h"

#include "base/base_fixture.h"

namespace base::archive {
namespace {

struct Score {
  int64_t id = 0;
  std::string player;
  int points = 0;
  std::optional<double> ratio;
};
// Has no table mapping of its own, and its extra field is not a column of the base table.
struct BonusScore : Score {
  int bonus = 5;
};

}  // namespace

// The specialisation has to stand in the namespace of the primary template, which is why the
// unnamed namespace is closed before it and opened again after.
template <>
struct TableMapping<Score> {
  static constexpr const char* kName = "scores";
  // The columns form a tuple because each has its own member type. The optional ratio has no
  // kNotNull flag, so a row without one can be stored.
  static auto Columns() {
    return std::make_tuple(Column<Score, int64_t>{"id", &Score::id, kPrimaryKey | kAutoIncrement},
                           Column<Score, std::string>{"player", &Score::player, kNotNull},
                           Column<Score, int>{"points", &Score::points},
                           Column<Score, std::optional<double>>{"ratio", &Score::ratio});
  }
};

namespace {

class SqliteArchiveTest : public testing::BaseTest {
 protected:
  std::shared_ptr<ISqliteArchive> archive = Archives::GetArchive<ISqliteArchive>("stats");
};

TEST_F(SqliteArchiveTest, RowsGoToTheTableOfTheirTypeAndConnectionsShareTheFile) {
  EXPECT_EQ(engine::Path(archive->FilePath()), DataDir() / "SQLite3" / "stats.db");
  auto first = archive->Establish();
  auto second = archive->Establish();
  first->CreateTable<Score>();
  // The id 0 is a placeholder: the insert writes the generated key back into the row, and the
  // later update and delete find the row by it.
  Score a{0, "ada", 30, 0.5};
  EXPECT_EQ(first->Insert<Score>(a), 1);
  EXPECT_EQ(a.id, 1);
  BonusScore b;
  b.player = "bob";
  b.points = 20;
  EXPECT_EQ(second->Insert<Score>(b), 1);  // a derived row lands in the base table
  std::vector<Score> more = {{0, "cy", 10, std::nullopt}, {0, "di", 40, 2.0}};
  EXPECT_EQ(first->InsertAll<Score>(more), 2);

  // Where and OrderBy leave this query object as it is, so it can be used again below and still
  // counts the whole table.
  auto table = second->Table<Score>();
  EXPECT_EQ(table.Count(), 4);
  // Of 30, 20, 10 and 40 points, three reach 20; in descending order they are di, ada, bob.
  auto top = table.Where("points >= ?", {int64_t{20}}).OrderByDescending("points").ToList();
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].player, "di");
  EXPECT_EQ(top[2].player, "bob");
  EXPECT_FALSE(table.First("player = ?", {std::string("cy")}).ratio);
  // ElementAt counts from zero: ascending points are 10, 20, 30, 40, so index 1 is bob.
  EXPECT_EQ(table.OrderBy("points").ElementAt(1).player, "bob");
  EXPECT_FALSE(table.FirstOrDefault("player = ?", {std::string("nobody")}));
  EXPECT_THROW(table.First("player = ?", {std::string("nobody")}), InvalidOperation);
  // A column name cannot be a bound argument in SQL, so text that names no column is refused with
  // an error of its own.
  EXPECT_THROW(table.OrderBy("points; DROP TABLE scores"), ArgumentError);
  EXPECT_EQ(first->ExecuteScalar<int64_t>("SELECT SUM(points) FROM scores"), 100);
  EXPECT_THAT(first->QueryScalars<std::string>("SELECT player FROM scores ORDER BY player"),
              ::testing::ElementsAre("ada", "bob", "cy", "di"));
  a.points = 31;
  EXPECT_EQ(first->Update(a), 1);
  EXPECT_EQ(second->Query<Score>("SELECT * FROM scores WHERE id = ?", {a.id}).at(0).points, 31);
  // Only cy, with 10 points, is below 15. With ada deleted next, bob and di are the two rows that
  // the rollback must bring back.
  EXPECT_EQ(table.Delete("points < ?", {int64_t{15}}), 1);
  EXPECT_EQ(first->Delete<Score>(a.id), 1);

  first->BeginTransaction();
  EXPECT_TRUE(first->IsInTransaction());
  first->DeleteAll<Score>();
  first->Rollback();
  EXPECT_EQ(table.Count(), 2);
  // kNotNull becomes a constraint of the table itself, so it also holds for raw SQL that bypasses
  // the mapping.
  EXPECT_THROW(first->Execute("INSERT INTO scores(player) VALUES (NULL)"), SQLite::Exception);
  first.reset();
  second.reset();
  Relaunch();
  EXPECT_EQ(Archives::GetArchive<ISqliteArchive>("stats")->Establish()->Table<Score>().Count(), 2);
}

TEST_F(SqliteArchiveTest, AsyncFormsRunUnderTheLockAndCarryTheirFailures) {
  auto db = archive->EstablishAsync();
  Await(db->CreateTableAsync<Score>());
  EXPECT_EQ(Await(db->InsertAsync(Score{0, "ada", 3, std::nullopt})), 1);
  // The failure does not surface at the call: it stays in the pending result until Get throws it.
  auto missing = db->TableAsync<Score>().Where("player = ?", {std::string("none")}).FirstAsync();
  FramesUntil([&] { return missing.Done(); });
  EXPECT_THROW(missing.Get(), InvalidOperation);
  EXPECT_EQ(Await(db->TableAsync<Score>().CountAsync()), 1);  // the failed read released the lock
  EXPECT_THROW(Await(db->QueryAsync<Score>("SELECT * FROM nowhere")), SQLite::Exception);
}

TEST_F(SqliteArchiveTest, AClosedArchiveRefusesConnectionsButStillReads) {
  // Getting an archive creates no file; the first connection does. Until then a read throws at the
  // call itself rather than through its pending result.
  EXPECT_THROW(archive->ReadAllAsync(), FileNotFound);
  archive->Establish()->CreateTable<Score>();
  archive->Dispose();
  EXPECT_THAT([&] { archive->Establish(); }, ::testing::ThrowsMessage<ArgumentError>("Archive is Disposed!"));
  // Unlike Establish, a write on a disposed archive does not throw but returns a result that has
  // already failed.
  EXPECT_TRUE(archive->WriteAllAsync("x").Failed());
  // The first 15 characters of the fixed header that every SQLite 3 database file starts with.
  EXPECT_EQ(Await(archive->ReadAllAsync()).substr(0, 15), "SQLite format 3");
  auto reopened = Archives::GetArchive<ISqliteArchive>("stats");
  // A disposed archive is not handed out again, so the same name gives a new object. The table
  // made through the old one is still in the file, hence a count of 0 rather than an error.
  EXPECT_NE(reopened, archive);
  EXPECT_EQ(reopened->Establish()->Table<Score>().Count(), 0);
}

}  // namespace
}  // namespace base::archive
