// Directory search with Windows wildcards.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>
#include "platform/src/files/FileErrors.h"
#include "platform/src/files/FileInfo.h"
#include "platform/src/process/HandleTable.h"
#include "platform/src/files/PathResolve.h"
#include "platform/src/files/PathText.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

namespace kqplatform {
namespace {

// The state behind a search handle. FindFirstFileW gathers all matches before it returns, so later
// changes to the folder do not show, and FindNextFileW only steps through the list.
class FindObject : public KernelObject {
public:
    std::vector<WIN32_FIND_DATAW> entries;
    // Index of the entry to hand out next; equal to entries.size() when the search is used up.
    size_t next = 0;
};

// The pattern after the conversions Windows applies to a search name: '?'
// becomes "any one character, or nothing before a dot or the end", a '*'
// followed by a dot becomes "anything up to the name's last dot", a dot
// followed by a wildcard or ending the pattern becomes "a dot, or nothing
// at the end". Names and pattern are compared folded.
enum class Token { Char, Star, DosStar, DosQuestion, DosDot };
// c is folded already and has a meaning for Token::Char only.
struct Element {
    Token token;
    char16_t c;
};

// Each rule looks at one character and its successor, with 0 standing for the end. "*.txt" becomes
// DosStar and the characters ".txt"; "a?.*" becomes 'a', DosQuestion, DosDot, Star.
std::vector<Element> CompilePattern(std::u16string pattern) {
    // Makes "*.*" match names without a dot too.
    if (pattern == u"*.*") pattern = std::u16string(1, u'*');
    std::vector<Element> out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char16_t c = pattern[i];
        char16_t next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
        if (c == u'?') {
            out.push_back({Token::DosQuestion, 0});
        } else if (c == u'*') {
            out.push_back({next == u'.' ? Token::DosStar : Token::Star, 0});
        } else if (c == u'.' && (next == u'?' || next == u'*' || next == 0)) {
            out.push_back({Token::DosDot, 0});
        } else {
            out.push_back({Token::Char, FoldCase(c)});
        }
    }
    return out;
}

// Matches the pattern from p against the name from n. It recurses only at a star, to try each
// length the star could take; other tokens advance in the loop. lastDot belongs to the whole name
// and is passed on unchanged.
bool Matches(const std::vector<Element>& pattern, size_t p, const std::u16string& name, size_t n,
             size_t lastDot) {
    while (p < pattern.size()) {
        const Element& e = pattern[p];
        switch (e.token) {
        case Token::Char:
            if (n >= name.size() || FoldCase(name[n]) != e.c) return false;
            ++p;
            ++n;
            break;
        case Token::Star:
            // Starts with the empty match and includes the whole rest of the name.
            for (size_t k = n; k <= name.size(); ++k) {
                if (Matches(pattern, p + 1, name, k, lastDot)) return true;
            }
            return false;
        case Token::DosStar: {
            // May not swallow the last dot of the name.
            size_t limit = lastDot != std::u16string::npos && lastDot >= n ? lastDot : name.size();
            for (size_t k = n; k <= limit; ++k) {
                if (Matches(pattern, p + 1, name, k, lastDot)) return true;
            }
            return false;
        }
        case Token::DosQuestion:
            if (n < name.size() && name[n] != u'.') {
                ++p;
                ++n;
            } else {
                while (p < pattern.size() && pattern[p].token == Token::DosQuestion) ++p;
            }
            break;
        case Token::DosDot:
            // Without a dot in the name this matches only at its end: "readme." accepts "readme"
            // but not "readme2".
            if (n < name.size() && name[n] == u'.') {
                ++n;
            } else if (n != name.size()) {
                return false;
            }
            ++p;
            break;
        }
    }
    // The pattern is used up, so any name left over means no match.
    return n == name.size();
}

bool NameMatches(const std::vector<Element>& pattern, const std::u16string& name) {
    return Matches(pattern, 0, name, 0, name.rfind(u'.'));
}

bool HasWildcards(const std::u16string& name) { return name.find_first_of(u"*?") != std::u16string::npos; }

bool MakeEntry(const std::string& folder, const std::string& name, const std::u16string& shownName,
               WIN32_FIND_DATAW& data) {
    // cFileName needs room for the terminator as well. A name that is too long is left out, not
    // cut, since a cut name would not open the file.
    if (shownName.size() >= MAX_PATH) return false;
    FileFacts facts;
    // Avoids a double slash when the folder is the root.
    std::string path = folder == "/" ? "/" + name : folder + "/" + name;
    // An entry can vanish between the listing and this call; it is then skipped and the search
    // goes on.
    if (!FactsOfPath(path, facts)) return false;
    // The zeroes also terminate cFileName, because copy below adds no terminator.
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = facts.attributes;
    data.ftCreationTime = facts.creation;
    data.ftLastAccessTime = facts.lastAccess;
    data.ftLastWriteTime = facts.lastWrite;
    // A size of 0x100000005 is split into high 1 and low 5.
    data.nFileSizeHigh = static_cast<DWORD>(facts.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(facts.size & 0xFFFFFFFFu);
    shownName.copy(data.cFileName, shownName.size());
    return true;
}

// Puts "." and ".." first, then orders by folded name. Names that differ only in case are told
// apart by their exact spelling, so the result does not depend on the order in which readdir
// delivers them.
bool SortsBefore(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    auto rank = [](const WIN32_FIND_DATAW& d) {
        std::u16string name(d.cFileName);
        return name == u"." ? 0 : name == u".." ? 1 : 2;
    };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    std::u16string left = FoldedCopy(a.cFileName);
    std::u16string right = FoldedCopy(b.cFileName);
    return left != right ? left < right : std::u16string(a.cFileName) < std::u16string(b.cFileName);
}

}  // namespace
}  // namespace kqplatform

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    using namespace kqplatform;
    if (fileName == nullptr || findData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    WindowsPath parsed;
    DWORD error = 0;
    if (!ParseWindowsPath(fileName, kParseCheckNames | kParseWildcardsInLast, parsed, error)) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // A bare root or a path ending in a separator has no last name to search for.
    if (parsed.parts.empty() || parsed.trailingSeparator) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string pattern = parsed.parts.back();
    parsed.parts.pop_back();
    // Computed after the pattern is taken off, so it is true for a search such as "C:\*".
    const bool isRoot = parsed.parts.empty();
    std::string folder;
    struct stat st;
    if (!ResolveToLinux(parsed, folder, error)) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // stat follows links, so a link to a folder can be searched. A missing folder gives
    // ERROR_PATH_NOT_FOUND, unlike a folder without matches, which gives ERROR_FILE_NOT_FOUND.
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    auto search = std::make_shared<FindObject>();
    if (!HasWildcards(pattern)) {
        std::string exact = NarrowPath(pattern);
        std::string candidate = folder == "/" ? "/" + exact : folder + "/" + exact;
        struct stat named;
        // The exact spelling is tried first, which saves reading the folder. Only if it is missing
        // does a scan look for a name that differs in case and take the first one met.
        if (lstat(candidate.c_str(), &named) != 0) {
            DIR* dir = opendir(folder.c_str());
            // From here on an empty string means that nothing was found; it ends as the spelling
            // on disk, which is what the caller gets to see.
            exact.clear();
            while (dir != nullptr && exact.empty()) {
                dirent* entry = readdir(dir);
                if (entry == nullptr) break;
                if (EqualNoCase(WidePath(entry->d_name), pattern)) exact = entry->d_name;
            }
            if (dir != nullptr) closedir(dir);
        }
        WIN32_FIND_DATAW data;
        if (!exact.empty() && MakeEntry(folder, exact, WidePath(exact), data)) search->entries.push_back(data);
    } else {
        std::vector<Element> compiled = CompilePattern(pattern);
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) {
            SetLastError(ErrorForPath(errno, folder));
            return INVALID_HANDLE_VALUE;
        }
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // A root folder does not list these two, as on Windows.
            if (isRoot && (name == "." || name == "..")) continue;
            std::u16string shown = WidePath(name);
            if (!NameMatches(compiled, shown)) continue;
            WIN32_FIND_DATAW data;
            if (MakeEntry(folder, name, shown, data)) search->entries.push_back(data);
        }
        closedir(dir);
        std::sort(search->entries.begin(), search->entries.end(), SortsBefore);
    }
    // Also reached when names matched but MakeEntry left them all out.
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *findData = search->entries[0];
    // Entry 0 has just been given out.
    search->next = 1;
    return RegisterHandle(search);
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData) {
    // A handle to another kind of object gives null here and is reported as invalid.
    auto search = kqplatform::LookupHandleAs<kqplatform::FindObject>(find);
    if (!search || findData == nullptr) {
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Only this handle's caller advances it, as on Windows.
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *findData = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    // The type is checked first, so a handle of another kind is refused and stays registered.
    if (!kqplatform::LookupHandleAs<kqplatform::FindObject>(find) || !kqplatform::UnregisterHandle(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
