#!/usr/bin/env python3
"""Draws the program's icon, MAINICON: a 32 x 32, 16-colour picture of a
framed landscape (sky, sun, hills) with a turning arrow, written as
res/murivo.ico. Run it again after changing the drawing."""
import math
import struct
import sys

# The standard 16-colour palette, as (r, g, b).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARK_GREEN, GREY, LIGHT_GREY, GREEN, YELLOW, BLUE, CYAN, WHITE = 0, 2, 8, 7, 10, 11, 12, 14, 15


def draw():
    px = [[None] * 32 for _ in range(32)]  # None: transparent
    for y in range(2, 28):
        for x in range(1, 31):
            px[y][x] = BLACK if x in (1, 30) or y in (2, 27) else LIGHT_GREY
    for y in range(4, 26):
        for x in range(3, 29):
            px[y][x] = CYAN if y < 14 else BLUE
    for y in range(4, 26):
        for x in range(3, 29):
            if (x - 22) ** 2 + (y - 9) ** 2 <= 10:
                px[y][x] = YELLOW
            hill = 17 + 4 * math.sin((x - 3) / 4.0)
            if y >= hill:
                px[y][x] = GREEN if y < hill + 2 else DARK_GREEN
    # A turning arrow in the lower left corner: the rotation.
    for a in range(40, 320, 8):
        t = math.radians(a)
        x, y = int(round(9 + 5 * math.cos(t))), int(round(21 + 5 * math.sin(t)))
        px[y][x] = WHITE
        px[y][x + 1] = WHITE
    for dx, dy in ((0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (0, 2)):
        px[16 + dy][12 + dx] = WHITE
    return px


def ico(px):
    xor = bytearray()
    mask = bytearray()
    for y in range(31, -1, -1):  # bottom-up
        row = px[y]
        for x in range(0, 32, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            xor.append(hi << 4 | lo)
        bits = 0
        for x in range(32):
            bits = bits << 1 | (1 if row[x] is None else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(xor) + bytes(mask)
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 22) + image


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "res/murivo.ico"
    with open(out, "wb") as f:
        f.write(ico(draw()))
