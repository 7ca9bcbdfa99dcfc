#include "registration/channels/ComLineMgr.h"

#include <cstring>
#include <vector>

#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/system/WinTime.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CWinApp.h"
#include "registration/script/FieldTag.h"
#include "registration/script/PmStringList.h"
#include "registration/script/PmStringTable.h"
#include "registration/channels/TransferPump.h"

namespace {

constexpr DWORD kLineLowVersion = 0x00010000u;
constexpr DWORD kLineHighVersion = 0x00010004u;

ComLineMgr*& CurrentManager() {
    static ComLineMgr* current = nullptr;
    return current;
}

struct StatusCallback {
    ComLineStatusCallback callback = nullptr;
    void* device = nullptr;
};

StatusCallback& TheStatusCallback() {
    static StatusCallback callback;
    return callback;
}

PmString Cmgr(long entry, const WCHAR* builtIn) { return GetTableText(builtIn, entry, FieldTag("CMGR")); }

}  // namespace

void CALLBACK lineCallbackFunc(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                               DWORD_PTR param3) {
    if (ComLineMgr* manager = CurrentManager()) manager->ComCallBack(device, message, instance, param1, param2, param3);
}

ComLineMgr::ComLineMgr() {
    CurrentManager() = this;
    m_callStatus.reset(new BYTE[kCallStatusSize]());
    reinterpret_cast<LINECALLSTATUS*>(m_callStatus.get())->dwTotalSize = kCallStatusSize;
}

ComLineMgr::~ComLineMgr() {
    Shutdown();
    if (CurrentManager() == this) CurrentManager() = nullptr;
    TheStatusCallback() = StatusCallback();
}

ComLineMgr* ComLineMgr::Current() { return CurrentManager(); }

void ComLineMgr::SetStatusCallback(ComLineStatusCallback callback, void* device) {
    TheStatusCallback().callback = callback;
    TheStatusCallback().device = device;
}

void ComLineMgr::Trace(const PmString& text) {
    if ((m_traceFlags & 1) && TheStatusCallback().callback != nullptr)
        TheStatusCallback().callback(text.c_str(), TheStatusCallback().device);
}

void ComLineMgr::ReportStatus(const WCHAR* text) {
    if (TheStatusCallback().callback != nullptr) TheStatusCallback().callback(text, TheStatusCallback().device);
}

void ComLineMgr::ReportEnd(const PmString& reason) {
    if (m_endReason.IsEmpty()) m_endReason = reason;
    ReportStatus(reason.c_str());
}

LINECALLPARAMS* ComLineMgr::CallParams() {
    if (!m_callParams) {
        m_callParams.reset(new BYTE[kCallParamsSize]());
        auto* params = reinterpret_cast<LINECALLPARAMS*>(m_callParams.get());
        params->dwTotalSize = kCallParamsSize;
        params->dwBearerMode = LINEBEARERMODE_VOICE;
        params->dwMinRate = 2400;
        params->dwMaxRate = 9600;
        params->dwMediaMode = LINEMEDIAMODE_DATAMODEM;
        params->dwCallParamFlags = 0;
        params->dwAddressMode = LINEADDRESSMODE_ADDRESSID;
        params->dwAddressID = 0;
    }
    return reinterpret_cast<LINECALLPARAMS*>(m_callParams.get());
}

bool ComLineMgr::Initialize(LONG& status) {
    if (m_app != nullptr) return true;
    CWinApp* app = AfxGetApp();
    status = lineInitialize(&m_app, app != nullptr ? app->m_hInstance : nullptr, &lineCallbackFunc,
                            "Registration Line Mgr", &m_deviceCount);
    if (status != 0 || m_deviceCount == 0) {
        if (m_app != nullptr) lineShutdown(m_app);
        m_app = nullptr;
        if (status == 0) status = LINEERR_NODRIVER;
        return false;
    }
    return true;
}

bool ComLineMgr::Negotiate(LONG lineId, DWORD& version, LONG& status) {
    LINEEXTENSIONID extension{};
    status = lineNegotiateAPIVersion(m_app, static_cast<DWORD>(lineId), kLineLowVersion, kLineHighVersion, &version, &extension);
    return status == 0;
}

