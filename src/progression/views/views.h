// Progression's registration and its run-wide data assets: the star store, the milestone star amount and the
// milestone factory, each one object for the run, reached here by the game's code.
#pragma once

namespace progression {

class MileStoneItemFactory;
class NormalStarSO;
class NormalStarSaveSystem;

// Data assets, channels, templates and scenes by address; the app calls it once a run.
void RegisterViews();
void RegisterData();
// The world trip's templates and its map scene.
void RegisterMapViews();

// The linked data assets (loaded, and linked to each other, on first use).
MileStoneItemFactory& Factory();
NormalStarSO& StarAmount();
NormalStarSaveSystem& StarStore();

}  // namespace progression
