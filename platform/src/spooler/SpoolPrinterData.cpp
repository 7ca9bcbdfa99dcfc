// Printer data: typed values in a tree of keys per queue.
#include <cstring>
#include "platform/src/spooler/SpoolBuffer.h"
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/spooler/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

const char16_t* const kDriverDataKey = u"PrinterDriverData";
const char16_t* const kChangeIdValue = u"ChangeId";

// The components of a key path joined by single '\'; empty when none.
std::u16string NormalKey(LPCWSTR key) {
    std::u16string out;
    if (key == nullptr) return out;
    std::u16string part;
    for (const WCHAR* c = key;; ++c) {
        if (*c == u'\\' || *c == 0) {
            if (!part.empty()) {
                if (!out.empty()) out.push_back(u'\\');
                out += part;
                part.clear();
            }
            if (*c == 0) break;
        } else {
            part.push_back(*c);
        }
    }
    return out;
}

std::optional<std::int64_t> FindKey(SqlConnection& db, std::int64_t printer, const std::u16string& path) {
    SqlStatement q(db, "SELECT id FROM printer_keys WHERE printer = ?1 AND fold = ?2");
    q.Bind(1, printer).BindBlob(2, Folded(path));
    if (!q.Step()) return std::nullopt;
    return q.Int(0);
}

}  // namespace

namespace kqplatform {
namespace spool {

std::int64_t CreatePrinterKey(SqlConnection& db, std::int64_t printer, const std::u16string& path) {
    std::int64_t id = 0;
    for (size_t end = 0; end != std::u16string::npos;) {
        end = path.find(u'\\', end + 1);
        std::u16string prefix = path.substr(0, end);
        std::optional<std::int64_t> found = FindKey(db, printer, prefix);
        if (found) {
            id = *found;
            continue;
        }
        SqlStatement insert(db, "INSERT INTO printer_keys(printer, path, fold) VALUES(?1, ?2, ?3)");
        insert.Bind(1, printer).BindBlob(2, Bytes(prefix)).BindBlob(3, Folded(prefix)).Run();
        id = sqlite3_last_insert_rowid(db.Handle());
    }
    return id;
}

}  // namespace spool
}  // namespace kqplatform

namespace {

bool IsChangeId(const std::u16string& key, LPCWSTR value) {
    return value != nullptr && SameName(key, kDriverDataKey) && SameName(value, kChangeIdValue);
}

DWORD GetData(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
              LPDWORD pcbNeeded) {
    return GuardedStatus([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = PrinterOfHandle(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        std::u16string key = NormalKey(pKeyName);
        if (key.empty() || pValueName == nullptr || pcbNeeded == nullptr) return ERROR_INVALID_PARAMETER;
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::optional<PrinterRow> row = LoadPrinter(db, handle.printer);
            if (!row) return ERROR_INVALID_HANDLE;
            DWORD type = 0;
            std::vector<BYTE> data;
            if (IsChangeId(key, pValueName)) {
                type = REG_DWORD;
                DWORD change = static_cast<DWORD>(row->changeId);
                data.assign(reinterpret_cast<BYTE*>(&change), reinterpret_cast<BYTE*>(&change) + 4);
            } else {
                std::optional<std::int64_t> keyId = FindKey(db, handle.printer, key);
                if (!keyId) return ERROR_FILE_NOT_FOUND;
                SqlStatement q(db, "SELECT type, data FROM printer_values WHERE key = ?1 AND fold = ?2");
                q.Bind(1, *keyId).BindBlob(2, Folded(pValueName));
                if (!q.Step()) return ERROR_FILE_NOT_FOUND;
                type = static_cast<DWORD>(q.Int(0));
                data = q.Blob(1);
            }
            if (pType != nullptr) *pType = type;
            *pcbNeeded = static_cast<DWORD>(data.size());
            if (nSize < data.size() || (pData == nullptr && !data.empty())) return ERROR_MORE_DATA;
            if (!data.empty()) std::memcpy(pData, data.data(), data.size());
            return ERROR_SUCCESS;
        });
    });
}

