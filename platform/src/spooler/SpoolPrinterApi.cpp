// Printers: opening, reading and writing queues, enumeration, adding a
// queue, the users' default printers.
#include <cstring>
#include <random>
#include "platform/src/files/PathText.h"
#include "platform/src/spooler/SpoolBuffer.h"
#include "platform/src/spooler/SpoolPorts.h"
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/WinError.h"
#include "platform/spooler/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

// The access a handle gets; false when the identity may not have it.
bool GrantPrinterAccess(const Identity& who, ACCESS_MASK desired, bool server, ACCESS_MASK& granted) {
    // Asking for nothing gets the least useful right: enumerating for a server, use for a printer.
    if (desired == 0) desired = server ? SERVER_ACCESS_ENUMERATE : PRINTER_ACCESS_USE;
    // MAXIMUM_ALLOWED replaces the whole request, so it can't fail over other bits asked for with
    // it: an administrator gets full access, anyone else read access.
    if ((desired & MAXIMUM_ALLOWED) != 0) {
        desired = who.admin ? (server ? SERVER_ALL_ACCESS : PRINTER_ALL_ACCESS)
                            : (server ? SERVER_READ : PRINTER_READ);
    }
    // Generic rights are widened into specific ones before the administrator test below, so
    // GENERIC_ALL from an ordinary user is refused there instead of being cut down.
    if ((desired & GENERIC_ALL) != 0) desired |= server ? SERVER_ALL_ACCESS : PRINTER_ALL_ACCESS;
    if ((desired & (GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE)) != 0) desired |= server ? SERVER_READ : PRINTER_READ;
    // Generic bits are dropped so that granted holds specific rights only, which is what the later
    // handle checks test for.
    desired &= ~(GENERIC_ALL | GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | MAXIMUM_ALLOWED);
    // One mask serves servers and printers alike, because their administer rights are different
    // bits.
    const ACCESS_MASK adminOnly = SERVER_ACCESS_ADMINISTER | PRINTER_ACCESS_ADMINISTER | JOB_ACCESS_ADMINISTER | DELETE |
                                  WRITE_DAC | WRITE_OWNER;
    if ((desired & adminOnly) != 0 && !who.admin) return false;
    granted = desired;
    return true;
}

