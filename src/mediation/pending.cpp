// Temporary bodies of pending.h, until the folders that own them land: fixed answers of a desktop run.
#include "mediation/pending.h"

namespace mediation::pending {

bool IsDevelopmentBuild() { return false; }

}  // namespace mediation::pending