// The handle's queue when it may write; ERROR_ACCESS_DENIED otherwise.
DWORD WritableQueue(HANDLE hPrinter, SpoolHandle& handle) {
    DWORD status = PrinterOfHandle(hPrinter, handle);
    if (status != ERROR_SUCCESS) return status;
    if ((handle.granted & PRINTER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

DWORD SetData(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
    return GuardedStatus([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = WritableQueue(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        std::u16string key = NormalKey(pKeyName);
        if (key.empty() || pValueName == nullptr || (pData == nullptr && cbData != 0)) return ERROR_INVALID_PARAMETER;
        if (IsChangeId(key, pValueName)) return ERROR_ACCESS_DENIED;
        return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            if (!LoadPrinter(db, handle.printer)) return ERROR_INVALID_HANDLE;
            std::int64_t keyId = CreatePrinterKey(db, handle.printer, key);
            SqlStatement update(db, "UPDATE printer_values SET type = ?3, data = ?4 WHERE key = ?1 AND fold = ?2");
            update.Bind(1, keyId).BindBlob(2, Folded(pValueName)).Bind(3, Type).BindBlob(4, pData, cbData).Run();
            if (sqlite3_changes(db.Handle()) == 0) {
                SqlStatement insert(db,
                                    "INSERT INTO printer_values(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)");
                insert.Bind(1, keyId).BindBlob(2, Bytes(pValueName)).BindBlob(3, Folded(pValueName)).Bind(4, Type);
                insert.BindBlob(5, pData, cbData).Run();
            }
            BumpChangeId(db, handle.printer);
            return ERROR_SUCCESS;
        });
    });
}

DWORD DeleteData(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName) {
    return GuardedStatus([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = WritableQueue(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        std::u16string key = NormalKey(pKeyName);
        if (key.empty() || pValueName == nullptr) return ERROR_INVALID_PARAMETER;
        return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            std::optional<std::int64_t> keyId = FindKey(db, handle.printer, key);
            if (!keyId) return ERROR_FILE_NOT_FOUND;
            SqlStatement q(db, "DELETE FROM printer_values WHERE key = ?1 AND fold = ?2");
            q.Bind(1, *keyId).BindBlob(2, Folded(pValueName)).Run();
            if (sqlite3_changes(db.Handle()) == 0) return ERROR_FILE_NOT_FOUND;
            BumpChangeId(db, handle.printer);
            return ERROR_SUCCESS;
        });
    });
}

struct EnumValue {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
};

}  // namespace

DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                      LPDWORD pcbNeeded) {
    return GetData(hPrinter, kDriverDataKey, pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData,
                        DWORD nSize, LPDWORD pcbNeeded) {
    return GetData(hPrinter, pKeyName, pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
    return SetData(hPrinter, kDriverDataKey, pValueName, Type, pData, cbData);
}

DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, LPBYTE pData,
                        DWORD cbData) {
    return SetData(hPrinter, pKeyName, pValueName, Type, pData, cbData);
}

DWORD DeletePrinterDataW(HANDLE hPrinter, LPWSTR pValueName) { return DeleteData(hPrinter, kDriverDataKey, pValueName); }

DWORD DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName) {
    return DeleteData(hPrinter, pKeyName, pValueName);
}

DWORD EnumPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPBYTE pEnumValues, DWORD cbEnumValues,
                         LPDWORD pcbEnumValues, LPDWORD pnEnumValues) {
    return GuardedStatus([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = PrinterOfHandle(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        std::u16string key = NormalKey(pKeyName);
        if (key.empty() || pcbEnumValues == nullptr || pnEnumValues == nullptr) return ERROR_INVALID_PARAMETER;
        *pnEnumValues = 0;
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::optional<std::int64_t> keyId = FindKey(db, handle.printer, key);
            if (!keyId) return ERROR_FILE_NOT_FOUND;
            std::vector<EnumValue> values;
            SqlStatement q(db, "SELECT name, type, data FROM printer_values WHERE key = ?1 ORDER BY seq");
            q.Bind(1, *keyId);
            while (q.Step()) values.push_back({TextAt(q, 0), static_cast<DWORD>(q.Int(1)), q.Blob(2)});
            DWORD result = PackRecords<PRINTER_ENUM_VALUESW>(
                values.size(),
                [&](size_t i, PRINTER_ENUM_VALUESW& r, Packer& p) {
                    r.pValueName = p.Text(values[i].name);
                    r.cbValueName = static_cast<DWORD>((values[i].name.size() + 1) * sizeof(WCHAR));
                    r.dwType = values[i].type;
                    r.pData = static_cast<LPBYTE>(p.Blob(values[i].data));
                    r.cbData = static_cast<DWORD>(values[i].data.size());
                },
                pEnumValues, cbEnumValues, pcbEnumValues);
            if (result == ERROR_INSUFFICIENT_BUFFER) return ERROR_MORE_DATA;
            if (result == ERROR_SUCCESS) *pnEnumValues = static_cast<DWORD>(values.size());
            return result;
        });
    });
}

DWORD EnumPrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName, LPWSTR pSubkey, DWORD cbSubkey, LPDWORD pcbSubkey) {
    return GuardedStatus([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = PrinterOfHandle(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        if (pKeyName == nullptr || pcbSubkey == nullptr) return ERROR_INVALID_PARAMETER;
        std::u16string key = NormalKey(pKeyName);
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            if (!key.empty() && !FindKey(db, handle.printer, key)) return ERROR_FILE_NOT_FOUND;
            std::string prefix = key.empty() ? std::string() : Folded(key + u"\\");
            std::vector<std::u16string> names;
            SqlStatement q(db, "SELECT path, fold FROM printer_keys WHERE printer = ?1 ORDER BY fold");
            q.Bind(1, handle.printer);
            while (q.Step()) {
                std::vector<BYTE> fold = q.Blob(1);
                std::string folded(fold.begin(), fold.end());
                if (folded.compare(0, prefix.size(), prefix) != 0 || folded.size() == prefix.size()) continue;
                std::u16string path = TextAt(q, 0);
                std::u16string child = path.substr(key.empty() ? 0 : key.size() + 1);
                if (child.find(u'\\') == std::u16string::npos) names.push_back(child);
            }
            return CopyTextOut(MultiString(names), pSubkey, cbSubkey, pcbSubkey) ? ERROR_SUCCESS : ERROR_MORE_DATA;
        });
    });
}
