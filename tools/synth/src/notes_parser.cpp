// Parser of Tanglet's note lists (.notes files), rendered to WAV by tanglet-synth.
//
// FORMAT
// One statement a line; a '#' at the start of a word starts a comment (C#5 is a note); blank lines are ignored;
// indentation is free. Numbers are decimals or fractions ("3/8"). Every duration and time position is in beats (tempo
// 60 makes a beat one second); envelope and filter times are in seconds. Blocks (instrument, pattern, voice, repeat)
// close with "end".
//
// Settings (outside blocks):
//   rate 22050                         samples a second (8000..48000); the file is mono 16-bit
//   tempo 96                           beats a minute
//   peak -6                            normalise the finished clip's peak to this dBFS (-40..-0.5)
//   length 64                          total length in beats (required with loop; for an effect a hard length)
//   loop                               seamless loop: sound past the end wraps to the start, effects settle in
//   tail 0.5                           seconds rendered after the last note ends (effects; default from reverb/echo)
//   reverb size 0.6 damp 0.5           the shared room (each instrument sends to it with its own "reverb" level)
//   echo time 3/4 feedback 0.3 damp 0.4    the shared echo line (instruments send with "echo")
//   seed 7                             seed of the noise generator (renders are reproducible)
//
// Instruments:
//   instrument NAME
//     wave sine 1 triangle 0.3         oscillator mix at the fundamental: sine, triangle, square, saw
//     partial 3.93 0.25 0.08           extra sine: frequency ratio, level, own decay time constant (0 or none: held)
//     noise 0.4                        white noise (shape it with filters)
//     pluck 1 damp 0.4                 plucked string (Karplus-Strong): level, damping 0 bright .. 1 dull
//     envelope attack 0.005 decay 0.3 sustain 0.2 release 0.2   any subset; raised-cosine attack, cubic release
//     gate 0.8                         share of the written duration the note is held before release
//     lowpass 1800 q 0.7 to 600        filters: cutoff in Hz or "3x" (times the note's frequency), optional q,
//     highpass 200                       optional "to" cutoff reached exponentially at the end of the held note
//     bandpass 900 q 2 to 3000
//     pitch 12 time 0.04               start 12 semitones off (may be negative), falling to the note (time constant)
//     vibrato rate 5 depth 0.15 delay 0.2   depth in semitones; fades in after the delay
//     detune 8                         add a copy this many cents apart (chorus)
//     volume 0.8
//     reverb 0.3                       send to the room
//     echo 0.2                         send to the echo line
//   end
//
// Patterns and voices hold note sequences:
//   pattern NAME ... end               a named sequence, played from voices or patterns with "play NAME [semitones]"
//   voice NAME INSTRUMENT [volume V] [at BEATS] [transpose SEMITONES]
//     C5:1 E5:1/2 G5:1/2 r:1           note:duration; r is a rest; the duration may be left out to repeat the last
//     C4+E4+G4:2                       chord
//     C5~G5:1/4                        glide from C5 to G5 over the held note
//     A4:1@0.5                         velocity 0.5 (default 1, or the last "velocity" line)
//     220hz:1                          a pitch in hertz
//     |                                bar lines may be written anywhere; they are ignored
//     velocity 0.7                     default velocity of the following notes
//     repeat 4 ... end                 repeat the enclosed sequence
//     play NAME -5                     insert a pattern, transposed
//   end
// Note names: C D E F G A B, then # or b, then the octave (-1..9); A4 is 440 Hz and C4 is middle C.
//
// Any mistake stops the render with "FILE:LINE: error: MESSAGE" and a non-zero exit.

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "song.h"