PmStringList* ComLineMgr::GetModemList() {
    LONG status = 0;
    if (!Initialize(status)) return nullptr;
    DWORD version = 0;
    if (!Negotiate(0, version, status)) return nullptr;
    auto* list = new PmStringList();
    for (DWORD device = 0; device < m_deviceCount; ++device) {
        std::vector<BYTE> buffer(kDevCapsSize, 0);
        reinterpret_cast<LINEDEVCAPS*>(buffer.data())->dwTotalSize = kDevCapsSize;
        LONG result = lineGetDevCaps(m_app, device, version, 0, reinterpret_cast<LINEDEVCAPS*>(buffer.data()));
        const DWORD needed = reinterpret_cast<LINEDEVCAPS*>(buffer.data())->dwNeededSize;
        if (result == 0 && needed > buffer.size()) {
            buffer.assign(needed, 0);
            reinterpret_cast<LINEDEVCAPS*>(buffer.data())->dwTotalSize = needed;
            result = lineGetDevCaps(m_app, device, version, 0, reinterpret_cast<LINEDEVCAPS*>(buffer.data()));
        }
        if (!CheckResult(result)) continue;
        const auto* caps = reinterpret_cast<const LINEDEVCAPS*>(buffer.data());
        if (!(caps->dwMediaModes & LINEMEDIAMODE_DATAMODEM)) continue;
        std::string name;
        if (caps->dwLineNameSize > 0 && caps->dwLineNameOffset >= sizeof(LINEDEVCAPS) &&
            caps->dwLineNameOffset + caps->dwLineNameSize <= caps->dwTotalSize &&
            caps->dwLineNameOffset + caps->dwLineNameSize <= buffer.size()) {
            const char* text = reinterpret_cast<const char*>(buffer.data() + caps->dwLineNameOffset);
            name.assign(text, strnlen(text, caps->dwLineNameSize));
        }
        PmString wide;
        for (char c : name) wide += static_cast<WCHAR>(static_cast<unsigned char>(c));
        PmString entry;
        entry.Format(u"%s^%u", wide.c_str(), static_cast<unsigned>(device));
        list->Add(entry);
    }
    if (list->GetCount() == 0) list->Add(Cmgr(30, u"No Modem Available^-1"));
    return list;
}

bool ComLineMgr::CheckResult(LONG result) {
    switch (result) {
    case 0: return true;
    case LINEERR_INIFILECORRUPT:
    case LINEERR_INVALCARD:
    case LINEERR_INVALLOCATION: Trace(u"The values in the INI file are invalid\n"); break;
    case LINEERR_NODRIVER: Trace(u"There is a problem with your Telephoney device driver\n"); break;
    case LINEERR_NOMEM: Trace(u"Out of memory. Cancelling action\n"); break;
    case LINEERR_OPERATIONFAILED: Trace(u"The TAPI operation failed\n"); break;
    case LINEERR_RESOURCEUNAVAIL: Trace(u"A TAPI resource is unavailable at this time\n"); break;
    case LINEERR_NOMULTIPLEINSTANCE: Trace(u"Remove one of your copies of your Telephony diriver\n"); break;
    default: break;
    }
    return false;
}

bool ComLineMgr::OpenLine(LONG& status, LONG lineId) {
    Trace(u"About to lineInit");
    if (!Initialize(status)) return false;
    PmString line;
    line.Format(u"Got line app %lX     about to negotiate", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(m_app)));
    Trace(line);
    DWORD version = 0;
    const bool agreed = Negotiate(lineId, version, status);
    line.Format(u"Negotiated version %lX with stat %lX", static_cast<unsigned long>(version),
                static_cast<unsigned long>(status));
    Trace(line);
    if (!agreed) return false;
    if (m_line == nullptr) {
        Trace(u"About to open line");
        status = lineOpen(m_app, static_cast<DWORD>(lineId), &m_line, version, 0, reinterpret_cast<DWORD_PTR>(this),
                          LINECALLPRIVILEGE_NONE, LINEMEDIAMODE_DATAMODEM, CallParams());
        if (status != 0) {
            m_line = nullptr;
            MessageBoxW(nullptr, u"A phone line could not be opened", nullptr, MB_OK);
            return false;
        }
        line.Format(u"Got the line %lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(m_line)));
        Trace(line);
    }
    return m_line != nullptr;
}

