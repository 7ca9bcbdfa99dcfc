// ZelorUtilities: Base64 with the RFC 4648 alphabet, in lines of 76 characters.
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace ZelorUtilities {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int kGroupsPerLine = 19;  // 76 characters
const int kLineLength = 76;

int DecodeValue(WCHAR c) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

}  // namespace

int Base64EncodeGetRequiredLength(int byteCount, DWORD flags) {
    long long quadrupled = static_cast<long long>(byteCount) * 4;
    if (byteCount < 0 || quadrupled > 0x7FFFFFFFLL) ZLR_THROW_EMPTY(ExceptionInvalidArgument);
    int length = static_cast<int>(quadrupled / 3);
    if (!(flags & BASE64_FLAG_NO_PADDING)) length += byteCount % 3;
    int unrounded = length;
    if (length % kLineLength != 0) length += (4 - length % 4) % 4;
    if (!(flags & BASE64_FLAG_NO_LINE_BREAKS)) length += 2 * (unrounded / kLineLength + 1);
    return length;
}

BOOL Base64Encode(const BYTE* bytes, int byteCount, WCHAR* out, int* length, DWORD flags) {
    if (bytes == nullptr || out == nullptr || length == nullptr) return FALSE;
    if (*length < Base64EncodeGetRequiredLength(byteCount, flags)) return FALSE;
    bool lineBreaks = !(flags & BASE64_FLAG_NO_LINE_BREAKS);
    int groups = byteCount / 3;
    int fullLines = groups / kGroupsPerLine;
    int written = 0;
    for (int line = 0; line <= fullLines; ++line) {
        int lineGroups = line < fullLines ? kGroupsPerLine : groups % kGroupsPerLine;
        for (int g = 0; g < lineGroups; ++g, bytes += 3) {
            unsigned value = (static_cast<unsigned>(bytes[0]) << 16) | (static_cast<unsigned>(bytes[1]) << 8) | bytes[2];
            for (int shift = 18; shift >= 0; shift -= 6) out[written++] = static_cast<WCHAR>(kAlphabet[(value >> shift) & 0x3F]);
        }
        if (lineBreaks) {
            out[written++] = u'\r';
            out[written++] = u'\n';
        }
    }
    // No line break after the last line, unless it was full and followed by
    // an empty one.
    if (written > 0 && lineBreaks) written -= 2;
    int rest = byteCount % 3;
    if (rest > 0) {
        unsigned value = static_cast<unsigned>(bytes[0]) << 16;
        if (rest == 2) value |= static_cast<unsigned>(bytes[1]) << 8;
        int characters = rest + 1;
        for (int i = 0; i < characters; ++i) out[written++] = static_cast<WCHAR>(kAlphabet[(value >> (18 - 6 * i)) & 0x3F]);
        if (!(flags & BASE64_FLAG_NO_PADDING)) {
            for (int i = characters; i < 4; ++i) out[written++] = u'=';
        }
    }
    *length = written;
    return TRUE;
}

BOOL Base64Decode(const WCHAR* text, int textLength, BYTE* out, int* length) {
    if (text == nullptr || length == nullptr) return FALSE;
    int room = out != nullptr ? *length : 0;
    int produced = 0;
    bool fits = out != nullptr;
    auto emit = [&](unsigned char byte) {
        if (produced < room) {
            out[produced] = byte;
        } else {
            fits = false;
        }
        ++produced;
    };
    unsigned value = 0;
    int pending = 0;
    for (int i = 0; i < textLength && text[i] != 0; ++i) {
        int sextet = DecodeValue(text[i]);
        if (sextet < 0) continue;
        value = (value << 6) | static_cast<unsigned>(sextet);
        if (++pending == 4) {
            emit(static_cast<unsigned char>(value >> 16));
            emit(static_cast<unsigned char>(value >> 8));
            emit(static_cast<unsigned char>(value));
            value = 0;
            pending = 0;
        }
    }
    if (pending >= 2) {
        value <<= 6 * (4 - pending);
        emit(static_cast<unsigned char>(value >> 16));
        if (pending == 3) emit(static_cast<unsigned char>(value >> 8));
    }
    *length = produced;
    return fits ? TRUE : FALSE;
}

}  // namespace ZelorUtilities
