/*
 * Wraps construction and reader-specific calls, so that callers hold base pointers while the two
 * casts back to AutoConfig and JobStatus stay here.
 */
#include "deviceinterface/DeviceQueries.h"
#include "deviceinterface/AutoConfig.h"
#include "deviceinterface/DeviceStatusSNMP.h"
#include "deviceinterface/DeviceStatusZBDS.h"
#include "deviceinterface/JobStatus.h"

namespace DeviceQueries {

DeviceStatus* NewStatusDocumentReader(void* printer, ULONGLONG queryFlags) {
    return new DeviceStatusZBDS(printer, queryFlags);
}

DeviceStatus* NewSnmpStatusReader(void* printer, const CZString& systemObjectId, const CZString& community,
                                  ULONGLONG queryFlags) {
    return new DeviceStatusSNMP(printer, systemObjectId, community, queryFlags);
}

ThreadedBidi* NewInstalledOptionsReader(const CZString& community) {
    return new AutoConfig(community);
}

void GetInstalledOptions(ThreadedBidi& reader, std::vector<CZString>& features, std::vector<CZString>& values) {
    // The cast is unchecked: the reader has to come from NewInstalledOptionsReader, since an
    // object of another class would give undefined behaviour. The same bond ties
    // DoesPrinterTrackJobs to NewJobTracker.
    static_cast<AutoConfig&>(reader).GetFeatureValuePairs(features, values);
}

ThreadedBidi* NewJobTracker() {
    return new JobStatus(CZString(), CZString());
}

bool DoesPrinterTrackJobs(ThreadedBidi& tracker) {
    return static_cast<JobStatus&>(tracker).DoesPrinterTrackJobs();
}

}  // namespace DeviceQueries
