#!/usr/bin/env python3
"""Measures the rendered clips: length, peak and RMS (from `sox FILE -n stat`), and for loops the seam.

usage: measure.py ASSETS_AUDIO_SOURCE_DIR BUILT_AUDIO_DIR

The seam is the step (and the bend, the second difference) from the last samples back to the first, compared with
the largest ones within 0.2 s on either side; a seam no sharper than its neighbourhood cannot click. Exits 1 when a clip clips (peak at or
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
            # The 0.2 s on each side of the seam, joined as the player hears them.
            n = min(len(data) // 2, rate // 5)
            seq = list(data[-n:]) + list(data[:n])
            steps = [abs(seq[i] - seq[i - 1]) for i in range(1, len(seq))]
            curve = [abs(seq[i + 1] - 2 * seq[i] + seq[i - 1]) for i in range(1, len(seq) - 1)]
            jump, bend = steps[n - 1], max(curve[n - 3:n])
            near_step = max(steps[:n - 1] + steps[n:])
            near_bend = max(curve[:n - 3] + curve[n:])
            seam = f"seam step {jump} / bend {bend} (within 0.2 s: max step {near_step} / bend {near_bend})"
            if jump > near_step or bend > near_bend:
                seam += "  CLICK"
                bad += 1
        flag = "  CLIPS" if peak >= 0.9886 else ""
        bad += bool(flag)
        print(f"{str(rel):42} {st.get('Length (seconds)', 0):7.3f} {rate:6d} {db(peak):8.1f} {db(rms):7.1f}  {seam}{flag}")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
