// Input of soapcpp2: the part of the WS-Print GetPrinterElements exchange that
// ZelorWsdRequest writes and reads, with the WS-Addressing header. Elements
// not declared here are skipped when read. The URI of the "cpss" prefix is
// replaced at run time by the namespace setting.

//gsoap wprt schema namespace: http://schemas.microsoft.com/windows/2006/08/wdp/print
//gsoap wprt schema elementForm: qualified
//gsoap wprt schema attributeForm: unqualified
//gsoap cpss schema namespace: urn:kq:cpss
//gsoap cpss schema elementForm: qualified
//gsoap xml schema namespace: http://www.w3.org/XML/1998/namespace

#import "wsa.h"

typedef time_t xsd__dateTime;

/// Text in one language.
struct wprt__LocalizedString {
    char *__item;
    @char *xml__lang;
};

struct wprt__RequestedElementsType {
    $int __sizeName;
    _QName *wprt__Name;
};

struct _wprt__GetPrinterElementsRequest {
    struct wprt__RequestedElementsType *wprt__RequestedElements 1;
};

struct wprt__PrinterDescriptionType {
    bool *wprt__ColorSupported;
    char *wprt__DeviceId;
    bool *wprt__MultipleDocumentJobsSupported;
    int *wprt__PagesPerMinute;
    int *wprt__PagesPerMinuteColor;
    $int __sizePrinterName;
    struct wprt__LocalizedString *wprt__PrinterName;
    $int __sizePrinterInfo;
    struct wprt__LocalizedString *wprt__PrinterInfo;
    $int __sizePrinterLocation;
    struct wprt__LocalizedString *wprt__PrinterLocation;
    $int __size;
    _XML *__any;
    @_XML __anyAttribute;
};

struct wprt__PrinterStateReasonsType {
    $int __sizePrinterStateReason;
    char **wprt__PrinterStateReason;
};

struct wprt__PrinterStatusType {
    xsd__dateTime *wprt__PrinterCurrentTime;
    char *wprt__PrinterState;
    char *wprt__PrinterPrimaryStateReason;
    struct wprt__PrinterStateReasonsType *wprt__PrinterStateReasons;
    int *wprt__QueuedJobCount;
    _XML wprt__ActiveConditions;
    _XML wprt__ConditionHistory;
    int *cpss__contextBasedRestrictionsChangeCounter;
    $int __size;
    _XML *__any;
    @_XML __anyAttribute;
};

struct wprt__PrinterConfigurationType {
    $int __size;
    _XML *__any;
};

struct wprt__ElementDataType {
    @_QName Name 1;
    @bool Valid 1;
    struct wprt__PrinterDescriptionType *wprt__PrinterDescription;
    struct wprt__PrinterStatusType *wprt__PrinterStatus;
    struct wprt__PrinterConfigurationType *wprt__PrinterConfiguration;
    $int __size;
    _XML *__any;
};

struct wprt__PrinterElementsType {
    $int __sizeElementData;
    struct wprt__ElementDataType *wprt__ElementData;
};

struct _wprt__GetPrinterElementsResponse {
    struct wprt__PrinterElementsType *wprt__PrinterElements 1;
};

//gsoap wprt service name: PrinterService
//gsoap wprt service method-style: GetPrinterElements document
//gsoap wprt service method-encoding: GetPrinterElements literal
//gsoap wprt service method-action: GetPrinterElements http://schemas.microsoft.com/windows/2006/08/wdp/print/GetPrinterElements
int __wprt__GetPrinterElements(struct _wprt__GetPrinterElementsRequest *wprt__GetPrinterElementsRequest,
                               struct _wprt__GetPrinterElementsResponse *wprt__GetPrinterElementsResponse);
