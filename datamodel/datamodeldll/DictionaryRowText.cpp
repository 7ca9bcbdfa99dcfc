#include "datamodel/datamodeldll/DictionaryRowText.h"

#include <cstddef>

CZString DictionaryRowText(const char* text) {
    constexpr std::size_t kLongest = 256;
    WCHAR wide[kLongest];
    std::size_t length = 0;
    for (; text[length] != 0; ++length) {
        const unsigned char byte = static_cast<unsigned char>(text[length]);
        if (byte >= 0x80 || length + 1 == kLongest) return CZString(text);
        wide[length] = byte;
    }
    return CZString(wide, static_cast<int>(length));
}