bool ComLineMgr::MakeCall(const char* number, LONG lineId) {
    Trace(u"Checking Line Available");
    m_callEnded = false;
    m_endReason = PmString();
    LONG status = 0;
    if (!OpenLine(status, lineId)) {
        ReportEnd(Cmgr(29, u"There is no line available. Make sure it is not in use or check modem settings."));
        return false;
    }
    CallParams()->dwAddressMode = 0;
    Trace(u"About to call number");
    std::string dialable = number != nullptr ? number : "";
    // The number through the line's dialling rules, when it can be.
    std::vector<BYTE> idBuffer(sizeof(VARSTRING) + 64, 0);
    auto* id = reinterpret_cast<VARSTRING*>(idBuffer.data());
    id->dwTotalSize = static_cast<DWORD>(idBuffer.size());
    if (lineGetID(m_line, 0, nullptr, LINECALLSELECT_LINE, id, "tapi/line") == 0 && id->dwStringSize >= sizeof(DWORD)) {
        DWORD device = 0;
        std::memcpy(&device, idBuffer.data() + id->dwStringOffset, sizeof(device));
        std::vector<BYTE> out(sizeof(LINETRANSLATEOUTPUT) + 2 * (dialable.size() + 1) + 64, 0);
        auto* translated = reinterpret_cast<LINETRANSLATEOUTPUT*>(out.data());
        translated->dwTotalSize = static_cast<DWORD>(out.size());
        if (lineTranslateAddress(m_app, device, kLineHighVersion, dialable.c_str(), 0, 0, translated) == 0 &&
            translated->dwDialableStringSize > 0 &&
            translated->dwDialableStringOffset + translated->dwDialableStringSize <= out.size()) {
            const char* text = reinterpret_cast<const char*>(out.data() + translated->dwDialableStringOffset);
            dialable.assign(text, strnlen(text, translated->dwDialableStringSize));
        }
    }
    const LONG result = lineMakeCall(m_line, &m_call, dialable.c_str(), 0, CallParams());
    PmString line;
    line.Format(u"Back from Make call stat = %lX", static_cast<unsigned long>(static_cast<DWORD>(result)));
    Trace(line);
    if (result < 0) {
        m_call = nullptr;
        ReportEnd(LineErrorText(result));
        return false;
    }
    return WaitForConnect();
}

bool ComLineMgr::WaitForConnect() {
    m_replyResult = LINEERR_OPERATIONFAILED;
    const LONG start = ProcessClock();
    while (!m_callEnded && m_commHandle == nullptr && !(m_cancelFlag != nullptr && *m_cancelFlag)) {
        MSG message{};
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            // Nothing waiting: give the line's worker a moment.
            Sleep(1);
        }
        if (ProcessClock() - start > kConnectWaitMs) {
            // Nobody answered in time: said as the line says it.
            m_callEnded = true;
            ReportEnd(Cmgr(14, u"Disconnected: No answer."));
        }
    }
    return m_commHandle != nullptr;
}

void ComLineMgr::ComCallBack(DWORD device, DWORD message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR param2,
                             DWORD_PTR param3) {
    PmString line;
    line.Format(u"ComCallBack  dev:%lX   msg:%lX   p1:%lX  p2:%lX  p3:%lX", static_cast<unsigned long>(device),
                static_cast<unsigned long>(message), static_cast<unsigned long>(param1),
                static_cast<unsigned long>(param2), static_cast<unsigned long>(param3));
    Trace(line);
    switch (message) {
    case LINE_CALLSTATE:
        OnCallState(static_cast<DWORD>(param1), static_cast<DWORD>(param2), static_cast<DWORD>(param3));
        break;
    case LINE_CLOSE:
        m_line = nullptr;
        m_call = nullptr;
        ReportEnd(PmString(u"Line was closed"));
        ReportStatus(nullptr);
        CloseCommHandle();
        m_connected = false;
        break;
    case LINE_LINEDEVSTATE:
    case LINE_CREATE: break;
    case LINE_REPLY: OnReply(static_cast<LONG>(static_cast<DWORD>(param2))); break;
    default: Trace(u"lineCallbackFunc message ignored\n"); break;
    }
}

