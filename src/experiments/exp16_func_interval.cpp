// The tool and mechanism guide checks are rows over two helpers: a tool guide keys on the tool's unlock level, a
// mechanism guide on the level's mechanism row.
#include "experiments/exp16_func_interval.h"

#include "data/json_data.h"
#include "data/player_config.h"
#include "data/tables.h"
#include "services/analysis_util.h"

namespace experiments {
namespace {

using data::Flag;
using data::PlayerConfig;

// Answers whether a tool or mechanism guide is due at a level, and looks up the level at which a
// function opens. Each tool check passes a constant row to one helper, which compares the level
// with the function table; each mechanism check names a column of the level's mechanism row. Both
// helpers read the player's triggered flag but do not set it, so a guide stays due until the flag
// is set elsewhere.
struct ToolGuide {
  std::string_view rowKey;
  Flag triggered;
  void (services::AnalysisUtil::*report)();
};
constexpr ToolGuide kShuffle{"3", Flag::ShuffleToolGuideIsTriggered,
                             &services::AnalysisUtil::send_guide_switchposition};
constexpr ToolGuide kMagic{"2", Flag::MagecToolGuideIsTriggered, &services::AnalysisUtil::send_guide_removebomb};
constexpr ToolGuide kFind{"4", Flag::FindToolGuideIsTriggered, &services::AnalysisUtil::send_guide_zoomin};

// A positive answer also sends the guide's analytics event, so calling this twice before the flag
// is set reports twice.
bool CheckToolGuide(const ToolGuide& guide, int32_t currentLevel) {
  const auto* row = data::SingletonIns<data::CsvFunctionOpenMgr>::Ins().GetModel(guide.rowKey);
  // The level must equal the threshold: with a threshold of 12, level 13 no longer brings up the
  // guide, even if it was not shown at 12.
  if (!row || currentLevel != row->threshold || PlayerConfig::Get(guide.triggered)) return false;
  (services::AnalysisUtil::Instance().*guide.report)();
  return true;
}

// The member pointer picks the column to test. A count of 2 with the flag unset gives true; a
// count of 0 or a level without a row gives false. Unlike the tool check, this one reports
// nothing.
bool CheckMechanismGuide(int32_t currentLevel, int32_t data::LevelMechanismData::* count, Flag triggered) {
  const auto* row = data::RemoteContainer::GetLevelMechanism(currentLevel);
  return row && row->*count > 0 && !PlayerConfig::Get(triggered);
}

}  // namespace

void Exp16FuncInterval::InitExp() { InitFunctionData(); }

void Exp16FuncInterval::InitFunctionData() {
  // Keeps a pointer to the manager's own array, not a copy, so the array must outlive this
  // object's use of it.
  _csvFunctionOpens = &data::SingletonIns<data::CsvFunctionOpenMgr>::Ins().mModelArray;
}

// Loads the table pointer on first use, so InitExp need not be called beforehand. An unknown type
// gives 0, which a caller cannot tell apart from a row whose threshold is 0.
int32_t Exp16FuncInterval::GetFunctionThreshold(int32_t type) {
  if (!_csvFunctionOpens) InitExp();
  for (const auto& row : *_csvFunctionOpens)
    if (row.id == type) return row.threshold;
  return 0;
}

bool Exp16FuncInterval::CheckShuffleGuid(int32_t currentLevel) { return CheckToolGuide(kShuffle, currentLevel); }
bool Exp16FuncInterval::CheckMagicGuid(int32_t currentLevel) { return CheckToolGuide(kMagic, currentLevel); }
bool Exp16FuncInterval::CheckFindGuid(int32_t currentLevel) { return CheckToolGuide(kFind, currentLevel); }
// There is no rocket tool guide: the answer is false at every level.
bool Exp16FuncInterval::CheckRocketToolGuid(int32_t) { return false; }

bool Exp16FuncInterval::CheckLevelRock(int32_t currentLevel) {
  return CheckMechanismGuide(currentLevel, &data::LevelMechanismData::rocket, Flag::LevelRockGuideIsTriggered);
}
bool Exp16FuncInterval::CheckLevelBomb(int32_t currentLevel) {
  return CheckMechanismGuide(currentLevel, &data::LevelMechanismData::bomb, Flag::LevelBombGuideIsTriggered);
}
bool Exp16FuncInterval::CheckLevelCountDown(int32_t currentLevel) {
  // The countdown guide goes by the regenerate column.
  return CheckMechanismGuide(currentLevel, &data::LevelMechanismData::regenerate, Flag::LevelCountDownGuideIsTriggered);
}

}  // namespace experiments
