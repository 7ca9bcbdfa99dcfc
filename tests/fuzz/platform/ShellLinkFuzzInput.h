/*
 * Run drives one round trip: Put stores the input as in.lnk, Load turns it into a COM object, and
 * Read and ReadAnsi query that object. It is then saved as again.lnk, loaded into a second object
 * and compared through Fields. A rejected input is a normal result, while a failure after a
 * successful load aborts. The COM setup and Read's buffer are static and shared by all runs, so
 * runs must not overlap.
 */
#pragma once
// One fuzz input as a shell link file: the bytes are the .lnk, which
// CLSID_ShellLink loads through IPersistFile; a link that loads is read
// through both IShellLinkW and IShellLinkA (into a small buffer too), saved
// and loaded again, and must give the same fields; a breach aborts. Needs a
// machine root and COM on the thread.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinShellLink.h"

namespace shelllinkfuzz {

namespace detail {

inline bool Put(const char16_t* path, const std::uint8_t* data, std::size_t size) {
    HANDLE handle = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A short write counts as failure, so a truncated file is never tested as if it were the
    // input.
    const bool complete = WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
    CloseHandle(handle);
    return complete;
}

struct Fields {
    std::u16string path, arguments, description, folder;
    bool operator==(const Fields& other) const {
        return path == other.path && arguments == other.arguments && description == other.description &&
               folder == other.folder;
    }
};

// Accepts S_OK alone, so S_FALSE aborts too. The text is copied up to its first NUL, which lets
// Read reuse one buffer for the next field.
inline std::u16string Take(HRESULT hr, const WCHAR* buffer) {
    if (hr != S_OK) std::abort();
    return std::u16string(buffer);
}

inline Fields Read(IShellLinkW* link) {
    static WCHAR buffer[8192];
    Fields fields;
    fields.path = Take(link->GetPath(buffer, 8192, nullptr, 0), buffer);
    fields.arguments = Take(link->GetArguments(buffer, 8192), buffer);
    fields.description = Take(link->GetDescription(buffer, 8192), buffer);
    fields.folder = Take(link->GetWorkingDirectory(buffer, 8192), buffer);
    return fields;
}

inline void ReadAnsi(IShellLinkW* link) {
    IShellLinkA* ansi = nullptr;
    if (link->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&ansi)) != S_OK) std::abort();
    // Size 1 has room for the terminator only, size 3 for two characters and the terminator. The
    // fill of 'x' holds no NUL, so one found afterwards was written by a getter.
    for (int size : {1, 3, 8192}) {
        std::string buffer(static_cast<size_t>(size), 'x');
        if (ansi->GetPath(buffer.data(), size, nullptr, 0) != S_OK || ansi->GetArguments(buffer.data(), size) != S_OK ||
            ansi->GetDescription(buffer.data(), size) != S_OK ||
            ansi->GetWorkingDirectory(buffer.data(), size) != S_OK)
            std::abort();
        if (buffer.find('\0') == std::string::npos) std::abort();
    }
    ansi->Release();
}

// The caller must release the returned link even when hr reports a failed load; hr carries only
// the file's verdict, since failing to create the object aborts.
inline IShellLinkW* Load(const char16_t* path, HRESULT& hr) {
    IShellLinkW* link = nullptr;
    if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                         reinterpret_cast<void**>(&link)) != S_OK)
        std::abort();
    IPersistFile* file = nullptr;
    if (link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)) != S_OK) std::abort();
    hr = file->Load(path, 0);
    file->Release();
    return link;
}

}  // namespace detail

// True when the bytes loaded as a link.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    // Evaluated once per process; a folder left by an earlier process is accepted.
    static const bool ready = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) &&
                              (CreateDirectoryW(u"C:\\fuzzlinks", nullptr) ||
                               GetLastError() == ERROR_ALREADY_EXISTS);
    if (!ready) std::abort();
    const char16_t* in = u"C:\\fuzzlinks\\in.lnk";
    const char16_t* again = u"C:\\fuzzlinks\\again.lnk";
    if (!detail::Put(in, data, size)) std::abort();
    HRESULT hr = S_OK;
    IShellLinkW* first = detail::Load(in, hr);
    // Kept apart from hr, which the second Load overwrites.
    const bool loaded = hr == S_OK;
    if (loaded) {
        const detail::Fields fields = detail::Read(first);
        detail::ReadAnsi(first);
        IPersistFile* file = nullptr;
        if (first->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)) != S_OK ||
            file->Save(again, FALSE) != S_OK)
            std::abort();
        file->Release();
        IShellLinkW* second = detail::Load(again, hr);
        // hr is tested first, so fields are read only from a link that loaded.
        if (hr != S_OK || !(detail::Read(second) == fields)) std::abort();
        second->Release();
        DeleteFileW(again);
    }
    // Also reached for rejected input, since Load returns an object either way.
    first->Release();
    DeleteFileW(in);
    return loaded;
}

}  // namespace shelllinkfuzz
