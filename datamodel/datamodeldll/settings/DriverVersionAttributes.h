#pragma once
// DriverVersionAttributes: the stamp that every kind of data written or read
// by the driver carries (stored settings, job tickets, CBR and device
// documents): which driver version, PDL, renderer, controller family and
// model created it, and for some kinds the printer, user and operation. A
// value object: collected from a settings instance or an attribute-bytes
// list, classified per kind of data, shown as a multi-line diagnostic text.
//
// Option members are 5001 ("unspecified") when absent, strings empty;
// the optional numbers, flags, time and version are absent when null.
#include <memory>
#include <optional>
#include <vector>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

class AttributeBytesIndexedList;
class Settings;
class SettingId;
class SettingIdWithContext;

class DriverVersionAttributes {
public:
    enum KindOfDriverDataEnum : int {
        KODD_ANY = 1,              // the union of every stamp
        KODD_ATTRIBUTE_BYTES = 2,  // with printer and job-originator identity
        KODD_ZPIF = 3,             // job tickets
        KODD_CBRS = 4,             // context-based restrictions
        KODD_ZSDF = 5,             // device documents
        KODD_STORED_SETTINGS = 6,  // saved, default and device settings
    };
    // The callers pass 2; it does not change the text.
    enum DisplayStringOutputEnum : int { DSOE_SINGLE_LINE = 1, DSOE_MULTI_LINE = 2 };

    using SharedAttributeId = SharedPtr<AttributeId, AttributeIdCompare>;

    // Every member absent.
    explicit DriverVersionAttributes(KindOfDriverDataEnum kind);
    // The stamp read at job level, whatever the kind; only specified values
    // are taken.
    DriverVersionAttributes(const Settings& settings, KindOfDriverDataEnum kind);
    // Kind 6: the identity of the driver and model that stored the list.
    explicit DriverVersionAttributes(const AttributeBytesIndexedList& list);
    DriverVersionAttributes(const DriverVersionAttributes& other);
    DriverVersionAttributes& operator=(const DriverVersionAttributes& other);
    ~DriverVersionAttributes();

    KindOfDriverDataEnum GetKindOfDriverData() const { return m_kind; }
    ValueId GetDriverPdl() const { return m_driverPdl; }
    ValueId GetDriverInBox() const { return m_driverInBox; }
    ValueId GetDriverRenderer() const { return m_driverRenderer; }
    ValueId GetPrinterControllerFamily() const { return m_printerControllerFamily; }
    ValueId GetPrinterCompaneyName() const { return m_printerCompanyName; }
    ValueId GetCreatorNameAttributes() const { return m_creatorNameAttributes; }
    ValueId GetCreatorNamePdl() const { return m_creatorNamePdl; }
    CZString GetCreatorVersionAttributes() const { return m_creatorVersionAttributes; }
    CZString GetCreatorVersionPdl() const { return m_creatorVersionPdl; }
    CZString GetPrinterProductUID() const { return m_printerProductUid; }
    CZString GetPrinterModelId() const { return m_printerModelId; }
    CZString GetDriverUniqueFilenameChars() const { return m_driverUniqueFilenameChars; }
    CZString GetPrinterName() const { return m_printerName; }
    ValueId GetPrinterUri() const { return m_printerUri; }
    CZString GetPrinterMakeAndModel() const { return m_printerMakeAndModel; }
    CZString GetJobOriginatingUserName() const { return m_jobOriginatingUserName; }
    CZString GetJobOriginatingUserDomain() const { return m_jobOriginatingUserDomain; }
    CZString GetSenderName() const { return m_senderName; }
    ValueId GetOperationStatusCode() const { return m_operationStatusCode; }
    ValueId GetZsdfMimeType() const { return m_zsdfMimeType; }
    CZString GetUserNameW() const { return m_userName; }
    CZString GetUserDomain() const { return m_userDomain; }
    const std::vector<ValueId>& GetCbrApplicationsAsStrings() const { return m_cbrApplications; }
    const std::vector<ValueId>& GetCbrApplicationsAllButAsStrings() const { return m_cbrApplicationsAllBut; }
    ValueId GetDocumentFormat() const { return m_documentFormat; }
    ValueId GetJobPasswordEncryption() const { return m_jobPasswordEncryption; }
    ValueId GetWhichJobsOpAttr() const { return m_whichJobs; }
    ValueId GetSaveContext() const { return m_saveContext; }
    ValueId GetOperationId() const { return m_operationId; }
    const std::vector<CZString>& GetRequestedAttributesAsStrings() const { return m_requestedAttributeNames; }
    const std::vector<SharedAttributeId>& GetRequestedAttributes() const { return m_requestedAttributes; }

