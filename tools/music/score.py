"""The score of "Mekanor": a calm modal dance in D dorian, 3/4, one row = one eighth note.

At 12 ticks per row and 125 BPM a row lasts 0.24 s, so a bar of six rows lasts 1.44 s.
The song is six sections, 80 bars and one row (481 rows, 115.44 s); the held last chord
carries straight into the opening chord when the song starts again.

Each section gives its chords (one per bar) and the lines of the written voices in the
notation of notation.py; the accompaniment (harp figures, organ chords, bass, drums) is
derived from the chords by the figure functions below, section by section.
"""

from itertools import combinations

BAR_ROWS = 6

# Channels.
MELODY, COUNTER, HARP, HARP_ECHO = 0, 1, 2, 3
PADS = (4, 5, 6)
BASS, DRONE, TABOR, HAT, BELLS = 7, 8, 9, 10, 11
GRACE, FRAME_DRUM, SPARE, BREAK = 12, 13, 14, 15
CHANNELS = 16

CHORDS = {  # root pitch class, intervals of the triad
    "Dm": (2, (0, 3, 7)), "C": (0, (0, 4, 7)), "G": (7, (0, 4, 7)),
    "F": (5, (0, 4, 7)), "Am": (9, (0, 3, 7)), "Em": (4, (0, 3, 7)),
}


def root_in(chord, low):
    """The chord's root as a MIDI key in the octave starting at `low`."""
    pc = CHORDS[chord][0]
    return low + (pc - low) % 12


# ---------------------------------------------------------------------------------------
# Written voices
# ---------------------------------------------------------------------------------------

MELODY_A = """
A4:4 D5:2 | F5:3 E5:1 D5:2 | B4:4 D5:2 | G4:6/vib | E5:4 G5:2 | F5:2 E5:2 C5:2 |
D5:3 E5:1 F5:2 | A4:6/vib | C5:4 A4:2 | F5:3 G5:1 A5:2 | G5:4 E5:2 | C5:2 D5:2 E5:2 |
D5:4 B4:2 | C5:3 B4:1 A4:2 | A4:3 G4:1 F4:1 E4:1 | D4:5/vib r:1
"""

# The second time the tune has a few turns and a rising close.
MELODY_A2 = """
A4:4 D5:2 | F5:3 E5:1 D5:2 | B4:3 C5:1 D5:2 | G4:6/vib | E5:4 G5:2 | F5:2 E5:2 C5:2 |
D5:3 E5:1 F5:2 | A5:6/vib | C5:4 A4:2 | F5:3 G5:1 A5:2 | G5:4 E5:2 | C5:2 D5:2 E5:2 |
D5:4 B4:2 | C5:3 B4:1 A4:2 | A4:2 C5:2 E5:2 | D5:5/vib r:1
"""

SHAWM_B = """
C5:2 A4:2 F4:2 | G4:2 A4:2 C5:2 | E5:4 D5:1 C5:1 | G4:6/vib | F4:2 A4:2 D5:2 |
E5:3 D5:1 C5:2 | A4:2 C5:2 D5:2 | E5:6/tp01 | F5:2 E5:2 D5:2 | C5:3 D5:1 A4:2 |
B4:2 C5:2 D5:2 | D5:6/vib | E5:2 D5:2 B4:2 | C5:3 B4:1 A4:2 | B4:4 A4:2 | G4:5/vib r:1
"""

LUTE_C = """
E5:2 C5:1 A4:1 C5:1 E5:1 | A5:4 G5:2 | D5:2 B4:1 G4:1 B4:1 D5:1 | G5:4 F5:2 |
C5:2 A4:1 F4:1 A4:1 C5:1 | F5:4 E5:2 | B4:2 G4:1 E4:1 G4:1 B4:1 | E5:4 D5:2 |
A4:2 F4:1 D4:1 F4:1 A4:1 | D5:4 C5:2 | G4:2 E4:1 C4:1 E4:1 G4:1 | C5:4 D5:2 |
B4:2 D5:2 G5:2 | F5:2 E5:2 D5:2 | C5:2 B4:2 A4:2 | E5:6
"""

MELODY_OUTRO = """
A4:4 D5:2 | F5:3 E5:1 D5:2 | E5:4 C5:2 | G4:6/vib | B4:3 C5:1 D5:2 | D5:3 C5:1 B4:2 |
A4:6/vib | D4:7/sd1
"""

BELLS_INTRO = """
.:2 A5:2 D6:2 | .:6 | G5:4 E5:2 | .:6 | F5:4 A5:2 | .:6 | D5:4 B4:2 | .:6
"""

