#include "registration/channels/StreamRPCToNet.h"

#include <memory>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/DeploymentHosts.h"
#include "registration/channels/Displayer.h"
#include "registration/channels/InternetLibrary.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/channels/RpcCall.h"
#include "registration/record/TextConversion.h"

namespace {

constexpr DWORD kRedirectReadLimit = 499;

bool IsTrailingSpace(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

HWND MainWindowOfApp() {
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
}

// Opens a handle through open and waits for its creation report; null when
// it was not made or the wait was given up (then closed).
template <class Open>
HINTERNET OpenAndWait(HINTERNET* target, Open open) {
    *target = nullptr;
    RequestContext* context = RequestContext::Create(target);
    HINTERNET made = open(context->Value());
    context->ReleaseIfNotCreated(made);
    if (made == nullptr) return nullptr;
    context->PublishHandle(made);
    if (!WaitForFlag(context->handleCreated, 0, true)) {
        WinInet().closeHandle(made);
        *target = nullptr;
        return nullptr;
    }
    *target = made;
    return made;
}

}  // namespace

StreamRPCToNet::StreamRPCToNet(Displayer* displayer) : m_displayer(displayer) { BindWinInet(); }

StreamRPCToNet::~StreamRPCToNet() { ResetHandles(); }

void StreamRPCToNet::ShowStatus(const PmString& text) {
    if (m_displayer != nullptr) m_displayer->WriteText(text.c_str(), true);
}

void StreamRPCToNet::ShowStatusText(const WCHAR* defaultText, int n) {
    const PmString text = GetTableText(defaultText, n, FieldTag("RFTP"));
    if (n == 2 || n == 4 || n == 9) m_failureText = text;
    ShowStatus(text);
}

void StreamRPCToNet::ResetHandles() {
    if (!IsWinInetBound()) return;
    CloseDocumentRequest();
    for (HINTERNET* handle : {&m_connection, &m_root}) {
        if (*handle != nullptr) WinInet().closeHandle(*handle);
        *handle = nullptr;
    }
}

void StreamRPCToNet::CloseDocumentRequest() {
    for (HINTERNET* handle : {&m_documentRequest, &m_documentConnection}) {
        if (*handle != nullptr) WinInet().closeHandle(*handle);
        *handle = nullptr;
    }
}

bool StreamRPCToNet::Connect(const PmString& redirectUrl) {
    ShowStatusText(u"Checking for Internet connection.", 1);
    if (!IsWinInetBound()) {
        ShowStatusText(u"Unable to open an Internet connection.", 2);
        return false;
    }
    const InternetEntries& inet = WinInet();
    if (IsOfflineByUser()) {
        const PmString question = GetTableText(
            u"To complete your registration, your computer needs to go online.\n\nDo you want to connect to the Internet?",
            10, FieldTag("RFTP"));
        if (MessageBoxW(nullptr, question.c_str(), u"Question", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            ShowStatusText(u"Unable to open an Internet connection.", 2);
            return false;
        }
        INTERNET_CONNECTED_INFO online{INTERNET_STATE_CONNECTED, 0};
        if (!inet.setOption(nullptr, INTERNET_OPTION_CONNECTED_STATE, &online, sizeof(online))) {
            ShowStatusText(u"Unable to open an Internet connection.", 2);
            return false;
        }
    }
    if (inet.attemptConnect(0) != 0) {
        ShowStatusText(u"Unable to open an Internet connection.", 2);
        return false;
    }
    ResetHandles();
    ShowStatusText(u"Attempting to connect to Internet.", 3);
    m_root = inet.open(u"Tamrelon", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_ASYNC);
    if (m_root == nullptr) {
        ShowStatusText(u"Unable to open an Internet connection.", 2);
        return false;
    }
    if (inet.setStatusCallback(m_root, &InternetStatusCallback) == INTERNET_INVALID_STATUS_CALLBACK) {
        ResetHandles();
        return false;
    }
    PmString serverUrl, documentHost;
    if (!ReadServerUrl(m_root, redirectUrl, serverUrl, documentHost)) {
        ShowStatusText(u"Unable to connect to site.", 4);
        ResetHandles();
        return false;
    }
    auto badUrl = [&] {
        ShowStatusText(u"Bad URL.", 9);
        ResetHandles();
        return false;
    };
    if (serverUrl.IsEmpty()) return badUrl();
    PmString start = serverUrl.Left(4);
    start.MakeLower();
    if (start.Compare(u"http") != 0) return badUrl();
    const int separator = serverUrl.Find(u"://");
    if (separator < 0) return badUrl();
    const PmString scheme = serverUrl.Left(separator);
    const PmString rest = serverUrl.Mid(separator + 3);
    // The document's URL must name a path of its own: the revision's "/"
    // appended to a bare host is none.
    const int slash = rest.Find(u'/');
    if (slash < 0 || slash == rest.GetLength() - 2) return badUrl();
    PmString host = rest.Left(slash);
    const PmString path = rest.Mid(slash);
    bool secure;
    if (scheme.Compare(u"http") == 0) secure = false;
    else if (scheme.Compare(u"https") == 0) secure = true;
    else return badUrl();
    int port = 0;
    const int colon = host.Find(u':');
    if (colon >= 0) {
        const PmString portText = host.Mid(colon + 1);
        host = host.Left(colon);
        for (int i = 0; i < portText.GetLength(); ++i) {
            const WCHAR c = portText.GetAt(i);
            if (c < u'0' || c > u'9' || port > 65535) {
                port = 0;
                break;
            }
            port = port * 10 + (c - u'0');
        }
        if (port > 65535) port = 0;
    }
    if (port == 0) port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    // The record goes only where the deployment or the document's own host
    // says: a document answered by someone else names no other server.
    PmString lowerHost = host;
    lowerHost.MakeLower();
    PmString lowerDocumentHost = documentHost;
    lowerDocumentHost.MakeLower();
    const bool trusted = IsDeployedServiceHost(lowerHost) ||
                         (!lowerDocumentHost.IsEmpty() && lowerHost.Compare(lowerDocumentHost.c_str()) == 0);
    if (host.IsEmpty() || !trusted) return badUrl();
    m_secure = secure;
    m_objectPath = path;
    m_host = host;
    m_port = port;
    const PmString hostCopy = host;
    HINTERNET made = OpenAndWait(&m_connection, [&](DWORD_PTR context) {
        return inet.connect(m_root, hostCopy.c_str(), static_cast<INTERNET_PORT>(port), nullptr, nullptr,
                            INTERNET_SERVICE_HTTP, 0, context);
    });
    if (made == nullptr) {
        ResetHandles();
        return false;
    }
    return true;
}

bool StreamRPCToNet::ReadServerUrl(HINTERNET root, const PmString& redirectUrl, PmString& serverUrl,
                                   PmString& documentHost) {
    serverUrl.Empty();
    documentHost.Empty();
    OpenDocumentRequest(root, redirectUrl);
    PmString answeredUrl = redirectUrl;
    if (m_documentRequest == nullptr) {
        answeredUrl = DeployedRedirectDocumentUrl();
        OpenDocumentRequest(root, answeredUrl);
    }
    if (m_documentRequest != nullptr) {
        std::vector<char> bytes(kRedirectReadLimit + 1, 0);
        DWORD read = 0;
        if (!WinInet().readFile(m_documentRequest, bytes.data(), kRedirectReadLimit, &read)) {
            CloseDocumentRequest();
            return false;
        }
        bytes[read] = 0;
        if (read == 0) {
            serverUrl = DeployedFallbackServerUrl();
        } else {
            std::unique_ptr<WCHAR[]> wide(AnsiToWide(bytes.data()));
            serverUrl = PmString(wide.get());
            // The host of the document that answered.
            std::vector<WCHAR> hostBuffer(static_cast<size_t>(answeredUrl.GetLength()) + 1, 0);
            URL_COMPONENTSW parts{};
            parts.dwStructSize = sizeof(parts);
            parts.lpszHostName = hostBuffer.data();
            parts.dwHostNameLength = static_cast<DWORD>(hostBuffer.size());
            if (WinInet().crackUrl(answeredUrl.c_str(), 0, 0, &parts)) documentHost = PmString(hostBuffer.data());
        }
        CloseDocumentRequest();
    } else {
        serverUrl = DeployedFallbackServerUrl();
    }
    int end = serverUrl.GetLength();
    while (end > 0 && IsTrailingSpace(serverUrl.GetAt(end - 1))) --end;
    serverUrl = serverUrl.Left(end) + PmString(u"/2");
    return true;
}

void StreamRPCToNet::OpenDocumentRequest(HINTERNET root, const PmString& url) {
    CloseDocumentRequest();
    if (url.IsEmpty()) return;
    const InternetEntries& inet = WinInet();
    const size_t size = static_cast<size_t>(url.GetLength()) + 1;
    std::vector<WCHAR> host(size, 0), path(size, 0);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(size);
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(size);
    if (!inet.crackUrl(url.c_str(), 0, 0, &parts)) return;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return;
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    if (OpenAndWait(&m_documentConnection, [&](DWORD_PTR context) {
            return inet.connect(root, host.data(), parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, context);
        }) == nullptr)
        return;
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION;
    if (secure) flags |= INTERNET_FLAG_SECURE;
    RequestContext* context = nullptr;
    {
        m_documentRequest = nullptr;
        context = RequestContext::Create(&m_documentRequest);
        HINTERNET made = inet.openRequest(m_documentConnection, u"GET", path.data(), nullptr, nullptr, nullptr, flags,
                                          context->Value());
        context->ReleaseIfNotCreated(made);
        if (made == nullptr) {
            CloseDocumentRequest();
            return;
        }
        context->PublishHandle(made);
        if (!WaitForFlag(context->handleCreated, 0, true)) {
            CloseDocumentRequest();
            return;
        }
        m_documentRequest = made;
    }
    for (int tries = 0;; ++tries) {
        context->requestComplete.store(false);
        if (!inet.sendRequest(m_documentRequest, nullptr, 0, nullptr, 0)) {
            if (GetLastError() != ERROR_IO_PENDING) {
                CloseDocumentRequest();
                return;
            }
            if (!WaitForFlag(context->requestComplete, 0, true)) {
                CloseDocumentRequest();
                return;
            }
        }
        DWORD status = 0, length = sizeof(status);
        if (!inet.queryInfo(m_documentRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length,
                            nullptr)) {
            CloseDocumentRequest();
            return;
        }
        if (status == 407 &&
            inet.errorDlg(MainWindowOfApp(), m_documentRequest, context->error.load(),
                          FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS |
                              FLAGS_ERROR_UI_FLAGS_GENERATE_DATA,
                          nullptr) == ERROR_INTERNET_FORCE_RETRY)
            continue;
        if (status >= 300) CloseDocumentRequest();
        return;
    }
}

bool StreamRPCToNet::GenerateRegToken(const PmString& productCode, PmString& token) {
    RpcCall call(m_connection, m_objectPath, PmString(u"generateRegToken"), m_secure);
    call.AddStringParam(productCode);
    return call.Execute(true) && call.GetStringResult(token);
}

bool StreamRPCToNet::SendRegistration(PmStrStream& recordStream) {
    m_failureStatus = 0;
    const PmString record(recordStream.Str().c_str());
    PmString productCode;
    const int prod = record.Find(u"PROD:");
    if (prod >= 0) productCode = record.Mid(prod + 5, 4);
    RpcCall call(m_connection, m_objectPath, PmString(u"sendRegistration"), m_secure);
    call.AddBase64Param(productCode);
    call.AddBase64Param(record);
    if (!call.Execute(true)) {
        m_failureStatus = call.GetStatus();
        return false;
    }
    PmString answer;
    if (call.GetStringResult(answer)) m_resultText = answer;
    return true;
}

bool StreamRPCToNet::AssociateData(const PmString& productCode, const PmString& token, const PmString& name,
                                   const PmString& data) {
    RpcCall call(m_connection, m_objectPath, PmString(u"associateDataWithRegistration"), m_secure);
    call.AddBase64Param(productCode);
    call.AddBase64Param(token);
    call.AddStringParam(name);
    call.AddBase64Param(data);
    return call.Execute(true);
}
