#pragma once
// UIMessageManager: the handlers of each window kind (0 page, 1
// property-sheet frame, 2 popup dialog), offered every message of their
// level in registration order until one deals with it. It does not own them.
#include <vector>
#include "uicomponent/ground/UIMessageHandler.h"

class UIMessageManager {
public:
    UIMessageManager();
    virtual ~UIMessageManager();

    void registerPageHandler(UIMessageHandler* handler);
    void registerSheetHandler(UIMessageHandler* handler);
    void registerDialogHandler(UIMessageHandler* handler);
    // Remove the given handler (its latest registration, should it be there
    // twice); nothing when it is not registered at that level.
    void unregisterPageHandler(UIMessageHandler* handler);
    void unregisterSheetHandler(UIMessageHandler* handler);
    void unregisterDialogHandler(UIMessageHandler* handler);

    // The result of the first handler of the level that answers true; 0
    // when none does, and for a level other than 0, 1 and 2.
    LRESULT dispatchMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int level);

private:
    static void Unregister(std::vector<UIMessageHandler*>& handlers, UIMessageHandler* handler);

    std::vector<UIMessageHandler*> m_handlers[kMessageLevelCount];
};