DWORD Open(const std::u16string& name, ACCESS_MASK desired, HANDLE& out) {
    std::shared_ptr<const Identity> who = EffectiveIdentity();
    if (who->refused) return ERROR_ACCESS_DENIED;
    SpoolHandle handle;
    std::u16string server;
    std::u16string rest = name;
    // Splits a leading server off the name: "\\srv\Queue" gives the server "\\srv", backslashes
    // kept, and the rest "Queue". "\\srv" alone leaves the rest empty and so means the server
    // itself.
    if (rest.size() >= 2 && rest[0] == u'\\' && rest[1] == u'\\') {
        size_t slash = rest.find(u'\\', 2);
        server = rest.substr(0, slash);
        rest = slash == std::u16string::npos ? std::u16string() : rest.substr(slash + 1);
        // Two characters are just the backslashes, as in "\\" or "\\\Queue", so no server was
        // named.
        if (server.size() <= 2) return ERROR_INVALID_PRINTER_NAME;
    }
    const std::u16string xcvPort = u",XcvPort ";
    const std::u16string xcvMonitor = u",XcvMonitor ";
    if (rest.empty()) {
        // Only the local machine can be opened as a server. Another server's name is accepted
        // further down, together with a port or a queue.
        if (!IsLocalServer(server)) return ERROR_INVALID_PRINTER_NAME;
        handle.kind = HandleKind::Server;
        if (!GrantPrinterAccess(*who, desired, true, handle.granted)) return ERROR_ACCESS_DENIED;
    } else if (rest.compare(0, xcvPort.size(), xcvPort) == 0) {
        handle.kind = HandleKind::Xcv;
        handle.server = IsLocalServer(server) ? std::u16string() : server;
        handle.port = rest.substr(xcvPort.size());
        // Existence is tested before access, so an unknown port reports a bad name whatever rights
        // were asked for.
        bool exists = SpoolStore::Current()->Read(
            [&](SqlConnection& db) { return PortExists(db, handle.server, handle.port); });
        if (!exists) return ERROR_INVALID_PRINTER_NAME;
        // Ports and monitors take server rights, not printer rights, which is why the flag is true
        // here; adding a port later tests for SERVER_ACCESS_ADMINISTER.
        if (!GrantPrinterAccess(*who, desired, true, handle.granted)) return ERROR_ACCESS_DENIED;
    } else if (rest.compare(0, xcvMonitor.size(), xcvMonitor) == 0) {
        handle.kind = HandleKind::Xcv;
        handle.server = IsLocalServer(server) ? std::u16string() : server;
        handle.monitor = rest.substr(xcvMonitor.size());
        // Monitors can be opened on the local machine only, while a port may belong to another
        // server.
        if (!handle.server.empty() || !IsTransceiveMonitor(handle.monitor)) return ERROR_INVALID_PRINTER_NAME;
        // Opening a monitor takes an administrator even when little access is asked for. The
        // handle still gets just the rights requested, so one opened with the defaults can't add
        // ports.
        if (!who->admin) return ERROR_ACCESS_DENIED;
        if (!GrantPrinterAccess(*who, desired, true, handle.granted)) return ERROR_ACCESS_DENIED;
    } else {
        // A local queue is looked up by its bare name, with "\\machine\" removed; a connection is
        // looked up by its full "\\server\queue" name.
        std::u16string lookup = IsLocalServer(server) ? rest : server + u"\\" + rest;
        std::optional<PrinterRow> row =
            SpoolStore::Current()->Read([&](SqlConnection& db) -> std::optional<PrinterRow> {
                std::optional<PrinterRow> found = FindPrinter(db, lookup);
                if (!found && !IsLocalServer(server)) {
                    // A connection named by its server and share name.
                    for (PrinterRow& connection : AllPrinters(db, true)) {
                        if (SameName(connection.server, server) && SameName(connection.share, rest)) return connection;
                    }
                }
                return found;
            });
        if (!row) return ERROR_INVALID_PRINTER_NAME;
        handle.kind = HandleKind::Printer;
        // The handle keeps the row's id, not its name. Later calls load the row again and report
        // an invalid handle once the queue is deleted.
        handle.printer = row->id;
        if (!GrantPrinterAccess(*who, desired, false, handle.granted)) return ERROR_ACCESS_DENIED;
    }
    out = NewSpoolHandle(handle);
    return ERROR_SUCCESS;
}

DWORD JobCount(SqlConnection& db, std::int64_t printer) {
    SqlStatement q(db, "SELECT COUNT(*) FROM jobs WHERE printer = ?1");
    q.Bind(1, printer);
    // COUNT gives a row even for a queue without jobs, so the 0 is only a fallback.
    return q.Step() ? static_cast<DWORD>(q.Int(0)) : 0;
}

// What a queue reports: its row with the attributes as the calling user sees them.
struct PrinterView {
    PrinterRow row;
    DWORD jobs = 0;
    std::vector<BYTE> devMode;      // global default (stored or the driver's)
    std::vector<BYTE> userDevMode;  // the calling user's, empty when none
};

PrinterView ViewOf(SqlConnection& db, PrinterRow row, const Identity& who) {
    PrinterView view;
    // Being the default depends on who asks, so this bit is worked out for each view; SetLevel2
    // strips it from what it stores.
    if (SameName(DefaultPrinterOf(db, who), row.name)) row.attributes |= PRINTER_ATTRIBUTE_DEFAULT;
    view.jobs = JobCount(db, row.id);
    view.devMode = QueueDevMode(row);
    if (std::optional<std::vector<BYTE>> users = UserDevMode(db, row.id, who)) view.userDevMode = std::move(*users);
    // Moved last, because the steps above still read the row.
    view.row = std::move(row);
    return view;
}

