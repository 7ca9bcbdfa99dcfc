#include "registration/channels/TapiSerial.h"

TapiSerial::TapiSerial(const PmString& name) : SerialDevice(name), m_lineManager(new ComLineMgr()) {
    ComLineMgr::SetStatusCallback(&TapiSerial::ComMgrCallback, this);
}

TapiSerial::~TapiSerial() {
    // The manager closes the call's handle; the port must not close it again.
    if (m_port != nullptr && m_port == m_lineManager->GetCommHandle()) m_port = nullptr;
    m_lineManager->Shutdown();
}

void TapiSerial::ComMgrCallback(const WCHAR* text, void* device) {
    auto* self = static_cast<TapiSerial*>(device);
    if (self == nullptr) return;
    if (text == nullptr) {
        self->Trace(u"Line Dead in ComMgrCallback");
        self->LineDropped();
        return;
    }
    self->Trace(text);
    self->ShowStatus(text);
    self->SetLastLineStatus(text);
}

void TapiSerial::LineDropped() {
    Trace(u"Tapi Closed by itself");
    m_port = nullptr;
    m_cancel = true;
}

void TapiSerial::SetCancelFlag(bool* flag) { m_lineManager->SetCancelFlag(flag); }

int TapiSerial::Open() {
    if (!m_lineManager->MakeCall(m_dialString, -1)) return kCommPortError;
    m_port = m_lineManager->GetCommHandle();
    return Configure();
}
