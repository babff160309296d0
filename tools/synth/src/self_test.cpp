// Built-in checks of tanglet-synth (run with --self-test): note names, rendering limits, the loop seam, PCM
// conversion and the parser's error messages with their line numbers.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "song.h"

namespace synth {
namespace {

// Feeds small song texts through ParseNotes and Render, plus a few samples through ToPcm16, and
// compares the results with values worked out by hand. RunSelfTest owns the one Tally, which
// RunSelfTestCases fills through Check, printing each result as it comes. The return value is the
// number of failures, so zero means success. An unexpected exception skips the remaining checks
// and counts as one failure.
struct Tally {
  int passed = 0;
  int failed = 0;
  void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    (ok ? passed : failed)++;
  }
};

// Full scale, 1.0, is 0 dB. A silent clip gives minus infinity, which fails the comparison below
// instead of passing by accident.
double PeakDb(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return 20.0 * std::log10(static_cast<double>(peak));
}

// Sets no length, so Render takes the path that works out the size and trims the tail. The rate is
// repeated in the duration check and must change with it.
const char* kEffect = R"(
rate 22050
tempo 60
peak -6
reverb size 0.3 damp 0.5
instrument bell
  wave sine 1
  partial 2.76 0.3 0.2
  envelope attack 0.002 decay 0.4 sustain 0 release 0.1
  reverb 0.3
end
voice v bell
  C5:0.1 E5 G5:0.3
end
)";

// Four beats at tempo 120 last 2 s, which at rate 8000 is the 16000 samples expected below.
const char* kLoop = R"(
rate 8000
tempo 120
peak -3
loop
length 4
reverb size 0.8 damp 0.3
instrument pad
  wave triangle 1 sine 0.5
  envelope attack 0.3 decay 0.5 sustain 0.6 release 1.5
  lowpass 1200
  reverb 0.8
end
voice v pad
  r:3 C4+G4:2          # crosses the loop end: its tail must reappear at the start
end
)";

// A text that must be refused, the line number the error must carry, counted from 1, and a
// fragment its message must contain.
struct BadCase {
  const char* text;
  int line;
  const char* expect;
};

// An unclosed voice is reported at the line that opened it, whereas a block begun inside an
// instrument is reported at the intruding line.
const BadCase kBad[] = {
    {"tempo fast\n", 1, "tempo must be a number"},
    {"rate 22050\nbogus 3\n", 2, "unknown statement \"bogus\""},
    {"instrument a\n  wave sine 1\nend\nvoice v a\n  C5:1 H5:1\nend\n", 5, "\"H5\" is not a note"},
    {"instrument a\n  wave sine 1\nend\nvoice v a\n  C5:0\nend\n", 5, "positive number of beats"},
    {"instrument a\n  wave sine 1\nend\nvoice v b\n  C5:1\nend\n", 4, "unknown instrument \"b\""},
    {"instrument a\n  wave sine 1\n\nvoice v a\n  C5:1\nend\n", 4, "cannot start inside the instrument block"},
    {"instrument a\n  wave sine 1\nend\nvoice v a\n  C5:1\n", 4, "has no \"end\""},
    {"instrument a\n  wave hum 1\nend\n", 2, "unknown wave \"hum\""},
    {"instrument a\n  envelope attack 0.1 decay\nend\n", 2, "\"decay\" needs a value"},
    {"peak 3\n", 1, "peak must be between"},
    {"end\n", 1, "without an open block"},
    {"instrument a\n  wave sine 1\nend\nvoice v a\n  play nothing\nend\n", 5, "no pattern named \"nothing\""},
    {"instrument a\n  wave sine 1\nend\nvoice v a\n  C5\nend\n", 5, "needs a duration"},
};

