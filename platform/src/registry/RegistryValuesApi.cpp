// The registry's value calls: query, set, delete, enumerate, and the
// all-or-nothing multiple query.
#include <cstring>
#include "platform/src/registry/RegistryAccess.h"

namespace kqplatform {
namespace {

// A null name becomes the empty string, so null and u"" reach the same stored value, the key's
// unnamed one.
std::u16string ValueName(LPCWSTR name) { return name == nullptr ? std::u16string() : std::u16string(name); }

LONG NoValues() { return ERROR_FILE_NOT_FOUND; }

// The size query / read protocol of RegQueryValueExW and RegEnumValueW.
LONG CopyData(const regtree::ValueEntry& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    // The type is written before the size is checked, so a caller whose buffer is too small still
    // learns it along with ERROR_MORE_DATA.
    if (type != nullptr) *type = value.type;
    DWORD size = static_cast<DWORD>(value.data.size());
    // Without a size pointer only the type is answered. Both callers have already refused a data
    // buffer that comes without its size, so no data is left uncopied here.
    if (dataSize == nullptr) return ERROR_SUCCESS;
    if (data != nullptr) {
        // A 10-byte value read into a 4-byte buffer copies nothing, sets *dataSize to 10 and
        // fails. With a null buffer the same value sets 10 and succeeds, which is the size query.
        if (*dataSize < size) {
            *dataSize = size;
            return ERROR_MORE_DATA;
        }
        if (size != 0) std::memcpy(data, value.data.data(), size);
    }
    *dataSize = size;
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace kqplatform

using namespace kqplatform;

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) return ERROR_INVALID_PARAMETER;
    std::u16string name = ValueName(valueName);
    return WithKeyAs(
        key, KEY_QUERY_VALUE, KeyWork::kLookUp,
        [&](SqlConnection& db, std::int64_t id) -> LONG {
            std::optional<regtree::ValueEntry> value = regtree::Value(db, id, name);
            if (!value) return ERROR_FILE_NOT_FOUND;
            return CopyData(*value, type, data, dataSize);
        },
        NoValues);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    std::u16string name = ValueName(valueName);
    // The limit counts UTF-16 units without the terminator: 16383 pass, 16384 are refused before
    // the key is touched.
    if (name.size() > regtree::kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
    // Null data with size 0 is let through and stores an empty value.
    if (data == nullptr && dataSize != 0) return ERROR_NOACCESS;
    return WithKeyAs(
        key, KEY_SET_VALUE, KeyWork::kWriteChecksKey,
        [&](SqlConnection& db, std::int64_t id) -> LONG {
            // A key that is gone is reported by an exception from SetValue, not by a result, so
            // the next line is reached only once the value has been set.
            regtree::SetValue(db, id, name, type, data, dataSize);
            return ERROR_SUCCESS;
        },
        [] { return ERROR_ACCESS_DENIED; });
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    std::u16string name = ValueName(valueName);
    return WithKey(
        key, KEY_SET_VALUE, true,
        [&](SqlConnection& db, std::int64_t id) -> LONG {
            return regtree::DeleteValue(db, id, name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        },
        [] { return ERROR_ACCESS_DENIED; });
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    if (name == nullptr || nameSize == nullptr || (data != nullptr && dataSize == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    return WithKey(
        key, KEY_QUERY_VALUE, false,
        [&](SqlConnection& db, std::int64_t id, const std::string& hive) -> LONG {
            // ValueAt continues from the position the previous call left and moves the cursor to
            // its answer, so a loop over 0, 1, 2 need not search from the first value each time.
            // It is stored before the copies below, so a retry of the same index after
            // ERROR_MORE_DATA can use it too.
            regtree::EnumCursor cursor = LoadCursor(key, hive, true);
            std::optional<regtree::ValueEntry> value = regtree::ValueAt(db, id, index, cursor);
            StoreCursor(key, hive, true, cursor);
            if (!value) return ERROR_NO_MORE_ITEMS;
            // The name goes first: if it fails, type, data and *dataSize stay untouched. If only
            // the data buffer is too small, the name has already been written.
            LONG status = CopyName(value->name, name, nameSize);
            if (status != ERROR_SUCCESS) return status;
            return CopyData(*value, type, data, dataSize);
        },
        [] { return ERROR_NO_MORE_ITEMS; });
}

LSTATUS RegQueryMultipleValuesW(HKEY key, PVALENTW values, DWORD count, LPWSTR buffer, LPDWORD totalSize) {
    if (totalSize == nullptr || (count != 0 && values == nullptr)) return ERROR_INVALID_PARAMETER;
    return WithKey(
        key, KEY_QUERY_VALUE, false,
        [&](SqlConnection& db, std::int64_t id) -> LONG {
            // The first pass only collects. One missing name ends the call before the buffer, the
            // entries or *totalSize change.
            std::vector<regtree::ValueEntry> found;
            found.reserve(count);
            // Summed in 64 bits so that the total cannot wrap before it is compared with the
            // 32-bit limit.
            std::uint64_t total = 0;
            for (DWORD i = 0; i < count; ++i) {
                std::optional<regtree::ValueEntry> value = regtree::Value(db, id, ValueName(values[i].ve_valuename));
                if (!value) return ERROR_FILE_NOT_FOUND;
                total += value->data.size();
                found.push_back(std::move(*value));
            }
            if (total > 0xFFFFFFFFu) return ERROR_MORE_DATA;
            // Values of 6 and 4 bytes with *totalSize 8 set it to 10 and copy nothing. A null
            // buffer passes only when there are no bytes to return.
            if (*totalSize < total || (buffer == nullptr && total != 0)) {
                *totalSize = static_cast<DWORD>(total);
                return ERROR_MORE_DATA;
            }
            // Offsets and sizes are in bytes although the buffer is typed as text. Data is packed
            // without padding: after a 6-byte value the next starts at buffer + 6, whatever its
            // type.
            BYTE* next = reinterpret_cast<BYTE*>(buffer);
            for (DWORD i = 0; i < count; ++i) {
                const regtree::ValueEntry& value = found[i];
                if (!value.data.empty()) std::memcpy(next, value.data.data(), value.data.size());
                values[i].ve_valuelen = static_cast<DWORD>(value.data.size());
                values[i].ve_valueptr = reinterpret_cast<DWORD_PTR>(next);
                values[i].ve_type = value.type;
                next += value.data.size();
            }
            *totalSize = static_cast<DWORD>(total);
            return ERROR_SUCCESS;
        },
        [&]() -> LONG {
            // Matches what the main path gives for a key without values: asking for no names
            // succeeds with size 0, any name is not found.
            if (count != 0) return ERROR_FILE_NOT_FOUND;
            *totalSize = 0;
            return ERROR_SUCCESS;
        });
}
