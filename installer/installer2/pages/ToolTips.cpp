#include "installer/installer2/pages/ToolTips.h"

#include <iterator>

#include "platform/controls/WinCommonControls.h"
#include "platform/windows/WinInput.h"
#include "platform/process/WinThread.h"

ToolTips::ToolTips(HWND parent) { CreateWindowFor(parent); }

ToolTips::~ToolTips() {
    RemoveTools();
    if (m_window != nullptr && IsWindow(m_window)) DestroyWindow(m_window);
}

void ToolTips::CreateWindowFor(HWND parent) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    m_window = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, 10, 10, parent, nullptr, m_instance, nullptr);
}

void ToolTips::RemoveTools() {
    if (!m_enabled) return;
    for (Record& record : m_tools)
        if (m_window != nullptr) SendMessageW(m_window, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&record.tool));
    m_tools.clear();
}

void ToolTips::Add(const TOOLINFOW& tool) {
    if (!m_enabled) return;
    Record& record = m_tools.emplace_back(Record{tool, std::u16string()});
    if (tool.lpszText != nullptr && tool.lpszText != LPSTR_TEXTCALLBACKW) {
        record.text = tool.lpszText;
        record.tool.lpszText = record.text.data();
    }
    SendMessageW(m_window, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&record.tool));
    SendMessageW(m_window, TTM_SETMAXTIPWIDTH, 0, 200);
}

const TOOLINFOW* ToolTips::ToolAt(size_t index) const {
    if (index >= m_tools.size()) return nullptr;
    auto record = m_tools.begin();
    std::advance(record, static_cast<std::ptrdiff_t>(index));
    return &record->tool;
}

void ToolTips::AddTool(HWND window, HWND control, const WCHAR* text) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(TOOLINFOW);
    tool.uFlags = TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<LPWSTR>(text);
    Add(tool);
}

void ToolTips::RelayEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_enabled || m_window == nullptr) return;
    MSG relayed{window, message, wParam, lParam, GetTickCount(), {}};
    GetCursorPos(&relayed.pt);
    SendMessageW(m_window, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void ToolTips::HandleNotify(HWND, UINT, WPARAM, NMHDR* notification) {
    if (!m_enabled || notification == nullptr) return;
    if (notification->code == TTN_GETDISPINFOW) reinterpret_cast<NMTTDISPINFOW*>(notification)->hinst = m_instance;
}

void ToolTips::Create(HWND parent, HINSTANCE instance, LPARAM value) {
    m_enabled = true;
    m_value = value;
    m_instance = instance;
    RemoveTools();
    if (m_window != nullptr && IsWindow(m_window)) DestroyWindow(m_window);
    CreateWindowFor(parent);
}
