#pragma once
// Delivers debug lines to the external debug-pad viewer: the top-level
// window of class "MvzTraceWindow". Each line becomes a global atom posted
// with the registered message "*WM_TRACE_MSG_2_RECEIVER_FREES_ATOM" (atom in
// wParam); the viewer deletes the atom. When posting fails the message is
// sent, and a viewer that does not answer 100 is given up for the rest of
// the process. Whether the viewer exists is decided once, on the first line.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class ZDebugPadManager {
public:
    ZDebugPadManager();
    virtual ~ZDebugPadManager();
    ZDebugPadManager(const ZDebugPadManager&) = delete;
    ZDebugPadManager& operator=(const ZDebugPadManager&) = delete;

    // Texts of 256 characters or more go as pieces of 255. Nonzero while
    // the viewer is reachable.
    int AppendDebugMsg(const CZString& text);
    void Dump() const {}

    // What the viewer answers a sent line it took.
    static const LRESULT kViewerAcknowledged = 100;

protected:
    int AppendLine(const CZString& text);

private:
    void FindViewer();

    volatile LONG m_initialized;
    volatile LONG m_available;
    HWND m_viewerWindow;
    UINT m_registeredMessage;
};
