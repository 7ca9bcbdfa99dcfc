/*
 * Builds a cabinet without touching the disk, by giving FCI callbacks that work on a map from file
 * names to byte vectors. MakeCabinet puts each entry's content into the map, FCI opens it through
 * OpenInfo and moves bytes with Read, Write and Seek, and the finished cabinet is copied out of
 * the map. The maps and the handle counter are shared by all calls and have no lock, so two
 * cabinets must not be made at the same time.
 */
#pragma once
// Cabinets for the product data tests, written in memory by our cabinet
// writer (FCI) with MSZIP: every entry carries the DOS date 0x5A21 and time
// 0x6000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/setup/WinCabinet.h"

namespace productcab {

typedef std::vector<unsigned char> Bytes;

// Holds the sources and the cabinet alike; entries stay after a cabinet is made until they are
// replaced or deleted.
inline std::map<std::string, Bytes> g_files;
// Maps a handle to its file name and position, so two handles on one file move independently.
inline std::map<INT_PTR, std::pair<std::string, std::size_t>> g_open;
inline INT_PTR g_nextHandle = 100;

inline void* Alloc(ULONG size) { return std::malloc(size); }
inline void Free(void* memory) { std::free(memory); }
inline INT_PTR Open(char* name, int flags, int, int* err, void*) {
    // Indexing creates a missing entry and clear() empties an old one, so the existence test below
    // succeeds for a file being created. Opening a missing name without the flag sets error 2 and
    // returns -1.
    if (flags & _O_CREAT) g_files[name].clear();
    *err = g_files.count(name) ? 0 : 2;
    if (*err) return -1;
    g_open[++g_nextHandle] = {name, 0};
    return g_nextHandle;
}
inline UINT Read(INT_PTR handle, void* buffer, UINT size, int*, void*) {
    auto& [name, position] = g_open.at(handle);
    const Bytes& bytes = g_files[name];
    // The inner min keeps the subtraction from wrapping when the position lies past the end. With
    // 10 bytes and position 8, a request for 100 gives 2; at position 12 it gives 0.
    const std::size_t count = std::min<std::size_t>(size, bytes.size() - std::min(position, bytes.size()));
    if (count) std::memcpy(buffer, bytes.data() + position, count);
    position += count;
    return static_cast<UINT>(count);
}
inline UINT Write(INT_PTR handle, void* buffer, UINT size, int*, void*) {
    auto& [name, position] = g_open.at(handle);
    Bytes& bytes = g_files[name];
    // The file grows only when the write passes its end, so a write after seeking back replaces
    // bytes in place. A gap left by seeking past the end is filled with zeros.
    if (bytes.size() < position + size) bytes.resize(position + size);
    if (size) std::memcpy(bytes.data() + position, buffer, size);
    position += size;
    return size;
}
inline int Close(INT_PTR handle, int*, void*) { return g_open.erase(handle) ? 0 : -1; }
inline LONG Seek(INT_PTR handle, LONG distance, int origin, int*, void*) {
    auto& [name, position] = g_open.at(handle);
    // Origins 0, 1 and otherwise mean start, current position and end. In a 10-byte file, distance
    // -4 from the end gives position 6.
    const LONG base = origin == 0   ? 0
                      : origin == 1 ? static_cast<LONG>(position)
                                    : static_cast<LONG>(g_files[name].size());
    position = static_cast<std::size_t>(base + distance);
    return base + distance;
}
inline int Delete(char* name, int*, void*) { return g_files.erase(name) ? 0 : -1; }
inline BOOL TempFile(char*, int, void*) { return FALSE; }
inline int Placed(PCCAB, char*, LONG, BOOL, void*) { return 0; }
inline BOOL NextCabinet(PCCAB, ULONG, void*) { return FALSE; }
// FCI takes the answer to statusCabinet as the cabinet's size, so the size it passed in is handed
// back unchanged; 0 lets the other steps go on.
inline LONG Status(UINT type, ULONG, ULONG cb2, void*) { return type == statusCabinet ? static_cast<LONG>(cb2) : 0; }
// Date, time and attributes are fixed, so they bring no variation from the clock or the file
// system into the cabinet.
inline INT_PTR OpenInfo(char* name, USHORT* date, USHORT* time, USHORT* attributes, int* err, void* pv) {
    *date = 0x5A21;
    *time = 0x6000;
    *attributes = _A_ARCH;
    return Open(name, _O_RDONLY | _O_BINARY, 0, err, pv);
}

// Name in the cabinet, content.
typedef std::vector<std::pair<std::string, std::string>> Entries;

inline std::string MakeCabinet(const Entries& entries) {
    CCAB ccab{};
    // Both limits are the largest signed 32-bit value, so small test contents stay in one cabinet
    // and one folder.
    ccab.cb = 0x7FFFFFFF;
    ccab.cbFolderThresh = 0x7FFFFFFF;
    ccab.iCab = 1;
    std::strcpy(ccab.szCab, "made.cab");
    ERF erf{};
    HFCI fci = FCICreate(&erf, Placed, Alloc, Free, Open, Read, Write, Close, Seek, Delete, TempFile, &ccab, nullptr);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a string.
    EXPECT_NE(fci, nullptr);
    for (const auto& [name, content] : entries) {
        // The prefix keeps an entry called "made.cab" apart from the cabinet itself. Both names
        // are local copies because FCI takes writable character pointers.
        std::string source = "src:" + name, stored = name;
        g_files[source] = Bytes(content.begin(), content.end());
        EXPECT_TRUE(FCIAddFile(fci, source.data(), stored.data(), FALSE, NextCabinet, Status, OpenInfo,
                               tcompTYPE_MSZIP));
    }
    EXPECT_TRUE(FCIFlushCabinet(fci, FALSE, NextCabinet, Status));
    EXPECT_TRUE(FCIDestroy(fci));
    const Bytes& bytes = g_files["made.cab"];
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace productcab
