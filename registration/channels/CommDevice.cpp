#include "registration/channels/CommDevice.h"

#include <cstring>
#include <vector>

#include "platform/process/WinThread.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"
#include "platform/system/WinTime.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/Displayer.h"
#include "registration/channels/Dumper.h"
#include "registration/record/TextConversion.h"
#include "registration/channels/TransferPump.h"

#ifndef KQ_DEPLOY_SCRAMBLE_KEY
#error "the deployment settings' scramble key is given by the build"
#endif

CommDevice::CommDevice(const PmString& name) {
    m_bufferSize = 1024;
    CommDevice::Reset();
    CommDevice::SetName(name);
}

CommDevice::~CommDevice() {
    // The derived device has closed its port by now; nothing is left to close.
}

void CommDevice::Reset() {
    m_port = nullptr;
    m_scratchIn.reset();
    m_scratchOut.reset();
    m_timeout = 0;
    m_name.Empty();
    m_status = nullptr;
    m_trace = nullptr;
    m_dumper = nullptr;
    m_traceEnabled = 0;
    m_cancel = false;
    std::memset(m_dialString, 0, sizeof(m_dialString));
    AllocBuffers();
}

void CommDevice::AllocBuffers() {
    if (m_bufferSize <= 0) return;
    m_scratchIn.reset(new BYTE[static_cast<size_t>(m_bufferSize)]);
    m_scratchOut.reset(new BYTE[static_cast<size_t>(m_bufferSize)]);
}

void CommDevice::Shutdown() {
    m_cancel = false;
    Close();
}

int CommDevice::SendString(const PmString& text) {
    return SendBytes(reinterpret_cast<const BYTE*>(text.c_str()), static_cast<LONG>(text.GetLength()) * 2);
}

LONG CommDevice::ReadSome(BYTE* buffer, LONG count, short tries) {
    for (int empty = 0;;) {
        LONG read = 0;
        if (ReadRaw(buffer, count, &read) == -1) {
            m_cancel = true;
            return kCommPortError;
        }
        if (m_cancel) return kCommCancelled;
        if (read > 0) return read;
        DelayTenths(1);
        if (++empty >= tries) return kCommTimedOut;
    }
}

LONG CommDevice::ComInMin(BYTE* buffer, LONG count, LONG tries) {
    Trace(u"Entering ComInMin");
    LONG total = 0;
    while (total < count) {
        const LONG piece = ReadSome(buffer + total, count - total, static_cast<short>(tries));
        if (piece < 1) return piece;
        total += piece;
        if (m_trace != nullptr) {
            m_trace->WriteText(u"In ComInMin up to ", false);
            PmString number;
            number.Format(u"%d", static_cast<int>(total));
            m_trace->WriteString(number, true);
        }
    }
    return total;
}

LONG CommDevice::ReadFully(BYTE* buffer, LONG count, LONG idleTenths) {
    LONG total = 0;
    LONG idle = 0;
    while (total < count) {
        LONG read = 0;
        ReadRaw(buffer + total, count - total, &read);
        if (read > 0) {
            total += read;
            idle = 0;
            continue;
        }
        if (m_cancel) return kCommCancelled;
        DelayTenths(1);
        if (++idle > idleTenths) {
            if (IsTracing() && m_trace != nullptr) m_trace->WriteText(u"**** Timed out in stream ****\r", false);
            buffer[total] = 0;
            return total;
        }
    }
    return total;
}

int CommDevice::WaitForString(const char* pattern, LONG hundredths, LONG quietTenths) {
    Timer timer;
    Trace(u"Waiting for....");
    const size_t length = pattern != nullptr ? std::strlen(pattern) : 0;
    size_t matched = 0;
    while (!m_cancel) {
        BYTE byte = 0;
        if (ReadSome(&byte, 1, 1) == 1 && length > 0) {
            if (byte == static_cast<BYTE>(pattern[matched])) ++matched;
            else matched = byte == static_cast<BYTE>(pattern[0]) ? 1 : 0;
            if (matched == length) {
                if (quietTenths != 0) TossInput(quietTenths, quietTenths * 10);
                Trace(u"Got Wait For String");
                return 0;
            }
        }
        if (timer.ElapsedHundredths() > hundredths) return kCommTimedOut;
    }
    return kCommCancelled;
}

