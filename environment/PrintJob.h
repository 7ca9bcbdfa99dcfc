#pragma once
// PrintJob: a spooled job's information record, and the job key of the
// desktop printers that expect one.
#include <vector>
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class PrintJob {
public:
    PrintJob();
    // Reads the record at once.
    PrintJob(HANDLE printer, DWORD jobId, DWORD level);
    virtual ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The record (JOB_INFO_1W or JOB_INFO_2W) in this object's buffer, or none.
    LPBYTE GetJobInfo(HANDLE printer, DWORD jobId, DWORD level);
    LPBYTE GetJobInfoPtr() { return m_info.empty() ? nullptr : m_info.data(); }
    DWORD GetJobInfoSize() const { return static_cast<DWORD>(m_info.size()); }

    // "8", text padded with blanks to 39 characters (the first part cut to
    // 40), then the submission time as hour, minute, second, hundredths.
    static CZString GetVantraPrintJobIDkey(HANDLE printer, DWORD jobId, const CZString& text);

private:
    LONG m_level = -1;
    std::vector<BYTE> m_info;
};
