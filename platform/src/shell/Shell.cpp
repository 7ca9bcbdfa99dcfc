// The shell's path test and its copy and delete operations, built on the
// layer's own file calls.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "platform/src/process/ProgramContent.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinShell.h"

namespace {

// Tests whether paths exist, copies and deletes files and whole folder trees, and tells whether a
// file is a program. SHFileOperationW splits its source list, lets Expand turn each entry into
// paths that exist, and hands these to DeleteTree or CopyTree. Both walk folders recursively,
// again using Expand to list the children. Once the walk has begun a failure does not stop it:
// Remember keeps the first error, which becomes the result.
typedef std::u16string Text;

bool IsDots(const WCHAR* name) {
    return name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}

bool HasWildcards(const Text& path) {
    // Only the last part of a path can be a pattern: "C:\a*\b.txt" counts as a plain name,
    // "C:\a\*.txt" as a pattern.
    size_t slash = path.find_last_of(u"\\/");
    size_t start = slash == Text::npos ? 0 : slash + 1;
    return path.find_first_of(u"*?", start) != Text::npos;
}

Text FolderOf(const Text& path) {
    size_t slash = path.find_last_of(u"\\/");
    // An empty result means the path has no folder part, and Join then returns the bare name
    // without a leading backslash.
    return slash == Text::npos ? Text() : path.substr(0, slash);
}

Text Join(const Text& folder, const WCHAR* name) {
    if (folder.empty()) return Text(name);
    return folder + u"\\" + name;
}

bool IsFolder(const Text& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The paths a source names: the matches of its wildcards, or itself.
bool Expand(const Text& source, std::vector<Text>& paths, DWORD& error) {
    if (!HasWildcards(source)) {
        // A plain name must exist, unlike a pattern, which may match nothing.
        if (GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES) {
            error = GetLastError();
            return false;
        }
        paths.push_back(source);
        return true;
    }
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(source.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) return true;  // a pattern without matches is no failure
        error = code;
        return false;
    }
    Text folder = FolderOf(source);
    // FindFirstFileW has already filled in the first match, so it is handled before asking for the
    // next.
    do {
        // The "." and ".." entries must be left out, or the recursive walks would enter the same
        // folder again and climb into its parent.
        if (!IsDots(data.cFileName)) paths.push_back(Join(folder, data.cFileName));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

void Remember(DWORD& first, DWORD error) {
    // Zero means that nothing has failed yet, so a failure without a code is stored as
    // ERROR_GEN_FAILURE; otherwise it would pass for success. Errors 5 and then 32 leave 5.
    if (first == 0) first = error == 0 ? static_cast<DWORD>(ERROR_GEN_FAILURE) : error;
}

void DeleteTree(const Text& path, DWORD& error) {
    if (IsFolder(path)) {
        std::vector<Text> children;
        DWORD expandError = 0;
        // The full list is gathered before anything is deleted, so the search is not running while
        // its folder changes.
        if (!Expand(path + u"\\*", children, expandError)) Remember(error, expandError);
        for (const Text& child : children) DeleteTree(child, error);
        // Comes after the children because RemoveDirectoryW takes empty folders only. If a child
        // could not be deleted this fails as well, but the child's error was remembered first.
        if (!RemoveDirectoryW(path.c_str())) Remember(error, GetLastError());
        return;
    }
    // DeleteFileW refuses read-only files, so the attributes are reset. The result is not checked,
    // since the delete itself reports any trouble.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(path.c_str())) Remember(error, GetLastError());
}

void CopyTree(const Text& source, const Text& target, DWORD& error) {
    if (!IsFolder(source)) {
        // Confirmations are answered yes, so a read-only target is replaced too.
        DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        }
        if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) Remember(error, GetLastError());
        return;
    }
    // A folder that already exists is merged into: its other files stay and files of the same name
    // are replaced.
    if (!CreateDirectoryW(target.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        Remember(error, GetLastError());
        return;
    }
    std::vector<Text> children;
    DWORD expandError = 0;
    if (!Expand(source + u"\\*", children, expandError)) Remember(error, expandError);
    for (const Text& child : children) {
        // Each child was joined to its folder with a backslash, so a separator is always found
        // here.
        size_t slash = child.find_last_of(u"\\/");
        CopyTree(child, Join(target, child.c_str() + slash + 1), error);
    }
}

std::vector<Text> SourceList(LPCWSTR list) {
    std::vector<Text> sources;
    // The list holds names back to back and ends with an empty one: "a\0b\0\0" gives a and b. The
    // caller must supply the second null, as nothing else stops the loop.
    for (const WCHAR* name = list; name != nullptr && *name != 0;) {
        Text one(name);
        sources.push_back(one);
        name += one.size() + 1;
    }
    return sources;
}

// Trailing backslashes would make "folder\" and "folder" different names.
Text WithoutTrailingSlash(Text path) {
    // "C:\a\" becomes "C:\a", but "C:\" keeps its backslash because "C:" alone means the current
    // folder of that drive. A lone "\" stays as well.
    while (path.size() > 1 && (path.back() == u'\\' || path.back() == u'/') &&
           !(path.size() == 3 && path[1] == u':')) {
        path.pop_back();
    }
    return path;
}

}  // namespace

BOOL PathFileExistsW(LPCWSTR path) {
    if (path == nullptr || *path == 0) return FALSE;
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

int SHFileOperationW(LPSHFILEOPSTRUCTW operation) {
    if (operation == nullptr || operation->pFrom == nullptr) return ERROR_INVALID_PARAMETER;
    operation->fAnyOperationsAborted = FALSE;
    if ((operation->fFlags & FOF_MULTIDESTFILES) != 0 ||
        (operation->wFunc != FO_COPY && operation->wFunc != FO_DELETE)) {
        return ERROR_NOT_SUPPORTED;
    }
    std::vector<Text> sources = SourceList(operation->pFrom);
    if (sources.empty()) return ERROR_INVALID_PARAMETER;
    DWORD error = 0;
    if (operation->wFunc == FO_DELETE) {
        for (const Text& source : sources) {
            std::vector<Text> paths;
            DWORD expandError = 0;
            if (!Expand(WithoutTrailingSlash(source), paths, expandError)) Remember(error, expandError);
            for (const Text& path : paths) DeleteTree(path, error);
        }
        return static_cast<int>(error);
    }
    // Checked after the delete branch, which needs no target.
    if (operation->pTo == nullptr || *operation->pTo == 0) return ERROR_INVALID_PARAMETER;
    Text target = WithoutTrailingSlash(operation->pTo);
    // Settled once, before anything is copied. With one plain source "a" and a target "b", the
    // copy is named b, but if b is already a folder it becomes b\a. Testing the first source for
    // wildcards is enough, since several sources already mean a folder.
    const bool intoFolder = sources.size() > 1 || HasWildcards(sources[0]) || IsFolder(target);
    if (intoFolder && !IsFolder(target)) {
        // CreateDirectoryW makes one level only, so a target with a missing parent ends the
        // operation before any copying.
        if (!CreateDirectoryW(target.c_str(), nullptr)) return static_cast<int>(GetLastError());
    }
    for (const Text& source : sources) {
        std::vector<Text> paths;
        DWORD expandError = 0;
        if (!Expand(WithoutTrailingSlash(source), paths, expandError)) Remember(error, expandError);
        for (const Text& path : paths) {
            if (!intoFolder) {
                CopyTree(path, target, error);
                continue;
            }
            size_t slash = path.find_last_of(u"\\/");
            CopyTree(path, Join(target, path.c_str() + (slash == Text::npos ? 0 : slash + 1)), error);
        }
    }
    return static_cast<int>(error);
}

DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD, SHFILEINFOW*, UINT, UINT flags) {
    const DWORD_PTR kConsoleProgram = 0x4550;  // "PE" with no subsystem version
    if (flags != SHGFI_EXETYPE) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    std::string file;
    // Zero is the answer both for a path that cannot be examined and for a file that is not a
    // program.
    if (path == nullptr || !PlatformWindowsPathToLinux(path, file)) return 0;
    struct stat facts;
    if (stat(file.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return 0;
    return kqplatform::IsProgramByContent(file) ? kConsoleProgram : 0;
}
