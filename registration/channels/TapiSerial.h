#pragma once
// A serial device whose port is the communications handle of a telephony
// call: it owns a line manager, shows the line's status texts and is
// cancelled when the line drops.
#include <memory>

#include "registration/channels/ComLineMgr.h"
#include "registration/channels/SerialDevice.h"

class TapiSerial : public SerialDevice {
public:
    explicit TapiSerial(const PmString& name);
    ~TapiSerial() override;

    // Calls the dial string on line -1 and configures the connected call's
    // handle; -1 when it does not connect.
    int Open() override;
    // The line is gone: the handle is forgotten and the device cancelled.
    virtual void LineDropped();
    virtual void SetCancelFlag(bool* flag);
    virtual ComLineMgr* LineManager() { return m_lineManager.get(); }

    static void ComMgrCallback(const WCHAR* text, void* device);

protected:
    std::unique_ptr<ComLineMgr> m_lineManager;
};