namespace synth {
namespace {

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

// A comment starts with a '#' at the start of a word, so that sharps (C#5) are not comments.
std::size_t CommentStart(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
  }
  return line.size();
}

std::optional<double> ParsePlainNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string s(text);
  char* end = nullptr;
  double value = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "1.5", "-3", "3/8".
std::optional<double> ParseNumber(std::string_view text) {
  auto slash = text.find('/');
  if (slash == std::string_view::npos) return ParsePlainNumber(text);
  auto num = ParsePlainNumber(text.substr(0, slash));
  auto den = ParsePlainNumber(text.substr(slash + 1));
  if (!num || !den || *den == 0.0) return std::nullopt;
  return *num / *den;
}

struct Item;
using Sequence = std::vector<Item>;

struct Item {
  enum class Kind { Note, Rest, Repeat, Play, Velocity } kind = Kind::Note;
  int line = 0;
  std::vector<double> pitches;  // Note: one or more (chord)
  std::optional<double> glideTo;
  std::optional<double> beats;  // absent: the previous duration
  std::optional<double> velocity;
  int count = 0;  // Repeat
  std::shared_ptr<Sequence> body;
  std::string pattern;     // Play
  double transpose = 0.0;  // Play
  double value = 0.0;      // Velocity
};

struct VoiceDef {
  std::string name;
  std::string instrument;
  double volume = 1.0;
  double at = 0.0;
  double transpose = 0.0;
  int line = 0;
  Sequence body;
};

struct PatternDef {
  int line = 0;
  Sequence body;
};

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  Song Parse() {
    std::istringstream in(text_);
    std::string raw;
    while (std::getline(in, raw)) {
      ++line_;
      raw.resize(CommentStart(raw));
      auto words = SplitWords(raw);
      if (words.empty()) continue;
      Statement(words);
    }
    if (!blocks_.empty()) {
      Fail(blocks_.back().line, "the " + blocks_.back().what + " block opened here has no \"end\"");
    }
    Finish();
    return std::move(song_);
  }

 private:
  struct Open {
    std::string what;  // "instrument", "pattern", "voice", "repeat"
    int line = 0;
    Sequence* sequence = nullptr;
  };

  [[noreturn]] void Fail(int line, const std::string& message) const { throw ParseError(line, message); }
  [[noreturn]] void Fail(const std::string& message) const { throw ParseError(line_, message); }

  double Number(const std::string& word, const std::string& what) const {
    auto value = ParseNumber(word);
    if (!value) Fail(what + " must be a number, not \"" + word + "\"");
    return *value;
  }

  double Ranged(const std::string& word, const std::string& what, double lo, double hi) const {
    double value = Number(word, what);
    if (value < lo || value > hi) {
      std::ostringstream msg;
      msg << what << " must be between " << lo << " and " << hi << ", not " << word;
      Fail(msg.str());
    }
    return value;
  }

  void Arity(const std::vector<std::string>& words, std::size_t min, std::size_t max, const std::string& usage) const {
    if (words.size() < min || words.size() > max) Fail("expected \"" + usage + "\"");
  }

  // Reads "key value" pairs after the keyword; each key at most once, from the allowed set.
  std::map<std::string, std::string> Pairs(const std::vector<std::string>& words, std::size_t from,
                                           const std::vector<std::string>& allowed, const std::string& usage) const {
    std::map<std::string, std::string> pairs;
    for (std::size_t i = from; i < words.size(); i += 2) {
      bool known = false;
      for (const auto& key : allowed) known = known || key == words[i];
      if (!known) Fail("unknown setting \"" + words[i] + "\" in \"" + words[0] + "\"; expected \"" + usage + "\"");
      if (i + 1 >= words.size()) Fail("\"" + words[i] + "\" needs a value; expected \"" + usage + "\"");
      if (!pairs.emplace(words[i], words[i + 1]).second) Fail("\"" + words[i] + "\" is given twice");
    }
    return pairs;
  }

  void Statement(const std::vector<std::string>& words) {
    const std::string& key = words[0];
    if (key == "end") {
      Arity(words, 1, 1, "end");
      if (blocks_.empty()) Fail("\"end\" without an open block");
      blocks_.pop_back();
      return;
    }
    if (blocks_.empty()) return TopLevel(words);
    const Open& open = blocks_.back();
    if (open.what == "instrument") return InstrumentLine(words);
    SequenceLine(words, *open.sequence);
  }

