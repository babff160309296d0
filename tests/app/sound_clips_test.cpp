// The built sound clips: every clip that the clip table names is a 16-bit PCM WAV file that decodes, lasts, and is
// heard (its loudest sample well above silence, none at full scale), so a note list that renders nothing shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/launch_options.h"
#include "engine/audio/wav.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// The samples of the file's "data" chunk; empty when there is none.
std::string_view Samples(std::string_view bytes) {
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + 4 + i])); };
    const uint32_t size = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    if (bytes.substr(at, 4) == "data") return bytes.substr(at + 8, std::min<size_t>(size, bytes.size() - at - 8));
    at += 8 + size + (size & 1u);
  }
  return {};
}

// The loudest sample of 16-bit little-endian PCM, in decibels below full scale.
double PeakDecibels(std::string_view samples) {
  int peak = 0;
  for (size_t i = 0; i + 1 < samples.size(); i += 2) {
    const auto value = int16_t(uint16_t(static_cast<unsigned char>(samples[i])) |
                               uint16_t(static_cast<unsigned char>(samples[i + 1])) << 8);
    peak = std::max(peak, std::abs(int(value)));
  }
  return peak == 0 ? -200.0 : 20.0 * std::log10(peak / 32768.0);
}

TEST(SoundClipsTest, EveryListedClipDecodesAndIsHeard) {
  std::string error;
  const auto assets = app::FindAssets(error);
  ASSERT_TRUE(assets) << error;
  const fs::path audio = *assets / "audio";
  std::ifstream table(audio / "clips.txt");
  ASSERT_TRUE(table) << "no clip table in " << audio;

  int clips = 0;
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream words(line);
    std::string name, path;
    if (!(words >> name) || name.starts_with('#') || !(words >> path)) continue;
    SCOPED_TRACE(name + " " + path);
    ++clips;
    const std::string bytes = support::ReadAll(audio / path);
    const auto info = engine::ReadWavInfo(bytes);
    ASSERT_TRUE(info) << "not a WAV file";
    EXPECT_EQ(info->format, 1);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_GT(info->seconds, 0.2);
    const double peak = PeakDecibels(Samples(bytes));
    EXPECT_GT(peak, -30.0) << "silent or nearly so";
    EXPECT_LT(peak, -0.1) << "clipped";
  }
  EXPECT_GT(clips, 40);
}

}  // namespace
