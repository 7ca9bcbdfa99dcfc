// The profile (INI) engine behind the ANSI profile functions.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinMutex.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinProfile.h"
#include "platform/system/WinString.h"

namespace {

// The mutex is never deleted, so it stays usable for calls made while static objects are being
// destroyed at exit.
std::mutex& ProfileLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// A write reads, changes and replaces the whole file: writers of one file
// in any process take turns through a named mutex of its path.
class ProfileWriteTurn {
public:
    // Blocks until this process holds the mutex named after the path. If the mutex cannot be
    // created, m_held stays false and the destructor releases nothing.
    explicit ProfileWriteTurn(const std::string& path) {
        std::u16string name = u"KqProfileWrite:";
        // Going through unsigned char keeps bytes from 0x80 up in the range 0x80 to 0xFF instead
        // of sign-extending them. Different paths therefore give different names.
        for (unsigned char c : path) name.push_back(static_cast<char16_t>(c));
        m_mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        if (m_mutex != nullptr) {
            const DWORD waited = WaitForSingleObject(m_mutex, INFINITE);
            // An abandoned mutex is owned by the waiter as well: its last holder ended without
            // releasing it. It must count as held, or the destructor would not release it.
            m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        }
    }
    ~ProfileWriteTurn() {
        if (m_held) ReleaseMutex(m_mutex);
        if (m_mutex != nullptr) CloseHandle(m_mutex);
    }
    // A copy would release and close the same handle a second time.
    ProfileWriteTurn(const ProfileWriteTurn&) = delete;
    ProfileWriteTurn& operator=(const ProfileWriteTurn&) = delete;

private:
    HANDLE m_mutex = nullptr;
    bool m_held = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Strips spaces and tabs at both ends and keeps those inside: "  a b\t" becomes "a b". Text of
// blanks only becomes empty.
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Folds only A to Z. All other bytes, including those above 0x7F, must match exactly.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Tells whether a line is a header and, if so, yields its trimmed name. Text after the bracket is
// ignored, so "[ Main ] x" gives "Main"; without a closing bracket the rest of the line is the
// name. On false, name is left as it was.
bool SectionName(const std::string& line, std::string& name) {
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] != '[') return false;
    size_t close = trimmed.find(']');
    name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// A line "key=value" (a line without '=' is a key with an empty value).
void SplitEntry(const std::string& line, std::string& key, std::string& value) {
    // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c". Without one, find
    // returns npos and the whole line becomes the key.
    size_t equals = line.find('=');
    key = Trim(line.substr(0, equals));
    value = equals == std::string::npos ? std::string() : Trim(line.substr(equals + 1));
}

// Removes one pair of quotes, and only when both ends carry the same kind. The size check keeps a
// lone quote character from matching itself.
std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// A profile held in memory as its lines, without line ends. Resolve must come before Read, and
// Read before lookups or edits; edits reach the disk only through Save. Where a section or key
// name occurs twice, lookups and edits use the first. The class does no locking of its own: the
// profile functions hold ProfileLock from Read until they are done with the object.
class IniFile {
public:
    // False (last error set) when the name cannot be a file; a missing file
    // reads as empty.
    bool Load(LPCSTR fileName) { return Resolve(fileName) && Read(); }

    // The file's own path, before reading it.
    bool Resolve(LPCSTR fileName) {
        if (fileName == nullptr || *fileName == '\0') {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        // With length -1 the count includes the terminator, so a valid name gives at least 1. The
        // resize below drops that terminator again.
        int count = MultiByteToWideChar(CP_ACP, 0, fileName, -1, nullptr, 0);
        if (count <= 0) return false;
        std::u16string wide(static_cast<size_t>(count), u'\0');
        MultiByteToWideChar(CP_ACP, 0, fileName, -1, &wide[0], count);
        wide.resize(static_cast<size_t>(count - 1));
        // A name without any separator or colon belongs to the Windows directory: "app.ini"
        // becomes that folder, a backslash and "app.ini". Any other name goes to the path
        // translation as given.
        if (wide.find_first_of(u"\\/:") == std::u16string::npos) {
            WCHAR folder[MAX_PATH];
            UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
            if (length == 0 || length >= MAX_PATH) return false;
            wide = std::u16string(folder, length) + u"\\" + wide;
        }
        return PlatformWindowsPathToLinux(wide.c_str(), m_path);
    }

    bool Read() {
        std::ifstream in(m_path, std::ios::binary);
        // m_exists stays false here, which is how the write functions later tell a missing file
        // from an empty one.
        if (!in) return true;
        std::string line;
        while (std::getline(in, line)) {
            // Save ends every line with "\r\n" itself. A '\r' kept here would be doubled by the
            // next save and would also end up in values.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            m_lines.push_back(line);
        }
        m_exists = true;
        return true;
    }

    bool Exists() const { return m_exists; }
    const std::string& Path() const { return m_path; }

    // The header line of the first section of that name, or npos.
    size_t FindSection(const std::string& name) const {
        std::string found;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (SectionName(m_lines[i], found) && EqualNoCase(found, name)) return i;
        }
        return std::string::npos;
    }
    // One past the section's last line.
    size_t SectionEnd(size_t header) const {
        // The section runs up to the next header or the end of the file, so header must be the
        // index of a header line.
        std::string found;
        size_t i = header + 1;
        while (i < m_lines.size() && !SectionName(m_lines[i], found)) ++i;
        return i;
    }
    size_t FindKey(size_t header, const std::string& key) const {
        std::string k, v;
        for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
            // A blank line would split into an empty key and so match a search for one.
            if (Trim(m_lines[i]).empty()) continue;
            SplitEntry(m_lines[i], k, v);
            if (EqualNoCase(k, key)) return i;
        }
        return std::string::npos;
    }

