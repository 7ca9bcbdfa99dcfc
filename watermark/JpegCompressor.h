#pragma once
// JpegCompressor: the JPEG glue of the picture writers over libjpeg. One
// object compresses one picture row by row into memory; the first row
// starts the compressor (quality 83, baseline tables, optimised Huffman
// codes) and Finish ends it. Library errors never end the process: the
// picture is marked failed and Finish answers -1, so the caller falls back
// to run-length encoding.
#include <memory>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"

class JpegCompressor {
public:
    JpegCompressor();
    ~JpegCompressor();
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;

    // Destroys any compressor and forgets the picture.
    void Reset();
    // One scan line of width x 3 bytes (red, green, blue) in colour, width
    // bytes of grey otherwise; the picture is width x height. False once the
    // picture has failed.
    bool AddRow(const unsigned char* row, unsigned width, unsigned height, bool colour);
    // After the last row: the compressed size with its bytes in out, when it
    // is smaller than the raw picture; -1 otherwise or on any failure. The
    // compressor is destroyed in every case.
    long Finish(ByteBuffer& out);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
