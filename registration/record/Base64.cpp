#include "registration/record/Base64.h"

#include <cstring>

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kBytesPerLine = 57;
}  // namespace

std::string Base64Encode(const void* bytes, size_t count, bool noLineFeeds) {
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    std::string out;
    out.reserve((count + 2) / 3 * 4 + count / kBytesPerLine + 1);
    for (size_t i = 0; i < count; i += 3) {
        const size_t left = count - i;
        const unsigned group = (in[i] << 16) | (left > 1 ? in[i + 1] << 8 : 0) | (left > 2 ? in[i + 2] : 0);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
        if (!noLineFeeds && i + 3 <= count && (i + 3) % kBytesPerLine == 0) out += '\n';
    }
    return out;
}

std::string Base64EncodeText(const char* text) { return Base64Encode(text, text ? std::strlen(text) : 0); }
