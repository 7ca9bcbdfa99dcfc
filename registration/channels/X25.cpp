#include "registration/channels/X25.h"

#include <memory>

#include "platform/windows/WinResource.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/CommDevice.h"
#include "registration/channels/DeploymentHosts.h"
#include "registration/channels/HayesDevice.h"
#include "registration/record/TextConversion.h"
#include "registration/channels/TransferPump.h"

namespace {

constexpr short kDialogue = static_cast<short>(kX25DialogueResource);

bool X25DialoguePresent() {
    HINSTANCE module = AfxGetResourceHandle();
    if (module == nullptr) module = GetModuleHandleW(nullptr);
    const WCHAR* text = nullptr;
    return LoadStringW(module, kX25DialogueResource, reinterpret_cast<LPWSTR>(&text), 0) > 0;
}

}  // namespace

void X25::Send(short entry, char append, bool scrambled, bool secret) {
    // The identification's bytes never reach the trace in the clear.
    m_device->SetDumpMasked(secret);
    m_device->SendIndirectString(kDialogue, entry, append, scrambled);
    m_device->SetDumpMasked(false);
}

bool X25::Await(short entry, long hundredths, long quietTenths) {
    std::unique_ptr<char[]> awaited(WideToAnsi(GetCStringInd(kDialogue, entry).c_str()));
    return m_device->WaitForString(awaited.get(), hundredths, quietTenths) == 0;
}

int X25::Logon() {
    if (m_device == nullptr) return 0;
    m_device->Trace(PmString(u"Starting X25 logon"));
    if (!m_device->IsConnected()) return 0;
    m_device->Trace(PmString(u"Modem ConnectStat is true"));
    m_device->ShowTraceStatus(PmString(u"Connected - Starting X25 Login"));
    if (!X25DialoguePresent()) {
        m_device->Trace(PmString(u"The X25 dialogue is missing"));
        return kPromptMissing;
    }
    Send(10, '\r', false, false);
    m_device->Trace(PmString(u"Dots are sent"));
    DelayTenths(20);
    if (!Await(15, 300, 10)) return kPromptMissing;
    m_device->Trace(PmString(u"Waiting for response"));
    m_device->ShowTraceStatus(PmString(u"Got Net Logon String"));
    DelayTenths(20);
    Send(1, ' ', false, true);
    Send(2, '\r', true, true);
    m_device->ShowTraceStatus(PmString(u"Sending NUI's"));
    DelayTenths(10);
    if (!Await(16, 300, 0)) return kPromptMissing;
    Send(3, '\r', true, true);
    if (!Await(18, 300, 0)) return kPromptMissing;
    for (short entry = 4; entry <= 6; ++entry) {
        Send(entry, '\r', false, false);
        DelayTenths(5);
        m_device->TossInput(1, 100);
    }
    Send(9, '\r', false, false);
    m_device->ShowTraceStatus(PmString(u"Waiting for Final X25 Connected Msg"));
    DelayTenths(10);
    if (!Await(17, 1200, 10)) return kPromptMissing;
    m_device->ShowTraceStatus(PmString(u"X25 Connected"));
    return 0;
}