// Turns the views into the records of one level, with their texts and device modes packed into the
// same buffer. GetPrinterW passes a single view and EnumPrintersW a list, so a level's layout is
// decided in one place. An unknown level is refused here, but callers narrow the levels first.
DWORD PackPrinters(const std::vector<PrinterView>& views, DWORD level, LPBYTE buffer, DWORD cbBuf, DWORD* needed) {
    switch (level) {
    case 1:
        return PackRecords<PRINTER_INFO_1W>(
            views.size(),
            [&](size_t i, PRINTER_INFO_1W& r, Packer& p) {
                const PrinterRow& row = views[i].row;
                r.Flags = 0x00040000u;  // PRINTER_ENUM_ICON8
                // Queue name, driver and location joined by commas, such as "Office,Driver A,Room
                // 2". An empty location leaves the trailing comma.
                r.pDescription = p.Text(row.name + u"," + row.driver + u"," + row.location);
                r.pName = p.Text(row.name);
                r.pComment = p.Text(row.comment);
            },
            buffer, cbBuf, needed);
    case 2:
        return PackRecords<PRINTER_INFO_2W>(
            views.size(),
            [&](size_t i, PRINTER_INFO_2W& r, Packer& p) {
                const PrinterView& v = views[i];
                const PrinterRow& row = v.row;
                r.pServerName = p.OptionalText(row.server);
                r.pPrinterName = p.Text(row.name);
                r.pShareName = p.Text(row.share);
                r.pPortName = p.Text(row.port);
                r.pDriverName = p.Text(row.driver);
                r.pComment = p.Text(row.comment);
                r.pLocation = p.Text(row.location);
                r.pDevMode = static_cast<DEVMODEW*>(p.Blob(v.devMode));
                r.pSepFile = p.Text(row.sepFile);
                r.pPrintProcessor = p.Text(row.printProcessor);
                r.pDatatype = p.Text(row.datatype);
                r.pParameters = p.Text(row.parameters);
                // Security descriptors are not reported; a reader of this level gets null.
                r.pSecurityDescriptor = nullptr;
                r.Attributes = row.attributes;
                r.Priority = row.priority;
                r.DefaultPriority = row.defaultPriority;
                r.StartTime = row.startTime;
                r.UntilTime = row.untilTime;
                r.Status = row.status;
                r.cJobs = v.jobs;
                r.AveragePPM = 0;
            },
            buffer, cbBuf, needed);
    case 4:
        return PackRecords<PRINTER_INFO_4W>(
            views.size(),
            [&](size_t i, PRINTER_INFO_4W& r, Packer& p) {
                r.pPrinterName = p.Text(views[i].row.name);
                r.pServerName = p.OptionalText(views[i].row.server);
                r.Attributes = views[i].row.attributes;
            },
            buffer, cbBuf, needed);
    case 5:
        return PackRecords<PRINTER_INFO_5W>(
            views.size(),
            [&](size_t i, PRINTER_INFO_5W& r, Packer& p) {
                r.pPrinterName = p.Text(views[i].row.name);
                r.pPortName = p.Text(views[i].row.port);
                r.Attributes = views[i].row.attributes;
                // Both timeouts are fixed values, the same for each queue, and don't come from the
                // row.
                r.DeviceNotSelectedTimeout = 15000;
                r.TransmissionRetryTimeout = 45000;
            },
            buffer, cbBuf, needed);
    case 7:
        return PackRecords<PRINTER_INFO_7W>(
            views.size(),
            [&](size_t i, PRINTER_INFO_7W& r, Packer& p) {
                // The attribute alone decides: without it the GUID is held back and the action
                // reads as unpublished.
                bool published = (views[i].row.attributes & PRINTER_ATTRIBUTE_PUBLISHED) != 0;
                r.pszObjectGUID = published ? p.OptionalText(views[i].row.guid) : nullptr;
                r.dwAction = published ? DSPRINT_PUBLISH : DSPRINT_UNPUBLISH;
            },
            buffer, cbBuf, needed);
    case 8:
        return PackRecords<PRINTER_INFO_8W>(
            views.size(),
            [&](size_t i, PRINTER_INFO_8W& r, Packer& p) { r.pDevMode = static_cast<DEVMODEW*>(p.Blob(views[i].devMode)); },
            buffer, cbBuf, needed);
    case 9:
        return PackRecords<PRINTER_INFO_9W>(
            views.size(),
            [&](size_t i, PRINTER_INFO_9W& r, Packer& p) {
                // This is the calling user's own mode, where level 8 gives the queue's default. A
                // user who has set none has an empty one here.
                r.pDevMode = static_cast<DEVMODEW*>(p.Blob(views[i].userDevMode));
            },
            buffer, cbBuf, needed);
    default:
        return ERROR_INVALID_LEVEL;
    }
}

