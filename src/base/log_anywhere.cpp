// Lines from other threads reach the engine log through the main thread.
#include "base/log_anywhere.h"

#include <cstdio>

#include "engine/core/application.h"

namespace base {

void LogAnywhere(engine::LogLevel level, std::string_view category, std::string text) {
  if (!engine::Application::Exists()) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(category.size()), category.data(), text.c_str());
    return;
  }
  auto& app = engine::Application::Current();
  if (app.IsMainThread()) {
    engine::Log(level, category, text);
    return;
  }
  app.PostNextFrame(
      [level, category = std::string(category), text = std::move(text)] { engine::Log(level, category, text); });
}

}  // namespace base
