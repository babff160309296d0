// A random element of a list, drawn from the run's one generator (the board's picks of tiles and pictures).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/application.h"

namespace board {

// The list must not be empty.
template <class T>
T& RandomElement(std::vector<T>& from) {
  return from[static_cast<size_t>(engine::Application::Current().Rng().Range(0, static_cast<int32_t>(from.size())))];
}

}  // namespace board
