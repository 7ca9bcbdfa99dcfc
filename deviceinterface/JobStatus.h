#pragma once
// JobStatus: the printer's active and completed jobs, written into the
// list features "active-job-status-col" (275) and "completed-job-status-col"
// (276). The download thread reads both lists with the reader the printer
// needs: the basic device service's get-jobs reply, kept whole and imported
// as a document; the Quenta family's "device.xml" job pages; the private job
// table over SNMP (Ostrel and Caldris with the job device of hrDeviceType,
// Fennic with the completed rows at index 151). Lists that changed are
// swapped in under the result lock; the apply on the data-model thread holds
// that lock while it reads them. Nothing is cached.
//
// It also cancels an active job over SNMP (TerminateJob) and tells whether a
// job, named by its client job id, completed on a Quenta printer.
#include <vector>
#include "deviceinterface/ThreadedBidi.h"
#include "utilities/observermanager/DataSource.h"

class SourceDataIntegratorInterfaces;

class JobStatus : public ThreadedBidi, public DataSource {
public:
    struct _ActiveJob {
        CZString clientJobId;  // empty from the SNMP readers
        CZString jobName;
        CZString owner;
        DataModelIds::tagValueEnum state = DataModelIds::VALUE_ANY;
        INT32 copies = 0;
        CZString submitTime;  // local time, "%X %x"
        CZString jobId;       // the printer's own, the key of TerminateJob
    };
    struct _CompletedJob {
        CZString clientJobId;
        CZString jobName;
        CZString owner;
        DataModelIds::tagValueEnum state = DataModelIds::VALUE_ANY;
        CZString completionTime;  // local time, "%X %x"
    };

    // Records a reader keeps of each list.
    static constexpr size_t kMaxJobs = 256;
    // Limits of a job-table row index (column.A.B.R, R = P.58.J for Ostrel):
    // a row beyond them is skipped, never cut.
    static constexpr int kMaxPrefixLength = 399;
    static constexpr int kMaxJobIdLength = 79;
    static constexpr int kMaxFennicRestLength = 479;
    // Characters of an object name a request can carry.
    static constexpr int kMaxObjectNameLength = 511;
    // The completed rows of the Fennic job table.
    static constexpr int kFennicCompletedIndex = 151;
    static constexpr DWORD kHttpTimeoutMilliseconds = 5000;
    static constexpr DWORD kTerminationWaitMilliseconds = 2000;
    static constexpr INT32 kCancelValue = 1414;

    // A row of the job table: column.A.B.R.
    struct JobRowIndex {
        int a = 0;
        int b = 0;
        CZString rest;
    };

    JobStatus(const CZString& readCommunity, const CZString& writeCommunity);
    ~JobStatus() override;

    // Whether the printer reports jobs at all: a printer handle, and a basic
    // device service, a Quenta of platform 3.0 or later, or an Ostrel, Fennic
    // or Caldris model that is not one of six.
    bool DoesPrinterTrackJobs();