int RunSelfTestCases(Tally& t) {
  {
    Song s = ParseNotes("instrument a\n wave sine 1\nend\nvoice v a\n A4:1 C4 Bb3 C#5 440hz\nend\n");
    // Notes without a duration reuse the last one given, so five one-beat notes put the fifth at
    // beat 4. The pitch given in Hz is compared with a tolerance because its conversion may round.
    bool ok = s.events.size() == 5 && s.events[0].midi == 69 && s.events[1].midi == 60 && s.events[2].midi == 58 &&
              s.events[3].midi == 73 && std::fabs(s.events[4].midi - 69) < 1e-9 && s.events[4].startBeat == 4;
    t.Check(ok, "note names, repeated durations and time positions");
  }
  {
    Song s = ParseNotes(
        "instrument a\n wave sine 1\nend\npattern p\n C4:1 D4:1\nend\nvoice v a transpose 12\n repeat 2\n  play p 2\n "
        "end\nend\n");
    // The transpositions add up: C4 is 60, plus 12 from the voice and 2 from the play statement,
    // giving 74. Two rounds of two one-beat notes put the last at beat 3.
    bool ok = s.events.size() == 4 && s.events[0].midi == 74 && s.events[3].startBeat == 3;
    t.Check(ok, "patterns, repeats and transposition");
  }
  {
    std::vector<float> out = Render(ParseNotes(kEffect));
    double seconds = static_cast<double>(out.size()) / 22050.0;
    t.Check(std::fabs(PeakDb(out) + 6.0) < 0.01, "an effect is normalised to its peak");
    t.Check(out.front() == 0.0f && out.back() == 0.0f, "an effect starts and ends at silence");
    t.Check(seconds > 0.5 && seconds < 2.0, "an effect's silent tail is trimmed");
  }
  {
    std::vector<float> out = Render(ParseNotes(kLoop));
    t.Check(out.size() == 16000, "a loop is exactly its length");
    float maxStep = 0.0f;
    // The largest step between neighbours inside the loop is the yardstick for the jump from the
    // last sample back to the first.
    for (std::size_t i = 1; i < out.size(); ++i) maxStep = std::max(maxStep, std::fabs(out[i] - out[i - 1]));
    float seam = std::fabs(out.front() - out.back());
    t.Check(seam <= maxStep, "the loop seam is no larger a step than any inside the loop");
    // The only chord starts at beat 3 of 4, so sound at the first sample must have come round from
    // the end.
    t.Check(std::fabs(out.front()) > 1e-4f, "a tail crossing the loop end sounds at the start");
  }
  {
    std::vector<std::int16_t> pcm = ToPcm16({0.0f, 1.0f, -1.0f, 0.5f}, 1);
    // Full scale is symmetric, so -1.0 gives -32767 and not -32768. Half scale falls between two
    // integers, hence the tolerance of 1.
    t.Check(pcm[0] == 0 && pcm[1] == 32767 && pcm[2] == -32767 && std::abs(pcm[3] - 16384) <= 1,
            "16-bit conversion keeps silence and never wraps");
  }
  for (const auto& bad : kBad) {
    std::string what = std::string("rejects with line ") + std::to_string(bad.line) + ": " + bad.expect;
    try {
      ParseNotes(bad.text);
      t.Check(false, what + " (it was accepted)");
    } catch (const ParseError& e) {
      // Both the line and the text must match, so an error raised for the wrong reason does not
      // pass. Other exception types are not caught here and end the run in RunSelfTest.
      bool ok = e.Line() == bad.line && std::string(e.what()).find(bad.expect) != std::string::npos;
      t.Check(ok, what + (ok ? "" : " (got line " + std::to_string(e.Line()) + ": " + e.what() + ")"));
    }
  }

  return t.failed;
}

}  // namespace

int RunSelfTest() {
  Tally t;
  // The tally lives outside the try block, so results gathered before an exception are still
  // reported.
  try {
    RunSelfTestCases(t);
  } catch (const std::exception& e) {
    t.Check(false, std::string("unexpected error: ") + e.what());
  }
  std::printf("synth: %d passed, %d failed\n", t.passed, t.failed);
  return t.failed;
}

}  // namespace synth