void ComLineMgr::OnReply(LONG result) {
    if (result == 0) {
        Trace(u"LINE_REPLY: successfully replied.\n");
    } else {
        PmString line;
        line.Format(u"LINE_REPLY error: %lX", static_cast<unsigned long>(static_cast<DWORD>(result)));
        Trace(line);
        Trace(LineErrorText(result));
        m_callEnded = true;
        if (m_endReason.IsEmpty()) m_endReason = LineErrorText(result);
    }
    m_replyReceived = true;
    m_replyResult = result;
}

void ComLineMgr::OnCallState(DWORD state, DWORD detail, DWORD privilege) {
    m_callState = state;
    m_stateSeen = true;
    if (privilege == LINECALLPRIVILEGE_MONITOR) {
        Trace(u"line given monitor privilege; closing\n");
        HangUp();
        return;
    }
    if (privilege == LINECALLPRIVILEGE_OWNER) {
        Trace(u"line given owner privilege; closing\n");
        HangUp();
    } else if (privilege != 0) {
        Trace(u"Unknown LINECALLPRIVILEGE message: closing\n");
        HangUp();
        return;
    }
    PmString text;
    switch (state) {
    case LINECALLSTATE_IDLE:
        text = Cmgr(6, u"Line is idle.");
        CloseCommHandle();
        m_connected = false;
        if (m_call != nullptr) {
            lineDeallocateCall(m_call);
            m_call = nullptr;
        }
        ReportEnd(text);
        ReportStatus(nullptr);
        Trace(u"Line idle\n");
        HangUp();
        break;
    case LINECALLSTATE_DIALTONE:
        text = Cmgr(2, u"Dial tone.");
        Trace(u"Dial tone.\n");
        break;
    case LINECALLSTATE_DIALING:
        text = Cmgr(3, u"Dialing call.");
        Trace(u"Dialing.\n");
        break;
    case LINECALLSTATE_RINGBACK:
        text = Cmgr(27, u"RingBack.");
        Trace(u"RingBack\n");
        break;
    case LINECALLSTATE_BUSY:
        text = Cmgr(5, u"Line is busy.");
        Trace(u"Line busy, shutting down.\n");
        m_callEnded = true;
        ReportEnd(text);
        HangUp();
        break;
    case LINECALLSTATE_SPECIALINFO:
        text = Cmgr(7, u"Special Info, probably couldn't dial number.");
        Trace(text + u"\n");
        m_callEnded = true;
        if (m_endReason.IsEmpty()) m_endReason = text;
        HangUp();
        break;
    case LINECALLSTATE_CONNECTED:
        if (m_connected) {
            text = Cmgr(21, u"Already Connected");
            break;
        }
        text = Cmgr(22, u"Connected.");
        m_connected = true;
        {
            std::vector<BYTE> buffer(1048, 0);
            auto* id = reinterpret_cast<VARSTRING*>(buffer.data());
            id->dwTotalSize = static_cast<DWORD>(buffer.size());
            if (lineGetID(nullptr, 0, m_call, LINECALLSELECT_CALL, id, "comm/datamodem") == 0 &&
                id->dwStringSize >= sizeof(HANDLE) && id->dwStringOffset + sizeof(HANDLE) <= buffer.size()) {
                HANDLE handle = nullptr;
                std::memcpy(&handle, buffer.data() + id->dwStringOffset, sizeof(handle));
                m_commHandle = handle;
            }
        }
        Trace(u"Connected!  Starting communications!\n");
        break;
    case LINECALLSTATE_PROCEEDING:
        text = Cmgr(4, u"Call is proceeding.");
        Trace(u"Proceeding\n");
        break;
    case LINECALLSTATE_DISCONNECTED: {
        struct Detail {
            DWORD mode;
            long entry;
            const WCHAR* text;
        } static const kDetails[] = {
            {LINEDISCONNECTMODE_NORMAL, 8, u"Remote party disconnected."},
            {LINEDISCONNECTMODE_UNKNOWN, 9, u"Disconnected: Unknown reason."},
            {LINEDISCONNECTMODE_REJECT, 10, u"Remote party rejected call."},
            {LINEDISCONNECTMODE_PICKUP, 11, u"Disconnected: Local phone picked up."},
            {LINEDISCONNECTMODE_FORWARDED, 12, u"Disconnected: Forwarded."},
            {LINEDISCONNECTMODE_BUSY, 13, u"Disconnected: Busy."},
            {LINEDISCONNECTMODE_NOANSWER, 14, u"Disconnected: No answer."},
            {LINEDISCONNECTMODE_BADADDRESS, 15, u"Disconnected: Bad address."},
            {LINEDISCONNECTMODE_UNREACHABLE, 16, u"Disconnected: Unreachable."},
            {LINEDISCONNECTMODE_CONGESTION, 17, u"Disconnected: Congestion."},
            {LINEDISCONNECTMODE_INCOMPATIBLE, 18, u"Disconnected: Incompatible."},
            {LINEDISCONNECTMODE_UNAVAIL, 19, u"Disconnected: Unavailable."},
            {LINEDISCONNECTMODE_NODIALTONE, 20, u"Disconnected: No dial tone."},
        };
        PmString reason = Cmgr(28, u"Disconnected: LINECALLSTATE; Bad Reason.");
        for (const Detail& known : kDetails)
            if (known.mode == detail) reason = Cmgr(known.entry, known.text);
        Trace(reason + u"\n");
        ReportEnd(reason);
        ReportStatus(nullptr);
        m_connected = false;
        m_callEnded = true;
        HangUp();
        return;
    }
    default: Trace(u"Unhandled LINECALLSTATE message\n"); return;
    }
    if (!text.IsEmpty()) ReportStatus(text);
}

