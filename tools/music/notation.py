"""The small text notation of the score, turned into pattern cells.

A line is a run of tokens separated by blanks; "|" marks a bar line and is checked (every
bar must last exactly the bar length). A token is PITCH:ROWS, optionally followed by
modifiers, each introduced by "/":

    A4:4          A above middle C, held for 4 rows (one row = one eighth note)
    F#5:2/v40     F sharp, volume 40 (volume column)
    .:6           nothing new for 6 rows (the last note rings on)
    r:1           key off: the note is released and fades out
    E5:6/tp08     glide to E5 (tone portamento, speed 8) instead of striking it
    G4:6/vib      vibrato from the second row of the note on (4xy, default 52)

Modifiers: vNN volume 0..64 | vib or vibXY vibrato | arpXY arpeggio on every row |
tpXX tone portamento | dnXX / upXX pitch slide down / up on the first row |
sdY volume slide down by Y per tick on every other row | pXX panning (hex, 8xx) |
dY note delay by Y ticks | leg legato: no instrument number, so envelope and volume go on.
"""

from xm_format import Cell, KEY_OFF

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
# XM note number of C0 when the sample's relative note makes the note names sound true
# (see score.py: every sampled instrument carries the same relative note and finetune).
XM_NOTE_OF_C0 = 1


def midi_of(name):
    """'F#4' -> MIDI key number (C4 = 60)."""
    letter, rest = name[0].upper(), name[1:]
    semis = NOTE_NAMES[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + semis


def xm_note_of_midi(midi):
    note = midi - 12 + XM_NOTE_OF_C0
    if not 1 <= note <= 96:
        raise ValueError(f"note out of range: {midi}")
    return note


class Event:
    def __init__(self, row, rows, pitch, mods):
        self.row, self.rows, self.pitch, self.mods = row, rows, pitch, mods


def parse_line(text, bar_rows, last_bar_rows=None):
    """Returns the events of a line and its length in rows."""
    events, row, bar_start, bars = [], 0, 0, []
    for token in text.split():
        if token == "|":
            bars.append(row - bar_start)
            bar_start = row
            continue
        head, *mods = token.split("/")
        pitch, rows = head.split(":")
        events.append(Event(row, int(rows), pitch, mods))
        row += int(rows)
    if row > bar_start:
        bars.append(row - bar_start)
    for i, length in enumerate(bars):
        want = last_bar_rows if (last_bar_rows and i == len(bars) - 1) else bar_rows
        if length != want:
            raise ValueError(f"bar {i + 1} lasts {length} rows, not {want}: {text!r}")
    return events, row


def _put_effect(cells, row, effect, param):
    cell = cells.setdefault(row, Cell())
    if cell.effect or cell.param:
        raise ValueError(f"two effects on row {row}")
    cell.effect, cell.param = effect, param


def _modifier_effects(event):
    """(row offset, effect, param) triples and the volume column of one event's modifiers."""
    effects, volume, legato = [], 0, False
    for mod in event.mods:
        if mod == "leg":
            legato = True
        elif mod.startswith("vib"):
            param = int(mod[3:] or "52", 16)
            effects += [(r, 4, param if r == 1 else 0) for r in range(1, event.rows)]
        elif mod.startswith("arp"):
            effects += [(r, 0, int(mod[3:], 16)) for r in range(event.rows)]
        elif mod.startswith("tp"):
            speed = int(mod[2:], 16)
            effects += [(r, 3, speed if r == 0 else 0) for r in range(min(event.rows, 3))]
        elif mod.startswith("dn"):
            effects.append((0, 2, int(mod[2:], 16)))
        elif mod.startswith("up"):
            effects.append((0, 1, int(mod[2:], 16)))
        elif mod.startswith("sd"):
            effects += [(r, 0xA, int(mod[2:], 16)) for r in range(1, event.rows, 2)]
        elif mod.startswith("p"):
            effects.append((0, 8, int(mod[1:], 16)))
        elif mod.startswith("d"):
            effects.append((0, 0xE, 0xD0 | int(mod[1:], 16)))
        elif mod.startswith("v"):
            volume = 0x10 + int(mod[1:])
        else:
            raise ValueError(f"unknown modifier {mod!r}")
    return effects, volume, legato


def render_events(events, instrument, volume=None, transpose=0):
    """Cells of one voice, keyed by row offset. `volume` is the default volume column."""
    cells = {}
    for event in events:
        if event.pitch == ".":
            continue
        cell = cells.setdefault(event.row, Cell())
        if event.pitch == "r":
            cell.note = KEY_OFF
            continue
        effects, vol, legato = _modifier_effects(event)
        cell.note = xm_note_of_midi(midi_of(event.pitch) + transpose)
        cell.instrument = 0 if legato else instrument
        if vol:
            cell.volume = vol
        elif volume is not None and not legato:
            cell.volume = 0x10 + volume
        for offset, effect, param in effects:
            _put_effect(cells, event.row + offset, effect, param)
    return cells
