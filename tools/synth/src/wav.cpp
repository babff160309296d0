// 16-bit PCM mono WAV output with triangular (TPDF) dither.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "song.h"

namespace synth {
namespace {

// Low byte first, as WAV expects: 0x1234 goes out as 34 12. Bits above the low 16 are dropped.
void Put16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Copies exactly four characters without a terminator, so a shorter tag must be padded, as "fmt "
// is.
void PutTag(std::vector<unsigned char>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

}  // namespace

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples, std::uint32_t ditherSeed) {
  std::vector<std::int16_t> pcm(samples.size());
  std::uint32_t state = ditherSeed * 2654435761u + 12345u;
  auto next = [&state]() {  // xorshift32, uniform in [0, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 4294967296.0;
  };
  for (std::size_t i = 0; i < samples.size(); ++i) {
    double x = static_cast<double>(samples[i]);
    // Must come before the clamp: NaN would pass through it, and converting NaN to an integer is
    // undefined.
    if (!std::isfinite(x)) throw std::runtime_error("the render produced a non-finite sample");
    // The difference of two uniform draws is triangular, between -1 and 1 output steps. Zero
    // samples draw nothing, so they don't advance the generator.
    double dither = samples[i] == 0.0f ? 0.0 : next() - next();  // exact silence stays silent
    double v = std::round(x * 32767.0 + dither);
    // Dither can push a full-scale sample out of range: 1.0 with dither 0.7 rounds to 32768, which
    // doesn't fit in 16 bits and becomes 32767.
    pcm[i] = static_cast<std::int16_t>(std::clamp(v, -32767.0, 32767.0));
  }
  return pcm;
}

void WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::uint32_t ditherSeed) {
  // Converting first means a non-finite sample throws before any file is touched.
  std::vector<std::int16_t> pcm = ToPcm16(samples, ditherSeed);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<unsigned char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // Counts everything after this field, so the 44-byte header less 8: 100 samples give 200 data
  // bytes and 236 here.
  Put32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, 1);  // mono
  Put32(bytes, static_cast<std::uint32_t>(rate));
  Put32(bytes, static_cast<std::uint32_t>(rate) * 2);  // bytes a second
  Put16(bytes, 2);                                     // block align
  Put16(bytes, 16);                                    // bits a sample
  PutTag(bytes, "data");
  Put32(bytes, dataBytes);
  // The unsigned cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
  for (std::int16_t s : pcm) Put16(bytes, static_cast<std::uint16_t>(s));

  // Write beside the target and rename, so an interrupted build never leaves half a file.
  const std::string temp = path + ".part";
  {
    // The enclosing block closes the stream before the rename, since some platforms refuse to
    // rename an open file.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot open " + temp + " for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + temp);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot rename " + temp + " to " + path);
}

}  // namespace synth
