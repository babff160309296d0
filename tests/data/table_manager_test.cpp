// Tables by their managers: header names or positions, cell conversion, keys, and the shipped tables.
#include <fstream>

#include "data/data_fixture.h"
#include "data/json_data.h"
#include "data/tables.h"

namespace data {
namespace {

// Reads tables through their managers, first a made-up one and then those shipped with the game.
// Table writes a CSV file and relaunches; the first Ins() then builds the manager, which parses
// the rows, and later lookups go by each row's Key or by its position. A bad cell is logged and
// leaves its field at the default, while a bad or missing file throws TableError. The last tests
// compare the JSON sets behind RemoteContainer with the tables and check how they fail.
struct SampleRow {
  int32_t rid = 0;
  std::string layout;
  int32_t pairs = 0;
  bool flag = false;
  std::vector<int32_t> list;
  std::map<int32_t, float> weights;
  // The key comes from the parsed number and not from the cell's text, so the cell " -4 " is found
  // as "-4".
  std::string Key() const { return std::to_string(rid); }
};
// These names are matched against the header; if none of them occurs there, their order decides
// which column each field takes.
TANGLET_RECORD(SampleRow, rid, layout, pairs, flag, list, weights);

class SampleMgr : public NamedTableManager<SampleRow, SampleMgr> {
 public:
  // The name is a path below the csv folder without its extension: this one leads to
  // csv/Test/sample.csv.
  static std::string_view TableName() { return "Test/sample"; }
  int inits = 0;

