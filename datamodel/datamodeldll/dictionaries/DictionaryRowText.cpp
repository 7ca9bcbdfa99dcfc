#include "datamodel/datamodeldll/dictionaries/DictionaryRowText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

CZString DictionaryRowText(const char* text) {
    constexpr std::size_t kLongest = 256;
    const std::size_t length = std::strlen(text);
    if (length >= kLongest) return CZString(text);
    WCHAR wide[kLongest];
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text + i, sizeof bytes);
        if (bytes & 0x8080808080808080ull) return CZString(text);
        for (std::size_t k = 0; k < 8; ++k) wide[i + k] = static_cast<WCHAR>(static_cast<unsigned char>(text[i + k]));
    }
    for (; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) return CZString(text);
        wide[i] = byte;
    }
    return CZString(wide, static_cast<int>(length));
}
