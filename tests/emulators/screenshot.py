"""Screenshots of an X display and what they show in the cells of a terminal.

A shot is the whole root window, read from `xwd`. The grid of the terminal's
80x25 cells in it is found from two shots, the terminal blank and every cell
filled with one colour: the cells are exactly what changed. A cell is then read
as pixels: one colour everywhere (blank, or a block glyph), or a glyph drawn
over its background."""

import struct
import subprocess
from collections import Counter

COLUMNS, ROWS = 80, 25


class Shot:
    """The root window's pixels, 8 bits a channel, blue first, 3 or 4 bytes a pixel."""

    def __init__(self, width, height, stride, step, pixels):
        self.width, self.height, self.stride, self.step, self.pixels = width, height, stride, step, pixels

    def rgb(self, x, y):
        at = y * self.stride + x * self.step
        b, g, r = self.pixels[at], self.pixels[at + 1], self.pixels[at + 2]
        return (r, g, b)

    def row_bytes(self, x, y, width):
        """The raw bytes of `width` pixels from (x, y): equal bytes, equal colours."""
        at = y * self.stride + x * self.step
        return self.pixels[at:at + width * self.step]

    def same_as(self, other):
        return self.pixels == other.pixels

    def save_png(self, path):
        """Written through ImageMagick, from a portable pixmap of the shot."""
        rows = bytearray()
        for y in range(self.height):
            line = self.row_bytes(0, y, self.width)
            for x in range(0, len(line), self.step):
                rows += bytes((line[x + 2], line[x + 1], line[x]))
        ppm = b"P6\n%d %d\n255\n" % (self.width, self.height) + bytes(rows)
        subprocess.run(["convert", "ppm:-", str(path)], input=ppm, check=True)


def parse_xwd(data):
    """A shot from `xwd -root` output: 24-bit true colour in 24- or 32-bit pixels (Xvfb's
    `-screen 0 WxHx24` gives either, depending on its clients)."""
    header = struct.unpack(">25I", data[:100])
    header_size, pixmap_format, depth = header[0], header[2], header[3]
    width, height, byte_order, bits_per_pixel, stride = header[4], header[5], header[7], header[11], header[12]
    masks, ncolours = header[14:17], header[19]
    if (pixmap_format, depth, byte_order) != (2, 24, 0) or bits_per_pixel not in (24, 32) \
            or masks != (0xFF0000, 0xFF00, 0xFF):
        raise ValueError("xwd: only 24-bit true colour, least significant byte first, is read "
                         f"(format {pixmap_format}, depth {depth}, {bits_per_pixel} bits, byte order {byte_order})")
    start = header_size + ncolours * 12
    pixels = data[start:start + stride * height]
    if len(pixels) != stride * height:
        raise ValueError("xwd: the image is cut short")
    if bits_per_pixel == 32:
        # The fourth byte is not colour, but X leaves in it what drew the pixel (a glyph's
        # alpha): cleared, so that equal bytes are equal colours.
        pixels = bytearray(pixels)
        pixels[3::4] = bytes(len(pixels) // 4)
        pixels = bytes(pixels)
    return Shot(width, height, stride, bits_per_pixel // 8, pixels)


def grab(display):
    out = subprocess.run(["xwd", "-root", "-silent", "-display", display], capture_output=True, check=True)
    return parse_xwd(out.stdout)


class Grid:
    """Where the cells are: the top-left cell's corner and a cell's size, in pixels."""

    def __init__(self, x0, y0, cell_width, cell_height):
        self.x0, self.y0, self.cell_width, self.cell_height = x0, y0, cell_width, cell_height

    def __repr__(self):
        return f"cells of {self.cell_width}x{self.cell_height} pixels from ({self.x0}, {self.y0})"

    def box(self, row, column):
        """The pixel box (x, y, width, height) of cell row 1..25, column 1..80."""
        return (self.x0 + (column - 1) * self.cell_width, self.y0 + (row - 1) * self.cell_height,
                self.cell_width, self.cell_height)


def find_grid(blank, filled):
    """The grid from the terminal blank and with all 80x25 cells filled with one colour.
    None when what changed is not a rectangle that splits into 80x25 whole cells."""
    changed_rows = [y for y in range(blank.height)
                    if blank.row_bytes(0, y, blank.width) != filled.row_bytes(0, y, filled.width)]
    if not changed_rows:
        return None
    top, bottom = changed_rows[0], changed_rows[-1]
    middle = (top + bottom) // 2
    changed_columns = [x for x in range(blank.width) if blank.rgb(x, middle) != filled.rgb(x, middle)]
    left, right = changed_columns[0], changed_columns[-1]
    width, height = right - left + 1, bottom - top + 1
    if width % COLUMNS or height % ROWS:
        return None
    grid = Grid(left, top, width // COLUMNS, height // ROWS)
    fill = filled.rgb(left, top)
    # Every cell of the rectangle filled: its four corners and centre hold the colour.
    for row in (1, ROWS):
        for column in (1, COLUMNS):
            x, y, w, h = grid.box(row, column)
            for px, py in ((x, y), (x + w - 1, y + h - 1), (x + w // 2, y + h // 2)):
                if filled.rgb(px, py) != fill:
                    return None
    return grid


def distance(a, b):
    """The largest difference of one channel, 0..255."""
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))


def hex_of(rgb):
    return "#%02X%02X%02X" % rgb


class CellReader:
    """Reads the cells of one shot through the grid."""

    def __init__(self, shot, grid):
        self.shot, self.grid = shot, grid

    def uniform(self, row, column, margin=1):
        """The cell's one colour, or None when a glyph (or anything) is drawn in it. A margin
        of one pixel is left out; with margin=None all but the middle fifth of its width and
        an eighth of its height at the top and bottom: a symbol from a fallback font (a club,
        a spade, a box-drawing line in mlterm) can be wider than its cell and reach into the
        next."""
        x, y, w, h = self.grid.box(row, column)
        mx, my = (w * 2 // 5, h // 8) if margin is None else (margin, margin)
        first = self.shot.row_bytes(x + mx, y + my, 1)
        line = first * (w - 2 * mx)
        for py in range(y + my, y + h - my):
            if self.shot.row_bytes(x + mx, py, w - 2 * mx) != line:
                return None
        return self.shot.rgb(x + mx, y + my)

    def region_colour(self, row, column, left, top, right, bottom):
        """The most common colour in the part of the cell given as fractions of its width and
        height (0.0 at its left and top edges)."""
        x, y, w, h = self.grid.box(row, column)
        counts = Counter()
        for py in range(y + int(top * h), y + max(int(bottom * h), int(top * h) + 1)):
            for px in range(x + int(left * w), x + max(int(right * w), int(left * w) + 1)):
                counts[self.shot.rgb(px, py)] += 1
        return counts.most_common(1)[0][0]

    def colours(self, row, column):
        """Every pixel's colour in the cell, counted."""
        x, y, w, h = self.grid.box(row, column)
        return Counter(self.shot.rgb(px, py) for py in range(y, y + h) for px in range(x, x + w))

    def share_unlike(self, row, column, colour, far=48):
        """The share of the cell's pixels more than `far` from `colour` in some channel."""
        counts = self.colours(row, column)
        total = sum(counts.values())
        return sum(n for c, n in counts.items() if distance(c, colour) > far) / total
