#!/usr/bin/env bash
# Makes the benchmark pictures in folder $1 (once; kept between runs):
# camera-like JPEG files of 2, 12 and 24 megapixels (two of 24) with 4:2:0 sampling,
# a progressive 12-megapixel one, the 12-megapixel one as a photo taken
# turned (Exif orientation 6) and upside down (3), and a tiny one. Seeded, so every run gets
# the same.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
make() {  # NAME WIDTH HEIGHT CJPEG-OPTIONS...
  local name=$1 w=$2 h=$3
  shift 3
  [ -s "$name.jpg" ] && return 0
  convert -seed 7 -size $((w / 4))x$((h / 4)) plasma:fractal -resize "${w}x${h}!" \
    -seed 7 -attenuate 0.4 +noise Gaussian ppm:"$name.ppm"
  cjpeg -quality 90 -sample 2x2 "$@" "$name.ppm" >"$name.jpg"
  rm -f "$name.ppm"
}
make mp2 1632 1224
make mp12 4000 3000
make mp24 6000 4000
make mp12p 4000 3000 -progressive
# A second 24-megapixel photo, another picture of the same kind: the two
# monitors' pictures of a composed change.
[ -s mp24b.jpg ] || { convert -seed 8 -size 1500x1000 plasma:fractal -resize '6000x4000!' \
  -seed 8 -attenuate 0.4 +noise Gaussian ppm:mp24b.ppm && cjpeg -quality 90 -sample 2x2 mp24b.ppm >mp24b.jpg &&
  rm -f mp24b.ppm; }
# The same 12-megapixel photo as a phone held turned stores it: an Exif
# segment (little-endian) after its start marker naming orientation 6
# (shown upright, it is 3000 x 4000) and 3 (upside down).
exif() {  # FROM TO ORIENTATION
  [ -s "$2" ] && return 0
  python3 - "$@" <<'PY'
import struct, sys
jpeg = open(sys.argv[1], "rb").read()
tiff = b"II" + struct.pack("<HIH", 42, 8, 1) + struct.pack("<HHIHH", 0x0112, 3, 1, int(sys.argv[3]), 0) + b"\0" * 4
body = b"Exif\0\0" + tiff
open(sys.argv[2], "wb").write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body + jpeg[2:])
PY
}
exif mp12.jpg mp12r.jpg 6
exif mp12.jpg mp12u.jpg 3
# The 24-megapixel picture as a PNG file, true colour, not interlaced.
[ -s mp24.png ] || convert -seed 7 -size 1500x1000 plasma:fractal -resize '6000x4000!' \
  -seed 7 -attenuate 0.4 +noise Gaussian PNG24:mp24.png
# The same as an LZW-compressed TIFF file, as scanners write it, which the
# system's imaging component decodes.
[ -s mp24.tif ] || convert mp24.png -compress LZW mp24.tif
# An 8 x 8 picture: the cost of djpeg's own process, nearly without work.
[ -s tiny.jpg ] || convert -size 8x8 xc:gray ppm:- | cjpeg >tiny.jpg
