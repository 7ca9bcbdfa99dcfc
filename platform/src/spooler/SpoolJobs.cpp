// Print jobs of a queue.
#include <chrono>
#include <cstring>
#include <ctime>
#include "platform/src/spooler/SpoolBuffer.h"
#include "platform/src/spooler/SpoolJobs.h"
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/WinError.h"
#include "platform/spooler/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace kqplatform {
namespace spool {

std::optional<JobRow> LoadJob(SqlConnection& db, std::int64_t printer, DWORD id) {
    SqlStatement q(db,
                   "SELECT position, document, user, machine, notify, datatype, printproc, params, status_text, "
                   "status, priority, pages, printed, size, submitted FROM jobs WHERE printer = ?1 AND id = ?2");
    q.Bind(1, printer).Bind(2, id);
    if (!q.Step()) return std::nullopt;
    JobRow job;
    job.printer = printer;
    job.id = id;
    job.position = static_cast<DWORD>(q.Int(0));
    job.document = TextAt(q, 1);
    job.user = TextAt(q, 2);
    job.machine = TextAt(q, 3);
    job.notify = TextAt(q, 4);
    job.datatype = TextAt(q, 5);
    job.printProcessor = TextAt(q, 6);
    job.parameters = TextAt(q, 7);
    job.statusText = TextAt(q, 8);
    job.status = static_cast<DWORD>(q.Int(9));
    job.priority = static_cast<DWORD>(q.Int(10));
    job.pages = static_cast<DWORD>(q.Int(11));
    job.printed = static_cast<DWORD>(q.Int(12));
    job.size = static_cast<DWORD>(q.Int(13));
    job.submitted = q.Int(14);
    return job;
}

void SaveJob(SqlConnection& db, const JobRow& job) {
    SqlStatement q(db,
                   "INSERT OR REPLACE INTO jobs(printer, id, position, document, user, machine, notify, datatype, "
                   "printproc, params, status_text, status, priority, pages, printed, size, submitted) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    q.Bind(1, job.printer).Bind(2, job.id).Bind(3, job.position).BindBlob(4, Bytes(job.document));
    q.BindBlob(5, Bytes(job.user)).BindBlob(6, Bytes(job.machine)).BindBlob(7, Bytes(job.notify));
    q.BindBlob(8, Bytes(job.datatype)).BindBlob(9, Bytes(job.printProcessor)).BindBlob(10, Bytes(job.parameters));
    q.BindBlob(11, Bytes(job.statusText)).Bind(12, job.status).Bind(13, job.priority).Bind(14, job.pages);
    q.Bind(15, job.printed).Bind(16, job.size).Bind(17, job.submitted);
    q.Run();
}

DWORD NextJobId(SqlConnection& db) {
    SqlStatement q(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM jobs");
    return q.Step() ? static_cast<DWORD>(q.Int(0)) : 1;
}

DWORD NextPosition(SqlConnection& db, std::int64_t printer) {
    SqlStatement q(db, "SELECT COALESCE(MAX(position), 0) + 1 FROM jobs WHERE printer = ?1");
    q.Bind(1, printer);
    return q.Step() ? static_cast<DWORD>(q.Int(0)) : 1;
}

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

SYSTEMTIME SystemTimeOf(std::int64_t milliseconds) {
    std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    SYSTEMTIME out{};
    out.wYear = static_cast<WORD>(parts.tm_year + 1900);
    out.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    out.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    out.wDay = static_cast<WORD>(parts.tm_mday);
    out.wHour = static_cast<WORD>(parts.tm_hour);
    out.wMinute = static_cast<WORD>(parts.tm_min);
    out.wSecond = static_cast<WORD>(parts.tm_sec);
    out.wMilliseconds = static_cast<WORD>(milliseconds % 1000);
    return out;
}

}  // namespace spool
}  // namespace kqplatform

namespace {

// The members both levels share; the texts are packed first, in this order.
template <class Record>
void FillJob(const JobRow& job, const PrinterRow& printer, Record& r, Packer& p) {
    r.JobId = job.id;
    r.pPrinterName = p.Text(printer.name);
    r.pMachineName = p.Text(job.machine);
    r.pUserName = p.Text(job.user);
    r.pDocument = p.Text(job.document);
    r.Status = job.status;
    r.Priority = job.priority;
    r.Position = job.position;
    r.TotalPages = job.pages;
    r.PagesPrinted = job.printed;
    r.Submitted = SystemTimeOf(job.submitted);
}

DWORD PackJob(const JobRow& job, const PrinterRow& printer, DWORD level, LPBYTE buffer, DWORD cbBuf, DWORD* needed) {
    if (level == 1) {
        return PackRecords<JOB_INFO_1W>(
            1,
            [&](size_t, JOB_INFO_1W& r, Packer& p) {
                FillJob(job, printer, r, p);
                r.pDatatype = p.Text(job.datatype);
                r.pStatus = p.OptionalText(job.statusText);
            },
            buffer, cbBuf, needed);
    }
    if (level == 2) {
        std::vector<BYTE> devMode = QueueDevMode(printer);
        return PackRecords<JOB_INFO_2W>(
            1,
            [&](size_t, JOB_INFO_2W& r, Packer& p) {
                FillJob(job, printer, r, p);
                r.pNotifyName = p.Text(job.notify);
                r.pDatatype = p.Text(job.datatype);
                r.pPrintProcessor = p.Text(job.printProcessor);
                r.pParameters = p.Text(job.parameters);
                r.pDriverName = p.Text(printer.driver);
                r.pDevMode = static_cast<DEVMODEW*>(p.Blob(devMode));
                r.pStatus = p.OptionalText(job.statusText);
                r.pSecurityDescriptor = nullptr;
                r.Size = job.size;
            },
            buffer, cbBuf, needed);
    }
    return ERROR_INVALID_LEVEL;
}

}  // namespace

BOOL GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded) {
    return GuardedBool([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = PrinterOfHandle(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        if (pcbNeeded == nullptr) return ERROR_INVALID_PARAMETER;
        if (Level != 1 && Level != 2) return ERROR_INVALID_LEVEL;
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::optional<PrinterRow> printer = LoadPrinter(db, handle.printer);
            if (!printer) return ERROR_INVALID_HANDLE;
            std::optional<JobRow> job = LoadJob(db, handle.printer, JobId);
            if (!job) return ERROR_INVALID_PARAMETER;
            return PackJob(*job, *printer, Level, pJob, cbBuf, pcbNeeded);
        });
    });
}

