#pragma once
// PrintWith: the data source of the print-with job type, printing a new job
// together with jobs stored on the device's hard disk. It declares the two
// lists of stored jobs, offers the job type "print-with" only while the
// device is connected and has a hard disk, and on the UI's request
// (EVENT_DRIVER_UI_UPDATE_PRINT_WITH_JOBS) fetches "/storedJobs.xml" with
// the user's Basic credentials, synchronously on the calling thread, and
// turns each stored job into a value of "zdrv-saved-job-key". No threads,
// no cache: the lists hold the last version "0.1" document read.
//
// Stored jobs become values: a list keeps at most kMaxJobs, and a job whose
// name or id is longer than DeviceDocument::kMaxNameLength or holds a
// control character is left out.
#include <utility>
#include <vector>
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

class FeatureChangeNotification;
class ICapabilitiesIntegrator;

class PrintWith : public IObserver, public DataSource {
public:
    // Job name, job id.
    using Job = std::pair<CZString, CZString>;
    using Jobs = std::vector<Job>;

    static constexpr size_t kMaxJobs = 256;
    // The passcode sent when the user typed none.
    static const WCHAR* const kEmptyPasscode;

    PrintWith();
    PrintWith(const PrintWith&) = delete;
    PrintWith& operator=(const PrintWith&) = delete;
    ~PrintWith() override;

    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }
    void Dump() const override {}

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // Downloads the device's stored jobs. False, lists unchanged, when the
    // download fails or the body is not a stored-jobs document; true
    // otherwise, the lists replaced only for version "0.1".
    bool LoadPrintWithJobs(const CZString& address, const CZString& user, const CZString& passcode);

    // Reads a body as LoadPrintWithJobs does: false when it is not a
    // stored-jobs document; true otherwise, with the lists filled only for
    // version "0.1" (and read true). Raises what the XML parser raises.
    static bool ParseDocument(const ByteBuffer& body, Jobs& personal, Jobs& shared, bool& read);

    const Jobs& GetPersonalJobs() const { return m_personalJobs; }
    const Jobs& GetSharedJobs() const { return m_sharedJobs; }
    bool IsPrintWithSupported() const { return m_bPrintWithSupported; }

private:
    void OnConnectionOrDiskChange();
    void OnUpdateJobsRequest();
    static bool IsConnectionOrDiskChange(const FeatureChangeNotification& change);

    Jobs m_sharedJobs;
    Jobs m_personalJobs;
    ICapabilitiesIntegrator* m_pCapabilities;
    FeatureServices* m_pFeatureServices;
    bool m_bPrintWithSupported;
    // The services observed for the request event, so that it is registered once.
    FeatureServices* m_pEventServices;
};
