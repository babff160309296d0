// Renders a parsed Song: every note is synthesised on its own (oscillators, partials, noise, plucked string, pitch
// movement, envelope, filters), mixed into a dry bus and two send buses, then the shared echo and room are run, a DC
// blocker, and the whole clip is normalised to its peak. Effects get their silent tail trimmed and short fades;
// loops wrap every tail into the start and run the effects around the loop until they settle, so the seam is
// continuous.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "song.h"

namespace synth {
namespace {

// Render adds the output of one RenderNote call per event into full-length buffers, then feeds
// them sample by sample through a single Room, Echo and DC blocker. Inside RenderNote, Oscillator,
// PluckString and Random make the raw signal, up to three Svf filters shape it in series, and the
// envelope scales it last. Notes share no state, because each builds its own generators, filters
// and seeded Random. The generators, filters and effects advance by one sample per call, so calls
// must follow time order. The clip length is settled before mixing, since the buffers and a loop's
// wrap point depend on it.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t Next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits fit a double exactly; dividing by 2^53 gives [0, 1), which is stretched to
  // [-1, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0) * 2.0 - 1.0; }

 private:
  std::uint64_t state_;
};

// Topology-preserving state-variable filter (12 dB/octave).
class Svf {
 public:
  enum class Mode { Low, High, Band };
  // Changes only the coefficients and leaves the states ic1_ and ic2_ alone, so RenderNote can
  // move the cutoff in mid-note without restarting the filter. q is a divisor and must not be
  // zero.
  void Set(double cutoffHz, double q, double rate) {
    // The tangent below runs to infinity at half the sample rate, so the cutoff stops short of it,
    // at 19845 Hz for a rate of 44100.
    double fc = std::clamp(cutoffHz, 10.0, 0.45 * rate);
    double g = std::tan(std::numbers::pi * fc / rate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  double Process(double v0, Mode mode) {
    double v3 = v0 - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // The states may change only after v1 and v2 are computed, as both read the old values.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode) {
      case Mode::Low: return v2;
      case Mode::High: return v0 - k_ * v1 - v2;
      case Mode::Band: return v1 * k_;  // unity gain at the centre
    }
    return v2;
  }

 private:
  double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// Correction that rounds off a step of height 2 at phase 0, to reduce aliasing. It is non-zero
// only within one sample (dt, in cycles) of the step: it rises towards +1 just before the wrap, is
// -1 at t = 0 and returns to 0 at t = dt.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One set of oscillator phases (a detuned copy has its own).
struct Oscillator {
  double phase = 0.0;
  std::vector<double> partialPhases;

  double Next(const Instrument& inst, double hz, double t, double rate) {
    double dt = hz / rate;
    double out = 0.0;
    if (inst.sine > 0) out += inst.sine * std::sin(kTwoPi * phase);
    if (inst.triangle > 0) out += inst.triangle * (1.0 - 4.0 * std::abs(phase - 0.5));
    // The saw drops at the wrap, so the correction is subtracted: at phase 0 the raw -1 becomes -1
    // - (-1) = 0, the middle of the jump.
    if (inst.saw > 0) out += inst.saw * ((2.0 * phase - 1.0) - PolyBlep(phase, dt));
    if (inst.square > 0) {
      double sq = phase < 0.5 ? 1.0 : -1.0;
      // The square rises at phase 0 and falls at 0.5, hence one correction added and a second,
      // shifted by half a cycle, subtracted.
      sq += PolyBlep(phase, dt);
      sq -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
      out += inst.square * sq;
    }
    for (std::size_t i = 0; i < inst.partials.size(); ++i) {
      const Partial& p = inst.partials[i];
      double f = p.ratio * hz;
      double& ph = partialPhases[i];
      // Fades a partial out as it nears half the sample rate, where it would alias: at 44100 it is
      // full up to 17640 Hz and silent from 19845 Hz. A glide therefore never switches a partial
      // on or off abruptly.
      double nyquistFade = std::clamp((0.45 * rate - f) / (0.05 * rate), 0.0, 1.0);
      if (nyquistFade > 0.0) {
        double level = p.level * nyquistFade;
        if (p.decay > 0) level *= std::exp(-t / p.decay);
        out += level * std::sin(kTwoPi * ph);
      }
      // Runs for muted partials too, so the phase keeps following the pitch until the partial is
      // heard again.
      ph += f / rate;
      ph -= std::floor(ph);
    }
    phase += dt;
    phase -= std::floor(phase);
    return out;
  }
};

// Karplus-Strong plucked string with a fractional delay.
class PluckString {
 public:
  PluckString(double hz, double damp, double rate, Random& random) {
    // The loop length in samples, fraction included. The lower limit of 2 keeps n below from being
    // zero, which would break the mean.
    period_ = std::max(2.0, rate / hz);
    buffer_.assign(static_cast<std::size_t>(period_) + 4, 0.0);
    // Excitation: soft (low-passed) noise without DC, a period long.
    double lp = 0.0;
    double mean = 0.0;
    std::size_t n = static_cast<std::size_t>(period_);
    for (std::size_t i = 0; i < n; ++i) {
      // One-pole low-pass whose coefficient goes from 0.75 at damp 0 to 0.25 at damp 1, so more
      // damping gives a duller pluck.
      lp += (random.Uniform() - lp) * (0.75 - 0.5 * damp);
      buffer_[i] = lp;
      mean += lp;
    }
    mean /= static_cast<double>(n);
    // The loop average passes a constant offset unchanged, so without this step it would fade only
    // through loss_ and linger under the note.
    for (std::size_t i = 0; i < n; ++i) buffer_[i] -= mean;
    write_ = n;
    blend_ = 0.1 + 0.4 * damp;  // weight of the previous sample in the loop average
    loss_ = 0.9995 - 0.004 * damp;
  }

  double Next() {
    std::size_t size = buffer_.size();
    // The read point trails the write point by the exact period, and interpolation supplies the
    // fraction. For 440 Hz at 44100 the period is 100.227 and the buffer holds 104: the first read
    // is at 100 - 100.227 = -0.227, wrapped to 103.773, which mixes slots 103 and 0.
    double readPos = static_cast<double>(write_) - period_;
    while (readPos < 0) readPos += static_cast<double>(size);
    std::size_t i0 = static_cast<std::size_t>(readPos) % size;
    std::size_t i1 = (i0 + 1) % size;
    double frac = readPos - std::floor(readPos);
    double out = buffer_[i0] * (1.0 - frac) + buffer_[i1] * frac;
    // Averaging with the previous output dulls high frequencies on each trip round the loop, while
    // loss_ below 1 makes the whole string decay.
    double fed = loss_ * ((1.0 - blend_) * out + blend_ * previous_);
    previous_ = out;
    buffer_[write_ % size] = fed;
    write_ = (write_ + 1) % size;
    return out;
  }

 private:
  std::vector<double> buffer_;
  double period_ = 2.0;
  std::size_t write_ = 0;
  double blend_ = 0.5;
  double loss_ = 0.999;
  double previous_ = 0.0;
};

double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Moves in equal ratios rather than equal steps of Hz: from 200 to 3200 Hz, half way is 200 *
// 16^0.5 = 800. Both ends must be positive for the ratio to work.
double FilterCutoff(const Filter& f, double noteHz, double progress) {
  double a = f.from.Hz(noteHz);
  double b = f.to.Hz(noteHz);
  if (a == b) return a;
  return a * std::pow(b / a, std::clamp(progress, 0.0, 1.0));
}

// Synthesises one note, from its start to the end of its release.
std::vector<float> RenderNote(const Song& song, const NoteEvent& ev, std::uint64_t noteSeed) {
  const Instrument& inst = song.instruments[static_cast<std::size_t>(ev.instrument)];
  const double rate = song.rate;
  // The minimums here and below keep the later divisions by held, attack and release away from
  // zero and leave short ramps that prevent clicks.
  const double held = std::max(ev.beats * song.SecondsPerBeat() * inst.gate, 0.001);
  const double attack = std::max(inst.attack, 0.001);
  const double release = std::max(inst.release, 0.005);
  // Three time constants leave e^-3, about 5 %, of the distance to sustain.
  const double tauDecay = inst.decay / 3.0;  // "decay" is the time to fall 95 % of the way to sustain
  const double total = held + release;
  if (total > 120.0) throw std::runtime_error("line " + std::to_string(ev.line) + ": a note may last 120 s at most");
  // The extra sample lets the last index reach the end of the release, where the envelope is zero.
  const std::size_t count = static_cast<std::size_t>(std::ceil(total * rate)) + 1;

  Random random(noteSeed);
  const double baseHz = Hz(ev.midi);
  Oscillator oscA;
  Oscillator oscB;
  oscA.partialPhases.assign(inst.partials.size(), 0.0);
  oscB.partialPhases.assign(inst.partials.size(), 0.0);
  // Each copy moves by half the interval, one up and one down: 10 cents puts them 5 cents either
  // side of the note.
  const double detune = inst.detuneCents > 0 ? std::pow(2.0, inst.detuneCents / 2400.0) : 1.0;
  std::vector<PluckString> pluck;
  // The string draws its excitation from the same generator as the noise below, so moving this
  // changes the noise of plucked notes.
  if (inst.pluck > 0) pluck.emplace_back(baseHz, inst.pluckDamp, rate, random);

  Svf lp, hp, bp;
  auto sweeps = [](const Filter& f) {
    return f.on && (f.from.value != f.to.value || f.from.keyTracked != f.to.keyTracked);
  };
  const bool sweep = sweeps(inst.lowpass) || sweeps(inst.highpass) || sweeps(inst.bandpass);
  // Key tracking uses the written note, not the gliding or vibrating pitch. Only sweeping notes
  // call this again after the start.
  auto setFilters = [&](double progress) {
    if (inst.lowpass.on) lp.Set(FilterCutoff(inst.lowpass, baseHz, progress), inst.lowpass.q, rate);
    if (inst.highpass.on) hp.Set(FilterCutoff(inst.highpass, baseHz, progress), inst.highpass.q, rate);
    if (inst.bandpass.on) bp.Set(FilterCutoff(inst.bandpass, baseHz, progress), inst.bandpass.q, rate);
  };
  setFilters(0.0);

  const double amplitude = inst.volume * ev.velocity * ev.gain;
  std::vector<float> out(count, 0.0f);
  std::size_t used = count;
  for (std::size_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / rate;
    // Envelope: raised-cosine attack, exponential decay to sustain, cubic release to exactly zero.
    double env;
    if (t < attack)
      env = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    else
      env = tauDecay > 0 ? inst.sustain + (1.0 - inst.sustain) * std::exp(-(t - attack) / tauDecay) : inst.sustain;
    // The release multiplies whatever level the envelope has reached, so a note let go during its
    // attack or decay does not jump.
    if (t >= held) {
      double x = std::min((t - held) / release, 1.0);
      env *= (1.0 - x) * (1.0 - x) * (1.0 - x);
    }
    // Waiting for the attack to end is essential, as the envelope starts at zero and would
    // otherwise stop the note at once. With sustain 0 and decay 0.4, a long note is cut about 1.54
    // s after its attack.
    if (t > attack && env < 1e-5) {  // -100 dB: the note has died away
      used = n;
      break;
    }
    // Pitch: glide across the held note, a falling start offset, delayed vibrato.
    double semis = 0.0;
    // Linear in semitones; the target is reached when the note is let go and then held through the
    // release.
    if (ev.glide) semis += (ev.glideTo - ev.midi) * std::min(t / held, 1.0);
    if (inst.pitchFrom != 0.0) semis += inst.pitchFrom * std::exp(-t / inst.pitchTime);
    if (inst.vibratoDepth > 0 && t > inst.vibratoDelay) {
      // The depth grows from zero over 0.3 s and the sine starts at phase zero, so the pitch does
      // not jump when the delay ends.
      double fadeIn = std::min((t - inst.vibratoDelay) / 0.3, 1.0);
      semis += inst.vibratoDepth * fadeIn * std::sin(kTwoPi * inst.vibratoRate * (t - inst.vibratoDelay));
    }
    const double hz = semis == 0.0 ? baseHz : baseHz * std::exp2(semis / 12.0);

    double s;
    if (inst.detuneCents > 0)
      s = 0.5 * (oscA.Next(inst, hz * detune, t, rate) + oscB.Next(inst, hz / detune, t, rate));
    else
      s = oscA.Next(inst, hz, t, rate);
    if (inst.noise > 0) s += inst.noise * random.Uniform();
    if (!pluck.empty()) s += inst.pluck * pluck[0].Next();

    // New coefficients need pow and tan, so a sweep moves every 16 samples, about 0.36 ms at
    // 44100. Past the held part, FilterCutoff clamps progress and the cutoff rests at its end
    // value.
    if (sweep && (n % 16) == 0) setFilters(t / held);
    if (inst.highpass.on) s = hp.Process(s, Svf::Mode::High);
    if (inst.lowpass.on) s = lp.Process(s, Svf::Mode::Low);
    if (inst.bandpass.on) s = bp.Process(s, Svf::Mode::Band);
    // Applying the envelope after the filters makes their ringing fade out with the note as well.
    out[n] = static_cast<float>(s * env * amplitude);
  }
  out.resize(used);
  return out;
}

// Mono Freeverb-style room: eight damped combs into four all-passes.
class Room {
 public:
  Room(double size, double damp, double rate) {
    static constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<int, 4> kAllpasses = {556, 441, 341, 225};
    // The delay lengths are in samples at 44100, so they are scaled to keep the same times at
    // other rates. At least one slot must remain, since Process takes the index modulo the size.
    double scale = rate / 44100.0;
    for (int len : kCombs)
      combs_.push_back(
          {std::vector<double>(std::max<std::size_t>(1, static_cast<std::size_t>(len * scale)), 0.0), 0, 0.0});
    for (int len : kAllpasses)
      allpasses_.push_back(
          {std::vector<double>(std::max<std::size_t>(1, static_cast<std::size_t>(len * scale)), 0.0), 0, 0.0});
    // Size 0 to 1 maps to 0.70 to 0.98. The value must stay below 1 or the combs would never die
    // away.
    feedback_ = 0.70 + 0.28 * size;
    damp_ = 0.15 + 0.6 * damp;
  }
  // The combs run in parallel on the same input and their sum passes through the all-passes one
  // after another. The result is reverb alone; Render adds the dry signal.
  double Process(double in) {
    double x = in * 0.06;
    double sum = 0.0;
    for (auto& c : combs_) {
      double y = c.buffer[c.index];
      // A low-pass inside the feedback path, so high frequencies fade sooner than low ones.
      c.store = y * (1.0 - damp_) + c.store * damp_;
      c.buffer[c.index] = x + c.store * feedback_;
      c.index = (c.index + 1) % c.buffer.size();
      sum += y;
    }
    for (auto& a : allpasses_) {
      double b = a.buffer[a.index];
      double y = b - sum;
      a.buffer[a.index] = sum + b * 0.5;
      a.index = (a.index + 1) % a.buffer.size();
      sum = y;
    }
    return sum;
  }
  // Seconds for the room to fall by about 60 dB.
  static double DecaySeconds(double size) {
    double fb = 0.70 + 0.28 * size;
    // 6.9 is about ln 1000, or 60 dB, and 1300 samples is a typical comb length. Size 0.8 gives a
    // feedback of 0.924 and about 2.6 s.
    return 6.9 * (1300.0 / 44100.0) / -std::log(fb);
  }

 private:
  struct Line {
    std::vector<double> buffer;
    std::size_t index;
    double store;
  };
  std::vector<Line> combs_;
  std::vector<Line> allpasses_;
  double feedback_;
  double damp_;
};

class Echo {
 public:
  // Scaling damp by 0.8 keeps the low-pass in Process from freezing, because at a full 1.0 it
  // would ignore its input.
  Echo(double seconds, double feedback, double damp, double rate)
      : buffer_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * rate))), 0.0),
        feedback_(feedback),
        damp_(damp * 0.8) {}
  // Returns only the repeats, not the input. Each trip passes the low-pass again, so later repeats
  // sound darker.
  double Process(double in) {
    double delayed = buffer_[index_];
    lp_ = delayed * (1.0 - damp_) + lp_ * damp_;
    buffer_[index_] = in + lp_ * feedback_;
    index_ = (index_ + 1) % buffer_.size();
    return lp_;
  }
  static double DecaySeconds(double seconds, double feedback) {
    if (feedback <= 0.0) return seconds;
    // Counts the repeats until feedback^n falls to 0.001, plus the first delay: 0.25 s at feedback
    // 0.5 takes about 10.97 delays, or 2.7 s. The feedback must be below 1.
    return seconds * (1.0 + std::log(0.001) / std::log(feedback));
  }

 private:
  std::vector<double> buffer_;
  std::size_t index_ = 0;
  double feedback_;
  double damp_;
  double lp_ = 0.0;
};

}  // namespace

