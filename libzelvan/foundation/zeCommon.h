// Small helpers of the core library: random numbers, HSV to RGB, the library's
// version text, three colour and normal entry points that do nothing, and
// the programs' answers to a broken pipe and to the signals that end them.
#ifndef ZE_FOUNDATION_ZECOMMON_H
#define ZE_FOUNDATION_ZECOMMON_H

#include "foundation/zeText0.h"

// A float in [0, 1) from the standard generator (never seeded here).
float zerand();
// 0 to n - 1 for a positive n, 0 for n 0.
int zeRand(int n);
// Hue in degrees, saturation and value 0..255; writes red, green and blue in
// 0..1. A hue outside -59..360 leaves the outputs as they were.
void HSVtoRGB(short h, short s, short v, float* r, float* g, float* b);
// "0.9.1.0"
zeText0 zeGetVersionStr();
void zeColor4f(float r, float g, float b, float a);
void zeNormal3f(float x, float y, float z);
void zeColor3f(float r, float g, float b);

// A write into a pipe or a socket whose reader is gone (standard output into
// "tee" whose terminal was closed, a peer that closed its connection) fails
// with EPIPE from then on, for the caller to handle, instead of ending the
// program. The signal is caught by a handler that does nothing, so that the
// programs a show starts get the usual behaviour back; a program started
// with the signal ignored keeps it ignored. Each program calls it first.
void zeKeepOnBrokenPipe();

// The signals that end a program from outside: a hang-up (SIGHUP, the
// terminal it runs in was closed), an interrupt (SIGINT, Ctrl-C) and a
// termination (SIGTERM). A caught one only marks itself; the program's own
// loop takes it (zeTakeEndSignal) and ends as it would otherwise: its work
// finished, its log written whole, exit code 0.
// zeCatchEndSignal catches one of them, unless the program was started with
// it ignored (nohup): it then stays ignored. Safe before any library starts
// (one sigaction).
void zeCatchEndSignal(int signal);
// The first caught end signal not taken yet; 0 when none came. Once one
// was taken the program is ending: a hang-up after it changes nothing (a
// closed terminal may send more than one), and any other end signal ends
// the program at once with exit code 0, for an ending that does not finish.
int zeTakeEndSignal();
// The log's name of an end signal: "hang-up signal (SIGHUP)", "interrupt
// signal (SIGINT)", "termination signal (SIGTERM)"; "signal N" otherwise.
zeText0 zeEndSignalName(int signal);
// Its short name: "SIGHUP", "SIGINT", "SIGTERM"; "signal N" otherwise.
zeText0 zeEndSignalShortName(int signal);

#endif