void ComLineMgr::HangUp() {
    if (m_hangingUp) return;
    m_hangingUp = true;
    if (m_call != nullptr) {
        auto* status = reinterpret_cast<LINECALLSTATUS*>(m_callStatus.get());
        status->dwTotalSize = kCallStatusSize;
        if (lineGetCallStatus(m_call, status) == 0 && status->dwCallState != LINECALLSTATE_IDLE)
            lineDrop(m_call, nullptr, 0);
        for (int tries = 0; tries < 100; ++tries) {
            DelayTenths(1);
            if (lineDeallocateCall(m_call) == 0) break;
        }
    }
    m_callEnded = true;
    m_call = nullptr;
    CloseCommHandle();
    m_connected = false;
    m_hangingUp = false;
}

void ComLineMgr::Shutdown() {
    HangUp();
    if (m_line != nullptr) lineClose(m_line);
    m_line = nullptr;
    if (m_app != nullptr) lineShutdown(m_app);
    m_app = nullptr;
}

void ComLineMgr::CloseCommHandle() {
    if (m_commHandle != nullptr) CloseHandle(m_commHandle);
    m_commHandle = nullptr;
}

HANDLE ComLineMgr::TakeCommHandle() {
    HANDLE handle = m_commHandle;
    m_commHandle = nullptr;
    return handle;
}

PmString ComLineMgr::LineErrorText(LONG code) {
    switch (code) {
    case 0: return PmString();
    case LINEERR_CALLUNAVAIL:
        return Cmgr(23, u"The line is unavailable or in use.  Check Control Panels if necessary.");
    case LINEERR_RESOURCEUNAVAIL:
        return Cmgr(25, u"There is no line resource available. Check Control Panels if necessary.");
    case LINEERR_ADDRESSBLOCKED: return Cmgr(24, u"The line is blocked and can't be used");
    default: {
        // The table's text is not a format: only its "%X" is filled in.
        PmString text = Cmgr(26, u"An unknown line error has occurred %X");
        PmString number;
        number.Format(u"%X", static_cast<unsigned>(code));
        const int at = text.Find(u"%X");
        return at < 0 ? text : text.Left(at) + number + text.Mid(at + 2);
    }
    }
}
