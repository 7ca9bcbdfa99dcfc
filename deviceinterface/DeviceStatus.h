#pragma once
// DeviceStatus: the printer's live status in the data model: its alerts,
// four toner levels, input trays, room for stored jobs, the directory
// server it uses for fax addressing and, over the basic device service, the
// whole status document. The derived readers (DeviceStatusSNMP,
// DeviceStatusZBDS) fill the fields on the download thread; everything that
// touches the data model happens here, on the data-model thread, and only
// when a download changed something. Nothing is cached.
//
// Every field the two threads share is read and written under the result
// lock ("ThreadedBidi"). Apply pending is cleared only for the download that
// was applied: a download that changes the status while the apply runs
// leaves it set.
#include <vector>
#include "deviceinterface/ThreadedBidi.h"
#include "utilities/observermanager/DataSource.h"
#include "datamodel/ground/ValueIds.h"

class SourceDataIntegratorInterfaces;

class KQCORE_API DeviceStatus : public DataSource, public ThreadedBidi {
public:
    // Query flag asking the SNMP reader for alerts, toner and trays.
    static constexpr ULONGLONG kQueryAlertsTonerAndTrays = 2;

    struct _AlertInfo {
        DataModelIds::tagValueEnum severity = DataModelIds::VALUE_ANY;  // 9940 critical, 9941 warning, 9942 info
        CZString text;
        CZString detail;  // written to alert-uri
    };

    struct _TrayState {
        CZString mediaName;  // the device's media type name, used when the type value is not usable
        DataModelIds::tagValueEnum tray = DataModelIds::VALUE_ANY;
        DataModelIds::tagValueEnum status = DataModelIds::VALUE_ANY;
        DataModelIds::tagValueEnum mediaSize = ValueIds::kZdrvMediaSizeOption_NaLetter;
        DataModelIds::tagValueEnum mediaType = DataModelIds::VALUE_ANY;
        DataModelIds::tagValueEnum mediaColor = DataModelIds::VALUE_ANY;  // 0: none
        INT32 width = 0;   // across the feed direction
        INT32 length = 0;  // in the feed direction
        INT32 unit = 0;    // 0 thousandths of a millimetre, 1 ten-thousandths of an inch, other: no dimensions
        INT32 level = 0;
        INT32 weight = 0;  // grams per square metre; 0: none
        bool operator==(const _TrayState& other) const;
        bool operator!=(const _TrayState& other) const { return !(*this == other); }
    };

    // The device's directory (LDAP) server settings.
    struct _LDAPServerData {
        INT32 faxMemory = 0;
        INT32 primaryPort = 0;
        INT32 backupPort = 0;
        INT32 serverFlags = 0;  // 4 primary host, 8 backup host, 1 primary address, 2 backup address given
        INT32 serverKind = 0;   // 0 ads, 1 netscape, 2 domino, 3 netware/nds, 4 exchange, 5 other
        CZString attribute11;
        CZString nameAttribute;
        CZString emailAttribute;
        CZString attributes4To10[7];
        CZString faxNumberAttribute;
        CZString primaryHost;
        CZString backupHost;
        CZString primaryAddress;
        CZString backupAddress;
        CZString searchRoot;
    };

    // Levels and special values of the Printer MIB.
    enum : INT32 { kLevelNone = -1, kLevelUnknown = -2, kLevelSomeRemaining = -3 };

    explicit DeviceStatus(ULONGLONG queryFlags);
    ~DeviceStatus() override;

    // DataSource: keeps the integrators; adds nothing. Current settings are
    // written only by the apply.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) override {}
    void UpdateCurrentSettings(FeatureServices&) override {}

    // One status read on the download thread; true when everything asked for was read.
    virtual bool Update() = 0;
    // Reads the directory server settings; its caller runs it on demand.
    virtual bool GetLDAPServerData() = 0;

    // Attaching never waits for a first download.
    bool ProceedWithBidi() override;
    bool AllowEmptyPortCaseToExecute() override { return false; }
    bool CreateGreatestAccessHandleIfPossible(const ProductData&) override { return false; }

    // Copies of the fields, under the lock (the device list reads them after a download).
    std::vector<_AlertInfo> GetAlerts() const;
    std::vector<_TrayState> GetTrays() const;
    // Black, cyan, magenta, yellow.
    void GetLevels(INT32& black, INT32& cyan, INT32& magenta, INT32& yellow) const;
    DataModelIds::tagValueEnum GetSavedJobDiskState() const;
    INT32 GetStatusRowSeverity() const;
    DataModelIds::tagValueEnum GetControllerFamilyField() const;
    _LDAPServerData GetLDAPServerRecord() const;
    bool IsDirectoryDataRead() const;
    bool IsApplyPending() const;
    bool LastUpdateSucceeded() const;
    ByteBuffer GetStatusDocument() const;
    ULONGLONG GetQueryFlags() const { return m_queryFlags; }

    // The first tray entry of that tray value, or null; call under the lock.
    const _TrayState* GetTrayById(DataModelIds::tagValueEnum tray) const;

protected:
    HANDLE RunDownloadThread() override;
    bool UpdateDataModelWithBidiInfo() override;
    bool UpdateDataModelWithCachedBidiInfo() override { return false; }
    bool ProvideCacheDataBytes(ByteBuffer&) override { return false; }
    bool UnpackCachedDataBytes(const ByteBuffer&) override { return false; }

    // For the readers, each under the lock. A stored level or list that
    // differs from the held one sets apply pending.
    void StoreLevel(INT32 DeviceStatus::*level, INT32 value);
    void StoreAlerts(std::vector<_AlertInfo>& alerts, bool compareDetail);
    void StoreTrays(std::vector<_TrayState>& trays);
    // Replaces the document and sets apply pending.
    void StoreStatusDocument(const ByteBuffer& document);
    void SetSavedJobDiskState(DataModelIds::tagValueEnum state);
    void SetStatusRowSeverity(INT32 severity);
    void SetControllerFamilyField(DataModelIds::tagValueEnum family);
    void SetDeviceLanguageIndex(INT32 index);
    INT32 GetDeviceLanguageIndex() const;
    void StoreLDAPServerData(const _LDAPServerData& data);

    INT32 m_blackLevel;
    INT32 m_yellowLevel;
    INT32 m_cyanLevel;
    INT32 m_magentaLevel;

private:
    static DWORD DownloadThread(LPVOID parameter);
    void ApplySnmpStatus(FeatureServices& services, const std::vector<_AlertInfo>& alerts,
                         const std::vector<_TrayState>& trays, const INT32 levels[4],
                         DataModelIds::tagValueEnum diskState);
    void ApplyTrays(FeatureServices& services, const std::vector<_TrayState>& trays);
    void SetConnection(FeatureServices& services, int value);

    std::vector<_AlertInfo> m_alerts;
    DataModelIds::tagValueEnum m_savedJobDiskState;
    INT32 m_statusRowSeverity;
    std::vector<_TrayState> m_trays;
    _LDAPServerData m_ldapServerData;
    bool m_bDirectoryDataRead;
    DataModelIds::tagValueEnum m_controllerFamily;
    bool m_bApplyPending;
    bool m_bLastUpdateSucceeded;
    ULONGLONG m_queryFlags;
    SourceDataIntegratorInterfaces* m_pIntegrators;
    ByteBuffer m_statusDocument;
    INT32 m_deviceLanguageIndex;
    // Counts the changes the readers stored, so that the apply clears apply
    // pending only when nothing arrived meanwhile.
    unsigned m_changeCount;
};
