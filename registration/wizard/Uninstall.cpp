#include "registration/wizard/Uninstall.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "registration/probes/OsVersion.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/record/RegFile.h"
#include "registration/wizard/RegWind.h"
#include "registration/record/TextConversion.h"

namespace {

// "." and ".." resolved; empty when the path cannot be made absolute.
PmString UninstallFullPath(const PmString& path) {
    WCHAR full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return PmString();
    std::u16string text(full);
    while (text.size() > 3 && text.back() == u'\\') text.pop_back();
    return PmString(text);
}

bool UninstallSameText(char16_t a, char16_t b) {
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    return fold(a) == fold(b);
}

// True when path lies strictly below root, compared ignoring ASCII case.
bool UninstallInside(const std::u16string& path, const std::u16string& root) {
    if (root.empty() || path.size() <= root.size() + 1 || path[root.size()] != u'\\') return false;
    for (size_t i = 0; i < root.size(); ++i)
        if (!UninstallSameText(path[i], root[i])) return false;
    return true;
}

// True when the folder or a level above it is a symbolic link.
bool UninstallThroughLink(const std::u16string& path) {
    for (size_t end = path.find(u'\\', 3);; end = path.find(u'\\', end + 1)) {
        const std::u16string level = end == std::u16string::npos ? path : path.substr(0, end);
        std::string linux;
        if (!PlatformWindowsPathToLinux(level.c_str(), linux)) return true;
        std::error_code ec;
        if (std::filesystem::is_symlink(linux, ec)) return true;
        if (end == std::u16string::npos) return false;
    }
}

bool HasSubkey(HKEY key) {
    WCHAR name[256];
    DWORD length = 256;
    return RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

void DeleteSelf(bool removeFolderSwitch) {
    if (!RunDeleter(removeFolderSwitch)) ScheduleSelfDelete();
    DeleteUpdateFolder();
}

bool RunDeleter(bool) {
    HRSRC resource = FindResourceW(nullptr, u"APPDELETER", u"CODE");
    if (resource == nullptr || SizeofResource(nullptr, resource) == 0) return false;
    // This program carries no deleter; one added later would be started here.
    WizardDebugLine(u"Uninstall: a deleter resource is present but starting it is not supported");
    return false;
}

void ScheduleSelfDelete() {
    const PmString own = ModuleFilePath();
    if (own.IsEmpty()) return;
    if (!IsWindows9x()) {
        MoveFileExW(own.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        return;
    }
    WCHAR windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    WCHAR shortPath[MAX_PATH] = {};
    const DWORD shortLength = GetShortPathNameW(own.c_str(), shortPath, MAX_PATH);
    const PmString name = shortLength > 0 && shortLength < MAX_PATH ? PmString(shortPath) : own;
    AddWininitDelete(PmString(windows) + PmString(u"\\WININIT.INI"), name);
}

bool AddWininitDelete(const PmString& iniPath, const PmString& shortPath) {
    HANDLE file = CreateFileW(iniPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string content;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) content.append(chunk, got);
    // Text mode: lines end in CR LF, read as LF.
    size_t writeAt = content.size();
    std::string kept;
    bool inSection = false, found = false;
    for (size_t start = 0; start < content.size();) {
        size_t end = content.find('\n', start);
        const size_t next = end == std::string::npos ? content.size() : end + 1;
        std::string line = content.substr(start, (end == std::string::npos ? content.size() : end) - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!found && line == "[rename]") {
            found = inSection = true;
        } else if (inSection && !line.empty() && line[0] == '[') {
            writeAt = start;
            kept = content.substr(start);
            inSection = false;
            break;
        }
        start = next;
    }
    // An unfinished last line is ended first; a lone CR there gets its LF,
    // so the line reads the same the next time.
    const bool unfinished = writeAt == content.size() && !content.empty() && content.back() != '\n';
    std::string added;
    if (unfinished) added += content.back() == '\r' ? "\n" : "\r\n";
    if (!found) added += "[rename]\r\n";
    added += "NUL=" + std::string(std::unique_ptr<char[]>(WideToAnsiWhole(shortPath.c_str())).get()) + "\r\n";
    const std::string whole = content.substr(0, writeAt) + added + kept;
    bool ok = SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
    DWORD written = 0;
    ok = ok && WriteFile(file, whole.data(), static_cast<DWORD>(whole.size()), &written, nullptr) &&
         written == whole.size() && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

void DeleteUpdateFolder() {
    const PmString given = CurrentUpdateFolder();
    if (given.IsEmpty()) return;
    const PmString folder = UninstallFullPath(given);
    const PmString tree = UninstallFullPath(GetAppDataFolder(PmString(u"Pelmartech\\Tamrelon\\Updates")));
    if (folder.IsEmpty() || !UninstallInside(folder.str(), tree.str()) || UninstallThroughLink(folder.str())) {
        WizardDebugLine(PmString(u"Uninstall: not an update folder, nothing deleted: ") + given);
        return;
    }
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + PmString(u"\\*")).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                DeleteFileW((folder + PmString(u"\\") + PmString(found.cFileName)).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::u16string level = folder.str();
    while (level.size() > 3 && RemoveDirectoryW(level.c_str())) {
        const size_t slash = level.rfind(u'\\');
        if (slash == std::u16string::npos) break;
        const std::u16string name = level.substr(slash + 1);
        if (name.size() == 10 && std::equal(name.begin(), name.end(), u"Pelmartech", UninstallSameText)) break;
        level.resize(slash);
    }
}

bool DeleteRegistryKey(HKEY root, const PmString& path, bool withSubkeys) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    if (HasSubkey(key) && !withSubkeys) {
        RegCloseKey(key);
        return false;
    }
    for (;;) {
        WCHAR name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (!DeleteRegistryKey(key, PmString(name), true)) break;
    }
    RegCloseKey(key);
    return RegDeleteKeyW(root, path.c_str()) == ERROR_SUCCESS;
}

void DeleteKeyAndEmptyParents(HKEY root, const PmString& path) {
    if (path.IsEmpty()) return;
    DeleteRegistryKey(root, path, true);
    std::u16string parent = path.str();
    for (size_t slash = parent.rfind(u'\\'); slash != std::u16string::npos && slash > 0; slash = parent.rfind(u'\\')) {
        parent.resize(slash);
        if (!DeleteRegistryKey(root, PmString(parent), false)) break;
    }
}

void DeleteDataFileIfEmpty(const PmString& name, const FieldTag& manufacturer, const FieldTag& product) {
    RegFile file(name);
    file.Load();
    file.FindProductList(manufacturer, product);
    if (file.GetProductListCount() < 2 && !file.GetFilePath().IsEmpty()) DeleteFileW(file.GetFilePath().c_str());
}
