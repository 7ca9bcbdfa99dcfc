#include "communications/commdll/DeviceText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>
#include "platform/WinString.h"

namespace {

// The characters of bytes in codePage; false when the page refuses them.
bool DecodeDeviceBytes(UINT codePage, DWORD flags, const char* bytes, int count, std::u16string& out) {
    const int needed = MultiByteToWideChar(codePage, flags, bytes, count, nullptr, 0);
    if (needed <= 0) return false;
    std::vector<WCHAR> wide(static_cast<size_t>(needed));
    if (MultiByteToWideChar(codePage, flags, bytes, count, wide.data(), needed) != needed) return false;
    out.assign(wide.begin(), wide.end());
    return true;
}

}  // namespace

namespace DeviceText {

std::u16string ToWide(const char* bytes, size_t count) {
    std::u16string text;
    if (bytes == nullptr || count == 0) return text;
    const int n = count > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    if (!DecodeDeviceBytes(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, n, text)) DecodeDeviceBytes(CP_ACP, 0, bytes, n, text);
    return text;
}

}  // namespace DeviceText

namespace DeviceText {

int Store(SimpleOID& record, const char* bytes, size_t count, bool widen) {
    std::memset(record.value, 0, sizeof record.value);
    if (bytes == nullptr || count == 0) return 0;
    constexpr size_t kMaxCharacters = sizeof record.value / sizeof record.value[0] - 1;
    if (widen) {
        const size_t n = std::min(count, kMaxCharacters);
        for (size_t i = 0; i < n; ++i) record.value[i] = static_cast<unsigned char>(bytes[i]);
        return static_cast<int>(n);
    }
    const std::u16string text = ToWide(bytes, count);
    const size_t n = std::min(text.size(), kMaxCharacters);
    std::memcpy(record.value, text.data(), n * sizeof(WCHAR));
    return static_cast<int>(n);
}

}  // namespace DeviceText