    // DataSource.
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) override {}
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) override {}
    void UpdateCurrentSettings(FeatureServices& featureServices) override;

    // ThreadedBidi: no wait for a first download; threads only for a printer
    // that tracks jobs.
    bool ProceedWithBidi() override;
    bool AllowEmptyPortCaseToExecute() override { return false; }
    bool CreateGreatestAccessHandleIfPossible(const ProductData&) override { return false; }

    // Cancels an active job (its job id): Ostrel, Fennic and Caldris only,
    // 0 for the other families without a request.
    int TerminateJob(const CZString& jobId);
    // 1 cancelled and read back, 0 cancelled but not read back, -100 refused
    // or unanswered (or a job id that is no dotted number), -1 (Ostrel,
    // Caldris) the job table's first row could not be read.
    int TerminateJob_SNMP(const CZString& jobId);
    // On entry job.clientJobId names the job; true when it completed, with
    // the record filled from the completed list or only its state set by the
    // Job Monitoring MIB's answer.
    bool FindQuentaCompletedJob(_CompletedJob& job);

    // What the source holds, read under the result lock.
    std::vector<_ActiveJob> GetActiveJobs() const;
    std::vector<_CompletedJob> GetCompletedJobs() const;
    ByteBuffer GetJobDocument() const;
    bool IsApplyPending() const;

    // ---- The readers' steps, for the download thread, tests and fuzzing ----
    // Swaps lists a reader delivered in when they differ from the held ones
    // (or an apply is still pending); answers whether the held lists changed.
    bool TakeJobLists(std::vector<_ActiveJob>& active, std::vector<_CompletedJob>& completed);
    // Keeps a get-jobs reply unless it equals the held one but for the first
    // "date-time-at-creation" element; false for a body that is no reply.
    bool KeepJobDocument(const ByteBuffer& body);

    // The get-jobs path with the language and domain percent-encoded.
    static CZString BuildGetJobsPath(const CZString& language, const CZString& domain);
    // Whether two get-jobs replies differ once the first creation time of
    // each is cut out.
    static bool JobDocumentsDiffer(const ByteBuffer& held, const ByteBuffer& body);
    // The Quenta pages: false without their marker or for a page that does
    // not parse; otherwise the records appended (at most kMaxJobs). Never raise.
    static bool ReadCompletedJobsPage(const ByteBuffer& body, std::vector<_CompletedJob>& jobs);
    static bool ReadActiveJobsPage(const ByteBuffer& body, std::vector<_ActiveJob>& jobs);
    // Seconds since 1970 (UTC, decimal text) as local "%X %x"; empty for a
    // text that is no number or a time that does not convert.
    static CZString FormatSecondsSince1970(const CZString& text);
    // An RFC 2579 DateAndTime, one octet a character, without time-zone
    // conversion; empty when shorter than 7 octets or a field is out of range.
    static CZString FormatDateAndTime(const WCHAR* value, int length);
    // The job-state value of a job table state code (5001 for an unknown one).
    static DataModelIds::tagValueEnum StateOfCode(INT32 code);
    // Reads column.A.B.R; false when oid is not under column, A or B does not
    // fit an int, or R is missing.
    static bool ReadJobRowIndex(const WCHAR* oid, const WCHAR* column, JobRowIndex& index);
    // The Ostrel split of R. prefixLength < 0: the first row, which fixes P
    // (the text before the last arc 58) and its length; later rows are split
    // at that length. False when P or J is beyond its limit.
    static bool SplitOstrelRest(const CZString& rest, int& prefixLength, CZString& prefix, CZString& jobId);
    // The suffix of the cancel objects for an Ostrel job, from the job
    // table's first row index (its R) and the job id: ".1.<n+2>" P ".58." J.
    static bool BuildOstrelCancelSuffix(const CZString& firstRowRest, const CZString& jobId, CZString& suffix);
    // The Job Monitoring MIB object of a client job id; empty when the name
    // would exceed kMaxObjectNameLength.
    static CZString BuildJobMonitoringName(const CZString& clientJobId);

protected:
    HANDLE RunDownloadThread() override;
    bool UpdateDataModelWithBidiInfo() override;
    bool UpdateDataModelWithCachedBidiInfo() override { return false; }
    bool ProvideCacheDataBytes(ByteBuffer&) override { return false; }
    bool UnpackCachedDataBytes(const ByteBuffer&) override { return false; }

    // One download of both lists, on the download thread.
    void DownloadJobs();
    // The readers: each fills empty lists; the basic device service's keeps
    // its document instead.
    bool GetZBDSJobStatus();
    bool GetQuentaJobStatus(std::vector<_ActiveJob>& active, std::vector<_CompletedJob>& completed);
    bool GetOstrelJobStatus(std::vector<_ActiveJob>& active, std::vector<_CompletedJob>& completed);
    bool GetFennicJobStatus(std::vector<_ActiveJob>& active, std::vector<_CompletedJob>& completed);

private:
    static DWORD DownloadThread(LPVOID parameter);
    // Both SNMP readers: the walk of the job table's column 5, rows whose A
    // is completedIndex completed. ostrel: R split into P.58.J.
    void ReadJobTable(bool ostrel, int completedIndex, std::vector<_ActiveJob>& active,
                      std::vector<_CompletedJob>& completed);
    bool HasBasicDeviceService();
    void WriteListsIntoDataModel();

    CZString m_readCommunity;
    CZString m_writeCommunity;
    // Guarded by the result lock.
    std::vector<_ActiveJob> m_activeJobs;
    std::vector<_CompletedJob> m_completedJobs;
    bool m_bApplyPending;
    ByteBuffer m_jobDocument;
    SourceDataIntegratorInterfaces* m_pIntegrators;
};
