// File version blocks in the layout Windows gives them: nodes of a length, a
// value length, a type (0 binary, 1 text), a key and a value, each aligned to
// four bytes, the children after the value.
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/files/WinVersion.h"

namespace {

// The lookup key for a path: "C:/App/Tool.EXE" becomes "c:\app\tool.exe". Only ASCII letters are
// folded, and relative parts are not resolved, so registration and query must name the file the
// same way apart from case and slashes. The path must not be null; callers check that first.
std::u16string PathKey(LPCWSTR path) {
    std::u16string key = path;
    for (char16_t& c : key) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c == u'/') c = u'\\';
    }
    return key;
}

// Guards the map from Blocks(). Take it before calling Blocks() and keep it while using an
// iterator or block from the map.
std::mutex g_blocksLock;
std::map<std::u16string, std::vector<BYTE>>& Blocks() {
    // Never destroyed, so the map can still be used while other static objects are torn down at
    // exit.
    static auto* blocks = new std::map<std::u16string, std::vector<BYTE>>();
    return *blocks;
}

// Pads relative to the start of the vector. This holds inside a larger block because each child is
// itself placed at a multiple of four.
void Align(std::vector<BYTE>& bytes) {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
}

// Low byte first; both bytes must already exist in the vector.
void PutWord(std::vector<BYTE>& bytes, size_t at, WORD value) {
    bytes[at] = static_cast<BYTE>(value & 0xFF);
    bytes[at + 1] = static_cast<BYTE>(value >> 8);
}

