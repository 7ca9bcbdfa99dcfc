#include "registration/channels/TapiHayes.h"

TapiHayes::TapiHayes(const PmString& name) : HayesDevice(name) {}

TapiHayes::~TapiHayes() { HangUp(); }

bool TapiHayes::Dial(const char* number, void*) {
    SetNumberToDial(number);
    Trace(u"About to call number");
    PmString wide;
    for (const char* p = m_dialString; *p; ++p) wide += static_cast<WCHAR>(static_cast<unsigned char>(*p));
    Trace(wide);
    if (!m_lineManager->MakeCall(m_dialString, m_lineId)) {
        Trace(u"Tapi did not connect to number");
        return false;
    }
    m_port = m_lineManager->GetCommHandle();
    Trace(u"About to open device");
    Configure();
    Trace(u"Back from OpenX");
    Trace(m_port != nullptr ? u"Unit is valid" : u"Unit NOT Valid ! ! ! ");
    m_connected = 1;
    m_lineTail.clear();
    return true;
}

int TapiHayes::HangUp() {
    m_lineManager->Shutdown();
    m_port = nullptr;
    m_connected = 0;
    return 0;
}