BELLS_A = """
D6:6 | .:6 | .:6 | .:6 | C6:6 | .:6 | .:6 | .:6 |
A5:6 | .:6 | .:6 | .:6 | B5:6 | .:6 | .:6 | .:6
"""

# Shimmering chords: the bell runs its triad as an arpeggio on every tick.
BELLS_C = """
A5:6/arp37 | .:6 | .:6 | .:6 | F5:6/arp47 | .:6 | .:6 | .:6 |
D5:6/arp37 | .:6 | .:6 | .:6 | G5:6/arp47 | .:6 | A5:6/arp37 | .:6
"""

BELLS_OUTRO = """
A5:4 D6:2 | .:6 | G5:4 E5:2 | .:6 | D6:6 | .:6 | A5:6 | .:7
"""

# A high recorder answer at the end of the bridge, sliding down onto its B.
COUNTER_C = """
.:6 | .:6 | .:6 | .:6 | .:6 | .:6 | .:6 | .:6 |
.:6 | .:6 | .:6 | .:6 | D6:4 C6:2 | B5:6/tp01 | C6:4 B5:2 | A5:5/vib r:1
"""

# Grace notes: a sixteenth (a row delayed by half its ticks) leading into a long note.
GRACE_A2 = """
.:6 | .:6 | .:6 | .:6 | .:6 | .:6 | .:5 G5:1/d6 | r:1 .:5 | .:5 E5:1/d6 | r:1 .:5 |
.:6 | .:6 | .:6 | .:6 | .:6 | .:6
"""


# ---------------------------------------------------------------------------------------
# Figures derived from the chords
# ---------------------------------------------------------------------------------------

def harp_bar(chord, style):
    root = root_in(chord, 43)            # G2..F#3
    third, fifth = (root + i for i in CHORDS[chord][1][1:])
    if style == "flow":
        keys = [(root, 1), (fifth, 1), (root + 12, 1), (third + 12, 1), (fifth + 12, 1),
                (third + 12, 1)]
    elif style == "dance":
        keys = [(root, 2), (third + 12, 2), (fifth + 12, 2)]
    elif style == "step":
        keys = [(root, 2), (fifth, 2), (root + 12, 2)]
    else:                                # "hold": one plucked root for the bar
        keys = [(root, BAR_ROWS)]
    return keys


def harp_events(chords, style, extra_last=0):
    out, row = [], 0
    for i, chord in enumerate(chords):
        keys = harp_bar(chord, style if not (extra_last and i == len(chords) - 1) else "hold")
        for key, rows in keys:
            out.append((row, key))
            row += rows
    return out


PAD_RANGE = range(55, 73)   # G3..C5: the organ chords stay in the middle register
PAD_START = (57, 62, 65)    # A3 D4 F4, the first chord; the last chord returns to it


def pad_voicings(chords, start=PAD_START):
    """Three organ voices, each chord taking the close position nearest the last one."""
    voices, result = tuple(start), []
    for chord in chords:
        pcs = {(CHORDS[chord][0] + i) % 12 for i in CHORDS[chord][1]}
        keys = [k for k in PAD_RANGE if k % 12 in pcs]
        best = min((sum(abs(a - b) for a, b in zip(trio, voices)), trio)
                   for trio in combinations(keys, 3) if {k % 12 for k in trio} == pcs)
        voices = best[1]
        result.append(voices)
    return result


WHITE_KEYS = (0, 2, 4, 5, 7, 9, 11)   # the notes of D dorian


def upper_neighbour(key):
    step = WHITE_KEYS.index(key % 12) + 1
    return key - key % 12 + (12 if step == 7 else 0) + WHITE_KEYS[step % 7]


def bass_events(chords, style):
    out = []
    for bar, chord in enumerate(chords):
        root = root_in(chord, 36)        # C2..B2
        row = bar * BAR_ROWS
        changed = bar == 0 or chords[bar - 1] != chord
        if style == "walk":
            out += [(row, root, ""), (row + 4, root + 7, "")]
        elif style == "glide":
            # Before a change of chord the bass steps to the scale note above the coming
            # root and glides down onto it at the bar line.
            if changed:
                out.append((row, root, "" if bar == 0 else "tp03"))
            coming = chords[bar + 1] if bar + 1 < len(chords) else None
            if coming and coming != chord:
                out.append((row + 3, upper_neighbour(root_in(coming, 36)), ""))
            else:
                bend = "up01" if coming is None else ""   # lean into the next section
                out.append((row + 3, root + 7, bend))
        elif changed:                    # "hold"
            out.append((row, root, ""))
    return out


