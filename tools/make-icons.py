#!/usr/bin/env python3
"""Draws the editor's icons into data/icons as 24-bit bottom-up bitmap files.

The gutter and tab icons are 16 x 16; the window icon "scrivlet_32x32.bmp" is 32 x 32.

Magenta (255, 0, 255) is the transparent colour. Run from the repository root:
    python3 tools/make-icons.py

With --hicolor FOLDER it writes the desktop's icons instead, from the same drawing as the
window icon: FOLDER/<N>x<N>/apps/scrivlet.png for each size desktops ask for, and
FOLDER/scalable/apps/scrivlet.svg. The build does this; the output depends on nothing but
this file.
"""

import argparse
import math
import struct
import zlib
from pathlib import Path

HICOLOR_SIZES = (16, 32, 48, 64, 128, 256)

SIZE = 16
MAGENTA = (255, 0, 255)


def write_bitmap(path, pixels):
    """pixels: rows of equally many (r, g, b) tuples, top row first."""
    width, height = len(pixels[0]), len(pixels)
    row_bytes = width * 3
    padding = (-row_bytes) % 4
    data = bytearray()
    for row in reversed(pixels):
        for r, g, b in row:
            data += bytes((b, g, r))
        data += bytes(padding)
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(header + info + bytes(data))


def blank():
    return [[MAGENTA] * SIZE for _ in range(SIZE)]


def close_cross():
    pixels = blank()
    for y in range(3, 13):
        for x in range(3, 13):
            across = abs(x - y) / math.sqrt(2)
            down = abs(x + y - 15) / math.sqrt(2)
            if min(across, down) <= 0.8:
                pixels[y][x] = (64, 64, 64)
    return pixels


def bookmark():
    # A ribbon hanging from the top, its foot cut into a notch.
    pixels = blank()
    fill, edge = (80, 140, 230), (30, 60, 140)
    for y in range(1, 15):
        for x in range(4, 12):
            notch = y >= 11 and abs(x - 7.5) < (y - 10)
            if notch:
                continue
            border = x in (4, 11) or y == 1 or (y >= 11 and abs(x - 7.5) < (y - 9))
            pixels[y][x] = edge if border else fill
    return pixels


def breakpoint_disc():
    pixels = blank()
    for y in range(SIZE):
        for x in range(SIZE):
            distance = math.hypot(x - 7.5, y - 7.5)
            if distance <= 5.5:
                pixels[y][x] = (150, 0, 0) if distance > 4.6 else (230, 30, 30)
    # A small highlight towards the top left.
    pixels[5][5] = pixels[5][6] = pixels[6][5] = (255, 140, 140)
    return pixels


def yellow_arrow():
    # Points right: a shaft on the left, a head narrowing to the tip.
    pixels = blank()
    fill, edge = (255, 220, 0), (120, 90, 0)
    shape = set()
    for y in range(4, 10):
        for x in range(1, 7):
            shape.add((x, y))
    for x in range(7, 14):
        half = 13 - x
        for y in range(7 - half - 1, 7 + half + 1):
            shape.add((x, y))
    for x, y in shape:
        inside = all((x + dx, y + dy) in shape for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        pixels[y][x] = fill if inside else edge
    return pixels


def window_icon():
    # A sheet with a folded corner holding a few lines of coloured code.
    size = 32
    pixels = [[MAGENTA] * size for _ in range(size)]
    paper, edge, fold = (250, 250, 245), (60, 60, 70), (200, 200, 195)
    left, right, top, bottom, corner = 4, 27, 1, 30, 7
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - corner) > y - top:
                continue  # cut away for the fold
            on_edge = x in (left, right) or y in (top, bottom) or x - (right - corner) == y - top
            pixels[y][x] = edge if on_edge else paper
    for y in range(top + 1, top + corner):
        for x in range(right - corner + 1, right):
            if x - (right - corner) <= y - top:
                pixels[y][x] = fold
    lines = [
        (9, 7, 13, (40, 90, 200)),
        (9, 15, 22, (30, 30, 30)),
        (13, 10, 19, (170, 40, 160)),
        (17, 10, 16, (30, 30, 30)),
        (17, 18, 23, (30, 140, 60)),
        (21, 10, 21, (30, 30, 30)),
        (25, 7, 11, (40, 90, 200)),
    ]
    for y, start, end, colour in lines:
        for row in (y, y + 1):
            for x in range(start, end + 1):
                pixels[row][x] = colour
    return pixels


