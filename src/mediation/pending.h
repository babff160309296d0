// What the mediation layer needs of folders whose headers have not landed yet, declared here with temporary
// bodies in pending.cpp; each goes once its owner's header is in (then the call moves to that header).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mediation::pending {

// Whether this is a development build (the engine's flag).
bool IsDevelopmentBuild();

}  // namespace mediation::pending
