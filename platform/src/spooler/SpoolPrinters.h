#pragma once
// The spooler's printers as rows and its handles: what every spooler call
// shares. Every function taking a connection runs inside the caller's
// transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "platform/src/security/Identity.h"
#include "platform/src/spooler/SpoolStore.h"
#include "platform/spooler/WinSpool.h"

namespace kqplatform {
namespace spool {

struct PrinterRow {
    std::int64_t id = 0;
    std::u16string name;
    std::u16string server;  // empty for a local queue, "\\server" for a connection
    std::u16string share;
    std::u16string port;
    std::u16string driver;
    std::u16string comment;
    std::u16string location;
    std::u16string sepFile;
    std::u16string printProcessor = u"winprint";
    std::u16string datatype = u"RAW";
    std::u16string parameters;
    std::u16string guid;  // set while published
    DWORD attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST;
    DWORD priority = 1;
    DWORD defaultPriority = 0;
    DWORD startTime = 0;
    DWORD untilTime = 0;
    DWORD status = 0;
    std::optional<std::vector<BYTE>> devMode;  // the global default, when stored
    std::int64_t changeId = 0;
};

std::optional<PrinterRow> LoadPrinter(SqlConnection& db, std::int64_t id);
// By printer name, or for a local queue also by share name.
std::optional<PrinterRow> FindPrinter(SqlConnection& db, const std::u16string& name);
std::vector<PrinterRow> AllPrinters(SqlConnection& db, bool connections);
// Inserts (id 0) or replaces the row; the change id rises. Answers the id.
std::int64_t SavePrinter(SqlConnection& db, PrinterRow row);
void BumpChangeId(SqlConnection& db, std::int64_t printer);
bool DriverExists(SqlConnection& db, const std::u16string& name);
bool PortExists(SqlConnection& db, const std::u16string& server, const std::u16string& name);
bool PrintProcessorExists(SqlConnection& db, const std::u16string& name);
// Each of a comma-separated list of ports exists locally.
bool PortListExists(SqlConnection& db, const std::u16string& ports);

// The calling user's default printer, empty when none.
std::u16string DefaultPrinterOf(SqlConnection& db, const Identity& who);

// The local computer as "\\NAME", and whether a server name is it (an
// empty or null name is).
std::u16string LocalServer();
bool IsLocalServer(const std::u16string& server);
bool IsLocalServer(LPCWSTR server);

// The stand-in driver's default device mode for a queue (SpoolDevMode.cpp).
std::vector<BYTE> DriverDefaultDevMode(const std::u16string& printer);
// The device mode a queue uses: stored, or the driver's default.
std::vector<BYTE> QueueDevMode(const PrinterRow& row);
// The user's own device mode for a queue, when set.
std::optional<std::vector<BYTE>> UserDevMode(SqlConnection& db, std::int64_t printer, const Identity& who);
std::vector<BYTE> CopyDevMode(const DEVMODEW* devMode);

// The printer-data key of that path, made with its parents when missing
// (SpoolPrinterData.cpp).
std::int64_t CreatePrinterKey(SqlConnection& db, std::int64_t printer, const std::u16string& path);

enum class HandleKind { Server, Printer, Xcv };
struct SpoolHandle {
    HandleKind kind = HandleKind::Printer;
    std::int64_t printer = 0;
    std::u16string server;  // Xcv: "" local or "\\server"
    std::u16string port;    // Xcv of a port
    std::u16string monitor; // Xcv of a monitor (port empty)
    ACCESS_MASK granted = 0;
};
HANDLE NewSpoolHandle(const SpoolHandle& handle);
std::optional<SpoolHandle> FindSpoolHandle(HANDLE handle);
// The number of open handles (for the tests).
size_t OpenHandleCount();
bool CloseSpoolHandle(HANDLE handle);

// The printer a handle designates; ERROR_INVALID_HANDLE for another kind of
// handle or a queue since deleted.
DWORD PrinterOfHandle(HANDLE handle, SpoolHandle& state);

// Test hooks (SpoolDevMode.cpp).
bool LevelRefused(DWORD level);
// Consumes a failure set for the function; 0 when none.
DWORD TakeFailure(const char* function);

}  // namespace spool
}  // namespace kqplatform