  void TopLevel(const std::vector<std::string>& words) {
    const std::string& key = words[0];
    if (key == "rate") {
      Arity(words, 2, 2, "rate SAMPLES_A_SECOND");
      song_.rate = static_cast<int>(Ranged(words[1], "rate", 8000, 48000));
    } else if (key == "tempo") {
      Arity(words, 2, 2, "tempo BEATS_A_MINUTE");
      song_.tempo = Ranged(words[1], "tempo", 10, 600);
    } else if (key == "peak") {
      Arity(words, 2, 2, "peak DBFS");
      song_.peakDb = Ranged(words[1], "peak", -40, -0.5);
    } else if (key == "length") {
      Arity(words, 2, 2, "length BEATS");
      song_.lengthBeats = Ranged(words[1], "length", 0.001, 100000);
    } else if (key == "loop") {
      Arity(words, 1, 1, "loop");
      song_.loop = true;
    } else if (key == "tail") {
      Arity(words, 2, 2, "tail SECONDS");
      song_.tailSeconds = Ranged(words[1], "tail", 0, 10);
    } else if (key == "seed") {
      Arity(words, 2, 2, "seed NUMBER");
      song_.seed = static_cast<std::uint32_t>(Ranged(words[1], "seed", 0, 4294967295.0));
    } else if (key == "reverb") {
      auto p = Pairs(words, 1, {"size", "damp"}, "reverb size 0..1 damp 0..1");
      if (p.count("size")) song_.reverbSize = Ranged(p["size"], "reverb size", 0, 1);
      if (p.count("damp")) song_.reverbDamp = Ranged(p["damp"], "reverb damp", 0, 1);
    } else if (key == "echo") {
      auto p = Pairs(words, 1, {"time", "feedback", "damp"}, "echo time BEATS feedback 0..0.9 damp 0..1");
      if (!p.count("time")) Fail("\"echo\" needs a time in beats, e.g. \"echo time 3/4 feedback 0.3\"");
      song_.echoBeats = Ranged(p["time"], "echo time", 0.001, 64);
      if (p.count("feedback")) song_.echoFeedback = Ranged(p["feedback"], "echo feedback", 0, 0.9);
      if (p.count("damp")) song_.echoDamp = Ranged(p["damp"], "echo damp", 0, 1);
    } else if (key == "instrument") {
      Arity(words, 2, 2, "instrument NAME");
      for (const auto& other : song_.instruments) {
        if (other.name == words[1])
          Fail("instrument \"" + words[1] + "\" is already defined on line " + std::to_string(other.line));
      }
      Instrument inst;
      inst.name = words[1];
      inst.line = line_;
      song_.instruments.push_back(inst);
      blocks_.push_back({"instrument", line_, nullptr});
    } else if (key == "pattern") {
      Arity(words, 2, 2, "pattern NAME");
      if (patterns_.count(words[1])) Fail("pattern \"" + words[1] + "\" is already defined");
      auto& def = patterns_[words[1]];
      def.line = line_;
      blocks_.push_back({"pattern", line_, &def.body});
    } else if (key == "voice") {
      if (words.size() < 3) Fail("expected \"voice NAME INSTRUMENT [volume V] [at BEATS] [transpose SEMITONES]\"");
      auto p =
          Pairs(words, 3, {"volume", "at", "transpose"}, "voice NAME INSTRUMENT [volume V] [at BEATS] [transpose N]");
      auto voice = std::make_unique<VoiceDef>();
      voice->name = words[1];
      voice->instrument = words[2];
      voice->line = line_;
      if (p.count("volume")) voice->volume = Ranged(p["volume"], "voice volume", 0, 4);
      if (p.count("at")) voice->at = Ranged(p["at"], "voice start", 0, 100000);
      if (p.count("transpose")) voice->transpose = Ranged(p["transpose"], "transpose", -48, 48);
      blocks_.push_back({"voice", line_, &voice->body});
      voices_.push_back(std::move(voice));
    } else {
      Fail("unknown statement \"" + key +
           "\" (expected rate, tempo, peak, length, loop, tail, seed, reverb, echo, instrument, pattern or voice)");
    }
  }

  Cutoff ParseCutoff(const std::string& word, const std::string& what) const {
    Cutoff c;
    if (!word.empty() && word.back() == 'x') {
      c.keyTracked = true;
      c.value = Ranged(word.substr(0, word.size() - 1), what + " (times the note frequency)", 0.05, 64);
    } else {
      c.value = Ranged(word, what + " in Hz", 10, 24000);
    }
    return c;
  }

  void FilterLine(const std::vector<std::string>& words, Filter& filter) {
    const std::string usage = words[0] + " HZ|Nx [q Q] [to HZ|Nx]";
    if (words.size() < 2) Fail("expected \"" + usage + "\"");
    filter.on = true;
    filter.from = ParseCutoff(words[1], words[0] + " cutoff");
    filter.to = filter.from;
    auto p = Pairs(words, 2, {"q", "to"}, usage);
    if (p.count("q")) filter.q = Ranged(p["q"], words[0] + " q", 0.3, 20);
    if (p.count("to")) filter.to = ParseCutoff(p["to"], words[0] + " target cutoff");
  }