// One node; children are whole nodes already aligned.
std::vector<BYTE> Node(const std::u16string& key, const void* value, WORD valueLength, WORD type,
                       const std::vector<std::vector<BYTE>>& children) {
    // Room for the three header words, which are filled in at the end when the length is known.
    std::vector<BYTE> bytes(6, 0);
    for (char16_t c : key + u'\0') {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    Align(bytes);
    // A text value is counted in characters and a binary one in bytes: "1.0" with its terminator
    // has valueLength 4 and takes 8 bytes.
    const size_t valueBytes = type == 1 ? valueLength * sizeof(WCHAR) : valueLength;
    const BYTE* from = static_cast<const BYTE*>(value);
    bytes.insert(bytes.end(), from, from + valueBytes);
    for (const std::vector<BYTE>& child : children) {
        Align(bytes);
        bytes.insert(bytes.end(), child.begin(), child.end());
    }
    // Written before the final padding, so the stated length leaves it out. Key "A" with text "12"
    // takes 6 + 4 bytes, padded to 12, then 6 for the value: the length says 18 while the vector
    // ends at 20.
    PutWord(bytes, 0, static_cast<WORD>(bytes.size()));
    PutWord(bytes, 2, valueLength);
    PutWord(bytes, 4, type);
    Align(bytes);
    return bytes;
}

// A parsed node. start points into the block being read and owns nothing, so a View is good only
// as long as that block; the key is a copy.
struct View {
    const BYTE* start;
    size_t length;      // the node's stated length
    WORD valueLength;
    WORD type;
    std::u16string key;
    size_t valueOffset;     // from start
    size_t childrenOffset;  // from start
};

// Assembled from bytes, so the address need not be aligned.
WORD ReadWord(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

// Rounds up to a multiple of four: 18 becomes 20, and 20 stays 20.
size_t Aligned(size_t offset) { return (offset + 3) & ~static_cast<size_t>(3); }

// The node at start, inside limit bytes; false when it does not fit.
bool Read(const BYTE* start, size_t limit, View& view) {
    if (limit < 6) return false;
    view.start = start;
    view.length = ReadWord(start);
    view.valueLength = ReadWord(start + 2);
    view.type = ReadWord(start + 4);
    // A length below the header size is refused as well, which guarantees that FindChild moves
    // forward with every node it reads.
    if (view.length < 6 || view.length > limit) return false;
    size_t at = 6;
    view.key.clear();
    for (;;) {
        // Stops a key without a terminator at the end of the node.
        if (at + 2 > view.length) return false;
        const char16_t c = ReadWord(start + at);
        at += 2;
        if (c == u'\0') break;
        view.key.push_back(c);
    }
    view.valueOffset = Aligned(at);
    const size_t valueBytes = view.type == 1 ? view.valueLength * sizeof(WCHAR) : view.valueLength;
    if (view.valueOffset + valueBytes > view.length) return false;
    // May lie past the end of a node without children, such as 20 for a length of 18. FindChild
    // then finds no room for a header and stops.
    view.childrenOffset = Aligned(view.valueOffset + valueBytes);
    return true;
}

// Ignores case for ASCII letters only, so the table key "040904B0" finds "040904b0".
bool SameKey(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Walks the direct children in order and takes the first with the key. A child that does not fit
// ends the search. child is overwritten along the way and means something only when the result is
// true.
bool FindChild(const View& parent, const std::u16string& key, View& child) {
    size_t at = parent.childrenOffset;
    while (at + 6 <= parent.length) {
        if (!Read(parent.start + at, parent.length - at, child)) return false;
        if (SameKey(child.key, key)) return true;
        at = Aligned(at + child.length);
    }
    return false;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR file, DWORD* handle) {
    if (handle != nullptr) *handle = 0;
    if (file == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> hold(g_blocksLock);
    auto found = Blocks().find(PathKey(file));
    if (found == Blocks().end()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    // The size of the stored block with its final padding, which is the least that
    // GetFileVersionInfoW accepts.
    return static_cast<DWORD>(found->second.size());
}

BOOL GetFileVersionInfoW(LPCWSTR file, DWORD, DWORD size, LPVOID data) {
    if (file == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> hold(g_blocksLock);
    auto found = Blocks().find(PathKey(file));
    if (found == Blocks().end()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    // Checked again under the lock, because the block may have been replaced since the caller
    // asked for its size.
    if (size < found->second.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, found->second.data(), found->second.size());
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length) {
    if (block == nullptr || subBlock == nullptr || buffer == nullptr) return FALSE;
    const BYTE* start = static_cast<const BYTE*>(block);
    View node;
    // No size is passed in, so the root's own length word is the limit for everything read below
    // it.
    if (!Read(start, ReadWord(start), node)) return FALSE;
    std::u16string path = subBlock;
    size_t at = 0;
    // Descends one key per turn: "\StringFileInfo\040904b0\ProductName" goes through three nodes.
    // A lone "\" names no child, so the root remains and its VS_FIXEDFILEINFO is the answer.
    while (at < path.size()) {
        while (at < path.size() && path[at] == u'\\') ++at;
        if (at == path.size()) break;
        const size_t end = path.find(u'\\', at);
        View child;
        if (!FindChild(node, path.substr(at, end == std::u16string::npos ? end : end - at), child)) return FALSE;
        node = child;
        at = end == std::u16string::npos ? path.size() : end;
    }
    // Nodes that only group others, such as StringFileInfo, have no value and give FALSE.
    if (node.valueLength == 0) return FALSE;
    *buffer = const_cast<BYTE*>(node.start + node.valueOffset);
    // Characters with the terminator for text, bytes for binary values. The returned pointer leads
    // into the caller's block and lasts as long as that block.
    if (length != nullptr) *length = node.valueLength;
    return TRUE;
}

void PlatformRegisterFileVersionInfo(LPCWSTR path, DWORD versionMS, DWORD versionLS, WORD language, WORD codePage,
                                     const PlatformVersionString* strings, UINT count) {
    if (path == nullptr) return;
    VS_FIXEDFILEINFO fixed = {};
    fixed.dwSignature = 0xFEEF04BD;
    fixed.dwStrucVersion = 0x00010000;
    fixed.dwFileVersionMS = fixed.dwProductVersionMS = versionMS;
    fixed.dwFileVersionLS = fixed.dwProductVersionLS = versionLS;
    fixed.dwFileFlagsMask = 0x3F;
    fixed.dwFileOS = 0x00040004;  // VOS_NT_WINDOWS32
    fixed.dwFileType = 1;         // VFT_APP
    std::vector<std::vector<BYTE>> texts;
    for (UINT i = 0; strings != nullptr && i < count; ++i) {
        // A null value is stored as empty text. With its terminator the length is 1, so a query
        // still finds it.
        const std::u16string value = strings[i].value != nullptr ? strings[i].value : u"";
        texts.push_back(Node(strings[i].name, (value + u'\0').c_str(), static_cast<WORD>(value.size() + 1), 1, {}));
    }
    static const char kHex[] = "0123456789abcdef";
    std::u16string table;
    // Four hex digits for each number, highest first: language 0x0409 and code page 0x04B0 give
    // "040904b0".
    for (int shift = 12; shift >= 0; shift -= 4) table += static_cast<char16_t>(kHex[(language >> shift) & 0xF]);
    for (int shift = 12; shift >= 0; shift -= 4) table += static_cast<char16_t>(kHex[(codePage >> shift) & 0xF]);
    // Language in the low word and code page in the high one: the same pair gives 0x04B00409.
    const DWORD translation = static_cast<DWORD>(language) | (static_cast<DWORD>(codePage) << 16);
    std::vector<BYTE> stringFileInfo = Node(u"StringFileInfo", nullptr, 0, 1, {Node(table, nullptr, 0, 1, texts)});
    std::vector<BYTE> varFileInfo =
        Node(u"VarFileInfo", nullptr, 0, 1, {Node(u"Translation", &translation, sizeof translation, 0, {})});
    std::vector<BYTE> root = Node(u"VS_VERSION_INFO", &fixed, sizeof fixed, 0, {stringFileInfo, varFileInfo});
    // The block is complete by now, so the lock covers only the store. Registering a path again
    // replaces its earlier block.
    std::lock_guard<std::mutex> hold(g_blocksLock);
    Blocks()[PathKey(path)] = std::move(root);
}

// Blocks already copied out by GetFileVersionInfoW are not affected.
void PlatformResetFileVersionInfo() {
    std::lock_guard<std::mutex> hold(g_blocksLock);
    Blocks().clear();
}