std::vector<float> Render(const Song& song) {
  const double rate = song.rate;
  const double spb = song.SecondsPerBeat();
  bool anyReverb = false, anyEcho = false;
  double longestRelease = 0.0;
  for (const auto& inst : song.instruments) {
    anyReverb = anyReverb || inst.reverbSend > 0;
    anyEcho = anyEcho || inst.echoSend > 0;
    longestRelease = std::max(longestRelease, inst.release);
  }
  double effectTail = 0.0;
  if (anyReverb) effectTail = std::max(effectTail, Room::DecaySeconds(song.reverbSize));
  if (anyEcho) effectTail = std::max(effectTail, Echo::DecaySeconds(song.echoBeats * spb, song.echoFeedback));

  // Size of the buffer.
  std::size_t length;
  if (song.lengthBeats > 0) {
    length = static_cast<std::size_t>(std::llround(song.lengthBeats * spb * rate));
  } else {
    double end = 0.0;
    for (const auto& ev : song.events) {
      const auto& inst = song.instruments[static_cast<std::size_t>(ev.instrument)];
      end = std::max(end, (ev.startBeat + ev.beats * inst.gate) * spb + std::max(inst.release, 0.005));
    }
    // A negative tailSeconds means automatic: leave as long as the effects in use need to decay.
    double tail = song.tailSeconds >= 0 ? song.tailSeconds : effectTail;
    length = static_cast<std::size_t>(std::ceil((end + tail) * rate)) + 1;
  }
  if (length < 16) throw std::runtime_error("the clip is shorter than 16 samples");
  // Checked before the buffers below are allocated, so an extreme length ends in an error and not
  // a huge allocation.
  if (length > static_cast<std::size_t>(rate * 600)) throw std::runtime_error("the clip is longer than 10 minutes");

  std::vector<double> dry(length, 0.0), toRoom(length, 0.0), toEcho(length, 0.0);
  std::uint64_t noteIndex = 0;
  for (const auto& ev : song.events) {
    const auto& inst = song.instruments[static_cast<std::size_t>(ev.instrument)];
    // The song seed fills the upper half and the event number the lower, so each event gets its
    // own noise and the same song renders alike every time. Reordering events changes their noise.
    std::vector<float> note = RenderNote(song, ev, (static_cast<std::uint64_t>(song.seed) << 32) ^ (++noteIndex));
    std::size_t start = static_cast<std::size_t>(std::llround(ev.startBeat * spb * rate));
    for (std::size_t i = 0; i < note.size(); ++i) {
      std::size_t at = start + i;
      // A note longer than the loop wraps repeatedly and overlaps itself; in an effect, whatever
      // passes the end is dropped.
      if (song.loop)
        at %= length;
      else if (at >= length)
        break;
      dry[at] += note[i];
      toRoom[at] += note[i] * inst.reverbSend;
      toEcho[at] += note[i] * inst.echoSend;
    }
  }

  // Effects and DC blocking. A loop runs around until the effects' state at the seam matches.
  std::vector<double> mixed(length, 0.0);
  Room room(song.reverbSize, song.reverbDamp, rate);
  Echo echo(std::max(song.echoBeats * spb, 1.0 / rate), song.echoFeedback, song.echoDamp, rate);
  double dcX = 0.0, dcY = 0.0;
  // High-pass with its corner near 18 Hz, below most audible content.
  const double dcPole = std::exp(-kTwoPi * 18.0 / rate);
  const double loopSeconds = static_cast<double>(length) / rate;
  // The states of the room, echo and DC blocker carry over between passes, and each pass
  // overwrites mixed, so only the settled last one is kept. A 2 s loop with a 2.6 s tail needs 1 +
  // ceil(3.1 / 2) = 3 passes. The added 0.5 s gives the DC blocker time to settle even without
  // effects.
  int passes = song.loop ? 1 + static_cast<int>(std::ceil((effectTail + 0.5) / loopSeconds)) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < length; ++i) {
      double s = dry[i];
      if (anyEcho) s += echo.Process(toEcho[i]);  // the echo stays out of the room: keeps repeats clear
      if (anyReverb) s += room.Process(toRoom[i]);
      double y = s - dcX + dcPole * dcY;
      dcX = s;
      dcY = y;
      mixed[i] = y;
    }
  }

  double peak = 0.0;
  for (double s : mixed) peak = std::max(peak, std::abs(s));
  // Also protects the division by peak at the end.
  if (peak <= 1e-9) throw std::runtime_error("the clip is silent");

  if (!song.loop) {
    // An effect: trim the tail below -54 dB of the peak (unless the length was fixed), then fade both edges.
    if (song.lengthBeats <= 0) {
      const double threshold = peak * std::pow(10.0, -54.0 / 20.0);
      std::size_t last = mixed.size();
      while (last > 1 && std::abs(mixed[last - 1]) < threshold) --last;
      // Keeps 5 ms after the last sample above the threshold as room for the fade, without growing
      // the clip.
      mixed.resize(std::min(mixed.size(), last + static_cast<std::size_t>(0.005 * rate)));
    }
    // Capping each fade at a quarter of the clip stops the two from overlapping in very short
    // sounds.
    const std::size_t fadeIn = std::min(mixed.size() / 4, static_cast<std::size_t>(0.001 * rate));
    const std::size_t fadeOut = std::min(mixed.size() / 4, static_cast<std::size_t>(0.03 * rate));
    for (std::size_t i = 0; i < fadeIn; ++i) {
      mixed[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fadeIn));
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
      double x = static_cast<double>(i) / static_cast<double>(fadeOut);
      // Counts back from the end, so x = 0 falls on the last sample and makes it exactly zero.
      mixed[mixed.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * x);
    }
    // The fades may have lowered the loudest sample, so the peak is measured again; the old value
    // would leave the clip too quiet.
    peak = 0.0;
    for (double s : mixed) peak = std::max(peak, std::abs(s));
  }

  // Normalise to the peak (a loop keeps one gain throughout, so its seam stays continuous).
  const double gain = std::pow(10.0, song.peakDb / 20.0) / peak;
  std::vector<float> out(mixed.size());
  for (std::size_t i = 0; i < mixed.size(); ++i) out[i] = static_cast<float>(mixed[i] * gain);
  return out;
}

}  // namespace synth
