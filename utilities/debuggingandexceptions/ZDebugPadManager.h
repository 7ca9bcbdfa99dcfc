#pragma once
// Delivers debug lines to the external debug-pad viewer: the top-level
// window of class "MvzTraceWindow". Each line is sent as WM_COPYDATA whose
// dwData is the registered message "*WM_TRACE_MSG_2_RECEIVER_FREES_ATOM"
// and whose data is the UTF-16 text with its terminator; the viewer answers
// TRUE. Whether the viewer exists is decided once, on the first line.
#include "CZString.h"
#include "KqUtilApi.h"
#include "platform/WinTypes.h"

class KQUTIL_API ZDebugPadManager {
public:
    ZDebugPadManager();
    virtual ~ZDebugPadManager();
    ZDebugPadManager(const ZDebugPadManager&) = delete;
    ZDebugPadManager& operator=(const ZDebugPadManager&) = delete;

    // Texts of 256 characters or more go as pieces of 255. Nonzero while
    // the viewer is reachable.
    int AppendDebugMsg(const CZString& text);
    void Dump() const {}

    // How long one line may wait for a viewer that does not read its queue;
    // a viewer that misses it is given up for the rest of the process.
    static const UINT kSendTimeoutMilliseconds = 2000;

protected:
    int AppendLine(const CZString& text);

private:
    void FindViewer();

    volatile LONG m_initialized;
    volatile LONG m_available;
    HWND m_viewerWindow;
    UINT m_registeredMessage;
};
