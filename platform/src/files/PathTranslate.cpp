// Windows-form paths to Linux paths and back: drive folders under the
// machine root, the UNC share map, and the case-insensitive lookup.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <unordered_map>
#include "platform/src/files/PathResolve.h"
#include "platform/src/files/PathText.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"

namespace kqplatform {
namespace {

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What tells a folder's state on disk: a folder made anew, or an entry made,
// renamed or removed in it, changes one of these.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    nlink_t links = 0;
    off_t size = 0;

    bool operator==(const FolderStamp& o) const {
        return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec && links == o.links && size == o.size;
    }
};

bool StampOf(const std::string& folder, FolderStamp& stamp) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    stamp.links = st.st_nlink;
    stamp.size = st.st_size;
    return true;
}

// The names of the folders looked into, by case-folded name, so that a
// folder is read once rather than again for every name looked up in it. A
// folder's names hold while its stamp is the one noted (a change on disk
// by anyone else moves the stamp, and the folder is read again); the
// layer's own creations, renames and removals correct the names in place
// and note the stamp that follows them.
class FolderNames {
public:
    // The entry of folder whose name equals name ignoring case; the smallest
    // such name when several differ only in case, so the choice is stable.
    bool Find(const std::string& folder, const std::u16string& name, std::string& found) {
        FolderStamp stamp;
        if (!StampOf(folder, stamp)) return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto known = m_folders.find(folder);
        if (known == m_folders.end() || !(known->second.stamp == stamp)) {
            // Stamped before reading: a change made while reading moves the stamp again.
            Names names;
            size_t count = 0;
            if (known != m_folders.end()) {
                m_count -= known->second.count;
                m_folders.erase(known);
            }
            if (!Read(folder, names, count)) return false;
            if (m_folders.size() >= kMaxFolders || m_count + count > kMaxNames) {
                m_folders.clear();
                m_count = 0;
            }
            m_count += count;
            known = m_folders.emplace(folder, Folder{stamp, std::move(names), count}).first;
        }
        auto entry = known->second.names.find(FoldedCopy(name));
        if (entry == known->second.names.end() || entry->second.empty()) return false;
        found = *entry->second.begin();
        return true;
    }

    // The layer made (added) or removed the entry at linuxPath.
    void Note(const std::string& linuxPath, bool added) {
        const size_t slash = linuxPath.rfind('/');
        if (slash == std::string::npos || slash + 1 >= linuxPath.size()) return;
        const std::string folder = slash == 0 ? "/" : linuxPath.substr(0, slash);
        const std::string name = linuxPath.substr(slash + 1);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto known = m_folders.find(folder);
        if (known == m_folders.end()) return;
        FolderStamp stamp;
        if (!StampOf(folder, stamp)) {
            m_count -= known->second.count;
            m_folders.erase(known);
            return;
        }
        const std::u16string key = FoldedCopy(WidePath(name));
        Names& names = known->second.names;
        if (added) {
            if (names[key].insert(name).second) {
                ++known->second.count;
                ++m_count;
            }
        } else if (auto entry = names.find(key); entry != names.end() && entry->second.erase(name) != 0) {
            if (entry->second.empty()) names.erase(entry);
            --known->second.count;
            --m_count;
        }
        known->second.stamp = stamp;
    }

private:
    using Names = std::unordered_map<std::u16string, std::set<std::string>>;
    struct Folder {
        FolderStamp stamp;
        Names names;
        size_t count = 0;
    };
    // Past either bound the folders kept are forgotten and read again when asked.
    static constexpr size_t kMaxFolders = 64;
    static constexpr size_t kMaxNames = 256 * 1024;

    static bool Read(const std::string& folder, Names& names, size_t& count) {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) return false;
        while (dirent* entry = readdir(dir)) {
            std::string candidate = entry->d_name;
            if (candidate == "." || candidate == "..") continue;
            std::u16string key = FoldedCopy(WidePath(candidate));
            names[std::move(key)].insert(std::move(candidate));
            ++count;
        }
        closedir(dir);
        return true;
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, Folder> m_folders;
    size_t m_count = 0;  // the names of all the folders kept
};

FolderNames& KnownFolders() {
    static FolderNames* folders = new FolderNames;  // outlives every thread's last file call
    return *folders;
}

bool FindEntryNoCase(const std::string& folder, const std::u16string& name, std::string& found) {
    return KnownFolders().Find(folder, name, found);
}

std::u16string Trimmed(std::u16string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t' || text[begin] == u'\r')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t' || text[end - 1] == u'\r')) --end;
    return std::u16string(text.substr(begin, end - begin));
}

