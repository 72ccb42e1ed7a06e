"""The eight single-cycle waveforms and the instruments built on them.

Every waveform is one cycle of 100 signed 8-bit values, summed from a few harmonics and scaled
to a peak of WAVE_PEAK, so the mix stays predictable. A cycle of 100 values played at the
period of note E2 lasts one 83.6 Hz cycle; relative note 20 with finetune -33 moves that to
82.4 Hz, so every note name of the score sounds at its concert pitch (A4 = 440 Hz).
"""

import math

from xm_format import Envelope, Instrument

WAVE_LENGTH = 100
WAVE_PEAK = 100
RELATIVE_NOTE = 20
FINETUNE = -33
INSTRUMENT_SLOTS = 26      # the module carries 26 instruments; the last 18 are empty


def additive(harmonics):
    """harmonics: (number, amplitude) or (number, amplitude, phase in turns)."""
    raw = []
    for i in range(WAVE_LENGTH):
        t = i / WAVE_LENGTH
        raw.append(sum(h[1] * math.sin(2 * math.pi * (h[0] * t + (h[2] if len(h) > 2 else 0)))
                       for h in harmonics))
    peak = max(abs(v) for v in raw)
    return [round(v * WAVE_PEAK / peak) for v in raw]


def noise(seed=0x4D45):
    """Deterministic white-ish noise from a 16-bit linear congruential generator."""
    values, state = [], seed
    for _ in range(WAVE_LENGTH):
        state = (state * 25173 + 13849) & 0xFFFF
        values.append(round((state / 65535 * 2 - 1) * WAVE_PEAK))
    return values


def env(points, sustain=-1, loop=None):
    return Envelope(points=points, sustain=sustain, loop=loop)


# name, waveform, sample volume, sample panning, volume envelope (ticks of 20 ms),
# fadeout after key-off (per tick, out of 32768), automatic vibrato (type, sweep, depth, rate).
SAMPLED = [
    ("recorder", additive([(1, 1), (2, .10), (3, .07), (4, .02)]), 36, 140,
     env([(0, 0), (2, 50), (6, 58), (14, 50)], sustain=3), 0x300, (0, 50, 2, 26)),
    ("lute", additive([(n, 1 / n ** 1.3) for n in range(1, 13)]), 24, 96,
     env([(0, 64), (3, 44), (16, 22), (48, 8), (120, 0)]), 0x180, (0, 0, 0, 0)),
    ("shawm", additive([(1, 1), (2, .25), (3, .55), (4, .12), (5, .35), (6, .06), (7, .2),
                        (9, .1)]), 30, 116,
     env([(0, 0), (3, 56), (10, 46)], sustain=2), 0x400, (0, 30, 2, 24)),
    ("viol", additive([(1, 1), (2, .55), (3, .35), (4, .22), (5, .14), (6, .08), (7, .05)]),
     32, 128, env([(0, 0), (5, 60), (14, 48)], sustain=2), 0x200, (0, 60, 1, 20)),
    ("organ", additive([(1, 1), (2, .45), (3, .2), (4, .18), (6, .08), (8, .05)]), 14, 128,
     env([(0, 12), (16, 44), (40, 36), (80, 44), (120, 36)], loop=(2, 4)), 0x140, (0, 0, 0, 0)),
    ("bell", additive([(1, 1), (2, .5), (3, .08), (4, .35), (6, .2), (8, .1)]), 20, 176,
     env([(0, 64), (4, 40), (24, 18), (80, 6), (160, 0)]), 0x100, (0, 0, 1, 40)),
    ("noise", noise(), 12, 150, env([(0, 48), (2, 16), (6, 0)]), 0x800, (0, 0, 0, 0)),
    ("tabor", additive([(1, 1), (2, .2), (3, .05)]), 36, 120,
     env([(0, 64), (2, 48), (8, 16), (18, 0)]), 0x800, (0, 0, 0, 0)),
]

# Instrument numbers (1-based, as in the pattern cells).
NUMBER = {entry[0]: i + 1 for i, entry in enumerate(SAMPLED)}


def instruments():
    table = [Instrument(name=name, wave=wave, volume=volume, finetune=FINETUNE,
                        relative_note=RELATIVE_NOTE, panning=panning, envelope=envelope,
                        fadeout=fadeout, vibrato=vibrato)
             for name, wave, volume, panning, envelope, fadeout, vibrato in SAMPLED]
    table += [Instrument(name="") for _ in range(INSTRUMENT_SLOTS - len(table))]
    return table
