/*
 * Compresses rows of pixels into a JPEG held in memory and hands it over if it is smaller than the
 * raw pixels. The first row fixes the size and colour mode and creates the compressor, further
 * rows go straight to libjpeg, and the end of the picture copies the bytes out and frees
 * everything. A failure is sticky: rows are refused until the picture is finished or reset.
 */
#include "watermark/JpegCompressor.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// The platform types already name INT32; libjpeg keeps its own out then.
#define XMD_H
#include <jpeglib.h>

// libjpeg's own error handler ends the process; this one returns to the
// glue through a jump. The frames between setjmp and the library call hold
// nothing that needs destruction.
struct JpegCompressor::State {
    struct ErrorManager {
        // Must stay the first member: ErrorExit casts the pointer to it back to the whole manager.
        jpeg_error_mgr base;
        std::jmp_buf jump;
    };
    jpeg_compress_struct compressor;
    ErrorManager errors;
    // Allocated by libjpeg's memory destination with malloc, so it is released with free.
    unsigned char* memory = nullptr;
    unsigned long memorySize = 0;
    bool created = false;
    bool started = false;
    bool failed = false;
    unsigned width = 0;
    unsigned height = 0;
    int components = 0;

    static void ErrorExit(j_common_ptr info) {
        ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
        std::longjmp(manager->jump, 1);
    }
    static void OutputMessage(j_common_ptr) {}

    // Can be called repeatedly, since the flag and pointer are cleared.
    void Destroy() {
        if (created) jpeg_destroy_compress(&compressor);
        created = false;
        started = false;
        std::free(memory);
        memory = nullptr;
        memorySize = 0;
    }

    bool Start(unsigned w, unsigned h, bool colour) {
        compressor = jpeg_compress_struct();
        compressor.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = &ErrorExit;
        errors.base.output_message = &OutputMessage;
        // A jump target is valid just while the function that set it is running, so Start, Write
        // and End each set their own.
        if (setjmp(errors.jump)) return false;
        jpeg_create_compress(&compressor);
        // Set at once, so that a later error in Start still leads to jpeg_destroy_compress.
        created = true;
        jpeg_mem_dest(&compressor, &memory, &memorySize);
        compressor.image_width = w;
        compressor.image_height = h;
        compressor.input_components = colour ? 3 : 1;
        compressor.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
        jpeg_set_defaults(&compressor);
        compressor.optimize_coding = TRUE;
        jpeg_set_quality(&compressor, 83, TRUE);
        jpeg_start_compress(&compressor, TRUE);
        started = true;
        width = w;
        height = h;
        components = colour ? 3 : 1;
        return true;
    }

    bool Write(const unsigned char* row) {
        if (setjmp(errors.jump)) return false;
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(row)};
        return jpeg_write_scanlines(&compressor, rows, 1) == 1;
    }

    bool End() {
        if (setjmp(errors.jump)) return false;
        jpeg_finish_compress(&compressor);
        return true;
    }
};

JpegCompressor::JpegCompressor() : m_state(new State) {}

JpegCompressor::~JpegCompressor() { m_state->Destroy(); }

void JpegCompressor::Reset() {
    m_state->Destroy();
    m_state->failed = false;
    m_state->width = m_state->height = 0;
    m_state->components = 0;
}

bool JpegCompressor::AddRow(const unsigned char* row, unsigned width, unsigned height, bool colour) {
    State& s = *m_state;
    if (s.failed) return false;
    if (row == nullptr) {
        s.failed = true;
        return false;
    }
    if (!s.started && !s.Start(width, height, colour)) {
        s.failed = true;
        s.Destroy();
        return false;
    }
    // A row of another width or colour mode fails the whole picture.
    if (width != s.width || (colour ? 3 : 1) != s.components || !s.Write(row)) {
        s.failed = true;
        s.Destroy();
        return false;
    }
    return true;
}

long JpegCompressor::Finish(ByteBuffer& out) {
    State& s = *m_state;
    long result = -1;
    if (!s.failed && s.started && s.End()) {
        // Computed in 64 bits; a colour picture of 100 x 50 has 15000 raw bytes to beat.
        const unsigned long long raw = static_cast<unsigned long long>(s.components) * s.width * s.height;
        if (s.memory != nullptr && s.memorySize < raw) {
            out.assign(s.memory, s.memory + s.memorySize);
            result = static_cast<long>(s.memorySize);
        }
    }
    s.Destroy();
    // Lets the next row start a new picture.
    s.failed = false;
    return result;
}