  void InstrumentLine(const std::vector<std::string>& words) {
    Instrument& inst = song_.instruments.back();
    const std::string& key = words[0];
    if (key == "instrument" || key == "voice" || key == "pattern") {
      Fail("\"" + key + "\" cannot start inside the instrument block opened on line " +
           std::to_string(blocks_.back().line) + " (close it with \"end\" first)");
    }
    if (key == "wave") {
      if (words.size() < 3 || words.size() % 2 == 0) Fail("expected \"wave KIND LEVEL [KIND LEVEL ...]\"");
      for (std::size_t i = 1; i < words.size(); i += 2) {
        double level = Ranged(words[i + 1], words[i] + " level", 0, 4);
        if (words[i] == "sine")
          inst.sine = level;
        else if (words[i] == "triangle")
          inst.triangle = level;
        else if (words[i] == "square")
          inst.square = level;
        else if (words[i] == "saw")
          inst.saw = level;
        else
          Fail("unknown wave \"" + words[i] + "\" (expected sine, triangle, square or saw)");
      }
    } else if (key == "partial") {
      Arity(words, 3, 4, "partial RATIO LEVEL [DECAY_SECONDS]");
      Partial p;
      p.ratio = Ranged(words[1], "partial ratio", 0.01, 64);
      p.level = Ranged(words[2], "partial level", 0, 4);
      if (words.size() == 4) p.decay = Ranged(words[3], "partial decay", 0, 60);
      inst.partials.push_back(p);
    } else if (key == "noise") {
      Arity(words, 2, 2, "noise LEVEL");
      inst.noise = Ranged(words[1], "noise level", 0, 4);
    } else if (key == "pluck") {
      if (words.size() < 2) Fail("expected \"pluck LEVEL [damp 0..1]\"");
      inst.pluck = Ranged(words[1], "pluck level", 0, 4);
      auto p = Pairs(words, 2, {"damp"}, "pluck LEVEL [damp 0..1]");
      if (p.count("damp")) inst.pluckDamp = Ranged(p["damp"], "pluck damp", 0, 1);
    } else if (key == "envelope") {
      if (words.size() < 3) Fail("expected \"envelope [attack S] [decay S] [sustain 0..1] [release S]\"");
      auto p = Pairs(words, 1, {"attack", "decay", "sustain", "release"},
                     "envelope [attack S] [decay S] [sustain 0..1] [release S]");
      if (p.count("attack")) inst.attack = Ranged(p["attack"], "attack", 0, 30);
      if (p.count("decay")) inst.decay = Ranged(p["decay"], "decay", 0, 30);
      if (p.count("sustain")) inst.sustain = Ranged(p["sustain"], "sustain", 0, 1);
      if (p.count("release")) inst.release = Ranged(p["release"], "release", 0, 30);
    } else if (key == "gate") {
      Arity(words, 2, 2, "gate FRACTION");
      inst.gate = Ranged(words[1], "gate", 0.01, 1);
    } else if (key == "lowpass") {
      FilterLine(words, inst.lowpass);
    } else if (key == "highpass") {
      FilterLine(words, inst.highpass);
    } else if (key == "bandpass") {
      FilterLine(words, inst.bandpass);
    } else if (key == "pitch") {
      if (words.size() < 2) Fail("expected \"pitch SEMITONES [time SECONDS]\"");
      inst.pitchFrom = Ranged(words[1], "pitch offset", -48, 48);
      auto p = Pairs(words, 2, {"time"}, "pitch SEMITONES [time SECONDS]");
      if (p.count("time")) inst.pitchTime = Ranged(p["time"], "pitch time", 0.001, 10);
    } else if (key == "vibrato") {
      auto p = Pairs(words, 1, {"rate", "depth", "delay"}, "vibrato rate HZ depth SEMITONES [delay SECONDS]");
      if (!p.count("rate") || !p.count("depth")) Fail("expected \"vibrato rate HZ depth SEMITONES [delay SECONDS]\"");
      inst.vibratoRate = Ranged(p["rate"], "vibrato rate", 0.1, 20);
      inst.vibratoDepth = Ranged(p["depth"], "vibrato depth", 0, 2);
      if (p.count("delay")) inst.vibratoDelay = Ranged(p["delay"], "vibrato delay", 0, 10);
    } else if (key == "detune") {
      Arity(words, 2, 2, "detune CENTS");
      inst.detuneCents = Ranged(words[1], "detune", 0, 100);
    } else if (key == "volume") {
      Arity(words, 2, 2, "volume LEVEL");
      inst.volume = Ranged(words[1], "volume", 0, 4);
    } else if (key == "reverb") {
      Arity(words, 2, 2, "reverb SEND");
      inst.reverbSend = Ranged(words[1], "reverb send", 0, 2);
    } else if (key == "echo") {
      Arity(words, 2, 2, "echo SEND");
      inst.echoSend = Ranged(words[1], "echo send", 0, 2);
    } else {
      Fail("unknown instrument setting \"" + key +
           "\" (expected wave, partial, noise, pluck, envelope, gate, lowpass, highpass, bandpass, pitch, vibrato, "
           "detune, volume, reverb or echo)");
    }
  }

