/*
 * Stores and reads watermark settings as numbered sections of an INI file, going through UTF8Ini
 * for each access. Reads ask for the marker as default, so a missing key can be told from an empty
 * value. Writes pass through Unprotected, which lifts the file attributes and sets them again. New
 * ids come from a counter in the General section, and HandOutId keeps its read and its write under
 * one named mutex.
 */
#include "watermark/WatermarkIni.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "utilities/utilitiesdll/files/UTF8Ini.h"
#include "utilities/utilitiesdll/threads/ZMutex.h"
#include "platform/files/WinFile.h"

const WCHAR WatermarkIni::kMarker[] = u"!@*^%&$#";
const WCHAR WatermarkIni::kGeneral[] = u"General";

namespace {

const DWORD kProtection = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY;

// Runs one write with the protection lifted, and puts it back afterwards
// (also on a file the write has just created).
template <typename Write>
bool Unprotected(const CZString& path, Write write) {
    // INVALID_FILE_ATTRIBUTES has all bits set, so it must be tested before masking; here it
    // usually means the file does not exist yet and the write will create it.
    const DWORD before = GetFileAttributesW(path.c_str());
    if (before != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), before & ~kProtection);
    const bool written = write();
    // Attributes are read again because the write may have created the file. FILE_ATTRIBUTE_NORMAL
    // is valid only on its own, so it is removed before the protection bits are added.
    const DWORD after = GetFileAttributesW(path.c_str());
    if (after != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), (after & ~FILE_ATTRIBUTE_NORMAL) | kProtection);
    return written;
}

