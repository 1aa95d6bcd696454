#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/corpus/<target>/seed-*:
the inputs the unit and end-to-end tests use, in each parser's form.

    make_seeds.py FIXTURES

FIXTURES is the folder tests/fixtures/make_fixtures.sh and
make_library_fixtures.sh fill (build/fixtures): the Exif photos of every
orientation and the small pictures of every kind of each format come from
there; the settings files, the bitmaps and the rows to be turned are made
here as the tests make theirs. Run it
again only to change the seeds; the corpora the fuzzing found stay.
"""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tools"))
from settings_file import settings_text  # noqa: E402


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as out:
        out.write(data)


def settings_seeds():
    written = settings_text(["C:\\a.bmp", "C:\\Фото\\b.jpg"], 3, 739466, shown=[True])
    default = b"[MV]\r\nFrequence=1\r\nCount=0\r\nLastChange=0\r\nSelDir=\r\n[Names]\r\n[Were]\r\n"
    text = written.decode("cp1251")
    kinds = {
        "written": written,
        "default": default,
        "placement": written + b"Placement=fit\r\n",
        "interval-hours": written + b"Placement=fit\r\nIntervalUnit=hours\r\nLastChangeTime=2027-01-05T09:30Z\r\n",
        "monitor-pictures": written + b"IntervalUnit=minutes\r\nMonitorPictures=1\r\n",
        "negative-count": b"[MV]\r\nFrequence=1\r\nCount=-49\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n",
        "keys-in-any-order": b"; the holiday pictures\r\n[MV]\r\nLastChange=0\r\n;\r\nCount=3\r\n Frequence = 0 \r\n"
                             b"[Names]\r\nName1 = C:\\a.jpg\r\n\r\nName3 =C:\\c.jpg\r\n[Were]\r\nWas1=0\r\nWas2 = 0\r\n"
                             b"Was3=0\r\nplacement = AUTO\r\n",
        "count-no-number": written.replace(b"Count=2", b"Count=2x"),
        "count-too-high": written.replace(b"Count=2", b"Count=7") + b"Was7=1\r\n",
        "torn": written[:len(written) // 2],
        "cr-alone": written.replace(b"\r\n", b"\r"),
        "lf-alone": written.replace(b"\r\n", b"\n"),
        "cr-cr-lf": written.replace(b"\r\n", b"\r\r\n"),
        "utf16le": b"\xff\xfe" + text.encode("utf-16-le"),
        "utf16be": b"\xfe\xff" + text.encode("utf-16-be"),
        "utf8": b"\xef\xbb\xbf" + text.replace("b.jpg", "日本.jpg").encode("utf-8"),
        "utf8-mark-ansi": b"\xef\xbb\xbf" + written,
    }
    for name, data in kinds.items():
        write("settings_text", name, data)
        write("settings_whole", name, data)


def exif_seeds(fixtures):
    for n in range(1, 9):
        with open(os.path.join(fixtures, "formats", "exif_%d.jpg" % n), "rb") as f:
            photo = f.read()
        # The stream's start: its segments up to the quantisation tables.
        write("exif_reader", "photo-%d" % n, photo[:64])
        length = photo[4] << 8 | photo[5]
        write("exif_reader", "segment-%d" % n, photo[6:4 + length])


def bitmap(width, height, bits, header=40, compression=0, colours=None, pixels=None):
    if colours is None:
        colours = 1 << bits if bits <= 8 else 0
    masks = 12 if compression == 3 and header == 40 else 0
    entry = 3 if header == 12 else 4
    offset = 14 + header + masks + entry * colours
    row = (width * bits + 31) // 32 * 4
    data = pixels if pixels is not None else b"\x5a" * (row * abs(height))
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression, len(data), 2835, 2835,
                           colours if bits <= 8 else 0, 0)
        info += b"\0" * (header - len(info))
    table = b"\x10\x20\x30\x00"[:entry] * colours + b"\0" * masks
    body = info + table
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + body + data


def bitmap_seeds(fixtures):
    for header in (12, 40, 52, 56, 108, 124):
        write("bitmap_headers", "header-%d" % header, bitmap(2, 2, 8, header))
    for bits in (1, 4, 16, 24, 32):
        write("bitmap_headers", "bits-%d" % bits, bitmap(3, 2, bits))
    write("bitmap_headers", "top-down", bitmap(2, -2, 24))
    write("bitmap_headers", "rle8", bitmap(2, 2, 8, compression=1, pixels=b"\x02\x01\x00\x00\x02\x01\x00\x01"))
    write("bitmap_headers", "rle4", bitmap(2, 2, 4, compression=2, pixels=b"\x02\x11\x00\x00\x02\x11\x00\x01"))
    write("bitmap_headers", "bitfields", bitmap(2, 2, 16, compression=3))
    write("bitmap_headers", "colours-used", bitmap(2, 2, 8, colours=3))
    with open(os.path.join(fixtures, "picture.bmp"), "rb") as f:
        write("bitmap_headers", "fixture", f.read())


def format_seeds(fixtures):
    pictures = {"jpeg": "colour.jpg", "png": "formats/png_rgb.png", "gif": "formats/gif_still.gif",
                "webp": "formats/webp_lossy.webp", "bmp": "picture.bmp"}
    for name, path in pictures.items():
        with open(os.path.join(fixtures, path), "rb") as f:
            write("picture_format", name, f.read(16))
    write("picture_format", "text", b"not a picture\r\n")


def placement_seeds():
    shapes = [((3000, 4000), (1920, 1080)), ((1920, 1080), (1920, 1080)), ((6000, 4000), (800, 600)),
              ((65500, 1), (1, 65500)), ((921, 600), (800, 600)), ((13, 7), (10, 10))]
    values = [b"windows", b"fill", b" FIT ", b"stretch", b"centre", b"tile", b"auto"]
    for i, ((w, h), (sw, sh)) in enumerate(shapes):
        for placement in range(7):
            write("placement", "%d-%d" % (i, placement),
                  bytes([placement]) + struct.pack("<iiii", w, h, sw, sh) + values[(i + placement) % 7])


def picture_seeds(fixtures):
    formats = os.path.join(fixtures, "formats")
    for name in sorted(os.listdir(formats)):
        stem, extension = os.path.splitext(name)
        target = {".png": "png_image", ".gif": "gif_image", ".webp": "webp_image"}.get(extension)
        if stem.startswith("exif_") and extension == ".jpg":
            target = "jpeg_image"
        if target:
            with open(os.path.join(formats, name), "rb") as f:
                write(target, stem, f.read())
    for name in ["colour", "grey", "cmyk", "ycck", "ycck_subsampled", "progressive", "progressive_cut", "arithmetic",
                 "flat", "damaged", "wide", "truncated"]:
        with open(os.path.join(fixtures, name + ".jpg"), "rb") as f:
            write("jpeg_image", name, f.read())


def oriented_rows_seeds():
    for orientation in range(8):
        for depth in (0, 1):
            for bottom_up in (0, 0x10):
                write("oriented_rows", "%d-%d-%d" % (orientation + 1, 8 if depth else 24, bool(bottom_up)),
                      bytes([5, 3, depth | orientation << 1 | bottom_up]) + bytes(range(1, 46)))


def typed_days_seeds():
    for i, typed in enumerate([b"", b"7", b"1234567890", b"123456789x", b"     12345", b"  40  ", b"-3", b"1 2",
                               b"+4", b"\t5\t"]):
        write("typed_days", "%d" % i, typed)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    settings_seeds()
    exif_seeds(argv[1])
    bitmap_seeds(argv[1])
    format_seeds(argv[1])
    placement_seeds()
    typed_days_seeds()
    picture_seeds(argv[1])
    oriented_rows_seeds()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
