/*
 * Turns printer rows of the SQL store into PrinterRow values and back, answers lookups on drivers,
 * ports, print processors, defaults and device modes, and keeps the process's table of open
 * spooler handles. Reads build their SELECT from one shared column list and decode it by position
 * in RowOf, so the list and RowOf change together. Names are compared through folded copies kept
 * beside the original spelling, which SavePrinter writes anew with each row. The handle table
 * lives in memory behind its own mutex, apart from the database, and hands out copies of its
 * entries.
 */
#include "platform/src/spooler/SpoolPrinters.h"

#include <map>
#include <mutex>
#include "platform/system/WinComputerName.h"
#include "platform/system/WinError.h"

namespace kqplatform {
namespace spool {
namespace {

// The order here fixes the indices in RowOf: id is 0, devmode 19 and change_id 20. A column added
// in the middle shifts those after it.
const char* const kPrinterColumns =
    "id, name, server, share, port, driver, comment, location, sepfile, printproc, datatype, params, guid, "
    "attributes, priority, default_priority, start_time, until_time, status, devmode, change_id";

PrinterRow RowOf(const SqlStatement& q) {
    PrinterRow row;
    row.id = q.Int(0);
    row.name = TextAt(q, 1);
    row.server = TextAt(q, 2);
    row.share = TextAt(q, 3);
    row.port = TextAt(q, 4);
    row.driver = TextAt(q, 5);
    row.comment = TextAt(q, 6);
    row.location = TextAt(q, 7);
    row.sepFile = TextAt(q, 8);
    row.printProcessor = TextAt(q, 9);
    row.datatype = TextAt(q, 10);
    row.parameters = TextAt(q, 11);
    row.guid = TextAt(q, 12);
    row.attributes = static_cast<DWORD>(q.Int(13));
    row.priority = static_cast<DWORD>(q.Int(14));
    row.defaultPriority = static_cast<DWORD>(q.Int(15));
    row.startTime = static_cast<DWORD>(q.Int(16));
    row.untilTime = static_cast<DWORD>(q.Int(17));
    row.status = static_cast<DWORD>(q.Int(18));
    // A NULL column leaves devMode unset, which QueueDevMode answers with the driver's default.
    if (!q.IsNull(19)) row.devMode = q.Blob(19);
    row.changeId = q.Int(20);
    return row;
}

// The map's keys are the numeric handle values given to callers; `lock` guards both the map and
// `next`.
struct HandleTableState {
    std::mutex lock;
    std::map<ULONG_PTR, SpoolHandle> handles;
    ULONG_PTR next = 0x5F000000;
};

HandleTableState& Handles() {
    // Allocated once and not deleted, so calls made while static objects are being destroyed still
    // find a live table and mutex.
    static auto* state = new HandleTableState;
    return *state;
}

}  // namespace

std::optional<PrinterRow> LoadPrinter(SqlConnection& db, std::int64_t id) {
    std::string sql = std::string("SELECT ") + kPrinterColumns + " FROM printers WHERE id = ?1";
    SqlStatement q(db, sql.c_str());
    q.Bind(1, id);
    if (!q.Step()) return std::nullopt;
    return RowOf(q);
}

std::optional<PrinterRow> FindPrinter(SqlConnection& db, const std::u16string& name) {
    // A printer's own name beats another queue's share name: the comparison in ORDER BY yields 1
    // or 0, and DESC puts the name match first. The test on share_fold keeps queues without a
    // share from matching an empty name.
    std::string sql = std::string("SELECT ") + kPrinterColumns +
                      " FROM printers WHERE fold = ?1 OR (server = x'' AND share_fold = ?1 AND share_fold <> x'') "
                      "ORDER BY fold = ?1 DESC LIMIT 1";
    SqlStatement q(db, sql.c_str());
    q.BindBlob(1, Folded(name));
    if (!q.Step()) return std::nullopt;
    return RowOf(q);
}

std::vector<PrinterRow> AllPrinters(SqlConnection& db, bool connections) {
    // The comparison yields 1 for connections and 0 for local queues, so one bound flag selects
    // either set.
    std::string sql = std::string("SELECT ") + kPrinterColumns + " FROM printers WHERE (server <> x'') = ?1 ORDER BY fold";
    SqlStatement q(db, sql.c_str());
    q.Bind(1, connections ? 1 : 0);
    std::vector<PrinterRow> rows;
    while (q.Step()) rows.push_back(RowOf(q));
    return rows;
}

std::int64_t SavePrinter(SqlConnection& db, PrinterRow row) {
    // Both statements number their first 21 parameters alike, so one run of binds serves them. A
    // new row starts at change id 1, while an update raises the stored value in SQL and ignores
    // row.changeId, so a stale copy of the row cannot set the counter back.
    const char* sql =
        row.id == 0
            ? "INSERT INTO printers(name, fold, server, share, share_fold, port, driver, comment, location, sepfile, "
              "printproc, datatype, params, guid, attributes, priority, default_priority, start_time, until_time, "
              "status, devmode, change_id) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
              "?16, ?17, ?18, ?19, ?20, ?21, 1)"
            : "UPDATE printers SET name = ?1, fold = ?2, server = ?3, share = ?4, share_fold = ?5, port = ?6, "
              "driver = ?7, comment = ?8, location = ?9, sepfile = ?10, printproc = ?11, datatype = ?12, "
              "params = ?13, guid = ?14, attributes = ?15, priority = ?16, default_priority = ?17, "
              "start_time = ?18, until_time = ?19, status = ?20, devmode = ?21, change_id = change_id + 1 "
              "WHERE id = ?22";
    SqlStatement q(db, sql);
    q.BindBlob(1, Bytes(row.name)).BindBlob(2, Folded(row.name)).BindBlob(3, Bytes(row.server));
    q.BindBlob(4, Bytes(row.share)).BindBlob(5, Folded(row.share)).BindBlob(6, Bytes(row.port));
    q.BindBlob(7, Bytes(row.driver)).BindBlob(8, Bytes(row.comment)).BindBlob(9, Bytes(row.location));
    q.BindBlob(10, Bytes(row.sepFile)).BindBlob(11, Bytes(row.printProcessor)).BindBlob(12, Bytes(row.datatype));
    q.BindBlob(13, Bytes(row.parameters)).BindBlob(14, Bytes(row.guid)).Bind(15, row.attributes);
    q.Bind(16, row.priority).Bind(17, row.defaultPriority).Bind(18, row.startTime).Bind(19, row.untilTime);
    q.Bind(20, row.status);
    if (row.devMode) {
        q.BindBlob(21, row.devMode->data(), row.devMode->size());
    } else {
        q.BindNull(21);
    }
    // Parameter 22 exists in the UPDATE alone.
    if (row.id != 0) q.Bind(22, row.id);
    q.Run();
    // The rowid belongs to the connection's latest insert, so it has to be read before another
    // insert runs on it.
    return row.id != 0 ? row.id : sqlite3_last_insert_rowid(db.Handle());
}

void BumpChangeId(SqlConnection& db, std::int64_t printer) {
    SqlStatement q(db, "UPDATE printers SET change_id = change_id + 1 WHERE id = ?1");
    q.Bind(1, printer).Run();
}

bool DriverExists(SqlConnection& db, const std::u16string& name) {
    SqlStatement q(db, "SELECT 1 FROM drivers WHERE fold = ?1");
    q.BindBlob(1, Folded(name));
    return q.Step();
}

bool PortExists(SqlConnection& db, const std::u16string& server, const std::u16string& name) {
    // The local computer's own name and an empty name become the same empty key, so either
    // spelling finds a local port.
    std::u16string serverKey = IsLocalServer(server) ? std::u16string() : server;
    if (serverKey.empty()) {
        // These ports exist on the local computer without a row in the table.
        for (const char16_t* builtIn : {u"LPT1:", u"COM1:", u"FILE:"}) {
            if (SameName(name, builtIn)) return true;
        }
    }
    SqlStatement q(db, "SELECT 1 FROM ports WHERE server_fold = ?1 AND fold = ?2");
    q.BindBlob(1, Folded(serverKey)).BindBlob(2, Folded(name));
    return q.Step();
}

bool PortListExists(SqlConnection& db, const std::u16string& ports) {
    if (ports.empty()) return false;
    size_t start = 0;
    // For "LPT1:,COM1:" the first comma is at 5, so the pieces are 0 to 4 and then from 6 to the
    // end, where the missing comma ends the loop. Empty pieces are skipped, and the first unknown
    // port decides the answer.
    while (start <= ports.size()) {
        size_t comma = ports.find(u',', start);
        std::u16string one = ports.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
        if (!one.empty() && !PortExists(db, u"", one)) return false;
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }
    return true;
}

bool PrintProcessorExists(SqlConnection& db, const std::u16string& name) {
    SqlStatement q(db, "SELECT 1 FROM print_processors WHERE fold = ?1");
    q.BindBlob(1, Folded(name));
    return q.Step();
}

std::u16string DefaultPrinterOf(SqlConnection& db, const Identity& who) {
    SqlStatement q(db, "SELECT printer FROM defaults WHERE user_sid = ?1");
    q.BindText(1, ToUtf8(who.sid));
    if (!q.Step()) return std::u16string();
    std::u16string name = TextAt(q, 0);
    // The stored name is looked up again, so a default whose queue has gone answers empty, and the
    // result has the spelling of the printer's row.
    std::optional<PrinterRow> row = FindPrinter(db, name);
    return row ? row->name : std::u16string();
}

std::u16string LocalServer() {
    WCHAR name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // On input the size counts the terminating zero; on success it comes back without it, which is
    // the length used below. The last error is put back so that this helper leaves the caller's
    // value alone.
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    DWORD saved = GetLastError();
    if (!GetComputerNameW(name, &size)) size = 0;
    SetLastError(saved);
    return u"\\\\" + std::u16string(name, size);
}

bool IsLocalServer(const std::u16string& server) { return server.empty() || SameName(server, LocalServer()); }
bool IsLocalServer(LPCWSTR server) { return server == nullptr || IsLocalServer(std::u16string(server)); }

HANDLE NewSpoolHandle(const SpoolHandle& handle) {
    HandleTableState& state = Handles();
    std::lock_guard<std::mutex> guard(state.lock);
    // Values rise by 4 from the starting number, so the first handle is 0x5F000004. Closing a
    // handle does not put its number back in use, so a stale handle does not soon designate a
    // newer entry.
    state.next += 4;
    state.handles[state.next] = handle;
    return reinterpret_cast<HANDLE>(state.next);
}

std::optional<SpoolHandle> FindSpoolHandle(HANDLE handle) {
    HandleTableState& state = Handles();
    std::lock_guard<std::mutex> guard(state.lock);
    auto found = state.handles.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == state.handles.end()) return std::nullopt;
    // A copy is returned because another thread may erase the entry as soon as the lock is
    // released.
    return found->second;
}

size_t OpenHandleCount() {
    HandleTableState& state = Handles();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.handles.size();
}

bool CloseSpoolHandle(HANDLE handle) {
    HandleTableState& state = Handles();
    std::lock_guard<std::mutex> guard(state.lock);
    // A second close of the same handle erases nothing and answers false.
    return state.handles.erase(reinterpret_cast<ULONG_PTR>(handle)) != 0;
}

DWORD PrinterOfHandle(HANDLE handle, SpoolHandle& state) {
    std::optional<SpoolHandle> found = FindSpoolHandle(handle);
    if (!found || found->kind != HandleKind::Printer) return ERROR_INVALID_HANDLE;
    // The caller's `state` is written on success alone; on failure it keeps its former contents.
    state = *found;
    return ERROR_SUCCESS;
}

std::vector<BYTE> QueueDevMode(const PrinterRow& row) {
    return row.devMode ? *row.devMode : DriverDefaultDevMode(row.name);
}

std::optional<std::vector<BYTE>> UserDevMode(SqlConnection& db, std::int64_t printer, const Identity& who) {
    SqlStatement q(db, "SELECT devmode FROM user_devmodes WHERE printer = ?1 AND user_sid = ?2");
    q.Bind(1, printer).BindText(2, ToUtf8(who.sid));
    if (!q.Step()) return std::nullopt;
    return q.Blob(0);
}

std::vector<BYTE> CopyDevMode(const DEVMODEW* devMode) {
    // dmSize and dmDriverExtra lie before dmFields, so a structure too short to hold both gives an
    // empty result. Otherwise the driver's private bytes are copied along: dmSize 220 with
    // dmDriverExtra 100 gives 320 bytes.
    if (devMode == nullptr || devMode->dmSize < offsetof(DEVMODEW, dmFields)) return {};
    const BYTE* bytes = reinterpret_cast<const BYTE*>(devMode);
    return std::vector<BYTE>(bytes, bytes + devMode->dmSize + devMode->dmDriverExtra);
}

}  // namespace spool
}  // namespace kqplatform

size_t PlatformSpoolOpenHandleCount() { return kqplatform::spool::OpenHandleCount(); }
