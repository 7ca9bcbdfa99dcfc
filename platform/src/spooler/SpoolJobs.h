#pragma once
// Print jobs as rows.
#include <cstdint>
#include <optional>
#include <string>
#include "platform/src/spooler/SpoolStore.h"

namespace kqplatform {
namespace spool {

struct JobRow {
    std::int64_t printer = 0;
    DWORD id = 0;
    DWORD position = 1;
    std::u16string document;
    std::u16string user;
    std::u16string machine;
    std::u16string notify;
    std::u16string datatype = u"RAW";
    std::u16string printProcessor = u"winprint";
    std::u16string parameters;
    std::u16string statusText;
    DWORD status = 0;
    DWORD priority = 1;
    DWORD pages = 0;
    DWORD printed = 0;
    DWORD size = 0;
    std::int64_t submitted = 0;  // milliseconds since 1970, UTC
};

std::optional<JobRow> LoadJob(SqlConnection& db, std::int64_t printer, DWORD id);
void SaveJob(SqlConnection& db, const JobRow& job);
// A job id unused on the machine, and the place after a queue's last job.
DWORD NextJobId(SqlConnection& db);
DWORD NextPosition(SqlConnection& db, std::int64_t printer);
std::int64_t NowMilliseconds();
SYSTEMTIME SystemTimeOf(std::int64_t milliseconds);

}  // namespace spool
}  // namespace kqplatform