  // "C5", "F#3", "Bb-1", "440hz" → MIDI number.
  double Pitch(const std::string& word) const {
    if (word.size() > 2 && word.compare(word.size() - 2, 2, "hz") == 0) {
      double hz = Ranged(word.substr(0, word.size() - 2), "frequency", 10, 20000);
      return 69.0 + 12.0 * std::log2(hz / 440.0);
    }
    static const int kClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (word.empty() || word[0] < 'A' || word[0] > 'G') {
      Fail("\"" + word + "\" is not a note (expected a name like C5, F#4, Bb3, a rest r, or a frequency like 220hz)");
    }
    int pc = kClass[word[0] - 'A'];
    std::size_t i = 1;
    if (i < word.size() && word[i] == '#') {
      ++pc;
      ++i;
    } else if (i < word.size() && word[i] == 'b') {
      --pc;
      ++i;
    }
    auto octave = ParsePlainNumber(std::string_view(word).substr(i));
    if (!octave || *octave != std::floor(*octave) || *octave < -1 || *octave > 9) {
      Fail("\"" + word + "\" needs an octave from -1 to 9 after the note name, e.g. C5");
    }
    return (*octave + 1.0) * 12.0 + pc;
  }

  Item NoteToken(const std::string& word) const {
    Item item;
    item.line = line_;
    std::string pitchPart = word;
    auto at = pitchPart.find('@');
    if (at != std::string::npos) {
      item.velocity = Ranged(pitchPart.substr(at + 1), "velocity in \"" + word + "\"", 0, 2);
      pitchPart.resize(at);
    }
    auto colon = pitchPart.find(':');
    if (colon != std::string::npos) {
      std::string dur = pitchPart.substr(colon + 1);
      auto beats = ParseNumber(dur);
      if (!beats || *beats <= 0) Fail("the duration in \"" + word + "\" must be a positive number of beats");
      item.beats = beats;
      pitchPart.resize(colon);
    }
    if (pitchPart == "r") {
      if (item.velocity) Fail("a rest has no velocity: \"" + word + "\"");
      item.kind = Item::Kind::Rest;
      return item;
    }
    auto tilde = pitchPart.find('~');
    if (tilde != std::string::npos) {
      item.pitches.push_back(Pitch(pitchPart.substr(0, tilde)));
      item.glideTo = Pitch(pitchPart.substr(tilde + 1));
      return item;
    }
    std::size_t start = 0;
    while (true) {
      auto plus = pitchPart.find('+', start);
      item.pitches.push_back(
          Pitch(pitchPart.substr(start, plus == std::string::npos ? std::string::npos : plus - start)));
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    return item;
  }

  void SequenceLine(const std::vector<std::string>& words, Sequence& sequence) {
    const std::string& key = words[0];
    if (key == "repeat") {
      Arity(words, 2, 2, "repeat COUNT");
      Item item;
      item.kind = Item::Kind::Repeat;
      item.line = line_;
      item.count = static_cast<int>(Ranged(words[1], "repeat count", 1, 1000));
      if (item.count != Number(words[1], "repeat count")) Fail("repeat count must be a whole number");
      item.body = std::make_shared<Sequence>();
      Sequence* body = item.body.get();
      sequence.push_back(std::move(item));
      blocks_.push_back({"repeat", line_, body});
      return;
    }
    if (key == "play") {
      Arity(words, 2, 3, "play PATTERN [SEMITONES]");
      Item item;
      item.kind = Item::Kind::Play;
      item.line = line_;
      item.pattern = words[1];
      if (words.size() == 3) item.transpose = Ranged(words[2], "transpose", -48, 48);
      sequence.push_back(std::move(item));
      return;
    }
    if (key == "velocity") {
      Arity(words, 2, 2, "velocity LEVEL");
      Item item;
      item.kind = Item::Kind::Velocity;
      item.line = line_;
      item.value = Ranged(words[1], "velocity", 0, 2);
      sequence.push_back(std::move(item));
      return;
    }
    if (key == "instrument" || key == "voice" || key == "pattern") {
      Fail("\"" + key + "\" cannot start inside the " + blocks_.back().what + " block opened on line " +
           std::to_string(blocks_.back().line) + " (close it with \"end\" first)");
    }
    for (const auto& word : words) {
      if (word == "|") continue;
      sequence.push_back(NoteToken(word));
    }
  }

  struct Cursor {
    double beat = 0.0;
    double lastBeats = -1.0;
    double velocity = 1.0;
  };

  void Expand(const Sequence& sequence, const VoiceDef& voice, int instrument, double transpose, Cursor& cursor,
              int depth) {
    if (depth > 32) Fail(voice.line, "patterns nest more than 32 deep (does a pattern play itself?)");
    for (const auto& item : sequence) {
      switch (item.kind) {
        case Item::Kind::Velocity: cursor.velocity = item.value; break;
        case Item::Kind::Repeat:
          for (int i = 0; i < item.count; ++i) Expand(*item.body, voice, instrument, transpose, cursor, depth + 1);
          break;
        case Item::Kind::Play: {
          auto found = patterns_.find(item.pattern);
          if (found == patterns_.end()) Fail(item.line, "no pattern named \"" + item.pattern + "\"");
          Expand(found->second.body, voice, instrument, transpose + item.transpose, cursor, depth + 1);
          break;
        }
        case Item::Kind::Rest:
        case Item::Kind::Note: {
          double beats = item.beats ? *item.beats : cursor.lastBeats;
          if (beats <= 0) Fail(item.line, "the first note of a sequence needs a duration, e.g. C5:1");
          cursor.lastBeats = beats;
          if (item.kind == Item::Kind::Note) {
            for (double pitch : item.pitches) {
              NoteEvent ev;
              ev.startBeat = cursor.beat;
              ev.beats = beats;
              ev.midi = pitch + transpose;
              ev.glide = item.glideTo.has_value();
              if (ev.glide) ev.glideTo = *item.glideTo + transpose;
              ev.velocity = item.velocity ? *item.velocity : cursor.velocity;
              ev.gain = voice.volume;
              ev.instrument = instrument;
              ev.line = item.line;
              double hz = 440.0 * std::pow(2.0, (ev.midi - 69.0) / 12.0);
              if (hz < 10 || hz > 20000) Fail(item.line, "the note is out of the audible range after transposing");
              song_.events.push_back(ev);
            }
          }
          cursor.beat += beats;
          break;
        }
      }
    }
  }

  void Finish() {
    for (const auto& voice : voices_) {
      int instrument = -1;
      for (std::size_t i = 0; i < song_.instruments.size(); ++i) {
        if (song_.instruments[i].name == voice->instrument) instrument = static_cast<int>(i);
      }
      if (instrument < 0)
        Fail(voice->line, "voice \"" + voice->name + "\" uses an unknown instrument \"" + voice->instrument + "\"");
      Cursor cursor;
      cursor.beat = voice->at;
      Expand(voice->body, *voice, instrument, voice->transpose, cursor, 0);
    }
    if (song_.events.empty()) Fail(0, "the file has no notes (add a voice with at least one note)");
    if (song_.loop && song_.lengthBeats <= 0) Fail(0, "a loop needs its length: add \"length BEATS\"");
    for (const auto& inst : song_.instruments) {
      bool sounds = inst.sine + inst.triangle + inst.square + inst.saw + inst.noise + inst.pluck > 0;
      for (const auto& p : inst.partials) sounds = sounds || p.level > 0;
      if (!sounds)
        Fail(inst.line, "instrument \"" + inst.name + "\" makes no sound (give it a wave, partial, noise or pluck)");
      if (inst.echoSend > 0 && song_.echoBeats <= 0) {
        Fail(inst.line, "instrument \"" + inst.name + "\" sends to the echo, but there is no \"echo time ...\" line");
      }
    }
  }

  const std::string& text_;
  int line_ = 0;
  Song song_;
  std::vector<Open> blocks_;
  std::map<std::string, PatternDef> patterns_;
  std::vector<std::unique_ptr<VoiceDef>> voices_;
};

}  // namespace

Song ParseNotes(const std::string& text) { return Parser(text).Parse(); }

}  // namespace synth
