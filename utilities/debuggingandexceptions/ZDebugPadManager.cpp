#include "utilities/debuggingandexceptions/ZDebugPadManager.h"

#include "utilities/ground/CriticalResource.h"
#include "utilities/debuggingandexceptions/DebugMessageManager.h"
#include "platform/windows/WinUser.h"

namespace {
const WCHAR kViewerClassName[] = u"MvzTraceWindow";
const WCHAR kLineMessageName[] = u"*WM_TRACE_MSG_2_RECEIVER_FREES_ATOM";
const int kPieceLength = 255;
}  // namespace

ZDebugPadManager::ZDebugPadManager()
    : m_initialized(0), m_available(0), m_viewerWindow(nullptr), m_registeredMessage(0) {}

ZDebugPadManager::~ZDebugPadManager() {}

int ZDebugPadManager::AppendDebugMsg(const CZString& text) {
    int length = text.GetLength();
    if (length <= kPieceLength) return AppendLine(text);
    int result = 0;
    for (int start = 0; start < length; start += kPieceLength) result = AppendLine(text.Mid(start, kPieceLength));
    return result;
}

void ZDebugPadManager::FindViewer() {
    m_viewerWindow = FindWindowW(kViewerClassName, nullptr);
    m_registeredMessage = RegisterWindowMessageW(kLineMessageName);
    m_available = (m_viewerWindow != nullptr && m_registeredMessage != 0) ? 1 : 0;
    m_initialized = 1;
}

int ZDebugPadManager::AppendLine(const CZString& text) {
    if (!m_initialized) {
        ZLR_OWN_RESOURCE(DebugMessageManager::GetCriticalResourceRef());
        if (!m_initialized) FindViewer();
    }
    if (!m_available) return 0;

    // The viewer reads the line from the atom and deletes the atom.
    ATOM atom = GlobalAddAtomW(text.c_str());
    if (atom == 0) return m_available;
    if (!PostMessageW(m_viewerWindow, m_registeredMessage, atom, 0)) {
        if (SendMessageW(m_viewerWindow, m_registeredMessage, atom, 0) != kViewerAcknowledged) {
            GlobalDeleteAtom(atom);
            m_available = 0;
        }
    }
    return m_available;
}
