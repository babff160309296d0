// The world-trip play hook: the two shared values come by address when the play scene is made; the start reports
// and clears them.
#include "services/game_analysis_handler.h"

#include "base/small_utilities.h"
#include "engine/scene/assets.h"
#include "experiments/experiment_switches.h"
#include "services/analysis_util.h"
#include "shell/event_channels.h"

namespace services {

void GameAnalysisHandler::Awake() { LoadValues(); }

void GameAnalysisHandler::LoadValues() {
  auto& assets = engine::Assets::Instance();
  if (!sceneFrom && !sceneFromReference.empty()) sceneFrom = assets.Load<base::StringVariable>(sceneFromReference);
  if (!sceneLevel && !sceneLevelReference.empty()) sceneLevel = assets.Load<shell::IntVariable>(sceneLevelReference);
}

void GameAnalysisHandler::OnStart() {
  LoadValues();  // references set after the component was made
  if (!experiments::Exp32Manager::Instance().IsExpB()) return;
  if (!sceneFrom || !sceneLevel || !sceneFrom->value || sceneLevel->Value < 0) return;
  AnalysisUtil::Instance().Send_worldTrip_game_play(*sceneFrom->value, sceneLevel->Value);
  sceneFrom->Reset();
  sceneLevel->Reset();
}

}  // namespace services
