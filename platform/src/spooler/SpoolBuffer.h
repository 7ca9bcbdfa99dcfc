#pragma once
// Packing spooler records into a caller's buffer as Windows does: the fixed
// records at the start, their strings and blobs behind them. A first pass
// measures, the second writes only when everything fits.
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/system/WinTypes.h"

namespace kqplatform {
namespace spool {

class Packer {
public:
    Packer(BYTE* base, size_t offset, bool writing) : m_base(base), m_offset(offset), m_writing(writing) {}
    // A copy of the text with its terminator (a multi-string carries its
    // inner terminators in text); null for an absent text.
    WCHAR* Text(const std::u16string& text) { return static_cast<WCHAR*>(Put(text.data(), (text.size() + 1) * 2, 2)); }
    WCHAR* OptionalText(const std::u16string& text) { return text.empty() ? nullptr : Text(text); }
    void* Blob(const std::vector<BYTE>& bytes) { return bytes.empty() ? nullptr : Put(bytes.data(), bytes.size(), 8); }
    size_t End() const { return m_offset; }

private:
    void* Put(const void* data, size_t size, size_t align) {
        m_offset = (m_offset + align - 1) / align * align;
        void* at = nullptr;
        if (m_writing) {
            at = m_base + m_offset;
            std::memset(at, 0, size);
            // Texts get their terminator from the zero fill.
            std::memcpy(at, data, size - (align == 2 ? 2 : 0));
        }
        m_offset += size;
        return at;
    }

    BYTE* m_base;
    size_t m_offset;
    bool m_writing;
};

// Packs count records of type Record: fill(index, record, packer) sets one
// record's members. ERROR_INSUFFICIENT_BUFFER with *needed when it does not
// fit in cbBuf bytes; no records is a success with *needed 0.
template <class Record>
DWORD PackRecords(size_t count, const std::function<void(size_t, Record&, Packer&)>& fill, BYTE* buffer,
                  DWORD cbBuf, DWORD* needed) {
    size_t fixed = count * sizeof(Record);
    Packer measure(nullptr, fixed, false);
    Record scratch{};
    for (size_t i = 0; i < count; ++i) fill(i, scratch, measure);
    size_t total = measure.End();
    if (total > 0xFFFFFFFFu) return ERROR_NOT_ENOUGH_MEMORY;
    if (needed != nullptr) *needed = static_cast<DWORD>(total);
    // Nothing to return is a success, whatever the buffer.
    if (total == 0) return ERROR_SUCCESS;
    if (buffer == nullptr || cbBuf < total) return ERROR_INSUFFICIENT_BUFFER;
    std::memset(buffer, 0, total);
    Packer write(buffer, fixed, true);
    Record* records = reinterpret_cast<Record*>(buffer);
    for (size_t i = 0; i < count; ++i) {
        Record record{};
        fill(i, record, write);
        std::memcpy(&records[i], &record, sizeof(Record));
    }
    return ERROR_SUCCESS;
}

// Copies the text with its terminator into a caller's buffer of size bytes
// when it fits; *needed gets the bytes it takes either way.
inline bool CopyTextOut(const std::u16string& text, void* buffer, DWORD size, DWORD* needed) {
    DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
    *needed = bytes;
    if (buffer == nullptr || size < bytes) return false;
    std::memcpy(buffer, text.c_str(), bytes);
    return true;
}

// A multi-string of the entries: each with its terminator, and one more.
inline std::u16string MultiString(const std::vector<std::u16string>& entries) {
    std::u16string out;
    for (const std::u16string& entry : entries) {
        out += entry;
        out.push_back(u'\0');
    }
    // Text() adds the final terminator; an empty list still needs two.
    if (entries.empty()) out.push_back(u'\0');
    return out;
}

}  // namespace spool
}  // namespace kqplatform
