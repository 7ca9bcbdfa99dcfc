#include "utilities/utilitiesdll/encoding/DataObscurer.h"

namespace {

constexpr int kPositionOffset = 3;

bool Kept(unsigned value) { return value == 0 || value == '"'; }

}  // namespace

char DataObscurer::ObscureUnobscureChar(char c, int key) {
    unsigned value = static_cast<unsigned char>(c);
    if (Kept(value)) return c;
    unsigned swapped = ((value & 0x0Fu) << 4) | ((value & 0xF0u) >> 4);
    unsigned result = swapped ^ ((static_cast<unsigned>(key) & 0x0Fu) * 0x11u);
    return Kept(result) ? c : static_cast<char>(result);
}

WCHAR DataObscurer::ObscureUnobscureWchar(WCHAR c, int key) {
    unsigned value = c;
    if (Kept(value)) return c;
    unsigned swapped = ((value & 0x0F0Fu) << 4) | ((value & 0xF0F0u) >> 4);
    unsigned result = swapped ^ ((static_cast<unsigned>(key) & 0x0Fu) * 0x1111u);
    return Kept(result) ? c : static_cast<WCHAR>(result);
}

CZString DataObscurer::ObscureUnobscureCZString(const CZString& text) {
    int length = text.GetLength();
    CZString result;
    if (length == 0) return result;
    WCHAR* buffer = result.GetBufferSetLength(length);
    for (int i = 0; i < length; ++i) buffer[i] = ObscureUnobscureWchar(text[i], i + kPositionOffset);
    return result;
}
