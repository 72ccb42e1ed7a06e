#!/usr/bin/env python3
"""Makes the program's music module, assets/music/mekanor.xm, from the score in score.py.

    python3 tools/music/make_module.py [output.xm]

Standard library only and deterministic: every run writes the same bytes. It checks the
module's shape (481 rows, 16 channels, 8 patterns) and that the 16 channels together can
never exceed the 16-bit range at full player gain, and prints the size and the headroom.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import score  # noqa: E402
from instruments import NUMBER, SAMPLED, WAVE_PEAK, instruments  # noqa: E402
from notation import Event, midi_of, parse_line, render_events  # noqa: E402
from xm_format import Cell, ROWS_PER_PATTERN, pack_module  # noqa: E402

SONG_ROWS = 481
PATTERNS = 8
TEMPO, BPM = 12, 125
PATTERN_BREAK = 0x0D
PAN_EFFECT = 0x08
WHITE_KEYS = [0, 2, 4, 5, 7, 9, 11]
NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def name_of(midi):
    return f"{NAMES[midi % 12]}{midi // 12 - 1}"


def diatonic_shift(midi, steps):
    """Moves a note of the mode by scale steps (D dorian uses the white keys)."""
    octave, pc = divmod(midi, 12)
    position = octave * 7 + WHITE_KEYS.index(pc) + steps
    return (position // 7) * 12 + WHITE_KEYS[position % 7]


def third_below(events):
    """The tune moved a third down the D dorian scale: the old two-voice gymel."""
    out = []
    for e in events:
        if e.pitch in (".", "r"):
            out.append(e)
            continue
        lower = diatonic_shift(midi_of(e.pitch), -2)
        assert 2 < midi_of(e.pitch) - lower < 5
        out.append(Event(e.row, e.rows, name_of(lower), [m for m in e.mods if m == "vib"]))
    return out


class Song:
    def __init__(self):
        self.grid = [[Cell() for _ in range(score.CHANNELS)]
                     for _ in range(PATTERNS * ROWS_PER_PATTERN)]
        self.pad_state = score.PAD_START    # the organ voicing the next section starts from

    def place(self, channel, cells, start, limit):
        for offset, cell in cells.items():
            if offset >= limit:
                continue
            target = self.grid[start + offset][channel]
            if not target.is_empty():
                raise ValueError(f"channel {channel} row {start + offset} written twice")
            self.grid[start + offset][channel] = cell

    def line(self, channel, text, instrument, volume, start, length, extra=0):
        events, rows = parse_line(text, score.BAR_ROWS, score.BAR_ROWS + extra if extra else None)
        if rows > length:
            raise ValueError(f"line of {rows} rows in a section of {length}")
        self.place(channel, render_events(events, NUMBER[instrument], volume), start, length)
        return events

    def keys(self, channel, keyed, instrument, volume, start, length):
        """keyed: (row, MIDI key) or (row, MIDI key, "mod/mod...") tuples."""
        events = [Event(k[0], 1, name_of(k[1]), [m for m in k[2].split("/") if m] if k[2:] else [])
                  for k in keyed]
        self.place(channel, render_events(events, NUMBER[instrument], volume), start, length)


def arrange_section(song, section, start):
    chords = section["chords"].split()
    extra = section.get("extra", 0)
    length = len(chords) * score.BAR_ROWS + extra
    if "melody" in section:
        instrument, text, volume = section["melody"]
        melody = song.line(score.MELODY, text, instrument, volume, start, length, extra)
    if "counter" in section:
        instrument, text, volume = section["counter"]
        if text == "thirds":
            cells = render_events(third_below(melody), NUMBER[instrument], volume)
            song.place(score.COUNTER, cells, start, length)
        else:
            song.line(score.COUNTER, text, instrument, volume, start, length)
    if "grace" in section:
        instrument, text, volume = section["grace"]
        song.line(score.GRACE, text, instrument, volume, start, length)
    style, volume = section["harp"]
    entry = section.get("entry", 0)      # rows before anything but the organ enters
    harp = [(row, key) for row, key in score.harp_events(chords, style, extra) if row >= entry]
    song.keys(score.HARP, harp, "lute", volume, start, length)
    if "echo" in section:   # the harp three rows later, softer and on the right
        echo = [(row + 3, key, "pC8") for row, key in harp]
        song.keys(score.HARP_ECHO, echo, "lute", section["echo"], start, length)
    voicings = score.pad_voicings(chords, song.pad_state)
    song.pad_state = voicings[-1]
    for bar, voicing in enumerate(voicings):
        if bar and voicings[bar - 1] == voicing:
            continue
        for channel, key in zip(score.PADS, voicing):
            song.keys(channel, [(bar * score.BAR_ROWS, key)], "organ", section["pads"], start,
                      length)
    style, volume = section["bass"]
    bass = [(max(row, entry), key, mods) for row, key, mods in score.bass_events(chords, style)]
    song.keys(score.BASS, bass, "viol", volume, start, length)
    if "drone" in section:
        held = length - entry - (0 if extra else score.BAR_ROWS)
        drone = (f".:{entry} " if entry else "") + f"A2:{held}" + \
            ("" if extra else f" r:{score.BAR_ROWS}")
        song.place(score.DRONE, render_events(parse_line(drone, length)[0], NUMBER["viol"],
                                              section["drone"]), start, length)
    if "bells" in section:
        song.line(score.BELLS, section["bells"], "bell", None, start, length, extra)
    for kind, channel, instrument in (("tabor", score.TABOR, "tabor"),
                                      ("hat", score.HAT, "noise"),
                                      ("frame", score.FRAME_DRUM, "tabor")):
        if kind in section:
            text = score.drum_line(section[kind], kind)
            song.line(channel, text, instrument, None, start, length)
    return length


def arrange():
    song = Song()
    row = 0
    for section in score.SECTIONS:
        row += arrange_section(song, section, row)
    if row != SONG_ROWS:
        raise ValueError(f"the song lasts {row} rows, not {SONG_ROWS}")
    last = song.grid[SONG_ROWS - 1][score.BREAK]
    assert last.effect == 0 and last.param == 0
    last.effect = PATTERN_BREAK          # D00: back to the first order position, row 0
    return song


def peak_bound(song):
    """Largest per-side sum any mix of the channels can reach at full player gain.

    A voice adds sample x final volume x side weight / 255^2 per side, with final volume
    = channel volume x 255 / 128 at full envelope, fadeout and global volume. Each channel
    counts with the loudest note it ever plays, so the bound holds for every frame.
    """
    loudest = [0.0] * score.CHANNELS
    volume = [0] * score.CHANNELS
    panning = [128] * score.CHANNELS
    for row in song.grid:
        for ch, cell in enumerate(row):
            if cell.instrument:
                _, _, volume[ch], panning[ch], *_ = SAMPLED[cell.instrument - 1]
            if 0x10 <= cell.volume <= 0x50:
                volume[ch] = cell.volume - 0x10
            if cell.effect == PAN_EFFECT:
                panning[ch] = cell.param
            final = round(volume[ch] * 255 / 128)
            side = final * max(panning[ch], 255 - panning[ch]) // 255
            if cell.note and cell.note < 97:
                loudest[ch] = max(loudest[ch], WAVE_PEAK * 256 * side / 255)
    return sum(loudest), loudest


def build():
    song = arrange()
    patterns = [song.grid[p * ROWS_PER_PATTERN:(p + 1) * ROWS_PER_PATTERN]
                for p in range(PATTERNS)]
    data = pack_module("Mekanor", score.CHANNELS, patterns, instruments(),
                       order=list(range(PATTERNS)), restart=0, tempo=TEMPO, bpm=BPM)
    return data, song


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "music",
                                                             "mekanor.xm")
    data, song = build()
    bound, per_channel = peak_bound(song)
    if bound > 32767:
        raise ValueError(f"the channels could reach {bound:.0f}, beyond the 16-bit range")
    with open(out, "wb") as f:
        f.write(data)
    print(f"{out}: {len(data)} bytes, worst-case mix {bound:.0f} of 32767 "
          f"({', '.join(f'{v:.0f}' for v in per_channel)})")


if __name__ == "__main__":
    main()
