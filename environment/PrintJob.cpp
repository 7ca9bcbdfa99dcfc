#include "environment/PrintJob.h"

#include "environment/SpoolerCalls.h"
#include "platform/spooler/WinSpool.h"

PrintJob::PrintJob() = default;

PrintJob::PrintJob(HANDLE printer, DWORD jobId, DWORD level) { GetJobInfo(printer, jobId, level); }

PrintJob::~PrintJob() = default;

LPBYTE PrintJob::GetJobInfo(HANDLE printer, DWORD jobId, DWORD level) {
    m_level = -1;
    if (!spoolercalls::ReadSized(m_info, [&](LPBYTE data, DWORD size, DWORD* needed) {
            return GetJobW(printer, jobId, level, data, size, needed);
        })) {
        return nullptr;
    }
    m_level = static_cast<LONG>(level);
    return m_info.data();
}

CZString PrintJob::GetVantraPrintJobIDkey(HANDLE printer, DWORD jobId, const CZString& text) {
    CZString key = CZString(u"8") + text;
    while (key.GetLength() < 40) key += u' ';
    key = key.Left(40);
    PrintJob job;
    const JOB_INFO_1W* record = reinterpret_cast<const JOB_INFO_1W*>(job.GetJobInfo(printer, jobId, 1));
    if (record != nullptr) {
        CZString time;
        time.Format(u"%02d%02d%02d%02d", static_cast<int>(record->Submitted.wHour),
                    static_cast<int>(record->Submitted.wMinute), static_cast<int>(record->Submitted.wSecond),
                    static_cast<int>(record->Submitted.wMilliseconds / 10));
        key += time;
    }
    return key;
}
