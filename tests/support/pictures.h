// Pictures in tests: the shipped art for a run, and a screenshot that a person can keep and look at
// (TANGLET_KEEP_SHOTS names a folder that receives a copy of every picture taken).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tanglet::testing {

// Points the run's art at the shipped assets; false (with `error`) when they cannot be found.
bool UseShippedArt(std::string& error);

// Draws the current scenes at 540 x 960 into `folder`/`name`.png and returns its size in bytes (0: not written).
uintmax_t TakePicture(const std::filesystem::path& folder, const std::string& name);

}  // namespace tanglet::testing
