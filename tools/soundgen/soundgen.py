#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/Audio/ as 16-bit mono WAV files.

Standard library only. Every random draw comes from a generator seeded per
sound, and nothing depends on the clock, so two runs write identical files.
Effects are 44.1 kHz and peak at -3 dBFS; the music loop is 22.05 kHz, peaks
lower and loops without a seam (note tails that run past the end are folded
back onto the start, so the boundary sounds like any other moment).
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

EFFECT_RATE = 44100
MUSIC_RATE = 22050
EFFECT_PEAK_DB = -3.0
EFFECT_MAX_RMS_DB = -14.0
MUSIC_PEAK_DB = -8.0
TWO_PI = 2.0 * math.pi


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# --- buffers ---------------------------------------------------------------

class Track:
    """A mono float buffer. With wrap=True, writes past the end land at the start."""

    def __init__(self, rate, seconds=None, samples=None, wrap=False):
        self.rate = rate
        n = samples if samples is not None else int(round(seconds * rate))
        self.data = [0.0] * n
        self.wrap = wrap

    def add(self, start_seconds, samples, gain=1.0):
        n = len(self.data)
        start = int(round(start_seconds * self.rate))
        data = self.data
        for i, v in enumerate(samples):
            j = start + i
            if j >= n:
                if not self.wrap:
                    break
                j %= n
            data[j] += v * gain

    def normalise(self, peak_db, rms_db=None):
        """Scales to the peak level, then down further if the sound would be
        denser (louder on average) than rms_db: a buzz at full peak would
        sound far louder than a chime at the same peak."""
        peak = max(abs(v) for v in self.data) or 1.0
        k = 10.0 ** (peak_db / 20.0) / peak
        if rms_db is not None:
            rms = math.sqrt(sum(v * v for v in self.data) / len(self.data)) * k
            limit = 10.0 ** (rms_db / 20.0)
            if rms > limit:
                k *= limit / rms
        self.data = [v * k for v in self.data]

    def fade_edges(self, seconds=0.004):
        """Short fades so one-shot effects never start or end with a click."""
        n = min(len(self.data) // 2, int(seconds * self.rate))
        for i in range(n):
            g = i / n
            self.data[i] *= g
            self.data[-1 - i] *= g

    def write(self, path):
        frames = bytearray()
        for v in self.data:
            s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
            frames += struct.pack('<h', s)
        with wave.open(path, 'wb') as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(self.rate)
            w.writeframes(bytes(frames))


# --- building blocks -------------------------------------------------------

def envelope(n, rate, attack, decay, sustain, release, hold=None):
    """Linear attack, exponential-ish decay to sustain, linear release at the end."""
    a = max(1, int(attack * rate))
    r = max(1, int(release * rate))
    out = [0.0] * n
    d = max(1e-4, decay)
    hold_end = n - r if hold is None else min(n - r, int(hold * rate))
    for i in range(n):
        if i < a:
            v = i / a
        else:
            t = (i - a) / rate
            v = sustain + (1.0 - sustain) * math.exp(-t / d)
        if i >= hold_end:
            v *= max(0.0, 1.0 - (i - hold_end) / r)
        out[i] = v
    return out


def partials(freq, seconds, rate, parts, phase_rng=None, vibrato=(0.0, 0.0, 0.0)):
    """Additive tone: parts is a list of (ratio, amplitude, decay seconds or None)."""
    n = int(seconds * rate)
    nyquist = rate * 0.45
    rng = phase_rng
    comps = []
    for ratio, amp, decay in parts:
        if freq * ratio < nyquist:
            comps.append((ratio, amp, decay, rng.random() * TWO_PI if rng else 0.0))
    vib_rate, vib_depth, vib_delay = vibrato
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / rate
        f = freq
        if vib_depth and t > vib_delay:
            f *= 1.0 + vib_depth * math.sin(TWO_PI * vib_rate * (t - vib_delay)) * min(1.0, (t - vib_delay) * 4)
        phase += TWO_PI * f / rate
        v = 0.0
        for ratio, amp, decay, p0 in comps:
            a = amp if decay is None else amp * math.exp(-t / decay)
            v += a * math.sin(phase * ratio + p0)
        out[i] = v
    # A cut-off tone clicks: end every tone with a short fade.
    fade = min(n, int(0.006 * rate))
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(samples, rate, cutoff):
    """One-pole lowpass; cutoff may be a number or a function of the sample index."""
    out = [0.0] * len(samples)
    y = 0.0
    fixed = not callable(cutoff)
    if fixed:
        k = 1.0 - math.exp(-TWO_PI * cutoff / rate)
    for i, x in enumerate(samples):
        if not fixed:
            k = 1.0 - math.exp(-TWO_PI * cutoff(i) / rate)
        y += k * (x - y)
        out[i] = y
    return out


def highpass(samples, rate, cutoff):
    low = lowpass(samples, rate, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bandpass(samples, rate, centre, q):
    """State-variable bandpass; centre may be a number or a function of the index."""
    out = [0.0] * len(samples)
    low = band = 0.0
    damp = 1.0 / q
    fixed = not callable(centre)
    for i, x in enumerate(samples):
        fc = centre if fixed else centre(i)
        f = 2.0 * math.sin(math.pi * min(fc, rate * 0.2) / rate)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


def multiply(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, k):
    return [x * k for x in a]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def soft_clip(samples, drive):
    k = math.tanh(drive)
    return [math.tanh(drive * x) / k for x in samples]


# --- the effects -----------------------------------------------------------

def make_button(rng):
    """A short, soft click: a damped wooden tick with a little air."""
    rate = EFFECT_RATE
    secs = 0.07
    n = int(secs * rate)
    body = partials(1450.0, secs, rate, [(1.0, 1.0, 0.012), (2.1, 0.25, 0.006)], rng)
    thump = partials(520.0, secs, rate, [(1.0, 0.6, 0.018)], rng)
    air = lowpass(noise(n, rng), rate, 3500.0)
    air = multiply(air, [math.exp(-i / rate / 0.004) for i in range(n)])
    tr = Track(rate, secs)
    tr.add(0.0, mix(body, thump, scale(air, 0.5)))
    return tr


def make_throw(rng):
    """A whoosh: soft noise through a resonant band that sweeps up and back down."""
    rate = EFFECT_RATE
    secs = 0.5
    n = int(secs * rate)
    # Darkened noise: air rushing past has little energy up high.
    src = lowpass(lowpass(noise(n, rng), rate, 3000.0), rate, 3000.0)

    def centre(i):
        t = i / n
        return 300.0 + 1500.0 * math.sin(math.pi * t) ** 1.5

    swept = bandpass(bandpass(src, rate, centre, 3.0), rate, centre, 3.0)
    airy = bandpass(src, rate, lambda i: 1.8 * centre(i) + 600.0, 1.5)
    env = [math.sin(math.pi * min(1.0, (i / n) / 0.9)) ** 2 for i in range(n)]
    tr = Track(rate, secs)
    tr.add(0.0, multiply(mix(swept, scale(airy, 0.15)), env))
    return tr


def bell(freq, secs, rate, rng, decay=0.5):
    return partials(freq, secs, rate, [
        (1.0, 1.0, decay),
        (2.0, 0.45, decay * 0.55),
        (3.0, 0.22, decay * 0.35),
        (4.16, 0.12, decay * 0.22),
        (5.43, 0.06, decay * 0.15),
    ], rng)


def make_correct(rng):
    """A bright rising two-note chime (a major sixth up)."""
    rate = EFFECT_RATE
    secs = 0.9
    tr = Track(rate, secs)
    attack = [min(1.0, i / (0.003 * rate)) for i in range(int(secs * rate))]
    tr.add(0.0, multiply(bell(midi_hz(84), 0.8, rate, rng, 0.35), attack))   # C6
    tr.add(0.11, multiply(bell(midi_hz(93), 0.79, rate, rng, 0.45), attack), 1.1)  # A6
    # A touch of shimmer an octave above the second note.
    tr.add(0.11, partials(midi_hz(105), 0.5, rate, [(1.0, 0.12, 0.12)], rng))
    return tr


def make_wrong(rng):
    """A low buzz in two pulses: detuned square-ish tones, dull and beating."""
    rate = EFFECT_RATE
    tr = Track(rate, 0.55)
    square = [(k, 1.0 / k, None) for k in (1, 3, 5, 7, 9, 11, 13)]
    for start, length in ((0.0, 0.2), (0.25, 0.28)):
        a = partials(98.0, length, rate, square, rng)
        b = partials(103.5, length, rate, square, rng)
        tone = lowpass(mix(a, scale(b, 0.8)), rate, 900.0)
        env = envelope(len(tone), rate, 0.008, 0.12, 0.7, 0.05)
        tr.add(start, soft_clip(multiply(tone, env), 1.8))
    return tr


def make_glass(rng):
    """Glass breaking: a cracked burst, ringing high partials, then a tinkle tail."""
    rate = EFFECT_RATE
    secs = 1.3
    tr = Track(rate, secs)
    # The crack: two quick, bright noise bursts.
    for start, length, gain in ((0.0, 0.035, 1.0), (0.018, 0.05, 0.7)):
        n = int(length * rate)
        burst = highpass(noise(n, rng), rate, 2500.0)
        burst = multiply(burst, [math.exp(-i / rate / (length / 4)) for i in range(n)])
        tr.add(start, burst, gain)
    # The pane rings: inharmonic high partials struck at once.
    for _ in range(9):
        f = rng.uniform(2400.0, 7800.0)
        d = rng.uniform(0.05, 0.28)
        tr.add(rng.uniform(0.0, 0.012),
               partials(f, d * 5, rate, [(1.0, rng.uniform(0.15, 0.35), d), (1.0 + rng.uniform(0.003, 0.01), 0.15, d)], rng))
    # Shards landing: a tinkle of small pings and ticks, thinning out.
    t = 0.06
    while t < secs - 0.15:
        level = 0.35 * math.exp(-(t - 0.06) / 0.38)
        f = rng.uniform(3000.0, 9000.0)
        d = rng.uniform(0.015, 0.07)
        tr.add(t, partials(f, d * 4, rate, [(1.0, level, d), (2.76, level * 0.3, d * 0.5)], rng))
        if rng.random() < 0.35:
            n = int(0.006 * rate)
            tick = highpass(noise(n, rng), rate, 4000.0)
            tr.add(t, multiply(tick, [1.0 - i / n for i in range(n)]), level * 0.8)
        t += rng.uniform(0.012, 0.06) * (1.0 + 2.5 * (t / secs))
    return tr


def make_coin(rng):
    """Two quick high pings (B5 then E6)."""
    rate = EFFECT_RATE
    tr = Track(rate, 0.55)
    tr.add(0.0, partials(midi_hz(83), 0.3, rate, [(1.0, 1.0, 0.05), (2.0, 0.25, 0.025), (3.0, 0.1, 0.015)], rng))
    second = partials(midi_hz(88), 0.47, rate, [(1.0, 1.0, 0.2), (2.0, 0.25, 0.08), (3.0, 0.1, 0.04)], rng)
    tr.add(0.08, second)
    return tr


def brass(freq, secs, rate, rng, release=0.08):
    """A bright, buzzy note whose brightness follows its loudness."""
    saw = [(k, 1.0 / k, None) for k in range(1, 16)]
    tone = partials(freq, secs, rate, saw, rng, vibrato=(5.5, 0.004, 0.18))
    env = envelope(len(tone), rate, 0.025, 0.25, 0.75, release)
    bright = lowpass(tone, rate, lambda i: 700.0 + 3200.0 * env[i])
    return multiply(bright, env)


def make_win(rng):
    """A short fanfare: a quick rising arpeggio into a held major chord."""
    rate = EFFECT_RATE
    secs = 1.5
    tr = Track(rate, secs)
    step = 0.095
    for k, note in enumerate((67, 72, 76)):  # G4 C5 E5
        tr.add(k * step, brass(midi_hz(note), step * 1.2, rate, rng, 0.03), 0.8)
    start = 3 * step
    for note, gain in ((72, 0.55), (76, 0.5), (79, 0.6), (84, 0.45)):  # C major, G on top
        tr.add(start, brass(midi_hz(note), secs - start - 0.02, rate, rng, 0.35), gain)
    # A sparkle on the chord.
    tr.add(start, bell(midi_hz(96), 0.8, rate, rng, 0.3), 0.12)
    return tr


def make_fail(rng):
    """A descending "wah-wah": four muted brass notes, the last one drooping."""
    rate = EFFECT_RATE
    secs = 1.85
    tr = Track(rate, secs)
    notes = ((67, 0.0, 0.34), (66, 0.36, 0.34), (65, 0.72, 0.34), (64, 1.08, 0.72))  # G4 F#4 F4 E4
    saw = [(k, 1.0 / k, None) for k in range(1, 14)]
    for idx, (note, start, length) in enumerate(notes):
        last = idx == len(notes) - 1
        # The last note sits a little flat and wobbles as it dies away.
        f0 = midi_hz(note - 12) * (0.985 if last else 1.0)
        tone = partials(f0, length, rate, saw, rng, vibrato=(6.0, 0.02 if last else 0.0, 0.12))
        n = len(tone)

        def cutoff(i, n=n, last=last):
            t = i / n
            # The mute opens and closes: "wah". The last note wobbles twice.
            if last:
                return 350.0 + 1500.0 * (0.5 - 0.5 * math.cos(TWO_PI * 2.0 * t)) * (1.0 - 0.5 * t)
            return 350.0 + 1600.0 * math.sin(math.pi * t) ** 2

        wah = lowpass(lowpass(tone, rate, cutoff), rate, cutoff)
        env = envelope(n, rate, 0.02, 0.3, 0.8, 0.1 if not last else 0.3)
        tr.add(start, multiply(wah, env))
    return tr


# --- the music loop --------------------------------------------------------

BPM = 105                  # 12600 samples a beat at 22.05 kHz: the loop length is exact
BEATS_PER_BAR = 4
BARS = 8

CHORDS = [  # (root midi in octave 3, chord tones) per bar; the last bar splits F | G
    [(48, (60, 64, 67))],   # C
    [(43, (59, 62, 67))],   # G
    [(45, (60, 64, 69))],   # Am
    [(41, (60, 65, 69))],   # F
    [(48, (60, 64, 67))],   # C
    [(43, (59, 62, 67))],   # G
    [(45, (60, 64, 69))],   # Am
    [(41, (60, 65, 69)), (43, (59, 62, 67))],  # F, G: leads back to C at the loop
]

# (bar, beat, beats long, midi)
MELODY = [
    (0, 0.0, 1.0, 76), (0, 1.0, 0.5, 79), (0, 1.5, 0.5, 76), (0, 2.0, 1.0, 72), (0, 3.0, 0.5, 74), (0, 3.5, 0.5, 76),
    (1, 0.0, 1.0, 74), (1, 1.0, 0.5, 71), (1, 1.5, 0.5, 74), (1, 2.0, 2.0, 79),
    (2, 0.0, 1.0, 72), (2, 1.0, 0.5, 76), (2, 1.5, 0.5, 79), (2, 2.0, 1.0, 81), (2, 3.0, 0.5, 79), (2, 3.5, 0.5, 76),
    (3, 0.0, 1.0, 77), (3, 1.0, 0.5, 76), (3, 1.5, 0.5, 74), (3, 2.0, 2.0, 72),
    (4, 0.0, 1.0, 79), (4, 1.0, 0.5, 81), (4, 1.5, 0.5, 79), (4, 2.0, 1.0, 76), (4, 3.0, 1.0, 72),
    (5, 0.0, 0.5, 74), (5, 0.5, 0.5, 76), (5, 1.0, 0.5, 74), (5, 1.5, 0.5, 71), (5, 2.0, 2.0, 67),
    (6, 0.0, 1.0, 76), (6, 1.0, 0.5, 72), (6, 1.5, 0.5, 76), (6, 2.0, 1.0, 81), (6, 3.0, 1.0, 84),
    (7, 0.0, 1.0, 81), (7, 1.0, 0.5, 79), (7, 1.5, 0.5, 77), (7, 2.0, 1.0, 74), (7, 3.0, 1.0, 71),
]


def make_music(rng):
    rate = MUSIC_RATE
    beat = 60.0 / BPM
    bar = beat * BEATS_PER_BAR
    samples_per_beat = int(round(beat * rate))
    tr = Track(rate, samples=samples_per_beat * BEATS_PER_BAR * BARS, wrap=True)

    # Pad: soft chords, a slow swell per chord.
    for b, chords in enumerate(CHORDS):
        span = bar / len(chords)
        for k, (root, tones) in enumerate(chords):
            start = b * bar + k * span
            for note in tones:
                tone = partials(midi_hz(note), span + 0.35, rate,
                                [(1.0, 1.0, None), (2.0, 0.2, None), (3.0, 0.05, None)], rng,
                                vibrato=(0.3, 0.002, 0.0))
                env = envelope(len(tone), rate, 0.18, 0.6, 0.7, 0.35)
                tr.add(start, multiply(tone, env), 0.075)

    # Bass: root on the beat, a bounce on the off-beats, the fifth before beat 3.
    bass_parts = [(1.0, 1.0, None), (2.0, 0.35, 0.15), (3.0, 0.12, 0.08)]
    for b, chords in enumerate(CHORDS):
        for k in range(8):  # eighth notes
            pos = k * 0.5
            chord = chords[0] if len(chords) == 1 or pos < 2 else chords[1]
            root = chord[0] if chord[0] < 48 else chord[0] - 12  # C2 to B2
            note = root + (7 if k in (3, 7) else 12 if k == 5 else 0)
            length = beat * (0.45 if k % 2 else 0.8)
            tone = partials(midi_hz(note), length, rate, bass_parts, rng)
            env = envelope(len(tone), rate, 0.006, 0.15, 0.6, 0.04)
            tr.add(b * bar + pos * beat, multiply(tone, env), 0.30 if k % 2 == 0 else 0.2)

    # Melody: a mellow, flute-like lead with a quiet echo three eighths later.
    lead_parts = [(1.0, 1.0, None), (2.0, 0.18, None), (3.0, 0.11, None), (5.0, 0.03, None)]
    for b, pos, beats, note in MELODY:
        length = beats * beat * 0.92
        tone = partials(midi_hz(note), length, rate, lead_parts, rng, vibrato=(5.0, 0.004, 0.2))
        env = envelope(len(tone), rate, 0.012, 0.25, 0.6, 0.06)
        line = multiply(tone, env)
        start = b * bar + pos * beat
        tr.add(start, line, 0.22)
        tr.add(start + 1.5 * beat, lowpass(line, rate, 2500.0), 0.06)

    # Drums, soft: kick on 1 and 3, snare-ish clap on 2 and 4, closed hats on the eighths.
    kick_n = int(0.22 * rate)
    kick = []
    phase = 0.0
    for i in range(kick_n):
        t = i / rate
        f = 45.0 + 85.0 * math.exp(-t / 0.03)
        phase += TWO_PI * f / rate
        kick.append(math.sin(phase) * math.exp(-t / 0.07) * min(1.0, (kick_n - i) / (0.01 * rate)))
    snare_n = int(0.16 * rate)
    hat_n = int(0.035 * rate)
    for b in range(BARS):
        for k in range(8):
            start = b * bar + k * 0.5 * beat
            if k in (0, 4) or (k == 5 and b % 2 == 1):
                tr.add(start, kick, 0.42 if k != 5 else 0.25)
            if k in (2, 6):
                body = bandpass(noise(snare_n, rng), rate, 1800.0, 0.8)
                tone = partials(190.0, snare_n / rate, rate, [(1.0, 0.5, 0.03)], rng)
                env = [math.exp(-i / rate / 0.045) for i in range(snare_n)]
                tr.add(start, multiply(mix(body, tone), env), 0.16)
            hat = highpass(noise(hat_n, rng), rate, 6000.0)
            hat = multiply(hat, [math.exp(-i / rate / 0.008) for i in range(hat_n)])
            tr.add(start, hat, 0.07 if k % 2 else 0.04)
    return tr


SOUNDS = [
    # name, builder, seed, peak dB, fade edges
    ("button", make_button, 101, EFFECT_PEAK_DB, True),
    ("throw", make_throw, 102, EFFECT_PEAK_DB, True),
    ("correct", make_correct, 103, EFFECT_PEAK_DB, True),
    ("wrong", make_wrong, 104, EFFECT_PEAK_DB, True),
    ("glass", make_glass, 105, EFFECT_PEAK_DB, True),
    ("coin", make_coin, 106, EFFECT_PEAK_DB, True),
    ("win", make_win, 107, EFFECT_PEAK_DB, True),
    ("fail", make_fail, 108, EFFECT_PEAK_DB, True),
    ("music", make_music, 109, MUSIC_PEAK_DB, False),  # a loop: its edges must stay as they are
]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "Audio"))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="output folder (default: assets/Audio)")
    parser.add_argument("names", nargs="*", help="only these sounds (default: all)")
    args = parser.parse_args(argv)
    known = {s[0] for s in SOUNDS}
    unknown = [n for n in args.names if n not in known]
    if unknown:
        parser.error("unknown sound(s): %s (known: %s)" % (", ".join(unknown), ", ".join(sorted(known))))
    os.makedirs(args.out, exist_ok=True)
    for name, build, seed, peak_db, fade in SOUNDS:
        if args.names and name not in args.names:
            continue
        track = build(random.Random(seed))
        if fade:
            track.fade_edges()
        track.normalise(peak_db, EFFECT_MAX_RMS_DB if name != "music" else None)
        path = os.path.join(args.out, name + ".wav")
        track.write(path)
        print("%-8s %6.2f s  %5d Hz  %s" % (name, len(track.data) / track.rate, track.rate, path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