BOOL SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command) {
    return GuardedBool([&]() -> DWORD {
        SpoolHandle handle;
        DWORD status = PrinterOfHandle(hPrinter, handle);
        if (status != ERROR_SUCCESS) return status;
        if (Command != 0) return ERROR_INVALID_PARAMETER;
        if (Level != 1 && Level != 2) return ERROR_INVALID_LEVEL;
        if (pJob == nullptr) return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
            std::optional<JobRow> job = LoadJob(db, handle.printer, JobId);
            if (!job) return ERROR_INVALID_PARAMETER;
            if ((handle.granted & PRINTER_ACCESS_ADMINISTER) == 0 && !SameName(job->user, who->name)) {
                return ERROR_ACCESS_DENIED;
            }
            auto apply = [&](LPWSTR document, LPWSTR datatype, LPWSTR statusText, DWORD priority, DWORD position) {
                if (document != nullptr) job->document = document;
                if (datatype != nullptr) job->datatype = datatype;
                if (statusText != nullptr) job->statusText = statusText;
                if (priority != 0) job->priority = priority;
                if (position != JOB_POSITION_UNSPECIFIED) job->position = position;
            };
            if (Level == 1) {
                const JOB_INFO_1W& info = *reinterpret_cast<const JOB_INFO_1W*>(pJob);
                apply(info.pDocument, info.pDatatype, info.pStatus, info.Priority, info.Position);
            } else {
                const JOB_INFO_2W& info = *reinterpret_cast<const JOB_INFO_2W*>(pJob);
                apply(info.pDocument, info.pDatatype, info.pStatus, info.Priority, info.Position);
                if (info.pNotifyName != nullptr) job->notify = info.pNotifyName;
                if (info.pParameters != nullptr) job->parameters = info.pParameters;
            }
            SaveJob(db, *job);
            return ERROR_SUCCESS;
        });
    });
}
