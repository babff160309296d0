// Consumables: a named counter of the player (coins, a tool, stars, event items), bound to one integer of the
// settings store and written at every change. The definition still lives in game data's stand-in, included here,
// until it moves into this file.
#pragma once

#include "data/pending_consumables.h"
