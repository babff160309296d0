// The parsed form of one note-list file: global settings, instruments and the flat list of note events.
// The text format is described at the top of notes_parser.cpp and in ../README.md.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// A malformed note list: the 1-based line (0 when the problem is not tied to one line) and what is wrong.
class ParseError : public std::runtime_error {
 public:
  ParseError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// A cutoff given in hertz, or as a multiple of the note's fundamental ("3x").
struct Cutoff {
  double value = 0.0;
  bool keyTracked = false;
  double Hz(double noteHz) const { return keyTracked ? value * noteHz : value; }
};

// One optional filter of an instrument; the cutoff moves exponentially from `from` to `to` over the note.
struct Filter {
  bool on = false;
  Cutoff from;
  Cutoff to;  // same as from when no sweep was given
  double q = 0.707;
};

// An extra sine partial: frequency ratio to the fundamental, level, and its own decay time constant (0: none).
struct Partial {
  double ratio = 1.0;
  double level = 1.0;
  double decay = 0.0;
};

struct Instrument {
  std::string name;
  int line = 0;
  // Oscillator mix at the fundamental.
  double sine = 0.0;
  double triangle = 0.0;
  double square = 0.0;
  double saw = 0.0;
  std::vector<Partial> partials;
  double noise = 0.0;
  double pluck = 0.0;      // level of a plucked-string (Karplus-Strong) voice
  double pluckDamp = 0.5;  // 0 bright .. 1 dull
  // Envelope, in seconds (sustain is a level).
  double attack = 0.005;
  double decay = 0.3;
  double sustain = 0.7;
  double release = 0.15;
  double gate = 1.0;  // share of the written duration that the note is held
  Filter lowpass;
  Filter highpass;
  Filter bandpass;
  double pitchFrom = 0.0;   // semitones above the note at the start, falling to it ...
  double pitchTime = 0.05;  // ... with this time constant
  double vibratoRate = 0.0;
  double vibratoDepth = 0.0;  // semitones
  double vibratoDelay = 0.0;
  double detuneCents = 0.0;  // a second copy this many cents apart
  double volume = 1.0;
  double reverbSend = 0.0;
  double echoSend = 0.0;
};

struct NoteEvent {
  double startBeat = 0.0;
  double beats = 0.0;
  double midi = 60.0;    // pitch as a (fractional) MIDI note number
  double glideTo = 0.0;  // target pitch when glide is true
  bool glide = false;
  double velocity = 1.0;
  double gain = 1.0;   // the voice's volume
  int instrument = 0;  // index into Song::instruments
  int line = 0;
};

struct Song {
  int rate = 22050;
  double tempo = 120.0;  // beats a minute; every duration in the file is in beats
  double peakDb = -3.0;  // the rendered file is normalised to this peak
  bool loop = false;
  double lengthBeats = 0.0;   // 0: automatic (effects only); required for loops
  double tailSeconds = -1.0;  // extra time after the last note for effects; <0: automatic
  double reverbSize = 0.5;
  double reverbDamp = 0.5;
  double echoBeats = 0.0;  // 0: no echo line
  double echoFeedback = 0.3;
  double echoDamp = 0.4;
  std::uint32_t seed = 1;
  std::vector<Instrument> instruments;
  std::vector<NoteEvent> events;

  double SecondsPerBeat() const { return 60.0 / tempo; }
};

// Parses note-list text; `name` is only used for messages. Throws ParseError.
Song ParseNotes(const std::string& text);

// Renders a song to mono samples in [-1, 1], normalised to its peak. Throws std::runtime_error on impossible input.
std::vector<float> Render(const Song& song);

// Writes 16-bit PCM mono WAV with TPDF dither. Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::uint32_t ditherSeed);

// Converts float samples to 16-bit with TPDF dither (exposed for the self test).
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples, std::uint32_t ditherSeed);

// Runs the built-in checks; prints one line a check and a closing "N passed, N failed" line; returns the failures.
int RunSelfTest();

}  // namespace synth
