#include "registration/channels/RpcCall.h"

#include <expat.h>
#include <xmlrpc-epi/xmlrpc.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/system/WinError.h"
#include "registration/channels/InternetLibrary.h"
#include "registration/record/TextConversion.h"

namespace {

struct RpcTextDeleter {
    void operator()(char* text) const { std::free(text); }
};

// Whether the body is one well-formed XML document. The XML-RPC library
// loses the tree it built from a document that breaks off, so a broken one
// never reaches it: it would decode to no value all the same.
bool IsWellFormedXml(const char* body, size_t length) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) return false;
    const bool ok = length <= static_cast<size_t>(INT32_MAX) &&
                    XML_Parse(parser, body, static_cast<int>(length), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

PmString RpcWidenAnsi(const char* text) {
    if (text == nullptr) return PmString();
    std::unique_ptr<WCHAR[]> wide(AnsiToWide(text));
    return PmString(wide.get());
}

}  // namespace

RpcCall::RpcCall(HINTERNET connection, const PmString& objectPath, const PmString& methodName, bool secure)
    : m_connection(connection), m_objectPath(objectPath), m_secure(secure) {
    BindWinInet();
    m_request = XMLRPC_RequestNew();
    m_parameters = XMLRPC_CreateVector(nullptr, xmlrpc_vector_array);
    m_methodName = WideToAnsi(methodName.c_str());
    XMLRPC_RequestSetMethodName(m_request, m_methodName);
    XMLRPC_RequestSetRequestType(m_request, xmlrpc_request_call);
    STRUCT_XMLRPC_REQUEST_OUTPUT_OPTIONS options{};
    options.xml_elem_opts.verbosity = xml_elem_no_white_space;
    options.xml_elem_opts.escaping = xml_elem_markup_escaping;
    options.xml_elem_opts.encoding = nullptr;
    options.version = xmlrpc_version_1_0;
    XMLRPC_RequestSetOutputOptions(m_request, &options);
}

RpcCall::~RpcCall() {
    if (!m_parametersAttached && m_parameters != nullptr) XMLRPC_CleanupValue(m_parameters);
    if (m_request != nullptr) XMLRPC_RequestFree(m_request, 1);
    if (m_response != nullptr) XMLRPC_RequestFree(m_response, 1);
    delete[] m_methodName;
}

void RpcCall::AddIntParam(int value) { XMLRPC_AddValueToVector(m_parameters, XMLRPC_CreateValueInt(nullptr, value)); }

void RpcCall::AddStringParam(const PmString& text) {
    std::unique_ptr<char[]> utf8(WideToUtf8(text.c_str()));
    XMLRPC_AddValueToVector(m_parameters,
                            XMLRPC_CreateValueString(nullptr, utf8.get(), static_cast<int>(std::strlen(utf8.get()))));
}

void RpcCall::AddBase64Param(const PmString& text) {
    std::unique_ptr<char[]> utf8(WideToUtf8(text.c_str()));
    XMLRPC_AddValueToVector(m_parameters,
                            XMLRPC_CreateValueBase64(nullptr, utf8.get(), static_cast<int>(std::strlen(utf8.get()))));
}

void RpcCall::Fail(LONG status, const WCHAR* text) {
    m_success = false;
    m_status = status;
    m_errorText = text;
}

std::vector<char> RpcCall::SerialiseRequest() {
    if (!m_parametersAttached) {
        XMLRPC_RequestSetData(m_request, m_parameters);
        m_parametersAttached = true;
    }
    int length = 0;
    std::unique_ptr<char, RpcTextDeleter> text(XMLRPC_REQUEST_ToXML(m_request, &length));
    if (text == nullptr || length <= 0) return std::vector<char>();
    return std::vector<char>(text.get(), text.get() + length);
}