DRUMS = {  # row in the bar: (volume, modifiers)
    "tabor_soft": {0: (24, "")},
    "tabor_step": {0: (34, "dn06"), 4: (18, "")},
    "tabor_dance": {0: (38, "dn06"), 3: (16, ""), 4: (24, "")},
    "hat_light": {2: (10, ""), 4: (10, "")},
    "hat_eighths": {1: (7, ""), 2: (11, ""), 3: (7, ""), 4: (11, ""), 5: (7, "")},
    "frame_end": {0: (24, "dn04"), 3: (16, "dn04")},
}
DRUM_PITCH = {"tabor": "D2", "hat": "A5", "frame": "A1"}


def drum_line(bars, kind):
    """Notation text for `bars` bars of a drum pattern ("" bars are rests)."""
    tokens = []
    for name in bars:
        hits = DRUMS.get(name, {})
        row = 0
        for r in range(BAR_ROWS):
            if r in hits:
                if r > row:
                    tokens.append(f".:{r - row}")
                volume, mods = hits[r]
                next_hit = min([h for h in hits if h > r] + [BAR_ROWS])
                mod_text = f"/v{volume}" + (f"/{mods}" if mods else "")
                tokens.append(f"{DRUM_PITCH[kind]}:{next_hit - r}{mod_text}")
                row = next_hit
        if row < BAR_ROWS:
            tokens.append(f".:{BAR_ROWS - row}")
        tokens.append("|")
    return " ".join(tokens[:-1])


# ---------------------------------------------------------------------------------------
# Sections
# ---------------------------------------------------------------------------------------

def repeat(name, count):
    return [name] * count


SECTIONS = [
    {   # Intro: harp, organ and a low drone; bells call; the drum joins at bar 5. Only the
        # organ sounds in the first two rows: the program starts the music at full gain and
        # turns it down a third of a second later, so the song opens softly.
        "name": "intro", "chords": "Dm Dm C C Dm Dm G G", "entry": 2,
        "harp": ("flow", 22), "pads": 10, "bass": ("hold", 26), "drone": 16,
        "bells": BELLS_INTRO, "tabor": repeat("", 4) + repeat("tabor_soft", 4),
    },
    {   # A: the recorder tune.
        "name": "A", "chords": "Dm Dm G G C C Dm Dm F F C C G Am Dm Dm",
        "melody": ("recorder", MELODY_A, 34), "harp": ("flow", 22), "pads": 12,
        "bass": ("walk", 30), "bells": BELLS_A,
        "tabor": repeat("tabor_step", 15) + ["tabor_dance"],
        "hat": repeat("hat_light", 16),
    },
    {   # B: the shawm dances in F and C; the bass glides between the chords.
        "name": "B", "chords": "F F C C Dm Dm Am Am F F G G Em Am G G",
        "melody": ("shawm", SHAWM_B, 30), "harp": ("dance", 22), "pads": 12,
        "bass": ("glide", 30), "tabor": repeat("tabor_dance", 16),
        "hat": repeat("hat_eighths", 16),
        "frame": repeat("", 7) + ["frame_end"] + repeat("", 7) + ["frame_end"],
    },
    {   # A again: the tune in thirds with the shawm below, the harp echoed on the right.
        "name": "A2", "chords": "Dm Dm G G C C Dm Dm F F C C G Am Dm Dm",
        "melody": ("recorder", MELODY_A2, 34), "counter": ("shawm", "thirds", 20),
        "grace": ("recorder", GRACE_A2, 18),
        "harp": ("flow", 22), "echo": 12, "pads": 13, "bass": ("walk", 30),
        "tabor": repeat("tabor_step", 15) + ["tabor_dance"],
        "hat": repeat("hat_light", 16),
    },
    {   # C: the bridge; the lute takes the tune, the bells shimmer, the drums rest a while.
        "name": "C", "chords": "Am Am G G F F Em Em Dm Dm C C G G Am Am",
        "melody": ("lute", LUTE_C, 30), "counter": ("recorder", COUNTER_C, 24),
        "harp": ("step", 18), "pads": 13, "bass": ("hold", 28), "bells": BELLS_C,
        "tabor": repeat("", 12) + repeat("tabor_soft", 4),
        "hat": repeat("", 8) + repeat("hat_light", 8),
    },
    {   # Outro: the opening phrase once more; the last chord is held one row longer and
        # flows into the intro's first chord.
        "name": "outro", "chords": "Dm Dm C C G G Dm Dm", "extra": 1,
        "melody": ("recorder", MELODY_OUTRO, 30), "harp": ("flow", 20), "pads": 11,
        "bass": ("hold", 26), "drone": 16, "bells": BELLS_OUTRO,
        "tabor": repeat("tabor_soft", 6) + repeat("", 2),
        "hat": repeat("hat_light", 6) + repeat("", 2),
    },
]
