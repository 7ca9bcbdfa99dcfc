#pragma once
// One fuzz input as the registration wizard's data file: the bytes are the
// file, which RegFile reads, writes back and reads again. The second reading
// must give the same lists whenever the writer kept them whole, and a file
// written once must be written again unchanged; a breach aborts. Reading
// past the bytes is a sanitizer finding. Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/files/WinFile.h"
#include "registration/record/RegFile.h"

namespace regfilefuzz {

inline bool SameList(const FieldList& a, const FieldList& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int i = 1; i <= a.GetCount(); ++i)
        if (a.GetAt(i)->GetTag() != b.GetAt(i)->GetTag() || a.GetAt(i)->str() != b.GetAt(i)->str()) return false;
    return true;
}

inline bool SameLists(const RegFile& a, const RegFile& b) {
    if (!SameList(const_cast<RegFile&>(a).GetFields(), const_cast<RegFile&>(b).GetFields())) return false;
    if (a.GetProductListCount() != b.GetProductListCount()) return false;
    for (int i = 0; i < a.GetProductListCount(); ++i)
        if (!SameList(*a.GetProductList(i), *b.GetProductList(i))) return false;
    return true;
}

// True when the file was read; false when no data file could be made.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    bool writable = false;
    const PmString path = GetProductDataFolder(writable) + PmString(u"\\Fuzz.dat");
    if (!writable) return false;
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool complete = WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
    CloseHandle(handle);
    if (!complete) return false;

    RegFile first(u"Fuzz.dat");
    first.Load();
    bool whole = false;
    const std::vector<BYTE> written1 = first.Encode(&whole);
    if (written1.size() > RegFile::kReadLimit && whole) std::abort();
    first.Save();
    RegFile second(u"Fuzz.dat");
    second.Load();
    if (whole && !SameLists(first, second)) std::abort();
    if (second.GetVersion() != RegFile::kVersion) std::abort();
    // The last-product record names the current product, which reading
    // moves to the last list read; the rest must stay as written.
    std::vector<BYTE> written2 = second.Encode(), expected = written1;
    for (std::vector<BYTE>* bytes : {&written2, &expected})
        if (bytes->size() >= 14) std::fill(bytes->begin() + 10, bytes->begin() + 14, 0);
    if (written1.size() <= RegFile::kReadLimit && written2 != expected) std::abort();
    DeleteFileW(path.c_str());
    return true;
}

}  // namespace regfilefuzz
