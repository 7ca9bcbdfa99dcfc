#include "communications/commdll/DeviceText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>
#include "platform/system/WinString.h"

namespace {

constexpr size_t kRecordCharacters = sizeof(SimpleOID::value) / sizeof(WCHAR) - 1;

int ClampedCount(size_t count) { return count > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count); }

// The characters of bytes in codePage; false when the page refuses them.
bool DecodeDeviceBytes(UINT codePage, DWORD flags, const char* bytes, size_t count, std::u16string& out) {
    const int n = ClampedCount(count);
    const int needed = MultiByteToWideChar(codePage, flags, bytes, n, nullptr, 0);
    if (needed <= 0) return false;
    std::vector<WCHAR> wide(static_cast<size_t>(needed));
    if (MultiByteToWideChar(codePage, flags, bytes, n, wide.data(), needed) != needed) return false;
    out.assign(wide.begin(), wide.end());
    return true;
}

// count less the bytes of a UTF-8 character cut off at the end.
size_t WithoutCutCharacter(const char* bytes, size_t count) {
    for (size_t back = 1; back <= 3 && back <= count; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[count - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? count - back : count;
    }
    return count;
}

}  // namespace

namespace DeviceText {

std::u16string ToWide(const char* bytes, size_t count) {
    std::u16string text;
    if (bytes == nullptr || count == 0) return text;
    if (!DecodeDeviceBytes(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, count, text))
        DecodeDeviceBytes(CP_ACP, 0, bytes, count, text);
    return text;
}

std::u16string FromRecord(const SimpleOID& record) {
    const WCHAR* value = record.value;
    size_t length = 0;
    while (length < kRecordCharacters && value[length] != 0) ++length;
    if (length == 0) return std::u16string();
    const int count = static_cast<int>(length);
    const int needed = WideCharToMultiByte(CP_ACP, 0, value, count, nullptr, 0, nullptr, nullptr);
    std::vector<char> bytes(static_cast<size_t>(std::max(needed, 0)));
    if (needed <= 0 || WideCharToMultiByte(CP_ACP, 0, value, count, bytes.data(), needed, nullptr, nullptr) != needed)
        return std::u16string(value, length);
    // A record full to its last character may have cut a UTF-8 text inside a
    // character: the text ends before it.
    size_t usable = bytes.size();
    if (length == kRecordCharacters) usable = WithoutCutCharacter(bytes.data(), usable);
    std::u16string text;
    if (DecodeDeviceBytes(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), usable, text)) return text;
    return std::u16string(value, length);
}

int Store(SimpleOID& record, const char* bytes, size_t count, bool widen) {
    std::memset(record.value, 0, sizeof record.value);
    if (bytes == nullptr || count == 0) return 0;
    if (widen) {
        const size_t n = std::min(count, kRecordCharacters);
        for (size_t i = 0; i < n; ++i) record.value[i] = static_cast<unsigned char>(bytes[i]);
        return static_cast<int>(n);
    }
    std::u16string text;
    DecodeDeviceBytes(CP_ACP, 0, bytes, count, text);
    const size_t n = std::min(text.size(), kRecordCharacters);
    std::memcpy(record.value, text.data(), n * sizeof(WCHAR));
    return static_cast<int>(n);
}

}  // namespace DeviceText
