"""Writes an XM ("Extended Module") file from plain Python records.

Only what the program's module needs: 8-bit single-cycle samples, one sample per instrument,
instruments without samples, and packed patterns. Everything is little-endian.
"""

import struct
from dataclasses import dataclass, field

ROWS_PER_PATTERN = 64
KEY_OFF = 97
SAMPLE_HEADER_SIZE = 40
INSTRUMENT_HEADER_SIZE = 263      # 241 bytes of fields + 22 reserved, when samples follow
EMPTY_INSTRUMENT_HEADER_SIZE = 33  # size, name, type, sample count, sample header size
FORWARD_LOOP = 1


@dataclass
class Cell:
    note: int = 0          # 1..96, KEY_OFF, 0 = none
    instrument: int = 0    # 1-based, 0 = none
    volume: int = 0        # volume column byte
    effect: int = 0
    param: int = 0

    def is_empty(self):
        return not (self.note or self.instrument or self.volume or self.effect or self.param)


@dataclass
class Envelope:
    points: list = field(default_factory=list)  # (tick, value 0..64), at most 12
    sustain: int = -1      # point index, -1 = none
    loop: tuple = None     # (start point, end point) or None

    def type_bits(self):
        if len(self.points) < 2:
            return 0
        bits = 1
        if self.sustain >= 0:
            bits |= 2
        if self.loop is not None:
            bits |= 4
        return bits


@dataclass
class Instrument:
    name: str
    wave: list = None      # signed 8-bit values; None = instrument without a sample
    volume: int = 64
    finetune: int = 0
    relative_note: int = 0
    panning: int = 128
    envelope: Envelope = field(default_factory=Envelope)
    fadeout: int = 0
    vibrato: tuple = (0, 0, 0, 0)  # automatic vibrato: type, sweep, depth, rate


def _text(s, size):
    raw = s.encode("ascii")[:size]
    return raw + b"\0" * (size - len(raw))


def pack_cell(cell):
    """FT2-style packing: a mask byte with the fields present, or all five raw bytes."""
    fields = [cell.note, cell.instrument, cell.volume, cell.effect, cell.param]
    mask = 0
    for bit, value in enumerate(fields):
        if value:
            mask |= 1 << bit
    if mask == 0x1F:
        return bytes(fields)
    return bytes([0x80 | mask] + [v for v in fields if v])


def pack_pattern(rows, channels):
    """rows: list of ROWS_PER_PATTERN lists of `channels` cells."""
    data = b"".join(pack_cell(rows[r][c]) for r in range(len(rows)) for c in range(channels))
    return struct.pack("<IBHH", 9, 0, len(rows), len(data)) + data


def _envelope_bytes(env):
    pts = list(env.points)[:12]
    raw = b"".join(struct.pack("<HH", x, y) for x, y in pts)
    return raw + b"\0" * (48 - len(raw))


def _delta_bytes(wave):
    out, prev = bytearray(), 0
    for v in wave:
        out.append((v - prev) & 0xFF)
        prev = v
    return bytes(out)


def pack_instrument(ins):
    if ins.wave is None:
        return struct.pack("<I22sBHI", EMPTY_INSTRUMENT_HEADER_SIZE, _text(ins.name, 22), 0, 0,
                           SAMPLE_HEADER_SIZE)
    env = ins.envelope
    loop_start, loop_end = env.loop if env.loop else (0, 0)
    vib_type, vib_sweep, vib_depth, vib_rate = ins.vibrato
    head = struct.pack("<I22sBHI", INSTRUMENT_HEADER_SIZE, _text(ins.name, 22), 0, 1,
                       SAMPLE_HEADER_SIZE)
    head += bytes(96)                                   # every note plays sample 0
    head += _envelope_bytes(env) + bytes(48)            # no panning envelope
    head += bytes([len(env.points), 0, max(env.sustain, 0), loop_start, loop_end, 0, 0, 0,
                   env.type_bits(), 0, vib_type, vib_sweep, vib_depth, vib_rate])
    head += struct.pack("<H", ins.fadeout) + bytes(22)
    assert len(head) == INSTRUMENT_HEADER_SIZE
    length = len(ins.wave)
    sample = struct.pack("<IIIBbBBbB22s", length, 0, length, ins.volume, ins.finetune,
                         FORWARD_LOOP, ins.panning, ins.relative_note, 0, _text(ins.name, 22))
    assert len(sample) == SAMPLE_HEADER_SIZE
    return head + sample + _delta_bytes(ins.wave)


def pack_module(name, channels, patterns, instruments, order, restart=0, tempo=6, bpm=125,
                linear=False):
    header = b"Extended Module: " + _text(name, 20) + b"\x1a" + _text("mekanor tools", 20)
    header += struct.pack("<HIHHHHHHHH", 0x0104, 276, len(order), restart, channels,
                          len(patterns), len(instruments), 1 if linear else 0, tempo, bpm)
    header += bytes(order) + bytes(256 - len(order))
    assert len(header) == 336
    body = b"".join(pack_pattern(p, channels) for p in patterns)
    return header + body + b"".join(pack_instrument(i) for i in instruments)