    // Quotes are taken off only here, on reading a single value. SetValue stores what it is given,
    // and SectionLines returns lines with their quotes.
    bool Value(const std::string& section, const std::string& key, std::string& value) const {
        size_t header = FindSection(section);
        if (header == std::string::npos) return false;
        size_t line = FindKey(header, key);
        if (line == std::string::npos) return false;
        std::string k;
        SplitEntry(m_lines[line], k, value);
        value = Unquote(value);
        return true;
    }

    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        std::string name;
        for (const std::string& line : m_lines) {
            // A section whose header occurs twice is listed twice, although lookups reach only the
            // first.
            if (SectionName(line, name)) names.push_back(name);
        }
        return names;
    }
    // Returns the trimmed non-blank lines of the first matching section, or just their keys. An
    // unknown section and an empty one both give an empty list.
    std::vector<std::string> SectionLines(const std::string& section, bool keysOnly) const {
        std::vector<std::string> items;
        size_t header = FindSection(section);
        if (header == std::string::npos) return items;
        std::string k, v;
        for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
            std::string line = Trim(m_lines[i]);
            if (line.empty()) continue;
            if (keysOnly) {
                SplitEntry(line, k, v);
                line = k;
            }
            items.push_back(line);
        }
        return items;
    }

    void SetValue(const std::string& section, const std::string& key, const std::string& value) {
        size_t header = EnsureSection(section);
        size_t line = FindKey(header, key);
        if (line != std::string::npos) {
            // The line is replaced where it stands, so the order of keys is kept, while the key
            // takes the caller's spelling.
            m_lines[line] = key + "=" + value;
            return;
        }
        // New keys go right after the last non-blank line. With the header at 0, entries at 1 and
        // 2 and a blank line at 3, the entry is inserted at 3 and the blank line moves to 4, still
        // ahead of the next section.
        m_lines.insert(m_lines.begin() + static_cast<long>(LastContentLine(header) + 1), key + "=" + value);
    }
    void RemoveKey(const std::string& section, const std::string& key) {
        size_t header = FindSection(section);
        if (header == std::string::npos) return;
        size_t line = FindKey(header, key);
        if (line != std::string::npos) m_lines.erase(m_lines.begin() + static_cast<long>(line));
    }
    void RemoveSection(const std::string& section) {
        size_t header = FindSection(section);
        if (header == std::string::npos) return;
        // Takes the header and everything up to the next header, trailing blank lines included.
        m_lines.erase(m_lines.begin() + static_cast<long>(header),
                      m_lines.begin() + static_cast<long>(SectionEnd(header)));
    }
    void ReplaceSection(const std::string& section, const std::vector<std::string>& entries) {
        size_t header = EnsureSection(section);
        size_t end = LastContentLine(header) + 1;
        // The header line stays as written, and so do the blank lines after the last entry. For a
        // section without entries end equals header + 1, so nothing is erased.
        m_lines.erase(m_lines.begin() + static_cast<long>(header + 1), m_lines.begin() + static_cast<long>(end));
        m_lines.insert(m_lines.begin() + static_cast<long>(header + 1), entries.begin(), entries.end());
    }

    // Writes a new file and puts it in place of the old one, so that a
    // reader never sees half a file.
    bool Save() const {
        std::string text;
        for (const std::string& line : m_lines) text += line + "\r\n";
        // The temporary file sits in the same directory because rename replaces a file in one step
        // only within one file system. The process id keeps two processes from sharing the name;
        // within a process ProfileLock does that.
        std::string temporary = m_path + ".kqtmp" + std::to_string(getpid());
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
            return false;
        }
        struct stat old;
        // The replacement is a new file, so it would otherwise lose the permission bits of the old
        // one. With no old file, the mode from open stays.
        if (stat(m_path.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
        // A short write counts as a failure, since a truncated file must not replace the good one.
        bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        // close stands first so that the descriptor is closed even when the write failed. An error
        // reported only on closing also makes the save fail.
        written = close(fd) == 0 && written;
        if (!written || rename(temporary.c_str(), m_path.c_str()) != 0) {
            // Until the rename succeeds the old profile is untouched, so a failure only needs the
            // temporary file removed.
            unlink(temporary.c_str());
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        return true;
    }

private:
    // Returns the header's index, adding the section at the end of the file when there is none.
    // Indexes found earlier stay valid, because a header is only appended.
    size_t EnsureSection(const std::string& section) {
        size_t header = FindSection(section);
        if (header != std::string::npos) return header;
        m_lines.push_back("[" + section + "]");
        return m_lines.size() - 1;
    }
    // The section's last non-blank line (the header when it has none), so
    // that the blank lines between sections stay where they are.
    size_t LastContentLine(size_t header) const {
        size_t last = header;
        for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
            if (!Trim(m_lines[i]).empty()) last = i;
        }
        return last;
    }

    std::string m_path;
    std::vector<std::string> m_lines;
    // Set once Read has opened the file. Removals use it to succeed on a missing file without
    // creating one.
    bool m_exists = false;
};

