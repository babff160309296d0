// tanglet-synth: renders one note-list file (.notes) to a 16-bit mono WAV.
//
//   tanglet-synth INPUT.notes OUTPUT.wav [--verbose]   render
//   tanglet-synth --check INPUT.notes                  parse only
//   tanglet-synth --self-test                          built-in checks
//
// Errors are printed as "INPUT:LINE: error: MESSAGE" and the exit status is 1 (2 for wrong usage).

#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "song.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: tanglet-synth INPUT.notes OUTPUT.wav [--verbose]\n"
               "       tanglet-synth --check INPUT.notes\n"
               "       tanglet-synth --self-test\n");
  return 2;
}

bool ReadFile(const std::string& path, std::string& text) {
  // Binary mode keeps the bytes as they are; the parser itself treats a carriage return as a
  // blank.
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  text = buffer.str();
  return true;
}

// 32-bit FNV-1a over the bytes. The loop variable is unsigned so that bytes above 127 are not
// sign-extended before the xor; the multiplication wraps modulo 2^32.
std::uint32_t HashName(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--self-test") return synth::RunSelfTest() == 0 ? 0 : 1;
  bool checkOnly = args.size() == 2 && args[0] == "--check";
  bool verbose = args.size() == 3 && args[2] == "--verbose";
  // Two words that do not begin with --check are input and output; three are accepted only when
  // the last is --verbose.
  if (!checkOnly && args.size() != 2 && !verbose) return Usage();
  const std::string input = checkOnly ? args[1] : args[0];

  std::string text;
  if (!ReadFile(input, text)) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", input.c_str());
    return 1;
  }
  try {
    synth::Song song = synth::ParseNotes(text);
    if (checkOnly) return 0;
    std::vector<float> samples = synth::Render(song);
    // The hash is of the path as typed, so the same notes reached by another path pass a different
    // value here. This call comes only after parsing and rendering have succeeded.
    synth::WriteWav(args[1], samples, song.rate, HashName(input) ^ song.seed);
    if (verbose) {
      double peak = 0.0, sum = 0.0;
      for (float s : samples) {
        peak = std::fmax(peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
      }
      // Peak is an amplitude, hence 20 times the logarithm; the mean square is already a power,
      // hence 10. A constant 0.5 gives about -6.0 for both.
      std::printf("%s: %.3f s, %d Hz, peak %.1f dBFS, rms %.1f dBFS\n", args[1].c_str(),
                  static_cast<double>(samples.size()) / song.rate, song.rate, 20 * std::log10(peak),
                  10 * std::log10(sum / static_cast<double>(samples.size())));
    }
    return 0;
  } catch (const synth::ParseError& e) {
    if (e.Line() > 0)
      std::fprintf(stderr, "%s:%d: error: %s\n", input.c_str(), e.Line(), e.what());
    else
      std::fprintf(stderr, "%s: error: %s\n", input.c_str(), e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: error: %s\n", input.c_str(), e.what());
  }
  return 1;
}
