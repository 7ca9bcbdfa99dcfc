#pragma once
// Row coding of the picture writers: pixel rows to bytes, and the two row
// encoders of PCL (run-length, the PackBits scheme, and delta row). Plain
// functions over caller-owned buffers; they never write past the given size.
#include "platform/gdi/WinGdi.h"

// Converts one row of width pixels of bitCount (1, 2, 4, 8, 16 as 5-5-5,
// 24 or 32 bits; 24 and 32 as blue, green, red, 32 ignoring the fourth
// byte) into red, green, blue bytes (colour) or one grey byte a pixel.
// Indexed pixels are looked up in palette (red as grey); without one the
// index is the grey value. out holds width x 3 (colour) or width bytes.
// Answers the bytes written, -1 for an unknown bit count or a null buffer.
int ConvertPictureRow(const unsigned char* row, int width, int bitCount, bool colour,
                                 const LOGPALETTE* palette, unsigned char* out);

// PackBits records of the n bytes of row into out (outSize bytes), no
// end-of-data byte. Answers the bytes written, or -n when a record does not
// fit (nothing is written past outSize).
int RunLengthEncodeRow(const unsigned char* row, int n, unsigned char* out, int outSize);

// The bytes needed for any row of n bytes in RunLengthEncodeRow.
inline int RunLengthBound(int n) { return n + (n + 127) / 128; }

// PCL delta-row (mode 3) commands that turn seed into row (both n bytes)
// into out (outSize bytes; n + n / 8 + 1 always suffices). Answers the
// bytes written (0 when the rows are equal), or -n when out is too small.
int DeltaRowEncodeRow(const unsigned char* row, const unsigned char* seed, int n, unsigned char* out,
                                 int outSize);

inline int DeltaRowBound(int n) { return n + n / 8 + 1; }
