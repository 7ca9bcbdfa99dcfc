#pragma once
// The telephony line manager of the modem channel: lists the data modems,
// opens a line, places a data call, follows its states and keeps the
// communications handle of the connected call. One manager is current at a
// time; the line callback and the status callback are process-wide.
#include <cstdint>
#include <memory>

#include "platform/network/WinTapi.h"
#include "registration/script/PmString.h"

class PmStringList;

// A status text, or null for the line-dead notice.
using ComLineStatusCallback = void (*)(const WCHAR* text, void* device);

class ComLineMgr {
public:
    static constexpr DWORD kCallParamsSize = 1136;
    static constexpr DWORD kCallStatusSize = 1060;
    static constexpr DWORD kDevCapsSize = 1264;
    static constexpr LONG kConnectWaitMs = 50000;

    ComLineMgr();
    virtual ~ComLineMgr();
    ComLineMgr(const ComLineMgr&) = delete;
    ComLineMgr& operator=(const ComLineMgr&) = delete;

    // True once connected.
    virtual bool MakeCall(const char* number, LONG lineId);
    // True when a line is open; the TAPI result in status.
    virtual bool OpenLine(LONG& status, LONG lineId);

    // "name^device" entries of the data modems, or CMGR 30 alone; null when
    // TAPI cannot be initialised or no version agreed.
    PmStringList* GetModemList();
    void HangUp();
    void Shutdown();
    static void SetStatusCallback(ComLineStatusCallback callback, void* device);
    void Trace(const PmString& text);
    void ReportStatus(const WCHAR* text);
    // Reports why the call failed or ended, kept as the first such reason
    // of the call.
    void ReportEnd(const PmString& reason);
    void ComCallBack(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                     DWORD_PTR param3);
    void OnReply(LONG result);
    void OnCallState(DWORD state, DWORD detail, DWORD privilege);
    bool WaitForConnect();
    static PmString LineErrorText(LONG code);
    bool CheckResult(LONG result);

    void SetCancelFlag(bool* flag) { m_cancelFlag = flag; }
    void SetTraceFlags(DWORD flags) { m_traceFlags = flags; }
    HANDLE GetCommHandle() const { return m_commHandle; }
    // Forgets the handle without closing it (the device now owns it).
    HANDLE TakeCommHandle();
    bool IsConnected() const { return m_connected; }
    bool CallEnded() const { return m_callEnded; }
    // Why the last call did not connect or ended; empty while it holds.
    const PmString& EndReason() const { return m_endReason; }
    DWORD LastCallState() const { return m_callState; }
    LONG LastReply() const { return m_replyResult; }
    HLINE GetLine() const { return m_line; }
    HCALL GetCall() const { return m_call; }
    static ComLineMgr* Current();

private:
    bool Initialize(LONG& status);
    bool Negotiate(LONG lineId, DWORD& version, LONG& status);
    LINECALLPARAMS* CallParams();
    void CloseCommHandle();

    HLINEAPP m_app = nullptr;
    HLINE m_line = nullptr;
    HCALL m_call = nullptr;
    DWORD m_deviceCount = 0;
    std::unique_ptr<BYTE[]> m_callParams;
    std::unique_ptr<BYTE[]> m_callStatus;
    HANDLE m_commHandle = nullptr;
    DWORD m_callState = 0;
    LONG m_replyResult = 0;
    bool m_stateSeen = false;
    bool m_connected = false;
    bool m_replyReceived = false;
    bool m_hangingUp = false;
    bool m_callEnded = false;
    bool* m_cancelFlag = nullptr;
    DWORD m_traceFlags = 0;
    PmString m_endReason;
};

// The callback given to TAPI: forwards to the current manager.
void CALLBACK lineCallbackFunc(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                               DWORD_PTR param3);
