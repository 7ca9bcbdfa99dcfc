#include "utilities/utilitiesdll/ui/MessageOnlyWindow.h"

#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/system/WinError.h"

namespace {

const WCHAR kObjectProperty[] = u"mow";

LRESULT MessageOnlyWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetPropW(window, kObjectProperty, create->lpCreateParams);
    }
    auto* object = static_cast<MessageOnlyWindow*>(GetPropW(window, kObjectProperty));
    if (message == WM_NCDESTROY) RemovePropW(window, kObjectProperty);
    return object != nullptr ? object->MessageOnlyWinProc(window, message, wParam, lParam)
                             : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

MessageOnlyWindow::MessageOnlyWindow() : m_messageWindow(nullptr) {}

MessageOnlyWindow::~MessageOnlyWindow() = default;

void MessageOnlyWindow::CreateMessageWindow(const CZString& className) {
    if (m_messageWindow != nullptr) return;
    m_className = className;
    HINSTANCE instance = GetUtilitiesDllModuleHandle();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = MessageOnlyWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = m_className;
    if (RegisterClassW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;
    m_messageWindow =
        CreateWindowExW(0, m_className, u"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, instance, this);
}

void MessageOnlyWindow::DestroyMessageWindow() {
    if (m_messageWindow != nullptr) DestroyWindow(m_messageWindow);
    m_messageWindow = nullptr;
    // Refused while other objects still have windows of the class.
    if (!m_className.IsEmpty()) UnregisterClassW(m_className, GetUtilitiesDllModuleHandle());
    m_className.Empty();
}

bool MessageOnlyWindow::IsMessageWindowActive() const { return m_messageWindow != nullptr; }
