// Damaged and hostile JPEG files made from the valid fixtures: what a
// decoder meets in the wild (bit flips, cut files, broken markers) and what
// an attacker sends (huge declared sizes, endless scans).
#pragma once

#include <string>
#include <vector>

// The segments of a JPEG stream: each marker with its parameters, and for a
// scan (SOS) also the entropy-coded data that follow it.
std::vector<std::string> JpegSegments(const std::string& jpeg);

// A progressive fixture (of more than two scans) with its first scan
// repeated until it has `scans` scans. libjpeg takes the repeated scan as a
// bogus progression, which is only a warning: the picture shows.
std::string JpegWithScans(int scans, const std::string& fixture = "progressive.jpg");

// The stream with the frame header's width and height replaced (Huffman or
// arithmetic coded, sequential or progressive).
std::string JpegWithSize(const std::string& jpeg, int width, int height);

struct DamagedJpeg {
  std::string name;
  std::string bytes;
};

// A few hundred damaged variants of the colour, progressive and grey
// fixtures, the same on every run: single bit flips spread over headers and
// data, runs of marker bytes and zeros, cuts at many lengths, absurd
// declared sizes, and thousands of scans.
std::vector<DamagedJpeg> DamagedJpegCorpus();

// A few dozen damaged variants of the colour, progressive and arithmetic
// fixtures, the same on every run: one to three bits flipped at random
// places, and cuts near the start, at a third and just before the end. Few
// enough for a test that starts the program once for each.
std::vector<DamagedJpeg> FewDamagedJpegs();