// Copies at most size - 1 bytes and always terminates. "abcdef" with size 5 gives "abcd" and
// returns 4; the terminator is not counted.
DWORD CopyText(const std::string& text, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    size_t count = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

// Writes the items one after another, each with its terminator, and one more null to end the list.
// "ab" and "cd" with size 10 take seven bytes, and the answer is 6, without the final null.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    size_t used = 0;
    for (const std::string& item : items) {
        // The 2 stands for the item's own terminator and the one ending the list. An item that
        // does not fit is left out whole, and the answer size - 2 signals the cut. With size 6,
        // "ab" fits, "cd" would need 3 + 2 + 2 = 7, and 4 is returned.
        if (used + item.size() + 2 > size) {
            buffer[used] = '\0';
            if (used + 1 < size) buffer[used + 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + used, item.c_str(), item.size() + 1);
        used += item.size() + 1;
    }
    buffer[used] = '\0';
    // An empty list still needs two nulls, as a caller may look for the pair.
    if (used == 0 && size > 1) buffer[1] = '\0';
    return static_cast<DWORD>(used);
}

// Prepares the caller's default: null becomes empty text, trailing blanks go, leading ones stay.
std::string CutTrailingBlanks(const char* text) {
    std::string value(text != nullptr ? text : "");
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
    return value;
}

// The -1 for other characters ends the number scan in GetPrivateProfileIntA and rejects the data
// in GetPrivateProfileStructA.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    std::lock_guard<std::mutex> guard(ProfileLock());
    IniFile file;
    bool loaded = file.Load(fileName);
    // A null section asks for all section names, a null key for the section's keys. Both answers
    // are lists, for which the default is not used.
    if (section == nullptr || key == nullptr) {
        if (!loaded) return CopyList({}, buffer, size);
        return CopyList(section == nullptr ? file.SectionNames() : file.SectionLines(section, true), buffer, size);
    }
    if (!loaded) return CopyText(CutTrailingBlanks(defaultValue), buffer, size);
    std::string value;
    if (!file.Value(section, key, value)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return CopyText(CutTrailingBlanks(defaultValue), buffer, size);
    }
    SetLastError(ERROR_SUCCESS);
    return CopyText(value, buffer, size);
}

// Reads an optional minus, then hexadecimal after "0x" or else decimal, and stops at the first
// character that does not fit: "12abc" gives 12, "0x1F" gives 31, "abc" gives 0. The default is
// returned only when the value cannot be found, not when it has no digits.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
    std::string value;
    {
        std::lock_guard<std::mutex> guard(ProfileLock());
        IniFile file;
        if (!file.Load(fileName) || !file.Value(section, key, value)) return static_cast<UINT>(defaultValue);
    }
    const char* p = value.c_str();
    bool negative = *p == '-';
    if (negative) ++p;
    unsigned long result = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        for (p += 2; HexDigit(*p) >= 0; ++p) result = result * 16 + static_cast<unsigned long>(HexDigit(*p));
    } else {
        for (; *p >= '0' && *p <= '9'; ++p) result = result * 10 + static_cast<unsigned long>(*p - '0');
    }
    UINT number = static_cast<UINT>(result);
    // Negation is done on the unsigned value, where wrapping is defined: "-5" gives 4294967291,
    // which the caller can read back as the signed -5.
    return negative ? 0u - number : number;
}

