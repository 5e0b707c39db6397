// Cell-program files (.cod): the raw floats of a cell-program image, four
// per texel (R, G, B, A), little-endian IEEE single precision, no header.
// The reader takes at most as many floats as the file holds and the array
// has room for; it never reads or writes past either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the file's bytes (size bytes at data) into array (room for `floats`
// floats): the whole floats the bytes hold, at most `floats`; the rest of the
// array keeps its values. The number of floats read.
size_t zeCodRead(const uint8_t* data, size_t size, float* array, size_t floats);
// Reads the file at path the same way, opened so that a FIFO or a device in
// its place is refused at once. -1 when the file cannot be opened or read
// (why, when given, tells the reason in words), else the number of floats
// read.
long zeCodReadFile(const std::string& path, float* array, size_t floats,
                   std::string* why = nullptr);
// Writes `floats` floats of the array to the file (replaced). False when the
// file cannot be opened or written completely.
bool zeCodWriteFile(const std::string& path, const float* array, size_t floats);