// <root>/unc-map: one "\\server\share=/linux/folder" a line; '#' or ';'
// begins a comment line. Read on every lookup, so edits apply at once.
bool LookupShare(const std::u16string& server, const std::u16string& share, std::string& folder) {
    std::ifstream file(PlatformMachineRoot() + "/unc-map");
    std::string line;
    while (std::getline(file, line)) {
        std::u16string text = Trimmed(WidePath(line));
        if (text.empty() || text[0] == u'#' || text[0] == u';') continue;
        size_t equals = text.find(u'=');
        if (equals == std::u16string::npos) continue;
        std::u16string key = Trimmed(std::u16string_view(text).substr(0, equals));
        std::string target = NarrowPath(Trimmed(std::u16string_view(text).substr(equals + 1)));
        for (char16_t& c : key) {
            if (c == u'/') c = u'\\';
        }
        if (key.compare(0, 2, u"\\\\") != 0 || target.empty() || target[0] != '/') continue;
        while (!key.empty() && key.back() == u'\\') key.pop_back();
        size_t split = key.find(u'\\', 2);
        if (split == std::u16string::npos) continue;
        if (EqualNoCase(std::u16string_view(key).substr(2, split - 2), server) &&
            EqualNoCase(std::u16string_view(key).substr(split + 1), share)) {
            while (target.size() > 1 && target.back() == '/') target.pop_back();
            folder = target;
            return true;
        }
    }
    return false;
}

std::u16string BackslashForm(const std::string& linuxTail) {
    std::u16string text = WidePath(linuxTail);
    for (char16_t& c : text) {
        if (c == u'/') c = u'\\';
    }
    return text;
}

}  // namespace

void NoteEntryMade(const std::string& linuxPath) { KnownFolders().Note(linuxPath, true); }
void NoteEntryRemoved(const std::string& linuxPath) { KnownFolders().Note(linuxPath, false); }

std::string DriveFolder(char16_t letter) {
    letter = FoldCase(letter);
    if (letter < u'A' || letter > u'Z') return std::string();
    if (letter == u'Z') return "/";
    std::string folder = PlatformMachineRoot() + "/drive_" + static_cast<char>(letter - u'A' + 'a');
    if (letter == u'C') {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    return IsFolder(folder) ? folder : std::string();
}

bool ResolveToLinux(const WindowsPath& path, std::string& linuxPath, DWORD& error) {
    std::string current;
    if (path.unc) {
        if (!LookupShare(path.server, path.share, current)) {
            error = ERROR_BAD_NETPATH;
            return false;
        }
    } else {
        current = DriveFolder(path.drive);
        if (current.empty()) {
            error = ERROR_PATH_NOT_FOUND;
            return false;
        }
    }
    std::string exact = current;
    for (const std::u16string& part : path.parts) exact = Join(exact, NarrowPath(part));
    struct stat st;
    if (path.parts.empty() || lstat(exact.c_str(), &st) == 0) {
        linuxPath = exact;
        return true;
    }
    bool missing = false;
    for (const std::u16string& part : path.parts) {
        std::string written = NarrowPath(part);
        if (!missing) {
            std::string next = Join(current, written);
            if (lstat(next.c_str(), &st) == 0) {
                current = next;
                continue;
            }
            std::string found;
            if (FindEntryNoCase(current, part, found)) {
                current = Join(current, found);
                continue;
            }
            missing = true;
        }
        current = Join(current, written);
    }
    linuxPath = current;
    return true;
}

bool TranslatePath(const WCHAR* path, unsigned flags, std::string& linuxPath, WindowsPath* parsed) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    WindowsPath windowsPath;
    DWORD error = 0;
    if (!ParseWindowsPath(path, flags, windowsPath, error) || !ResolveToLinux(windowsPath, linuxPath, error)) {
        SetLastError(error);
        return false;
    }
    if (parsed != nullptr) *parsed = std::move(windowsPath);
    return true;
}

}  // namespace kqplatform

bool PlatformWindowsPathToLinux(const WCHAR* windowsPath, std::string& linuxPath) {
    return kqplatform::TranslatePath(windowsPath, kqplatform::kParseCheckNames, linuxPath);
}

std::u16string PlatformLinuxPathToWindows(const std::string& linuxPath) {
    std::string path = linuxPath;
    if (path.empty() || path[0] != '/') {
        std::string folder(PATH_MAX, '\0');
        if (getcwd(folder.data(), folder.size()) == nullptr) folder = "/";
        folder.resize(folder.find('\0'));
        path = folder + "/" + path;
    }
    path = std::filesystem::path(path).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();

    std::vector<std::string> roots{PlatformMachineRoot()};
    if (char* canonical = realpath(roots[0].c_str(), nullptr)) {
        if (roots[0] != canonical) roots.emplace_back(canonical);
        free(canonical);
    }
    for (const std::string& root : roots) {
        const std::string prefix = root + "/drive_";
        if (path.compare(0, prefix.size(), prefix) != 0 || path.size() <= prefix.size()) continue;
        char letter = path[prefix.size()];
        size_t tail = prefix.size() + 1;
        if (letter < 'a' || letter > 'y' || (path.size() > tail && path[tail] != '/')) continue;
        std::u16string windows{static_cast<char16_t>(letter - 'a' + 'A'), u':'};
        windows += path.size() > tail ? kqplatform::BackslashForm(path.substr(tail)) : u"\\";
        return windows;
    }
    return u"Z:" + kqplatform::BackslashForm(path);
}
