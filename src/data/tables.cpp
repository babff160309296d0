// Row operations of the built-in tables and the names of the tables that follow an experiment group.
#include "data/tables.h"

#include "experiments/experiment_switches.h"

namespace data {

// Gives the text that CsvGameTunerTimeLimit uses as its key, so the result can be passed to that
// table's GetModel. The order of the arguments counts: column 5 with row 6 gives "5*6", while 6
// with 5 falls through to "n*n".
std::string CsvGameTunerTimeLimit::CountToLayout(int32_t column, int32_t row) {
  struct Size {
    int32_t column, row;
    const char* text;
  };
  static constexpr Size kSizes[] = {{5, 6, "5*6"},   {5, 8, "5*8"},   {6, 8, "6*8"},
                                    {6, 10, "6*10"}, {7, 10, "7*10"}, {7, 12, "7*12"}};
  for (const auto& s : kSizes)
    if (s.column == column && s.row == row) return s.text;
  return "n*n";
}

// Index i stands for entry i of kSizes in CountToLayout, so the two orders must stay in step: 3 is
// 6*10 in both.
int32_t CsvSkillLevelLimit::GetIndexValue(int32_t layoutIndex) const {
  switch (layoutIndex) {
    case 0: return col5row6;
    case 1: return col5row8;
    case 2: return col6row8;
    case 3: return col6row10;
    case 4: return col7row10;
    case 5: return col7row12;
    default: return 0;
  }
}

// Uses the same numbering as CsvSkillLevelLimit; 0 and 2 have no column here and give 0.
int32_t CsvLayoutBombTime::GetIndexValue(int32_t layoutIndex) const {
  switch (layoutIndex) {
    case 1: return col5row8;
    case 3: return col6row10;
    case 4: return col7row10;
    case 5: return col7row12;
    default: return 0;
  }
}

// Prepare asks for the name once, so a group that changes after the first Ins() does not reload
// the rows.
std::string_view CsvLevelLayoutMgr::TableName() {
  if (experiments::Exp17Manager::Instance().IsExpB()) return "csvLevelLayout2";
  if (experiments::Exp17Manager::Instance().IsExpC()) return "csvLevelLayout3";
  return "csvLevelLayout1";
}
std::string_view CsvLevelMechanismMgr::TableName() {
  return experiments::Exp31Manager::Instance().IsExpB() ? "csvLevelMechanism_exp31_B" : "csvLevelMechanism_exp31_A";
}
std::string_view CsvLevelMoveMgr::TableName() {
  return experiments::Exp31Manager::Instance().IsExpB() ? "csvLevelMove_exp31_B" : "csvLevelMove_exp31_A";
}

}  // namespace data
