// The print server's forms.
#include <cstring>
#include "platform/src/spooler/SpoolBuffer.h"
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/WinError.h"
#include "platform/spooler/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

struct FormRow {
    std::u16string name;
    DWORD flags;
    SIZEL size;
    RECTL area;
};

std::vector<FormRow> Forms(SqlConnection& db, const std::u16string* only) {
    std::string sql = "SELECT name, flags, cx, cy, left, top, right, bottom FROM forms";
    if (only != nullptr) sql += " WHERE fold = ?1";
    sql += " ORDER BY seq";
    SqlStatement q(db, sql.c_str());
    if (only != nullptr) q.BindBlob(1, Folded(*only));
    std::vector<FormRow> rows;
    while (q.Step()) {
        FormRow row;
        row.name = TextAt(q, 0);
        row.flags = static_cast<DWORD>(q.Int(1));
        row.size = {static_cast<LONG>(q.Int(2)), static_cast<LONG>(q.Int(3))};
        row.area = {static_cast<LONG>(q.Int(4)), static_cast<LONG>(q.Int(5)), static_cast<LONG>(q.Int(6)),
                    static_cast<LONG>(q.Int(7))};
        rows.push_back(row);
    }
    return rows;
}

DWORD PackForms(const std::vector<FormRow>& forms, LPBYTE buffer, DWORD cbBuf, DWORD* needed) {
    return PackRecords<FORM_INFO_1W>(
        forms.size(),
        [&](size_t i, FORM_INFO_1W& r, Packer& p) {
            r.Flags = forms[i].flags;
            r.pName = p.Text(forms[i].name);
            r.Size = forms[i].size;
            r.ImageableArea = forms[i].area;
        },
        buffer, cbBuf, needed);
}

// A handle to a queue or to the server, used by a caller who may change forms.
DWORD FormWriter(HANDLE hPrinter, DWORD level, LPBYTE form) {
    std::optional<SpoolHandle> handle = FindSpoolHandle(hPrinter);
    if (!handle || handle->kind == HandleKind::Xcv) return ERROR_INVALID_HANDLE;
    if (level != 1) return ERROR_INVALID_LEVEL;
    const FORM_INFO_1W* info = reinterpret_cast<const FORM_INFO_1W*>(form);
    if (info == nullptr || info->pName == nullptr || *info->pName == 0) return ERROR_INVALID_PARAMETER;
    if (info->Size.cx <= 0 || info->Size.cy <= 0) return ERROR_INVALID_FORM_SIZE;
    if (!EffectiveIdentity()->admin) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

void BindForm(SqlStatement& q, const FORM_INFO_1W& info) {
    q.Bind(3, info.Size.cx).Bind(4, info.Size.cy).Bind(5, info.ImageableArea.left).Bind(6, info.ImageableArea.top);
    q.Bind(7, info.ImageableArea.right).Bind(8, info.ImageableArea.bottom);
}

}  // namespace

BOOL EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
    return GuardedBool([&]() -> DWORD {
        std::optional<SpoolHandle> handle = FindSpoolHandle(hPrinter);
        if (!handle || handle->kind == HandleKind::Xcv) return ERROR_INVALID_HANDLE;
        if (pcbNeeded == nullptr || pcReturned == nullptr) return ERROR_INVALID_PARAMETER;
        *pcReturned = 0;
        if (Level != 1) return ERROR_INVALID_LEVEL;
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::vector<FormRow> forms = Forms(db, nullptr);
            DWORD status = PackForms(forms, pForm, cbBuf, pcbNeeded);
            if (status == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(forms.size());
            return status;
        });
    });
}

BOOL GetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded) {
    return GuardedBool([&]() -> DWORD {
        std::optional<SpoolHandle> handle = FindSpoolHandle(hPrinter);
        if (!handle || handle->kind == HandleKind::Xcv) return ERROR_INVALID_HANDLE;
        if (pFormName == nullptr || pcbNeeded == nullptr) return ERROR_INVALID_PARAMETER;
        if (Level != 1) return ERROR_INVALID_LEVEL;
        std::u16string name = pFormName;
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::vector<FormRow> forms = Forms(db, &name);
            if (forms.empty()) return ERROR_INVALID_FORM_NAME;
            return PackForms(forms, pForm, cbBuf, pcbNeeded);
        });
    });
}

BOOL AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm) {
    return GuardedBool([&]() -> DWORD {
        DWORD status = FormWriter(hPrinter, Level, pForm);
        if (status != ERROR_SUCCESS) return status;
        const FORM_INFO_1W& info = *reinterpret_cast<const FORM_INFO_1W*>(pForm);
        std::u16string name = info.pName;
        return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            if (!Forms(db, &name).empty()) return ERROR_FILE_EXISTS;
            SqlStatement q(db,
                           "INSERT INTO forms(name, fold, flags, cx, cy, left, top, right, bottom) "
                           "VALUES(?1, ?2, 0, ?3, ?4, ?5, ?6, ?7, ?8)");
            q.BindBlob(1, Bytes(name)).BindBlob(2, Folded(name));
            BindForm(q, info);
            q.Run();
            return ERROR_SUCCESS;
        });
    });
}

BOOL SetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm) {
    return GuardedBool([&]() -> DWORD {
        DWORD status = FormWriter(hPrinter, Level, pForm);
        if (status != ERROR_SUCCESS) return status;
        if (pFormName == nullptr) return ERROR_INVALID_PARAMETER;
        const FORM_INFO_1W& info = *reinterpret_cast<const FORM_INFO_1W*>(pForm);
        std::u16string name = pFormName;
        return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            std::vector<FormRow> forms = Forms(db, &name);
            if (forms.empty()) return ERROR_INVALID_FORM_NAME;
            if ((forms[0].flags & FORM_BUILTIN) != 0) return ERROR_INVALID_PARAMETER;
            SqlStatement q(db,
                           "UPDATE forms SET name = ?1, fold = ?2, cx = ?3, cy = ?4, left = ?5, top = ?6, right = ?7, "
                           "bottom = ?8 WHERE fold = ?9");
            q.BindBlob(1, Bytes(info.pName)).BindBlob(2, Folded(info.pName));
            BindForm(q, info);
            q.BindBlob(9, Folded(name));
            q.Run();
            return ERROR_SUCCESS;
        });
    });
}
