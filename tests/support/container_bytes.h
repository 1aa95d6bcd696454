// The bytes of picture files as the tests build them chunk by chunk: PNG
// chunks with their CRC, deflated data, RIFF chunks of a WebP file.
#pragma once

#include <cstdint>
#include <string>

// The value in `bytes` bytes, most significant first or last.
std::string BigEndian(uint32_t value);
std::string LittleEndian(uint32_t value, int bytes);

// A PNG chunk: its length, type, data and CRC.
std::string PngChunk(const std::string& type, const std::string& data);

// The data compressed by zlib at its best.
std::string Deflated(const std::string& raw);

// A PNG file of the header given, with extra chunks before its data.
std::string MakePng(uint32_t width, uint32_t height, int depth, int colourType, const std::string& idat,
                    const std::string& extra = "");

// Rows of zero filter bytes and zero samples: a black picture, which
// deflates a thousand to one.
std::string ZeroRows(uint32_t rowBytes, uint32_t height);

// A WebP file's RIFF container round its chunks, and one chunk, padded to
// an even length.
std::string Riff(const std::string& chunks);
std::string RiffChunk(const std::string& tag, const std::string& data);
