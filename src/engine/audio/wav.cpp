// RIFF chunks: "fmt " for the format, "data" for the samples; anything else is skipped.
#include "engine/audio/wav.h"

#include <algorithm>

namespace engine {
namespace {

// Assembles a little-endian value. Each byte passes through unsigned char first, so one of 0x80 or
// more is not sign-extended over the others. Indexing is unchecked: the caller guarantees four
// bytes from `at`.
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::optional<WavInfo> ReadWavInfo(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
  std::optional<WavInfo> info;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const uint32_t size = U32(b, at + 4);
    const size_t body = at + 8;
    // Cannot wrap below zero, as the loop condition keeps `body` within the file.
    const size_t available = b.size() - body;
    if (id == "fmt ") {
      if (size < 16 || available < 16) return std::nullopt;
      info = WavInfo{U16(b, body), U16(b, body + 2), U32(b, body + 4), U16(b, body + 14), 0, 0};
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return std::nullopt;
      // A declared size beyond the end of the file is cut to the bytes present, so the length
      // below matches them.
      info->dataBytes = static_cast<uint32_t>(std::min<size_t>(size, available));
      // At 32000 Hz, mono, 16 bits this is 64000, so 128000 data bytes last 2 seconds. Fewer than
      // 8 bits per sample divides to 0 and is rejected.
      const uint64_t bytesPerSecond = uint64_t{info->sampleRate} * info->channels * (info->bitsPerSample / 8u);
      if (bytesPerSecond == 0) return std::nullopt;
      info->seconds = static_cast<double>(info->dataBytes) / static_cast<double>(bytesPerSecond);
      return info;
    }
    if (size > available) break;
    at = body + size + (size & 1u);  // chunks are padded to an even size
  }
  return std::nullopt;
}

}  // namespace engine