std::u16string NewGuid() {
    std::random_device device;
    std::mt19937_64 random(device());
    static const char16_t hex[] = u"0123456789abcdef";
    std::u16string out = u"{";
    for (int i = 0; i < 32; ++i) {
        // Hyphens before digits 8, 12, 16 and 20 give the groups 8-4-4-4-12: 32 digits, 4 hyphens
        // and 2 braces make 38 characters.
        if (i == 8 || i == 12 || i == 16 || i == 20) out.push_back(u'-');
        // The lowest four bits of each draw pick one digit.
        out.push_back(hex[random() & 15]);
    }
    return out + u"}";
}

// Applies a level-2 record to a row and stores it, for both SetPrinterW and AddPrinterW. The
// checks come before the first assignment, so a refused record leaves the row unchanged. The row
// must already have its id.
DWORD SetLevel2(SqlConnection& db, PrinterRow& row, const PRINTER_INFO_2W& info) {
    // A queue can't be renamed this way: the name may be left null or must match the current one.
    if (info.pPrinterName != nullptr && !SameName(info.pPrinterName, row.name)) return ERROR_INVALID_PARAMETER;
    std::u16string port = WideFrom(info.pPortName);
    std::u16string driver = WideFrom(info.pDriverName);
    std::u16string processor = WideFrom(info.pPrintProcessor);
    // The names are checked against this machine's ports, drivers and processors, so the check is
    // skipped for a connection, whose queue belongs to another server.
    if (row.server.empty()) {
        if (!port.empty() && !PortListExists(db, port)) return ERROR_UNKNOWN_PORT;
        if (!driver.empty() && !DriverExists(db, driver)) return ERROR_UNKNOWN_PRINTER_DRIVER;
        if (!processor.empty() && !PrintProcessorExists(db, processor)) return ERROR_UNKNOWN_PRINTPROCESSOR;
    }
    // A shared queue needs a share name. Without the shared bit an empty one is accepted.
    if ((info.Attributes & PRINTER_ATTRIBUTE_SHARED) != 0 && WideFrom(info.pShareName).empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    // Fields fall into two kinds. Share, comment, location, separator file and parameters take
    // what the record says, so leaving them null clears them. Port, driver and processor keep
    // their old value when the record gives none.
    row.share = WideFrom(info.pShareName);
    if (!port.empty()) row.port = port;
    if (!driver.empty()) row.driver = driver;
    if (!processor.empty()) row.printProcessor = processor;
    row.comment = WideFrom(info.pComment);
    row.location = WideFrom(info.pLocation);
    row.sepFile = WideFrom(info.pSepFile);
    // Null keeps the datatype, while an empty string given explicitly replaces it.
    if (info.pDatatype != nullptr) row.datatype = info.pDatatype;
    row.parameters = WideFrom(info.pParameters);
    // The default bit is never stored, and the published bit comes from the row, since level 7 is
    // what changes it. A record with SHARED and DEFAULT on a published queue stores SHARED and
    // PUBLISHED.
    row.attributes = (info.Attributes & ~PRINTER_ATTRIBUTE_DEFAULT & ~PRINTER_ATTRIBUTE_PUBLISHED) |
                     (row.attributes & PRINTER_ATTRIBUTE_PUBLISHED);
    row.priority = info.Priority;
    row.defaultPriority = info.DefaultPriority;
    row.startTime = info.StartTime;
    row.untilTime = info.UntilTime;
    // Null leaves the stored mode alone here; clearing it takes a level-8 write.
    if (info.pDevMode != nullptr) row.devMode = CopyDevMode(info.pDevMode);
    SavePrinter(db, row);
    return ERROR_SUCCESS;
}

}  // namespace