CZString ReadThrough(const CZString& path, const CZString& section, const WCHAR* key, DWORD size) {
    UTF8Ini ini;
    std::vector<WCHAR> buffer(size);
    for (;;) {
        const DWORD n = ini.GetPrivateProfileStringW(section.c_str(), key, WatermarkIni::kMarker, buffer.data(),
                                                     static_cast<DWORD>(buffer.size()), path.c_str());
        // A result that fills the buffer up to its terminator may have been cut, so it is read
        // again at double size: with 256 characters, n = 254 is accepted and n = 255 retries with
        // 512.
        if (n + 1 < buffer.size()) return CZString(buffer.data(), static_cast<int>(n));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

CZString WatermarkIni::SectionName(int id) {
    CZString name;
    name.Format(u"%d", id);
    return name;
}

int WatermarkIni::ParseInt(const WCHAR* text) {
    if (text == nullptr) return 0;
    while (*text == u' ' || *text == u'\t') ++text;
    bool negative = false;
    if (*text == u'-' || *text == u'+') negative = *text++ == u'-';
    long long value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        value = value * 10 + (*text - u'0');
        // Clamping inside the loop keeps any number of digits from overflowing. The limit is
        // INT_MAX + 1 so that -2147483648 still parses; a positive value loses the extra one
        // below. "12ab" gives 12, and "99999999999" gives 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

CZString WatermarkIni::ReadRaw(const CZString& path, const CZString& section, const WCHAR* key) {
    return ReadThrough(path, section, key, 256);
}

CZString WatermarkIni::ReadText(const CZString& path, const CZString& section, const WCHAR* key) {
    const CZString value = ReadRaw(path, section, key);
    return value == kMarker ? CZString() : value;
}

int WatermarkIni::ReadInt(const CZString& path, const CZString& section, const WCHAR* key) {
    UTF8Ini ini;
    WCHAR buffer[34];
    ini.GetPrivateProfileStringW(section.c_str(), key, kMarker, buffer, 34, path.c_str());
    if (CZString(buffer) == kMarker) return 0;
    return ParseInt(buffer);
}

bool WatermarkIni::HasKey(const CZString& path, const CZString& section, const WCHAR* key) {
    UTF8Ini ini;
    WCHAR buffer[32];
    ini.GetPrivateProfileStringW(section.c_str(), key, kMarker, buffer, 32, path.c_str());
    // A key with an empty value counts as present. The short buffer is enough, since a cut value
    // is longer than the marker and cannot equal it.
    return CZString(buffer) != kMarker;
}

bool WatermarkIni::WriteText(const CZString& path, const CZString& section, const WCHAR* key,
                             const CZString& value) {
    return Unprotected(path, [&] {
        return UTF8Ini().WritePrivateProfileStringW(section.c_str(), key, value.c_str(), path.c_str()) != FALSE;
    });
}

bool WatermarkIni::WriteInt(const CZString& path, const CZString& section, const WCHAR* key, int value) {
    return WriteText(path, section, key, SectionName(value));
}

bool WatermarkIni::DeleteSection(const CZString& path, const CZString& section) {
    return Unprotected(path, [&] {
        // As in the Windows profile functions, a null key stands for the whole section.
        return UTF8Ini().WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, path.c_str()) != FALSE;
    });
}

CZString WatermarkIni::IdMutexName(const CZString& path) {
    // One name for every spelling of the path: '/' as '\\', ASCII folded.
    CZString name(u"ZelorWatermarkStoreIds:");
    // The path is not made absolute, so allocators of one store must all pass it in the same form
    // to share the mutex.
    for (int i = 0; i < path.GetLength(); ++i) {
        WCHAR c = path.c_str()[i];
        if (c == u'/') c = u'\\';
        if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - u'a' + u'A');
        name += CZString(&c, 1);
    }
    return name;
}

int WatermarkIni::HandOutId(const CZString& path) {
    // From reading NextID to writing it, no other allocator of this store
    // (in any process) may run.
    ZMutex guard(IdMutexName(path));
    const DWORD waited = guard.Wait(INFINITE);
    // An abandoned mutex still belongs to the waiter, and the counter is read afresh below, so
    // work goes on after another process died holding it.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return -2;
    long long next = ReadInt(path, kGeneral, u"NextID");
    if (next == 0) next = 1;
    if (next < 0) {
        // A damaged counter: continue above the highest section instead of
        // handing out negative ids (or 1, which may be taken).
        const std::vector<int> ids = SectionIds(path);
        next = ids.empty() ? 1 : static_cast<long long>(ids.back()) + 1;
    }
    // The last id handed out is 65535; it leaves NextID at 65536, and later calls get -2.
    if (next >= 65536) return -2;
    if (!WriteInt(path, kGeneral, u"Version", 1)) return -2;
    // The raised counter must be stored before the id is returned. If this write fails the caller
    // gets -2, as the same id would otherwise be given out again.
    if (!WriteInt(path, kGeneral, u"NextID", static_cast<int>(next + 1))) return -2;
    return static_cast<int>(next);
}

std::vector<int> WatermarkIni::SectionIds(const CZString& path) {
    UTF8Ini ini;
    std::vector<WCHAR> names(4096);
    // A result within two characters of the buffer size means the list may be cut, so the buffer
    // doubles, up to 1 << 24 characters.
    while (ini.GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), path.c_str()) + 2 >=
               names.size() &&
           names.size() < (1u << 24))
        names.resize(names.size() * 2);
    std::vector<int> ids;
    for (const WCHAR* name = names.data(); *name != 0; name += CZString(name).GetLength() + 1) {
        const CZString text(name);
        // Nine digits always fit an int, so ParseInt never saturates here. Names such as "7" and
        // "007" give the same id, which is why duplicates are removed below.
        if (text.IsContainNumericCharsOnly() && text.GetLength() <= 9) ids.push_back(ParseInt(name));
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool WatermarkIni::IsUsable(const CZString& path, int id) {
    // A missing section or Version reads as 0 and passes, so true does not prove that the section
    // exists. A Version of -1 becomes 65535 and is refused.
    return static_cast<unsigned short>(ReadInt(path, SectionName(id), u"Version")) < 5;
}

bool WatermarkIni::IsTextSection(const CZString& path, int id) { return HasKey(path, SectionName(id), u"Text"); }
