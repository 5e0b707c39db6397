// Small helpers of the core library: random numbers, HSV to RGB, the library's
// version text, three colour and normal entry points that do nothing, and
// the programs' answer to a broken pipe.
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

#endif