BOOL OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault) {
    // Tested outside the guarded part because the handle is set to null first, so that a failed
    // open leaves no stale value with the caller.
    if (phPrinter == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phPrinter = nullptr;
    // A name given but empty or blank names no queue (only null is the server).
    if (pPrinterName != nullptr &&
        std::u16string(pPrinterName).find_first_not_of(u" \t") == std::u16string::npos) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    return GuardedBool([&]() -> DWORD {
        // A caller without defaults asks for access 0, which GrantPrinterAccess turns into the
        // basic right.
        return Open(WideFrom(pPrinterName), pDefault != nullptr ? pDefault->DesiredAccess : 0, *phPrinter);
    });
}

BOOL ClosePrinter(HANDLE hPrinter) {
    if (!CloseSpoolHandle(hPrinter)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
    return GuardedBool([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = PrinterOfHandle(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        if (pcbNeeded == nullptr) return ERROR_INVALID_PARAMETER;
        if (LevelRefused(Level)) return ERROR_INVALID_LEVEL;
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::optional<PrinterRow> row = LoadPrinter(db, handle.printer);
            // The handle can outlive its queue, so a missing row is reported as a bad handle.
            if (!row) return ERROR_INVALID_HANDLE;
            // ViewOf adds what the row lacks: the caller's default bit, the job count and both
            // device modes.
            std::vector<PrinterView> views{ViewOf(db, *row, *who)};
            return PackPrinters(views, Level, pPrinter, cbBuf, pcbNeeded);
        });
    });
}

BOOL SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
    return GuardedBool([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = PrinterOfHandle(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        // Only plain writes are served: a control command such as pause or purge is refused before
        // the level is looked at.
        if (Command != 0) return ERROR_INVALID_PRINTER_COMMAND;
        if (Level != 2 && Level != 7 && Level != 8 && Level != 9) return ERROR_INVALID_LEVEL;
        if (pPrinter == nullptr) return ERROR_INVALID_PARAMETER;
        // Level 9 changes only the caller's own device mode, so it needs no administer right; the
        // others change the queue for everyone.
        if (Level != 9 && (handle.granted & PRINTER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        // The row is loaded, changed and saved within one Write, so the save doesn't put back
        // fields that another caller changed in between.
        return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            std::optional<PrinterRow> row = LoadPrinter(db, handle.printer);
            if (!row) return ERROR_INVALID_HANDLE;
            switch (Level) {
            case 2:
                return SetLevel2(db, *row, *reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter));
            case 7: {
                DWORD action = reinterpret_cast<const PRINTER_INFO_7W*>(pPrinter)->dwAction;
                if (action == DSPRINT_UNPUBLISH) {
                    // The GUID goes with the bit, so publishing again later creates a new one.
                    row->attributes &= ~PRINTER_ATTRIBUTE_PUBLISHED;
                    row->guid.clear();
                } else if (action == DSPRINT_PUBLISH || action == DSPRINT_UPDATE || action == DSPRINT_REPUBLISH) {
                    // An update needs a queue that is already published, while publish and
                    // republish work from either state.
                    if (action == DSPRINT_UPDATE && (row->attributes & PRINTER_ATTRIBUTE_PUBLISHED) == 0) {
                        return ERROR_FILE_NOT_FOUND;
                    }
                    row->attributes |= PRINTER_ATTRIBUTE_PUBLISHED;
                    // Publishing or updating a published queue keeps its GUID, so readers that
                    // noted it can still find it; only a republish replaces an existing one.
                    if (row->guid.empty() || action == DSPRINT_REPUBLISH) row->guid = NewGuid();
                } else {
                    return ERROR_INVALID_PARAMETER;
                }
                SavePrinter(db, *row);
                return ERROR_SUCCESS;
            }
            case 8: {
                const DEVMODEW* devMode = reinterpret_cast<const PRINTER_INFO_8W*>(pPrinter)->pDevMode;
                // Null removes the stored mode, and QueueDevMode then falls back to the driver's.
                if (devMode == nullptr) {
                    row->devMode.reset();
                } else {
                    row->devMode = CopyDevMode(devMode);
                }
                SavePrinter(db, *row);
                return ERROR_SUCCESS;
            }
            // Only level 9 gets here, as the test at the top has refused the rest. The mode is
            // stored per queue and user SID, and null deletes the caller's entry.
            default: {
                const DEVMODEW* devMode = reinterpret_cast<const PRINTER_INFO_9W*>(pPrinter)->pDevMode;
                if (devMode == nullptr) {
                    SqlStatement q(db, "DELETE FROM user_devmodes WHERE printer = ?1 AND user_sid = ?2");
                    q.Bind(1, row->id).BindText(2, ToUtf8(who->sid)).Run();
                } else {
                    std::vector<BYTE> bytes = CopyDevMode(devMode);
                    SqlStatement q(db, "INSERT OR REPLACE INTO user_devmodes(printer, user_sid, devmode) VALUES(?1, ?2, ?3)");
                    q.Bind(1, row->id).BindText(2, ToUtf8(who->sid)).BindBlob(3, bytes.data(), bytes.size()).Run();
                }
                // This level changes a table of its own and doesn't pass through SavePrinter, so
                // the queue's change id is raised here.
                BumpChangeId(db, row->id);
                return ERROR_SUCCESS;
            }
            }
        });
    });
}

BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned) {
    return GuardedBool([&]() -> DWORD {
        if (pcbNeeded == nullptr || pcReturned == nullptr) return ERROR_INVALID_PARAMETER;
        *pcReturned = 0;
        bool local = (Flags & PRINTER_ENUM_LOCAL) != 0;
        bool connections = (Flags & PRINTER_ENUM_CONNECTIONS) != 0;
        // Name is looked at only with this flag, must then mean the local machine, and adds the
        // local queues to whatever else was asked for.
        if ((Flags & PRINTER_ENUM_NAME) != 0) {
            if (!IsLocalServer(Name)) return ERROR_INVALID_NAME;
            local = true;
        }
        if (!local && !connections) return ERROR_INVALID_PARAMETER;
        // Fewer levels than GetPrinterW: 7, 8 and 9 can be read only through a handle to one
        // queue.
        if (Level != 1 && Level != 2 && Level != 4 && Level != 5) return ERROR_INVALID_LEVEL;
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::vector<PrinterView> views;
            if (local) {
                // Local queues come first and connections after them. Moving from row is fine,
                // since the list is a temporary made for this loop.
                for (PrinterRow& row : AllPrinters(db, false)) views.push_back(ViewOf(db, std::move(row), *who));
            }
            if (connections) {
                for (PrinterRow& row : AllPrinters(db, true)) views.push_back(ViewOf(db, std::move(row), *who));
            }
            DWORD status = PackPrinters(views, Level, pPrinterEnum, cbBuf, pcbNeeded);
            // Set only once the records are in the buffer, so a caller asking for the size sees 0
            // records.
            if (status == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(views.size());
            return status;
        });
    });
}

HANDLE AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter) {
    HANDLE result = nullptr;
    BOOL ok = GuardedBool([&]() -> DWORD {
        if (!IsLocalServer(pName)) return ERROR_INVALID_NAME;
        if (Level != 2) return ERROR_INVALID_LEVEL;
        if (pPrinter == nullptr) return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        if (!who->admin) return ERROR_ACCESS_DENIED;
        const PRINTER_INFO_2W& info = *reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter);
        std::u16string name = WideFrom(info.pPrinterName);
        // A backslash would make Open read part of the name as a server. A comma separates the
        // ports of a queue and the parts of a level-1 description, and starts the ",Xcv" names.
        if (name.empty() || name.size() > MAX_PRINTER_NAME || name.find_first_of(u"\\,") != std::u16string::npos) {
            return ERROR_INVALID_PRINTER_NAME;
        }
        // SetLevel2 would take null as "keep the old value", but a new queue has none, so these
        // three are required here.
        if (info.pPortName == nullptr || info.pDriverName == nullptr || info.pPrintProcessor == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        std::int64_t id = 0;
        DWORD status = SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            if (FindPrinter(db, name)) return ERROR_PRINTER_ALREADY_EXISTS;
            if (!PortListExists(db, info.pPortName)) return ERROR_UNKNOWN_PORT;
            if (!DriverExists(db, info.pDriverName)) return ERROR_UNKNOWN_PRINTER_DRIVER;
            if (!PrintProcessorExists(db, info.pPrintProcessor)) return ERROR_UNKNOWN_PRINTPROCESSOR;
            // The new row takes the record as a level-2 write would; a record
            // it refuses rolls the whole addition back.
            PrinterRow row;
            row.name = name;
            // Saved twice on purpose: this first save yields the id, and with it in the row the
            // save in SetLevel2 updates this queue instead of adding another.
            row.id = SavePrinter(db, row);
            id = row.id;
            DWORD set = SetLevel2(db, row, info);
            // Thrown, not returned: the row is already inserted, and a returned status would end
            // the Write without undoing it.
            if (set != ERROR_SUCCESS) throw RegistryError(static_cast<LONG>(set));
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS) return status;
        // The handle is made after the Write has succeeded, so a failed addition leaves none open.
        // It gets full access because the caller was found to be an administrator above.
        SpoolHandle handle;
        handle.kind = HandleKind::Printer;
        handle.printer = id;
        handle.granted = PRINTER_ALL_ACCESS;
        result = NewSpoolHandle(handle);
        return ERROR_SUCCESS;
    });
    // The guarded call yields just success or failure, so the handle travels through result, and
    // null stands for failure.
    return ok ? result : nullptr;
}