int CommDevice::TossInput(LONG quietTenths, LONG limitHundredths) {
    Timer timer;
    const LONG saved = m_timeout;
    m_timeout = quietTenths;
    int result = 0;
    for (;;) {
        BYTE scratch[100];
        LONG dropped = 0;
        const int read = ReadRaw(scratch, sizeof(scratch), &dropped);
        PmString line;
        line.Format(u"Tossed %ld @ %ld", static_cast<long>(dropped), static_cast<long>(ProcessClock() / 1000));
        Trace(line);
        if (limitHundredths != 0 && timer.ElapsedHundredths() > limitHundredths) result = kCommTimedOut;
        if (read == -1) result = kCommPortError;
        DelayTenths(static_cast<int>(quietTenths / 10));
        if (dropped == 0 || result != 0) break;
    }
    m_timeout = saved;
    return result;
}

LONG CommDevice::SetTimeout(LONG value) {
    const LONG previous = m_timeout;
    m_timeout = value * 60 / 100;
    return previous;
}

void CommDevice::ShowStatus(const PmString& text) {
    if (m_status != nullptr) m_status->WriteString(text, true);
}

void CommDevice::ShowTraceStatus(const PmString& text) {
    if (IsTracing()) ShowStatus(text);
}

void CommDevice::Trace(const PmString& text) {
    if (m_trace != nullptr) m_trace->WriteString(text, true);
}

int CommDevice::SendIndirectString(short table, short entry, char append, bool scrambled) {
    PmString text = GetCStringInd(table, entry);
    // A logon secret (scrambled, or sent while the dump is masked) is shown as '*'.
    PmString shown = text;
    if (scrambled || m_dumpMasked)
        for (int i = 0; i < shown.GetLength(); ++i) shown.SetAt(i, u'*');
    PmString line;
    line.Format(u"Got the indirect string (%hd,%hd)=%s of len %ld", table, entry, shown.c_str(),
                static_cast<long>(text.GetLength()));
    Trace(line);
    if (scrambled) {
        WCHAR* buffer = text.GetBuffer(text.GetLength());
        UnscrambleText(buffer);
        text.ReleaseBuffer();
    }
    std::unique_ptr<char[]> narrow(WideToAnsi(text.c_str()));
    std::string bytes(narrow.get());
    if (bytes.empty()) return 0;
    if (append != 0) bytes += append;
    const bool wasMasked = m_dumpMasked;
    // A logon secret: its bytes never reach the dump in the clear.
    if (scrambled) m_dumpMasked = true;
    const int result = SendBytes(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()));
    m_dumpMasked = wasMasked;
    return result;
}

void CommDevice::SetNumberToDial(const char* number) {
    std::memset(m_dialString, 0, sizeof(m_dialString));
    if (number != nullptr) std::strncpy(m_dialString, number, sizeof(m_dialString) - 1);
}

void CommDevice::DumpBytes(const WCHAR* label, const BYTE* bytes, LONG count) {
    if (m_dumper == nullptr) return;
    if (m_dumpImage != nullptr && count == m_dumpImageCount) {
        m_dumper->Dump(label, m_dumpImage, count, ElapsedSeconds());
        return;
    }
    if (!m_dumpMasked) {
        m_dumper->Dump(label, bytes, count, ElapsedSeconds());
        return;
    }
    std::vector<BYTE> masked(static_cast<size_t>(count > 0 ? count : 0), static_cast<BYTE>('*'));
    m_dumper->Dump(label, masked.data(), count, ElapsedSeconds());
}

PmString GetCStringInd(short table, short entry) {
    HINSTANCE module = AfxGetResourceHandle();
    if (module == nullptr) module = GetModuleHandleW(nullptr);
    const WCHAR* text = nullptr;
    const int length = LoadStringW(module, static_cast<UINT>(static_cast<unsigned short>(table)),
                                   reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) {
        MessageBoxW(nullptr, u"GetCStringInd is missing resources", u"uh-oh", MB_OK);
        return PmString();
    }
    const PmString whole(text, length);
    int start = 0;
    for (int n = 1; n < entry; ++n) {
        const int feed = whole.Find(u'\n', start);
        if (feed < 0) return PmString();
        start = feed + 1;
    }
    const int end = whole.Find(u'\n', start);
    return end < 0 ? whole.Mid(start) : whole.Mid(start, end - start);
}

void UnscrambleText(WCHAR* text) {
    static const WCHAR kKey[] = {KQ_DEPLOY_SCRAMBLE_KEY};
    static_assert(sizeof(kKey) / sizeof(kKey[0]) == 8, "the scramble key has 8 characters");
    if (text == nullptr) return;
    for (int i = 0; text[i] != 0; ++i) text[i] = static_cast<WCHAR>(text[i] ^ kKey[i % 8]);
}
