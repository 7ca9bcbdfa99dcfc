#pragma once
// One fuzz input as WININIT.INI: the uninstall adds its delete line to the
// "[rename]" section of the bytes. What was there must stay, byte for byte,
// around one inserted piece ending in the line, and a second delete must add
// just the line again; a breach aborts. Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files/WinFile.h"
#include "registration/wizard/Uninstall.h"

namespace wininitfuzz {

namespace detail {

inline std::string Read(const char16_t* path) {
    HANDLE handle = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE) std::abort();
    std::string content;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(handle, chunk, sizeof chunk, &got, nullptr) && got > 0) content.append(chunk, got);
    CloseHandle(handle);
    return content;
}

// True when after is before with one piece ending in line inserted.
inline bool OneInsertion(const std::string& before, const std::string& after, const std::string& line) {
    if (after.size() < before.size() + line.size()) return false;
    const size_t added = after.size() - before.size();
    size_t same = 0;
    while (same < before.size() && before[same] == after[same]) ++same;
    // The piece may begin earlier than the first difference when it repeats
    // the bytes before it; try each start from there back.
    for (size_t start = same + 1; start-- > 0;) {
        if (after.compare(start + added, std::string::npos, before, start, std::string::npos) != 0) continue;
        if (after.compare(start + added - line.size(), line.size(), line) == 0) return true;
    }
    return false;
}

}  // namespace detail

inline void Run(const std::uint8_t* data, std::size_t size) {
    static const bool ready = CreateDirectoryW(u"C:\\fuzzini", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
    if (!ready) std::abort();
    const char16_t* path = u"C:\\fuzzini\\WININIT.INI";
    const std::string before(reinterpret_cast<const char*>(data), size);
    HANDLE handle = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) std::abort();
    DWORD written = 0;
    const bool complete = WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
    CloseHandle(handle);
    if (!complete) std::abort();
    const std::string line = "NUL=C:\\APP.EXE\r\n";
    if (!AddWininitDelete(PmString(u"C:\\fuzzini\\WININIT.INI"), PmString(u"C:\\APP.EXE"))) std::abort();
    const std::string once = detail::Read(path);
    if (!detail::OneInsertion(before, once, line)) std::abort();
    if (!AddWininitDelete(PmString(u"C:\\fuzzini\\WININIT.INI"), PmString(u"C:\\APP.EXE"))) std::abort();
    const std::string twice = detail::Read(path);
    if (twice.size() != once.size() + line.size() || !detail::OneInsertion(once, twice, line)) std::abort();
    DeleteFileW(path);
}

}  // namespace wininitfuzz
