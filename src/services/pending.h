// What this folder asks of libraries that are not here yet. Each body in pending.cpp is a stand-in that goes once
// the owning library lands.
#pragma once

#include <string>

namespace services::pending {

// The identifier the application runs under.
std::string ApplicationIdentifier();

}  // namespace services::pending