 protected:
  void Init() override { ++inits; }
};

class TableManagerTest : public testing::DataTest {
 protected:
  void Table(const std::string& text) {
    assets = DataDir() / "assets";
    std::filesystem::create_directories(assets / "csv" / "Test");
    std::ofstream(assets / "csv" / "Test" / "sample.csv") << text;
    // The relaunch drops managers built earlier, so the next Ins() reads the text just written.
    // The assets folder has to be set before it.
    Relaunch();
  }
  const SampleRow& Row(std::string_view key) {
    const SampleRow* row = SampleMgr::Ins().GetModel(key);
    // A missing row ends the test with its key in the message, where a null pointer would crash
    // it.
    if (!row) throw std::runtime_error("no row " + std::string(key));
    return *row;
  }
};

TEST_F(TableManagerTest, ColumnsGoByHeaderNameAndCellsConvertByFieldType) {
  Table(
      "rid,layout,pairs,flag,list,weights\n"
      "7,\"5*8\",12,1,\"1,2,,3\",\"1,0.5|2.9,2\"\n"
      "8,,null,0\n"
      "9\n"
      " -4 ,x, +3 ,true,\"1,a\",\"1,1|1,2\"\n");
  // Init runs once for the whole table and not once for each of the four rows.
  EXPECT_EQ(SampleMgr::Ins().inits, 1);
  EXPECT_EQ(SampleMgr::Ins().GetAllModeCount(), 4);
  EXPECT_EQ(Row("7").layout, "5*8");
  EXPECT_EQ(Row("7").pairs, 12);
  EXPECT_TRUE(Row("7").flag);
  // The empty item between the two commas is skipped.
  EXPECT_EQ(Row("7").list, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Row("7").weights, (std::map<int32_t, float>{{1, 0.5f}, {2, 2.f}}));  // keys read as floats, truncated
  EXPECT_EQ(Row("8").layout, "");
  // The text null reads as 0 and is no bad cell: it is not among the three reported below.
  EXPECT_EQ(Row("8").pairs, 0);
  EXPECT_EQ(Row("9").layout, "");  // fewer cells: the rest keep their constructed values
  // Blanks and signs around numbers; "true" is no bool; a bad list or a repeated key is a bad cell.
  EXPECT_EQ(Row("-4").pairs, 3);
  EXPECT_FALSE(Row("-4").flag);
  // One bad item costs the whole list: the 1 before the a is not kept.
  EXPECT_TRUE(Row("-4").list.empty());
  EXPECT_TRUE(Row("-4").weights.empty());
  // Columns are counted from 1 in the report, so flag, the fourth, is Column=4.
  EXPECT_TRUE(Logged("Table", "ParseError: Column=4 Name=flag Want=Boolean Get=true Line= -4 ,x, +3 ,true,"));
  EXPECT_EQ(Lines("Table").size(), 6u);  // three bad cells, two lines each
  EXPECT_EQ(SampleMgr::Ins().GetModel("10"), nullptr);
}

TEST_F(TableManagerTest, AnEmptyHeaderNameShiftsTheColumnsAfterIt) {
  Table("rid,,layout,pairs\n7,x,5*8,12\n");
  // The blank name is dropped but its cell is not. The names rid, layout, pairs therefore meet the
  // cells 7, x, 5*8, and pairs gets a text that is no number and stays 0.
  EXPECT_EQ(Row("7").layout, "x");
  EXPECT_EQ(Row("7").pairs, 0);
  EXPECT_TRUE(Logged("Table", "Name=pairs Want=Int32 Get=5*8"));
}

TEST_F(TableManagerTest, AHeaderThatNamesNoFieldIsReadByPosition) {
  // Names are matched with their case, so ID, Layout and Pairs match nothing and the cells are
  // taken in field order.
  Table("ID,Layout,Pairs\n7,5*8,12\n");
  EXPECT_EQ(Row("7").layout, "5*8");
  EXPECT_EQ(Row("7").pairs, 12);
}

TEST_F(TableManagerTest, RepeatedKeysAndRangesOfRows) {
  Table("rid,pairs\n1,1\n2,2\n1,3\n4,4\n5,5\n");
  auto& table = SampleMgr::Ins();
  // A lookup by key gives the last of the repeated rows, 1,3, while the full list keeps all five
  // rows.
  EXPECT_EQ(Row("1").pairs, 3);
  EXPECT_EQ(table.GetAllModel().size(), 5u);
  EXPECT_EQ(table.GetAllModel([](const SampleRow& r) { return r.rid == 1; }).size(), 2u);
  ASSERT_TRUE(table.GetSomeModel(3, 100));
  // Rows are counted from 0: from row 3 there are two left, 4,4 and 5,5, and the far end is cut to
  // the table.
  EXPECT_EQ(table.GetSomeModel(3, 100)->size(), 2u);
  ASSERT_TRUE(table.GetSomeModel(5, 6));
  // A start equal to the number of rows is still accepted and gives an empty range; one further
  // gives no range at all.
  EXPECT_TRUE(table.GetSomeModel(5, 6)->empty());
  EXPECT_FALSE(table.GetSomeModel(6, 7));
}

TEST_F(TableManagerTest, ATableThatFailsKeepsNoManagerAndIsTriedAgain) {
  // Text after a closing quote breaks the CSV form, and that fails the whole table, not just one
  // cell.
  Table("rid,layout\n1,\"a\"b\n");
  EXPECT_THROW(SampleMgr::Ins(), TableError);
  EXPECT_FALSE(SampleMgr::Exists());
  std::ofstream(assets / "csv" / "Test" / "sample.csv") << "rid,layout\n1,ok\n";
  // Since no half-built manager was kept, the repaired file is read without a relaunch.
  EXPECT_EQ(Row("1").layout, "ok");
  std::filesystem::remove(assets / "csv" / "Test" / "sample.csv");
  // Now a manager exists and would go on answering, so the missing file shows only after a
  // relaunch.
  Relaunch();
  EXPECT_THROW(SampleMgr::Ins(), TableError);
}

// Every table of game data's rows reads from the shipped files without a bad cell.
class ShippedTablesTest : public testing::DataTest {};

TEST_F(ShippedTablesTest, EveryTableReadsCleanly) {
  EXPECT_EQ(CsvFunctionOpenMgr::Ins().GetModel("8")->threshold, 30);
  EXPECT_GT(CsvGameTunerTimeLimitMgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvLayoutBombTimeMgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvLevelLimitMgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvSkillLevelLimitMgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvStandardTimeIncrementMgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvStandardTimeLimitMgr::Ins().GetAllModeCount(), 0);
  // The two star tables are counted together, so one of them may be empty.
  EXPECT_GT(CsvStarLevelMgr::Ins().GetAllModeCount() + CsvStarLevel4Mgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvTemplateLayoutMgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvbombTimeMgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvLevelLayoutMgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvLevelMechanismMgr::Ins().GetAllModeCount(), 0);
  EXPECT_GT(CsvLevelMoveMgr::Ins().GetAllModeCount(), 0);
  EXPECT_EQ(CsvLevelLayoutMgr::TableName(), "csvLevelLayout1");
  EXPECT_EQ(CsvLevelMechanismMgr::TableName(), "csvLevelMechanism_exp31_A");
  // This comes last because it judges the log of all the loads above. The first line is fetched
  // only if the check fails, when there is one.
  EXPECT_TRUE(Lines("Table").empty()) << Lines("Table").front();
}

TEST_F(ShippedTablesTest, JsonSetsAnswerByLevelAndAgreeWithTheTables) {
  EXPECT_GT(RemoteContainer::GetDDavertion(), 0);
  EXPECT_TRUE(Logged("Game", "[Load Module]尝试获取Dda本地配表"));
  const auto a = RemoteContainer::GetLevelScores();
  const auto b = RemoteContainer::GetLevelScores();
  EXPECT_EQ(a.Ability_list, b.Ability_list);
  EXPECT_FALSE(a.Ability_list.empty());
  // The addresses are compared: levels 1 and 99 get the very same entry.
  EXPECT_EQ(&RemoteContainer::GetSkilledTimes(1), &RemoteContainer::GetSkilledTimes(99));
  EXPECT_FALSE(RemoteContainer::GetBombTimes().empty());
  const auto* layout = RemoteContainer::GetLevelLayout(1);
  ASSERT_NE(layout, nullptr);
  // The level's layout is kept in a JSON set and in a table, and the two have to agree.
  EXPECT_EQ(layout->layout, CsvLevelLayoutMgr::Ins().GetModel("1")->layout);
  EXPECT_EQ(RemoteContainer::GetLevelLayout(-5), nullptr);
  ASSERT_NE(RemoteContainer::GetLevelMechanism(1), nullptr);
  // The default sets built from the tables say what the shipped sets say.
  EXPECT_EQ(RemoteContainer::GetDefaultLayoutValue().levelLayouts.size(),
            size_t(CsvLevelLayoutMgr::Ins().GetAllModeCount()));
  const auto dda = RemoteContainer::GetDefaultDdaValue(a);
  EXPECT_EQ(dda._levelScores.size(), 12u);
  EXPECT_EQ(dda.dataVersion, 3);
}

TEST(JsonRows, MovementWeightsAndWrappers) {
  const LevelMoveData move(CsvLevelMove{1, 0, 0, 1, 2, 3, 4, 1});
  EXPECT_EQ(move.GetProbability(), (std::vector<int32_t>{1, 2, 3, 4}));
  // The total is the sum of the four weights: 1 + 2 + 3 + 4 = 10.
  EXPECT_EQ(move.GetTotalWeight(), 10.f);
  const std::string json = JsonHelper::ToJson(std::vector<BombTimeData>{BombTimeData(CsvbombTime{20, 45})});
  // A list is wrapped in an object with an Items field, the same form the remote layouts arrive
  // in.
  EXPECT_EQ(json, R"({"Items":[{"skillid":20,"bombTime":45}]})");
  EXPECT_EQ(JsonHelper::FromJson<BombTimeData>(json).at(0).bombTime, 45);
  // Unreadable text gives an empty list and no exception, so a caller cannot tell it from a list
  // without rows.
  EXPECT_TRUE(JsonHelper::FromJson<BombTimeData>("{").empty());
}

class MissingJsonTest : public testing::DataTest {};

TEST_F(MissingJsonTest, WithoutTheSkillTimesNoDifficultyLookupWorks) {
  assets = DataDir() / "assets";
  std::filesystem::create_directories(assets / "jsondata");
  std::filesystem::copy_file(AssetDir() / "jsondata" / "DdaConfig.json", assets / "jsondata" / "DdaConfig.json");
  Relaunch();
  // The difficulty file is in place, yet its version cannot be read: the lookup needs the skill
  // times as well.
  EXPECT_THROW(RemoteContainer::GetDDavertion(), TableError);
  std::filesystem::copy_file(AssetDir() / "jsondata" / "JsonSkillLevelTime.json",
                             assets / "jsondata" / "JsonSkillLevelTime.json");
  EXPECT_GT(RemoteContainer::GetDDavertion(), 0);  // nothing was kept: the next lookup tries again
}

}  // namespace
}  // namespace data
