/*
 * Stores each text before passing it on, so Text() still has an answer when no system reader is
 * set.
 */
#include "engine/ui/clipboard.h"

#include "engine/core/run_local.h"

namespace engine {

Clipboard& Clipboard::Instance() {
  static RunLocal<Clipboard> instance;
  return *instance;
}

void Clipboard::SetText(std::string text) {
  text_ = std::move(text);
  if (systemSet) systemSet(text_);
}

std::string Clipboard::Text() const { return systemGet ? systemGet() : text_; }

}  // namespace engine
