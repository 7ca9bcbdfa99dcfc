#pragma once
// The answer of a WS-Print GetPrinterElements request as plain values: the
// printer description, status and configuration groups.
#include <memory>
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "utilities/ground/CZString.h"

struct _wprt__GetPrinterElementsResponse;
struct wprt__PrinterDescriptionType;
struct wprt__PrinterStatusType;

class KQCOMS_API PrinterDescriptionGroupData {
public:
    PrinterDescriptionGroupData();
    explicit PrinterDescriptionGroupData(const wprt__PrinterDescriptionType& element);

    bool GetColorSupported() const { return m_colorSupported; }
    const CZString& GetDeviceIdType() const { return m_deviceId; }
    bool GetMultipleDocumentJobsSupported() const { return m_multipleDocumentJobsSupported; }
    int GetPagesPerMinute() const { return m_pagesPerMinute; }
    int GetPagesPerMinuteColor() const { return m_pagesPerMinuteColor; }
    const CZString& GetPrinterName() const { return m_printerName; }
    const CZString& GetPrinterInfo() const { return m_printerInfo; }
    const CZString& GetPrinterLocation() const { return m_printerLocation; }
    const CZString& GetAny() const { return m_any; }
    const CZString& GetAnyAttribute() const { return m_anyAttribute; }
    void Dump() const {}

private:
    bool m_colorSupported;
    CZString m_deviceId;
    bool m_multipleDocumentJobsSupported;
    int m_pagesPerMinute;
    int m_pagesPerMinuteColor;
    CZString m_printerName;
    CZString m_printerInfo;
    CZString m_printerLocation;
    CZString m_any;
    CZString m_anyAttribute;
};

class KQCOMS_API PrinterStatusGroupData {
public:
    PrinterStatusGroupData();
    explicit PrinterStatusGroupData(const wprt__PrinterStatusType& element);

    long GetPrinterCurrentTime() const { return m_printerCurrentTime; }
    const CZString& GetPrinterState() const { return m_printerState; }
    const CZString& GetPrinterPrimaryStateReason() const { return m_primaryStateReason; }
    const std::vector<CZString>& GetPrinterStateReasons() const { return m_stateReasons; }
    int GetQueuedJobCount() const { return m_queuedJobCount; }
    int GetCbrChangeCounter() const { return m_cbrChangeCounter; }
    bool CbrChangeCounterPresent() const { return m_cbrChangeCounterPresent; }
    const CZString& GetAny() const { return m_any; }
    const CZString& GetAnyAttribute() const { return m_anyAttribute; }
    void Dump() const {}

private:
    long m_printerCurrentTime;
    CZString m_printerState;
    CZString m_primaryStateReason;
    std::vector<CZString> m_stateReasons;
    int m_queuedJobCount;
    int m_cbrChangeCounter;
    bool m_cbrChangeCounterPresent;
    CZString m_any;
    CZString m_anyAttribute;
};

// Keeps nothing of the element.
class KQCOMS_API PrinterConfigurationGroupData {
public:
    void Dump() const {}
};

class KQCOMS_API GetPrinterElementsResponse {
public:
    enum GetPrinterElementsGroupEnum {
        PrinterDescription = 1,
        PrinterStatus = 2,
        PrinterConfiguration = 3,
        PrinterCapabilities = 4,
        DefaultPrintTicket = 5
    };

    // Entry i of the response stands for requested group i, and only when
    // the counts agree; entries not marked Valid are left out.
    GetPrinterElementsResponse(const std::vector<GetPrinterElementsGroupEnum>& requested,
                               const _wprt__GetPrinterElementsResponse& response);
    GetPrinterElementsResponse(const GetPrinterElementsResponse& other);
    GetPrinterElementsResponse& operator=(const GetPrinterElementsResponse& other);
    ~GetPrinterElementsResponse();

    // Null when the group was not asked for or not answered.
    const PrinterDescriptionGroupData* GetPrinterDescription() const { return m_description.get(); }
    const PrinterStatusGroupData* GetPrinterStatus() const { return m_status.get(); }
    const PrinterConfigurationGroupData* GetPrinterConfiguration() const { return m_configuration.get(); }
    void Dump() const {}

private:
    std::unique_ptr<PrinterDescriptionGroupData> m_description;
    std::unique_ptr<PrinterStatusGroupData> m_status;
    std::unique_ptr<PrinterConfigurationGroupData> m_configuration;
};
