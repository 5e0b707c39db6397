// Writing printed text a whole line at a time: shared by standard output's
// room (zeStdoutRoom) and by zelvancarrier, the small program that carries
// what a child still writes into the room's pipe after the log's end. Only
// the C library's own calls, so that the carrier needs nothing of the
// program's.
#pragma once

#include <cstddef>

// How much of the text goes in one write: whole lines of at most PIPE_BUF
// bytes, which a pipe takes whole or not at all once it has room (a line
// longer than that as it is).
std::size_t zeWholePiece(const char* text, std::size_t length);

// Writes the text whole into fd, waiting as long as it takes, in pieces of
// whole lines (zeWholePiece); false when fd fails.
bool zeWriteWhole(int fd, const char* text, std::size_t length);

// The end of a line that was printed before the carrying began: its bytes,
// and how long it waits at most for its line end from now on.
struct zeCarriedTail
{
    const char* text = nullptr;
    std::size_t length = 0;
    int waitMs = 0;
};

// Copies what comes through from into to until from's last writer closes
// it, or to fails (its reader went: the writers then meet a closed pipe, as
// they would have met standard output); first the tail. It goes on a whole
// line at a time, so that the lines others write into to beside it are
// never written into the middle of one; the end of a line waits for its
// line end tailMs at most from when that line began, then goes as it is
// (a prompt, or a line printed a character at a time), as in the room.
void zeCarryLines(int from, int to, int tailMs, const zeCarriedTail& tail);
