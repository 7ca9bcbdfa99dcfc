#include "communications/commdll/ZelorWsdRequest.h"
#include <cstring>
#include "communications/commdll/CommunicationSettings.h"
#include "communications/commdll/CIPAddress.h"
#include "soapH.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/process/WinThread.h"
#include "platform/network/WinRpc.h"

// gSOAP's library reads this table at context set-up; every request then
// installs its own copy with the "cpss" URI of the setting.
__attribute__((visibility("default"))) SOAP_NMAC struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope", "http://schemas.xmlsoap.org/soap/envelope/", nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding", "http://schemas.xmlsoap.org/soap/encoding/", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"wsa", "http://schemas.xmlsoap.org/ws/2004/08/addressing", "http://www.w3.org/2005/08/addressing", nullptr},
    {"cpss", "urn:kq:cpss", nullptr, nullptr},
    {"wprt", "http://schemas.microsoft.com/windows/2006/08/wdp/print", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};

namespace {
const char kGetPrinterElementsAction[] = "http://schemas.microsoft.com/windows/2006/08/wdp/print/GetPrinterElements";
const size_t kActionBytes = 2049;
const size_t kMessageIdBytes = 53;
// Reader limits: nesting depth, characters of one text, entries of one list
// and bytes of one message.
const unsigned kMaxNesting = 64;
const long kMaxTextLength = 64 * 1024;
const size_t kMaxOccurs = 1024;
const ULONG64 kMaxMessageBytes = 4 * 1024 * 1024;

const char* RequestedName(GetPrinterElementsResponse::GetPrinterElementsGroupEnum group) {
    switch (group) {
        case GetPrinterElementsResponse::PrinterDescription: return "wprt:PrinterDescription";
        case GetPrinterElementsResponse::PrinterStatus: return "wprt:PrinterStatus";
        case GetPrinterElementsResponse::PrinterConfiguration: return "wprt:PrinterConfiguration";
        case GetPrinterElementsResponse::PrinterCapabilities: return "wprt:PrinterCapabilities";
        case GetPrinterElementsResponse::DefaultPrintTicket: return "wprt:DefaultPrintTicket";
    }
    return nullptr;
}

std::vector<char> Narrow(const CZString& text) {
    ByteBuffer bytes = ZelorUtilities::UTF8_Encode(text.c_str(), text.GetLength());
    std::vector<char> out(bytes.begin(), bytes.end());
    out.push_back('\0');
    return out;
}

// Replays a stored answer in place of the network.
struct Replay {
    const ByteBuffer* answer;
    size_t offset;
};

size_t ReplayReceive(struct soap* soap, char* buffer, size_t length) {
    Replay* replay = static_cast<Replay*>(soap->user);
    size_t left = replay->answer->size() - replay->offset;
    size_t count = left < length ? left : length;
    if (count > 0) std::memcpy(buffer, replay->answer->data() + replay->offset, count);
    replay->offset += count;
    return count;
}
}  // namespace

void* soap_malloc_wsd(struct soap* context, size_t size, const char* name) {
    (void)name;
    if (size == 0) return nullptr;
    void* memory = context != nullptr ? soap_malloc(context, size) : std::malloc(size);
    if (memory != nullptr) std::memset(memory, 0, size);
    return memory;
}

int wsd_GetaUuid(char* buffer, size_t length) {
    if (buffer == nullptr || length == 0) return 128;
    UUID uuid;
    RPC_STATUS status = UuidCreate(&uuid);
    if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) return 128;
    RPC_CSTR text = nullptr;
    if (UuidToStringA(&uuid, &text) != RPC_S_OK || text == nullptr) return 128;
    std::strncpy(buffer, reinterpret_cast<const char*>(text), length);
    buffer[length] = '\0';
    RpcStringFreeA(&text);
    return 0;
}

ZelorWsdRequest::ZelorWsdRequest(const CZString& printerAddress)
    : m_printerAddress(printerAddress), m_action(nullptr), m_messageId(nullptr), m_to(nullptr), m_soap(nullptr) {
    CZString host = printerAddress.IsEmpty() ? CZString(u"127.0.0.1") : printerAddress;
    CIPAddress::WrapIPv6URLIfNeeded(host);
    m_endpointAddress = CZString(u"http://") + host + u":3303/PrinterService/";
    m_endpoint = Narrow(m_endpointAddress);
    m_cbrNamespace = kqcoms::WsdRestrictionsNamespace();
    // Answers are read as plain trees: id/ref attributes mean nothing in a
    // literal answer, and gSOAP's own handling of a repeated id copies the
    // id onto itself (overlapping strncpy).
    m_soap = soap_new2(SOAP_IO_CHUNK | SOAP_XML_TREE, SOAP_IO_CHUNK);
    if (m_soap == nullptr) return;
    for (const struct Namespace* entry = namespaces; entry->id != nullptr; ++entry) {
        m_namespaces.push_back(*entry);
        if (std::strcmp(entry->id, "cpss") == 0) m_namespaces.back().ns = m_cbrNamespace.c_str();
    }
    m_namespaces.push_back(Namespace{nullptr, nullptr, nullptr, nullptr});
    soap_set_namespaces(m_soap, m_namespaces.data());
    int timeout = kqcoms::WsdTimeoutSeconds();
    m_soap->connect_timeout = timeout;
    m_soap->send_timeout = timeout;
    m_soap->recv_timeout = timeout;
    m_soap->transfer_timeout = 2 * timeout;
    m_soap->maxlevel = kMaxNesting;
    m_soap->maxlength = kMaxTextLength;
    m_soap->maxoccurs = kMaxOccurs;
    m_soap->recv_maxlength = kMaxMessageBytes;
    InitializeTheSoapHeader();
}

