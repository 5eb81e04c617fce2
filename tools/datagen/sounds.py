"""The eleven sound cues, synthesised: 16-bit mono PCM at 22050 Hz.

Each cue is a short list of floating-point samples in -1..1, faded in and out
so that a blocking cue never starts or stops with a click, and scaled to a
fixed peak well below full scale.
"""

import io
import math
import random
import struct
import wave

RATE = 22050
PEAK = 0.70
FADE_IN_SECONDS = 0.003
FADE_OUT_SECONDS = 0.012


def _silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def _note(freq, seconds, harmonics=((1, 1.0),), attack=0.005, decay=None, vibrato=0.0,
          glideTo=None):
    """One tone; 'decay' is an exponential time constant, None keeps it level."""
    count = int(round(seconds * RATE))
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = freq if glideTo is None else freq * (glideTo / freq) ** (i / max(1, count - 1))
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 6.0 * t)
        phase += 2 * math.pi * f / RATE
        value = sum(a * math.sin(k * phase) for k, a in harmonics)
        envelope = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            envelope *= math.exp(-t / decay)
        out.append(value * envelope)
    return out


def _mixInto(target, source, offsetSeconds, gain=1.0):
    start = int(round(offsetSeconds * RATE))
    need = start + len(source)
    if need > len(target):
        target.extend([0.0] * (need - len(target)))
    for i, value in enumerate(source):
        target[start + i] += value * gain


def _noise(seconds, seed, decay, lowpass=0.3):
    rng = random.Random(seed)
    out = []
    smooth = 0.0
    for i in range(int(round(seconds * RATE))):
        smooth += lowpass * (rng.uniform(-1.0, 1.0) - smooth)
        out.append(smooth * math.exp(-(i / RATE) / decay))
    return out


def _fadeOut(samples, seconds):
    """A gentle release for cues that end while still sounding."""
    samples = list(samples)
    count = min(len(samples), int(seconds * RATE))
    for i in range(count):
        samples[len(samples) - 1 - i] *= (i / float(count)) ** 2
    return samples


def _finish(samples, peak=PEAK):
    """Fade the ends and scale to a common peak."""
    samples = list(samples)
    n = len(samples)
    fadeIn = min(n, int(FADE_IN_SECONDS * RATE))
    fadeOut = min(n, int(FADE_OUT_SECONDS * RATE))
    for i in range(fadeIn):
        samples[i] *= i / float(fadeIn)
    for i in range(fadeOut):
        samples[n - 1 - i] *= i / float(fadeOut)
    loudest = max(abs(s) for s in samples) or 1.0
    return [s * peak / loudest for s in samples]


SOFT = ((1, 1.0), (2, 0.35), (3, 0.18), (4, 0.08))
BELL = ((1, 1.0), (2, 0.5), (3, 0.25), (5, 0.12))
REED = ((1, 1.0), (2, 0.6), (3, 0.45), (4, 0.3), (5, 0.2), (6, 0.12))


def _hz(semitonesFromA4):
    return 440.0 * 2.0 ** (semitonesFromA4 / 12.0)


C5, D5, E5, F5, G5, A5, B5 = (_hz(n) for n in (3, 5, 7, 8, 10, 12, 14))
C6, E6, G6, A6, C7 = (_hz(n) for n in (15, 19, 22, 24, 27))


def begin():
    """A rising arpeggio that lands on the octave."""
    out = []
    for k, freq in enumerate((C5, E5, G5)):
        _mixInto(out, _note(freq, 0.16, SOFT, decay=0.08), 0.085 * k)
    _mixInto(out, _note(C6, 0.16, SOFT, decay=0.07), 0.255)
    _mixInto(out, _note(G5, 0.15, SOFT, decay=0.07), 0.255, 0.4)
    return _finish(_fadeOut(out[: int(0.40 * RATE)], 0.05))


def step():
    tick = _note(1800.0, 0.030, ((1, 1.0), (2, 0.3)), attack=0.0008, decay=0.006)
    _mixInto(tick, _noise(0.012, 1, 0.003, 0.6), 0.0, 0.3)
    # It repeats on every growing tick, so it stays quieter than the others.
    return _finish(tick[: int(0.030 * RATE)], peak=0.40)


def long_():
    """A gulp: two quick upward chirps."""
    out = []
    _mixInto(out, _note(260.0, 0.08, SOFT, attack=0.004, decay=0.05, glideTo=620.0), 0.0)
    _mixInto(out, _note(380.0, 0.10, SOFT, attack=0.004, decay=0.05, glideTo=900.0), 0.07)
    return _finish(out)


