#pragma once
// ZelorWsdRequest: one WS-Print GetPrinterElements exchange with a printer's
// service at "http://<address>:3303/PrinterService/" over gSOAP, with a
// WS-Addressing header. Connect, send and receive are bounded by the machine
// setting "WsdTimeoutSeconds", and the reader by limits on nesting, text
// length, occurrences and message size, so a silent or hostile host cannot
// hold the calling thread. A request without any known group is not sent.
#include <memory>
#include <string>
#include <vector>
#include "communications/commdll/GetPrinterElementsResponse.h"
#include "communications/commdll/KqComsApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

struct soap;
struct _wprt__GetPrinterElementsRequest;

class KQCOMS_API ZelorWsdRequest {
public:
    typedef GetPrinterElementsResponse::GetPrinterElementsGroupEnum Group;

    // Null when the exchange failed or no known group was asked for.
    static std::unique_ptr<GetPrinterElementsResponse> GetPrinterElements(const CZString& printerAddress,
                                                                          const std::vector<Group>& groups);
    static std::unique_ptr<GetPrinterElementsResponse> GetPrinterElements(const CZString& printerAddress,
                                                                          Group group);
    // Reads answer, a whole HTTP response, as the answer to a request for
    // groups (the exchange without a network, for the fuzz target and its
    // regression test).
    static std::unique_ptr<GetPrinterElementsResponse> ReadPrinterElementsAnswer(const ByteBuffer& answer,
                                                                                 const std::vector<Group>& groups);

    ~ZelorWsdRequest();
    ZelorWsdRequest(const ZelorWsdRequest&) = delete;
    ZelorWsdRequest& operator=(const ZelorWsdRequest&) = delete;

private:
    explicit ZelorWsdRequest(const CZString& printerAddress);

    int InitializeTheSoapHeader();
    _wprt__GetPrinterElementsRequest* CreateGetPrinterElementsRequestStruct(const std::vector<Group>& groups);
    std::unique_ptr<GetPrinterElementsResponse> ExecuteGetPrinterElementsRequest(
        _wprt__GetPrinterElementsRequest* request, const std::vector<Group>& groups);
    int BindSoapToPort(int port);

    CZString m_printerAddress;
    CZString m_endpointAddress;
    char* m_action;
    char* m_messageId;
    char* m_to;
    std::vector<char> m_endpoint;
    std::string m_cbrNamespace;
    std::vector<struct Namespace> m_namespaces;
    struct soap* m_soap;
};

// Memory of the context (the heap when it is null), zero-filled; null for
// size 0 or on failure. name serves diagnostics only.
KQCOMS_API void* soap_malloc_wsd(struct soap* context, size_t size, const char* name);
// The text form of a fresh UUID, at most length characters and a
// terminator: 0, or 128 on failure.
KQCOMS_API int wsd_GetaUuid(char* buffer, size_t length);
