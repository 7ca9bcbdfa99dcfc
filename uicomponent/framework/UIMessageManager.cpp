#include "uicomponent/framework/UIMessageManager.h"

#include <algorithm>

UIMessageManager::UIMessageManager() = default;

UIMessageManager::~UIMessageManager() = default;

void UIMessageManager::registerPageHandler(UIMessageHandler* handler) { m_handlers[kPageLevel].push_back(handler); }

void UIMessageManager::registerSheetHandler(UIMessageHandler* handler) { m_handlers[kSheetLevel].push_back(handler); }

void UIMessageManager::registerDialogHandler(UIMessageHandler* handler) { m_handlers[kDialogLevel].push_back(handler); }

void UIMessageManager::unregisterPageHandler(UIMessageHandler* handler) { Unregister(m_handlers[kPageLevel], handler); }

void UIMessageManager::unregisterSheetHandler(UIMessageHandler* handler) { Unregister(m_handlers[kSheetLevel], handler); }

void UIMessageManager::unregisterDialogHandler(UIMessageHandler* handler) {
    Unregister(m_handlers[kDialogLevel], handler);
}

void UIMessageManager::Unregister(std::vector<UIMessageHandler*>& handlers, UIMessageHandler* handler) {
    auto found = std::find(handlers.rbegin(), handlers.rend(), handler);
    if (found != handlers.rend()) handlers.erase(std::next(found).base());
}

LRESULT UIMessageManager::dispatchMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int level) {
    if (level < 0 || level >= kMessageLevelCount) return 0;
    const _UIWindowsMessage record{level, window, message, wParam, lParam, 0};
    // A handler may register or remove handlers while it runs (a popup
    // opened from a page registers and removes its own): the message goes
    // to those registered when it came that are still registered.
    const std::vector<UIMessageHandler*> offered = m_handlers[level];
    const std::vector<UIMessageHandler*>& live = m_handlers[level];
    for (UIMessageHandler* handler : offered) {
        if (std::find(live.begin(), live.end(), handler) == live.end()) continue;
        if (handler->handleMessage(record)) return record.result;
    }
    return 0;
}