def life():
    out = []
    _mixInto(out, _note(E6, 0.10, BELL, attack=0.002, decay=0.05), 0.0)
    _mixInto(out, _note(A6, 0.15, BELL, attack=0.002, decay=0.06), 0.07)
    return _finish(out)


def shot():
    """Snip: a falling chirp over a short hiss."""
    out = _note(1500.0, 0.16, ((1, 1.0), (3, 0.2)), attack=0.002, decay=0.06, glideTo=280.0)
    _mixInto(out, _noise(0.05, 2, 0.015, 0.5), 0.0, 0.6)
    _mixInto(out, _noise(0.05, 3, 0.015, 0.5), 0.08, 0.5)
    return _finish(out)


def drug():
    """A woozy warble that bends upwards."""
    out = _note(420.0, 0.24, SOFT, attack=0.01, decay=0.18, vibrato=0.08, glideTo=700.0)
    _mixInto(out, _note(630.0, 0.24, SOFT, attack=0.01, decay=0.15, vibrato=0.1,
                        glideTo=1050.0), 0.0, 0.45)
    return _finish(out)


def death1():
    """A long sliding groan down to the floor."""
    out = _note(560.0, 0.70, REED, attack=0.01, decay=0.45, vibrato=0.02, glideTo=90.0)
    return _finish(_fadeOut(out, 0.2))


def death2():
    """Three sad steps down, the last one wobbling."""
    out = []
    _mixInto(out, _note(G5 / 2, 0.22, REED, attack=0.01, decay=0.15), 0.0)
    _mixInto(out, _note(F5 / 2, 0.22, REED, attack=0.01, decay=0.15), 0.22)
    _mixInto(out, _note(E5 / 2, 0.30, REED, attack=0.01, decay=0.18, vibrato=0.04,
                        glideTo=E5 / 2 * 0.8), 0.44)
    return _finish(_fadeOut(out[: int(0.75 * RATE)], 0.1))


def _laugh(syllables, startPitch, endPitch, syllableSeconds, gapSeconds, seed):
    """'Ha-ha-ha': voiced bursts with a breathy edge, pitch falling syllable by syllable."""
    out = []
    rng = random.Random(seed)
    at = 0.0
    for k in range(syllables):
        share = k / max(1, syllables - 1)
        pitch = startPitch * (endPitch / startPitch) ** share
        length = syllableSeconds * (1.0 + 0.25 * rng.random())
        voice = _note(pitch, length, REED, attack=0.008, decay=length * 0.55,
                      glideTo=pitch * 0.86)
        breath = _noise(length, seed + k, length * 0.3, 0.25)
        _mixInto(out, voice, at)
        _mixInto(out, breath, at, 0.35)
        at += length + gapSeconds
    return out


def ssmex():
    return _finish(_laugh(5, 520.0, 330.0, 0.095, 0.04, 10)[: int(0.78 * RATE)])


def easy():
    """A small fanfare for a place in the hall of fame."""
    out = []
    for k, freq in enumerate((G5, C6, E6)):
        _mixInto(out, _note(freq, 0.14, BELL, attack=0.003, decay=0.08), 0.09 * k)
    for freq in (C6, E6, G6):
        _mixInto(out, _note(freq, 0.45, BELL, attack=0.004, decay=0.2), 0.30, 0.6)
    return _finish(_fadeOut(out[: int(0.76 * RATE)], 0.15))


def bsmex():
    """The big laugh: a longer run of 'ha's over a bouncing bass."""
    out = _laugh(9, 600.0, 300.0, 0.11, 0.045, 20)
    bass = []
    for k, freq in enumerate((C5 / 4, G5 / 4, C5 / 4, G5 / 4, C5 / 4, F5 / 4)):
        _mixInto(bass, _note(freq, 0.22, SOFT, attack=0.01, decay=0.12), 0.24 * k)
    _mixInto(out, bass, 0.0, 0.5)
    return _finish(_fadeOut(out[: int(1.5 * RATE)], 0.15))


def ALL():
    return [
        ("Begin.Wav", begin()),
        ("Step.Wav", step()),
        ("Long.Wav", long_()),
        ("Life.Wav", life()),
        ("Shot.Wav", shot()),
        ("Drug.Wav", drug()),
        ("Death1.Wav", death1()),
        ("Death2.Wav", death2()),
        ("SSmex.Wav", ssmex()),
        ("Easy.Wav", easy()),
        ("BSmex.Wav", bsmex()),
    ]


def wavBytes(samples):
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))
    return buffer.getvalue()
