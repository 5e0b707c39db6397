// The floating-point mode of a thread of the show.
//
// Numbers smaller than the smallest normal number (about 1.2e-38 in single,
// 2.2e-308 in double precision) are subnormal: the processor computes with
// them on a slow path, at up to a hundred times the normal cost. A simulation
// that comes to rest (velocities and offsets that shrink towards 0 without
// ever reaching it) would spend every step there. The show's threads flush
// them to zero instead: a subnormal result becomes 0 (flush-to-zero) and a
// subnormal operand counts as 0 (denormals-are-zero).
//
// The mode belongs to each thread. A new thread starts with the mode of the
// thread that starts it on Linux, not on every system: the programs set it
// first thing in main, and every thread the system starts sets it again at
// its start.
#pragma once

// Flushes subnormal numbers to zero on the calling thread, in results and in
// operands. Returns whether both are set now; false where the processor
// offers no such mode to this build (nothing is changed there).
bool zeFlushSubnormals();

// Whether the calling thread flushes subnormal results and operands to zero.
bool zeSubnormalsFlushed();
