// Reading JSON from outside the program (files of the data folder, remote values, answers of the phone's
// services) with the JSON library, refusing text nested deeper than any real file (json.h) before the library
// builds a value that its own recursive writer and copies could not walk.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "engine/io/json.h"

namespace engine {

// A discarded value when the text is not JSON or nests too deep, as the library's parse without exceptions gives.
template <class Json = nlohmann::ordered_json>
Json ParseOutsideJson(std::string_view text) {
  if (JsonDeeperThan(text)) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, false);
}

// The same for callers that take a parse failure as an exception.
template <class Json = nlohmann::ordered_json>
Json ParseOutsideJsonOrThrow(std::string_view text) {
  if (JsonDeeperThan(text)) throw std::runtime_error(JsonTooDeepError());
  return Json::parse(text);
}

}  // namespace engine
