// The level screen's looks: the "Game" scene and the templates it and its controller make (top bar and timer
// view, tool buttons, combo banner, stars, path pieces, tutorial and error items). RegisterViews, called by the
// app, registers them all; the builders are split over the files of this folder.
#pragma once

#include <string_view>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace play {

class GameController;
class FunctionButton;

// Registers the scene "Game" and every template of the level screen.
void RegisterViews();

namespace views {

// The whole play scene: backgrounds, the board's layers, the top and bottom bars, the effects and the canvases
// that the panel stack uses.
void BuildGameScene(engine::Scene& scene);

// The top bar under `canvas`, wired into the controller's GameTop.
void BuildTopBar(engine::Node& canvas, GameController& game);
// "General/GameTime" and "General/GameTimeB": the clock pill; `newLook` is the B look.
void BuildGameTime(engine::Node& root, bool newLook);

// The six booster buttons in the bottom bar; `newLook` is the B look (experiment 35).
void BuildBottomBar(engine::Node& canvas, GameController& game, bool newLook);

// The combo display under `parent`, wired into the controller.
void BuildComboDisplay(engine::Node& parent, GameController& game);

// "Panel/ChallengeInfo": the introduction before the first challenge level.
void BuildChallengeInfo(engine::Node& root);

// Templates of the board area.
void BuildStar(engine::Node& root);         // "Play/Star": a flying star with its child "HitParticle"
void BuildComboBanner(engine::Node& root);  // "Play/Combo": a tier word on a slab that pops and ends itself
void BuildPathPiece(engine::Node& root);    // "Board/Line": a glowing piece of a hint or removal path
void BuildPathPoint(engine::Node& root);    // "Board/Point": a corner spark of a hint path
void BuildGuidePiece(engine::Node& root);   // "Guide/Line"
void BuildGuidePoint(engine::Node& root);   // "Guide/Point"
void BuildGuideTurn(engine::Node& root);    // "Guide/Reflection": a numbered green turn marker
void BuildHand(engine::Node& root);         // "Guide/Hand"
void BuildGuideTip(engine::Node& root);     // "Guide/GuideTip"
void BuildGuideSkip(engine::Node& root);    // "Guide/GuideSkip"
void BuildRedLine(engine::Node& root);      // "Guide/RedLine"
void BuildRedTurnLine(engine::Node& root);  // "Guide/RedTurnLine"
void BuildRedPoint(engine::Node& root);     // "Guide/RedPoint"
void BuildRedBgPoint(engine::Node& root);   // "Guide/RedBgPoint"
void BuildErrorPoint(engine::Node& root);   // "Guide/ErrorPoint"

// A node of `size` centred in `parent` (a layer of the board's space: anchored positions are board units).
engine::Node& Centred(engine::Node& parent, std::string_view name, float width, float height);

}  // namespace views
}  // namespace play
