#pragma once
// The Hayes modem dialled through the telephony line: the device of the
// modem registration.
#include "registration/channels/HayesDevice.h"

class TapiHayes : public HayesDevice {
public:
    explicit TapiHayes(const PmString& name);
    ~TapiHayes() override;

    // Calls number on the line id; true once connected and configured.
    virtual bool Dial(const char* number, void* unused = nullptr);
    virtual int HangUp();
    virtual void ClearLineId() { m_lineId = -1; }
    void SetLineId(LONG lineId) { m_lineId = lineId; }
    LONG GetLineId() const { return m_lineId; }

private:
    LONG m_lineId = -1;
};
