// Stand-ins for calls into libraries that have not landed; see pending.h.
#include "services/pending.h"

namespace services::pending {

std::string ApplicationIdentifier() { return "com.tanglet.game"; }

}  // namespace services::pending
