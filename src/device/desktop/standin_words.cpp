// The translation that the application lends the stand-ins, kept for the run.
#include "device/desktop/standin_words.h"

#include "engine/core/run_local.h"

namespace device {

namespace {
engine::RunLocal<Translation> translation;
}

void SetTranslation(Translation given) { *translation = std::move(given); }

std::string Words(std::string_view english) {
  const Translation& translate = *translation;
  return translate ? translate(english) : std::string(english);
}

}  // namespace device