BOOL DeletePrinter(HANDLE hPrinter) {
    return GuardedBool([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = PrinterOfHandle(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        // Tests the right granted when the handle was opened, so a handle opened with the default
        // access can't delete even for an administrator.
        if ((handle.granted & DELETE) == 0) return ERROR_ACCESS_DENIED;
        return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            std::optional<PrinterRow> row = LoadPrinter(db, handle.printer);
            if (!row) return ERROR_INVALID_HANDLE;
            // Its keys, values, jobs and users' settings go with the row.
            SqlStatement remove(db, "DELETE FROM printers WHERE id = ?1");
            remove.Bind(1, row->id).Run();
            // Profiles and defaults refer to the queue by name, not by id, so they need deletes of
            // their own. Left behind, they would apply to a later queue of the same name.
            SqlStatement profiles(db, "DELETE FROM color_profiles WHERE printer_fold = ?1");
            profiles.BindBlob(1, Folded(row->name)).Run();
            SqlStatement defaults(db, "DELETE FROM defaults WHERE printer = ?1");
            defaults.BindBlob(1, Bytes(row->name)).Run();
            return ERROR_SUCCESS;
        });
    });
}

BOOL GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer) {
    return GuardedBool([&]() -> DWORD {
        if (pcchBuffer == nullptr) return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        std::u16string name = SpoolStore::Current()->Read([&](SqlConnection& db) { return DefaultPrinterOf(db, *who); });
        // Having no default is an error of its own, so a caller can tell it from a buffer that is
        // too small.
        if (name.empty()) return ERROR_FILE_NOT_FOUND;
        // Counted in characters with the terminator: "Office" needs 7. The same number is reported
        // whether the copy succeeds or the buffer is too short.
        DWORD size = static_cast<DWORD>(name.size() + 1);
        if (pszBuffer == nullptr || *pcchBuffer < size) {
            *pcchBuffer = size;
            return ERROR_INSUFFICIENT_BUFFER;
        }
        std::memcpy(pszBuffer, name.c_str(), size * sizeof(WCHAR));
        *pcchBuffer = size;
        return ERROR_SUCCESS;
    });
}

BOOL SetDefaultPrinterW(LPCWSTR pszPrinter) {
    return GuardedBool([&]() -> DWORD {
        std::u16string name = WideFrom(pszPrinter);
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            std::optional<PrinterRow> row;
            // Null and an empty name are treated alike.
            if (name.empty()) {
                // As Windows: the first queue becomes the default.
                std::vector<PrinterRow> all = AllPrinters(db, false);
                if (all.empty()) return ERROR_INVALID_PRINTER_NAME;
                row = all.front();
            } else {
                row = FindPrinter(db, name);
            }
            if (!row) return ERROR_INVALID_PRINTER_NAME;
            SqlStatement q(db, "INSERT OR REPLACE INTO defaults(user_sid, printer) VALUES(?1, ?2)");
            // Stores the name as the queue's row spells it, not as the caller typed it;
            // DeletePrinter matches defaults on those exact bytes.
            q.BindText(1, ToUtf8(who->sid)).BindBlob(2, Bytes(row->name)).Run();
            return ERROR_SUCCESS;
        });
    });
}
