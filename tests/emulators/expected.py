"""What the game should show, from drovak-replay, and whether a shot shows it.

The replay's snapshot gives each cell's character code and attribute byte. A
cell is compared by what a terminal can be trusted to draw alike everywhere:
a blank cell is one colour, a letter or digit is a glyph over its background,
a full block is its foreground colour, a half block its two colours in its two
halves. Blinking cells and the cursor's cell are left out (either phase may
be caught); shaded and box-drawing glyphs count for their background only."""

import json
import subprocess
from collections import Counter

from screenshot import COLUMNS, ROWS, CellReader, distance, hex_of

BLANKS = {0x00, 0x20, 0xFF}
FULL_BLOCK = 0xDB
# The half blocks: which fraction of the cell (left, top, right, bottom) shows the foreground,
# and which the background.
HALVES = {
    0xDC: ((0.2, 0.6, 0.8, 0.9), (0.2, 0.1, 0.8, 0.4)),  # lower half
    0xDF: ((0.2, 0.1, 0.8, 0.4), (0.2, 0.6, 0.8, 0.9)),  # upper half
    0xDD: ((0.1, 0.2, 0.4, 0.8), (0.6, 0.2, 0.9, 0.8)),  # left half
    0xDE: ((0.6, 0.2, 0.9, 0.8), (0.1, 0.2, 0.4, 0.8)),  # right half
}
CENTRE = (0.25, 0.25, 0.75, 0.75)
# How far a letter's strongest pixel may be from its colour however exact the
# terminal: VTE and Qt blend even a stem's pixels with the background (measured:
# up to 12/255 for thin letters in GNOME Terminal and konsole; a club drawn on its
# own colour comes out 1/255 off in GNOME Terminal).
LETTER_BLEND = 16


def pc_palette(picture_builder):
    """The PC's 16 colours, indexed as the attribute byte numbers them, from the picture
    builder's palette (printed in the terminal's order: red before blue)."""
    out = subprocess.run([picture_builder, "--palette"], capture_output=True, text=True, check=True).stdout
    terminal_order = [tuple(int(line[i:i + 2], 16) for i in (0, 2, 4)) for line in out.split()]
    if len(terminal_order) != 16:
        raise ValueError(f"{picture_builder} --palette printed {len(terminal_order)} colours, not 16")
    # The attribute's colour bits are blue, green, red; the terminal's red, green, blue.
    return [terminal_order[(pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2)] for pc in range(16)]


class Snapshot:
    def __init__(self, event):
        self.chars = [[int(row[i:i + 2], 16) for i in range(0, 2 * COLUMNS, 2)] for row in event["chars"]]
        self.attrs = [[int(row[i:i + 2], 16) for i in range(0, 2 * COLUMNS, 2)] for row in event["attrs"]]
        self.text = event["text"]
        self.cursor = tuple(event["cursor"])

    def cells(self):
        """(row, column, code, attribute) of every cell, rows and columns from 1."""
        for r in range(ROWS):
            for c in range(COLUMNS):
                yield r + 1, c + 1, self.chars[r][c], self.attrs[r][c]


