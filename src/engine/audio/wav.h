// What the mixer needs to know of a WAV file without a sound device: its format and its length. The bytes are
// checked at every step; a file that does not hold a whole header is no sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct WavInfo {
  uint16_t format;  // 1: integer PCM, 3: float, 0xFFFE: extensible
  uint16_t channels;
  uint32_t sampleRate;
  uint16_t bitsPerSample;
  uint32_t dataBytes;  // of sound data present (a cut file counts what it has)
  double seconds;
};

std::optional<WavInfo> ReadWavInfo(std::string_view bytes);

}  // namespace engine
