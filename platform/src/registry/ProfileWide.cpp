// The wide profile functions over the ANSI engine: names and texts through
// the ANSI code page, every byte one character back.
#include <string>
#include <vector>

#include "platform/registry/WinProfile.h"
#include "platform/system/WinString.h"

namespace {

// Null stays null (the list reads); kept holds the bytes.
const char* ToAnsiProfileText(LPCWSTR text, std::string& kept) {
    if (text == nullptr) return nullptr;
    // Length -1 includes the terminator in the count, so even empty text needs 1.
    const int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // A failed conversion leaves a single null, so the engine sees empty text rather than a null
    // pointer, which would mean a list read or a removal.
    kept.assign(needed > 0 ? static_cast<size_t>(needed) : 1, '\0');
    if (needed > 0) WideCharToMultiByte(CP_ACP, 0, text, -1, kept.data(), needed, nullptr, nullptr);
    // The pointer lives only as long as kept does and stays unchanged. That is why callers give
    // each argument its own string.
    return kept.c_str();
}

// The answer's characters (count, the terminators included when asked)
// into buffer, which holds size characters.
void FromAnsiProfileText(const std::vector<char>& bytes, DWORD count, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return;
    // Leaves room for the terminator: a count of 4 with size 5 copies all 4, while a count of 5 is
    // cut to 4.
    const DWORD copied = count < size ? count : size - 1;
    if (copied > 0)
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(copied), buffer, static_cast<int>(copied));
    buffer[copied] = 0;
}

// A list answer: the items and their terminators, then the final one.
DWORD CopyProfileList(const std::vector<char>& bytes, DWORD answer, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    // The answer leaves out the null that ends the list. For "ab" and "cd" it is 6, so 7
    // characters are converted, inner terminators included. An empty list converts one null, and
    // the line after the conversion adds the second when there is room.
    DWORD count = answer + 1;  // the last item's terminator
    if (count > size) count = size;
    if (count > 0)
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(count), buffer, static_cast<int>(count));
    if (count < size) buffer[count] = 0;
    // Whatever was cut, the buffer's last character is a null.
    buffer[size - 1] = 0;
    return answer;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName) {
    std::string sectionBytes, keyBytes, defaultBytes, fileBytes;
    // At size 0 the vector still has one element, so data() can be dereferenced. The engine is
    // told the real size and writes nothing.
    std::vector<char> bytes(size > 0 ? size : 1);
    const DWORD answer = GetPrivateProfileStringA(ToAnsiProfileText(section, sectionBytes),
                                                  ToAnsiProfileText(key, keyBytes),
                                                  ToAnsiProfileText(defaultValue, defaultBytes), bytes.data(), size,
                                                  ToAnsiProfileText(fileName, fileBytes));
    // A list has nulls between its items and needs a second null at its end, so it takes the list
    // copy. Only a single value goes through the plain one.
    if (section == nullptr || key == nullptr) return CopyProfileList(bytes, answer, buffer, size);
    FromAnsiProfileText(bytes, answer, buffer, size);
    return answer;
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName) {
    std::string sectionBytes, fileBytes;
    // The byte buffer has as many places as the caller's has characters, so the engine cuts the
    // list where the wide answer must be cut.
    std::vector<char> bytes(size > 0 ? size : 1);
    const DWORD answer = GetPrivateProfileSectionA(ToAnsiProfileText(section, sectionBytes), bytes.data(), size,
                                                   ToAnsiProfileText(fileName, fileBytes));
    return CopyProfileList(bytes, answer, buffer, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName) {
    std::string fileBytes;
    std::vector<char> bytes(size > 0 ? size : 1);
    const DWORD answer = GetPrivateProfileSectionNamesA(bytes.data(), size, ToAnsiProfileText(fileName, fileBytes));
    return CopyProfileList(bytes, answer, buffer, size);
}

UINT GetProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue) {
    std::string sectionBytes, keyBytes;
    // The bare file name makes the engine look in the Windows directory.
    return GetPrivateProfileIntA(ToAnsiProfileText(section, sectionBytes), ToAnsiProfileText(key, keyBytes),
                                 defaultValue, "WIN.INI");
}