BOOL GetPrivateProfileStructA(LPCSTR section, LPCSTR key, LPVOID data, UINT size, LPCSTR fileName) {
    if (section == nullptr || key == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string value;
    {
        std::lock_guard<std::mutex> guard(ProfileLock());
        IniFile file;
        if (!file.Load(fileName)) return FALSE;
        if (!file.Value(section, key, value)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
    }
    // Each byte is two hex digits, and a checksum byte follows the data, so size 3 needs 8
    // characters. Widening before the addition keeps the largest UINT from wrapping to 0.
    if (value.size() != 2 * (static_cast<size_t>(size) + 1)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i < value.size(); i += 2) {
        int high = HexDigit(value[i]), low = HexDigit(value[i + 1]);
        if (high < 0 || low < 0) {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    // The checksum is the sum of the data bytes modulo 256: for FF 02 it is 01. The caller's
    // memory is written only after every check has passed.
    unsigned char sum = 0;
    for (UINT i = 0; i < size; ++i) sum = static_cast<unsigned char>(sum + bytes[i]);
    if (sum != bytes[size]) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    std::memcpy(data, bytes.data(), size);
    return TRUE;
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
    std::lock_guard<std::mutex> guard(ProfileLock());
    IniFile file;
    if (section == nullptr || !file.Load(fileName)) return CopyList({}, buffer, size);
    return CopyList(file.SectionLines(section, false), buffer, size);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName) {
    std::lock_guard<std::mutex> guard(ProfileLock());
    IniFile file;
    if (!file.Load(fileName)) return CopyList({}, buffer, size);
    return CopyList(file.SectionNames(), buffer, size);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (section == nullptr) {
        // All null flushes a cache, which this engine does not keep.
        if (key == nullptr && value == nullptr) return TRUE;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    IniFile file;
    if (!file.Resolve(fileName)) return FALSE;
    // The order matters. The path must be resolved first because it names the mutex, and the file
    // is read only once the turn is held, so the change builds on the previous writer's result.
    // Waiting for the turn before taking ProfileLock lets this process's readers continue while
    // another process writes.
    ProfileWriteTurn turn(file.Path());
    std::lock_guard<std::mutex> guard(ProfileLock());
    if (!file.Read()) return FALSE;
    // A null key removes the whole section, a null value only that key.
    if (key == nullptr || value == nullptr) {
        if (!file.Exists()) return TRUE;
        if (key == nullptr) {
            file.RemoveSection(section);
        } else {
            file.RemoveKey(section, key);
        }
    } else {
        file.SetValue(section, key, value);
    }
    return file.Save() ? TRUE : FALSE;
}

BOOL WritePrivateProfileStructA(LPCSTR section, LPCSTR key, LPCVOID data, UINT size, LPCSTR fileName) {
    if (section == nullptr || key == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Null data deletes the key, through the null value passed on.
    if (data == nullptr) return WritePrivateProfileStringA(section, key, nullptr, fileName);
    static const char kHex[] = "0123456789ABCDEF";
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    unsigned char sum = 0;
    // Runs one round more than there are bytes: in the last round sum itself is written as the
    // checksum. The bytes 01 FF add up to 00 modulo 256, so the text is "01FF00", the form
    // GetPrivateProfileStructA checks.
    for (UINT i = 0; i <= size; ++i) {
        unsigned char byte = i < size ? bytes[i] : sum;
        sum = static_cast<unsigned char>(sum + byte);
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 15]);
    }
    return WritePrivateProfileStringA(section, key, text.c_str(), fileName);
}

BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR entries, LPCSTR fileName) {
    if (section == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    IniFile file;
    if (!file.Resolve(fileName)) return FALSE;
    ProfileWriteTurn turn(file.Path());
    std::lock_guard<std::mutex> guard(ProfileLock());
    if (!file.Read()) return FALSE;
    // Null entries remove the section, while an empty list keeps or creates its header with no
    // entries below it.
    if (entries == nullptr) {
        if (!file.Exists()) return TRUE;
        file.RemoveSection(section);
    } else {
        std::vector<std::string> lines;
        // The entries are consecutive terminated strings, and an empty one ends the list. Adding
        // strlen + 1 steps over each terminator to the next entry.
        for (const char* p = entries; *p != '\0'; p += std::strlen(p) + 1) lines.push_back(p);
        file.ReplaceSection(section, lines);
    }
    return file.Save() ? TRUE : FALSE;
}