def replay_events(replay, data, keys, seed=0):
    """drovak-replay's events for the keys typed so far."""
    out = subprocess.run([replay, "--seed", str(seed), "--data", str(data), "--keys", "-"],
                         input=keys.encode(), capture_output=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def replay_screen(replay, data, keys, seed=0, event="eof", file=None):
    """The snapshot of the last event of that kind (of a picture, the one of that file)."""
    found = [e for e in replay_events(replay, data, keys, seed)
             if e["event"] == event and (file is None or e.get("file") == file)]
    if not found:
        raise ValueError(f"drovak-replay showed no {event} event for the keys {keys!r}")
    return Snapshot(found[-1])


def is_text(code):
    return 0x21 <= code <= 0x7E


def skipped(snapshot, row, column, attr):
    return attr & 0x80 or (row, column) == snapshot.cursor


def layout_faults(shot, grid, snapshot, colours=True):
    """Where the shot's cells do not have the snapshot's layout: a glyph where the screen is
    blank, or nothing where it shows a letter or digit. An empty list when it matches. A
    glyph in its background's colour is blank, but shows on a terminal without colours
    (colours=False): it is left out there."""
    reader = CellReader(shot, grid)
    faults = []
    for row, column, code, attr in snapshot.cells():
        if skipped(snapshot, row, column, attr):
            continue
        fg, bg = attr & 15, (attr >> 4) & 7
        if fg == bg and code not in BLANKS and not colours:
            continue
        if code in BLANKS or fg == bg:
            if reader.uniform(row, column, margin=None) is None:
                faults.append((row, column, "a glyph where the screen is blank"))
        elif is_text(code) and reader.uniform(row, column) is not None:
            faults.append((row, column, f"nothing where it shows {chr(code)!r}"))
    return faults


def describe_layout_faults(faults, snapshot, limit=6):
    rows = sorted({row for row, _, _ in faults})
    lines = [f"{len(faults)} cells differ, in rows {', '.join(map(str, rows))}"]
    for row, column, what in faults[:limit]:
        lines.append(f"  row {row} column {column}: {what} (the row should read {snapshot.text[row - 1].rstrip()!r})")
    return "\n".join(lines)


def colour_faults(shot, grid, snapshot, palette, tolerance):
    """Each PC colour shown beyond `tolerance` (per channel) of itself: {pc colour: {colour
    shown instead: cells}}. Cells are read where their colour is sure: a blank's, a block's,
    a half block's halves, a letter's background. A letter's foreground is read as its
    strongest pixel (the one farthest from its background: edges are blended, stems are
    less), and a colour counts as wrong when the strongest pixel most of its letters have
    is farther than LETTER_BLEND (or the tolerance, when larger) from it."""
    reader = CellReader(shot, grid)
    wrong = {}
    strongest = {}

    def expect(pc, shown, cells=1, within=tolerance):
        if distance(palette[pc], shown) > within:
            wrong.setdefault(pc, {}).setdefault(shown, 0)
            wrong[pc][shown] += cells

    for row, column, code, attr in snapshot.cells():
        if skipped(snapshot, row, column, attr):
            continue
        fg, bg = attr & 15, (attr >> 4) & 7
        if code in BLANKS:
            expect(bg, reader.region_colour(row, column, *CENTRE))
        elif fg == bg:  # a glyph in its background's colour, blended as a letter is
            expect(bg, reader.region_colour(row, column, *CENTRE), within=max(tolerance, LETTER_BLEND))
        elif code == FULL_BLOCK:
            expect(fg, reader.region_colour(row, column, *CENTRE))
        elif code in HALVES:
            fg_part, bg_part = HALVES[code]
            expect(fg, reader.region_colour(row, column, *fg_part))
            expect(bg, reader.region_colour(row, column, *bg_part))
        elif is_text(code):
            counts = reader.colours(row, column)
            background = counts.most_common(1)[0][0]
            expect(bg, background)
            peak = max(counts, key=lambda c: sum(abs(c[i] - background[i]) for i in range(3)))
            strongest.setdefault(fg, Counter())[peak] += 1
    for fg, peaks in strongest.items():
        peak, _ = peaks.most_common(1)[0]
        expect(fg, peak, sum(peaks.values()), max(tolerance, LETTER_BLEND))
    return wrong


def colours_checked(snapshot):
    """The PC colours the snapshot shows where colour_faults reads them."""
    seen = set()
    for row, column, code, attr in snapshot.cells():
        if skipped(snapshot, row, column, attr):
            continue
        fg, bg = attr & 15, (attr >> 4) & 7
        if code in BLANKS or fg == bg:
            seen.add(bg)
        elif is_text(code):
            seen.update((fg, bg))
        elif code == FULL_BLOCK:
            seen.add(fg)
        elif code in HALVES:
            seen.update((fg, bg))
    return seen


def describe_colour_faults(wrong, palette):
    lines = []
    for pc in sorted(wrong):
        shown = sorted(wrong[pc].items(), key=lambda item: -item[1])
        cells = sum(n for _, n in shown)
        instead = ", ".join(f"{hex_of(c)} ({n})" for c, n in shown[:3])
        lines.append(f"PC colour {pc} {hex_of(palette[pc])} is shown as {instead}: {cells} cells")
    return "\n".join(lines)
