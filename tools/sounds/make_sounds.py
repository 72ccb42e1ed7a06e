#!/usr/bin/env python3
"""Synthesises the three cue sounds of the program as PCM wave files.

    python3 tools/sounds/make_sounds.py [OUTPUT_DIR]   (default: assets/sounds)

soundclick.wav  a soft click          mono   22,050 Hz 16-bit  7,211 frames, no extra chunks
capsnd.wav      a short bright chime  stereo 44,100 Hz 16-bit 18,893 frames, LIST/bext/CDif
baks.wav        a cheerful coin jingle stereo 44,100 Hz 16-bit 95,469 frames, LIST/id3

Standard library only and deterministic: the same bytes on every run. The metadata chunks are
padded so that each file has exactly the size the program's resource table expects.
"""
import math
import os
import struct
import sys


class Noise:
    """A small linear congruential generator, so the click's noise is the same every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def to_pcm16(value):
    return max(-32768, min(32767, int(round(value * 32767))))


def fade(index, count, edge):
    """Linear fade-in and fade-out over `edge` frames, so no sound starts or ends with a step."""
    return min(1.0, index / edge, (count - 1 - index) / edge) if edge else 1.0


# --- the sounds: functions of time (seconds) returning left, right in -1..1 -------------------

def click(frames, rate):
    noise = Noise(20240611)
    out = []
    for i in range(frames):
        t = i / rate
        body = math.sin(2 * math.pi * 1400 * t) * math.exp(-t * 90)
        tick = noise.next() * math.exp(-t * 400)
        thump = math.sin(2 * math.pi * 180 * t) * math.exp(-t * 40)
        value = 0.2 * body + 0.15 * tick + 0.2 * thump
        out.append(value * fade(i, frames, 40))
    return [(v, v) for v in out]


def bell(t, frequency, decay):
    """A struck partial with a slightly inharmonic overtone."""
    return (math.sin(2 * math.pi * frequency * t) + 0.35 * math.sin(2 * math.pi * frequency * 2.76 * t)) * math.exp(-t * decay)


def chime(frames, rate):
    out = []
    for i in range(frames):
        t = i / rate
        first = bell(t, 1318.5, 9.0)
        second = bell(t - 0.06, 1975.5, 10.0) if t >= 0.06 else 0.0
        gain = 0.32 * fade(i, frames, 200)
        out.append((gain * (first + 0.7 * second), gain * (0.7 * first + second)))
    return out


# (start in seconds, frequency in Hz, pan 0 left .. 1 right): two rising coin pickups and a run.
JINGLE_NOTES = [
    (0.00, 987.8, 0.35), (0.08, 1318.5, 0.65),
    (0.45, 987.8, 0.65), (0.53, 1318.5, 0.35),
    (0.90, 1046.5, 0.30), (1.00, 1318.5, 0.45), (1.10, 1568.0, 0.55), (1.20, 2093.0, 0.70),
    (1.30, 1568.0, 0.50), (1.40, 2093.0, 0.50),
]


def square_ish(phase):
    """A soft square wave (first three odd harmonics): the bright, game-like coin timbre."""
    return math.sin(phase) + math.sin(3 * phase) / 3 + math.sin(5 * phase) / 5


def jingle(frames, rate):
    out = []
    for i in range(frames):
        t = i / rate
        left = right = 0.0
        for start, frequency, pan in JINGLE_NOTES:
            age = t - start
            if age < 0:
                continue
            attack = min(1.0, age / 0.004)
            value = square_ish(2 * math.pi * frequency * age) * attack * math.exp(-age * 5.5)
            left += value * (1 - pan)
            right += value * pan
        gain = 0.5 * fade(i, frames, 400)
        out.append((gain * left, gain * right))
    return out


# --- wave file writing ---------------------------------------------------------------------

def chunk(tag, body):
    data = tag + struct.pack("<I", len(body)) + body
    return data + (b"\0" if len(body) % 2 else b"")


def fmt_chunk(channels, rate):
    return chunk(b"fmt ", struct.pack("<HHIIHH", 1, channels, rate, rate * channels * 2, channels * 2, 16))


def data_chunk(frames, channels):
    pcm = bytearray()
    for left, right in frames:
        pcm += struct.pack("<h", to_pcm16(left))
        if channels == 2:
            pcm += struct.pack("<h", to_pcm16(right))
    return chunk(b"data", bytes(pcm))


def info_list(entries, size):
    """A LIST/INFO chunk of exactly `size` bytes; the comment entry takes up the slack."""
    body = b"INFO"
    for tag, text in entries:
        body += chunk(tag, text.encode("ascii") + b"\0")
    comment_text = size - 8 - len(body) - 8
    assert comment_text >= 2 and comment_text % 2 == 0, comment_text
    body += chunk(b"ICMT", b"Synthesised cue sound".ljust(comment_text - 1, b" ") + b"\0")
    return chunk(b"LIST", body)


def bext_chunk():
    """A broadcast-wave description (version 1, no coding history): 602 bytes."""
    body = b"Bright chime cue".ljust(256, b"\0")
    body += b"Mekanor tools/sounds".ljust(32, b"\0")
    body += b"MEKANOR-CAPSND".ljust(32, b"\0")
    body += b"2024-06-11" + b"12:00:00"
    body += struct.pack("<IIH", 0, 0, 1) + b"\0" * 64 + b"\0" * 190
    assert len(body) == 602
    return chunk(b"bext", body)


def id3_chunk(size):
    """An ID3v2.3 tag with a title and padding, `size` bytes including the chunk header."""
    frame_text = b"\0Coin jingle"
    frames = b"TIT2" + struct.pack(">IH", len(frame_text), 0) + frame_text
    tag_size = size - 8 - 10
    assert tag_size >= len(frames) and tag_size % 2 == 0
    frames = frames.ljust(tag_size, b"\0")
    syncsafe = bytes([(tag_size >> s) & 0x7F for s in (21, 14, 7, 0)])
    return chunk(b"id3 ", b"ID3\x03\x00\x00" + syncsafe + frames)


def wave_file(channels, rate, frames, extra_chunks):
    body = b"WAVE" + fmt_chunk(channels, rate) + b"".join(extra_chunks) + data_chunk(frames, channels)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def make_all():
    click_frames = click(7211, 22050)
    chime_frames = chime(18893, 44100)
    jingle_frames = jingle(95469, 44100)
    capsnd_list = info_list([(b"INAM", "Chime"), (b"ISFT", "Mekanor make_sounds.py")], 198)
    baks_list = info_list([(b"INAM", "Coin jingle"), (b"ISFT", "Mekanor make_sounds.py")], 186)
    return {
        "soundclick.wav": (wave_file(1, 22050, click_frames, []), 14466),
        "capsnd.wav": (wave_file(2, 44100, chime_frames,
                                 [capsnd_list, bext_chunk(), chunk(b"CDif", struct.pack("<I", 0))]), 76436),
        "baks.wav": (wave_file(2, 44100, jingle_frames, [baks_list, id3_chunk(136)]), 382242),
    }


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    for name, (data, expected) in make_all().items():
        assert len(data) == expected, (name, len(data), expected)
        with open(os.path.join(out_dir, name), "wb") as out:
            out.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
