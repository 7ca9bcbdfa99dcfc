// SearchPathW over the platform's file calls.
#include <string>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"

namespace {

std::u16string SearchFolderOf(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

std::vector<std::u16string> DefaultSearchFolders() {
    std::vector<std::u16string> folders;
    WCHAR buffer[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH) folders.push_back(SearchFolderOf(std::u16string(buffer, length)));
    UINT size = GetSystemDirectoryW(buffer, MAX_PATH);
    if (size > 0 && size < MAX_PATH) folders.emplace_back(buffer, size);
    size = GetWindowsDirectoryW(buffer, MAX_PATH);
    if (size > 0 && size < MAX_PATH) folders.emplace_back(buffer, size);
    length = GetCurrentDirectoryW(MAX_PATH, buffer);
    if (length > 0 && length < MAX_PATH) folders.emplace_back(buffer, length);
    return folders;
}

}  // namespace

DWORD SearchPathW(LPCWSTR path, LPCWSTR fileName, LPCWSTR extension, DWORD bufferLength, LPWSTR buffer,
                  LPWSTR* filePart) {
    if (fileName == nullptr || fileName[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string name(fileName);
    const size_t slash = name.find_last_of(u"\\/");
    if (extension != nullptr && name.find(u'.', slash == std::u16string::npos ? 0 : slash + 1) == std::u16string::npos)
        name += extension;
    std::vector<std::u16string> folders;
    if (slash != std::u16string::npos) {
        folders.emplace_back();  // a name with a folder is looked at as given
    } else if (path != nullptr) {
        std::u16string list(path);
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(u';', start);
            if (end == std::u16string::npos) end = list.size();
            if (end > start) folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    } else {
        folders = DefaultSearchFolders();
    }
    for (const std::u16string& folder : folders) {
        std::u16string candidate = folder.empty() ? name : folder + u"\\" + name;
        const DWORD attributes = GetFileAttributesW(candidate.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        WCHAR full[MAX_PATH];
        LPWSTR part = nullptr;
        const DWORD length = GetFullPathNameW(candidate.c_str(), MAX_PATH, full, &part);
        if (length == 0 || length >= MAX_PATH) continue;
        if (buffer == nullptr || bufferLength <= length) return length + 1;
        for (DWORD i = 0; i <= length; ++i) buffer[i] = full[i];
        if (filePart != nullptr) *filePart = part != nullptr ? buffer + (part - full) : nullptr;
        return length;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}
