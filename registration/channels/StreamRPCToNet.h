#pragma once
// The transport of one internet registration: going online with the user's
// consent, the server found through its redirect document, the server
// connection, and the registration service's three methods on it.
#include "platform/network/WinInet.h"
#include "registration/script/PmString.h"

class Displayer;
class PmStrStream;

class StreamRPCToNet {
public:
    explicit StreamRPCToNet(Displayer* displayer);
    virtual ~StreamRPCToNet();
    StreamRPCToNet(const StreamRPCToNet&) = delete;
    StreamRPCToNet& operator=(const StreamRPCToNet&) = delete;

    // Finds the server through redirectUrl (or the built-in document) and
    // connects to it; false with every handle closed.
    bool Connect(const PmString& redirectUrl);
    bool GenerateRegToken(const PmString& productCode, PmString& token);
    // The record stream's text, and as product code at most the four
    // characters after its first "PROD:".
    bool SendRegistration(PmStrStream& recordStream);
    bool AssociateData(const PmString& productCode, const PmString& token, const PmString& name,
                       const PmString& data);

    PmString GetResult() const { return m_resultText; }
    LONG GetFailureStatus() const { return m_failureStatus; }
    const PmString& GetObjectPath() const { return m_objectPath; }
    bool IsSecure() const { return m_secure; }
    const PmString& GetHost() const { return m_host; }
    HINTERNET GetConnection() const { return m_connection; }
    int GetPort() const { return m_port; }

    void ShowStatus(const PmString& text);
    // Entry n of "RFTP", or the default text.
    void ShowStatusText(const WCHAR* defaultText, int n);
    // The last of the connection's failure texts shown (RFTP 2, 4 or 9);
    // empty when none was.
    const PmString& GetFailureText() const { return m_failureText; }
    void ResetHandles();

    // The server URL the redirect document (or the built-in settings) give,
    // with the protocol revision appended; false when the document's read
    // failed. documentHost receives the host of the document that answered
    // (empty when the built-in server was taken).
    bool ReadServerUrl(HINTERNET root, const PmString& redirectUrl, PmString& serverUrl, PmString& documentHost);

private:
    // Leaves an open GET of url in m_documentRequest when it answered below 300.
    void OpenDocumentRequest(HINTERNET root, const PmString& url);
    void CloseDocumentRequest();

    Displayer* m_displayer;
    PmString m_failureText;
    HINTERNET m_root = nullptr;
    HINTERNET m_connection = nullptr;
    HINTERNET m_documentRequest = nullptr;
    HINTERNET m_documentConnection = nullptr;
    PmString m_host;
    int m_port = 0;
    PmString m_objectPath;
    bool m_secure = false;
    PmString m_resultText;
    LONG m_failureStatus = 0;
};
