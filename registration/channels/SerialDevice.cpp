#include "registration/channels/SerialDevice.h"

#include "platform/network/WinComm.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"
#include "registration/channels/Displayer.h"
#include "registration/channels/TransferPump.h"

namespace {

constexpr DWORD kSerialSpeeds[] = {CBR_1200, CBR_2400, CBR_4800, CBR_9600, CBR_19200, CBR_38400};

// One transfer with its own completion event; the Win32 result.
bool CompleteSerialTransfer(HANDLE port, BOOL started, OVERLAPPED& overlapped, DWORD& done) {
    if (!started && GetLastError() == ERROR_IO_PENDING) started = GetOverlappedResult(port, &overlapped, &done, TRUE);
    return started != FALSE;
}

}  // namespace

SerialDevice::SerialDevice(const PmString& name) : CommDevice(name) {}

SerialDevice::~SerialDevice() { SerialDevice::Close(); }

void SerialDevice::ShowLastError() {
    if (IsTracing() && m_status != nullptr) m_status->WriteLastError();
}

int SerialDevice::Open() {
    const PmString name = m_name.IsEmpty() ? PmString(u"COM1:") : m_name;
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr);
    m_port = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    return Configure();
}

int SerialDevice::Configure() {
    if (m_port == nullptr) {
        ShowLastError();
        return kCommPortError;
    }
    if (IsTracing() && m_status != nullptr) DumpPortStatus(m_status);
    DCB state{};
    state.DCBlength = sizeof(state);
    if (!GetCommState(m_port, &state)) {
        ShowLastError();
        Close();
        return kCommPortError;
    }
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 0xFFFFFFFFu;
    timeouts.WriteTotalTimeoutMultiplier = 15;
    timeouts.WriteTotalTimeoutConstant = 100;
    if (!SetCommTimeouts(m_port, &timeouts)) {
        ShowLastError();
        return kCommPortError;
    }
    return 0;
}

int SerialDevice::Close() {
    if (m_port != nullptr) {
        CloseHandle(m_port);
        m_port = nullptr;
        m_cancel = false;
    }
    return 0;
}

int SerialDevice::SendPtr(const BYTE* bytes, LONG count) {
    int result = 0;
    if (m_port == nullptr) {
        Trace(u"About to SendPtr bad handle");
    } else {
        Trace(u"About to SendPtr");
        OVERLAPPED overlapped{};
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        DWORD written = 0;
        const BOOL started = WriteFile(m_port, bytes, static_cast<DWORD>(count > 0 ? count : 0), &written, &overlapped);
        const bool ok = CompleteSerialTransfer(m_port, started, overlapped, written);
        if (overlapped.hEvent != nullptr) CloseHandle(overlapped.hEvent);
        if (m_port == nullptr) Trace(u"Bad Handle @ SerialDevice::SendPtr");
        if (ok) DumpBytes(u"Sent", bytes, count);
        else result = kCommPortError;
    }
    bool cancelled = false;
    if (PumpPendingMessages(&cancelled) || m_cancel) {
        m_cancel = true;
        result = kCommCancelled;
    }
    return result;
}

int SerialDevice::ReadRaw(BYTE* buffer, LONG count, LONG* read) {
    if (read != nullptr) *read = 0;
    const LONG queued = BytesWaiting();
    if (queued > 0 && count > 0 && m_port != nullptr) {
        const LONG wanted = count < queued ? count : queued;
        PmString line;
        line.Format(u"\nAbout to Read %ld   @ %ld", static_cast<long>(wanted), static_cast<long>(ElapsedSeconds()));
        Trace(line);
        OVERLAPPED overlapped{};
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        DWORD got = 0;
        const BOOL started = ReadFile(m_port, buffer, static_cast<DWORD>(wanted), &got, &overlapped);
        const bool ok = CompleteSerialTransfer(m_port, started, overlapped, got);
        if (overlapped.hEvent != nullptr) CloseHandle(overlapped.hEvent);
        if (!ok) return kCommPortError;
        DumpBytes(u"Rcvd", buffer, static_cast<LONG>(got));
        if (read != nullptr) *read = static_cast<LONG>(got);
        line.Format(u"Finished Reading %ld   @ %ld", static_cast<long>(got), static_cast<long>(ElapsedSeconds()));
        Trace(line);
        return 0;
    }
    bool cancelled = false;
    if (PumpPendingMessages(&cancelled)) m_cancel = true;
    return 0;
}

LONG SerialDevice::BytesWaiting() {
    if (m_port == nullptr) return 0;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(m_port, &errors, &status)) {
        if (GetLastError() == ERROR_INVALID_HANDLE) m_port = nullptr;
        return 0;
    }
    return static_cast<LONG>(status.cbInQue);
}

int SerialDevice::ResetDevice(int) {
    if (m_port != nullptr) {
        DWORD errors = 0;
        ClearCommError(m_port, &errors, nullptr);
    }
    m_cancel = false;
    return 0;
}

int SerialDevice::SetBaudRate(int index) {
    if (m_port == nullptr || index < 0 || index > 5) return 0;
    DCB state{};
    state.DCBlength = sizeof(state);
    if (GetCommState(m_port, &state)) {
        state.BaudRate = kSerialSpeeds[index];
        SetCommState(m_port, &state);
    }
    if (m_trace != nullptr) {
        PmString line;
        line.Format(u"Set Baud to %d", index);
        m_trace->WriteString(line, true);
    }
    return 0;
}

void SerialDevice::DumpPortStatus(Displayer* displayer) {
    if (displayer == nullptr || m_port == nullptr) return;
    DWORD lines = 0;
    GetCommModemStatus(m_port, &lines);
    DCB state{};
    state.DCBlength = sizeof(state);
    GetCommState(m_port, &state);
    PmString text;
    text.Format(u"CTS %d  DSR %d   Ring %d   RcvLine %d", (lines & MS_CTS_ON) ? 1 : 0, (lines & MS_DSR_ON) ? 1 : 0,
                (lines & MS_RING_ON) ? 1 : 0, (lines & MS_RLSD_ON) ? 1 : 0);
    displayer->WriteString(text, true);
    text.Format(u"Baud  %ld ", static_cast<long>(state.BaudRate));
    displayer->WriteString(text, true);
    text.Format(u"Parity  %d   OutCTS %d   OutDSR %d  ", static_cast<int>(state.fParity),
                static_cast<int>(state.fOutxCtsFlow), static_cast<int>(state.fOutxDsrFlow));
    displayer->WriteString(text, true);
    text.Format(u"DTR ctrl %d   sensitivity %d", static_cast<int>(state.fDtrControl),
                static_cast<int>(state.fDsrSensitivity));
    displayer->WriteString(text, true);
    text.Format(u"XOnOff Out %d  XonOff In %d   RTS %d", static_cast<int>(state.fOutX), static_cast<int>(state.fInX),
                static_cast<int>(state.fRtsControl));
    displayer->WriteString(text, true);
}
