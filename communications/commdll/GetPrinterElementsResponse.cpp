#include "communications/commdll/GetPrinterElementsResponse.h"
#include <string>
#include "soapH.h"
#include "platform/system/WinString.h"

namespace {
CZString FromUtf8(const char* text) {
    if (text == nullptr || *text == 0) return CZString();
    int needed = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (needed <= 1) return CZString();
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], needed);
    return CZString(wide.c_str());
}

CZString FirstText(int count, const wprt__LocalizedString* entries) {
    return count > 0 && entries != nullptr ? FromUtf8(entries[0].__item) : CZString();
}

CZString JoinedXml(int count, char* const* items) {
    std::string joined;
    for (int i = 0; items != nullptr && i < count; ++i)
        if (items[i] != nullptr) joined += items[i];
    return FromUtf8(joined.c_str());
}
}  // namespace

PrinterDescriptionGroupData::PrinterDescriptionGroupData()
    : m_colorSupported(false), m_multipleDocumentJobsSupported(false), m_pagesPerMinute(0), m_pagesPerMinuteColor(0) {}

PrinterDescriptionGroupData::PrinterDescriptionGroupData(const wprt__PrinterDescriptionType& element)
    : m_colorSupported(element.wprt__ColorSupported != nullptr && *element.wprt__ColorSupported),
      m_deviceId(FromUtf8(element.wprt__DeviceId)),
      m_multipleDocumentJobsSupported(element.wprt__MultipleDocumentJobsSupported != nullptr &&
                                      *element.wprt__MultipleDocumentJobsSupported),
      m_pagesPerMinute(element.wprt__PagesPerMinute != nullptr ? *element.wprt__PagesPerMinute : 0),
      m_pagesPerMinuteColor(element.wprt__PagesPerMinuteColor != nullptr ? *element.wprt__PagesPerMinuteColor : 0),
      m_printerName(FirstText(element.__sizePrinterName, element.wprt__PrinterName)),
      m_printerInfo(FirstText(element.__sizePrinterInfo, element.wprt__PrinterInfo)),
      m_printerLocation(FirstText(element.__sizePrinterLocation, element.wprt__PrinterLocation)),
      m_any(JoinedXml(element.__size, element.__any)),
      m_anyAttribute(FromUtf8(element.__anyAttribute)) {}

PrinterStatusGroupData::PrinterStatusGroupData()
    : m_printerCurrentTime(0), m_queuedJobCount(0), m_cbrChangeCounter(0), m_cbrChangeCounterPresent(false) {}

PrinterStatusGroupData::PrinterStatusGroupData(const wprt__PrinterStatusType& element)
    : m_printerCurrentTime(element.wprt__PrinterCurrentTime != nullptr ? static_cast<long>(*element.wprt__PrinterCurrentTime) : 0),
      m_printerState(FromUtf8(element.wprt__PrinterState)),
      m_primaryStateReason(FromUtf8(element.wprt__PrinterPrimaryStateReason)),
      m_queuedJobCount(element.wprt__QueuedJobCount != nullptr ? *element.wprt__QueuedJobCount : 0),
      m_cbrChangeCounter(element.cpss__contextBasedRestrictionsChangeCounter != nullptr
                             ? *element.cpss__contextBasedRestrictionsChangeCounter
                             : 0),
      m_cbrChangeCounterPresent(element.cpss__contextBasedRestrictionsChangeCounter != nullptr),
      m_any(JoinedXml(element.__size, element.__any)),
      m_anyAttribute(FromUtf8(element.__anyAttribute)) {
    const wprt__PrinterStateReasonsType* reasons = element.wprt__PrinterStateReasons;
    for (int i = 0; reasons != nullptr && reasons->wprt__PrinterStateReason != nullptr &&
                    i < reasons->__sizePrinterStateReason;
         ++i) {
        const char* reason = reasons->wprt__PrinterStateReason[i];
        if (reason != nullptr && *reason != 0) m_stateReasons.push_back(FromUtf8(reason));
    }
}

GetPrinterElementsResponse::GetPrinterElementsResponse(const std::vector<GetPrinterElementsGroupEnum>& requested,
                                                       const _wprt__GetPrinterElementsResponse& response) {
    const wprt__PrinterElementsType* elements = response.wprt__PrinterElements;
    if (elements == nullptr || elements->wprt__ElementData == nullptr || elements->__sizeElementData < 0 ||
        static_cast<size_t>(elements->__sizeElementData) != requested.size())
        return;
    for (size_t i = 0; i < requested.size(); ++i) {
        const wprt__ElementDataType& entry = elements->wprt__ElementData[i];
        if (!entry.Valid) continue;
        switch (requested[i]) {
            case PrinterDescription:
                if (entry.wprt__PrinterDescription != nullptr)
                    m_description.reset(new PrinterDescriptionGroupData(*entry.wprt__PrinterDescription));
                break;
            case PrinterStatus:
                if (entry.wprt__PrinterStatus != nullptr)
                    m_status.reset(new PrinterStatusGroupData(*entry.wprt__PrinterStatus));
                break;
            case PrinterConfiguration:
                if (entry.wprt__PrinterConfiguration != nullptr) m_configuration.reset(new PrinterConfigurationGroupData());
                break;
            default:
                break;
        }
    }
}

GetPrinterElementsResponse::GetPrinterElementsResponse(const GetPrinterElementsResponse& other) { *this = other; }

GetPrinterElementsResponse& GetPrinterElementsResponse::operator=(const GetPrinterElementsResponse& other) {
    if (this == &other) return *this;
    m_description.reset(other.m_description ? new PrinterDescriptionGroupData(*other.m_description) : nullptr);
    m_status.reset(other.m_status ? new PrinterStatusGroupData(*other.m_status) : nullptr);
    m_configuration.reset(other.m_configuration ? new PrinterConfigurationGroupData(*other.m_configuration) : nullptr);
    return *this;
}

GetPrinterElementsResponse::~GetPrinterElementsResponse() = default;