    // present tells whether the member is there; absent, the answer is 0,
    // false, a default time or the version 0.0.0.0.
    LONG GetSaveLocationMailboxNumber(bool& present) const;
    LONG GetJobLimitOpAttr(bool& present) const;
    bool GetJobPasswordSupplied(bool& present) const;
    bool GetMyJobOpAttr(bool& present) const;
    UtcTime GetDateTimeAtCreation(bool& present) const;
    LONG GetTimeZoneOffset(bool& present) const;
    LONG GetPrinterModelVersion(bool& present) const;
    LONG GetDevCapabilityPrintRatePpm(bool& present) const;
    DriverVersion GetDriverVersion(bool& present) const;

    // Whether the id is a feature of the stamp of that kind (an id of another
    // kind never is); kind 1 matches every stamp feature.
    static bool IsDriverVersionAttributeFeature(const SettingId& id, int kind);
    // The same for the outermost component that is not a list item, so that
    // everything below a stamp feature counts too.
    static bool IsDriverVersionAttributeFeatureOrChildOfOne(const SettingIdWithContext& path, int kind);
    // Drops the group names ("all", "job-template", "printer-description") and
    // the names that are neither a feature nor a capability; the others
    // become ids, in the order of the names left.
    static std::vector<SharedAttributeId> ProcessRequestedAttributeStringsToGetIds(std::vector<CZString>& names);

    // The stamp as the rows of one kind of data (kind 1: the object's own
    // kind, 2 when that is 1 too); empty for a kind without rows.
    CZString GetMultiLineDisplayString(DisplayStringOutputEnum output, int kind) const;
    void Dump() const {}

private:
    // The members a stored attribute list carries as well as the settings;
    // Source is Settings or AttributeBytesIndexedList.
    template <class Source>
    void ReadStoredMembers(const Source& source);

    KindOfDriverDataEnum m_kind;
    ValueId m_driverPdl;
    ValueId m_driverInBox;
    ValueId m_driverRenderer;
    ValueId m_printerControllerFamily;
    ValueId m_printerCompanyName;
    ValueId m_creatorNameAttributes;
    ValueId m_creatorNamePdl;
    CZString m_creatorVersionAttributes;
    CZString m_creatorVersionPdl;
    CZString m_printerProductUid;
    CZString m_printerModelId;
    CZString m_driverUniqueFilenameChars;
    CZString m_printerName;
    ValueId m_printerUri;
    CZString m_printerMakeAndModel;
    CZString m_jobOriginatingUserName;
    CZString m_jobOriginatingUserDomain;
    CZString m_senderName;
    ValueId m_operationStatusCode;
    ValueId m_zsdfMimeType;
    CZString m_userName;
    CZString m_userDomain;
    std::vector<ValueId> m_cbrApplications;
    std::vector<ValueId> m_cbrApplicationsAllBut;
    ValueId m_documentFormat;
    ValueId m_jobPasswordEncryption;
    ValueId m_whichJobs;
    ValueId m_saveContext;
    ValueId m_operationId;
    std::optional<LONG> m_saveLocationMailboxNumber;
    std::optional<LONG> m_jobLimit;
    std::optional<bool> m_jobPasswordSupplied;
    std::optional<bool> m_myJobs;
    std::vector<CZString> m_requestedAttributeNames;
    std::vector<SharedAttributeId> m_requestedAttributes;
    std::optional<UtcTime> m_dateTimeAtCreation;
    std::optional<LONG> m_timeZoneOffset;
    std::optional<LONG> m_printerModelVersion;
    std::optional<LONG> m_devCapabilityPrintRatePpm;
    std::optional<DriverVersion> m_driverVersion;
};
