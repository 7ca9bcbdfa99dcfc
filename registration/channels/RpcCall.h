#pragma once
// One XML-RPC call over an open server connection of the internet library:
// the request built by xmlrpc-epi, posted, the HTTP answer checked and the
// response decoded into a status, an error text and one result.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/network/WinInet.h"
#include "registration/script/PmString.h"

struct _xmlrpc_request;
struct _xmlrpc_value;

class RpcCall {
public:
    // Value types of the response, as the library reports them.
    enum ResultType {
        kNone = 0, kEmpty, kBase64, kBoolean, kDateTime, kDouble, kInteger, kString, kArray, kMixed, kStruct
    };
    // The most a response body may declare; more is refused unread.
    static constexpr uint32_t kMaxContentLength = 16u * 1024u * 1024u;

    RpcCall(HINTERNET connection, const PmString& objectPath, const PmString& methodName, bool secure);
    ~RpcCall();
    RpcCall(const RpcCall&) = delete;
    RpcCall& operator=(const RpcCall&) = delete;

    void AddIntParam(int value);
    // The UTF-8 form of the text.
    void AddStringParam(const PmString& text);
    // The UTF-8 bytes of the text, base64-encoded on output.
    void AddBase64Param(const PmString& text);

    // Posts the request and decodes the answer; true for a parsed response
    // that is no fault. Asynchronous (waiting with messages, cancellable
    // through the transfer cancel flag) or synchronous.
    bool Execute(bool waitWithMessages);
    // Decodes a whole 200 answer's body as Execute does after reading it.
    bool DecodeResponse(const char* body, size_t length);

    LONG GetStatus() const { return m_status; }
    PmString GetErrorText() const { return m_errorText; }
    int GetResultType() const { return m_resultType; }
    bool GetStringResult(PmString& text) const;
    bool GetIntResult(int& value) const;
    bool GetBoolResult(bool& value) const;
    // The decoded bytes followed by two zero bytes; count excludes them.
    bool GetBase64Result(const BYTE*& bytes, size_t& count) const;
    void ClearResult();

    // The serialised request (for tests); empty when it cannot be made.
    std::vector<char> SerialiseRequest();

private:
    void Fail(LONG status, const WCHAR* text);

    HINTERNET m_connection;
    _xmlrpc_request* m_request = nullptr;
    _xmlrpc_value* m_parameters = nullptr;
    bool m_parametersAttached = false;
    _xmlrpc_request* m_response = nullptr;
    char* m_methodName = nullptr;
    PmString m_objectPath;
    bool m_success = false;
    LONG m_status = 0;
    PmString m_errorText;
    bool m_secure;
    int m_resultType = kNone;
    PmString m_stringResult;
    bool m_boolResult = false;
    int m_intResult = 0;
    std::vector<BYTE> m_base64Result;
    bool m_hasBase64 = false;
    size_t m_base64Count = 0;
};
