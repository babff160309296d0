// What the shell asks of other folders that have no run-wide entry for it yet: progression's per-level star store
// (a data asset nobody registers by address yet) and the experiments' start-up of their local switches. Each body in
// outside.cpp is a stand-in that goes once the owner provides the entry.
#pragma once

#include <cstdint>
#include <optional>

namespace shell::outside {

// First-run star migration: open level := level, total stars := level x 3 - 3.
void SetTotalStars(int32_t level);
// A level's best stars.
int32_t LevelStars(int32_t level);
// The first level of a chapter of the world trip's chapter table; none for a chapter it lacks.
std::optional<int32_t> ChapterStartLevel(int32_t chapter);
// The local experiment switches of the start-up (ExpManager.InitExp).
void InitLocalExperiments();

}  // namespace shell::outside