bool RpcCall::Execute(bool waitWithMessages) {
    Fail(-1, u"XML-RPC support not compiled in");
    const std::vector<char> text = SerialiseRequest();
    if (text.empty()) {
        Fail(-1, u"Unable to create XML");
        return false;
    }
    if (!IsWinInetBound()) return false;
    const InternetEntries& inet = WinInet();
    INTERNET_STATUS_CALLBACK previous = inet.setStatusCallback(m_connection, &InternetStatusCallback);
    DWORD timeout = 60000;
    inet.setOption(m_connection, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
    HINTERNET request = nullptr;
    auto restore = [&] { inet.setStatusCallback(m_connection, previous); };
    auto closeRequest = [&] {
        if (request != nullptr) inet.closeHandle(request);
        request = nullptr;
    };

    LPCWSTR accepted[] = {u"text/xml", nullptr};
    DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
    if (m_secure) flags |= INTERNET_FLAG_SECURE;
    RequestContext* context = RequestContext::Create(&request);
    HINTERNET opened = inet.openRequest(m_connection, u"POST", m_objectPath.c_str(), nullptr, nullptr, accepted, flags,
                                        context->Value());
    if (opened == nullptr) {
        const DWORD error = GetLastError();
        context->ReleaseIfNotCreated(opened);
        restore();
        Fail(static_cast<LONG>(error), u"Unable to send request");
        return false;
    }
    context->PublishHandle(opened);
    if (waitWithMessages && !WaitForFlag(context->handleCreated, 0, true)) {
        closeRequest();
        restore();
        Fail(-2, u"Cancelled by user.");
        return false;
    }

    static const WCHAR kHeaders[] = u"Content-Type: text/xml\r\n";
    bool sent = false;
    DWORD sendError = 0;
    if (waitWithMessages) {
        context->requestComplete.store(false);
        if (inet.sendRequest(request, kHeaders, static_cast<DWORD>(-1), const_cast<char*>(text.data()),
                             static_cast<DWORD>(text.size()))) {
            sent = true;
        } else if (GetLastError() == ERROR_IO_PENDING) {
            if (!WaitForFlag(context->requestComplete, 0, true)) {
                closeRequest();
                restore();
                Fail(-2, u"Cancelled by user.");
                return false;
            }
            sent = context->result.load() != 0;
            sendError = context->error.load();
        } else {
            sendError = GetLastError();
        }
    } else {
        sent = inet.sendRequest(request, kHeaders, static_cast<DWORD>(-1), const_cast<char*>(text.data()),
                                static_cast<DWORD>(text.size())) != FALSE;
        if (!sent) sendError = GetLastError();
    }
    if (!sent) {
        restore();
        closeRequest();
        Fail(static_cast<LONG>(sendError), u"Unable to send request");
        return false;
    }

    DWORD number = 0;
    DWORD size = sizeof(number);
    if (!inet.queryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &number, &size, nullptr)) {
        restore();
        closeRequest();
        Fail(-2, u"Unable to send request");
        return false;
    }
    if (number != 200) {
        restore();
        closeRequest();
        PmString message;
        message.Format(u"Invalid return code %d from server", static_cast<int>(number));
        Fail(-2, message.c_str());
        return false;
    }
    DWORD contentLength = 0;
    size = sizeof(contentLength);
    // A length past the bound is refused before anything is allocated: the
    // server's word is no measure of what memory may be taken.
    if (!inet.queryInfo(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &contentLength, &size, nullptr) ||
        contentLength > kMaxContentLength) {
        restore();
        closeRequest();
        Fail(-2, u"Invalid Content-Length from server");
        return false;
    }
    if (contentLength == 0) {
        restore();
        closeRequest();
        Fail(-3, u"Empty response from server");
        return false;
    }
    std::vector<char> body(static_cast<size_t>(contentLength) + 1, 0);
    DWORD have = 0;
    bool readFailed = false;
    while (have < contentLength) {
        DWORD got = 0;
        if (!inet.readFile(request, body.data() + have, contentLength - have, &got)) {
            readFailed = true;
            break;
        }
        if (got == 0) break;
        have += got;
    }
    restore();
    closeRequest();
    if (readFailed || have < contentLength) {
        Fail(-2, u"Unable to read response from server");
        return false;
    }
    return DecodeResponse(body.data(), have);
}

bool RpcCall::DecodeResponse(const char* body, size_t length) {
    // The parser is given a terminated copy and its byte count.
    std::vector<char> copy(body, body + length);
    copy.push_back(0);
    if (m_response != nullptr) XMLRPC_RequestFree(m_response, 1);
    m_response = IsWellFormedXml(body, length) ? XMLRPC_REQUEST_FromXML(copy.data(), static_cast<int>(length), nullptr)
                                               : nullptr;
    m_status = 0;
    m_errorText.Empty();
    m_success = true;
    XMLRPC_VALUE data = m_response != nullptr ? XMLRPC_RequestGetData(m_response) : nullptr;
    m_resultType = data != nullptr ? static_cast<int>(XMLRPC_GetValueTypeEasy(data)) : kNone;
    ClearResult();
    switch (m_resultType) {
        case kNone: Fail(-3, u"Invalid server response"); break;
        case kBase64: {
            const char* bytes = XMLRPC_GetValueBase64(data);
            const int count = XMLRPC_GetValueStringLen(data);
            const size_t n = bytes != nullptr && count > 0 ? static_cast<size_t>(count) : 0;
            // Two zero bytes end it as a UTF-16 text; one more when the count
            // is odd, so that the terminating character lies inside.
            m_base64Result.assign(n + ((n % 2) != 0 ? 3 : 2), 0);
            if (n > 0) std::memcpy(m_base64Result.data(), bytes, n);
            m_hasBase64 = true;
            m_base64Count = n;
            break;
        }
        case kBoolean: m_boolResult = XMLRPC_GetValueBoolean(data) != 0; break;
        case kInteger: m_intResult = XMLRPC_GetValueInt(data); break;
        case kString: m_stringResult = RpcWidenAnsi(XMLRPC_GetValueString(data)); break;
        case kStruct:
            for (XMLRPC_VALUE member = XMLRPC_VectorRewind(data); member != nullptr; member = XMLRPC_VectorNext(data)) {
                const char* name = XMLRPC_GetValueID(member);
                if (name == nullptr) continue;
                if (std::strcmp(name, "faultCode") == 0) {
                    m_status = XMLRPC_GetValueTypeEasy(member) == xmlrpc_type_int ? XMLRPC_GetValueInt(member) : 0;
                    m_success = false;
                } else if (std::strcmp(name, "faultString") == 0) {
                    m_errorText = RpcWidenAnsi(XMLRPC_GetValueString(member));
                    m_success = false;
                }
            }
            break;
        default: break;
    }
    return m_success;
}

bool RpcCall::GetStringResult(PmString& text) const {
    if (m_resultType != kString) return false;
    text = m_stringResult;
    return true;
}

bool RpcCall::GetIntResult(int& value) const {
    if (m_resultType != kInteger) return false;
    value = m_intResult;
    return true;
}

bool RpcCall::GetBoolResult(bool& value) const {
    if (m_resultType != kBoolean) return false;
    value = m_boolResult;
    return true;
}

bool RpcCall::GetBase64Result(const BYTE*& bytes, size_t& count) const {
    if (m_resultType != kBase64 || !m_hasBase64) return false;
    bytes = m_base64Result.data();
    count = m_base64Count;
    return true;
}

void RpcCall::ClearResult() {
    m_stringResult.Empty();
    m_boolResult = false;
    m_intResult = 0;
    m_base64Result.clear();
    m_hasBase64 = false;
    m_base64Count = 0;
}
