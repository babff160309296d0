#!/usr/bin/env python3
"""Measures the rendered clips: length, peak and RMS (from `sox FILE -n stat`), and for loops the seam.

usage: measure.py ASSETS_AUDIO_SOURCE_DIR BUILT_AUDIO_DIR

The seam is the step from the last sample back to the first, compared with the largest and the 99.9th-percentile
step inside the loop; a seam no larger than the steps inside cannot click. Exits 1 when a clip clips (peak at or
above -0.1 dBFS) or a seam is larger than every step inside.
"""
import math
import pathlib
import re
import subprocess
import sys
import wave
import array


def sox_stat(path):
    out = subprocess.run(["sox", str(path), "-n", "stat"], capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        key, _, value = line.partition(":")
        try:
            values[key.strip()] = float(value.split()[0])
        except (ValueError, IndexError):
            pass
    return values


def samples(path):
    with wave.open(str(path)) as w:
        data = array.array("h", w.readframes(w.getnframes()))
        return data, w.getframerate(), w.getnchannels()


def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf


def main():
    src, built = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    bad = 0
    print(f"{'clip':42} {'len s':>7} {'Hz':>6} {'peak dB':>8} {'rms dB':>7}  seam")
    for notes in sorted(src.rglob("*.notes")):
        rel = notes.relative_to(src).with_suffix(".wav")
        wav = built / rel
        if not wav.exists():
            print(f"{str(rel):42} missing")
            bad += 1
            continue
        st = sox_stat(wav)
        peak = max(abs(st.get("Maximum amplitude", 0)), abs(st.get("Minimum amplitude", 0)))
        rms = st.get("RMS     amplitude", 0)
        data, rate, channels = samples(wav)
        seam = ""
        if re.search(r"^\s*loop\s*(#.*)?$", notes.read_text(), re.M):
            steps = sorted(abs(data[i] - data[i - 1]) for i in range(1, len(data)))
            jump = abs(data[0] - data[-1])
            p999 = steps[int(len(steps) * 0.999)]
            seam = f"step {jump} (inside: max {steps[-1]}, 99.9% {p999}, median {steps[len(steps) // 2]})"
            if jump > steps[-1]:
                seam += "  CLICK"
                bad += 1
        flag = "  CLIPS" if peak >= 0.9886 else ""
        bad += bool(flag)
        print(f"{str(rel):42} {st.get('Length (seconds)', 0):7.3f} {rate:6d} {db(peak):8.1f} {db(rms):7.1f}  {seam}{flag}")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
