// Logging from any thread: the engine log is written on the main thread only, so a line from another thread (a
// file step of an archive, a logger on a worker) is handed to the main thread and written during its next frame.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace base {

void LogAnywhere(engine::LogLevel level, std::string_view category, std::string text);

}  // namespace base
