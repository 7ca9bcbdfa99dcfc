#pragma once
// One fuzz input through the colour library: the phrases of stored and
// imported settings ("natural-language-adjustment-string" items) through
// the parser, then the preview transform with them over a small picture
// with row padding.
//
// Input: a flags byte (1 a correction table, 2 slider values, 4 phrases,
// 8 a null first phrase), then the table's 19 and the sliders' 6 floats as
// raw bytes (missing bytes read as 0) when flagged, then the phrases, one a
// line. Every call must return; the parser answers one of its results and
// adds at most one sentence; the transform reads and writes only the
// pixels (the source and destination blocks are exactly the picture) and
// sets every destination byte of a pixel, leaving the row filler alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/colorlibrary/ColorPreviewTransform.h"
#include "uicomponent/colorlibrary/cp_natlang.h"

namespace colorphrasefuzz {

constexpr int kWidth = 5, kHeight = 3, kStride = 3, kPadding = 1;  // rows of 15 bytes filled to 16
constexpr size_t kRowBytes = kWidth * kStride + kPadding;
constexpr size_t kPictureBytes = kRowBytes * kHeight;

inline void Check(bool condition) {
    if (!condition) std::abort();
}

inline size_t TakeFloats(const uint8_t* data, size_t size, size_t at, float* out, size_t count) {
    std::vector<uint8_t> bytes(count * sizeof(float), 0);
    const size_t available = at < size ? std::min(size - at, bytes.size()) : 0;
    if (available > 0) std::memcpy(bytes.data(), data + at, available);
    std::memcpy(out, bytes.data(), bytes.size());
    return at + bytes.size();
}

inline int Sentences(const nl_mutation* m) {
    int count = 0;
    for (const nl_sentence* s = m->first; s != nullptr; s = s->next) ++count;
    return count;
}

// Runs the transform with the destination filled with fill; answers it.
inline std::vector<uint8_t> Transform(const uint8_t* source, uint8_t fill, const float* table, const float* sliders,
                                      const char* const* phrases) {
    std::unique_ptr<uint8_t[]> destination(new uint8_t[kPictureBytes]);
    std::memset(destination.get(), fill, kPictureBytes);
    // Blue, green, red pixels, as the previews hand them over.
    const unsigned char* const in[3] = {source + 2, source + 1, source};
    unsigned char* const out[3] = {destination.get() + 2, destination.get() + 1, destination.get()};
    cp_adjust_pixels(in, out, kStride, kWidth * kHeight, kWidth, kPadding, table, sliders, phrases);
    return std::vector<uint8_t>(destination.get(), destination.get() + kPictureBytes);
}

inline void Run(const uint8_t* data, size_t size) {
    const uint8_t flags = size > 0 ? data[0] : 0;
    size_t at = 1;
    float table[19] = {}, sliders[6] = {};
    if (flags & 1) at = TakeFloats(data, size, at, table, 19);
    if (flags & 2) at = TakeFloats(data, size, at, sliders, 6);
    std::vector<std::string> lines;
    if (at < size) {
        std::string rest(reinterpret_cast<const char*>(data + at), size - at);
        size_t start = 0;
        for (size_t end; (end = rest.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(rest.substr(start, end - start));
        }
        lines.push_back(rest.substr(start));
    }
    // The parser, phrase by phrase (a NUL ends a phrase, as in the string).
    nl_mutation* mutation = nl_new_mutation();
    Check(mutation != nullptr);
    for (const std::string& line : lines) {
        bool blank = true;
        for (const char* c = line.c_str(); *c != 0 && blank; ++c) blank = static_cast<signed char>(*c) <= 32;
        const int before = Sentences(mutation);
        const int result = nl_parse_phrase(mutation, line.c_str());
        Check(result == 0 || result == 3 || result == 4 || result == 5);
        Check(Sentences(mutation) - before == (result == 0 && !blank ? 1 : 0));
    }
    nl_release_mutation(mutation);

    std::vector<const char*> phrases;
    if (flags & 8) phrases.push_back(nullptr);
    for (const std::string& line : lines) phrases.push_back(line.c_str());
    phrases.push_back(nullptr);

    // A picture from the input's bytes, in a block of exactly its size.
    std::unique_ptr<uint8_t[]> source(new uint8_t[kPictureBytes]);
    for (size_t i = 0; i < kPictureBytes; ++i) source[i] = size > 0 ? data[(i * 7) % size] : static_cast<uint8_t>(i);
    const float* tableArgument = (flags & 1) ? table : nullptr;
    const float* slidersArgument = (flags & 2) ? sliders : nullptr;
    const char* const* phrasesArgument = (flags & 4) ? phrases.data() : nullptr;
    const std::vector<uint8_t> low = Transform(source.get(), 0x00, tableArgument, slidersArgument, phrasesArgument);
    const std::vector<uint8_t> high = Transform(source.get(), 0xFF, tableArgument, slidersArgument, phrasesArgument);
    for (size_t i = 0; i < kPictureBytes; ++i) {
        if (i % kRowBytes >= kWidth * kStride) {
            Check(low[i] == 0x00 && high[i] == 0xFF);  // the filler is left alone
        } else {
            Check(low[i] == high[i]);  // every pixel byte is set
        }
    }
}

}  // namespace colorphrasefuzz