ZelorWsdRequest::~ZelorWsdRequest() {
    if (m_soap != nullptr) {
        soap_destroy(m_soap);
        soap_end(m_soap);
        soap_free(m_soap);
    }
}

int ZelorWsdRequest::InitializeTheSoapHeader() {
    if (m_soap == nullptr) return -1;
    SOAP_ENV__Header* header =
        static_cast<SOAP_ENV__Header*>(soap_malloc_wsd(m_soap, sizeof(SOAP_ENV__Header), "SOAP_ENV__Header"));
    if (header == nullptr) return -1;
    soap_default_SOAP_ENV__Header(m_soap, header);
    m_to = static_cast<char*>(soap_malloc_wsd(m_soap, m_endpoint.size(), "To"));
    if (m_to == nullptr) return -1;
    std::memcpy(m_to, m_endpoint.data(), m_endpoint.size());
    header->wsa__To = m_to;
    m_soap->header = header;
    m_action = static_cast<char*>(soap_malloc_wsd(m_soap, kActionBytes, "Action"));
    m_messageId = static_cast<char*>(soap_malloc_wsd(m_soap, kMessageIdBytes, "MessageID"));
    if (m_action == nullptr || m_messageId == nullptr) return 115;
    // The header's Action names the operation, as WS-Addressing requires.
    std::strncpy(m_action, kGetPrinterElementsAction, kActionBytes - 1);
    header->wsa__Action = m_action;
    if (wsd_GetaUuid(m_messageId, kMessageIdBytes - 1) != 0) return -1;
    header->wsa__MessageID = m_messageId;
    return 0;
}

_wprt__GetPrinterElementsRequest* ZelorWsdRequest::CreateGetPrinterElementsRequestStruct(
    const std::vector<Group>& groups) {
    std::vector<const char*> names;
    for (Group group : groups) {
        const char* name = RequestedName(group);
        if (name != nullptr) names.push_back(name);
    }
    if (names.empty() || m_soap == nullptr) return nullptr;
    auto* request = soap_new__wprt__GetPrinterElementsRequest(m_soap);
    auto* elements = soap_new_wprt__RequestedElementsType(m_soap);
    auto* list = static_cast<char**>(soap_malloc_wsd(m_soap, names.size() * sizeof(char*), "Name"));
    if (request == nullptr || elements == nullptr || list == nullptr) return nullptr;
    for (size_t i = 0; i < names.size(); ++i) {
        list[i] = soap_strdup(m_soap, names[i]);
        if (list[i] == nullptr) return nullptr;
    }
    elements->__sizeName = static_cast<int>(names.size());
    elements->wprt__Name = list;
    request->wprt__RequestedElements = elements;
    return request;
}

std::unique_ptr<GetPrinterElementsResponse> ZelorWsdRequest::ExecuteGetPrinterElementsRequest(
    _wprt__GetPrinterElementsRequest* request, const std::vector<Group>& groups) {
    _wprt__GetPrinterElementsResponse response;
    if (soap_call___wprt__GetPrinterElements(m_soap, m_endpoint.data(), kGetPrinterElementsAction, request,
                                             &response) != SOAP_OK) {
        char fault[1024] = "";
        soap_sprint_fault(m_soap, fault, sizeof(fault));
        OutputDebugStringA("ZelorWsdRequest: GetPrinterElements failed: ");
        OutputDebugStringA(fault);
        OutputDebugStringA("\n");
        return nullptr;
    }
    return std::unique_ptr<GetPrinterElementsResponse>(new GetPrinterElementsResponse(groups, response));
}

int ZelorWsdRequest::BindSoapToPort(int port) {
    if (m_soap == nullptr) return -1;
    return soap_valid_socket(soap_bind(m_soap, nullptr, port, 100)) ? 0 : -1;
}

std::unique_ptr<GetPrinterElementsResponse> ZelorWsdRequest::GetPrinterElements(const CZString& printerAddress,
                                                                                 const std::vector<Group>& groups) {
    ZelorWsdRequest wsd(printerAddress);
    if (wsd.m_soap == nullptr) return nullptr;
    _wprt__GetPrinterElementsRequest* request = wsd.CreateGetPrinterElementsRequestStruct(groups);
    if (request == nullptr) return nullptr;
    return wsd.ExecuteGetPrinterElementsRequest(request, groups);
}

std::unique_ptr<GetPrinterElementsResponse> ZelorWsdRequest::GetPrinterElements(const CZString& printerAddress,
                                                                                 Group group) {
    return GetPrinterElements(printerAddress, std::vector<Group>(1, group));
}

std::unique_ptr<GetPrinterElementsResponse> ZelorWsdRequest::ReadPrinterElementsAnswer(
    const ByteBuffer& answer, const std::vector<Group>& groups) {
    ZelorWsdRequest wsd(CZString(u"127.0.0.1"));
    if (wsd.m_soap == nullptr) return nullptr;
    Replay replay{&answer, 0};
    wsd.m_soap->user = &replay;
    wsd.m_soap->frecv = &ReplayReceive;
    _wprt__GetPrinterElementsResponse response;
    if (soap_recv___wprt__GetPrinterElements(wsd.m_soap, &response) != SOAP_OK) return nullptr;
    return std::unique_ptr<GetPrinterElementsResponse>(new GetPrinterElementsResponse(groups, response));
}
