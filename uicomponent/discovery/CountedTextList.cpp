#include "uicomponent/discovery/CountedTextList.h"

#include <cstddef>
#include <cstdint>

namespace CountedTextList {

namespace {

constexpr int kLongestStoredText = 0x7FFF;

uint32_t ReadCountAt(const ByteBuffer& bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::vector<CZString> Read(const ByteBuffer& bytes) {
    std::vector<CZString> texts;
    if (bytes.size() < 4) return texts;
    const uint32_t count = ReadCountAt(bytes);
    size_t offset = 4;
    for (uint32_t entry = 0; entry < count; ++entry) {
        if (bytes.size() - offset < 2) break;
        const size_t length = static_cast<size_t>(bytes[offset]) | static_cast<size_t>(bytes[offset + 1]) << 8;
        offset += 2;
        if (bytes.size() - offset < length) break;
        std::vector<WCHAR> units(length / 2 + 1, 0);
        for (size_t unit = 0; unit < length / 2; ++unit) {
            units[unit] = static_cast<WCHAR>(bytes[offset + 2 * unit] | bytes[offset + 2 * unit + 1] << 8);
        }
        texts.emplace_back(units.data(), static_cast<int>(length / 2));
        offset += length;
    }
    return texts;
}

ByteBuffer Write(const std::vector<CZString>& texts) {
    ByteBuffer bytes = ByteBuffer::createFromIntValue(static_cast<int>(texts.size()));
    for (const CZString& text : texts) {
        const int units = text.GetLength() < kLongestStoredText ? text.GetLength() : kLongestStoredText;
        const unsigned short length = static_cast<unsigned short>(units * 2);
        bytes.push_back(static_cast<unsigned char>(length & 0xFF));
        bytes.push_back(static_cast<unsigned char>(length >> 8));
        for (int unit = 0; unit < units; ++unit) {
            const WCHAR c = text[unit];
            bytes.push_back(static_cast<unsigned char>(c & 0xFF));
            bytes.push_back(static_cast<unsigned char>(c >> 8));
        }
    }
    return bytes;
}

}  // namespace CountedTextList