def coverage(start, end, cell):
    """How much of the source cell [cell, cell + 1) the span [start, end) covers."""
    return max(0.0, min(end, cell + 1) - max(start, cell))


def resample(pixels, size):
    """The drawing as size x size straight-alpha RGBA rows, each output pixel the area-weighted
    mean of the source cells under it; magenta cells are transparent. Sizes that are whole
    multiples of the drawing keep its hard pixel edges."""
    source = len(pixels)
    scale = source / size
    spans = []
    for i in range(size):
        start, end = i * scale, (i + 1) * scale
        cells = range(math.floor(start), min(source, math.ceil(end)))
        spans.append([(c, coverage(start, end, c) / scale) for c in cells])
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            red = green = blue = alpha = 0.0
            for sy, wy in spans[y]:
                for sx, wx in spans[x]:
                    colour = pixels[sy][sx]
                    if colour == MAGENTA:
                        continue
                    weight = wy * wx
                    alpha += weight
                    red += colour[0] * weight
                    green += colour[1] * weight
                    blue += colour[2] * weight
            if alpha <= 0.0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(red / alpha), round(green / alpha), round(blue / alpha),
                            round(255 * min(alpha, 1.0))))
        rows.append(row)
    return rows


def write_png(path, rows):
    """rows: top row first, each of equally many (r, g, b, a) tuples."""
    width, height = len(rows[0]), len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_svg(path, pixels):
    """One rectangle per run of a colour along a row: the drawing itself, at any size."""
    size = len(pixels)
    shapes = []
    for y, row in enumerate(pixels):
        x = 0
        while x < size:
            colour = row[x]
            end = x
            while end < size and row[end] == colour:
                end += 1
            if colour != MAGENTA:
                fill = "#%02x%02x%02x" % colour
                shapes.append(f'  <rect x="{x}" y="{y}" width="{end - x}" height="1" fill="{fill}"/>')
            x = end
    path.write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
        f'viewBox="0 0 {size} {size}" shape-rendering="crispEdges">\n' +
        "\n".join(shapes) + "\n</svg>\n")


def write_hicolor(folder):
    drawing = window_icon()
    for size in HICOLOR_SIZES:
        apps = folder / f"{size}x{size}" / "apps"
        apps.mkdir(parents=True, exist_ok=True)
        write_png(apps / "scrivlet.png", resample(drawing, size))
    apps = folder / "scalable" / "apps"
    apps.mkdir(parents=True, exist_ok=True)
    write_svg(apps / "scrivlet.svg", drawing)


def main():
    parser = argparse.ArgumentParser(description="Draws the editor's icons.")
    parser.add_argument("--hicolor", type=Path, metavar="FOLDER",
                        help="write the desktop's icon theme files under FOLDER")
    arguments = parser.parse_args()
    if arguments.hicolor is not None:
        write_hicolor(arguments.hicolor)
        return
    folder = Path("data/icons")
    folder.mkdir(parents=True, exist_ok=True)
    icons = {
        "close_16x16.bmp": close_cross(),
        "bookmark.bmp": bookmark(),
        "breakpoint.bmp": breakpoint_disc(),
        "yellow_arrow.bmp": yellow_arrow(),
        "scrivlet_32x32.bmp": window_icon(),
    }
    for name, pixels in icons.items():
        write_bitmap(folder / name, pixels)


if __name__ == "__main__":
    main()
